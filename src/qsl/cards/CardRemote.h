#pragma once

#include "qsl/cards/CardFill.h"

#include <functional>
#include <optional>

namespace qv {

// The QSOs a card is filled from (the Design Window's RemoteRS): the log the
// entry window shows, for the instant card, or the label window's queue, for
// the cards printed from it. Its current QSO is the card's.
struct CardRemote {
    // The current QSO; nullopt when there is none.
    std::function<std::optional<CardQso>()> qso;
    // Writes QSLOut of that QSO and saves it; false with the reason.
    std::function<bool(const QString& mark, QString* error)> mark;
    // Runs after a card was printed and the log asked about (the label window
    // reads its queue again). May be unset.
    std::function<void()> printed;

    bool attached() const { return bool(qso); }
};

} // namespace qv

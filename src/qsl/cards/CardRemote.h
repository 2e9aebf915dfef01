#pragma once

#include "qsl/cards/CardFill.h"

#include <functional>
#include <optional>

namespace qv {

// The QSOs a card is filled from (the Design Window's RemoteRS): the log the
// entry window shows, for the instant card, or the label window's queue, for
// the cards printed from it. Its current QSO fills the card.
struct CardRemote {
    // The current QSO, with its QSONo; nullopt when there is none.
    std::function<std::optional<CardQso>()> qso;
    // Writes QSLOut of the stored QSO numbered qsoNo (the one the card was
    // filled from) and nothing else; false with the reason.
    std::function<bool(const QVariant& qsoNo, const QString& mark, QString* error)> mark;
    // Runs after a card was printed and the log asked about (the label window
    // reads its queue again). May be unset.
    std::function<void()> printed;

    bool attached() const { return bool(qso); }
};

} // namespace qv

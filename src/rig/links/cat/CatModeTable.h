#pragma once

#include <QString>

#include <optional>
#include <span>

namespace qv::rig::cat {

// One mode of a ";"-terminated dialect: the digits the radio reports for it,
// the text shown, and the mode texts ("CW|A1A") that send its first digit.
struct ModeRow {
    const char* digits;
    const char* text;
    const char* sent;
};

// The digit sent for a mode text (case ignored); "0" when no row sends it.
QChar modeDigit(std::span<const ModeRow> table, const QString& mode);
// The text of a reported digit; empty when no row knows it.
QString modeText(std::span<const ModeRow> table, QChar digit);

// Digits only, and at least one.
bool allDigits(const QString& s);

// A ";"-terminated reply as the decoders read it: without its ";"s, and its
// two-letter command name ("FA", "IF", "MD") in capitals.
struct ReplyFields {
    QString text;
    QString name;
};
ReplyFields replyFields(const QString& reply);

// The Hz digits of a frequency field as MHz: between fewest and most digits,
// nothing else; nullopt otherwise.
std::optional<double> hzDigitsMhz(const QString& digits, int fewest, int most);

// A frequency in whole Hz, zero-padded to width digits (never negative).
QString zeroPaddedHz(double mhz, int width);

} // namespace qv::rig::cat

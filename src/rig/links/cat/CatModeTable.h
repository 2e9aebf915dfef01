#pragma once

#include <QString>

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

} // namespace qv::rig::cat

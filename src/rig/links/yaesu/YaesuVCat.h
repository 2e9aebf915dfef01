#pragma once

#include <QString>

#include <optional>

namespace qv::rig::yaesuv {

// What one reply of a newer Yaesu radio tells, without its ";".
struct Report {
    std::optional<double> vfoA;     // FA: MHz
    std::optional<double> vfoB;     // FB: MHz
    std::optional<QString> mode;    // MD0x / MD1x with a digit the table knows
    bool known = false;             // a reply of a name this link reads
};

// FA and FB carry the Hz as digits after the name (eight or nine); a reply with
// other than digits, or fewer than eight, tells nothing.
Report decode(const QString& reply);

QChar modeDigit(const QString& mode);
// "1" LSB, "2" USB, "3"/"7" CW, "4"/"A"/"B" FM, "5"/"D" AM, "6"/"9" RTTY,
// "C" PKT; anything else empty.
QString modeText(QChar digit);

// The models whose FA takes nine digits (the lists of all three windows).
bool takesNineDigits(const QString& modelId);
// Eight digits of Hz for a frequency in MHz ("07074000"), as callers pass it.
QString eightDigitHz(double mhz);
// The frequency text as sent: a "0" in front for a nine-digit model when the
// text is shorter than nine.
QString frequencyText(const QString& modelId, const QString& hz);

} // namespace qv::rig::yaesuv

#pragma once

#include <QString>

#include <optional>

namespace qv::rig::kenwood {

// What one reply of a Kenwood (or Elecraft) radio tells, without its ";".
struct Report {
    std::optional<double> mhz;      // FA, FB, IF
    std::optional<bool> vfoB;       // FA: A, FB: B, IF: its VFO digit
    // IF: the mode shown even when empty; MD: only a mode the table knows.
    std::optional<QString> mode;
    bool known = false;             // a reply of a name this link reads
};

// FA/FB/IF carry eleven digits of Hz at positions 3 to 13; IF its mode digit at
// 30 and its VFO digit at 31. A reply too short for what it must carry, or
// with other than digits there, tells nothing.
Report decode(const QString& reply);

// The mode digit sent for a mode text ("USB" -> "2"; anything unknown "0").
QChar modeDigit(const QString& mode);
// The mode text for a digit read back ("7" -> "CW"; unknown: empty).
QString modeText(QChar digit);

// FA or FB with the caller's eleven digits of Hz.
QString setFrequency(bool vfoB, const QString& hz11);
QString readFrequency(bool vfoB);
// Eleven digits of Hz for a frequency in MHz ("00014074000").
QString elevenDigitHz(double mhz);

// The Elecraft models: the auto-information "AI1", no FM or AM buttons, VFO
// A/B through FR.
bool isElecraftId(const QString& modelId);
bool isElecraftName(const QString& text);
// "AI1" for the Elecraft radios and the older Kenwood radios that know no
// other, "AI2" for every other model.
QString autoInformation(const QString& modelId);

} // namespace qv::rig::kenwood

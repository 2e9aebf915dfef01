#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Ten-Tec's serial commands for the Orion and the OMNI-VII, each ending in a
// carriage return, and the Pegasus exchange files' lines.
namespace qv::rig::tentec {

// 1 Orion, 2 OMNI-VII, 3 Pegasus (files); any other name is driven as an Orion.
int setRigType(const QString& modelName);

// Orion "?AF", OMNI-VII "?A"; Orion "?RMM", the OMNI-VII none (empty).
QByteArray readFrequency(int rigType);
QByteArray readMode(int rigType);
// Orion "*AF" and the Hz in digits ("*AF14074000"); OMNI-VII "*A" and the Hz
// as four bytes, most significant first. Empty when the frequency does not
// fit or the type has no serial commands.
QByteArray setFrequency(int rigType, double mhz);
// The mode number of a mode text: USB 0, LSB 1, CW 2, AM 4, FM 5, RTTY/FSK/PKT
// 6, anything else 1.
int modeNumber(const QString& mode);
// Orion "*RMM", OMNI-VII "*M", then the mode number as a digit.
QByteArray setMode(int rigType, const QString& mode);
QByteArray reset();

// The mode text of a reported digit ("0" USB ... "6" FSK); empty for another.
QString getmode(QChar digit);

// What one reply (its carriage return taken off) tells.
struct Report {
    std::optional<double> mhz;
    std::optional<QString> mode;
};
// Orion "@AF" and eight digits of Hz, "@RM..." with the mode digit last;
// OMNI-VII "@A" and four bytes of Hz, "@R..." likewise. nullopt for another
// reply, or one too short or malformed for its fields.
std::optional<Report> decode(int rigType, const QByteArray& reply);

// The length of a whole OMNI-VII frequency reply ("@A", four bytes, CR): a
// byte of it may be a carriage return, so it is cut by length.
inline constexpr int kOmniFrequencyReply = 7;

// The Pegasus exchange: `pegasus.in` as written (frequency with a point, the
// mode; CR LF after each line), and the two lines of `pegasus.out` read.
QByteArray pegasusIn(const QString& freqText, const QString& mode);
struct PegasusOut {
    std::optional<double> mhz;   // line 1 when it is a number
    QString freqText;            // line 1 as read
    QString mode;                // line 2
};
// nullopt for fewer than two lines.
std::optional<PegasusOut> readPegasusOut(const QByteArray& contents);

} // namespace qv::rig::tentec

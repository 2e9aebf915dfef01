#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The older Yaesu radios' five-byte CAT: four parameter bytes and an opcode
// per command, a status reply of fixed length per rig type. The rig type is a
// code the model name decides; every command and decoder branches on it.
namespace qv::rig::yaesuold {

// 1 (FT-847), 2 (FT-817/857/897), 7 (FT-747/757/767), 8 (FT-840), 9 (FT-920),
// 99 (FT-990), 10 (FT-1000MP and every other name), 100 (FT-100D),
// 1000 (FT-1000, FT-1000D, "FT-900").
int setRigType(const QString& modelName);

// The five-byte block P1 P2 P3 P4 opcode.
QByteArray block(int p1, int p2, int p3, int p4, int opcode);

// The four frequency bytes f1..f4 (packed BCD of eight digits of 10 Hz, high
// pair first); nullopt for a frequency that does not fit (1000 MHz and up, or
// below zero).
std::optional<QByteArray> frequencyBytes(double mhz);

// The set-frequency block of a rig type (types 1 and 2: f1 f2 f3 f4 01; type 7
// the frequency block f4 f3 f2 f1 08 of its sequence; the others f4 f3 f2 f1
// 0A); empty when the frequency does not fit.
QByteArray setFrequencyBlock(int rigType, double mhz);
// The mode code of a rig type's set-mode table for a mode text (case ignored).
int modeCode(int rigType, const QString& mode);
// The set-mode block (7: the mode block 00 00 00 m 0A of its sequence); empty
// for a rig type with no mode command.
QByteArray setModeBlock(int rigType, const QString& mode);
// The status request of a rig type (type 7 alternates: `toggle` picks).
QByteArray statusRequest(int rigType, bool toggle = false);
// The status reply's length in bytes (0: the type is not polled).
int replyLength(int rigType);

// What a status reply tells.
struct Report {
    double mhz = 0;
    // Empty: the reply carries no mode, or (types 1 and 2) one the table
    // does not know, so the mode shown stays.
    QString mode;
};
// Decodes a whole reply of the rig type's length; nullopt when it is of
// another length, its packed BCD holds a digit above 9, or the frequency is
// not above 0 and below 1000 MHz.
std::optional<Report> decode(int rigType, const QByteArray& reply);

// The mode tables of the replies.
QString getmode8_7(int byte);
QString getmode1000D(int byte);
QString getmode9(int byte);
QString getmode100(int byte);
QString getmode7(int byte);

} // namespace qv::rig::yaesuold

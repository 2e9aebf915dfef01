#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace qv::winkey {

// The keyer's set-up commands as data: the command byte and the values a
// change may send (an activation sends the boxes as they stand).
enum class Setting { Sidetone, Speed, Weight, PttTiming, PotSetup, Pause, PinConfig, ClearBuffer, KeyImmediate,
                     Farnsworth, Mode, Switchpoint, DitDahRatio };

struct WinkeyCommand {
    Setting setting;
    quint8 code;
    int least;   // accepted on a change, inclusive
    int most;
};
const WinkeyCommand& winkeyCommand(Setting s);

// The bytes of a command with one value; none when the value does not fit in a
// byte (the write then fails and nothing is written).
std::optional<QByteArray> commandBytes(Setting s, int value);
// The same, on a change: none as well when the value lies outside the accepted range.
std::optional<QByteArray> changeBytes(Setting s, int value);

QByteArray hostOpen();
// The keyer's answer to host open: its firmware version, one byte (WK1 10,
// WK2 20 to 23, WK3 30 and 31), with status bytes (C0 and up) perhaps beside
// it. None while nothing else came, or when anything else came: another
// device on the line answers otherwise, or not at all.
std::optional<int> versionOf(const QByteArray& answer);
// The answer holds something that is no keyer's: no version can follow.
bool answerIsForeign(const QByteArray& answer);
QByteArray hostClose();
QByteArray clearBuffer();

// The mode register as the window's boxes set it.
struct ModeBoxes {
    bool contestSpacing = false;   // "Reduced Word Spacing"
    bool autoSpace = false;
    bool echoBack = true;          // "Character Echo ON"
    bool paddlesReverse = false;
    enum class Keyer { IambicB, IambicA, Bug } keyer = Keyer::IambicA;
    bool paddleEcho = true;
};
int setModeByte(const ModeBoxes& boxes);

// "Winkey 1" pin configuration by option (0..3).
int pinByte(int option);
// "Winkey 2": PTT 1, sidetone 2, key output 1 4, key output 2 8.
int pinByteWK2(bool ptt, bool sidetone, bool keyOut1, bool keyOut2);

// What one received chunk is, by its first byte.
struct Status {
    enum class Kind { Nothing, Echo, Pot, Idle, BreakIn, Busy, BusyBreakIn } kind = Kind::Nothing;
    QString echo;    // Echo: the whole chunk
    int pot = 0;     // Pot: the byte less 128
    // Idle: a character handed ahead (WinkeyLink::keyAhead) left on this report.
    bool keyedAhead = false;
};
Status processdata(const QByteArray& chunk);
// A chunk as the keyer sent it, message by message: a run of echo characters
// is one message, every other byte its own. Bytes that arrive together are
// never lost behind the first.
QList<Status> messages(const QByteArray& chunk);

// The feed's character interval for a speed text (ms); the word interval is twice it.
int characterInterval(const QString& speed);

} // namespace qv::winkey

/*
 * Builds the keyer's command bytes and reads what it sends back. A table gives each setting its
 * command byte and the range a change accepts. Helpers pack a command with one value byte, compose
 * the mode and pin bytes, and sort received bytes into echo, pot and status messages. versionOf
 * and answerIsForeign judge the answer to host open by its bytes below C0.
 */
#include "station/winkey/WinkeyCommands.h"

#include <array>

namespace qv::winkey {

namespace {
// One row per Setting value; winkeyCommand searches it in order.
const std::array<WinkeyCommand, 13> kCommands = {{
    {Setting::Sidetone, 0x01, 0, 255},
    {Setting::Speed, 0x02, 5, 255},
    {Setting::Weight, 0x03, 10, 90},
    {Setting::PttTiming, 0x04, 0, 255},
    {Setting::PotSetup, 0x05, 0, 255},
    {Setting::Pause, 0x06, 0, 1},
    {Setting::PinConfig, 0x09, 0, 255},
    {Setting::ClearBuffer, 0x0A, 0, 0},
    {Setting::KeyImmediate, 0x0B, 0, 1},
    {Setting::Farnsworth, 0x0D, 10, 99},
    {Setting::Mode, 0x0E, 0, 255},
    {Setting::Switchpoint, 0x12, 10, 90},
    {Setting::DitDahRatio, 0x17, 32, 66},
}};
} // namespace

const WinkeyCommand& winkeyCommand(Setting s)
{
    for (const WinkeyCommand& c : kCommands)
        if (c.setting == s)
            return c;
    // Reached only if a Setting has no row, and then the sidetone row is returned.
    return kCommands[0];
}

std::optional<QByteArray> commandBytes(Setting s, int value)
{
    // Any value must fit one byte, and the command byte comes first, so speed 20 gives 02 14.
    if (value < 0 || value > 255)
        return std::nullopt;
    QByteArray b;
    b.append(char(winkeyCommand(s).code));
    b.append(char(quint8(value)));
    return b;
}

std::optional<QByteArray> changeBytes(Setting s, int value)
{
    const WinkeyCommand& c = winkeyCommand(s);
    // The table's range narrows this further: speed 4 or weight 95 gives none, although both fit
    // in a byte.
    if (value < c.least || value > c.most)
        return std::nullopt;
    return commandBytes(s, value);
}

QByteArray hostOpen() { return QByteArray("\x00\x02", 2); }

namespace {

constexpr int kLowestVersion = 10;
constexpr int kHighestVersion = 39;
constexpr int kFirstStatusByte = 0xC0;

// The bytes of an answer that are no status report.
QByteArray answerBytes(const QByteArray& answer)
{
    QByteArray out;
    // Status bytes are C0 and above; every lower byte is kept, in order.
    for (char c : answer)
        if (quint8(c) < kFirstStatusByte)
            out += c;
    return out;
}

} // namespace

std::optional<int> versionOf(const QByteArray& answer)
{
    const QByteArray bytes = answerBytes(answer);
    // A version needs exactly one non-status byte in 10..39: C0 14 gives 20, while 14 14 or a lone
    // 05 gives none.
    if (bytes.size() != 1)
        return std::nullopt;
    const int v = quint8(bytes.at(0));
    if (v < kLowestVersion || v > kHighestVersion)
        return std::nullopt;
    return v;
}

bool answerIsForeign(const QByteArray& answer)
{
    // The answer is foreign once non-status bytes are present but do not form a version, such as a
    // lone 05 or two bytes. Status bytes alone are not foreign.
    return !answerBytes(answer).isEmpty() && !versionOf(answer);
}
QByteArray hostClose() { return QByteArray("\x00\x03", 2); }
QByteArray clearBuffer() { return QByteArray("\x0A", 1); }

int setModeByte(const ModeBoxes& b)
{
    // Bits: contest spacing 1, auto space 2, echo 4, paddle reverse 8, keyer in 16 and 32 (Iambic
    // B 0, Iambic A 16, bug 48), paddle echo 64. Echo, paddle echo and Iambic A give 84.
    int m = 0;
    if (b.contestSpacing)
        m |= 1;
    if (b.autoSpace)
        m |= 2;
    if (b.echoBack)
        m |= 4;
    if (b.paddlesReverse)
        m |= 8;
    if (b.keyer == ModeBoxes::Keyer::IambicA)
        m |= 16;
    else if (b.keyer == ModeBoxes::Keyer::Bug)
        m |= 48;
    if (b.paddleEcho)
        m |= 64;
    return m;
}

int pinByte(int option)
{
    static const int bytes[4] = {0x05, 0x06, 0x04, 0x08};
    // An option outside 0..3 gets option 0's byte.
    return option >= 0 && option < 4 ? bytes[option] : 0x05;
}

int pinByteWK2(bool ptt, bool sidetone, bool keyOut1, bool keyOut2)
{
    return (ptt ? 1 : 0) + (sidetone ? 2 : 0) + (keyOut1 ? 4 : 0) + (keyOut2 ? 8 : 0);
}

Status processdata(const QByteArray& chunk)
{
    Status s;
    if (chunk.isEmpty())
        return s;
    const int first = quint8(chunk.at(0));
    // The first byte decides: 20..5A is echo, 80..BF is pot (80 gives 0, BF gives 63), and C0, C2,
    // C4 and C6 are the four states. Any other byte leaves Nothing.
    if (first >= 0x20 && first <= 0x5A) {
        s.kind = Status::Kind::Echo;
        s.echo = QString::fromLatin1(chunk);
    } else if (first >= 0x80 && first <= 0xBF) {
        s.kind = Status::Kind::Pot;
        s.pot = first - 128;
    } else if (first == 0xC0) {
        s.kind = Status::Kind::Idle;
    } else if (first == 0xC2) {
        s.kind = Status::Kind::BreakIn;
    } else if (first == 0xC4) {
        s.kind = Status::Kind::Busy;
    } else if (first == 0xC6) {
        s.kind = Status::Kind::BusyBreakIn;
    }
    return s;
}

QList<Status> messages(const QByteArray& chunk)
{
    QList<Status> out;
    int i = 0;
    // Echo bytes are grouped into one run and every other byte stands alone, so "AB" C0 C4 gives
    // Echo "AB", Idle, Busy. Bytes that give Nothing are dropped.
    while (i < chunk.size()) {
        int end = i + 1;
        const auto echo = [](char c) { return quint8(c) >= 0x20 && quint8(c) <= 0x5A; };
        if (echo(chunk.at(i)))
            while (end < chunk.size() && echo(chunk.at(end)))
                ++end;
        const Status s = processdata(chunk.mid(i, end - i));
        if (s.kind != Status::Kind::Nothing)
            out << s;
        i = end;
    }
    return out;
}

int characterInterval(const QString& speed)
{
    // A text that is no number reads as 0 and gets the slowest interval. "20" falls in the
    // up-to-22 row, giving 600 ms, and anything above 43 gets 300 ms.
    const int wpm = speed.trimmed().toInt();
    const struct {
        int upTo;
        int ms;
    } rows[] = {{9, 1300}, {12, 1150}, {14, 1000}, {17, 850}, {19, 700}, {22, 600}, {24, 570},
                {27, 530}, {29, 500}, {32, 470}, {34, 410}, {37, 380}, {39, 360}, {43, 340}};
    for (const auto& r : rows)
        if (wpm <= r.upTo)
            return r.ms;
    return 300;
}

} // namespace qv::winkey

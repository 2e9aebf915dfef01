/*
 * Builds and reads the older Yaesu radios' five-byte CAT commands. A model name maps to a rig-type
 * code through kTypes, and every builder and decoder switches on that code. setFrequencyBlock and
 * setModeBlock pack their parameters through block, statusRequest and replyLength describe the
 * poll, and decode checks a reply's length, reads its frequency as packed BCD or a big-endian
 * count and names its mode through the getmode tables. The functions keep no state; a type outside
 * the tables gives an empty block, a length of 0 or nullopt.
 */
#include "rig/links/yaesuold/YaesuOldCat.h"

#include <QStringList>

#include <cmath>

namespace qv::rig::yaesuold {

namespace {

struct TypeRow {
    const char* names;   // model names, "|" between, compared whole without regard to case
    int type;
};

// clang-format off
const TypeRow kTypes[] = {
    {"Yaesu FT-847", 1},
    {"Yaesu FT-817|Yaesu FT-857|Yaesu FT-897", 2},
    {"Yaesu FT-767GX|Yaesu FT-757GXI|Yaesu FT-757GX  Mk II|Yaesu FT-747GX|Yaesu FT-747GX  Mk II", 7},
    {"Yaesu FT-840", 8},
    {"Yaesu FT-920", 9},
    {"Yaesu FT-990", 99},
    {"Yaesu FT-1000MP|Yaesu FT-1000MP Mk V|Yaesu FT-1000MP Mk V Field", 10},
    {"Yaesu FT-100D", 100},
    {"Yaesu FT-1000|Yaesu FT-1000D|FT-900", 1000},
};

// Set-mode codes: the mode texts of a row, then the code of tables A (types
// 1, 2), B (8), C (9, 99), D (10, 1000), E (100), G (7).
struct ModeCodes {
    const char* texts;
    int a, b, c, d, e, g;
};
// Rows are searched in order and the first row holding the mode text wins; modeCode matches each
// "|"-separated text whole, after trimming and upper-casing.
const ModeCodes kModeCodes[] = {
    {"CW|A1A",   0x02, 0x02, 0x02, 0x02, 0x02, 0x12},
    {"LSB",      0x00, 0x00, 0x00, 0x00, 0x00, 0x10},
    {"USB",      0x01, 0x01, 0x01, 0x01, 0x01, 0x11},
    {"AM",       0x04, 0x05, 0x04, 0x04, 0x04, 0x13},
    {"FM",       0x08, 0x06, 0x06, 0x06, 0x06, 0x14},
    {"F3E",      0x01, 0x06, 0x01, 0x01, 0x01, 0x11},
    {"RTTY|FSK", 0x0A, 0x01, 0x0A, 0x09, 0x05, 0x15},
    {"PSK",      0x01, 0x01, 0x01, 0x01, 0x05, 0x11},
    {"PKT",      0x01, 0x01, 0x01, 0x0A, 0x01, 0x11},
};
// Used for any mode text found in no row, so an unknown mode still sends a code rather than
// nothing.
const ModeCodes kOtherMode = {"", 0x01, 0x01, 0x01, 0x01, 0x01, 0x11};
// clang-format on

int codeOf(const ModeCodes& row, int rigType)
{
    // Gives -1 for a type with no table; setModeBlock returns an empty block for all of those
    // types, so the -1 never reaches a block.
    switch (rigType) {
    case 1: case 2: return row.a;
    case 8: return row.b;
    case 9: case 99: return row.c;
    case 10: case 1000: return row.d;
    case 100: return row.e;
    case 7: return row.g;
    default: return -1;
    }
}

// Positions are 1-based, so position 1 is r.at(0); decode checks the reply's length before any
// call, which keeps every position inside it.
int byteAt(const QByteArray& r, int position) { return std::uint8_t(r.at(position - 1)); }

// Bytes first..last (1-based) as one unsigned number, high byte first.
quint32 bigEndian(const QByteArray& r, int first, int last)
{
    quint32 v = 0;
    // Each byte shifts the earlier ones up 8 bits, so four positions fill the 32 bits; a fifth
    // would push out the highest byte.
    for (int i = first; i <= last; ++i)
        v = (v << 8) | quint32(byteAt(r, i));
    return v;
}

// Packed BCD digits of the bytes in the given order; nullopt on a digit above 9.
std::optional<qint64> bcdDigits(const QByteArray& r, std::initializer_list<int> positions)
{
    qint64 v = 0;
    for (int p : positions) {
        const int b = byteAt(r, p);
        const int hi = b >> 4, lo = b & 0x0F;
        if (hi > 9 || lo > 9)
            return std::nullopt;
        // Each byte adds two decimal digits, high nibble first: bytes 01 42 50 00 give 1, then
        // 142, 14250 and 1425000.
        v = v * 100 + hi * 10 + lo;
    }
    return v;
}

} // namespace

int setRigType(const QString& modelName)
{
    // Names are split again on each call and compared whole, so "FT-817" alone does not match
    // "Yaesu FT-817".
    for (const TypeRow& row : kTypes)
        for (const QString& n : QString::fromLatin1(row.names).split(QLatin1Char('|')))
            if (n.compare(modelName, Qt::CaseInsensitive) == 0)
                return row.type;
    // Any name not listed, including an empty one, falls to type 10.
    return 10;
}

QByteArray block(int p1, int p2, int p3, int p4, int opcode)
{
    QByteArray b;
    for (int v : {p1, p2, p3, p4, opcode})
        b.append(char(v & 0xFF));
    return b;
}

std::optional<QByteArray> frequencyBytes(double mhz)
{
    // Written as a negated test so that NaN is refused along with negative values.
    if (!(mhz >= 0))
        return std::nullopt;
    // Counts 10 Hz steps, rounded to the nearest: 14.25 MHz gives 1,425,000.
    const qint64 steps = std::llround(mhz * 100000.0);
    // Eight BCD digits hold at most 99,999,999 steps, just under 1000 MHz.
    if (steps > 99999999)
        return std::nullopt;
    QByteArray f;
    qint64 v = steps;
    // The low pair comes first and each pair is prepended: 1,425,000 gives 00, then 50, 42 and 01,
    // so f is 01 42 50 00.
    for (int i = 0; i < 4; ++i) {
        const int pair = int(v % 100);
        v /= 100;
        f.prepend(char(((pair / 10) << 4) | (pair % 10)));
    }
    return f;
}

QByteArray setFrequencyBlock(int rigType, double mhz)
{
    const auto f = frequencyBytes(mhz);
    if (!f)
        return {};
    const auto at = [&](int i) { return int(std::uint8_t(f->at(i))); };
    switch (rigType) {
    case 1: case 2: return block(at(0), at(1), at(2), at(3), 0x01);
    // Every type except 1 and 2 takes the bytes reversed, so 14.25 MHz goes out as 00 50 42 01 and
    // then the opcode.
    case 7: return block(at(3), at(2), at(1), at(0), 0x08);
    case 8: case 9: case 99: case 10: case 100: case 1000: return block(at(3), at(2), at(1), at(0), 0x0A);
    default: return {};
    }
}

int modeCode(int rigType, const QString& mode)
{
    const QString m = mode.trimmed().toUpper();
    for (const ModeCodes& row : kModeCodes)
        if (QString::fromLatin1(row.texts).split(QLatin1Char('|')).contains(m))
            return codeOf(row, rigType);
    return codeOf(kOtherMode, rigType);
}

QByteArray setModeBlock(int rigType, const QString& mode)
{
    const int m = modeCode(rigType, mode);
    switch (rigType) {
    case 1: case 2: return block(m, 0, 0, 0, 0x07);
    case 7: return block(0, 0, 0, m, 0x0A);
    case 8: case 9: case 99: case 10: case 100: case 1000: return block(0, 0, 0, m, 0x0C);
    default: return {};
    }
}

QByteArray statusRequest(int rigType, bool toggle)
{
    switch (rigType) {
    case 1: case 2: return block(0, 0, 0, 0, 0x03);
    // With toggle set the request carries P4 0, without it P4 1; the window flips the flag after
    // each type-7 poll.
    case 7: return toggle ? block(0, 0, 0, 0, 0x00) : block(0, 0, 0, 1, 0x00);
    case 8: case 9: case 99: case 10: case 1000: return block(0, 0, 0, 2, 0x10);
    case 100: return block(0, 0, 0, 1, 0x10);
    default: return {};
    }
}

int replyLength(int rigType)
{
    switch (rigType) {
    case 1: case 2: return 5;
    case 7: return 86;
    case 8: return 19;
    case 9: return 28;
    case 99: case 10: case 1000: return 16;
    case 100: return 32;
    default: return 0;
    }
}

std::optional<Report> decode(int rigType, const QByteArray& r)
{
    // The length is checked before any byte is read, so every position read below lies inside the
    // reply.
    if (replyLength(rigType) == 0 || r.size() != replyLength(rigType))
        return std::nullopt;
    Report out;
    switch (rigType) {
    case 1: case 2: {
        const auto steps = bcdDigits(r, {1, 2, 3, 4});
        if (!steps)
            return std::nullopt;
        out.mhz = double(*steps) / 100000.0;
        out.mode = getmode8_7(byteAt(r, 5));
        break;
    }
    case 7: {
        // Type 7 holds its four BCD bytes at 82 to 85 with the high pair last, so they are read
        // from 85 downwards.
        const auto steps = bcdDigits(r, {85, 84, 83, 82});
        if (!steps)
            return std::nullopt;
        out.mhz = double(*steps) / 100000.0;
        out.mode = getmode7(byteAt(r, 80));
        break;
    }
    case 8:
        out.mhz = bigEndian(r, 3, 5) / 100000.0;
        out.mode = getmode1000D(byteAt(r, 8));
        break;
    case 9:
        out.mhz = bigEndian(r, 2, 5) / 1000000.0;
        out.mode = getmode9(byteAt(r, 8));
        break;
    // Type 99 sets no mode, so its report keeps an empty mode.
    case 99:
        out.mhz = bigEndian(r, 2, 4) / 1000000.0;
        break;
    case 10:
        // Divides the count by 1,600,000: a count of 22,800,000 gives 14.25 MHz.
        out.mhz = bigEndian(r, 2, 5) / 1600.0 / 1000.0;
        out.mode = getmode1000D(byteAt(r, 8));
        break;
    case 100: {
        // Read as signed, so a count with its top bit set is refused; a count of 11,400,000 times
        // 1.25 over 10 gives 1,425,000 steps, 14.25 MHz.
        const auto raw = qint32(bigEndian(r, 2, 5));
        if (raw < 0)
            return std::nullopt;
        // Hundreds of Hz from 1.25 Hz units, halves to the even number.
        const double tenths = std::nearbyint(raw * 1.25 / 10.0);
        out.mhz = tenths / 100000.0;
        out.mode = getmode100(byteAt(r, 6));
        break;
    }
    case 1000:
        out.mhz = bigEndian(r, 2, 4) / 100000.0;
        out.mode = getmode1000D(byteAt(r, 8));
        break;
    default: return std::nullopt;
    }
    // No radio of these reports nothing or a gigahertz: bytes that say so
    // were no reply.
    if (!(out.mhz > 0 && out.mhz < 1000))
        return std::nullopt;
    return out;
}

QString getmode8_7(int b)
{
    switch (b) {
    case 0x00: return QStringLiteral("LSB");
    case 0x01: return QStringLiteral("USB");
    case 0x02: case 0x03: case 0x82: case 0x83: return QStringLiteral("CW");
    case 0x04: case 0x05: case 0x84: return QStringLiteral("AM");
    case 0x06: case 0x07: case 0x08: case 0x88: return QStringLiteral("FM");
    case 0x09: case 0x0A: case 0x0C: return QStringLiteral("RTTY");
    default: return {};
    }
}

QString getmode1000D(int b)
{
    static const char* const modes[] = {"LSB", "USB", "CW", "AM", "FM", "RTTY", "PKT"};
    // Any byte outside 0 to 6 reads as RTTY.
    return b >= 0 && b <= 6 ? QString::fromLatin1(modes[b]) : QStringLiteral("RTTY");
}

QString getmode9(int b)
{
    switch (b) {
    case 0x00: return QStringLiteral("LSB");
    case 0x40: return QStringLiteral("USB");
    case 0x01: case 0x41: case 0xC1: return QStringLiteral("CW");
    case 0x02: case 0x42: case 0x82: return QStringLiteral("AM");
    case 0x03: case 0x06: case 0x43: return QStringLiteral("FM");
    case 0x05: case 0x08: case 0x09: case 0x10: case 0x11: case 0x85: return QStringLiteral("FSK");
    // Any byte not listed reads as RTTY.
    default: return QStringLiteral("RTTY");
    }
}

QString getmode100(int b)
{
    static const char* const modes[] = {"LSB", "USB", "CW", "CW", "AM", "PSK", "FM", "FM"};
    const int low = b & 0x0F;
    // Only the low nibble counts: 0x24 reads as AM, and a nibble of 8 or more as PSK.
    return low < 8 ? QString::fromLatin1(modes[low]) : QStringLiteral("PSK");
}

QString getmode7(int b)
{
    static const char* const modes[] = {"LSB", "USB", "CW", "AM", "FM", "FSK", "USB", "USB"};
    // The low three bits always index inside the eight names, so every byte gives a mode.
    return QString::fromLatin1(modes[b & 7]);
}

} // namespace qv::rig::yaesuold

/*
 * Builds Ten-Tec command bytes and decodes replies as plain functions keyed by the rig type number
 * that setRigType derives from a model name: 1 for the Orion's text commands, 2 for the OMNI-VII's
 * binary frequency form, and 3 for the Pegasus. The Pegasus gets no serial commands and goes
 * through pegasusIn and readPegasusOut instead. Outgoing frequencies pass through hzOf, which
 * rounds MHz to whole Hz and refuses values that do not fit four bytes, so both command forms
 * share one range. Replies arrive without their carriage return, and decode turns each into a
 * Report holding a frequency or a mode text, or into nullopt.
 */
#include "rig/links/tentec/TenTecCat.h"

#include <QList>
#include <QStringList>

#include <cmath>

namespace qv::rig::tentec {

namespace {

// Empty text is refused, as is any character outside '0' to '9', including a sign, a point or a
// space.
bool digitsOnly(const QByteArray& s)
{
    if (s.isEmpty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::optional<qint64> hzOf(double mhz)
{
    // The negated test also refuses NaN, because NaN compares false with everything; zero and
    // negative values are refused as well.
    if (!(mhz > 0))
        return std::nullopt;
    // Rounding rather than truncating keeps a product that floating point leaves a hair below a
    // whole number, such as 7.1 × 1000000, on the intended Hz.
    const qint64 hz = std::llround(mhz * 1000000.0);
    // Above 0xFFFFFFFF Hz (about 4294.97 MHz) the value cannot fit the OMNI-VII's four bytes. The
    // Orion's digit form is held to the same limit.
    if (hz > 0xFFFFFFFFLL)
        return std::nullopt;
    return hz;
}

} // namespace

// Trimming and a case-blind comparison let " ten-tec pegasus " select 3 just as the exact name
// does.
int setRigType(const QString& modelName)
{
    const QString n = modelName.trimmed();
    if (n.compare(QLatin1String("Ten-Tec OMNI-VII"), Qt::CaseInsensitive) == 0)
        return 2;
    if (n.compare(QLatin1String("Ten-Tec Pegasus"), Qt::CaseInsensitive) == 0)
        return 3;
    return 1;
}

QByteArray readFrequency(int rigType)
{
    // Type 3, and any number other than 1 or 2, gets empty bytes, which TenTecLink::command drops
    // without sending.
    switch (rigType) {
    case 1: return "?AF\r";
    case 2: return "?A\r";
    default: return {};
    }
}

QByteArray readMode(int rigType) { return rigType == 1 ? QByteArray("?RMM\r") : QByteArray(); }

QByteArray setFrequency(int rigType, double mhz)
{
    const auto hz = hzOf(mhz);
    if (!hz)
        return {};
    // Example: 14.074 MHz gives hz 14074000 and the bytes "*AF14074000\r".
    if (rigType == 1)
        return "*AF" + QByteArray::number(*hz) + '\r';
    if (rigType == 2) {
        QByteArray out("*A");
        // Most significant byte first. For 14074000 (0x00D6C090) the bytes are 0x00, 0xD6, 0xC0,
        // 0x90; any of them may be 0x0D, the carriage return's value.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char((*hz >> shift) & 0xFF));
        return out + '\r';
    }
    return {};
}

// LSB has no branch of its own, so it lands on the default 1 along with every unknown text, and
// the value 3 is never returned.
int modeNumber(const QString& mode)
{
    // Trimmed and uppercased first, so " cw" and "Cw" both give 2.
    const QString m = mode.trimmed().toUpper();
    if (m == QLatin1String("USB"))
        return 0;
    if (m == QLatin1String("CW") || m == QLatin1String("A1A"))
        return 2;
    if (m == QLatin1String("AM"))
        return 4;
    if (m == QLatin1String("FM"))
        return 5;
    if (m == QLatin1String("RTTY") || m == QLatin1String("FSK") || m == QLatin1String("PKT"))
        return 6;
    return 1;
}

namespace {

// The OMNI-VII numbers its modes otherwise than the Orion (as hamlib's
// backend sends them): AM 0, USB 1, LSB 2, CW 3, FM 4, FSK 6.
char omniModeCharacter(const QString& mode)
{
    const QString m = mode.trimmed().toUpper();
    if (m == QLatin1String("AM"))
        return '0';
    if (m == QLatin1String("USB"))
        return '1';
    if (m == QLatin1String("CW") || m == QLatin1String("A1A"))
        return '3';
    if (m == QLatin1String("FM"))
        return '4';
    if (m == QLatin1String("RTTY") || m == QLatin1String("FSK") || m == QLatin1String("PKT"))
        return '6';
    return '2';   // LSB, and any other text
}

} // namespace

QByteArray setMode(int rigType, const QString& mode)
{
    // '0' plus a number from 0 to 6 is a single ASCII digit. For example, CW gives "*RMM2\r".
    if (rigType == 1)
        return QByteArray("*RMM") + char('0' + modeNumber(mode)) + '\r';
    // The OMNI-VII takes the modes of both receivers in one command; both
    // get the mode, so the radio never hears a guess at the second one.
    if (rigType == 2) {
        const char c = omniModeCharacter(mode);
        // Example: USB gives '1' twice, so the bytes are "*M11\r".
        return QByteArray("*M") + c + c + '\r';
    }
    return {};
}

QByteArray reset() { return "XX\r"; }

QString getmode(QChar digit)
{
    // QChar::toLatin1 gives 0 for a character outside Latin-1, which falls to the default and
    // yields empty text.
    switch (digit.toLatin1()) {
    case '0': return QStringLiteral("USB");
    case '1': return QStringLiteral("LSB");
    // A reported 3 also reads as CW, even though modeNumber never sends it.
    case '2': case '3': return QStringLiteral("CW");
    case '4': return QStringLiteral("AM");
    case '5': return QStringLiteral("FM");
    case '6': return QStringLiteral("FSK");
    default: return {};
    }
}

std::optional<Report> decode(int rigType, const QByteArray& reply)
{
    Report out;
    // Exactly eight characters are taken from position 3, so "@AF14074000" gives 14.074. A longer
    // reply still decodes from its first eight, and a shorter one fails the size check.
    if (rigType == 1 && reply.startsWith("@AF")) {
        const QByteArray digits = reply.mid(3, 8);
        if (digits.size() != 8 || !digitsOnly(digits))
            return std::nullopt;
        out.mhz = digits.toLongLong() / 1000000.0;
        return out;
    }
    if (rigType == 2 && reply.startsWith("@A")) {
        // The link hands over this reply with its carriage return chopped, so a whole one is
        // kOmniFrequencyReply - 1 = 6 bytes: "@A" and four Hz bytes.
        if (reply.size() != kOmniFrequencyReply - 1)
            return std::nullopt;
        quint32 hz = 0;
        // Each byte is widened through quint8 first, because a plain char above 0x7F may be
        // negative and would spread sign bits across hz.
        for (int i = 2; i < 6; ++i)
            hz = (hz << 8) | quint8(reply.at(i));
        out.mhz = hz / 1000000.0;
        return out;
    }
    // The Orion's other "@RM" replies (filter, passband) are no mode.
    const char* modeReply = rigType == 1 ? "@RMM" : "@R";
    if ((rigType == 1 || rigType == 2) && reply.startsWith(modeReply)) {
        // A reply that is only the name carries no mode digit; without this check back() would
        // read the name's own last letter.
        if (reply.size() <= qsizetype(qstrlen(modeReply)))
            return std::nullopt;
        // Only the last byte is read, so anything between the name and the digit is ignored. An
        // unknown digit still yields a Report, with an empty mode text rather than no mode.
        out.mode = getmode(QChar::fromLatin1(reply.back()));
        return out;
    }
    return std::nullopt;
}

QByteArray pegasusIn(const QString& freqText, const QString& mode)
{
    QString f = freqText;
    // A frequency typed with a decimal comma, "14,074", reaches the file as "14.074".
    f.replace(QLatin1Char(','), QLatin1Char('.'));
    return f.toLatin1() + "\r\n" + mode.toLatin1() + "\r\n";
}

std::optional<PegasusOut> readPegasusOut(const QByteArray& contents)
{
    // Splitting on LF and trimming each line accepts both CR LF and LF files. Trailing empty lines
    // are then dropped, so a final newline does not count as a line.
    QList<QByteArray> lines = contents.split('\n');
    for (QByteArray& l : lines)
        l = l.trimmed();
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    if (lines.size() < 2)
        return std::nullopt;
    PegasusOut out;
    out.freqText = QString::fromLatin1(lines.at(0));
    out.mode = QString::fromLatin1(lines.at(1));
    QString f = out.freqText;
    f.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double mhz = f.toDouble(&ok);
    // An unparsed or out-of-range frequency leaves mhz empty but still returns both texts, so the
    // caller can show what was read.
    if (ok && mhz >= 0 && mhz < 1000000)
        out.mhz = mhz;
    return out;
}

} // namespace qv::rig::tentec

/*
 * Converts between text and Windows-1252 bytes one code point at a time, using kHigh for 0x80-0x9F
 * and identity for the rest of 0x00-0xFF. Decoding and encoding agree on every byte: the five
 * unassigned bytes of that block pass through as the C1 controls of the same number.
 */
#include "convert/Cp1252.h"

#include <QList>

namespace qv {

namespace {

// 0x80..0x9F of Windows-1252; 0 where the code page has no character (those
// bytes read back as the C1 control of the same number, as Windows does).
constexpr char16_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

char encodeOne(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] != 0 && kHigh[i] == cp)
            return static_cast<char>(0x80 + i);
    }
    // This lets those C1 controls round-trip; an assigned position such as U+0080, where the euro
    // sign sits, becomes "?".
    if (cp >= 0x80 && cp < 0xA0 && kHigh[cp - 0x80] == 0)
        return static_cast<char>(cp);
    return '?';
}

} // namespace

QByteArray EncodeCp1252(const QString& text)
{
    const QList<uint> cps = text.toUcs4();
    QByteArray out;
    out.reserve(cps.size());
    for (uint cp : cps)
        out += encodeOne(static_cast<char32_t>(cp));
    return out;
}

QString DecodeCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
            out += QChar(kHigh[b - 0x80]);
        else
            out += QChar(static_cast<char16_t>(b));
    }
    return out;
}

qsizetype Cp1252Length(const QString& text)
{
    // Counts code points, so a character outside the BMP (two UTF-16 units) counts as one, like
    // the single "?" EncodeCp1252 writes for it.
    return text.toUcs4().size();
}

} // namespace qv

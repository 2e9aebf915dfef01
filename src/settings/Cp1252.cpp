/*
 * Converts between Windows-1252 bytes and QString, one character per byte. Bytes below 0x80 and
 * from 0xA0 up equal their code point, and 0x80 to 0x9F go through kHighTable. Encoding reverses
 * the table by search and writes "?" for anything else.
 */
#include "settings/Cp1252.h"
#include "settings/Cp1252Fits.h"

namespace qv {

namespace {

// 0x80 to 0x9F; the undefined positions hold their own value.
constexpr char16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // A code point found at index i gives byte 0x80 + i; a lone surrogate or any other code point
    // matches no entry and gives '?'.
    for (int i = 0; i < 32; ++i) {
        if (kHighTable[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QString fromCp1252(const QByteArray& bytes)
{
    QString out;
    // The output has exactly one QChar per byte, so its size is set once and filled in place.
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighTable[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

QByteArray toCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A lone surrogate falls through to encodeOne below and gives its own '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append('?'); // one character outside the code page, one mark
            ++i;
            continue;
        }
        out.append(encodeOne(c.unicode()));
    }
    return out;
}

bool fitsCp1252(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            continue;
        // Surrogates are refused even when paired, although toCp1252 would write one '?' for the
        // pair.
        if (c.isSurrogate() || encodeOne(u) == '?')
            return false;
    }
    return true;
}

QByteArray withoutByteOrderMark(const QByteArray& bytes)
{
    // Only the three-byte mark at the very start is dropped; one found later stays.
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

} // namespace qv

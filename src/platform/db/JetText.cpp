/*
 * Builds Jet's LIKE matching and VB's Val. likeExpression turns a pattern into one anchored,
 * case-insensitive regular expression. LikeMatcher always keeps that expression, and for patterns
 * of ASCII characters up to 0x7e with no "?", "#" or "[" it also keeps the upper-cased literal
 * runs between the stars, so it can scan UTF-8 bytes directly; any text byte above 0x7e sends it
 * back to the expression. likeMatcher caches matchers per thread, and like() goes through that
 * cache. val strips blanks, then reads either an &H/&O number or a decimal one with an optional
 * exponent.
 */
#include "platform/db/JetFunctions.h"

#include <QHash>

#include <cmath>

namespace qv::jet {

namespace {

// One character of a [...] list, escaped for a regular-expression class.
QString classChar(QChar c)
{
    // These five characters have a meaning inside a regular-expression class, so each is escaped;
    // any other character stands for itself there.
    if (c == QLatin1Char('\\') || c == QLatin1Char(']') || c == QLatin1Char('[') || c == QLatin1Char('^')
        || c == QLatin1Char('-'))
        return QStringLiteral("\\") + c;
    return QString(c);
}

} // namespace

QRegularExpression likeExpression(const QString& pattern)
{
    // \A and \z make the whole text match, and \z, unlike $, does not accept a final line break;
    // for example "a*b" becomes \A(?:a.*b)\z.
    QString rx = QStringLiteral("\\A(?:");
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('*')) {
            rx += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            rx += QLatin1Char('.');
        } else if (c == QLatin1Char('#')) {
            rx += QStringLiteral("[0-9]");
        } else if (c == QLatin1Char('[')) {
            // The list ends at the first "]" after the "[", so "]" can never be a member of a
            // list.
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) // an unclosed list is an invalid pattern: it matches nothing
                return QRegularExpression(QStringLiteral("(?!)"));
            QString body = pattern.mid(i + 1, close - i - 1);
            i = close;
            bool negate = false;
            if (body.startsWith(QLatin1Char('!'))) {
                negate = true;
                body.remove(0, 1);
            }
            if (body.isEmpty()) { // "[]" matches nothing at all, "[!]" any one character
                if (negate)
                    rx += QLatin1Char('.');
                continue;
            }
            QString cls = negate ? QStringLiteral("[^") : QStringLiteral("[");
            for (qsizetype k = 0; k < body.size(); ++k) {
                // a-z is a range; a "-" first or last stands for itself
                if (k + 2 < body.size() && body.at(k + 1) == QLatin1Char('-')) {
                    // For example "[!0-9x]" becomes "[^0-9x]", and in "[-a]" the "-" is escaped
                    // and matches itself.
                    cls += classChar(body.at(k)) + QLatin1Char('-') + classChar(body.at(k + 2));
                    k += 2;
                } else {
                    cls += classChar(body.at(k));
                }
            }
            rx += cls + QLatin1Char(']');
        } else {
            // Every other character is escaped so that "." or "(" in a pattern matches only
            // itself.
            rx += QRegularExpression::escape(QString(c));
        }
    }
    rx += QStringLiteral(")\\z");
    // DotMatchesEverything lets "*" and "?" also match line breaks inside a field.
    return QRegularExpression(rx, QRegularExpression::CaseInsensitiveOption
                                      | QRegularExpression::DotMatchesEverythingOption
                                      | QRegularExpression::UseUnicodePropertiesOption);
}

// For example "ab*C" is simple, with parts "AB" and "C" and both ends anchored; "*x*" has the one
// part "X" and no anchor at either end.
LikeMatcher::LikeMatcher(const QString& pattern) : rx_(likeExpression(pattern))
{
    simple_ = true;
    for (const QChar c : pattern)
        if (c.unicode() > 0x7e || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            simple_ = false;
    if (!simple_)
        return;
    const QByteArray p = pattern.toLatin1().toUpper();
    anchoredStart_ = !p.startsWith('*');
    anchoredEnd_ = !p.endsWith('*');
    for (const QByteArray& part : p.split('*'))
        if (!part.isEmpty())
            parts_.push_back(part);
}

namespace {
// Folds only a-z; parts_ is already upper case, so one compare per byte is enough.
inline char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
// The caller makes sure that part.size() bytes exist at text.
bool equalAt(const char* text, const QByteArray& part)
{
    for (qsizetype k = 0; k < part.size(); ++k)
        if (upperAscii(text[k]) != part[k])
            return false;
    return true;
}
} // namespace

bool LikeMatcher::matches(const char* utf8, int bytes) const
{
    if (!simple_)
        return matches(QString::fromUtf8(utf8, bytes));
    for (int i = 0; i < bytes; ++i)
        if (static_cast<unsigned char>(utf8[i]) > 0x7e)   // letters beyond ASCII fold as Qt folds them
            return matches(QString::fromUtf8(utf8, bytes));
    // No parts means the pattern was empty or only stars: "" matches only an empty text, and any
    // "*" matches every text.
    if (parts_.empty())
        return !anchoredStart_ || bytes == 0;
    int pos = 0;
    for (size_t n = 0; n < parts_.size(); ++n) {
        const QByteArray& part = parts_[n];
        const bool first = n == 0, last = n + 1 == parts_.size();
        // The last part of a pattern that ends without "*" must lie exactly at the end of the text
        // and must not overlap what earlier parts used. If it is also the first anchored part, the
        // text must equal it: "ab" on "XAB" gives at=1, so it fails.
        if (last && anchoredEnd_) {
            const int at = bytes - int(part.size());
            if (at < pos || (first && anchoredStart_ && at != 0))
                return false;
            return equalAt(utf8 + at, part);
        }
        // The first part of a pattern that starts without "*" must be a prefix of the text.
        if (first && anchoredStart_) {
            if (bytes < part.size() || !equalAt(utf8, part))
                return false;
            pos = int(part.size());
            continue;
        }
        // The leftmost match of a middle part is enough, because the stars around it absorb any
        // gap. For example "*a*b*" on "xaYb" finds "A" at 1 (pos 2), then "B" at 3.
        int found = -1;
        for (int at = pos; at + part.size() <= bytes; ++at)
            if (equalAt(utf8 + at, part)) {
                found = at;
                break;
            }
        if (found < 0)
            return false;
        pos = found + int(part.size());
    }
    // Reached only when the pattern ends with "*", which absorbs the rest of the text.
    return !anchoredEnd_ || pos == bytes;
}

bool LikeMatcher::matches(const QString& text) const
{
    if (simple_) {
        // The byte route is taken only when the whole text is ASCII; otherwise the expression
        // decides.
        const QByteArray utf8 = text.toUtf8();
        bool ascii = true;
        for (char c : utf8)
            ascii = ascii && static_cast<unsigned char>(c) <= 0x7e;
        if (ascii)
            return matches(utf8.constData(), int(utf8.size()));
    }
    return rx_.match(text).hasMatch();
}

std::shared_ptr<const LikeMatcher> likeMatcher(const QString& pattern)
{
    // Each thread keeps the matchers it made; a run of many distinct patterns
    // starts the cache afresh rather than let it grow.
    constexpr qsizetype kKept = 256;
    // The cache is per thread, so no lock is needed. Callers hold shared_ptrs, so a matcher still
    // in use survives clear().
    thread_local QHash<QString, std::shared_ptr<const LikeMatcher>> made;
    const auto it = made.constFind(pattern);
    if (it != made.cend())
        return *it;
    // At 256 entries the whole cache is emptied rather than one entry being evicted.
    if (made.size() >= kKept)
        made.clear();
    auto m = std::make_shared<const LikeMatcher>(pattern);
    made.insert(pattern, m);
    return m;
}

bool like(const QString& text, const QString& pattern)
{
    return likeMatcher(pattern)->matches(text);
}

QVariant val(const QString& text)
{
    // VB skips blanks, tabs and line feeds anywhere in the number.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;

    // "&H" reads hexadecimal and "&O" octal; the allowed digits are the first base characters of
    // "0123456789ABCDEF".
    if (s.size() >= 2 && s.at(0) == QLatin1Char('&')) {
        const QChar kind = s.at(1).toUpper();
        const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (base) {
            qsizetype n = 2;
            while (n < s.size() && QStringLiteral("0123456789ABCDEF").left(base).contains(s.at(n).toUpper()))
                ++n;
            bool ok = false;
            // "&H" with no digits fails to convert and gives 0. For example "&HFFFF" gives 65535,
            // which fits in 16 bits and comes back as -1, while "&H10000" comes back as 65536.
            const qulonglong v = s.mid(2, n - 2).toULongLong(&ok, base);
            if (!ok)
                return qlonglong(0);
            // VB gives an Integer (16 bits) or Long (32 bits), signed.
            if (v <= 0xFFFF)
                return qlonglong(qint16(quint16(v)));
            return qlonglong(qint32(quint32(v)));
        }
    }

    // Decimal form: an optional sign, ASCII digits, then an optional "." with more digits. Blanks
    // were already removed, so "  1 2.5abc" reads as 12.5.
    qsizetype i = 0;
    QString num;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        num += s.at(i++);
    bool digits = false, isReal = false;
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) {
        num += s.at(i++);
        digits = true;
    }
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        num += s.at(i++);
        isReal = true;
        while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) {
            num += s.at(i++);
            digits = true;
        }
    }
    // A sign or a "." with no digit, as in "-x", gives 0.
    if (!digits)
        return qlonglong(0);
    if (i < s.size()) {
        const QChar e = s.at(i).toUpper();
        // "D" marks a Double exponent, just as "E" does, and it counts only when digits follow:
        // "1.5D2" gives 150.0, while "12e" gives 12.
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
            qsizetype j = i + 1;
            QString exp = QStringLiteral("e");
            if (j < s.size() && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
                exp += s.at(j++);
            const qsizetype expDigits = j;
            while (j < s.size() && s.at(j).isDigit() && s.at(j).unicode() < 128)
                exp += s.at(j++);
            if (j > expDigits) {
                num += exp;
                isReal = true;
            }
        }
    }
    // An integer too large for qlonglong fails here and is read as a double instead.
    if (!isReal) {
        bool ok = false;
        const qlonglong v = num.toLongLong(&ok);
        if (ok)
            return v;
    }
    const double d = num.toDouble();
    // A result that overflows to infinity, as with "1e999", gives 0.
    return std::isfinite(d) ? QVariant(d) : QVariant(qlonglong(0));
}

} // namespace qv::jet

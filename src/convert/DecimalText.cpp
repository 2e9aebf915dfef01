/*
 * Converts between numbers and decimal text where the separator may be the locale's comma or the
 * point used in files and SQL. The writers always produce a point and avoid exponents. ReadDecimal
 * needs the whole text to be a number, while LeadingNumber takes whatever number starts the text.
 * No state is kept, and only UsesDecimalPoint consults the locale.
 */
#include "convert/DecimalText.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <system_error>

namespace qv {

QString CommaToDot(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

QString FirstCommaToDot(const QString& text)
{
    QString out = text;
    const qsizetype at = out.indexOf(QLatin1Char(','));
    // Only the first comma changes: "1,234,5" becomes "1.234,5".
    if (at >= 0)
        out[at] = QLatin1Char('.');
    return out;
}

QString RemoveSecondDot(const QString& text)
{
    const qsizetype first = text.indexOf(QLatin1Char('.'));
    if (first < 0)
        return text;
    const qsizetype second = text.indexOf(QLatin1Char('.'), first + 1);
    if (second < 0)
        return text;
    return text.left(second) + text.mid(second + 1);
}

bool UsesDecimalPoint()
{
    return QLocale().toString(1.5, 'f', 1).contains(QLatin1Char('.'));
}

QString PointDecimal(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // QString::number ignores the locale; 'g' with 15 digits keeps what a double
    // holds without noise such as 14.199999999999999.
    QString s = QString::number(value, 'g', 15);
    // 'g' switches to an exponent for tiny or huge magnitudes; the fixed form then keeps six
    // decimals, so 1e-7 comes out as "0" and 1e20 as "100000000000000000000".
    if (s.contains(QLatin1Char('e'))) {
        s = QString::number(value, 'f', 6);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

QString SingleDecimal(double value, int minDecimals)
{
    // A double beyond float's range becomes infinite when narrowed, so it also gives "0".
    if (!std::isfinite(value) || !std::isfinite(float(value)))
        return QStringLiteral("0");
    char buffer[64];
    // Fixed format with no precision gives the shortest digits that read back as the same float.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, float(value), std::chars_format::fixed);
    QString t = result.ec == std::errc() ? QString::fromLatin1(buffer, int(result.ptr - buffer))
                                         : QString::number(value, 'f', 7);
    if (minDecimals > 0) {
        qsizetype dot = t.indexOf(QLatin1Char('.'));
        if (dot < 0) {
            dot = t.size();
            t += QLatin1Char('.');
        }
        // "14" with minDecimals 3 becomes "14.000"; digits already present are never cut.
        while (t.size() - dot - 1 < minDecimals)
            t += QLatin1Char('0');
    }
    return t;
}

std::optional<double> ReadDecimal(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QString normal;
    normal.reserve(t.size());
    qsizetype i = 0;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) {
        normal += t[0];
        i = 1;
    }
    bool digits = false;
    bool separator = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
            normal += c;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !separator) {
            separator = true;
            normal += QLatin1Char('.');
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    // Digits, a point and a sign only: read as C reads them, without the
    // locale object QString's reading builds for every number (an import
    // reads several a record).
    const QByteArray latin = normal.toLatin1();
    const char* first = latin.constData();
    const char* last = first + latin.size();
    // from_chars rejects a leading "+", so it is skipped here; "-" is passed on.
    if (*first == '+')
        ++first;
    double v = 0;
    const auto [end, error] = std::from_chars(first, last, v);
    // A partly read text or an out-of-range value gives no value.
    if (error != std::errc() || end != last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double LeadingNumber(const QString& text)
{
    // Val() ignores blanks, tabs and line feeds anywhere in the text.
    QString t;
    t.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            t += c;
    }
    QString num;
    qsizetype i = 0;
    const auto isDigit = [&](qsizetype k) { return k < t.size() && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        num += t[i++];
    bool any = false;
    while (isDigit(i)) {
        num += t[i++];
        any = true;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        num += t[i++];
        while (isDigit(i)) {
            num += t[i++];
            any = true;
        }
    }
    if (!any)
        return 0;
    // "d" or "D" is read like "e", so "1d3" gives 1000; an exponent letter without digits is
    // dropped, so "2e" gives 2.
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E') || t[i] == QLatin1Char('d')
                            || t[i] == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < t.size() && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-')))
            exp += t[j++];
        if (isDigit(j)) {
            while (isDigit(j))
                exp += t[j++];
            num += exp;
        }
    }
    if (num.endsWith(QLatin1Char('.')))
        num.chop(1);
    bool ok = false;
    const double v = num.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return num.startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
    return v;
}

double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1;
    // Exact halves: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, fmod -1) gives -2.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

} // namespace qv

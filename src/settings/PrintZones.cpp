/*
 * Formats text-log output: ZoneLine pads each new item to the next 14-column zone, and
 * printedSingle and formatHashPoint4 write numbers in the program's printed forms.
 */
#include "settings/PrintZones.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qv {

ZoneLine& ZoneLine::add(const QString& item)
{
    if (!first_) {
        // The next multiple of 14 strictly past the text: after 6 characters the item starts at
        // 14; after exactly 14 it starts at 28.
        const qsizetype next = (text_.size() / ZoneWidth + 1) * ZoneWidth;
        text_ += QString(next - text_.size(), QLatin1Char(' '));
    }
    first_ = false;
    text_ += item;
    return *this;
}

namespace {

// The digits of v (not negative) as the program prints a Single, without sign.
QString singleDigits(float v)
{
    if (v == 0.0f)
        return QStringLiteral("0");
    char buf[32];
    // Seven significant digits: 1234567890 becomes "1.234568e+09". buf+9 is the signed exponent,
    // which atoi reads as 9; a float's exponent always fits in two digits.
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(v)); // d.dddddde±xx: seven significant digits
    QString mantissa = QString::fromLatin1(buf, 8);                 // "d.dddddd"
    const int exponent = std::atoi(buf + 9);
    QString digits = mantissa.left(1) + mantissa.mid(2); // seven digits
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    // 1e7 and up, or below 1e-7, take the exponent form, e.g. "1.234568E+09".
    if (exponent >= 7 || exponent < -7) {
        QString m = digits.left(1);
        if (digits.size() > 1)
            m += QLatin1Char('.') + digits.mid(1);
        const QString e = QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
        return m + QLatin1Char('E') + (exponent < 0 ? QLatin1Char('-') : QLatin1Char('+')) + e;
    }
    if (exponent >= 0) {
        const int intLen = exponent + 1;
        // 1500 gives "1.500000e+03", digits "15" and exponent 3, padded to 4 digits: "1500". 3.25
        // gives "3.25".
        if (digits.size() <= intLen)
            return digits + QString(intLen - digits.size(), QLatin1Char('0'));
        return digits.left(intLen) + QLatin1Char('.') + digits.mid(intLen);
    }
    // Below 1: no zero before the point.
    return QLatin1Char('.') + QString(-exponent - 1, QLatin1Char('0')) + digits;
}

} // namespace

QString printedSingle(double value)
{
    const float v = static_cast<float>(value);
    const QString digits = singleDigits(std::fabs(v));
    // Rounded to float first, so doubles print at single precision.
    return (v < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits + QLatin1Char(' ');
}

QString formatHashPoint4(double value)
{
    QString s = QString::number(std::fabs(value), 'f', 4);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    // A negative value that rounds to ".0000" gets no minus sign: -0.00001 prints ".0000", while
    // -1.5 prints "-1.5000".
    return (value < 0 && s != QLatin1String(".0000") ? QStringLiteral("-") : QString()) + s;
}

} // namespace qv

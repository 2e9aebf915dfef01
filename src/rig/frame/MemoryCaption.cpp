/*
 * Converts between memory frequencies in MHz and button captions written with the system's decimal
 * separator, and reads typed or pasted text back as MHz accepting either separator.
 */
#include "rig/frame/MemoryCaption.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace qv::rig {

QString decimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // Any separator other than a comma is treated as ".".
    return point == QLatin1String(",") ? point : QStringLiteral(".");
}

QString memoryCaption(double mhz)
{
    // NaN fails mhz > 0, so it gives an empty caption, as do infinities.
    if (!(mhz > 0) || !std::isfinite(mhz))
        return {};
    QString text = QString::number(mhz, 'f', 5);
    // 0.475 gives "0.47500", and then ".47500".
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return inSystemSeparator(text);
}

QString inSystemSeparator(const QString& caption)
{
    QString text = caption;
    if (decimalSeparator() == QLatin1String(","))
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

std::optional<double> readFrequency(const QString& text)
{
    // Plain decimals only: a sign, digits, one separator of either kind.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(?:[0-9]+(?:[.,][0-9]*)?|[.,][0-9]+)$"));
    const QString t = text.trimmed();
    if (!decimal.match(t).hasMatch())
        return std::nullopt;
    QString c = t;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = c.toDouble(&ok);
    // A digit string too long to fit a double is refused here.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double captionFreq1(const QString& caption)
{
    return readFrequency(caption).value_or(0.0);
}

} // namespace qv::rig

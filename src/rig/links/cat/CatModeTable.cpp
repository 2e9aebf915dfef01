/*
 * Converts mode texts to and from the mode digits of a ";"-terminated CAT dialect through a row
 * table, and reads and writes frequency fields as strings of Hz digits holding MHz values.
 */
#include "rig/links/cat/CatModeTable.h"

#include <QStringList>

#include <cmath>

namespace qv::rig::cat {

QChar modeDigit(std::span<const ModeRow> table, const QString& mode)
{
    const QString m = mode.trimmed().toUpper();
    // Rows with an empty sent list are skipped, and the first row listing the text wins.
    for (const ModeRow& row : table)
        if (*row.sent && QString::fromLatin1(row.sent).split(QLatin1Char('|')).contains(m))
            return QLatin1Char(row.digits[0]);
    return QLatin1Char('0');
}

QString modeText(std::span<const ModeRow> table, QChar digit)
{
    for (const ModeRow& row : table)
        if (QString::fromLatin1(row.digits).contains(digit))
            return QString::fromLatin1(row.text);
    return {};
}

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

ReplyFields replyFields(const QString& reply)
{
    QString r = reply;
    r.remove(QLatin1Char(';'));
    return {r, r.left(2).toUpper()};
}

std::optional<double> hzDigitsMhz(const QString& digits, int fewest, int most)
{
    if (digits.size() < fewest || digits.size() > most || !allDigits(digits))
        return std::nullopt;
    // For example, "14074000" gives 14.074 MHz.
    return digits.toLongLong() / 1000000.0;
}

QString zeroPaddedHz(double mhz, int width)
{
    // Rounded to whole Hz, with negatives written as zero: 7.0301 MHz at width 11 gives
    // "00007030100".
    const qint64 hz = qint64(std::llround(mhz * 1000000.0));
    return QStringLiteral("%1").arg(hz < 0 ? 0 : hz, width, 10, QLatin1Char('0'));
}

} // namespace qv::rig::cat

#include "rig/links/cat/CatModeTable.h"

#include <QStringList>

namespace qv::rig::cat {

QChar modeDigit(std::span<const ModeRow> table, const QString& mode)
{
    const QString m = mode.trimmed().toUpper();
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

} // namespace qv::rig::cat

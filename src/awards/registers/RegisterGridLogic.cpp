/*
 * Shared pieces of the register grids: the checked ORDER BY builder that every mainSql uses, and
 * the date and yes/no parsing for typed cells.
 */
#include "awards/registers/RegisterGridLogic.h"

#include "awards/AwardFilter.h"

#include <QDate>

namespace qv {

QString RegisterGridLogic::orderBy(const QString& keys) const { return checkedSortOrder(keys, columns); }

QDate typedRegisterDate(const QString& text)
{
    const QString t = text.trimmed();
    // The formats are tried in order and the first valid date wins; a one-digit day or month fails
    // the first format and matches the second.
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd.MM.yyyy", "dd-MM-yyyy", "dd MMM yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    // A stored date with its time ("2026-12-14 00:00:00" or "T").
    if (t.size() > 10 && (t.at(10) == QLatin1Char(' ') || t.at(10) == QLatin1Char('T')))
        return QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return {};
}

bool registerYes(const QString& text)
{
    return text.trimmed().compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
}

} // namespace qv

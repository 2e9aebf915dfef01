/*
 * Builds the parts of an award window's filter that do not depend on the register kind: the mode
 * pattern, the band as shown, and checked column names for sorting. Every column name that reaches
 * SQL is one of the table's own columns, spelled as the table spells it.
 */
#include "awards/AwardFilter.h"

#include "awards/AwardWindowKind.h"
#include "platform/db/Database.h"
#include "settings/UserConfig.h"

namespace qv {

void AwardFilter::chooseMode(const QString& text)
{
    const QString t = text.trimmed();
    // An empty box or the kind's all-modes entry matches every mode.
    if (t.isEmpty() || t.compare(kind_->allModes, Qt::CaseInsensitive) == 0)
        modePattern = QStringLiteral("*");
    else if (kind_->modeGroup && t.compare(QLatin1String("DIGI MODES"), Qt::CaseInsensitive) == 0)
        modePattern = QStringLiteral("* ");
    else if (kind_->modeGroup)
        modePattern = t + QLatin1Char('*');
    else
        modePattern = t;
}

QString AwardFilter::bandText() const
{
    // Up to ten significant digits avoid trailing zeros; 14.074 prints as "14.074" or, with the
    // decimal comma on, "14,074".
    QString band = QString::number(bandValue, 'g', 10);
    if (userConfig().DecimalComma)
        band.replace(QLatin1Char('.'), QLatin1Char(','));
    return band;
}

QString AwardFilter::columnNamed(const QString& field, const QStringList& columns)
{
    for (const QString& c : columns)
        if (c.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

QString checkedSortOrder(const QString& keys, const QStringList& columns)
{
    QStringList out;
    // Keys "date, band, DATE, foo" with columns Date and Band give the quoted Date and Band once
    // each; foo names no column and is dropped.
    for (const QString& part : keys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString c;
        for (const QString& column : columns)
            if (column.compare(part.trimmed(), Qt::CaseInsensitive) == 0)
                c = column;
        if (!c.isEmpty() && !out.contains(Database::quoteIdentifier(c)))
            out << Database::quoteIdentifier(c);
    }
    if (out.isEmpty())
        out << QStringLiteral("rowid");
    return out.join(QStringLiteral(", "));
}

} // namespace qv

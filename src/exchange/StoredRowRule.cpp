/*
 * Puts a stored log row before the log's whole-QSO rule and words the rows that the exports leave
 * out.
 */
#include "exchange/StoredRowRule.h"

#include "exchange/LogRowFields.h"
#include "platform/LineEnds.h"

namespace qv {

using namespace logrow;

QsoRuleVerdict CheckStoredRow(const LogRow& row)
{
    // Only the first six columns, Callsign to Mode, go to the rule.
    return CheckStoredQso({at(row, Callsign), at(row, Date), at(row, STime), at(row, ETime), at(row, Band), at(row, Mode)});
}

SkippedQso SkippedRow(const LogRow& row, const QString& reason)
{
    return {text(row, Callsign) + QStringLiteral("\t\t ") + reason.trimmed(), at(row, QSONo)};
}

QString SkippedRowsText(const std::vector<SkippedQso>& skipped)
{
    // At most the first 20 rows are listed, with "..." after them when there are more; each line's
    // Tabs and blank become ": ".
    constexpr int kShown = 20;
    if (skipped.empty())
        return {};
    QString t = QString::number(skipped.size()) + QStringLiteral(" QSO(s) not exported, not whole:") + kCrLf;
    for (size_t i = 0; i < skipped.size() && i < size_t(kShown); ++i)
        t += QString(skipped[i].line).replace(QStringLiteral("\t\t "), QStringLiteral(": ")) + kCrLf;
    if (skipped.size() > size_t(kShown))
        t += QStringLiteral("...") + kCrLf;
    return t;
}

} // namespace qv

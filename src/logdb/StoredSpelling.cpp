/*
 * Brings a QSO's call and mode, or one Callsign or Mode column value, into the spelling the log
 * stores, and chooses the mode list that spelling follows. A function-local static holds an
 * optional list source. When the source is set, StoredModeList calls it on every use; otherwise it
 * reads the configured mode list.
 */
#include "logdb/StoredSpelling.h"

#include "settings/UserConfig.h"

namespace qv {

namespace {

std::function<QStringList()>& listSource()
{
    static std::function<QStringList()> source;
    return source;
}

bool isColumn(const QString& column, const char* name)
{
    return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

QsoRuleInput QsoAsStored(QsoRuleInput q, const QStringList& modeList)
{
    q.call = RuleCallsign(q.call);
    q.mode = ModeAsListed(q.mode, modeList);
    return q;
}

QsoRuleInput QsoAsStored(const QsoRuleInput& q)
{
    return QsoAsStored(q, StoredModeList());
}

QVariant StoredColumnValue(const QString& column, const QVariant& value)
{
    // A null value is returned as it is, so a cleared cell stays null and is not turned into a
    // string.
    if (value.isNull())
        return value;
    if (isColumn(column, "Callsign"))
        return RuleCallsign(value.toString());
    if (isColumn(column, "Mode"))
        return ModeAsListed(value.toString(), StoredModeList());
    return value;
}

QStringList StoredModeList()
{
    if (listSource())
        return listSource()();
    return userConfig().lists.ModeList.items;
}

void setStoredModeListSource(std::function<QStringList()> source)
{
    listSource() = std::move(source);
}

} // namespace qv

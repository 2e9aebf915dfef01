/*
 * Builds the base SELECT over the open log's quoted table name and reads the configured sort
 * direction. It also keeps the search page's fast-search handler in a function-local static.
 * setSearchLogFast replaces that handler, and SearchLogFast calls it only when a handler is set
 * and the query is non-empty.
 */
#include "entry/search/LogQuery.h"

#include "entry/EntryContext.h"
#include "platform/db/Database.h"
#include "settings/UserConfig.h"

namespace qv {

namespace {
SearchLogFastHandler& handler()
{
    static SearchLogFastHandler h;
    return h;
}
} // namespace

QString selectFromLog()
{
    const QString log = logContext().LogTableName;
    if (log.isEmpty())
        return {};
    return QStringLiteral("SELECT * FROM ") + Database::quoteIdentifier(log);
}

QString lookupSortDirection()
{
    return userConfig().options.LookupSortDirection.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("DESC")
        : QStringLiteral("ASC");
}

void setSearchLogFast(SearchLogFastHandler h)
{
    handler() = std::move(h);
}

void SearchLogFast(const LogQuery& query, const QString& callsign, bool noCopy)
{
    if (query.isEmpty() || !handler())
        return;
    handler()(query, callsign, noCopy);
}

} // namespace qv

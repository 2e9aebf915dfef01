#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

namespace qv {

// One of the program's own searches of the open log for the search page: SQLite
// text over the log table (its name already quoted), every value bound ("?"),
// Jet patterns through jet_like(), and the title the page's caption shows.
struct LogQuery {
    QString sql;
    QVariantList binds;
    QString title;
    bool isEmpty() const { return sql.isEmpty(); }
};

// "SELECT * FROM <log>" for the open log, the name quoted; empty while no log is loaded.
QString selectFromLog();

// "ASC" or "DESC" from LookupSortDirection (anything else reads as "ASC").
QString lookupSortDirection();

// The search page's fast search as the program wires it (SearchLogFast): the
// query, the callsign shown when nothing is found (empty: "NOT FOUND") and the
// no-copy flag (true: nothing is copied into a new QSO being typed).
using SearchLogFastHandler = std::function<void(const LogQuery& query, const QString& callsign, bool noCopy)>;
void setSearchLogFast(SearchLogFastHandler handler);
// Runs the search page's search; nothing while the program has no search page.
void SearchLogFast(const LogQuery& query, const QString& callsign = QString(), bool noCopy = false);

} // namespace qv

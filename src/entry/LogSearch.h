#pragma once

#include <QString>
#include <QVariantList>

namespace qv {

// A log look-up made by the program itself: the rows of a log table that match
// a condition, for the search page. Only program text goes into `where` and
// `orderBy`; every value the operator or another program supplied is bound.
struct LogQuery {
    QString table;       // a log table of the open log database (checked, quoted)
    QString where;       // SQLite condition with "?" for values; empty: all rows.
                         // Jet patterns (* ? # [..] [!..]) through jet_like(Field, ?)
    QVariantList binds;  // the values of the "?" in order
    QString orderBy;     // "Date DESC, STime ASC, QSONo ASC": field names (checked)
                         // each with an optional ASC or DESC; empty: table order

    // The worked-before list: every QSO whose Callsign matches a Jet pattern
    // (as typed, or "*" + base call + "*" with similar calls on), by date in
    // `dateDirection` ("ASC" or "DESC"), same-day QSOs by start time ascending.
    static LogQuery callsignLike(const QString& table, const QString& pattern, const QString& dateDirection)
    {
        LogQuery q;
        q.table = table;
        q.where = QStringLiteral("jet_like(Callsign, ?)");
        q.binds = {pattern};
        q.orderBy = QStringLiteral("Date %1, STime ASC, QSONo ASC")
                        .arg(dateDirection.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
                                 ? QStringLiteral("DESC") : QStringLiteral("ASC"));
        return q;
    }
};

// The search page as the windows below the main window reach it (the log-entry
// window and its panels cannot link the main window). The frame registers its
// search page here when it loads it; until then the calls below do nothing.
//
// SearchLogFast runs a query into the search page: the page then shows the rows
// and the caption "SEARCH [ " + title + " ] FOUND  " + count, or, with no row,
// "SEARCH [ " + title + " ] " + notFoundText (an empty notFoundText becomes
// "NOT FOUND" and is written back). With noCopy false and a QSO being entered,
// the found QSO's remarks may be copied into it (the AddALL/IOTA/LocFromREMARKS
// options). A query that fails leaves the page empty, captioned "SQL ERROR".
class LogSearch {
public:
    virtual ~LogSearch() = default;
    // The program's own query: table checked, values bound.
    virtual void searchLog(const LogQuery& query, const QString& title, QString& notFoundText, bool noCopy) = 0;
    // SQL written by the operator, in Jet's dialect (query builder, EXECUTE,
    // plug-ins): translated and run as one read-only statement, else "SQL ERROR".
    virtual void searchLogSql(const QString& jetSql, const QString& title, QString& notFoundText, bool noCopy) = 0;
    // The page's caption and the number of QSOs found by the last search.
    virtual QString searchCaption() const = 0;
    virtual int searchCount() const = 0;
};

inline LogSearch*& logSearchSlot()
{
    static LogSearch* page = nullptr;
    return page;
}

inline void SearchLogFast(const LogQuery& query, const QString& title, QString& notFoundText, bool noCopy = false)
{
    if (LogSearch* page = logSearchSlot())
        page->searchLog(query, title, notFoundText, noCopy);
}

inline void SearchLogFast(const QString& jetSql, const QString& title, QString& notFoundText, bool noCopy = false)
{
    if (LogSearch* page = logSearchSlot())
        page->searchLogSql(jetSql, title, notFoundText, noCopy);
}

} // namespace qv

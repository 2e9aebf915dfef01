#pragma once
// The log of a busy station for the benchmarks: rows QSOs written into the LOG
// table of a log file in one statement. Each column is an SQL expression of the
// row number x (1 to rows); the defaults make a plain log of DL<x>AB calls over
// 9,000 days on 14.074 CW, and a benchmark names only the columns it varies.
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>

namespace qv::bench {

struct LogFill {
    int rows = 100000;
    const char* callsign = "'DL' || x || 'AB'";
    const char* date = "date('2000-01-01', '+' || (x % 9000) || ' days')";
    const char* sTime = "'1200'";
    const char* eTime = "'1201'";
    const char* band = "14.074";
    const char* mode = "'CW'";
    const char* pwr = "'100'";
    const char* reportOut = "'599'";
    const char* reportIn = "'599'";
    const char* remarks = "''";
    const char* user = "''";
    const char* qslIn = "'N'";
    const char* qslOut = "'N'";
    const char* prop = "''";
    const char* code = "230";
};

// A log spread as the reports meet it: 700 x 13 calls over ten bands, three
// modes, the QSL-in kinds and 340 entities.
inline LogFill reportsLogFill()
{
    LogFill f;
    f.callsign = "'K' || (x % 700) || 'AB' || (x % 13)";
    f.band = "CASE x % 10 WHEN 0 THEN 1.8 WHEN 1 THEN 3.5 WHEN 2 THEN 7.01 WHEN 3 THEN 10.1 WHEN 4 THEN 14.2 "
             "WHEN 5 THEN 18.1 WHEN 6 THEN 21.2 WHEN 7 THEN 24.9 WHEN 8 THEN 28.4 ELSE 50.1 END";
    f.mode = "CASE x % 3 WHEN 0 THEN 'CW' WHEN 1 THEN 'SSB' ELSE 'FT8' END";
    f.qslIn = "CASE x % 4 WHEN 0 THEN 'B' WHEN 1 THEN 'V' WHEN 2 THEN '' ELSE 'E' END";
    f.code = "1 + (x % 340)";
    return f;
}

// Adds the rows to the log file's LOG table; false (the reason on stderr) when
// SQLite refused them.
inline bool fillLog(const QString& file, const LogFill& f = {})
{
    const QString sql =
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                       "INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn, Remarks, "
                       "User, QSLIn, QSLOut, Prop, Code) SELECT ")
            .arg(f.rows)
        + QStringList{QString::fromUtf8(f.callsign), QString::fromUtf8(f.date), QString::fromUtf8(f.sTime),
                      QString::fromUtf8(f.eTime), QString::fromUtf8(f.band), QString::fromUtf8(f.mode),
                      QString::fromUtf8(f.pwr), QString::fromUtf8(f.reportOut), QString::fromUtf8(f.reportIn),
                      QString::fromUtf8(f.remarks), QString::fromUtf8(f.user), QString::fromUtf8(f.qslIn),
                      QString::fromUtf8(f.qslOut), QString::fromUtf8(f.prop), QString::fromUtf8(f.code)}
              .join(QStringLiteral(", "))
        + QStringLiteral(" FROM c;");
    sqlite3* db = nullptr;
    char* error = nullptr;
    const bool ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

} // namespace qv::bench

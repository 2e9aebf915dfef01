// Opening a log-sized table is on the program's start-up path: a recordset over
// 100,000 contacts must open, reach its last row and find a row quickly.
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

namespace {

// The recursive insert in logFile() writes its own literal 100000 as the row count, so a change of
// table size has to be made there as well.
constexpr int kRows = 100000;

// A temporary log file with kRows contacts, made once.
const QString& logFile()
{
    // Both statics live until the process exits, when QTemporaryDir deletes the folder; an empty
    // path means the file has not been built yet, so only the first call builds it and later calls
    // return the same path.
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("bench.LOG"));
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        // One sqlite3_exec runs both statements in turn. The recursive CTE counts x from 1 to
        // 100000 and inserts one row per value. For x = 99999 the row gets Callsign DL99999AB, a
        // date 99999 % 9000 = 999 days after 2000-01-01, and Country 99999 % 340 = 39.
        sqlite3_exec(db,
                     "CREATE TABLE QSO (ID INTEGER PRIMARY KEY AUTOINCREMENT, Callsign VARCHAR(12), "
                     "QSODate DATETIME, TimeOn VARCHAR(5), Band VARCHAR(6), Mode VARCHAR(8), Freq SINGLE, "
                     "RSTSent VARCHAR(3), RSTRcvd VARCHAR(3), Name VARCHAR(30), QTH VARCHAR(40), "
                     "QSLIn VARCHAR(15), QSLOut VARCHAR(15), Country INTEGER, Comment VARCHAR(80), Flag YESNO);"
                     "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) "
                     "INSERT INTO QSO (Callsign, QSODate, TimeOn, Band, Mode, Freq, RSTSent, RSTRcvd, Name, QTH, "
                     "QSLIn, QSLOut, Country, Comment, Flag) "
                     "SELECT 'DL' || x || 'AB', date('2000-01-01', '+' || (x % 9000) || ' days'), '12:00', '20M', "
                     "'CW', 14.025, '599', '599', 'Name ' || x, 'Somewhere', 'N', 'N', x % 340, "
                     "'a comment of moderate length', 0 FROM c;",
                     nullptr, nullptr, nullptr);
        // The connection is closed before the path is returned, so qv::Database opens a finished
        // file.
        sqlite3_close(db);
    }
    return path;
}

void BM_OpenLogTable(benchmark::State& state)
{
    // The database is opened outside the loop, so only opening the recordset and moving through it
    // is timed.
    auto db = qv::Database::open(logFile());
    for (auto _ : state) {
        auto rs = qv::Recordset::openTable(db, QStringLiteral("QSO"));
        // DoNotOptimize keeps the first-row read from being optimised away; moveLast then forces
        // the recordset to reach row 100,000.
        benchmark::DoNotOptimize(rs->value(1));
        rs->moveLast();
        benchmark::DoNotOptimize(rs->value(1));
    }
}
BENCHMARK(BM_OpenLogTable)->Unit(benchmark::kMillisecond);

void BM_OpenLogTableSorted(benchmark::State& state)
{
    auto db = qv::Database::open(logFile());
    for (auto _ : state) {
        // Every row has TimeOn '12:00', so the second sort key never breaks a tie and the order
        // rests on QSODate alone.
        auto rs = qv::Recordset::openTable(db, QStringLiteral("QSO"), QStringLiteral("QSODate DESC, TimeOn DESC"));
        benchmark::DoNotOptimize(rs->value(1));
    }
}
BENCHMARK(BM_OpenLogTableSorted)->Unit(benchmark::kMillisecond);

void BM_FindLastContactOfCall(benchmark::State& state)
{
    auto db = qv::Database::open(logFile());
    // One recordset is opened once and searched on every iteration. DL99999AB is row 99,999 of
    // 100,000, so a search that scans in table order passes nearly every row.
    auto rs = qv::Recordset::openTable(db, QStringLiteral("QSO"));
    for (auto _ : state)
        benchmark::DoNotOptimize(rs->findFirst(QStringLiteral("jet_like(Callsign, ?)"), {QStringLiteral("DL99999AB")}));
}
BENCHMARK(BM_FindLastContactOfCall)->Unit(benchmark::kMillisecond);

void BM_FindByEquality(benchmark::State& state)
{
    // The CREATE statement gives Callsign no index, so the plain equality search has to compare
    // row by row as well.
    auto db = qv::Database::open(logFile());
    auto rs = qv::Recordset::openTable(db, QStringLiteral("QSO"));
    for (auto _ : state)
        benchmark::DoNotOptimize(rs->findFirst(QStringLiteral("Callsign = ?"), {QStringLiteral("DL99999AB")}));
}
BENCHMARK(BM_FindByEquality)->Unit(benchmark::kMillisecond);

void BM_WalkThousandRows(benchmark::State& state)
{
    auto db = qv::Database::open(logFile());
    auto rs = qv::Recordset::openTable(db, QStringLiteral("QSO"));
    for (auto _ : state) {
        // moveFirst puts the cursor back at the start, so every iteration reads the same first
        // thousand rows.
        rs->moveFirst();
        for (int i = 0; i < 1000; ++i) {
            benchmark::DoNotOptimize(rs->value(1));
            rs->moveNext();
        }
    }
}
BENCHMARK(BM_WalkThousandRows)->Unit(benchmark::kMicrosecond);

} // namespace

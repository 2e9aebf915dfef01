// Log maintenance over a 100,000-QSO log with 2,000 groups of duplicate QSOs:
// Check and Select Duplicates, Remove All (and how soon a stop is heard), each
// field check of Log Maintenance, and the ETime check in the window, from the
// click on its button to the grid drawn with the QSOs found.
#include "LogFill.h"
#include "logdb/LogLayout.h"
#include "mainwindow/maintenance/DuplicateFinder.h"
#include "mainwindow/maintenance/LogChecks.h"
#include "mainwindow/maintenance/LogMaintenanceWindow.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

namespace {

constexpr int kRows = 100000;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Rows 98,001 to 100,000 repeat the key of rows 1 to 2,000.
const QString& logFile()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    qv::ProgramFolder::setRoot(folder().path());
    qv::ProgramFolder::prepare();
    path = folder().filePath(QStringLiteral("Logs/BENCH.LOG"));
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const QByteArray create = qv::logTableSql(QStringLiteral("LOG")).toUtf8();
    sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    qv::bench::fillLog(path, {.rows = kRows,
                              .callsign = "'DL' || (CASE WHEN x > 98000 THEN x - 98000 ELSE x END) || 'AB'",
                              .date = "date('2000-01-01', '+' || ((CASE WHEN x > 98000 THEN x - 98000 ELSE x END) % 9000) "
                                      "|| ' days')",
                              .sTime = "printf('%04d', ((CASE WHEN x > 98000 THEN x - 98000 ELSE x END) % 24) * 100 + (CASE WHEN x > 98000 THEN x - 98000 ELSE x END) % 60)",
                              .eTime = "CASE WHEN x % 3 = 0 THEN '' ELSE '1201' END",
                              .band = "CASE WHEN x % 1000 = 0 THEN 0.475 ELSE 14.074 END",
                              .mode = "CASE WHEN x % 5000 = 0 THEN '' ELSE 'CW' END",
                              .qslIn = "CASE WHEN x % 100 = 0 THEN 'B 12/03/2005' ELSE 'N' END"});
    return path;
}

// A fresh copy for a benchmark that deletes.
QString copyOfLog()
{
    static int n = 0;
    const QString copy = folder().filePath(QStringLiteral("Logs/COPY%1.LOG").arg(++n));
    QFile::copy(logFile(), copy);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

void BM_CheckDuplicates(benchmark::State& state)
{
    qv::DuplicateFinder finder(qv::Database::open(logFile()), QStringLiteral("LOG"));
    for (auto _ : state)
        benchmark::DoNotOptimize(finder.countGroups());
    state.counters["groups"] = finder.countGroups();
}
BENCHMARK(BM_CheckDuplicates)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectDuplicates(benchmark::State& state)
{
    qv::DuplicateFinder finder(qv::Database::open(logFile()), QStringLiteral("LOG"));
    qsizetype listed = 0;
    for (auto _ : state)
        listed = finder.listDuplicates().rows.size();
    state.counters["listed"] = double(listed);
}
BENCHMARK(BM_SelectDuplicates)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RemoveAll(benchmark::State& state)
{
    int deleted = 0;
    double worstGapMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qv::DuplicateFinder finder(qv::Database::open(copyOfLog()), QStringLiteral("LOG"));
        state.ResumeTiming();
        const QList<qint64> surplus = finder.surplusQsos();
        QElapsedTimer gap;
        gap.start();
        deleted = finder.removeSurplus(surplus, [&](int) {
            // The longest a click on ABORT waits to be heard.
            worstGapMs = std::max(worstGapMs, double(gap.nsecsElapsed()) / 1e6);
            gap.restart();
            return true;
        });
    }
    state.counters["deleted"] = deleted;
    state.counters["abort_wait_ms"] = worstGapMs;
}
BENCHMARK(BM_RemoveAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_MaintenanceCheck(benchmark::State& state)
{
    const QString field = qv::LogChecks::fields().at(int(state.range(0)));
    qv::LogChecks checks(qv::Database::open(logFile()), QStringLiteral("LOG"));
    qsizetype found = 0;
    for (auto _ : state)
        found = checks.check(field).qsos.size();
    state.SetLabel(field.toStdString());
    state.counters["found"] = double(found);
}
// Every field that has a check.
BENCHMARK(BM_MaintenanceCheck)->DenseRange(0, 8)->Arg(11)->Arg(12)->Arg(14)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ETime check as the operator meets it: the window open on the log, a
// click on "ETime", timed until the grid has been drawn with the 33,333 QSOs
// found (their count shown, the rows on screen read and painted).
void BM_MaintenanceETimeWindow(benchmark::State& state)
{
    qv::LogMaintenanceWindow window(logFile(), QStringLiteral("LOG"));
    window.show();
    QApplication::processEvents();
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    auto* grid = window.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    QWidget* button = nullptr;
    QWidget* other = nullptr;
    for (QAction* a : bar->actions()) {
        if (a->text() == QLatin1String("ETime"))
            button = bar->widgetForAction(a);
        if (a->text() == QLatin1String("Callsign"))
            other = bar->widgetForAction(a);
    }
    if (!button || !other || !grid) {
        state.SkipWithError("no ETime button or grid");
        return;
    }
    int found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTest::mouseClick(other, Qt::LeftButton);
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::mouseClick(button, Qt::LeftButton);
        grid->viewport()->repaint();
        found = grid->model()->rowCount();
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_MaintenanceETimeWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

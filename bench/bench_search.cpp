// The search page over a 100,000-QSO log: SearchLogFast from the call to the
// caption with the exact count and the first rows shown (one station's
// worked-before list; "D*", about 10,000 rows, through both doors), and
// PrintToFile of every row of a full search.
#include "mainwindow/GridOutput.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/SearchPage.h"
#include "mainwindow/SearchSet.h"
#include "LogFill.h"
#include "logdb/LogLayout.h"
#include "platform/Prompter.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

namespace {

// The expected counts below come from this: 100,000 / 2500 = 40 rows for DL1ABC, and 100,000 / 10
// = 10,000 rows whose callsign begins with D.
constexpr int kRows = 100000;

// The log the page reads, as the entry window names it.
class BenchLog : public qv::LogEntryLink {
public:
    // Only the table name and the database path carry real values; every other answer is neutral:
    // no window, no model, current row -1, nothing pending.
    explicit BenchLog(QString path) : path_(std::move(path)) {}
    QWidget* window() override { return nullptr; }
    QAbstractItemModel* logModel() override { return nullptr; }
    int currentRow() const override { return -1; }
    void setCurrentRow(int) override {}
    void attachView(QAbstractItemView*) override {}
    bool addNewPending() const override { return false; }
    void cancelAddNew() override {}
    QString callsignText() const override { return {}; }
    bool callsignEnabled() const override { return true; }
    void focusCallsign() override {}
    QString logTableName() const override { return QStringLiteral("LOG"); }
    QString logDatabasePath() const override { return path_; }

private:
    QString path_;
};

// A function-local static, made on first use and kept until the program exits, so the log file
// lasts across every benchmark.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// 100,000 QSOs; one in ten callsigns begins with D; DL1ABC worked 40 times.
const QString& logFile()
{
    // An empty path means the log is not built yet: the first call creates and fills it, and later
    // calls return the same path.
    static QString path;
    if (!path.isEmpty())
        return path;
    // The root points at the temporary folder before prepare runs, so the program's folders and
    // the Logs path built below lie under it.
    qv::ProgramFolder::setRoot(folder().path());
    qv::ProgramFolder::prepare();
    path = folder().filePath(QStringLiteral("Logs/BENCH.LOG"));
    // The LOG table is created with the program's own layout before fillLog adds the rows.
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const QByteArray create = qv::logTableSql(QStringLiteral("LOG")).toUtf8();
    sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Every 2500th row is DL1ABC and the other tenth rows are D, x, X. The rest take one of eight
    // letters by x % 8, none of them D, so only tenth rows match "D*".
    qv::bench::fillLog(path, {.rows = kRows,
                              .callsign = "CASE WHEN x % 2500 = 0 THEN 'DL1ABC' WHEN x % 10 = 0 THEN 'D' || x || 'X' "
                                          "ELSE substr('GFKJVWIS', x % 8 + 1, 1) || x || 'AB' END",
                              .sTime = "printf('%04d', x % 2400)",
                              .eTime = "''",
                              .mode = "'FT8'",
                              .reportOut = "'-10'",
                              .reportIn = "'-12'",
                              .remarks = "'a remark \"quoted\" of moderate length'",
                              .qslIn = "'B'",
                              .qslOut = "'B'",
                              .code = "x % 340"});
    return path;
}

struct Page {
    // The log is declared before the page because the page is handed its address.
    BenchLog log{logFile()};
    qv::SearchPage page{&log};
};

// Up to 20 cells of column 0 are read, so the model has to produce the shown rows. DoNotOptimize
// keeps those reads from being dropped.
void checkShown(benchmark::State& state, qv::SearchPage& page, int expected)
{
    // The caption with the exact count, and the first rows as the grid shows them.
    const QString caption = page.windowTitle();
    QTableView* grid = page.SearchGrid();
    QString first;
    for (int r = 0; r < 20 && r < grid->model()->rowCount(); ++r)
        first += grid->model()->index(r, 0).data().toString();
    benchmark::DoNotOptimize(first);
    // The caption must end with "FOUND  " (two spaces) and the count, e.g. "FOUND  40". Otherwise
    // the caption itself becomes the error text.
    if (!caption.endsWith(QStringLiteral("FOUND  ") + QString::number(expected)))
        state.SkipWithError(caption.toUtf8().constData());
}

// Runs one of the program's own searches (a bound Jet pattern on the callsign)
// and checks the page shows the expected number of rows.
void runOwnSearch(benchmark::State& state, const QString& pattern, const char* orderBy, int expected)
{
    Page p;
    qv::LogQuery q;
    // The pattern is bound as a parameter, while orderBy is joined into the text as it stands.
    q.sql = QStringLiteral("SELECT * FROM \"LOG\" WHERE jet_like(Callsign, ?) ORDER BY ") + QLatin1String(orderBy);
    q.binds = {pattern};
    q.title = pattern;
    for (auto _ : state) {
        QString notFound;
        p.page.SearchLogFast(q, notFound, true);
        checkShown(state, p.page, expected);
    }
}

// Newest date first; within one date, by start time, then by QSO number.
constexpr const char* kWorkedBeforeOrder = "Date DESC, STime ASC, QSONo ASC";

void BM_WorkedBeforeList(benchmark::State& state)
{
    runOwnSearch(state, QStringLiteral("DL1ABC"), kWorkedBeforeOrder, kRows / 2500);
}
BENCHMARK(BM_WorkedBeforeList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WorkedBeforeSimilarCalls(benchmark::State& state)
{
    // The wildcards find the same 40 rows, since no other generated callsign contains DL1ABC.
    runOwnSearch(state, QStringLiteral("*DL1ABC*"), kWorkedBeforeOrder, kRows / 2500);
}
BENCHMARK(BM_WorkedBeforeSimilarCalls)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CallsignsBeginningWithD(benchmark::State& state)
{
    runOwnSearch(state, QStringLiteral("D*"), "Callsign", kRows / 10);
}
BENCHMARK(BM_CallsignsBeginningWithD)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CallsignsBeginningWithDJetSql(benchmark::State& state)
{
    // The SQL text carries the Jet pattern "D*" in double quotes and goes through SearchLogFastSql
    // rather than a bound LogQuery.
    Page p;
    for (auto _ : state) {
        QString notFound;
        p.page.SearchLogFastSql(QStringLiteral("SELECT * FROM LOG WHERE Callsign LIKE \"D*\" ORDER BY Callsign"),
                                QString(), notFound, true);
        checkShown(state, p.page, kRows / 10);
    }
}
BENCHMARK(BM_CallsignsBeginningWithDJetSql)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PrintToFileAllRows(benchmark::State& state)
{
    Page p;
    QString notFound;
    // The full search runs once, outside the loop, so only PrintToFile is timed.
    p.page.SearchLogFastSql(QStringLiteral("SELECT * FROM LOG"), QString(), notFound, true);
    auto prompter = std::make_shared<qv::ScriptedPrompter>();
    // The scripted prompter stands in for the dialogs PrintToFile raises; installing nullptr at
    // the end removes it for later benchmarks.
    qv::Prompter::install(prompter);
    QTableView* grid = p.page.SearchGrid();
    for (auto _ : state) {
        // Before each print, the first row becomes current and the grid is tagged with the search
        // count.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        qv::setGridTag(grid, p.page.searchCount());
        QString title = QStringLiteral("SEARCH");
        const int written = qv::PrintToFile(grid, title);   // the questions answer Yes
        if (written != kRows)
            state.SkipWithError("not every row was written");
    }
    qv::Prompter::install(nullptr);
}
BENCHMARK(BM_PrintToFileAllRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // A platform the caller set is kept; otherwise offscreen lets the widgets run without a
    // display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

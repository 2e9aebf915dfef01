// The dynamic map over a log of 100,000 QSOs: GetLastFew(20) read newest first,
// drawn on the real page (Qt WebEngine, offscreen) until the page answers, and
// the same batch's reading and planning alone; and 2,000 squares highlighted.
#include "LogFill.h"

#include "logdb/LogLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"
#include "registers/map/MapDrawing.h"
#include "registers/map/MapLink.h"
#include "registers/map/MapPage.h"
#include "registers/map/MapWindow.h"

#include <QApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace qv {
namespace {

// Builds a temporary program folder holding the map page's four files from the seed folder, and a
// log created directly with SQLite using the QslWidthWizard layout, then filled.
struct Files {
    QTemporaryDir dir;
    QString log;
    Files()
    {
        ProgramFolder::setRoot(dir.path());
        QDir().mkpath(dir.filePath(QStringLiteral("mapping")));
        for (const char* f : {"map.html", "L.Terminator.js", "leaflet.js", "leaflet.css"})
            QFile::copy(QStringLiteral(QV_SEED_DIR "/mapping/") + QLatin1String(f),
                        dir.filePath(QStringLiteral("mapping/")) + QLatin1String(f));
        log = dir.filePath(QStringLiteral("BENCH.LOG"));
        sqlite3* raw = nullptr;
        sqlite3_open(log.toUtf8().constData(), &raw);
        sqlite3_exec(raw, logTableSql(QStringLiteral("LOG"), QslWidthWizard).toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        bench::LogFill f;
        f.sTime = "printf('%04d', (x * 7) % 2400)";
        // Every third QSO names its square in Remarks.
        f.remarks = "CASE x % 3 WHEN 0 THEN 'FN' || (10 + x % 80) || ' tnx' ELSE '' END";
        bench::fillLog(log, f);
    }
};

Files& files()
{
    // Built once, on first use by any benchmark.
    static Files f;
    return f;
}

// Runs the last-few query once into the shared query and returns a generator that yields one
// RecentQso per row, columns 0 to 3 in order, and nullopt once the rows run out. The lambda's copy
// of the shared pointer keeps the query alive.
std::function<std::optional<RecentQso>()> reader(const DatabasePtr& db, std::shared_ptr<QSqlQuery> q)
{
    *q = db->exec(lastFewSql(QStringLiteral("\"LOG\""), false));
    return [q]() -> std::optional<RecentQso> {
        if (!q->next())
            return std::nullopt;
        return RecentQso{q->value(0).toString(), q->value(1).toString(), q->value(2).toString(), q->value(3).toString()};
    };
}

// Ignores its arguments and gives every QSO the same place, so planning does no lookups.
std::optional<DxPlace> place(const RecentQso&, const QDate&)
{
    return DxPlace{40.7, -74.0, 5570, QStringLiteral("United States")};
}

void BM_GetLastFewReadAndPlan(benchmark::State& state)
{
    auto db = Database::open(files().log, Database::Mode::ReadOnly);
    for (auto _ : state) {
        // A fresh state and request each iteration, so nothing carries over between batches, and a
        // new reader reruns the query each time.
        GreatCircleState s;
        LastFewRequest r;
        r.count = 20;
        r.computerDate = QDate::currentDate();
        const LastFewResult out = GetLastFew(r, s, GreatCircleOptions{}, reader(db, std::make_shared<QSqlQuery>()), place);
        benchmark::DoNotOptimize(out.calls.size());
    }
}
BENCHMARK(BM_GetLastFewReadAndPlan)->Unit(benchmark::kMillisecond);

void BM_GetLastFewUntilThePageAnswers(benchmark::State& state)
{
    auto db = Database::open(files().log, Database::Mode::ReadOnly);
    MapWindow::Links links;
    // Each request gets a new reader; the flag and date are ignored.
    links.recentQsos = [db](bool, const QDate&) { return reader(db, std::make_shared<QSqlQuery>()); };
    links.place = place;
    MapWindow w(links);
    if (!w.open()) {
        state.SkipWithError("map page files missing");
        return;
    }
    w.show();
    if (!QTest::qWaitFor([&] { return w.MapPageLoaded(); }, 60000)) {
        state.SkipWithError("the map page did not load");
        return;
    }
    for (auto _ : state) {
        // Clears earlier lines and highlights, so the count below sees only this batch.
        w.calls({{QStringLiteral("ClearLines"), {}}, {QStringLiteral("clearhighlights"), {}}});
        w.GetLastFew(20);
        bool answered = false;
        int lines = 0;
        // evaluate answers asynchronously; qWaitFor runs the event loop until the callback sets
        // answered, so the page's reply is inside the timed iteration. No answer within 20 s, or
        // other than 20 qv-line paths, skips with an error.
        w.page()->evaluate(QStringLiteral("document.querySelectorAll('path.qv-line').length"), [&](const QVariant& v) {
            lines = v.toInt();
            answered = true;
        });
        if (!QTest::qWaitFor([&] { return answered; }, 20000) || lines != 20)
            state.SkipWithError("the page did not draw the batch");
    }
    w.close();
}
BENCHMARK(BM_GetLastFewUntilThePageAnswers)->Unit(benchmark::kMillisecond)->UseRealTime();

// The grid-square window's map export of 2,000 squares through the map link,
// until the page has drawn them all.
void BM_ExportToMapUntilThePageAnswers(benchmark::State& state)
{
    files();   // the program folder with the page, also when this one runs alone
    MapWindow::Links links;
    // An empty reader function: this benchmark draws no recent QSOs.
    links.recentQsos = [](bool, const QDate&) { return std::function<std::optional<RecentQso>()>(); };
    links.place = place;
    MapWindow w(links);
    if (!w.open()) {
        state.SkipWithError("map page files missing");
        return;
    }
    w.show();
    if (!QTest::qWaitFor([&] { return w.MapPageLoaded(); }, 60000)) {
        state.SkipWithError("the map page did not load");
        return;
    }
    // The global map link is saved and its three hooks are aimed at this window. It is restored at
    // the end, so nothing calls into the window after it is gone.
    const MapLink saved = mapLink();
    mapLink().pageLoaded = [&w] { return w.MapPageLoaded(); };
    mapLink().calls = [&w](const MapCalls& c) { w.calls(c); };
    mapLink().setCaption = [&w](const QString& caption) { w.setWindowTitle(caption); };
    QStringList squares;
    // First letter 'A' + (i / 100) % 18, second 'A' + (i / 1800) % 18, digits i % 100. i = 150
    // gives BA50 and i = 1850 gives AB50, so all 2,000 squares are distinct.
    for (int i = 0; squares.size() < 2000; ++i)
        squares << QString(QLatin1Char(char('A' + i / 100 % 18))) + QLatin1Char(char('A' + i / 1800 % 18))
                + QString::number(i % 100).rightJustified(2, QLatin1Char('0'));
    for (auto _ : state) {
        mapHighlightSquares(squares, QStringLiteral("Quorvane Mapping Grid Locators Worked on 144 MHz  "));
        bool answered = false;
        int drawn = 0;
        w.page()->evaluate(QStringLiteral("document.querySelectorAll('.qv-square').length"), [&](const QVariant& v) {
            drawn = v.toInt();
            answered = true;
        });
        // Skips with an error unless the page answers within 20 s with exactly 2,000 qv-square
        // elements.
        if (!QTest::qWaitFor([&] { return answered; }, 20000) || drawn != 2000)
            state.SkipWithError("the page did not draw the squares");
    }
    mapLink() = saved;
    w.close();
}
BENCHMARK(BM_ExportToMapUntilThePageAnswers)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace qv

int main(int argc, char** argv)
{
    // Same as the LoTW benchmarks: the QApplication comes first, then the benchmark library parses
    // its flags and runs the selected benchmarks.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

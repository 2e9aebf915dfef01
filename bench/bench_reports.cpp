// The report windows' data passes over a log of 100,000 QSOs (340 entities,
// ten bands, three modes, mixed QSL marks) and registers with a slot for each
// entity, band and mode: the DXCC and WAZ band reports, the DXCC log report,
// the QSO charts, the entity chart, the band chart, the WPX fetch, a DX
// hunter tab and a band display fill.
#include "LogFill.h"

#include "logdb/LogLayout.h"
#include "platform/db/Database.h"
#include "registers/band/BandDisplayGrid.h"
#include "registers/band/BandMapData.h"
#include "registers/band/BandReport.h"
#include "registers/charts/EntityChartData.h"
#include "registers/charts/QsoChartData.h"
#include "registers/hunter/DxHunterChart.h"
#include "registers/reports/DxccLogReport.h"
#include "registers/wpx/WpxReport.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace qv {
namespace {

const QStringList kBands = {"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28", "50", "144", "432"};
const QStringList kModes = {"CW", "SSB", "FT8"};

// log is created as an empty table with raw SQLite and then filled with the benchmark QSOs. dxcc
// is created empty from the template. waz stays empty until fillRegisters sets it.
struct Files {
    QTemporaryDir dir;
    QString log, tpl, dxcc, waz;
    Files()
    {
        tpl = QStringLiteral(QV_SEED_DIR "/TPL/DXCC.TPL");
        log = dir.filePath(QStringLiteral("BENCH.LOG"));
        // The table must exist before fillLog can insert into it, and the connection is closed
        // right after.
        sqlite3* raw = nullptr;
        sqlite3_open(log.toUtf8().constData(), &raw);
        sqlite3_exec(raw, logTableSql(QStringLiteral("LOG"), QslWidthWizard).toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        bench::LogFill f = bench::reportsLogFill();
        bench::fillLog(log, f);
        dxcc = dir.filePath(QStringLiteral("DXCC.MDB"));
        // reset() drops the new handle at once, leaving the file on disk for later opens.
        Database::createFromTemplate(tpl, dxcc).reset();
    }
};

// Function-local static, so the files are built on first use and removed with the temporary folder
// at exit.
Files& files()
{
    static Files f;
    return f;
}

// The registers filled from the log once (a slot per entity, band and mode).
void fillRegisters()
{
    // The flag is set before the inserts, so every later call returns at once and the registers
    // are filled a single time.
    static bool done = false;
    if (done)
        return;
    done = true;
    Files& f = files();
    auto d = Database::open(f.dxcc);
    d->attach(f.log, QStringLiteral("lg"));
    // One row per code, band and mode. MAX(QSLIn = 'B') is 1 when any QSO in the group has a B.
    // For example, three 14 MHz CW QSOs marked '', 'B' and 'V' give Confirmed 1 and eConfirmed 1.
    d->exec(QStringLiteral("INSERT INTO Worked (Code, Band, Mode, Confirmed, eConfirmed) "
                           "SELECT Code, Band, Mode, MAX(QSLIn = 'B'), MAX(QSLIn = 'V') FROM lg.LOG GROUP BY Code, Band, Mode"));
    f.waz = f.dir.filePath(QStringLiteral("WAZ.MDB"));
    auto w = Database::createFromTemplate(QStringLiteral(QV_SEED_DIR "/TPL/WAZ.TPL"), f.waz);
    w->attach(f.log, QStringLiteral("lg"));
    // Zones are derived as 1 + Code % 40, so they fall in 1..40. For example, code 230 gives zone
    // 31.
    w->exec(QStringLiteral("INSERT INTO WAZWorked (Zone, Band, Mode, Confirmed, eConfirmed) "
                           "SELECT 1 + (Code % 40), Band, Mode, MAX(QSLIn = 'B'), MAX(QSLIn = 'V') FROM lg.LOG "
                           "GROUP BY 1 + (Code % 40), Band, Mode"));
}

// Needs only the log and the template, not the filled registers, so it never calls fillRegisters.
void BM_DxccBandReport(benchmark::State& state)
{
    Files& f = files();
    const auto columns = bandReportColumns(kBands);
    for (auto _ : state) {
        // Both databases are opened inside the loop, so opening and attaching are part of each
        // timed pass.
        auto tpl = Database::open(f.tpl, Database::Mode::ReadOnly);
        BandReport r;
        // The rows come from the template, one cell per report column, before the log counts fill
        // them.
        r.rows = dxccReportRows(*tpl, QStringLiteral("DXCC"), int(columns.size()));
        auto log = Database::open(f.log, Database::Mode::ReadOnly);
        log->attach(f.tpl, QStringLiteral("tpl"));
        fillDxccBandReport(*log, QStringLiteral("LOG"), QStringLiteral("DXCC"), QDate(1945, 1, 1), QDate(2030, 12, 31),
                           bandReportModes({}), columns, r);
        benchmark::DoNotOptimize(r.total);
    }
}
BENCHMARK(BM_DxccBandReport)->Unit(benchmark::kMillisecond);

void BM_WazBandReport(benchmark::State& state)
{
    fillRegisters();
    const auto columns = bandReportColumns(kBands);
    for (auto _ : state) {
        auto waz = Database::open(files().waz, Database::Mode::ReadOnly);
        BandReport r;
        r.rows = wazReportRows(*waz, int(columns.size()));
        fillWazBandReport(*waz, bandReportModes({}), columns, r);
        benchmark::DoNotOptimize(r.total);
    }
}
BENCHMARK(BM_WazBandReport)->Unit(benchmark::kMillisecond);

void BM_DxccLogReport(benchmark::State& state)
{
    fillRegisters();
    for (auto _ : state) {
        auto db = Database::open(files().dxcc, Database::Mode::ReadOnly);
        db->attach(files().log, QStringLiteral("log"));
        // The report is limited to the 14 MHz band range and CW. Only the SQL and its binds are
        // built here, and the query runs below.
        const auto r = dxccLogReport(QStringLiteral("Worked"), QStringLiteral("DXCC"), QStringLiteral("Country"),
                                     QStringLiteral("LOG"), QDate(1945, 1, 1), QDate(2030, 12, 31),
                                     {GetBandRangeFromText(QStringLiteral("14"))}, {QStringLiteral("CW")});
        QSqlQuery q = db->exec(r->sql, r->binds);
        int n = 0;
        // Every row is stepped through, so the timing covers fetching the results and not just
        // preparing the query.
        while (q.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_DxccLogReport)->Unit(benchmark::kMillisecond);

void BM_QsoCharts(benchmark::State& state)
{
    // DenseRange gives 0 to 4. In order, these are the month chart, the QSL chart, the fixed-band
    // chart, the chart over kBands and the mode chart. Both band charts read with the Band basis.
    const int chart = int(state.range(0));
    for (auto _ : state) {
        auto db = Database::open(files().log, Database::Mode::ReadOnly);
        const ChartBasis basis = chart == 0 ? ChartBasis::Date : chart == 1 ? ChartBasis::Qsl
            : chart < 4 ? ChartBasis::Band : ChartBasis::Mode;
        const auto qsos = readChartQsos(*db, QStringLiteral("LOG"), 0, basis);
        ChartFigures f = chart == 0 ? monthChart(qsos, {}) : chart == 1 ? qslChart(qsos, {})
            : chart == 2 ? fixedBandChart(qsos, {}) : chart == 3 ? bandListChart(qsos, kBands, {}) : modeChart(qsos, kModes, {});
        benchmark::DoNotOptimize(f.values);
    }
}
BENCHMARK(BM_QsoCharts)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_EntityChart(benchmark::State& state)
{
    for (auto _ : state) {
        auto db = Database::open(files().log, Database::Mode::ReadOnly);
        // Counts one entity's QSOs over the twelve bands, straight from the log.
        benchmark::DoNotOptimize(countEntityQsos(*db, QStringLiteral("LOG"), 230, kBands).total);
    }
}
BENCHMARK(BM_EntityChart)->Unit(benchmark::kMillisecond);

void BM_BandChart(benchmark::State& state)
{
    fillRegisters();
    // Built once outside the loop, so only the counting over the filled register is timed.
    const BandMapSet set = bandMapSet(QStringLiteral("QuorvaneBandList"), kBands, false);
    for (auto _ : state) {
        auto db = Database::open(files().dxcc, Database::Mode::ReadOnly);
        benchmark::DoNotOptimize(countBandMap(*db, set, kModes).worked);
    }
}
BENCHMARK(BM_BandChart)->Unit(benchmark::kMillisecond);

void BM_WpxFetch(benchmark::State& state)
{
    for (auto _ : state) {
        auto db = Database::open(files().log, Database::Mode::ReadOnly);
        benchmark::DoNotOptimize(fetchWpx(*db, QStringLiteral("LOG"), QStringLiteral("ALL"), QStringLiteral("ALL"), false).size());
    }
}
BENCHMARK(BM_WpxFetch)->Unit(benchmark::kMillisecond);

void BM_DxHunterTab(benchmark::State& state)
{
    for (auto _ : state) {
        auto db = Database::open(files().log, Database::Mode::ReadOnly);
        benchmark::DoNotOptimize(dxHunterChart(*db, QStringLiteral("LOG"), QStringLiteral("K57AB5")).total);
    }
}
BENCHMARK(BM_DxHunterTab)->Unit(benchmark::kMillisecond);

void BM_BandDisplayFill(benchmark::State& state)
{
    fillRegisters();
    // The band list is worked out once, and each pass times only the fill from the DXCC register.
    const QStringList bands = bandDisplayBands(0, kBands, false);
    for (auto _ : state) {
        auto db = Database::open(files().dxcc, Database::Mode::ReadOnly);
        benchmark::DoNotOptimize(fillBandDisplay(*db, 230, bands, kModes, false).caption);
    }
}
BENCHMARK(BM_BandDisplayFill)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qv

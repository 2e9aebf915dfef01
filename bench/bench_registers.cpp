// The grid-square window (frmVHF) and the grid locator summary over a
// register of 20,000 slots (2,000 squares of ten fields, five bands, eight
// modes, mixed confirmations): the opening, each band change and each status
// filter (rows, field list, count line and map colours), and the summary of
// ten bands by eight modes with the confirmed rows.
// The grid model keeps a QColor by value.
#include <QColor>

#include "awards/AwardGridModel.h"
#include "awards/GridAwardUpdate.h"
#include "platform/db/Database.h"
#include "registers/vhf/VhfSummaryWindow.h"
#include "registers/vhf/VhfWindow.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace qv {
namespace {

const QStringList kModes{"CW", "SSB", "FM", "AM", "FT8", "JT65", "MSK144", "Q65"};
const QStringList kBands{"1.8", "3.5", "7", "14", "21", "28", "50", "70", "144", "432"};

struct Register {
    QTemporaryDir dir;
    QString path;
    Register()
    {
        path = dir.filePath(QStringLiteral("VHF.MDB"));
        auto db = Database::createFromTemplate(QStringLiteral(QV_SEED_DIR "/TPL/VHF.TPL"), path);
        // 20,000 slots: square k of 2,000 on band b and mode m, each slot once.
        db->exec(QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < 19999) "
            "INSERT INTO Worked (Locator, Callsign, \"Date\", Band, Mode, Prop, Confirmed, Field, eConfirmed) "
            "SELECT f || ((x / 10) % 100 / 10) || ((x / 10) % 10), 'G' || (x % 900) || 'AB', '2024-01-01', "
            "CASE x % 5 WHEN 0 THEN 50 WHEN 1 THEN 70 WHEN 2 THEN 144 WHEN 3 THEN 432 ELSE 1296 END, "
            "CASE (x / 5) % 8 WHEN 0 THEN 'CW' WHEN 1 THEN 'SSB' WHEN 2 THEN 'FM' WHEN 3 THEN 'AM' WHEN 4 THEN 'FT8 ' "
            "WHEN 5 THEN 'JT65 ' WHEN 6 THEN 'MSK144 ' ELSE 'Q65 ' END, 'TR', -(x % 3 = 0), f, -(x % 4 = 0) "
            "FROM (SELECT x, substr('JOIOJNINKOKNJPIPLOLN', 1 + 2 * ((x / 1000) % 10), 2) AS f FROM n)"));
    }
};

Register& reg()
{
    static Register r;
    return r;
}

void setLists()
{
    userConfig().lists.BandList.items = kBands;
    userConfig().lists.ModeList.items = kModes;
    userConfig().identity.OperatorCallsign = QStringLiteral("G4ABC");
    VHFLastLocator() = QStringLiteral("JO01AB");
}

VhfWindow::Links links()
{
    VhfWindow::Links l;
    l.registerPath = [] { return reg().path; };
    l.bandListText = [] { return QStringLiteral("144"); };
    l.includeHF = [] { return false; };
    return l;
}

void BM_VhfOpening(benchmark::State& state)
{
    setLists();
    int rows = 0;
    for (auto _ : state) {
        VhfWindow w(links());
        if (!w.open())
            state.SkipWithError("no register");
        rows = w.rows()->recordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_VhfOpening)->Unit(benchmark::kMillisecond);

void BM_VhfBandChange(benchmark::State& state)
{
    setLists();
    VhfWindow w(links());
    w.open();
    int i = 0;
    for (auto _ : state)
        w.chooseBand((i++ % 2) ? QStringLiteral("432") : QStringLiteral("144"));
    state.counters["rows"] = w.rows()->recordCount();
}
BENCHMARK(BM_VhfBandChange)->Unit(benchmark::kMillisecond);

void BM_VhfAllVhfBand(benchmark::State& state)
{
    setLists();
    VhfWindow w(links());
    w.open();
    for (auto _ : state)
        w.chooseBand(QStringLiteral("ALL VHF"));
    state.counters["rows"] = w.rows()->recordCount();
}
BENCHMARK(BM_VhfAllVhfBand)->Unit(benchmark::kMillisecond);

void BM_VhfStatusFilter(benchmark::State& state)
{
    setLists();
    VhfWindow w(links());
    w.open();
    w.chooseBand(QStringLiteral("ALL VHF"));
    int n = 0;
    for (auto _ : state)
        w.Toolbar1_ButtonClick(7 + (n++ % 7));
}
BENCHMARK(BM_VhfStatusFilter)->Unit(benchmark::kMillisecond);

void BM_SummaryShowConfirmed(benchmark::State& state)
{
    setLists();
    VhfSummaryWindow::Links l;
    l.registerPath = [] { return reg().path; };
    VhfSummaryWindow w(l);
    for (auto _ : state)
        w.button(1)->trigger();   // layout and counts, with and without the confirmed rows
}
BENCHMARK(BM_SummaryShowConfirmed)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qv

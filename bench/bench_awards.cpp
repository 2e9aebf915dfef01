// Award register speed: each view of the DXCC window over a register of 20,000
// slots (all bands and modes, then 14 MHz CW), and 1,000 award updates of the
// DXCC register, one call each as the robot and the intakes make them (each
// opens and closes the register): mostly on slots already there, then each one
// writing a new slot.
#include "awards/AwardUpdate.h"
#include "awards/AwardView.h"
#include "entry/EntryContext.h"
#include "logdb/AwardSet.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace qv {
namespace {

struct Register {
    QTemporaryDir dir;
    QString path;
    Register()
    {
        ProgramFolder::setRoot(dir.path());
        ProgramFolder::setSeedDir(QStringLiteral(QV_SEED_DIR));
        ProgramFolder::prepare();
        logContext().LogFolderName = QStringLiteral("BENCH");
        MakeAwardSet(QStringLiteral("BENCH"), true);
        path = dir.path() + QStringLiteral("/Logs/BENCH/DXCC.MDB");
        auto db = Database::open(path);
        const QList<int> codes = [&] {
            QList<int> c;
            QSqlQuery q = db->exec(QStringLiteral("SELECT Code FROM DXCC WHERE Status = 'DXCC'"));
            while (q.next())
                c << q.value(0).toInt();
            return c;
        }();
        static const double bands[] = {1.8, 3.5, 7, 10, 14, 18, 21, 24, 28, 50};
        static const char* modes[] = {"CW", "SSB", "FT8 ", "RTTY ", "FT4 ", "PSK31 ", "AM", "FM"};
        Database::Transaction t(*db);
        for (int i = 0; i < 20000; ++i)
            db->exec(QStringLiteral("INSERT INTO Worked VALUES ('X', 'K1ABC', '2024-01-01', ?, ?, ?, ?, ?)"),
                     {bands[i % 10], QString::fromLatin1(modes[(i / 10) % 8]), (i % 3) ? -1 : 0, (i % 5) ? 0 : -1,
                      codes.at((i / 80) % codes.size())});
        t.commit();
    }
};

Register& reg()
{
    static Register r;
    return r;
}

void view(benchmark::State& state, int button, bool band14cw)
{
    auto db = Database::open(reg().path);
    AwardViewState s(dxccWindowKind());
    s.listColumns = db->columnNames(QStringLiteral("DXCC"));
    s.workedColumns = db->columnNames(QStringLiteral("Worked"));
    if (band14cw) {
        s.chooseBand(QStringLiteral("14"));
        s.chooseMode(QStringLiteral("CW"));
    }
    QString getdata, list;
    s.viewButton(button, &getdata, &list);
    for (auto _ : state) {
        int rows = 0;
        for (const AwardSql& sql : {s.listSql(list), s.workedSql(getdata)}) {
            QSqlQuery q = db->exec(sql.text, sql.binds);
            while (q.next())
                ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}

void BM_DxccUpdates(benchmark::State& state)
{
    reg();
    RobotState closed;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            double code = 1 + (i % 300);
            QuickDXCCUpdate(QStringLiteral("X"), QStringLiteral("W1AW"), QDate(2024, 1, 1), (i % 2) ? 14 : 7,
                            (i % 3) ? QStringLiteral("CW") : QStringLiteral("FT8"), QStringLiteral("B"), false, false,
                            code, {}, closed);
        }
    }
    state.counters["updates/s"] = benchmark::Counter(1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// 1,000 updates that each write a new slot (a new entity, or a band of it not
// yet worked, by another station): every one is a commit to disk. The slots
// are removed between rounds (not timed), so each round inserts again.
void BM_DxccNewSlots(benchmark::State& state)
{
    reg();
    // A register of its own, beside the full one: no slot is there before.
    const QString folder = QStringLiteral("NEWSLOTS");
    static const bool made = MakeAwardSet(folder, true) == AwardSetResult::Made;
    if (!made) {
        state.SkipWithError("no award folder");
        return;
    }
    logContext().LogFolderName = folder;
    const QString path = ProgramFolder::path(QStringLiteral("Logs/NEWSLOTS/DXCC.MDB"));
    QList<int> codes;
    {
        auto db = Database::open(path);
        QSqlQuery q = db->exec(QStringLiteral("SELECT Code FROM DXCC ORDER BY Code"));
        while (q.next())
            codes << q.value(0).toInt();
    }
    static const double bands[] = {1.8, 3.5, 7, 10, 14, 18, 21, 24, 28, 50};
    static const char* modes[] = {"CW", "SSB", "FT8"};
    RobotState closed;
    auto clear = [&] { Database::open(path)->exec(QStringLiteral("DELETE FROM Worked")); };
    for (auto _ : state) {
        state.PauseTiming();
        clear();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            const int round = i / int(codes.size());
            double code = codes.at(i % codes.size());
            QuickDXCCUpdate(QStringLiteral("NEW"), QStringLiteral("N%1X").arg(i), QDate(2024, 2, 1),
                            bands[round % 10], QString::fromLatin1(modes[round % 3]), QString(), false, false, code,
                            {}, closed);
        }
        state.PauseTiming();
        const int written =
            Database::open(path)->scalar(QStringLiteral("SELECT COUNT(*) FROM Worked")).toInt();
        if (written != 1000)
            state.SkipWithError("an update did not write a new slot");
        state.ResumeTiming();
    }
    clear();
    logContext().LogFolderName = QStringLiteral("BENCH");
    state.counters["updates/s"] = benchmark::Counter(1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace
} // namespace qv

using qv::view;
using qv::BM_DxccUpdates;
using qv::BM_DxccNewSlots;

#define VIEW(n)                                                                                       \
    BENCHMARK_CAPTURE(view, button##n##_all, n, false)->Unit(benchmark::kMillisecond);            \
    BENCHMARK_CAPTURE(view, button##n##_14cw, n, true)->Unit(benchmark::kMillisecond);
VIEW(4) VIEW(5) VIEW(6) VIEW(8) VIEW(9) VIEW(10) VIEW(11) VIEW(12) VIEW(13) VIEW(14) VIEW(15) VIEW(16)
// Wall clock: the time an update costs is mostly the disk's, not the CPU's.
BENCHMARK(BM_DxccUpdates)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DxccNewSlots)->Unit(benchmark::kMillisecond)->UseRealTime();

// The award tags of the remarks and the IOTA, WAZ and WAS windows: the award
// updates the entry window's checks run for 1,000 QSOs whose remarks carry a
// locator, an IOTA reference, a county, a WAB square, an island and a user
// award, every question answered Yes (QSOs/s on the wall clock, target 200 or
// more); then each view of the three windows over 20,000 worked slots (target
// under 100 ms each).
#include "awards/GridAwardUpdate.h"
#include "awards/RegisterConnections.h"
#include "awards/updates/ReferenceRowUpdates.h"
#include "awards/updates/ReferenceTags.h"
#include "awards/updates/SlotUpdates.h"
#include "awards/updates/UsCounty.h"
#include "awards/updates/WabQslUpdates.h"
#include "awards/windows/RegisterViews.h"
#include "callsign/Locator.h"
#include "convert/BandPlans.h"
#include "convert/IotaText.h"
#include "convert/QslMarks.h"
#include "entry/EntryContext.h"
#include "logdb/AwardSet.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace qv {
namespace {

// Yes to every question, nothing kept.
class YesPrompter : public Prompter {
public:
    // Answers Yes whenever the buttons offer Yes, otherwise Ok, so a Yes/No question is accepted
    // and a plain notice is dismissed; the title and text are not read.
    QMessageBox::StandardButton message(const QString&, const QString&, QMessageBox::StandardButtons buttons,
                                        QMessageBox::Icon) override
    {
        return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
    // Accepts every input question with its default text unchanged, setting ok only when the
    // caller passed a pointer for it.
    QString input(const QString&, const QString&, const QString& d, bool* ok) override
    {
        if (ok)
            *ok = true;
        return d;
    }
};

// A temporary program folder built once through folder(): seeded, the YesPrompter installed, the
// BENCH award set made, the user award database copied in and configured, and the view registers
// filled before any benchmark's timing starts.
struct Folder {
    QTemporaryDir dir;
    Folder()
    {
        ProgramFolder::setRoot(dir.path());
        ProgramFolder::setSeedDir(QStringLiteral(QV_SEED_DIR));
        ProgramFolder::prepare();
        Prompter::install(std::make_shared<YesPrompter>());
        logContext().LogFolderName = QStringLiteral("BENCH");
        MakeAwardSet(QStringLiteral("BENCH"), true);
        // QFile::copy does not overwrite an existing file, so this relies on Folder being built
        // once per process.
        QFile::copy(ProgramFolder::path(QStringLiteral("Data/User.TPL")), path("USER.MDB"));
        // Sets every row of Configure, so the QuickUserUpdate made in checks runs against these
        // settings.
        Database::open(path("USER.MDB"))
            ->exec(QStringLiteral("UPDATE Configure SET Compare_Field = 'REF', Allow_Checking = -1"));
        fillViews();
    }
    // Joins the temporary folder with the BENCH log folder; path("USER.MDB") gives
    // <dir>/Logs/BENCH/USER.MDB.
    QString path(const char* file) const { return dir.path() + QStringLiteral("/Logs/BENCH/") + QLatin1String(file); }
    // 20,000 slots in each of IOTA, WAZ and WAS (a register of its own for the views).
    void fillViews()
    {
        static const double bands[] = {1.8, 3.5, 7, 10, 14, 18, 21, 24, 28, 50};
        static const char* modes[] = {"CW", "SSB", "FT8 ", "RTTY ", "FT4 ", "PSK31 ", "AM", "FM"};
        // The views read copies, so the slots the checks write into IOTA.MDB, WAZ.MDB and USA.MDB
        // do not change what the view benchmarks measure.
        QFile::copy(path("IOTA.MDB"), path("VIEWS_IOTA.MDB"));
        QFile::copy(path("WAZ.MDB"), path("VIEWS_WAZ.MDB"));
        QFile::copy(path("USA.MDB"), path("VIEWS_USA.MDB"));
        // The keys are read inside their own block, so those database handles are gone before fill
        // opens the same files for writing.
        QStringList refs, states;
        {
            auto db = Database::open(path("VIEWS_IOTA.MDB"));
            QSqlQuery q = db->exec(QStringLiteral("SELECT REF FROM IOTA"));
            while (q.next())
                refs << q.value(0).toString();
            QSqlQuery s = Database::open(path("VIEWS_USA.MDB"))->exec(QStringLiteral("SELECT State FROM States"));
            while (s.next())
                states << s.value(0).toString();
        }
        // One transaction per file, committed once after its 20,000 inserts. The key moves on
        // every 80 rows, and 80 is 10 bands times 8 modes, so each key gets each band and mode
        // pair once; i = 85 gives the second key, band 18, mode CW, Confirmed -1 (85 % 3 is 1) and
        // eConfirmed -1 (85 % 5 is 0).
        const auto fill = [&](const char* file, const QString& sql, const std::function<QVariant(int)>& key) {
            auto db = Database::open(path(file));
            Database::Transaction t(*db);
            for (int i = 0; i < 20000; ++i)
                db->exec(sql, {key(i), bands[i % 10], QString::fromLatin1(modes[(i / 10) % 8]), (i % 3) ? -1 : 0,
                               (i % 5) ? 0 : -1});
            t.commit();
        };
        fill("VIEWS_IOTA.MDB",
             QStringLiteral("INSERT INTO Worked (REF, Callsign, Date, Band, Mode, Confirmed, eConfirmed)"
                            " VALUES (?, 'K1ABC', '2024-01-01', ?, ?, ?, ?)"),
             [&](int i) { return refs.at((i / 80) % refs.size()); });
        // Zones run 1 to 40; 20,000 rows make 250 blocks of 80, so each zone is filled about six
        // times over.
        fill("VIEWS_WAZ.MDB",
             QStringLiteral("INSERT INTO WAZWorked (Zone, Callsign, Date, Band, Mode, Confirmed, eConfirmed)"
                            " VALUES (?, 'K1ABC', '2024-01-01', ?, ?, ?, ?)"),
             [](int i) { return 1 + (i / 80) % 40; });
        fill("VIEWS_USA.MDB",
             QStringLiteral("INSERT INTO Worked (State, Callsign, Date, Band, Mode, Confirmed, eConfirmed)"
                            " VALUES (?, 'K1ABC', '2024-01-01', ?, ?, ?, ?)"),
             [&](int i) { return states.at((i / 80) % states.size()); });
    }
};

// The static is built on the first call, so whichever benchmark runs first pays for the set-up
// outside its timed loop.
Folder& folder()
{
    static Folder f;
    return f;
}

// What the entry window's checks run for one QSO with every auto check on.
void checks(int i, RobotState& robot)
{
    static const char* counties[] = {"Kings", "Queens", "Albany", "Erie", "Monroe"};
    static const char* refs[] = {"NA-026", "EU-005", "OC-001", "AS-007", "SA-001"};
    // The call cycles digit and last letter: i = 123 gives W3AB plus 'A' + 12, that is W3ABM.
    const QString call = QStringLiteral("W%1AB").arg(i % 10) + QChar('A' + (i / 10) % 26);
    // For i = 123 this reads "FN33 Erie CTY NY IOTA AS-007 WAB SU53 IOSA CL-01 QSL via K1ABC", so
    // each update below finds its tag in the same text.
    const QString remarks = QStringLiteral("FN%1 %2 CTY NY IOTA %3 WAB SU%4 IOSA CL-01 QSL via K1ABC")
                                .arg(30 + i % 10)
                                .arg(QLatin1String(counties[i % 5]))
                                .arg(QLatin1String(refs[i % 5]))
                                .arg(10 + i % 80);
    // Odd QSOs fall on 14.025 MHz and even ones on 7.025 MHz; the band passed on is the one
    // GetBandFromFreq derives.
    const double mhz = (i % 2) ? 14.025 : 7.025;
    const double band = GetBandFromFreq(mhz);
    const QString mode = (i % 3) ? QStringLiteral("CW") : QStringLiteral("SSB");
    // Only every fourth QSO (i % 4 == 0) carries the QSL mark B; the rest pass it empty.
    const QString qsl = (i % 4) ? QString() : QStringLiteral("B");
    const QDate date(2024, 3, 1 + i % 28);
    QString qslOut;
    // boxes keeps a pointer to qslOut, so qslOut must outlive the update calls below.
    const AwardEntryBoxes boxes{date, &qslOut};
    const EntryQso qso{call, date, mhz, mode};
    // The locator is cut to its first four characters before the update.
    QuickVHFUpdate(CheckValidLocator(remarks).left(4), call, date, qsl, qslOut, band, mode, QString(), true, true, true,
                   boxes, robot);
    QuickIOTAUpdate(CheckValidIOTA(remarks), call, date, band, mode, qsl, true, boxes, robot);
    const USCountyInfo us = ParseCounty(call, remarks, mhz, mode);
    // The county and state updates run only when ParseCounty found them in the call and remarks.
    if (us.countyFound)
        QuickUSCHCountyUpdate(us.stateCode, us.countyName, qso, band, qsl, false, robot);
    if (us.stateFound)
        QuickWASUpdate(us.stateCode, call, band, mode, qsl, false, boxes, robot);
    QuickUpdateManager(call, GetQSLVia(remarks), qsl, date, robot);
    const WabSquare wab = StripWAB(remarks);
    QuickWABUpdate(call, wab.square, wab.country, date, mhz, robot);
    QuickIOSA(CheckValidIOSA(remarks), qsl, qso, robot);
    // The width 2 and fill '0' give two-digit references: i = 8 makes 1 + 8 = 9, so "WAJA 09"; the
    // numbers run 1 to 47.
    QuickUserUpdate(QStringLiteral("WAJA %1").arg(1 + i % 47, 2, 10, QLatin1Char('0')), qsl, qso, robot);
}

void BM_CheckAllTags(benchmark::State& state)
{
    folder();
    RobotState robot;
    // n keeps counting across iterations, so each round's QSOs continue from the last one's
    // numbers.
    int n = 0;
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            checks(n++, robot);
    state.counters["QSOs/s"] = benchmark::Counter(1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same checks as a whole log checked again: each register written in one
// transaction for the run.
void BM_CheckAllTagsInOneBatch(benchmark::State& state)
{
    folder();
    RobotState robot;
    int n = 50000;
    for (auto _ : state) {
        // The batch lives for one iteration's 1,000 QSOs, so whatever it does when it goes out of
        // scope is inside the timing.
        RegisterBatch batch;
        for (int i = 0; i < 1000; ++i)
            checks(n++, robot);
    }
    state.counters["QSOs/s"] = benchmark::Counter(1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The database is opened and the view state chosen before the loop; each iteration only runs the
// list and worked queries and counts their rows, which DoNotOptimize keeps from being dropped.
void view(benchmark::State& state, const AwardWindowKind* kind, const char* file, int button, bool band14cw)
{
    auto db = Database::open(folder().path(file));
    RegisterViewState s(*kind);
    s.listColumns = db->columnNames(kind->listTable);
    s.workedColumns = db->columnNames(kind->workedTable);
    if (band14cw) {
        s.chooseBand(QStringLiteral("14"));
        s.chooseMode(QStringLiteral("CW"));
    }
    // viewButton sets s.view, which listSql and workedSql then read.
    s.viewButton(button);
    for (auto _ : state) {
        int rows = 0;
        for (const AwardSql& sql : {s.listSql(s.view), s.workedSql(s.view)}) {
            QSqlQuery q = db->exec(sql.text, sql.binds);
            while (q.next())
                ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}

} // namespace
} // namespace qv

using qv::BM_CheckAllTags;
using qv::BM_CheckAllTagsInOneBatch;
using qv::view;

// Exactly one round of 1,000 QSOs each, on the wall clock, since the time goes mostly to the
// register writes.
BENCHMARK(BM_CheckAllTags)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CheckAllTagsInOneBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Registers two benchmarks per button, such as "iota/button2_all" and "iota/button2_14cw"; the
// static int's comma initialiser runs the registration during static initialisation, before main,
// and each lambda captures its button by value.
#define VIEWS(name, kind, file, ...)                                                                             \
    static void name##_views()                                                                                   \
    {                                                                                                            \
        for (int b : {__VA_ARGS__}) {                                                                            \
            benchmark::RegisterBenchmark((std::string(#name "/button") + std::to_string(b) + "_all").c_str(),    \
                                         [b](benchmark::State& s) { view(s, &kind(), file, b, false); })         \
                ->Unit(benchmark::kMillisecond);                                                                 \
            benchmark::RegisterBenchmark((std::string(#name "/button") + std::to_string(b) + "_14cw").c_str(),   \
                                         [b](benchmark::State& s) { view(s, &kind(), file, b, true); })          \
                ->Unit(benchmark::kMillisecond);                                                                 \
        }                                                                                                        \
    }                                                                                                            \
    static const int name##_registered = (name##_views(), 0);
// Eight IOTA buttons give 16 benchmarks; the WAZ and WAS lists give 14 each.
VIEWS(iota, qv::iotaWindowKind, "VIEWS_IOTA.MDB", 2, 4, 5, 6, 7, 8, 9, 10)
VIEWS(waz, qv::wazWindowKind, "VIEWS_WAZ.MDB", 6, 7, 8, 9, 10, 11, 12)
VIEWS(was, qv::wasWindowKind, "VIEWS_USA.MDB", 4, 5, 6, 7, 8, 9, 10)

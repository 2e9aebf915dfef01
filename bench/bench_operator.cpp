// Windows of the running program as the operator meets them, on a log of
// 100,000 QSOs (700 calls, 340 entities, ten bands, three modes, a tenth with
// "QSL via bureau" in Remarks), its DXCC register and 20 years of solar
// readings; each window opened from the menu and driven by clicks and keys,
// each timed until what it shows is there:
//   BM_SearchReplaceRemarks: File > Search & Replace, Remarks, "bureau" with
//     "buro": SEARCH clicked to "DONE", 10,000 QSOs changed in the log file
//     (target: under 2 s);
//   BM_SolarChart20Years: Database > Solar opened (its grid and flux chart),
//     then 2006 to 2025 typed into the year boxes and the chart of all three
//     readings clicked, timed to its 20 years drawn (target: under 300 ms);
//   BM_ReportGrids: LOG DXCC Band Report's first button and LOG DXCC Report's
//     "Worked" button, each clicked to its grid filled (target: under 1 s and
//     under 300 ms);
//   BM_RecordingStartHeartbeat: Tools > Recorder, a tone played into a
//     PulseAudio server of its own, Alt+Enter: the longest gap of a 1 ms
//     heartbeat from the key to 2 s of recording (target: under 20 ms).
#include "BenchHands.h"
#include "BenchRun.h"
#include "LogFill.h"
#include "station/PrivatePulse.h"

#include "entry/EntryContext.h"
#include "platform/chart/ChartControl.h"
#include "platform/db/Database.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>

using namespace qv;

namespace {

// Answers as the scripted prompter does and notes when a message starting
// with the watched text was shown.
class NotingPrompter : public ScriptedPrompter {
public:
    QMessageBox::StandardButton message(const QString& text, const QString& title, QMessageBox::StandardButtons buttons,
                                        QMessageBox::Icon icon) override
    {
        if (!watched.isEmpty() && text.startsWith(watched) && seenAt < 0)
            seenAt = clock.nsecsElapsed();
        return ScriptedPrompter::message(text, title, buttons, icon);
    }
    void watch(const QString& text)
    {
        watched = text;
        seenAt = -1;
    }
    QElapsedTimer clock;
    QString watched;
    qint64 seenAt = -1;
};

bool runSql(const QString& file, const QString& text)
{
    sqlite3* db = nullptr;
    char* error = nullptr;
    const bool ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, text.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

constexpr int kSolarYears = 20;

struct Program : bench::BenchProgram {
    // A sound server of its own before the first use of Qt's sound devices.
    test::PrivatePulse pulse;
    std::shared_ptr<NotingPrompter> noting = std::make_shared<NotingPrompter>();
    QString log;

    Program()
    {
        noting->clock.start();
        prompter = noting;
        firstStart();
        log = home.filePath(QStringLiteral("Logs/G4ABC.LOG"));
        bench::LogFill f = bench::reportsLogFill();
        f.remarks = "CASE WHEN x % 10 = 0 THEN 'QSL via bureau' ELSE '' END";
        bench::fillLog(log, f);
        // The DXCC register as the log's checks left it: a slot per entity, band and mode.
        const QString folder = home.filePath(QStringLiteral("Logs/") + logContext().LogFolderName);
        runSql(folder + QStringLiteral("/DXCC.MDB"),
               QStringLiteral("ATTACH '%1' AS lg; INSERT INTO Worked (Code, Band, Mode, Confirmed, eConfirmed) "
                              "SELECT Code, Band, Mode, -MAX(QSLIn = 'B'), -MAX(QSLIn = 'V') FROM lg.LOG "
                              "GROUP BY Code, Band, Mode;")
                   .arg(QString(log).replace(QLatin1Char('\''), QStringLiteral("''"))));
        // 20 years of WWV readings, eight a day, as the cluster stores them.
        runSql(home.filePath(QStringLiteral("Data/Cluster.MDB")),
               QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                              "INSERT INTO WWV (DATE, SFI, AIndex, KIndex, REMARKS) "
                              "SELECT date('2006-01-01', '+' || (x / 8) || ' days'), 70 + x % 150, x % 30, x % 9, "
                              "'No Storms' FROM c;")
                   .arg(kSolarYears * 365 * 8 + 4 * 8));
        startFrame({}, true);
    }

    // The shown window of the name (a closed one may linger until deleted).
    template <class W>
    W* window(const char* name) const
    {
        W* shown = nullptr;
        bench::runUntil(
            [&] {
                for (W* w : frame->findChildren<W*>(QString::fromLatin1(name)))
                    if (w->isVisible())
                        shown = w;
                return shown != nullptr;
            },
            5000);
        return shown;
    }

    int logCount(const QString& where) const
    {
        auto db = Database::open(log, Database::Mode::ReadOnly);
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ") + where).toInt();
    }
};

Program& program() { return bench::programOf<Program>(); }

void BM_SearchReplaceRemarks(benchmark::State& state)
{
    Program& p = program();
    if (!bench::chooseMenu(*p.frame, "mnuFileSearchnReplace")) {
        state.SkipWithError("Search & Replace did not open from the menu");
        return;
    }
    QWidget* w = p.window<QWidget>("frmSearchandReplace");
    if (!w || !bench::runUntil([w] { return w->isVisible(); }, 5000)) {
        state.SkipWithError("no Search & Replace window");
        return;
    }
    auto* field = w->findChild<QComboBox*>(QStringLiteral("Combo1"));
    if (!bench::pickFromList(field, QStringLiteral("Remarks"))) {
        state.SkipWithError("Remarks could not be picked");
        return;
    }
    // "bureau" to "buro", then back again: each run changes the same 10,000 QSOs.
    const QString words[2] = {QStringLiteral("bureau"), QStringLiteral("buro")};
    int n = 0, changed = 0;
    for (auto _ : state) {
        const QString from = words[n % 2], to = words[(n + 1) % 2];
        ++n;
        bench::retype(w->findChild<QLineEdit*>(QStringLiteral("txtSearchFor")), from);
        bench::retype(w->findChild<QLineEdit*>(QStringLiteral("txtReplaceWith")), to);
        p.noting->answer(QMessageBox::Yes);   // "You are about to modify the data in the Remarks field"
        p.noting->answer(QMessageBox::Yes);   // "CONFIRM REPLACE": all of them
        p.noting->watch(QStringLiteral("DONE"));
        const qint64 clicked = p.noting->clock.nsecsElapsed();
        bench::press(w->findChild<QPushButton*>(QStringLiteral("Command1")));
        if (!bench::runUntil([&] { return p.noting->seenAt >= 0; }, 30000)) {
            state.SkipWithError("no DONE");
            return;
        }
        // The log page shows the change once its events have run.
        bench::runFor(0);
        const double ms = (p.noting->clock.nsecsElapsed() - clicked) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        state.counters["done_ms"] = (p.noting->seenAt - clicked) / 1e6;
        changed = p.logCount(QStringLiteral("Remarks = 'QSL via ") + to + QStringLiteral("'"));
    }
    state.counters["qsos_changed"] = changed;
    if (QWidget* sub = w->parentWidget())
        sub->close();
}
BENCHMARK(BM_SearchReplaceRemarks)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_SolarChart20Years(benchmark::State& state)
{
    Program& p = program();
    int rows = 0;
    double openMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!bench::chooseMenu(*p.frame, "mnuSolar")) {
            state.SkipWithError("the solar window did not open from the menu");
            return;
        }
        auto* chart = p.frame->findChild<ChartControl*>();
        if (!chart || !bench::runUntil([chart] { return chart->isVisible() && chart->rowCount() > 0; }, 10000)) {
            state.SkipWithError("no flux chart");
            return;
        }
        bench::runFor(0);
        openMs = t.nsecsElapsed() / 1e6;
        QWidget* w = p.window<QWidget>("WWVForm");
        // The 20 years typed into the year boxes, then the chart of flux, A
        // and K together from its toolbar button.
        bench::retype(w->findChild<QLineEdit*>(QStringLiteral("LowYear")), QStringLiteral("2006"));
        bench::retype(w->findChild<QLineEdit*>(QStringLiteral("HighYear")), QString::number(2006 + kSolarYears - 1));
        t.restart();
        if (!bench::pressAction(w->findChild<QAction*>(QStringLiteral("Toolbar1_Button5")))) {
            state.SkipWithError("no All button");
            return;
        }
        bench::runUntil([chart] { return chart->columnCount() == 3 && chart->rowCount() == kSolarYears; }, 10000);
        bench::runFor(0);
        const double allMs = t.nsecsElapsed() / 1e6;
        state.SetIterationTime(allMs / 1000.0);
        rows = chart->rowCount();
        if (QWidget* sub = w->parentWidget())
            sub->close();
        bench::runFor(0);
    }
    state.counters["open_with_flux_chart_ms"] = openMs;
    state.counters["chart_rows"] = rows;
}
BENCHMARK(BM_SolarChart20Years)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A report window from the Reports menu, its button clicked, timed to its
// grid filled.
void timeReport(benchmark::State& state, const char* menu, const char* form, int button, const char* done)
{
    Program& p = program();
    int rows = 0;
    for (auto _ : state) {
        if (!bench::chooseMenu(*p.frame, menu)) {
            state.SkipWithError("the report did not open from the menu");
            return;
        }
        QWidget* w = p.window<QWidget>(form);
        QAction* a = w ? w->findChild<QAction*>(QStringLiteral("Toolbar1_Button%1").arg(button)) : nullptr;
        auto* grid = w ? w->findChild<QTableView*>() : nullptr;
        if (!a || !grid) {
            state.SkipWithError("no report window, button or grid");
            return;
        }
        QElapsedTimer t;
        t.start();
        if (!bench::pressAction(a)) {
            state.SkipWithError("the button could not be clicked");
            return;
        }
        const bool filled = bench::runUntil(
            [&] { return grid->model() && grid->model()->rowCount() > 2 && (!done || w->windowTitle() == QLatin1String(done)); },
            30000);
        bench::runFor(0);
        const double ms = t.nsecsElapsed() / 1e6;
        if (!filled) {
            state.SkipWithError("the grid was not filled");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        rows = grid->model()->rowCount();
        if (QWidget* sub = w->parentWidget())
            sub->close();
        bench::runFor(0);
    }
    state.counters["grid_rows"] = rows;
}

void BM_DxccBandReportGrid(benchmark::State& state)
{
    timeReport(state, "mnuDXCCBandDisplay", "frmDXCCBandDisplay", 1, "Report Generated");
}
BENCHMARK(BM_DxccBandReportGrid)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DxccLogReportGrid(benchmark::State& state) { timeReport(state, "mnuDXCCDisplay0", "frmDXCCDisplay", 5, nullptr); }
BENCHMARK(BM_DxccLogReportGrid)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RecordingStartHeartbeat(benchmark::State& state)
{
    Program& p = program();
    if (!p.pulse.ok()) {
        state.SkipWithError("pulseaudio could not start");
        return;
    }
    if (!bench::chooseMenu(*p.frame, "mnuRecorder")) {
        state.SkipWithError("the recorder did not open from the menu");
        return;
    }
    QWidget* w = p.window<QWidget>("frmRecorder");
    auto* mode = w ? w->findChild<QLabel*>(QStringLiteral("ModeLabel")) : nullptr;
    auto* seconds = w ? w->findChild<QLineEdit*>(QStringLiteral("Text1")) : nullptr;
    if (!mode || !seconds || mode->text() != QLatin1String("STOPPED")) {
        state.SkipWithError("the recorder is not ready");
        return;
    }
    p.pulse.startTone(700, 120);
    for (auto _ : state) {
        qint64 longest = 0, last = 0;
        QElapsedTimer clock;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        beat.start(1);
        bench::runFor(200);
        longest = 0;
        const qint64 pressed = clock.nsecsElapsed();
        QTest::keyClick(w, Qt::Key_Return, Qt::AltModifier);
        const double toRecordingMs = (clock.nsecsElapsed() - pressed) / 1e6;
        const bool recording = mode->text() == QLatin1String("RECORDING");
        bench::runUntil([&] { return seconds->text().toInt() >= 2; }, 10000);
        const qint64 end = clock.nsecsElapsed();
        longest = std::max(longest, end - last);
        beat.stop();
        QTest::keyClick(w, Qt::Key_Return);   // stopped
        bench::runUntil([&] { return mode->text() == QLatin1String("STOPPED"); }, 5000);
        if (!recording) {
            state.SkipWithError("Alt+Enter did not start a recording");
            return;
        }
        state.SetIterationTime((end - pressed) / 1e9);
        state.counters["alt_enter_to_recording_ms"] = toRecordingMs;
        state.counters["longest_gap_ms"] = longest / 1e6;
        state.counters["seconds_recorded"] = seconds->text().toInt();
    }
    p.pulse.stopTone();
    if (QWidget* sub = w->parentWidget())
        sub->close();
}
BENCHMARK(BM_RecordingStartHeartbeat)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWithProgram<Program>(argc, argv); }

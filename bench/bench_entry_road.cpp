// The callsign Enter road of the running program with a log of 100,000 QSOs,
// the FISTS list and a member list of about 75,000 lines (cqrlog-data's
// fists.txt and ten-ten.txt) and the contest duplicate test on:
//   BM_EnterToBandList: Enter in the callsign box to the focus handed on (the
//     band list; with Contest Slick its speed steps run first), 50 calls
//     (target: median under 100 ms, worst under 250 ms);
//   BM_KeyReleaseSearch: one key released in the callsign box with the
//     typing-time search on, the search page refreshed (target: median under 30 ms);
//   BM_EnterOrdinary: the same Enter outside a contest, where the road lists
//     the callsign's earlier QSOs on the search page (the worked-before search)
//     before it hands the focus to the band list, 50 calls (target as above).
#include "BenchHands.h"
#include "BenchRun.h"
#include "LogFill.h"
#include "app/StartupServices.h"
#include "callsign/PrefixUpdater.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/SearchPage.h"
#include "platform/Prompter.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qv;

namespace {

const char* const kMembers = "/usr/share/cqrlog/members";

struct Program : bench::BenchProgram {
    void startFrame()
    {
        // The typing-time search and the automatic date, as the operator set them.
        BenchProgram::startFrame(
            [] { SetINIValue(QStringLiteral("-1"), QStringLiteral("ActiveSearch"), QStringLiteral("LOGOPTIONS")); },
            true);
    }

    Program()
    {
        firstStart();
        bench::fillLog(home.filePath(QStringLiteral("Logs/G4ABC.LOG")));
        if (!QFile::copy(QString::fromLatin1(kMembers) + QStringLiteral("/fists.txt"), home.filePath(QStringLiteral("Data/FISTS.LST")))
            || !QFile::copy(QString::fromLatin1(kMembers) + QStringLiteral("/ten-ten.txt"),
                            home.filePath(QStringLiteral("Data/ten-ten.txt"))))
            std::fprintf(stderr, "cqrlog-data's member lists are missing (%s)\n", kMembers);
        startFrame();
        // Ticked with the mouse as the operator ticks them.
        for (const char* name : {"mnuFistsAuto", "mnuMembers1Auto", "mnuContestslick"}) {
            QAction* a = frame->menuEntry(QString::fromLatin1(name));
            if (a && a->isEnabled() && !a->isChecked())
                bench::chooseMenu(*frame, name);
        }
        // "Contest Duplicates Only" on the contest options the Contest menu shows.
        if (auto* dupes = form()->findChild<QCheckBox*>(QStringLiteral("chkContestDuplicates")); dupes && !dupes->isChecked()) {
            if (!dupes->isVisible())
                bench::chooseMenu(*frame, "mnuContestOptions");
            bench::runUntil([dupes] { return dupes->isVisible(); }, 2000);
            bench::press(dupes);
            if (!dupes->isChecked())
                std::fprintf(stderr, "\"Contest Duplicates Only\" is not ticked\n");
        }
        QApplication::processEvents();
    }

    LogForm* form() const { return qobject_cast<LogForm*>(frame->logEntry()->window()); }
    QLineEdit* callsign() const { return form()->box(QsoField::Callsign); }
};

Program& program() { return bench::programOf<Program>(); }

void report(benchmark::State& state, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    if (ms.empty())
        return;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}

// Enter in the callsign box, timed to the focus handed on, for 50 calls; every
// fifth is one of the log's.
void timeEnters(benchmark::State& state)
{
    Program& p = program();
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        QLineEdit* call = p.callsign();
        // Ctrl+W empties the entry window and hands the focus to the callsign
        // box, as the operator starts the next QSO.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : call, Qt::Key_W, Qt::ControlModifier);
        if (QApplication::focusWidget() != call && !bench::clickInto(call)) {
            state.SkipWithError("the callsign box took no focus");
            return;
        }
        if (!call->text().isEmpty()) {
            state.SkipWithError("Ctrl+W left the callsign box filled");
            return;
        }
        // Every fifth call is one of the log's (before the contest began).
        const QString text = n % 5 == 0 ? QStringLiteral("DL%1AB").arg(1000 + n) : QStringLiteral("K%1XYZ").arg(n);
        ++n;
        QTest::keyClicks(call, text);
        QElapsedTimer t;
        t.start();
        QTest::keyClick(call, Qt::Key_Return);
        const double elapsed = t.nsecsElapsed() / 1e6;
        // The road ends where the focus is handed on (the band list, or the
        // report received when Contest Slick's speed steps end it).
        ms.push_back(elapsed);
        state.SetIterationTime(elapsed / 1000.0);
    }
    report(state, ms);
}

void BM_EnterToBandList(benchmark::State& state) { timeEnters(state); }
BENCHMARK(BM_EnterToBandList)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_KeyReleaseSearch(benchmark::State& state)
{
    Program& p = program();
    std::vector<double> ms;
    QLineEdit* call = p.callsign();
    if (!bench::retype(call, QStringLiteral("DL1"))) {
        state.SkipWithError("the callsign box took no focus");
        return;
    }
    const Qt::Key keys[] = {Qt::Key_2, Qt::Key_3, Qt::Key_4};
    int i = 0;
    for (auto _ : state) {
        const Qt::Key k = keys[i++ % 3];
        QTest::sendKeyEvent(QTest::Press, call, k, QChar(char('0' + (k - Qt::Key_0))), Qt::NoModifier);
        QElapsedTimer t;
        t.start();
        QTest::sendKeyEvent(QTest::Release, call, k, QChar(char('0' + (k - Qt::Key_0))), Qt::NoModifier);
        const double elapsed = t.nsecsElapsed() / 1e6;
        ms.push_back(elapsed);
        state.SetIterationTime(elapsed / 1000.0);
        if (call->text().size() > 6)
            bench::retype(call, QStringLiteral("DL1"));
    }
    report(state, ms);
}
BENCHMARK(BM_KeyReleaseSearch)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_EnterOrdinary(benchmark::State& state)
{
    Program& p = program();
    // Out of the contest: no duplicate test, so the road runs the worked-before search.
    if (QAction* slick = p.frame->menuEntry(QStringLiteral("mnuContestslick")); slick && slick->isChecked())
        bench::chooseMenu(*p.frame, "mnuContestslick");
    if (p.frame->menuEntry(QStringLiteral("mnuContestslick"))->isChecked())
        state.SkipWithError("Contest Slick stayed on");
    timeEnters(state);
    // A call of the log's once more: the search page lists its earlier QSOs.
    QLineEdit* call = p.callsign();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : call, Qt::Key_W, Qt::ControlModifier);
    bench::retype(call, QStringLiteral("DL1000AB"));
    QTest::keyClick(call, Qt::Key_Return);
    QAbstractItemModel* found = p.frame->searchPage() ? p.frame->searchPage()->SearchGrid()->model() : nullptr;
    state.counters["search_rows"] = found ? found->rowCount() : -1;
}
BENCHMARK(BM_EnterOrdinary)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWithProgram<Program>(argc, argv); }

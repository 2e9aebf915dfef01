// The Log Check Robot of the running program over a 100,000-QSO log, in Auto
// with four registers ticked (DXCC, grid squares, IOTA, WAZ):
//   BM_RobotAuto: START clicked, the walk left to run for a few seconds, then
//     STOP clicked as the operator clicks it. Reported: QSOs checked per second
//     (target: at least 200) and the time from the STOP click to the walk's end
//     (target: within 100 ms).
#include "BenchRun.h"
#include "LogFill.h"
#include "entry/EntryCore.h"
#include "entry/LogForm.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace qv;

namespace {

constexpr int kWalkMs = 3000;

struct Program : bench::BenchProgram {
    Program()
    {
        firstStart();
        // A DX log: six entities in turn, every tenth QSO an island, VHF
        // QSOs with grid squares; the logged entity numbers right.
        bench::fillLog(home.filePath(QStringLiteral("Logs/G4ABC.LOG")),
                       {.callsign = "CASE x % 6 WHEN 0 THEN 'DL' WHEN 1 THEN 'G' WHEN 2 THEN 'W' WHEN 3 THEN 'JA' "
                                    "WHEN 4 THEN 'VK' ELSE 'F' END || (x % 10) || 'A' || char(65 + x % 26) || char(65 + x % 17)",
                        .band = "CASE WHEN x % 5 = 0 THEN 144.3 ELSE 14.074 END",
                        .remarks = "CASE WHEN x % 10 = 0 THEN 'IOTA EU-005' WHEN x % 5 = 0 THEN 'IO91' || char(65 + x % 20) "
                                   "|| char(65 + x % 24) ELSE '' END",
                        .code = "CASE x % 6 WHEN 0 THEN 230 WHEN 1 THEN 223 WHEN 2 THEN 291 WHEN 3 THEN 339 "
                                "WHEN 4 THEN 150 ELSE 227 END"});
        startFrame({}, true);
        frame->menuEntry(QStringLiteral("mnuLCR"))->trigger();
        QApplication::processEvents();
        for (const char* name : {"chkDXCC", "chkVHF", "chkIOTA", "chkWAZ", "chkSkip", "chkAutoRobot"}) {
            auto* box = form()->findChild<QCheckBox*>(QString::fromLatin1(name));
            if (!box || !box->isEnabled()) {
                std::fprintf(stderr, "the robot's box %s cannot be ticked\n", name);
                continue;
            }
            if (!box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        }
        QApplication::processEvents();
    }

    LogForm* form() const { return qobject_cast<LogForm*>(frame->logEntry()->window()); }
    QPushButton* startStop() const { return form()->findChild<QPushButton*>(QStringLiteral("Command5")); }
    int position() const { return form()->core().Data1().absolutePosition(); }
};

Program& program() { return bench::programOf<Program>(); }

void BM_RobotAuto(benchmark::State& state)
{
    Program& p = program();
    QPushButton* button = p.startStop();
    if (!button || !button->isEnabled()) {
        state.SkipWithError("START is not there to click");
        return;
    }
    double checked = 0, walkSeconds = 0, worstStopMs = 0;
    for (auto _ : state) {
        const int from = std::max(0, p.position());
        QElapsedTimer walk;
        QElapsedTimer sinceStop;
        int reached = from;
        // STOP is clicked from the event queue the walk lets run between QSOs.
        QTimer::singleShot(kWalkMs, button, [&] {
            reached = p.position();
            walkSeconds += walk.nsecsElapsed() / 1e9;
            sinceStop.start();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        walk.start();
        QTest::mouseClick(button, Qt::LeftButton);   // START; returns when the walk ends
        const double stopMs = sinceStop.isValid() ? sinceStop.nsecsElapsed() / 1e6 : -1;
        if (!sinceStop.isValid()) {
            state.SkipWithError("the walk ended before STOP (the log is too short)");
            return;
        }
        checked += reached - from;
        worstStopMs = std::max(worstStopMs, stopMs);
        state.SetIterationTime(walk.nsecsElapsed() / 1e9);
        if (button->text() != QLatin1String("START")) {
            state.SkipWithError("STOP left the button unchanged");
            return;
        }
    }
    state.counters["qso_per_s"] = walkSeconds > 0 ? checked / walkSeconds : 0;
    state.counters["stop_ms"] = worstStopMs;
    state.counters["qsos_checked"] = checked;
}
BENCHMARK(BM_RobotAuto)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWithProgram<Program>(argc, argv); }

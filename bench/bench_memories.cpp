// The memory buttons and keyboard tuning of the running program.
// BM_BankSteps: Icom #1 to #3 open from the frame's Rigs menu on the shipped
// rig.MDB; 200 clicks on the bank arrow of each (up to bank 18, down again),
// each timed from the click to the twelve captions of the new bank shown.
// BM_KeyRepeatTuning: Icom #1 with the scripted radio on a pty (default delay
// value); Ctrl+Up held for 3 s with auto-repeat at 30 keys a second; reported:
// how long after the release the radio's frequency equals the display, and
// the longest gap of a 1 ms heartbeat on the user-interface thread.
#include "../tests/rig/PtyPair.h"
#include "../tests/rig/ScriptedRadio.h"
#include "BenchRun.h"

#include "rig/frame/HandOver.h"
#include "rig/frame/MemoryCaption.h"
#include "rig/frame/RigContext.h"
#include "rig/frame/RigDatabase.h"
#include "platform/db/Database.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

using namespace qv;
using qv::bench::runFor;
using qv::bench::runUntil;
using namespace qv::rig;

namespace {

void report(benchmark::State& state, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    auto at = [&](double p) { return ms[std::min(ms.size() - 1, std::size_t(p * double(ms.size())))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
}

// Every memory of the shipped database filled, so each step shows twelve captions.
void fillMemories()
{
    auto db = Database::open(rigDatabasePath());
    db->exec("UPDATE Memories SET Freq1 = 1.8 + Mem_Nr * 0.125, Mode = 'CW'");
}

void BM_BankSteps(benchmark::State& state)
{
    for (auto _ : state) {
        bench::startedProgram().startFrame({}, true);
        fillMemories();
        LogMdi& frame = *bench::startedProgram().frame;
        std::vector<double> ms;
        const char* forms[3] = {"frmRigControl", "frmRigControl2", "frmRigControl3"};
        std::vector<QWidget*> windows;
        for (int i = 0; i < 3; ++i) {
            frame.menuEntry(QStringLiteral("mnuRigType%1").arg(i))->trigger();
            windows.push_back(frame.findChild<QWidget*>(QString::fromLatin1(forms[i])));
        }
        for (QWidget* w : windows) {
            if (!w) {
                state.SkipWithError("window did not open");
                return;
            }
            auto* up = w->findChild<QToolButton*>("UpDown6_Up");
            auto* down = w->findChild<QToolButton*>("UpDown6_Down");
            auto* last = w->findChild<QPushButton*>("CustomFreq_11");
            int bank = 0;
            bool rising = true;
            for (int i = 0; i < 200; ++i) {
                if (bank == 18)
                    rising = false;
                if (bank == 0)
                    rising = true;
                bank += rising ? 1 : -1;
                const QString want = memoryCaption(1.8 + (bank * 12 + 11) * 0.125);
                QElapsedTimer t;
                t.start();
                QToolButton* arrow = rising ? up : down;
                QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->rect().center());
                if (!runUntil([&] { return last->text() == want; }, 2000)) {
                    state.SkipWithError("bank not shown");
                    return;
                }
                ms.push_back(double(t.nsecsElapsed()) / 1e6);
            }
        }
        for (QWidget* w : windows)
            w->close();
        bench::startedProgram().stopFrame();
        RigContext::instance().reset();
        report(state, ms);
    }
}
BENCHMARK(BM_BankSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_KeyRepeatTuning(benchmark::State& state)
{
    for (auto _ : state) {
        PtyPair pty;
        bench::startedProgram().startFrame(
            [&] {
                SetINIValue(pty.rigEnd(), "COM3", "COMPORTS");
                SetINIValue("3", "ComPort", "RIGCONTROL");
                SetINIValue("19200", "Baud", "RIGCONTROL");
            },
            true);
        ScriptedRadio radio(pty.radioEnd(), 0x58);
        radio.setFrequency(14074000);
        LogMdi& frame = *bench::startedProgram().frame;
        frame.menuEntry("mnuRigType0")->trigger();
        QWidget* w = frame.findChild<QWidget*>("frmRigControl");
        auto* vfo = w ? w->findChild<QLineEdit*>("VFO") : nullptr;
        if (!vfo || !runUntil([&] { return vfo->text() == vfoDisplayText(14.074); }, 5000)) {
            state.SkipWithError("rig did not answer");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, worst = 0;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            worst = std::max(worst, now - last);
            last = now;
        });
        beat.start();
        last = clock.elapsed();
        // 3 s of auto-repeat at 30 a second: the first press, then repeats.
        for (int i = 0; i < 90; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier, QString(), i > 0);
            QApplication::sendEvent(vfo, &press);
            runUntil([] { return false; }, 33);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::ControlModifier);
        QApplication::sendEvent(vfo, &release);
        const qint64 released = clock.elapsed();
        const qint64 want = qRound64(readFrequency(vfo->text().remove(' ')).value_or(0) * 1e6);
        const bool caught = runUntil([&] { return radio.frequency() == want; }, 5000);
        const qint64 lag = clock.elapsed() - released;
        if (!caught)
            fprintf(stderr, "display at release %lld, now %s; radio %lld\n", want, qPrintable(vfo->text()),
                    radio.frequency());
        beat.stop();
        w->close();
        bench::startedProgram().stopFrame();
        RigContext::instance().reset();
        if (!caught) {
            state.SkipWithError("radio never reached the display");
            return;
        }
        state.counters["radio_behind_ms"] = double(lag);
        state.counters["longest_gap_ms"] = double(worst);
        state.counters["display_mhz"] = double(want) / 1e6;
    }
}
BENCHMARK(BM_KeyRepeatTuning)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

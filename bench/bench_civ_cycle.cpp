// The Icom link's round trip through a real serial line, in the running
// program: a socat pty pair with the scripted radio of the rig tests on the
// far end, Icom #1 opened from the frame's Rigs menu. Each iteration sends
// EnquireFreq and waits (in the event loop, as the program does) until the
// window's VFO shows the radio's answer and the band list of the frame's
// entry window (LOGFORM) holds its band. Reported: p50/p99/max in ms at 19200
// and 115200 baud. Two more keep a 1 ms heartbeat on the user-interface
// thread and report the longest gap: 200 tunes at the largest delay queued
// while the radio stays silent and the pty is pulled away mid-run; and 32 MB
// poured into the line faster than any baud rate.
#include "../tests/rig/LineFlood.h"
#include "../tests/rig/PtyPair.h"
#include "../tests/rig/ScriptedRadio.h"
#include "BenchRun.h"

#include "convert/BandPlans.h"
#include "mainwindow/LogEntryLink.h"
#include "rig/frame/HandOver.h"
#include "rig/frame/RigContext.h"
#include "rig/links/icom/IcomWindow.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

using namespace qv;
using qv::bench::runFor;
using qv::bench::runUntil;
using namespace qv::rig;

namespace {

struct Bench {
    explicit Bench(int baud)
    {
        bench::startedProgram().startFrame(
            [&] {
                SetINIValue(pty.rigEnd(), "COM3", "COMPORTS");
                SetINIValue("3", "ComPort", "RIGCONTROL");
                SetINIValue(QString::number(baud), "Baud", "RIGCONTROL");
                SetINIValue("1000000", "DelayValue", "RIGCONTROL");
                // The auto-date button down: the rig hands its band to LOGFORM.
                userConfig().options.AutoDate = true;
            },
            true);
        radio = std::make_unique<ScriptedRadio>(pty.radioEnd(), 0x58);
        LogMdi& frame = *bench::startedProgram().frame;
        frame.menuEntry("mnuRigType0")->trigger();
        window = frame.findChild<IcomWindow*>("frmRigControl");
        band = frame.logEntry() && frame.logEntry()->window()
                   ? frame.logEntry()->window()->findChild<QComboBox*>("BandList")
                   : nullptr;
        vfo = window ? window->findChild<QLineEdit*>("VFO") : nullptr;
        opened = window && band && runUntil([&] { return window->link().portOpen(); }, 5000);
    }
    ~Bench()
    {
        if (window)
            window->close();
        bench::startedProgram().stopFrame();
        RigContext::instance().reset();
    }
    PtyPair pty;
    QPointer<IcomWindow> window;
    std::unique_ptr<ScriptedRadio> radio;
    QComboBox* band = nullptr;
    QLineEdit* vfo = nullptr;
    bool opened = false;
};

void BM_CivEnquiryCycle(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    if (!b.opened) {
        state.SkipWithError("port did not open");
        return;
    }
    std::vector<double> ms;
    const qint64 freqs[2] = {14074000, 7074000};
    int i = 0;
    for (auto _ : state) {
        const qint64 hz = freqs[i++ % 2];
        b.radio->setFrequency(hz);
        const QString want = vfoDisplayText(double(hz) / 1e6);
        const QString wantBand = bandText(GetBandFromFreq(double(hz) / 1e6));
        QElapsedTimer t;
        t.start();
        b.window->link().EnquireFreq();
        if (!runUntil([&] { return b.vfo->text() == want && b.band->currentText() == wantBand; }, 2000)) {
            state.SkipWithError("no answer");
            return;
        }
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        state.SetIterationTime(ms.back() / 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double p) { return ms[std::min(ms.size() - 1, std::size_t(p * double(ms.size())))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_CivEnquiryCycle)->Arg(19200)->Arg(115200)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UiHeartbeatDuringTunes(benchmark::State& state)
{
    for (auto _ : state) {
        Bench b(19200);
        b.radio->setSilent(true);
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
        b.window->findChild<QComboBox*>("DelayCycles")->setCurrentText("100000000");
        for (int i = 0; i < 200; ++i) {
            b.window->setFreq(14.0 + i * 0.001);
            b.window->beginSequence();
            b.window->sendFrequency();
            b.window->delay();
            b.window->SendMode(i % 2 ? "CW" : "USB");
            b.window->endSequence();
        }
        runFor(1500);
        b.pty.close();   // the adapter pulled out mid-run
        runFor(500);
        b.window->close();
        runFor(100);
        beat.stop();
        state.counters["longest_gap_ms"] = double(worst);
    }
}
BENCHMARK(BM_UiHeartbeatDuringTunes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UiHeartbeatDuringFlood(benchmark::State& state)
{
    for (auto _ : state) {
        Bench b(115200);
        if (!b.opened) {
            state.SkipWithError("port did not open");
            return;
        }
        Heartbeat heart;
        QElapsedTimer t;
        t.start();
        const QByteArray last = QByteArray(1, char(0xFD)) + b.radio->frame(0x00, 0x00, ScriptedRadio::bcd(18100000));
        LineFlood flood(b.pty.radioEnd(), QByteArray(1, char(0xFE)), 32 * 1024 * 1024, last);
        const bool shown = runUntil([&] { return flood.done() && b.vfo->text() == "18.100 00"; }, 120000);
        state.counters["flood_s"] = double(t.elapsed()) / 1000.0;
        state.counters["longest_gap_ms"] = double(heart.longestGapMs());
        if (!shown)
            state.SkipWithError("the last frame never showed");
    }
}
BENCHMARK(BM_UiHeartbeatDuringFlood)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

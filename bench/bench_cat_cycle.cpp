// The poll cycle of the CAT links through real serial lines, in the running
// program: a socat pty pair with a scripted radio on the far end, the rig
// window opened from the frame's Rigs menu and polling at its shortest
// period. Each iteration moves the radio's dial and waits (in the event loop,
// as the program does) until the window's VFO shows it and the entry window's
// band list holds its band; the time counted runs from the radio's write of
// the reply that carried the new frequency. Families: Kenwood TS-2000 (500
// ms), Yaesu FT-991 (200 ms), older Yaesu FT-1000MP at 4800 baud (100 ms),
// Ten-Tec Orion (100 ms). Reported: p50/p99/max in ms. A second benchmark
// keeps a 1 ms heartbeat on the user-interface thread through 200 tunes of
// the older Yaesu window at the largest pause while its radio is silent and
// the pty is pulled away, and reports the longest gap.
#include "../tests/rig/LineFlood.h"
#include "../tests/rig/PtyPair.h"
#include "../tests/rig/cat/ScriptedCatRadio.h"
#include "../tests/rig/tentec/ScriptedTenTecRadio.h"
#include "../tests/rig/yaesuold/ScriptedFtRadio.h"
#include "BenchRun.h"

#include "convert/BandPlans.h"
#include "mainwindow/LogEntryLink.h"
#include "rig/frame/HandOver.h"
#include "rig/frame/RigContext.h"
#include "rig/frame/ui/RigWindowFrame.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

using namespace qv;
using qv::bench::runFor;
using qv::bench::runUntil;
using namespace qv::rig;

namespace {

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One family: its window, keys and scripted radio.
struct Family {
    const char* name;
    const char* menu;
    const char* form;
    const char* section;
    const char* prefix;
    const char* model;
    const char* id;
    const char* baud;
    const char* period;
};

// clang-format off
const Family kFamilies[] = {
    {"Kenwood TS-2000",   "mnuRigType3",  "frmKenwoodRigControl",  "RIGCONTROL", "K_",  "Kenwood TS-2000",  "TS2000",   "57600", "500"},
    {"Yaesu FT-991",      "mnuRigType11", "frmNewYaesuRigControl", "RIGCONTROL", "NY_", "Yaesu FT-991",     " FT991",   "38400", "200"},
    {"Yaesu FT-1000MP",   "mnuRigType9",  "frmYAESURigControl",    "RIGCONTROL", "Y_",  "Yaesu FT-1000MP",  "FT1000MP", "4800",  "100"},
    {"Ten-Tec Orion",     "mnuRigType8",  "frmTenTecRigControl",   "RIGCONTROL", "T_",  "Ten-Tec Orion",    "TENORION", "57600", "100"},
};
// clang-format on

// The scripted radio of a family behind one face: dial, silence, the time of
// its last reply.
struct Radio {
    std::unique_ptr<ScriptedCatRadio> cat;
    std::unique_ptr<ScriptedFtRadio> ft;
    std::unique_ptr<ScriptedTenTecRadio> tt;
    void setFrequency(qint64 hz)
    {
        if (cat) cat->setFrequency(hz);
        if (ft) ft->setFrequency(hz);
        if (tt) tt->setFrequency(hz);
    }
    void setSilent(bool on)
    {
        if (cat) cat->setSilent(on);
        if (ft) ft->setSilent(on);
        if (tt) tt->setSilent(on);
    }
    qint64 lastReplyNs() const
    {
        return cat ? cat->lastReplyNs() : ft ? ft->lastReplyNs() : tt ? tt->lastReplyNs() : 0;
    }
};

struct Bench {
    explicit Bench(const Family& f)
    {
        const QString p = QString::fromLatin1(f.prefix);
        const QString section = QString::fromLatin1(f.section);
        bench::startedProgram().startFrame(
            [&] {
                SetINIValue(pty.rigEnd(), "COM3", "COMPORTS");
                SetINIValue("3", p + "ComPort", section);
                SetINIValue(QString::fromLatin1(f.baud), p + "Baud", section);
                SetINIValue(QString::fromLatin1(f.model), p + "RigType", section);
                SetINIValue(QString::fromLatin1(f.id), p + "RigID", section);
                SetINIValue("1", p + "PollingON", section);
                SetINIValue(QString::fromLatin1(f.period), p + "PollingPeriod", section);
                SetINIValue("1000000", p + "DelayValue", section);
                userConfig().options.AutoDate = true;
            },
            true);
        switch (f.prefix[0]) {
        case 'K': radio.cat = std::make_unique<ScriptedCatRadio>(pty.radioEnd(), ScriptedCatRadio::Kind::Kenwood); break;
        case 'N': radio.cat = std::make_unique<ScriptedCatRadio>(pty.radioEnd(), ScriptedCatRadio::Kind::Yaesu); break;
        case 'Y': radio.ft = std::make_unique<ScriptedFtRadio>(pty.radioEnd(), ScriptedFtRadio::Kind::Ft1000mp); break;
        default: radio.tt = std::make_unique<ScriptedTenTecRadio>(pty.radioEnd(), ScriptedTenTecRadio::Kind::Orion); break;
        }
        LogMdi& frame = *bench::startedProgram().frame;
        frame.menuEntry(f.menu)->trigger();
        window = frame.findChild<RigWindowFrame*>(f.form);
        band = frame.logEntry() && frame.logEntry()->window()
                   ? frame.logEntry()->window()->findChild<QComboBox*>("BandList")
                   : nullptr;
        vfo = window ? window->findChild<QLineEdit*>("VFO") : nullptr;
        opened = window && band && vfo && runUntil([&] { return vfo->text() == vfoDisplayText(14.074); }, 8000);
    }
    ~Bench()
    {
        if (window)
            window->close();
        bench::startedProgram().stopFrame();
        RigContext::instance().reset();
    }
    PtyPair pty;
    Radio radio;
    QPointer<RigWindowFrame> window;
    QComboBox* band = nullptr;
    QLineEdit* vfo = nullptr;
    bool opened = false;
};

void BM_CatPollCycle(benchmark::State& state)
{
    const Family& f = kFamilies[state.range(0)];
    state.SetLabel(f.name);
    Bench b(f);
    if (!b.opened) {
        state.SkipWithError("the window never showed the radio");
        return;
    }
    std::vector<double> ms;
    const qint64 freqs[2] = {7074000, 14074000};
    int i = 0;
    for (auto _ : state) {
        const qint64 hz = freqs[i++ % 2];
        b.radio.setFrequency(hz);
        const qint64 asked = nowNs();
        const QString want = vfoDisplayText(double(hz) / 1e6);
        const QString wantBand = bandText(GetBandFromFreq(double(hz) / 1e6));
        if (!runUntil([&] { return b.vfo->text() == want && b.band->currentText() == wantBand; }, 5000)) {
            state.SkipWithError("the new frequency never showed");
            return;
        }
        const qint64 shown = nowNs();
        const qint64 replied = std::max(asked, b.radio.lastReplyNs());
        ms.push_back(double(shown - replied) / 1e6);
        state.SetIterationTime(ms.back() / 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double p) { return ms[std::min(ms.size() - 1, std::size_t(p * double(ms.size())))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_CatPollCycle)->DenseRange(0, 3)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CatHeartbeatDuringTunes(benchmark::State& state)
{
    for (auto _ : state) {
        Bench b(kFamilies[2]);
        if (!b.opened) {
            state.SkipWithError("the window never showed the radio");
            return;
        }
        b.radio.setSilent(true);
        Heartbeat heart;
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
        state.counters["longest_gap_ms"] = double(heart.longestGapMs());
    }
}
BENCHMARK(BM_CatHeartbeatDuringTunes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

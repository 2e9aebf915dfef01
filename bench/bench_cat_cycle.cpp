// The poll cycle of the CAT links through real serial lines, in the running
// program: a socat pty pair with a scripted radio on the far end, the rig
// window opened from the frame's Rigs menu and polling at its shortest
// period. Each iteration moves the radio's dial and waits (in the event loop,
// as the program does) until the window's VFO shows it and the entry window's
// band list holds its band; the time counted runs from the radio's write of
// the reply that carried the new frequency. Families: Kenwood TS-2000 (500
// ms), Yaesu FT-991 (200 ms), older Yaesu FT-1000MP at 4800 baud (100 ms),
// Ten-Tec Orion (100 ms), each polled for 60 s. Reported: the samples and
// p50/p99/max in ms. A second benchmark keeps a 1 ms heartbeat on the
// user-interface thread through 200 tunes of the older Yaesu window at the
// largest pause while its radio is silent and the pty is pulled away, and
// reports the longest gap; a third does the same for 60 s of FLRig polling
// with 200 spot clicks, FLRig killed, and an FLRig that never answers.
#include "../tests/rig/LineFlood.h"
#include "../tests/rig/PtyPair.h"
#include "../tests/rig/cat/ScriptedCatRadio.h"
#include "../tests/rig/tentec/ScriptedTenTecRadio.h"
#include "../tests/rig/yaesuold/ScriptedFtRadio.h"
#include "BenchHands.h"
#include "BenchRun.h"
#include "cluster/ScriptedNode.h"
#include "cluster/SpotLineFixture.h"
#include "../tests/rig/flrig/FlrigServer.h"

#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/SpotGridModel.h"
#include "cluster/ui/TelnetWindow.h"

#include "convert/BandPlans.h"
#include "mainwindow/LogEntryLink.h"
#include "rig/frame/HandOver.h"
#include "rig/frame/RigContext.h"
#include "rig/frame/ui/RigWindowFrame.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>

#include <time.h>

using namespace qv;
using qv::bench::runFor;
using qv::bench::runUntil;
using namespace qv::rig;

namespace {

// How long each poll-cycle case polls (QV_BENCH_POLL_S shortens it for a try).
constexpr int kSpotTunes = 200;

const int kPollSeconds = qEnvironmentVariableIsSet("QV_BENCH_POLL_S") ? qEnvironmentVariableIntValue("QV_BENCH_POLL_S") : 60;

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
    // 60 s of polling, the dial moved as soon as the last move showed: some
    // hundreds of samples, so p99 is not simply the worst one.
    std::vector<double> ms;
    const qint64 freqs[2] = {7074000, 14074000};
    int i = 0;
    for (auto _ : state) {
        const qint64 end = nowNs() + kPollSeconds * 1000000000LL;
        while (nowNs() < end) {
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
        }
        state.SetIterationTime(double(kPollSeconds));
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double p) { return ms[std::min(ms.size() - 1, std::size_t(p * double(ms.size())))]; };
    state.counters["samples"] = double(ms.size());
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_CatPollCycle)->DenseRange(0, 3)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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

// FLRig in the cycle: FLRig #1 opened from the Rigs menu, polling a scripted
// FLRig XML-RPC server on 127.0.0.1 every 100 ms for 60 s, with a 1 ms
// heartbeat on the user-interface thread throughout. In the first 30 s the
// operator clicks 200 spots of cluster-1 (each tunes through FLRig); at 30 s
// FLRig is killed (its port closes); at 45 s the operator types the port of an
// FLRig that takes the connection and never answers, and Enters it. The
// longest gap is reported for each stretch (target: under 20 ms), with the
// thread's CPU time within it and the longest gap of a bare heartbeat on a
// thread of its own, so the program's work and the machine's load are told apart.
struct FlrigRun : bench::BenchProgram {
    std::unique_ptr<FlrigServer> flrig = std::make_unique<FlrigServer>();
    FlrigServer mute;   // takes every connection, answers nothing
    std::unique_ptr<test::ScriptedNode> node;
    QWidget* window = nullptr;
    ClusterWindow* one = nullptr;
    bool ready = false;
    QString why;

    static QString spotCall(int i) { return QStringLiteral("JA%1FL").arg(i); }
    static QString spotKhz(int i)
    {
        // Across 40, 20, 15 and 10 m, 1 kHz apart within each band.
        const double base[] = {7000.0, 14000.0, 21000.0, 28000.0};
        return QString::number(base[i % 4] + 10.0 + double(i / 4), 'f', 1);
    }

    FlrigRun()
    {
        mute.setAnswer(FlrigServer::Answer::Silent);
        flrig->setValue(QStringLiteral("main.get_version"), QStringLiteral("<string>1.4.7</string>"));
        flrig->setValue(QStringLiteral("rig.get_xcvr"), QStringLiteral("<string>TS-2000</string>"));
        flrig->setValue(QStringLiteral("rig.get_vfo"), QStringLiteral("<double>14074000</double>"));
        flrig->setValue(QStringLiteral("rig.get_mode"), QStringLiteral("<string>USB</string>"));
        QStringList script{QStringLiteral("EXPECT go")};
        for (int i = 0; i < kSpotTunes; ++i)
            script << QStringLiteral("SEND ") + test::fixedSpotLine(QStringLiteral("DL1ABC"), spotKhz(i), spotCall(i),
                                                                     QStringLiteral("CQ"));
        script << QStringLiteral("HOLD");
        node = std::make_unique<test::ScriptedNode>(script);
        firstStart();
        const QString port = QString::number(flrig->port());
        // FLRig's address and a 100 ms poll as its settings tab left them.
        startFrame(
            [&] {
                SetINIValue(QStringLiteral("http:\\\\127.0.0.1"), QStringLiteral("FLRIG_URL"), QStringLiteral("RIGCONTROL_FLRIG"));
                SetINIValue(port, QStringLiteral("FLRIG_Port"), QStringLiteral("RIGCONTROL_FLRIG"));
                SetINIValue(QStringLiteral("100"), QStringLiteral("FLRIG_PollingPeriod"), QStringLiteral("RIGCONTROL_FLRIG"));
                SetINIValue(QStringLiteral("1"), QStringLiteral("FLRIG_StartPolling"), QStringLiteral("RIGCONTROL_FLRIG"));
                userConfig().options.AutoDate = true;
            },
            true);
        if (!bench::chooseMenu(*frame, "mnuRigType5") || !(window = frame->findChild<QWidget*>(QStringLiteral("frmRigControlFLRIG")))) {
            why = QStringLiteral("FLRig #1 did not open");
            return;
        }
        if (!runUntil([&] { return window->windowTitle().startsWith(QLatin1String("Connected to FLRIG#1")); }, 15000)) {
            why = QStringLiteral("FLRig #1 did not connect: ") + window->windowTitle();
            return;
        }
        if (!bench::chooseMenu(*frame, "mnuDXClusterOpen") || node->port() == 0) {
            why = QStringLiteral("no cluster window or node");
            return;
        }
        ClusterSession& cs = ClusterSession::instance();
        one = cs.clusterOne;
        TelnetWindow* telnet = cs.telnet;
        telnet->link().settings.site = QStringLiteral("BENCH");
        telnet->link().settings.address = QStringLiteral("127.0.0.1");
        telnet->link().settings.port = node->port();
        telnet->ConnectToCluster();
        if (!runUntil([&] { return telnet->terminal()->toPlainText().contains(QLatin1String("dxspider >")); }, 15000)) {
            why = QStringLiteral("no link to the node");
            return;
        }
        telnet->link().sendLine(QStringLiteral("go"));
        if (!runUntil([&] { return rowOf(spotCall(kSpotTunes - 1)) >= 0; }, 30000)) {
            why = QStringLiteral("the spots did not reach cluster-1");
            return;
        }
        ready = true;
    }

    int rowOf(const QString& call) const
    {
        SpotGridModel* m = one->spotModel();
        for (int r = 0; r < m->rowCount(); ++r)
            if (const auto* row = m->spotAt(r); row && row->cells[2] == call)
                return r;
        return -1;
    }

    // A click on the spot's frequency cell, as the operator tunes to it.
    bool clickSpot(int i)
    {
        QTableView* grid = one->spotGrid();
        const int row = rowOf(spotCall(i));
        if (row < 0)
            return false;
        const QModelIndex cell = one->spotModel()->index(row, 1);
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        return true;
    }
};

// The CPU time the calling thread has used.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The same 1 ms heartbeat on a thread of its own that does nothing else: its
// longest gap in each stretch is what the machine's load alone costs a
// thread, with none of the program's work in it.
class BareHeartbeat {
public:
    explicit BareHeartbeat(const std::atomic<int>& stretch) : stretch_(stretch)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        timer_.moveToThread(&thread_);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = nowNs();
            if (last_ != 0) {
                std::atomic<qint64>& worst = longest_[stretch_.load()];
                worst = std::max(worst.load(), now - last_);
            }
            last_ = now;
        });
        QObject::connect(&thread_, &QThread::started, &timer_, qOverload<>(&QTimer::start));
        thread_.start();
    }
    ~BareHeartbeat()
    {
        QMetaObject::invokeMethod(&timer_, &QTimer::stop, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    double longestMs(int stretch) const { return double(longest_[stretch].load()) / 1e6; }

private:
    const std::atomic<int>& stretch_;
    QThread thread_;
    QTimer timer_;
    qint64 last_ = 0;
    std::atomic<qint64> longest_[3] = {0, 0, 0};
};

void BM_FlrigHeartbeat(benchmark::State& state)
{
    for (auto _ : state) {
        FlrigRun r;
        if (!r.ready) {
            state.SkipWithError(qPrintable(r.why));
            r.stopFrame();
            return;
        }
        // The heartbeat, its longest gap kept for each stretch of the run with
        // the CPU time the user-interface thread used within that gap (the
        // program's own work; the rest of the gap the thread waited).
        qint64 longest[3] = {0, 0, 0};
        qint64 cpuInLongest[3] = {0, 0, 0};
        std::atomic<int> stretch{0};
        qint64 last = nowNs();
        qint64 lastCpu = threadCpuNs();
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = nowNs();
            const qint64 cpu = threadCpuNs();
            if (now - last > longest[stretch]) {
                longest[stretch] = now - last;
                cpuInLongest[stretch] = cpu - lastCpu;
            }
            last = now;
            lastCpu = cpu;
        });
        beat.start(1);
        BareHeartbeat bare(stretch);
        const qint64 start = nowNs();
        auto at = [&](double s) { return start + qint64(s * 1e9); };
        int clicked = 0, missing = 0;
        // 200 spot clicks, one every 150 ms, over the first 30 s.
        for (int i = 0; i < kSpotTunes; ++i) {
            runUntil([&] { return nowNs() >= at(0.15 * i); }, 1000);
            (r.clickSpot(i) ? clicked : missing)++;
        }
        runUntil([&] { return nowNs() >= at(30); }, 31000);
        const int setVfo = int(r.flrig->methods().count(QStringLiteral("rig.set_vfo")));
        const int polls = int(r.flrig->methods().count(QStringLiteral("rig.get_vfo")));
        // FLRig killed: its port closes under the window.
        stretch = 1;
        r.flrig.reset();
        runUntil([&] { return nowNs() >= at(45); }, 16000);
        // An address that takes the connection and never answers, typed on
        // the FLRig tab and Entered.
        stretch = 2;
        auto* port = r.window->findChild<QLineEdit*>(QStringLiteral("txtPort"));
        if (port && !port->isVisible()) {
            if (auto* tabs = r.window->findChild<QTabWidget*>(QStringLiteral("SettingsTab")); tabs && !tabs->isVisible())
                bench::chooseMenu(*r.frame, "mnuRigType5");   // the window brought forward
        }
        const bool typed = port && port->isVisible() && bench::retype(port, QString::number(r.mute.port()));
        if (typed)
            QTest::keyClick(port, Qt::Key_Return);
        runUntil([&] { return nowNs() >= at(60); }, 16000);
        beat.stop();
        state.SetIterationTime(double(nowNs() - start) / 1e9);
        state.counters["spots_clicked"] = clicked;
        state.counters["spots_missing"] = missing;
        state.counters["flrig_set_vfo"] = setVfo;
        state.counters["flrig_polls"] = polls;
        state.counters["mute_port_typed"] = typed ? 1 : 0;
        state.counters["gap_polling_ms"] = double(longest[0]) / 1e6;
        state.counters["gap_killed_ms"] = double(longest[1]) / 1e6;
        state.counters["gap_no_answer_ms"] = double(longest[2]) / 1e6;
        state.counters["longest_gap_ms"] = double(std::max({longest[0], longest[1], longest[2]})) / 1e6;
        state.counters["cpu_in_gap_polling_ms"] = double(cpuInLongest[0]) / 1e6;
        state.counters["cpu_in_gap_killed_ms"] = double(cpuInLongest[1]) / 1e6;
        state.counters["cpu_in_gap_no_answer_ms"] = double(cpuInLongest[2]) / 1e6;
        state.counters["bare_gap_polling_ms"] = bare.longestMs(0);
        state.counters["bare_gap_killed_ms"] = bare.longestMs(1);
        state.counters["bare_gap_no_answer_ms"] = bare.longestMs(2);
        state.SetLabel(qPrintable(r.window->windowTitle()));
        r.stopFrame();
        RigContext::instance().reset();
    }
}
BENCHMARK(BM_FlrigHeartbeat)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// The WSJT-X intake under load: a burst of 1,000 QSO-logged datagrams into a log
// of 100,000 contacts through the running program's frame (entry window,
// saveQSO, the log file), and the time from one datagram to its row. Then
// 10,000 control texts into the Remote ADIF window, with the longest gap of a
// 1 ms heartbeat on the user-interface thread meanwhile.
#include "BenchHands.h"
#include "BenchRun.h"
#include "LogFill.h"
#include "app/StartupServices.h"
#include "callsign/PrefixUpdater.h"
#include "entry/EntryContext.h"
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "station/StationProgram.h"
#include "station/WsjtxDatagram.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

using namespace qv;

namespace {

constexpr int kLogRows = 100000;
constexpr int kBurst = 1000;

quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

struct Program : bench::BenchProgram {
    quint16 port = 0;     // the WSJT-X intake
    quint16 remoteRx = 0; // the Remote ADIF window's own port
    QString log;

    Program()
    {
        firstStart();
        log = home.filePath(QStringLiteral("Logs/G4ABC.LOG"));
        // The log of a busy station: 100,000 contacts.
        bench::fillLog(log, {.rows = kLogRows, .mode = "'FT8'", .reportOut = "'-10'", .reportIn = "'-12'", .remarks = "'JO62'"});
        port = freeUdpPort();
        remoteRx = freeUdpPort();
        // The ports as an earlier session's option windows left them in
        // Quorvane.ini: the intake's, and the Remote ADIF window's with "TX"
        // ticked (its answers go to the WSJT-X socket, which ignores them).
        BenchProgram::startFrame(
            [this] {
                SetINIValue(QString::number(port), QStringLiteral("UDP_Port"), QStringLiteral("MixWOPTIONS"));
                SetINIValue(QStringLiteral("127.0.0.1"), QStringLiteral("RemoteADIFUDP_AddressRX"), QStringLiteral("MixWOPTIONS"));
                SetINIValue(QString::number(remoteRx), QStringLiteral("RemoteADIFUDP_PortRX"), QStringLiteral("MixWOPTIONS"));
                SetINIValue(QStringLiteral("127.0.0.1"), QStringLiteral("RemoteADIFUDP_AddressTX"), QStringLiteral("MixWOPTIONS"));
                SetINIValue(QString::number(port), QStringLiteral("RemoteADIFUDP_PortTX"), QStringLiteral("MixWOPTIONS"));
                SetINIValue(QStringLiteral("-1"), QStringLiteral("RemoteADIFSend_chkADIFSend"), QStringLiteral("MixWOPTIONS"));
            },
            true);
        // Logging interface > UDP WSJT-X > "Enable", with the mouse.
        bench::runUntil([] { return logContext().LogFormLoaded; }, 5000);
        bench::chooseMenu(*frame, "mnuInterfaceUDPEnable");
    }

    int rows() const
    {
        auto db = Database::open(log, Database::Mode::ReadOnly);
        // The newest row number: cheap on a large log, and rows are only added here.
        return db->scalar(QStringLiteral("SELECT MAX(rowid) FROM LOG")).toInt();
    }
};

Program& program() { return bench::programOf<Program>(); }

QByteArray datagram(int n)
{
    WsjtxQsoLogged q;
    q.id = QStringLiteral("WSJT-X");
    q.dxCall = QStringLiteral("K%1ZZ").arg(n);
    q.dxGrid = QStringLiteral("FN42");
    q.txFrequencyHz = 14074000;
    q.mode = QStringLiteral("FT8");
    q.reportSent = QStringLiteral("-10");
    q.reportReceived = QStringLiteral("-12");
    q.timeOn = {2460000, quint32(n % 86000) * 1000, 1, 0};
    q.timeOff = q.timeOn;
    return buildWsjtxQsoLogged(q);
}

bool waitRows(int target, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (program().rows() >= target)
            return true;
    }
    return false;
}

int serial = 0;

void BM_IntakeBurst(benchmark::State& state)
{
    Program& p = program();
    QUdpSocket sender;
    double logged = 0, seconds = 0;
    for (auto _ : state) {
        const int before = p.rows();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kBurst; ++i)
            sender.writeDatagram(datagram(++serial), QHostAddress::LocalHost, p.port);
        waitRows(before + kBurst, 120000);
        const double s = t.elapsed() / 1000.0;
        state.SetIterationTime(s);
        logged += p.rows() - before;
        seconds += s;
    }
    state.counters["logged_per_burst"] = logged / double(state.iterations());
    state.counters["qsos_per_s"] = logged / seconds;
}
BENCHMARK(BM_IntakeBurst)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IntakeOneQso(benchmark::State& state)
{
    Program& p = program();
    QUdpSocket sender;
    double worst = 0;
    for (auto _ : state) {
        const int before = p.rows();
        QElapsedTimer t;
        t.start();
        sender.writeDatagram(datagram(++serial), QHostAddress::LocalHost, p.port);
        waitRows(before + 1, 5000);
        const double ms = t.nsecsElapsed() / 1e6;
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_IntakeOneQso)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// 10,000 test packets into the Remote ADIF window with "TX" ticked (each one
// answered), sent as fast as the sender can: what the kernel's receive buffer
// cannot hold is lost, and counted (`lost`). The window is opened from the
// menu (Logging interface > "Remote ADIF enable").
void BM_RemoteAdifFlood(benchmark::State& state)
{
    Program& p = program();
    auto* station = p.frame->findChild<StationProgram*>();
    RemoteExchange& remote = station->remote();
    if (!remote.ready() && !bench::chooseMenu(*p.frame, "mnuRemoteADIFenable")) {
        state.SkipWithError("the Remote ADIF window did not open from the menu");
        return;
    }
    if (!bench::runUntil([&] { return remote.ready(); }, 5000)) {
        state.SkipWithError("the Remote ADIF window is not listening");
        return;
    }
    const quint16 rx = quint16(remote.settings().portRX.toUInt());
    constexpr int kPackets = 10000;
    qint64 worstGap = 0, heardTotal = 0;
    double seconds = 0;
    for (auto _ : state) {
        std::atomic<qint64> heard{remote.linesAdded()};
        const qint64 before = heard;
        const auto c = QObject::connect(&remote, &RemoteExchange::changed, [&] { heard = remote.linesAdded(); });
        qint64 lastBeat = 0;
        QElapsedTimer clock;
        clock.start();
        QTimer heartbeat;
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            worstGap = std::max(worstGap, now - lastBeat);
            lastBeat = now;
        });
        heartbeat.start();
        std::atomic<bool> sent{false};
        std::thread sender([rx, &sent] {
            QUdpSocket s;
            for (int i = 1; i <= kPackets; ++i)
                s.writeDatagram("Quorvane::>Test packet from: FLOOD" + QByteArray::number(i), QHostAddress::LocalHost, rx);
            sent = true;
        });
        // Every packet heard, or nothing more for a second once all were sent.
        qint64 lastHeard = heard, quietSince = 0;
        while (heard - before < kPackets && clock.elapsed() < 120000) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (heard != lastHeard) {
                lastHeard = heard;
                quietSince = clock.elapsed();
            } else if (sent && clock.elapsed() - quietSince > 1000) {
                break;
            }
        }
        sender.join();
        heartbeat.stop();
        QObject::disconnect(c);
        // The time to the last packet heard (not the quiet second after it).
        seconds = std::max<qint64>(quietSince, 1) / 1000.0;
        state.SetIterationTime(seconds);
        heardTotal = heard - before;
        state.counters["heard"] = double(heard - before);
        state.counters["lost"] = double(kPackets - (heard - before));
    }
    state.counters["packets_per_s"] = double(heardTotal) / seconds;
    state.counters["max_stall_ms"] = double(worstGap);
}
BENCHMARK(BM_RemoteAdifFlood)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWithProgram<Program>(argc, argv); }

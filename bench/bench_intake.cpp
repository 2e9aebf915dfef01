// The WSJT-X intake under load: a burst of 1,000 QSO-logged datagrams into a log
// of 100,000 contacts through the running program's frame (entry window,
// saveQSO, the log file), and the time from one datagram to its row. Then
// 10,000 control texts into the Remote ADIF window, with the longest gap of a
// 1 ms heartbeat on the user-interface thread meanwhile.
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

struct Program : bench::BenchProgram {
    quint16 port = 0;
    QString log;

    Program()
    {
        firstStart();
        log = home.filePath(QStringLiteral("Logs/G4ABC.LOG"));
        // The log of a busy station: 100,000 contacts.
        bench::fillLog(log, {.rows = kLogRows, .mode = "'FT8'", .reportOut = "'-10'", .reportIn = "'-12'", .remarks = "'JO62'"});
        startFrame();
        // The operator's port for the intake, then "Enable".
        {
            QUdpSocket probe;
            probe.bind(QHostAddress::LocalHost, 0);
            port = probe.localPort();
        }
        auto* station = frame->findChild<StationProgram*>();
        station->links().settings().udpPort[0] = QString::number(port);
        frame->menuEntry(QStringLiteral("mnuInterfaceUDPEnable"))->trigger();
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
// answered). The sender stays at most 200 datagrams ahead of the window, so
// none is lost to a small receive buffer.
void BM_RemoteAdifFlood(benchmark::State& state)
{
    Program& p = program();
    auto* station = p.frame->findChild<StationProgram*>();
    RemoteExchange& remote = station->remote();
    if (!remote.ready()) {
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        remote.settings().addressRX = QStringLiteral("127.0.0.1");
        remote.settings().portRX = QString::number(probe.localPort());
        remote.settings().addressTX = QStringLiteral("127.0.0.1");
        remote.settings().portTX = QString::number(p.port);   // answers go to the WSJT-X socket, which ignores them
        remote.settings().tx = true;
        probe.close();
        station->showRemoteWindow(true);
    }
    const quint16 rx = quint16(remote.settings().portRX.toUInt());
    constexpr int kPackets = 10000;
    qint64 worstGap = 0;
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
        std::thread sender([rx, before, &heard] {
            QUdpSocket s;
            for (int i = 1; i <= kPackets; ++i) {
                for (int spin = 0; i - (heard - before) > 200 && spin < 20000; ++spin)
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                s.writeDatagram("Quorvane::>Test packet from: FLOOD" + QByteArray::number(i), QHostAddress::LocalHost, rx);
            }
        });
        while (heard - before < kPackets && clock.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        sender.join();
        heartbeat.stop();
        QObject::disconnect(c);
        seconds = clock.elapsed() / 1000.0;
        state.SetIterationTime(seconds);
        state.counters["heard"] = double(heard - before);
    }
    state.counters["packets_per_s"] = kPackets / seconds;
    state.counters["max_stall_ms"] = double(worstGap);
}
BENCHMARK(BM_RemoteAdifFlood)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWithProgram<Program>(argc, argv); }

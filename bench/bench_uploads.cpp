// The uploads never hold up the user-interface thread: six uploads whose
// services each take 2 s to answer must leave a 1 ms heartbeat running (longest
// gap under 20 ms), and 1,000 waiting QSOs must drain over loopback in under 10 s.
// Both run against the scripted server of tests/online (python3).
#include "online/uploads/Outbox.h"
#include "online/uploads/UploadSender.h"
#include "online/ScriptedServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace qv;

namespace {

UploadAccounts accounts(const QString& base)
{
    UploadAccounts a;
    a.eqslUser = a.operatorCallsign = a.hrdLogCallsign = a.hamQthCallsign = QStringLiteral("G4ABC");
    a.programVersion = QStringLiteral("1.0");
    a.eqslUrl = a.hrdLogUrl = a.qrzLogUrl = a.hamQthUrl = QUrl(base);
    a.qslDeskUrl = QUrl(base + QStringLiteral("/api/v1/"));
    a.clubLogUrl = QUrl(base + QStringLiteral("/realtime.php"));
    return a;
}

OutboxEntry entry(UploadService s, int n)
{
    OutboxEntry e;
    e.service = s;
    e.callsign = QStringLiteral("DL%1AB").arg(n);
    e.record = QStringLiteral("<CALL:%1>%2<QSO_DATE:8>20261214<TIME_ON:4>0930<FREQ:6>14.025<MODE:2>CW<EOR>")
                   .arg(e.callsign.size())
                   .arg(e.callsign);
    return e;
}

void BM_HeartbeatWhileSixUploadsWait(benchmark::State& state)
{
    test::ScriptedServer server;
    server.start();
    for (const char* s : {"eqsl", "hrdlog", "qrzlog", "hamqth", "qsldesk", "clublog"})
        server.setMode(QString::fromLatin1(s), QStringLiteral("slow"), 2.0);
    double worst = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        Outbox outbox(dir.filePath(QStringLiteral("Uploads.db")));
        UploadSender sender(outbox);
        const QString base = server.base();
        sender.setAccounts([base] { return accounts(base); });
        int answered = 0;
        QObject::connect(&sender, &UploadSender::answered, [&](const OutboxEntry&, const UploadOutcome&) { ++answered; });
        for (int i = 0; i < UploadServiceCount; ++i)
            outbox.add(entry(UploadService(i), i));
        QElapsedTimer beat;
        qint64 longest = 0;
        QTimer heartbeat;
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            longest = std::max(longest, beat.restart());
        });
        beat.start();
        heartbeat.start();
        sender.kick();
        while (answered < UploadServiceCount)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        heartbeat.stop();
        worst = std::max(worst, double(longest));
    }
    state.counters["longest_gap_ms"] = worst;
}
BENCHMARK(BM_HeartbeatWhileSixUploadsWait)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DrainThousandQueuedQsos(benchmark::State& state)
{
    test::ScriptedServer server;
    server.start();
    for (auto _ : state) {
        QTemporaryDir dir;
        Outbox outbox(dir.filePath(QStringLiteral("Uploads.db")));
        UploadSender sender(outbox);
        const QString base = server.base();
        sender.setAccounts([base] { return accounts(base); });
        int answered = 0;
        QObject::connect(&sender, &UploadSender::answered, [&](const OutboxEntry&, const UploadOutcome&) { ++answered; });
        state.PauseTiming();
        for (int n = 0; n < 1000; ++n)
            outbox.add(entry(UploadService(n % UploadServiceCount), n));
        state.ResumeTiming();
        sender.kick();
        while (answered < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}
BENCHMARK(BM_DrainThousandQueuedQsos)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

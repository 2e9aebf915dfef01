// The uploads and callbook look-ups never hold up the user-interface thread:
// six uploads whose services each take 2 s to answer must leave a 1 ms
// heartbeat running (longest gap under 20 ms), and 1,000 waiting QSOs must
// drain over loopback in under 10 s. Replies that are no service's answer (a
// proxy's page, 50 MB) are given up quickly and keep the heartbeat under 20 ms;
// a callbook record of 900 KB is listed, and 200 MB cut off at 1 MB, with the
// heartbeat's longest gap under 50 ms and the process grown by under 20 MB.
// All run against the scripted server of tests/online (python3).
#include "online/callbooks/CallbookLookup.h"
#include "online/uploads/Outbox.h"
#include "online/uploads/UploadSender.h"
#include "online/ScriptedServer.h"

#include <QFile>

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

// The largest the process has been so far, in kB.
qint64 peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The high-water mark brought down to what the process holds now (Linux
// 4.0 on), so that a growth is measured from here and not hidden under an
// earlier benchmark's peak; returns the mark, in kB.
qint64 peakFromNowKb()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    f.close();
    return peakKb();
}

// Six uploads whose services answer with a proxy's page (arg 0) or 50 MB
// (arg 1): the time until all six wait again, and the heartbeat meanwhile.
void BM_UnreadableRepliesAreGivenUp(benchmark::State& state)
{
    test::ScriptedServer server;
    server.start();
    const QString mode = state.range(0) == 0 ? QStringLiteral("proxy") : QStringLiteral("huge");
    for (const char* s : {"eqsl", "hrdlog", "qrzlog", "hamqth", "qsldesk", "clublog"})
        server.setMode(QString::fromLatin1(s), mode);
    double worst = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        Outbox outbox(dir.filePath(QStringLiteral("Uploads.db")));
        UploadSender sender(outbox);
        const QString base = server.base();
        sender.setAccounts([base] { return accounts(base); });
        int waiting = 0;
        QObject::connect(&sender, &UploadSender::waiting, [&](const OutboxEntry&, const QString&) { ++waiting; });
        for (int i = 0; i < UploadServiceCount; ++i)
            outbox.add(entry(UploadService(i), i));
        QElapsedTimer beat;
        qint64 longest = 0;
        QTimer heartbeat;
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] { longest = std::max(longest, beat.restart()); });
        beat.start();
        heartbeat.start();
        sender.kick();
        while (waiting < UploadServiceCount)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        heartbeat.stop();
        worst = std::max(worst, double(longest));
        if (outbox.count() != UploadServiceCount)
            state.SkipWithError("an upload left the outbox");
    }
    state.counters["longest_gap_ms"] = worst;
}
BENCHMARK(BM_UnreadableRepliesAreGivenUp)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// A HamQTH look-up answered with a 900 KB record (arg 0) or 200 MB (arg 1):
// the time to the listing, the heartbeat's longest gap and the growth of the
// process.
void BM_OversizedCallbookRecord(benchmark::State& state)
{
    test::ScriptedServer server;
    server.start();
    server.setMode(QStringLiteral("hamqthxml"), state.range(0) == 0 ? QStringLiteral("big") : QStringLiteral("huge200"));
    double worst = 0;
    qint64 grown = 0;
    for (auto _ : state) {
        CallbookLookup lookup;
        const QString base = server.base();
        lookup.setAccounts([base] {
            CallbookAccounts a;
            a.hamQthUser = QStringLiteral("G4ABC");
            a.hamQthPassword = QStringLiteral("pw");
            a.hamQthUrl = QUrl(base);
            return a;
        });
        QString listing;
        bool done = false;
        QObject::connect(&lookup, &CallbookLookup::text, [&](const QString& t, bool) { listing = t; });
        QObject::connect(&lookup, &CallbookLookup::finished, [&] { done = true; });
        const qint64 before = peakFromNowKb();
        QElapsedTimer beat;
        qint64 longest = 0;
        QTimer heartbeat;
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] { longest = std::max(longest, beat.restart()); });
        beat.start();
        heartbeat.start();
        lookup.lookUp(CallbookLookup::Source::HamQTH, QStringLiteral("DL1ABC"));
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        heartbeat.stop();
        worst = std::max(worst, double(longest));
        grown = std::max(grown, peakKb() - before);
        if (!listing.contains(state.range(0) == 0 ? QStringLiteral("Berlin") : QStringLiteral("more than 1 MB")))
            state.SkipWithError("the listing is not what the record holds");
    }
    state.counters["longest_gap_ms"] = worst;
    state.counters["grown_kB"] = double(grown);
}
BENCHMARK(BM_OversizedCallbookRecord)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

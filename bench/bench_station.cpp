// bench_station: figures for the keyer and rotator links on socat ptys.
//   keyer:   2,000 characters, the keyer's idle status C0 to the next byte on
//            the line (p50/p99/max ms), the keyer answering C0 at once;
//   rotator: 1,000 "AZ=" replies at 9600 baud, last byte to needle (p50/p99/max);
//   heartbeat: a 1 ms timer's longest gap while the keyer activates, a port
//            fails to open and a pty closes under an open link.
#include "rig/PtyPair.h"

#include "settings/SettingsStore.h"
#include "station/rotator/RotatorLink.h"
#include "station/winkey/KeyerFeed.h"
#include "station/winkey/WinkeyLink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace qv;

namespace {

bool runUntil(const std::function<bool()>& pred, int ms)
{
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (pred())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    check.start();
    if (!pred())
        loop.exec();
    return pred();
}

void report(const char* what, std::vector<double> v)
{
    if (v.empty()) {
        std::printf("%-34s no samples\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))]; };
    std::printf("%-34s n=%zu p50=%.2f ms p99=%.2f ms max=%.2f ms\n", what, v.size(), at(0.5), at(0.99), v.back());
}

// The user-interface thread's pulse: the longest gap between 1 ms ticks.
struct Heartbeat {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    Heartbeat()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - last);
            last = now;
        });
    }
    void start()
    {
        clock.start();
        last = 0;
        worst = 0;
        timer.start();
    }
    double worstMs() const { return worst / 1e6; }
};

void keyerRun(Heartbeat& beat)
{
    PtyPair line;
    SetINIValue(line.rigEnd(), QStringLiteral("COM4"), QStringLiteral("COMPORTS"));
    QSerialPort wk;
    wk.setPortName(line.radioEnd());
    wk.setBaudRate(1200);
    wk.open(QIODevice::ReadWrite);
    QElapsedTimer clock;
    clock.start();
    qint64 idleAt = -1;
    std::vector<double> gaps;
    int keyedCount = 0;
    bool setupDone = false;
    QObject::connect(&wk, &QSerialPort::readyRead, [&] {
        const QByteArray b = wk.readAll();
        for (char c : b) {
            if (!setupDone || quint8(c) < 0x20)
                continue;
            if (idleAt >= 0)
                gaps.push_back((clock.nsecsElapsed() - idleAt) / 1e6);
            ++keyedCount;
            // Keyed at once: idle again.
            idleAt = clock.nsecsElapsed();
            wk.write(QByteArray("\xC0", 1));
        }
    });
    winkey::WinkeyLink link;
    winkey::KeyerFeed feed;
    QString box;
    for (int i = 0; i < 400; ++i)
        box += QStringLiteral("TEST ");
    beat.start();
    link.setCommport(4, winkey::WinkeySetup{});
    runUntil([&] { return link.active(); }, 5000);
    const double activation = beat.worstMs();
    setupDone = true;
    // The window's idle handling: one feed step and one character per C0.
    winkey::KeyerFeed::Context c;
    c.sendBox = box;
    QObject::connect(&link, &winkey::WinkeyLink::status, [&](const winkey::Status& s) {
        if (s.kind != winkey::Status::Kind::Idle)
            return;
        feed.feedStep(c);
        if (const std::optional<QChar> ch = feed.characterStep())
            link.write(QByteArray(1, char(ch->unicode())));
    });
    feed.feedStep(c);
    link.write(QByteArray(1, char(feed.characterStep()->unicode())));
    runUntil([&] { return keyedCount >= 2000; }, 120000);
    report("keyer C0 to next byte", gaps);
    std::printf("%-34s %.2f ms\n", "heartbeat gap, keyer activating", activation);
    beat.start();
    line.close();
    runUntil([&] { return !link.portOpen(); }, 5000);
    runUntil([] { return false; }, 200);
    std::printf("%-34s %.2f ms\n", "heartbeat gap, keyer pty closed", beat.worstMs());
}

void rotatorRun(Heartbeat& beat)
{
    PtyPair line;
    SetINIValue(line.rigEnd(), QStringLiteral("COM5"), QStringLiteral("COMPORTS"));
    QSerialPort controller;
    controller.setPortName(line.radioEnd());
    controller.setBaudRate(9600);
    controller.open(QIODevice::ReadWrite);
    rotator::RotatorLink link;
    link.setType(QStringLiteral("GS-232B"));
    link.setPollingPeriod(2000);
    link.SetComport(5);
    runUntil([&] { return link.portOpen(); }, 5000);
    QElapsedTimer clock;
    clock.start();
    qint64 sentAt = 0;
    std::vector<double> lat;
    int shown = 0;
    QObject::connect(&link, &rotator::RotatorLink::needleMoved, [&](double) {
        lat.push_back((clock.nsecsElapsed() - sentAt) / 1e6);
        ++shown;
    });
    beat.start();
    for (int i = 0; i < 1000; ++i) {
        const int before = shown;
        controller.write(QStringLiteral("AZ=%1\r").arg(i % 360, 3, 10, QLatin1Char('0')).toLatin1());
        controller.waitForBytesWritten(100);
        sentAt = clock.nsecsElapsed();
        // 7 bytes at 9600 baud.
        runUntil([&] { return shown > before; }, 1000);
    }
    report("rotator reply to needle", lat);
    std::printf("%-34s %.2f ms\n", "heartbeat gap, 1000 replies", beat.worstMs());
    beat.start();
    rotator::RotatorLink failing;
    failing.setType(QStringLiteral("GS-232A"));
    failing.SetComport(35);
    runUntil([&] { return failing.portFailed(); }, 5000);
    runUntil([] { return false; }, 200);
    std::printf("%-34s %.2f ms\n", "heartbeat gap, port failing", beat.worstMs());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Heartbeat beat;
    keyerRun(beat);
    rotatorRun(beat);
    return 0;
}

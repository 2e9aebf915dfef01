// bench_station: figures for the keyer and rotator links on ptys.
//   keyer:   the keyer window sending 2,000 characters to a scripted keyer that
//            answers host open with its version, as a real one does, and each
//            character with its idle status C0 at once: C0 to the next byte on
//            the line (p50/p99/max ms), and the time to the keyer active;
//   rotator: 1,000 "AZ=" replies at 9600 baud, last byte to needle (p50/p99/max);
//   heartbeat: a 1 ms timer's longest gap while the keyer activates, a port
//            fails to open and a pty closes under an open keyer, and while
//            nothing happens at all (what the machine's load alone costs).
// The scripted keyer runs on a thread of its own and the ptys are held by hand
// (station/RawPty.h), so that the figures are the program's alone: nothing of
// the far end waits on the user-interface thread.
#include "station/RawPty.h"
#include "support/Heartbeat.h"

#include "settings/SettingsStore.h"
#include "station/rotator/RotatorLink.h"
#include "station/ui/WinkeyWindow.h"
#include "EventLoopWaits.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <time.h>

using namespace qv;
using qv::bench::runUntil;
using qv::test::Heartbeat;

namespace {

// CPU time the calling thread has used, in ms: what the user-interface thread
// itself spends, whatever the machine's load.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void report(const char* what, std::vector<double> v)
{
    if (v.empty()) {
        std::printf("%-36s no samples\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))]; };
    std::printf("%-36s n=%zu p50=%.2f ms p99=%.2f ms max=%.2f ms\n", what, v.size(), at(0.5), at(0.99), v.back());
}

// The arguments each WinKey command byte takes (-1: no command, a character
// to key), after K1EL's host protocol; what the window writes is read as the
// keyer reads it, so that an argument byte is never taken for a command.
int argumentsOf(quint8 command)
{
    switch (command) {
    case 0x00: return 1;
    case 0x04: return 2;
    case 0x05: return 3;
    case 0x0A: case 0x1E: return 0;
    case 0x01: case 0x02: case 0x03: case 0x06: case 0x07: case 0x09: case 0x0B: case 0x0C: case 0x0D:
    case 0x0E: case 0x0F: case 0x10: case 0x11: case 0x12: case 0x13: case 0x14: case 0x15: case 0x16:
    case 0x17: case 0x18: case 0x19: case 0x1A: case 0x1B: case 0x1C: case 0x1D: case 0x1F: return 1;
    default: return -1;
    }
}

// A WinKey that keys each character at once: host open (00 02) is answered
// with its version byte, as a real keyer does; every character heard is
// answered by C0 (idle), and the time from that C0 to the next byte counted.
// On `pull` it says `farewell` as echo and hangs the line up right after.
class FastKeyer {
public:
    explicit FastKeyer(test::RawPty& pty) : pty_(pty), thread_([this] { run(); }) {}
    ~FastKeyer()
    {
        stop_ = true;
        thread_.join();
    }
    // WinKey 2.3, the version byte a WK2 answers host open with.
    static constexpr char kVersion = 23;
    std::atomic<bool> opened{false};   // host open heard and answered
    std::atomic<bool> counting{false};
    std::atomic<int> keyed{0};
    std::atomic<bool> pulled{false};
    void pull(const QByteArray& farewell)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            farewell_ = farewell;
        }
        pull_ = true;
    }
    std::vector<double> gaps()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return gaps_;
    }

private:
    void run()
    {
        QElapsedTimer clock;
        clock.start();
        qint64 idleAt = -1;
        while (!stop_ && !pulled) {
            if (pull_) {
                QByteArray words;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    words = farewell_;
                }
                pty_.write(words.constData(), size_t(words.size()));
                // The program's time to read them (a pty hands written bytes
                // over a moment later), then the line goes.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                pty_.hangUp();
                pulled = true;
                return;
            }
            pending_ += pty_.read(10);
            while (!pending_.isEmpty()) {
                const quint8 c = quint8(pending_.at(0));
                const int arguments = argumentsOf(c);
                if (arguments >= 0) {
                    if (pending_.size() < 1 + arguments)
                        break;
                    if (c == 0x00 && quint8(pending_.at(1)) == 0x02) {
                        pty_.write(&kVersion, 1);
                        opened = true;
                    }
                    pending_.remove(0, 1 + arguments);
                    continue;
                }
                pending_.remove(0, 1);
                if (!counting || c >= 0x80)
                    continue;
                const qint64 now = clock.nsecsElapsed();
                if (idleAt >= 0) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    gaps_.push_back((now - idleAt) / 1e6);
                }
                ++keyed;
                pty_.write("\xC0", 1);
                idleAt = clock.nsecsElapsed();
            }
        }
    }

    test::RawPty& pty_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> pull_{false};
    std::mutex mutex_;
    QByteArray pending_;   // a command whose arguments are still on their way
    QByteArray farewell_;
    std::vector<double> gaps_;
    std::thread thread_;
};

void keyerRun(Heartbeat& beat)
{
    test::RawPty pty;
    if (!pty.ok()) {
        std::printf("keyer: no pty\n");
        return;
    }
    SetINIValue(pty.device(), QStringLiteral("COM4"), QStringLiteral("COMPORTS"));
    SetINIValue(QStringLiteral("4"), QStringLiteral("Comport"), QStringLiteral("WINKEY"));
    FastKeyer keyer(pty);
    // The window is built and shown first: what is measured is its loading
    // (the settings into the boxes, the port opened) and the keyer's activation
    // with its pauses on the line.
    WinkeyWindow window{WinkeyWindow::Entry{}};
    window.show();
    runUntil([] { return false; }, 100);
    beat.restart();
    QElapsedTimer loading;
    loading.start();
    window.Form_Load();
    const double loadMs = loading.nsecsElapsed() / 1e6;
    // The activation's own pauses on the line take 900 ms; the keyer is
    // active once its answer to host open came after the set-up.
    runUntil([&] { return window.link().active() || !window.link().portError().isEmpty(); }, 10000);
    const double activeAfterMs = loading.nsecsElapsed() / 1e6;
    const double activation = beat.longestGapMsExact();
    if (!window.link().active())
        std::printf("keyer not active (host open %s): %s\n", keyer.opened ? "answered" : "never heard",
                    window.windowTitle().toLocal8Bit().constData());
    auto* send = window.findChild<QLineEdit*>(QStringLiteral("txtSend"));
    auto* sendButton = window.findChild<QPushButton*>(QStringLiteral("Command1"));
    QString box;
    for (int i = 0; i < 400; ++i)
        box += QStringLiteral("TEST ");
    QTest::mouseClick(send, Qt::LeftButton);
    QTest::keyClicks(send, box);
    keyer.counting = true;
    beat.restart();
    const double cpuBefore = threadCpuMs();
    QTest::mouseClick(sendButton, Qt::LeftButton);
    runUntil([&] { return keyer.keyed >= 2000 || !window.link().portOpen(); }, 120000);
    const double sending = beat.longestGapMsExact();
    const double cpuPerCharacter = (threadCpuMs() - cpuBefore) / std::max(1, int(keyer.keyed)) * 1000;
    if (keyer.keyed < 2000)
        std::printf("keyer stopped after %d characters: %s\n", int(keyer.keyed), window.windowTitle().toLocal8Bit().constData());
    QTest::mouseClick(sendButton, Qt::LeftButton);
    report("keyer C0 to next byte", keyer.gaps());
    std::printf("%-36s %.0f ms (version %d)\n", "keyer active after", activeAfterMs, window.link().version());
    std::printf("%-36s %.2f ms (Form_Load %.2f ms of it)\n", "heartbeat gap, keyer activating", activation, loadMs);
    std::printf("%-36s %.2f ms\n", "heartbeat gap, keyer sending", sending);
    // The heartbeat's own ticks are in it too: about a thousand a second.
    std::printf("%-36s %.1f us\n", "UI thread CPU per character keyed", cpuPerCharacter);

    // The line pulled right after the keyer's last words.
    keyer.counting = false;
    auto* receive = window.findChild<QPlainTextEdit*>(QStringLiteral("txtReceive"));
    const QByteArray farewell = "TU 73 DE G4ABC SK";
    runUntil([] { return false; }, 200);
    beat.restart();
    const double cpuBeforePull = threadCpuMs();
    keyer.pull(farewell);
    runUntil([&] { return window.windowTitle().startsWith(QLatin1String("WK Error")); }, 5000);
    const double cpuPull = threadCpuMs() - cpuBeforePull;
    runUntil([] { return false; }, 200);
    const double pulled = beat.longestGapMsExact();
    std::printf("%-36s %.2f ms (%s; the keyer's last words %s)\n", "heartbeat gap, keyer pty closed", pulled,
                window.windowTitle().toLocal8Bit().constData(),
                receive->toPlainText().endsWith(QString::fromLatin1(farewell)) ? "all shown" : "NOT all shown");
    // From the last words to the caption, the heartbeat's ticks included.
    std::printf("%-36s %.2f ms\n", "UI thread CPU, keyer pty closed", cpuPull);
    if (!receive->toPlainText().endsWith(QString::fromLatin1(farewell)))
        std::printf("  the receive box ends: [%s]\n", receive->toPlainText().right(40).toLocal8Bit().constData());
    window.close();
}

void rotatorRun(Heartbeat& beat)
{
    test::RawPty pty;
    if (!pty.ok()) {
        std::printf("rotator: no pty\n");
        return;
    }
    SetINIValue(pty.device(), QStringLiteral("COM5"), QStringLiteral("COMPORTS"));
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
    beat.restart();
    for (int i = 0; i < 1000; ++i) {
        const int before = shown;
        const QByteArray reply = QStringLiteral("AZ=%1\r").arg(i % 360, 3, 10, QLatin1Char('0')).toLatin1();
        // 7 bytes at 9600 baud: their last byte is on the line once written.
        pty.write(reply.constData(), size_t(reply.size()));
        sentAt = clock.nsecsElapsed();
        runUntil([&] { return shown > before; }, 1000);
    }
    report("rotator reply to needle", lat);
    std::printf("%-36s %.2f ms\n", "heartbeat gap, 1000 replies", beat.longestGapMsExact());
    beat.restart();
    rotator::RotatorLink failing;
    failing.setType(QStringLiteral("GS-232A"));
    failing.SetComport(35);
    runUntil([&] { return failing.portFailed(); }, 5000);
    runUntil([] { return false; }, 200);
    std::printf("%-36s %.2f ms\n", "heartbeat gap, port failing", beat.longestGapMsExact());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The figures go with the machine's load.
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("%-36s %s", "load average", load.readLine().constData());
    Heartbeat beat;
    // The machine's own share: the longest gap while nothing happens at all.
    beat.restart();
    runUntil([] { return false; }, 500);
    std::printf("%-36s %.2f ms\n", "heartbeat gap, nothing happening", beat.longestGapMsExact());
    keyerRun(beat);
    rotatorRun(beat);
    return 0;
}

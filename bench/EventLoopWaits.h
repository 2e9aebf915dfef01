#pragma once
// Waits that run the program's own event loop, for the benchmarks.
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace qv::bench {

// The program's own event loop until pred holds (checked each millisecond) or
// ms pass. QTest's waits sleep 10 ms between checks, which would be measured
// as the program's time and hold a heartbeat up.
inline bool runUntil(const std::function<bool()>& pred, int ms)
{
    if (pred())
        return true;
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
    loop.exec();
    return pred();
}

// The program's own event loop for ms.
inline void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace qv::bench

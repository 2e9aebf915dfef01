#include "convert/SystemWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace qv {

void WaitSeconds(double& seconds)
{
    if (seconds == 0)
        seconds = 0.5;
    const double ms = std::isfinite(seconds) ? seconds * 1000.0 : 0.0;
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // A day at most: a broken value must not freeze the program for good.
    const int total = static_cast<int>(std::min(ms, 86400000.0));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(total);
    // Ends early only when the program quits (every event loop is told to leave).
    loop.exec(QEventLoop::AllEvents);
}

} // namespace qv

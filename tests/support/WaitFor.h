#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace qv::test {

// Runs the event loop until the condition holds or the time is up (a peer's
// answer arrives through the event loop).
template <class Pred>
bool waitFor(Pred pred, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace qv::test

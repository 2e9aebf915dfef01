#pragma once

#include <QEventLoop>
#include <QThread>

#include <functional>

namespace qv {

// Runs the work on a thread of its own while the event loop keeps turning
// (the clock ticks, windows repaint; the operator's input waits), so a long
// read or print never holds the screen still.
inline void runAside(const std::function<void()>& work)
{
    QEventLoop loop;
    QThread* thread = QThread::create(work);
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    delete thread;
}

} // namespace qv

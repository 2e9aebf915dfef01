#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace qv::test {

// The user-interface thread's pulse: a 1 ms timer that notes the longest gap
// between two beats, i.e. the longest time the program could not answer. A
// stall still going on when it is read counts too.
class Heartbeat {
public:
    Heartbeat()
    {
        beat_.setTimerType(Qt::PreciseTimer);
        beat_.setInterval(1);
        QObject::connect(&beat_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        clock_.start();
        beat_.start();
    }
    qint64 longestGapMs() const { return std::max(longest_, clock_.elapsed() - last_); }

private:
    QTimer beat_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

} // namespace qv::test

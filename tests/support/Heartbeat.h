#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace qv::test {

// The user-interface thread's pulse: a 1 ms timer that notes the longest gap
// between two beats, i.e. the longest time the program could not answer. A
// stall still going on when it is read counts too. The tests and the
// benchmarks both read it.
class Heartbeat {
public:
    Heartbeat()
    {
        beat_.setTimerType(Qt::PreciseTimer);
        beat_.setInterval(1);
        QObject::connect(&beat_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        restart();
    }
    // Forgets the gaps so far: the pulse is taken again from now.
    void restart()
    {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        beat_.start();
    }
    qint64 longestGapMs() const { return longestGapNs() / 1000000; }
    // To the fraction of a millisecond, for a benchmark's figures.
    double longestGapMsExact() const { return double(longestGapNs()) / 1e6; }

private:
    qint64 longestGapNs() const { return std::max(longest_, clock_.nsecsElapsed() - last_); }

    QTimer beat_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

} // namespace qv::test

#pragma once
// What the benchmarks of the running program share: the program, first started
// once, the event-loop waits, and the main of a benchmark with a program of
// its own.
#include "BenchProgram.h"
#include "EventLoopWaits.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <memory>

namespace qv::bench {

// The program from an empty program folder, first started once; the frame is
// started by each benchmark as it needs it.
inline BenchProgram& startedProgram()
{
    static BenchProgram p;
    static bool started = false;
    if (!started) {
        started = true;
        p.firstStart();
    }
    return p;
}

// A benchmark's own program (a BenchProgram set up its way), built on first use.
template <class P>
std::unique_ptr<P>& programHolder()
{
    static std::unique_ptr<P> p;
    return p;
}

template <class P>
P& programOf()
{
    std::unique_ptr<P>& p = programHolder<P>();
    if (!p)
        p = std::make_unique<P>();
    return *p;
}

// The main of such a benchmark: offscreen, the program (its log, lists and
// windows) built before any timing, its frame stopped while the application
// still stands.
template <class P>
int runWithProgram(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    programOf<P>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    programOf<P>().stopFrame();
    programHolder<P>().reset();
    return 0;
}

} // namespace qv::bench

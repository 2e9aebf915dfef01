#pragma once
// What the benchmarks of the running program share: the program, first started
// once, and the event-loop waits.
#include "BenchProgram.h"
#include "EventLoopWaits.h"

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

} // namespace qv::bench

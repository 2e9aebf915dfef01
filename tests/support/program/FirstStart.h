#pragma once

// The first start in a new program folder, as a test's set-up needs it before
// the start it drives: the wizard's questions answered, the log and its
// registers made, the program closed again. What the next start reads is left
// on disk, and nothing of this start in the process, as a new process begins.
#include "FirstRun.h"

namespace qv::test {

inline void firstStartAndClose()
{
    auto first = startProgram();
    closeFrame(*first);
    freshRun();
}

} // namespace qv::test

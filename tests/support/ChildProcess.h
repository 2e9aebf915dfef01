#pragma once

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

namespace qv::test {

// A helper process of a test (a scripted peer, socat's serial line) ends with
// the test's process, also when that one crashes or a timeout kills it: no
// node or line is left running behind a failed test.
inline void endWithTheTest(QProcess& process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace qv::test

// Apart from FirstRun.cpp: a test program that builds the frame with services
// of its own links none of the other subsystems' wiring.
#include "FirstRun.h"

#include "app/StartupServices.h"

namespace qv::test {

std::unique_ptr<LogMdi> startProgram(const std::function<void()>& settingsRead)
{
    return startFrame(frameServices(), settingsRead);
}

} // namespace qv::test

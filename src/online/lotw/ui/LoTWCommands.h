#pragma once

namespace qv {

class LogMdi;

// Gives the frame's "LoTW Manager" entry its window.
void installLoTWCommands(LogMdi& frame);

} // namespace qv

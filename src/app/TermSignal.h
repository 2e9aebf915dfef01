#pragma once

namespace qv {

class LogMdi;

// A plain kill (SIGTERM) or a lost terminal (SIGHUP) ends the program as the
// scripted quit does: nothing is asked, the settings are written, and the QSO
// being typed is not stored, its call kept in the error log. The signal only
// wakes the event loop (a byte down a pipe); the frame closes from there.
// The last frame given is the one closed.
void endOnTermSignal(LogMdi* frame);

} // namespace qv

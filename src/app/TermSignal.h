#pragma once

namespace qv {

class LogMdi;

// A plain kill (SIGTERM) or a lost terminal (SIGHUP) ends the program as the
// scripted quit does: nothing is asked, the settings are written, the log is
// closed, and the QSO being typed is not stored, its call kept in the error
// log. The signal only wakes the event loop (a byte down a pipe).
//
// A signal may come while a question or a modal window is open, deep in the
// code that asked it. The frame is not closed from there: its windows would
// go while that code still holds them. Instead every question from then on is
// answered unshown (the error log keeps it), every event loop is left, each
// open question returning as cancelled, and the frame's quit runs once the
// program's own loop has returned, with nothing of the windows on the stack.
// The last frame given is the one closed.
void endOnTermSignal(LogMdi* frame);

// Called when the program's event loop has returned. When a signal ended it
// and the frame's quit is still to run, runs it and returns true: the event
// loop must then run once more for the quit's last steps.
bool quitAfterTermSignal(LogMdi* frame);

} // namespace qv

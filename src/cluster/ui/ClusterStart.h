#pragma once

namespace qv {

class LogMdi;

// Opens cluster window 1 or 2 in the frame (or brings it to the front) and the
// telnet window that feeds it.
void showClusterWindow(LogMdi& frame, int which);
// Opens the telnet window (or brings it to the front).
void showTelnetWindow(LogMdi& frame);
// The shared pop-up menu's copy and return items reach the cluster window that
// filled the menu.
void clusterPopUpChosen(const QString& item);

} // namespace qv

#pragma once

#include <QString>

class QMainWindow;
class QMdiArea;

namespace qv {

// "Show Missing Windows": the frame and each open window it knows of put back
// into one known layout (normal state, a fixed place, some a fixed size),
// for windows moved off screen or shrunk out of sight. Asks first; false when
// the operator says no.
bool mnuWindowsLost_Click(QMainWindow& frame, QMdiArea& area);

// The reset without the question.
void RestoreWindows(QMainWindow& frame, QMdiArea& area);

} // namespace qv

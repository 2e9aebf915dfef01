#pragma once

#include <functional>

class QWidget;

namespace qv {

// Ctrl+A and Ctrl+R on the log and search pages turn the antenna as they do
// in the entry window: through the page's own hook when the rotator set one,
// else through the program's rotator; with no rotator at all the frame's
// status line says so (no box to click away in the middle of a QSO).
void rotateFromPage(QWidget* page, const std::function<void()>& pageHook);

} // namespace qv

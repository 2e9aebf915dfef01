#pragma once

#include <QRect>

namespace qv {

class LogForm;

// The part of the screen the entry window's QSO boxes take (the fifteen boxes
// that are shown, together); an empty rectangle when none is shown. Windows
// that pop up while a QSO is typed stand beside it, never over it.
QRect entryBoxesArea(const LogForm* form);

} // namespace qv

#pragma once

#include <QObject>

class QMainWindow;
class QWidget;

namespace qv {

// Keeps the frame's menu bar and toolbar in sight: a window of its own that the
// frame owns (or that the frame was told of, detached windows included) and
// that would open over them (where no window manager places it,
// a window stands where it was put, often at the screen's top-left corner) is
// moved down into the frame's client area as it is shown, its left kept, and
// every such window is kept inside the screen, its frame included (once more
// when the window manager has framed it). Dialogs and pop-ups keep their places.
// A child window of the frame's area it watches opens clear of those windows.
class OwnWindowPlacer : public QObject {
public:
    explicit OwnWindowPlacer(QMainWindow* frame);

    // True when the window, where it stands, covers the frame's menu bar or
    // its main toolbar.
    bool coversFrameBars(const QWidget* window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow* frame_;
};

} // namespace qv

#pragma once

#include <QLabel>

namespace qv {

// A message line of the entry window: its text wraps within the width the
// window gives it and never asks for more, so a long line (an upload's reply,
// a path) leaves the window's size alone. A word longer than the line (an
// address) is cut at its edge; the pointer held over the line then shows the
// whole text.
class WrappedLine : public QLabel {
public:
    explicit WrappedLine(const QString& name, QWidget* parent = nullptr);

    // True when some word of the text is wider than the line shows.
    bool cutsAWord() const;

protected:
    bool event(QEvent* e) override;
};

} // namespace qv

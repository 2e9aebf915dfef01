#pragma once

#include <QWidget>

class QToolButton;

namespace qv::rig {

// A vertical pair of arrow buttons (the spin control of the rig windows); the
// arrows are `<name>_Up` and `<name>_Down`.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(const QString& name, QWidget* parent);
    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

Q_SIGNALS:
    void upClicked();
    void downClicked();

private:
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace qv::rig

#pragma once

#include <QObject>
#include <QPointer>

class QMdiSubWindow;
class QWidget;

namespace qv {

// Keeps LogFormActive (logContext()) true while the log-entry window is the
// window the operator works in: inside the frame its MDI frame's active state,
// on its own the window's activation. Focus in one of its fields sets it too.
// The window's function keys act only while it is set.
class FormActivation : public QObject {
    Q_OBJECT
public:
    explicit FormActivation(QWidget* form);

    // A field of the window took the focus.
    static void focused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followFrame();

    QWidget* form_;
    QPointer<QMdiSubWindow> frame_;
};

} // namespace qv

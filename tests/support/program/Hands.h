#pragma once

// What an operator's hands do in the running program: a click into a box (its
// window activated as a window manager would), a box's text taken away with the
// keys and typed anew, an entry picked from an open list, a button clicked.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>

#include "support/program/TypeKeys.h"

namespace qv::test {

// What a window manager does that the test platform (which has none) leaves
// undone: it makes a window the active one, on a click into it, or when a
// menu opened from it closes and the keyboard goes back to it.
inline void activatedByWindowManager(QWidget* window)
{
    ASSERT_NE(window, nullptr);
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
}

// A click into a window that is not the active one makes it active first.
inline void activatedByClick(QWidget* w)
{
    ASSERT_NO_FATAL_FAILURE(activatedByWindowManager(w->window()));
}

// A left click at a place of a widget, its window activated by the click.
inline void clickAt(QWidget* w, QPoint pos)
{
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString() << " is not shown";
    ASSERT_NO_FATAL_FAILURE(activatedByClick(w));
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
}

// A spot of a window where a click lands on nothing that acts on it: the
// window's own background, a plain label or its status line. Looked for from
// the foot up, so a frame with a status line is clicked there and not in one
// of its child windows. Null when none is found.
inline std::optional<QPoint> bareSpot(QWidget* window)
{
    for (int y = window->height() - 2; y > 0; y -= 4)
        for (int x = 2; x < window->width() - 1; x += 4) {
            const QWidget* at = window->childAt(x, y);
            const auto* label = qobject_cast<const QLabel*>(at);
            if (!at || qobject_cast<const QStatusBar*>(at)
                || (label && label->textInteractionFlags() == Qt::NoTextInteraction && !label->buddy()
                    && !label->openExternalLinks()))
                return QPoint(x, y);
        }
    return std::nullopt;
}

// The operator's click on a bare spot of a window (see bareSpot), which
// makes it the active window.
inline void clickWindow(QWidget* window)
{
    ASSERT_NE(window, nullptr);
    window = window->window();
    ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString() << " is not shown";
    const std::optional<QPoint> at = bareSpot(window);
    ASSERT_TRUE(at.has_value()) << window->objectName().toStdString() << " has no bare spot to click";
    ASSERT_NO_FATAL_FAILURE(clickAt(window, *at));
    ASSERT_TRUE(window->isActiveWindow()) << window->objectName().toStdString();
}

// A click into a box, as the operator moves the focus with the mouse.
inline void clickInto(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString() << " is not shown";
    ASSERT_NO_FATAL_FAILURE(activatedByClick(w));
    // An editable list box takes the click in its line.
    QWidget* target = w;
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        target = combo->lineEdit();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, target->height() / 2));
    ASSERT_TRUE(QApplication::focusWidget() == w || QApplication::focusWidget() == target)
        << w->objectName().toStdString() << " did not take the focus";
}

// Clicks into a box, selects what it holds with the keys (Home, Shift+End: the
// entry window keeps Ctrl+Home and Ctrl+End for the first and last QSO) and
// types the text over it.
inline void retype(QWidget* box, const QString& text)
{
    ASSERT_NO_FATAL_FAILURE(clickInto(box));
    QWidget* keys = QApplication::focusWidget();
    // A box of many lines is taken whole with Ctrl+Home, Ctrl+Shift+End.
    const bool lines = box->inherits("QTextEdit") || box->inherits("QPlainTextEdit");
    const Qt::KeyboardModifiers whole = lines ? Qt::ControlModifier : Qt::NoModifier;
    QTest::keyClick(keys, Qt::Key_Home, whole);
    QTest::keyClick(keys, Qt::Key_End, whole | Qt::ShiftModifier);
    // The first key typed replaces the selection; an empty box is made by Delete.
    if (text.isEmpty())
        QTest::keyClick(keys, Qt::Key_Delete);
    else
        typeText(keys, text);
}

// Retypes a box and leaves it with Tab, as the operator moves on.
inline void retypeAndLeave(QWidget* box, const QString& text)
{
    ASSERT_NO_FATAL_FAILURE(retype(box, text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// Opens a list box with a click and clicks its entry at the row.
inline void pickRow(QComboBox* box, int index)
{
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(index >= 0 && index < box->count()) << box->objectName().toStdString() << " has no row " << index;
    ASSERT_TRUE(box->isVisible()) << box->objectName().toStdString() << " is not shown";
    ASSERT_NO_FATAL_FAILURE(activatedByClick(box));
    // An editable list opens from its arrow, at the right-hand end.
    const QPoint at = box->isEditable() ? QPoint(box->width() - 6, box->height() / 2)
                                        : QPoint(box->width() / 2, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, {}, at);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 2000)) << box->objectName().toStdString();
    // A list that has just opened takes no release for a double-click's time
    // (the release of the click that opened it); a hand waits as long. The
    // list's clock for that time runs on events: the wait can end with it due
    // but not yet run (a loaded machine oversleeps the wait's last pause), and
    // the click would then pass unseen. Events run once more after the wait.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QCoreApplication::processEvents();
    const QModelIndex row = box->model()->index(index, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(row);
    const QRect r = list->visualRect(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, 2000));
}

// Opens a list box with a click and clicks the entry with the text.
inline void pickFromList(QComboBox* box, const QString& text)
{
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << box->objectName().toStdString() << " has no " << text.toStdString();
    ASSERT_NO_FATAL_FAILURE(pickRow(box, index));
}

// A click on a button, a tick box or a radio button where its text is.
inline void press(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString() << " is not shown";
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString() << " is greyed";
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(qMin(b->width() / 2, 8), b->height() / 2));
}

// A double-click as the window system delivers it: two presses at one place
// of the screen within the double-click time, the program running between
// them. What the first click does is done before the second comes, and the
// second goes to whatever then lies under the pointer.
inline void doubleClickOnScreen(QWidget* w, QPoint pos)
{
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString() << " is not shown";
    QWindow* window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint global = w->mapToGlobal(pos);
    const QPointF at = window->mapFromGlobal(global);
    const int gap = QApplication::doubleClickInterval() / 4;
    int& clock = QTest::lastMouseTimestamp;
    clock += QTest::mouseDoubleClickInterval;   // apart from any click before
    for (int click = 0; click < 2; ++click) {
        qt_handleMouseEvent(window, at, QPointF(global), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {},
                            clock);
        qt_handleMouseEvent(window, at, QPointF(global), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                            ++clock);
        if (click == 0) {
            QTest::qWait(gap);
            clock += gap;
        }
    }
    clock += QTest::mouseDoubleClickInterval;   // nor joined to a click after
    QCoreApplication::processEvents();
}

// A right click on the first row of a grid, as on the log page; the pop-up it
// raises is closed again without a choice.
inline void rightClickFirstRowAndCloseItsMenu(QAbstractItemView* grid)
{
    QTimer::singleShot(100, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    const QPoint at = grid->visualRect(grid->model()->index(0, 0)).center();
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
    QTest::qWait(200);
}

} // namespace qv::test

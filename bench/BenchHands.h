#pragma once
// What an operator's hands do in the running program, for the benchmarks
// (the tests' own hands report to the test framework, which a benchmark does
// not have): a click into a box, its text taken with the keys and typed over,
// a button clicked, a menu entry chosen with the mouse. Each says false, and
// why on standard error, when the hand found nothing to act on.
#include "EventLoopWaits.h"
#include "mainwindow/LogMdi.h"
#include "../tests/support/program/MenuPath.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QToolBar>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace qv::bench {

inline bool handMissed(const char* what, const QString& name)
{
    std::fprintf(stderr, "hand: %s %s\n", what, qPrintable(name));
    return false;
}

// A click into a box, its window activated first as a window manager would.
inline bool clickInto(QWidget* w)
{
    if (!w || !w->isVisible())
        return handMissed("not shown:", w ? w->objectName() : QStringLiteral("(none)"));
    if (!w->window()->isActiveWindow()) {
        w->window()->activateWindow();
        QApplication::setActiveWindow(w->window());
        runUntil([w] { return w->window()->isActiveWindow(); }, 2000);
    }
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    if (QApplication::focusWidget() != w)
        return handMissed("did not take the focus:", w->objectName());
    return true;
}

// Clicks into a line box, takes its text with Home, Shift+End and types over it.
inline bool retype(QLineEdit* box, const QString& text)
{
    if (!clickInto(box))
        return false;
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
    return true;
}

// A click on a button or tick box where its text is.
inline bool press(QAbstractButton* b)
{
    if (!b || !b->isVisible() || !b->isEnabled())
        return handMissed("cannot press", b ? b->objectName() : QStringLiteral("(none)"));
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(qMin(b->width() / 2, 8), b->height() / 2));
    return true;
}

// A click on the toolbar button of an action.
inline bool pressAction(QAction* a)
{
    if (!a)
        return handMissed("no action", QString());
    // A button of its own that shows the action.
    for (QObject* o : a->associatedObjects())
        if (auto* b = qobject_cast<QAbstractButton*>(o); b && b->isVisible() && b->isEnabled()) {
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
            return true;
        }
    for (QObject* o : a->associatedObjects())
        if (auto* bar = qobject_cast<QToolBar*>(o)) {
            QWidget* b = bar->widgetForAction(a);
            if (b && b->isVisible() && b->isEnabled()) {
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
                return true;
            }
            // A toolbar too narrow for its buttons keeps the rest behind its
            // extension arrow: opened, then the entry clicked.
            auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
            if (more && more->isVisible()) {
                // The arrow's menu runs its own event loop until it closes:
                // the click on the entry is made from a timer inside it.
                bool clicked = false;
                QTimer hand;
                hand.setInterval(5);
                QObject::connect(&hand, &QTimer::timeout, [&] {
                    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    if (!popup || !popup->isVisible())
                        return;
                    hand.stop();
                    const QRect r = popup->actionGeometry(a);
                    if (r.isEmpty()) {
                        popup->close();
                        return;
                    }
                    QTest::mouseClick(popup, Qt::LeftButton, {}, r.center());
                    clicked = true;
                });
                hand.start();
                QTest::mouseClick(more, Qt::LeftButton, {}, QPoint(more->width() / 2, more->height() / 2));
                runUntil([&] { return clicked || !hand.isActive(); }, 3000);
                hand.stop();
                if (clicked)
                    return true;
            }
        }
    for (QObject* o : a->associatedObjects())
        if (auto* bar = qobject_cast<QToolBar*>(o)) {
            QWidget* b = bar->widgetForAction(a);
            auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
            std::fprintf(stderr, "bar %s visible %d size %dx%d button %p visible %d more %p visible %d\n",
                         qPrintable(bar->objectName()), bar->isVisible(), bar->width(), bar->height(), (void*)b,
                         b ? b->isVisible() : -1, (void*)more, more ? more->isVisible() : -1);
        }
    return handMissed("no toolbar button shown for", a->objectName());
}

// Opens a list box with a click and clicks the entry with the text.
inline bool pickFromList(QComboBox* box, const QString& text)
{
    const int index = box ? box->findText(text) : -1;
    if (index < 0 || !box->isVisible())
        return handMissed("no entry in the list:", text);
    const QPoint at = box->isEditable() ? QPoint(box->width() - 6, box->height() / 2)
                                        : QPoint(box->width() / 2, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, {}, at);
    QAbstractItemView* list = box->view();
    if (!runUntil([list] { return list->isVisible(); }, 2000))
        return handMissed("the list did not open:", box->objectName());
    // A list just opened takes no release for a double-click's time.
    runFor(QApplication::doubleClickInterval() + 50);
    const QModelIndex row = box->model()->index(index, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    return runUntil([list] { return !list->isVisible(); }, 2000) && box->currentIndex() == index;
}

// Chooses a menu entry of the frame with the mouse: its menu in the menu bar,
// the submenus on the way, then the entry (the frame is shown first).
inline bool chooseMenu(LogMdi& frame, const char* name)
{
    if (!frame.isVisible()) {
        frame.show();
        if (!QTest::qWaitForWindowExposed(&frame))
            return handMissed("frame not exposed for", QString::fromLatin1(name));
    }
    QString missing;
    const QList<QAction*> path = test::menuPath(frame, name, &missing);
    if (path.isEmpty())
        return handMissed(missing.toLatin1().constData(), QString());
    QWidget* from = frame.menuBar();
    for (QAction* step : path) {
        const QRect r = from == frame.menuBar() ? frame.menuBar()->actionGeometry(step)
                                                : static_cast<QMenu*>(from)->actionGeometry(step);
        if (r.isEmpty())
            return handMissed("menu entry not shown:", step->text());
        QTest::mouseClick(from, Qt::LeftButton, {}, r.center());
        if (QMenu* sub = step->menu()) {
            if (!runUntil([sub] { return sub->isVisible(); }, 5000))
                return handMissed("submenu did not open:", step->text());
            from = sub;
        }
    }
    return runUntil([] { return QApplication::activePopupWidget() == nullptr; }, 5000)
           || handMissed("a menu stayed open after", QString::fromLatin1(name));
}

} // namespace qv::bench

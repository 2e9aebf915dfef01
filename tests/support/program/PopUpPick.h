#pragma once

// An item of a view's pop-up menu chosen as an operator chooses it: the right
// button on the cell, then the item clicked with the mouse.
#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace qv::test {

// False when the pop-up did not come up or had no visible item with that
// caption; the pop-up is closed then.
inline bool pickFromPopUp(QAbstractItemView* view, const QModelIndex& at, const QString& caption)
{
    bool picked = false;
    // The pop-up runs its own event loop inside the click; the timer reaches it there.
    QTimer::singleShot(50, [&picked, &caption] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            if (a->isVisible() && a->text() == caption) {
                picked = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        menu->close();
    });
    view->scrollTo(at);
    const QPoint p = view->visualRect(at).center();
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, p);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, p);
    return picked;
}

} // namespace qv::test

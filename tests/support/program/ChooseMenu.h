#pragma once

// A menu entry of the running frame chosen as an operator chooses it: with the
// mouse, through the menu bar and the submenus on the way.
#include "MenuPath.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qv::test {

// Clicks along path with the mouse: the menu in the menu bar, each submenu on
// the way once it shows, then the entry. what names the entry in a failure.
inline void clickMenuPath(QMenuBar* bar, const QList<QAction*>& path, const std::string& what)
{
    QWidget* from = bar;
    for (QAction* step : path) {
        const QRect r = from == bar ? bar->actionGeometry(step) : static_cast<QMenu*>(from)->actionGeometry(step);
        ASSERT_FALSE(r.isEmpty()) << what << ": " << step->text().toStdString() << " not shown";
        QTest::mouseClick(from, Qt::LeftButton, {}, r.center());
        if (QMenu* sub = step->menu()) {
            ASSERT_TRUE(QTest::qWaitFor([sub] { return sub->isVisible(); }, 5000)) << step->text().toStdString();
            from = sub;
        }
    }
}

// Chooses a menu entry with the mouse: its menu in the menu bar, the submenus
// on the way, then the entry.
inline void chooseMenu(LogMdi& frame, const char* name)
{
    // A frame not shown yet is shown first; a shown one is left as it is (a
    // caller may have a timer waiting for what the entry opens).
    if (!frame.isVisible()) {
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    QString missing;
    const QList<QAction*> path = menuPath(frame, name, &missing);
    ASSERT_FALSE(path.isEmpty()) << missing.toStdString();
    clickMenuPath(frame.menuBar(), path, name);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000)) << name;
}

} // namespace qv::test

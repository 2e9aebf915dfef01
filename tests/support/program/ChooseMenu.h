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
// A window the window manager activates late (one a step before closed)
// closes the open menus under the pointer, as it would the operator's: the
// path is then taken again from the menu bar, as the operator would, up to
// three times.
inline void clickMenuPath(QMenuBar* bar, const QList<QAction*>& path, const std::string& what)
{
    constexpr int kTries = 3;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        QWidget* from = bar;
        QAction* unopened = nullptr;
        for (QAction* step : path) {
            const QRect r = from == bar ? bar->actionGeometry(step) : static_cast<QMenu*>(from)->actionGeometry(step);
            ASSERT_FALSE(r.isEmpty()) << what << ": " << step->text().toStdString() << " not shown";
            QTest::mouseClick(from, Qt::LeftButton, {}, r.center());
            if (QMenu* sub = step->menu()) {
                if (!QTest::qWaitFor([sub] { return sub->isVisible(); }, 10000)) {
                    unopened = step;
                    break;
                }
                from = sub;
            }
        }
        if (!unopened)
            return;
        ASSERT_LT(attempt, kTries) << unopened->text().toStdString() << " did not open in " << kTries << " tries";
        // What is left open of the path is closed with Escape before the next try.
        for (int i = 0; i < path.size() && QApplication::activePopupWidget(); ++i) {
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTest::qWait(50);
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

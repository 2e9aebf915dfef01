#pragma once

// The options dialog's tabs chosen as an operator chooses them: a click on the
// tab that holds a control.
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace qv::test {

// Clicks a tab, first scrolling the tab bar with its arrow buttons when the tab
// lies outside it.
inline void clickTab(QTabBar* bar, int index)
{
    for (int tries = 0; tries < 40 && !bar->rect().contains(bar->tabRect(index)); ++tries) {
        const bool right = bar->tabRect(index).left() > 0;
        QToolButton* arrow = nullptr;
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (b->isVisible() && b->arrowType() == (right ? Qt::RightArrow : Qt::LeftArrow))
                arrow = b;
        ASSERT_NE(arrow, nullptr) << "tab " << index << " out of sight and no arrow to scroll to it";
        QTest::mouseClick(arrow, Qt::LeftButton);
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Clicks the tab of the dialog's tab control that holds the control, so that
// it is shown.
inline void showTabOf(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    for (QWidget* at = control->parentWidget(); at; at = at->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(at->parentWidget() ? at->parentWidget()->parentWidget() : nullptr);
        if (!tabs)
            continue;
        const int index = tabs->indexOf(at);
        if (index < 0)
            continue;
        QTabBar* bar = tabs->tabBar();
        if (tabs->currentIndex() != index) {
            ASSERT_NO_FATAL_FAILURE(clickTab(bar, index));
            ASSERT_EQ(tabs->currentIndex(), index) << tabs->tabText(index).toStdString();
        }
        ASSERT_TRUE(QTest::qWaitFor([control] { return control->isVisible(); }, 2000))
            << control->objectName().toStdString();
        // A long page is scrolled to the control, as the operator scrolls to it.
        for (QWidget* up = control->parentWidget(); up; up = up->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(control);
                break;
            }
        return;
    }
    FAIL() << control->objectName().toStdString() << " is on no tab";
}

// Clicks the tab with the caption.
inline void showTab(QTabWidget* tabs, const QString& caption)
{
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption) {
            ASSERT_NO_FATAL_FAILURE(clickTab(tabs->tabBar(), i));
            ASSERT_EQ(tabs->currentIndex(), i) << caption.toStdString();
            return;
        }
    FAIL() << "no tab " << caption.toStdString();
}

} // namespace qv::test

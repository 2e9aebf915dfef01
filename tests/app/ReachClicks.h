#pragma once

// The clicks a reachability row asks for in the window another entry opened
// ("after <entry> then <control> ..."): the named controls, by mouse, in order.
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qv::test {

// A control of `window` by its objectName (a toolbar button by its action's),
// clicked as an operator clicks it: a
// tab widget's page on its tab, a check box or option button on its box,
// anything else in its middle.
inline void clickControl(QWidget* window, const QString& name)
{
    ASSERT_NE(window, nullptr);
    auto* w = window->findChild<QWidget*>(name);
    if (!w) {
        // A toolbar button, named by its action.
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->objectName() == name && bar->widgetForAction(a))
                    w = bar->widgetForAction(a);
    }
    ASSERT_NE(w, nullptr) << name.toStdString() << " is not in " << window->objectName().toStdString();
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        const int i = tabs->indexOf(w);
        if (i < 0)
            continue;
        QTabBar* bar = tabs->tabBar();
        ASSERT_TRUE(bar->isVisible()) << name.toStdString();
        // Tabs that do not fit scroll: the arrow towards the tab until it shows.
        for (int step = 0; step < tabs->count() && !bar->rect().contains(bar->tabRect(i).center()); ++step) {
            const Qt::ArrowType towards = bar->tabRect(i).center().x() > bar->width() / 2 ? Qt::RightArrow : Qt::LeftArrow;
            QToolButton* arrow = nullptr;
            for (QToolButton* b : bar->findChildren<QToolButton*>())
                if (b->arrowType() == towards && b->isVisible())
                    arrow = b;
            ASSERT_NE(arrow, nullptr) << "the tab of " << name.toStdString() << " is not shown and cannot be scrolled to";
            QTest::mouseClick(arrow, Qt::LeftButton);
        }
        const QRect r = bar->tabRect(i);
        ASSERT_TRUE(bar->rect().contains(r.center())) << "the tab of " << name.toStdString() << " is not shown";
        QTest::mouseClick(bar, Qt::LeftButton, {}, r.center());
        ASSERT_EQ(tabs->currentIndex(), i) << name.toStdString();
        return;
    }
    ASSERT_TRUE(w->isVisible() && w->isEnabled()) << name.toStdString() << " is not shown or cannot be used";
    const bool box = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, box ? QPoint(std::min(8, w->width() / 2), w->height() / 2) : w->rect().center());
}

inline void clickControls(QWidget* window, const QStringList& names)
{
    for (const QString& name : names)
        ASSERT_NO_FATAL_FAILURE(clickControl(window, name)) << "clicking " << name.toStdString();
}

} // namespace qv::test

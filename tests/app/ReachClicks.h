#pragma once

// The clicks a reachability row asks for in the window another entry opened
// ("after <entry> then <control> ..."): the named controls, by mouse, in order;
// "<control>=<value>" picks the value from a list box or a list, or types it
// into a box ("<control>=\"a value with blanks\"").
#include "support/program/Hands.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QMdiSubWindow>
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
// The control of `window` a row names (a toolbar button by its action's
// name), or nullptr; "<control>=<value>" names the control before the "=",
// "<window>.<control>" a control of that window only (where the entry opened
// two windows with controls of one name).
inline QWidget* namedControl(QWidget* window, QString name)
{
    if (!window)
        return nullptr;
    if (const qsizetype equals = name.indexOf(QLatin1Char('=')); equals > 0)
        name.truncate(equals);
    if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot > 0) {
        auto* sub = qobject_cast<QMdiSubWindow*>(window);
        const QString windowName = sub && sub->widget() ? sub->widget()->objectName() : window->objectName();
        if (windowName != name.left(dot))
            return nullptr;
        name = name.mid(dot + 1);
    }
    if (auto* w = window->findChild<QWidget*>(name))
        return w;
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->objectName() == name && bar->widgetForAction(a))
                return bar->widgetForAction(a);
    return nullptr;
}

// Of the windows an entry opened, the one whose controls a row clicks: one
// holding the first control named, the window the row names first among them.
inline QWidget* windowToClick(const QList<QWidget*>& opened, const QStringList& names, const QString& target)
{
    const auto nameOfWindow = [](QWidget* w) {
        auto* sub = qobject_cast<QMdiSubWindow*>(w);
        return sub && sub->widget() ? sub->widget()->objectName() : w->objectName();
    };
    QWidget* found = nullptr;
    for (QWidget* w : opened)
        if (!names.isEmpty() && namedControl(w, names.first()) && (!found || nameOfWindow(w) == target))
            found = w;
    return found;
}

// The value of a list box or a list picked by mouse, or typed into a box.
inline void setControl(QWidget* w, const QString& name, QString value)
{
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    if (auto* box = qobject_cast<QComboBox*>(w)) {
        ASSERT_NO_FATAL_FAILURE(pickFromList(box, value)) << name.toStdString();
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        ASSERT_NO_FATAL_FAILURE(retype(edit, value)) << name.toStdString();
        ASSERT_EQ(edit->text(), value) << name.toStdString() << " does not take what was typed";
    } else if (auto* list = qobject_cast<QAbstractItemView*>(w)) {
        ASSERT_NE(list->model(), nullptr) << name.toStdString();
        const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                                           value, 1, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString() << " lists no \"" << value.toStdString() << '"';
        list->scrollTo(found.first());
        ASSERT_NO_FATAL_FAILURE(clickAt(list->viewport(), list->visualRect(found.first()).center()));
        ASSERT_EQ(list->currentIndex(), found.first()) << name.toStdString();
    } else {
        FAIL() << name.toStdString() << " takes no value";
    }
}

inline void clickControl(QWidget* window, const QString& control)
{
    ASSERT_NE(window, nullptr);
    const qsizetype equals = control.indexOf(QLatin1Char('='));
    const QString named = equals > 0 ? control.left(equals) : control;
    QWidget* w = namedControl(window, named);
    const QString name = named.mid(named.indexOf(QLatin1Char('.')) + 1);
    ASSERT_NE(w, nullptr) << name.toStdString() << " is not in " << window->objectName().toStdString();
    if (equals > 0) {
        ASSERT_TRUE(w->isVisible() && w->isEnabled()) << name.toStdString() << " is not shown or cannot be used";
        ASSERT_NO_FATAL_FAILURE(setControl(w, name, control.mid(equals + 1)));
        return;
    }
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

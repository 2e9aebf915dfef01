#pragma once

// The operator's click on the X in the title bar of a window's MDI frame, and
// the double click on the title bar that maximises the window; how much of a
// child window's title its title bar cuts.
#include "Hands.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace qv::test {

// The title bar of a child window's frame as its style lays it out, in the
// frame's coordinates.
inline QStyleOptionTitleBar mdiTitleBar(QMdiSubWindow* sub)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = int(sub->windowState());
    opt.text = sub->windowTitle();
    QStyle* style = sub->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int height = style->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    opt.rect = QRect(border, border, sub->width() - 2 * border, height);
    return opt;
}

// The X in the title bar of a child window's frame, in the frame's
// coordinates; empty when the frame draws none.
inline QRect mdiCloseButton(QMdiSubWindow* sub)
{
    const QStyleOptionTitleBar opt = mdiTitleBar(sub);
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub);
}

// How many pixels of a child window's title its frame's title bar has no
// room for (0: it shows whole; the frame cuts a longer one with "..."): the
// title's width in the title bar's font, bold as the frame draws it, against
// the room the style leaves the title between the bar's icon and buttons.
inline int mdiTitleShortBy(QMdiSubWindow* sub)
{
    QStyleOptionTitleBar opt = mdiTitleBar(sub);
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    opt.fontMetrics = QFontMetrics(font);
    const int room = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, sub).width();
    return std::max(0, QFontMetrics(font).horizontalAdvance(sub->windowTitle()) - room);
}

inline void clickMdiFrameClose(QMdiSubWindow* sub)
{
    ASSERT_NE(sub, nullptr);
    const QRect close = mdiCloseButton(sub);
    ASSERT_FALSE(close.isEmpty());
    // The pointer comes over the button from within the window, so the frame
    // marks the control under it before the press.
    QTest::mouseMove(sub, sub->rect().center());
    QTest::mouseMove(sub, close.center());
    QTest::mouseClick(sub, Qt::LeftButton, {}, close.center());
}

inline void doubleClickMdiTitle(QMdiSubWindow* sub)
{
    ASSERT_NE(sub, nullptr);
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const QPoint at(sub->width() / 2, title / 2);
    // The title bar knows the part under the pointer from its moves; the
    // double click's first press and release come before its second press.
    QTest::mouseMove(sub, sub->rect().center());
    QTest::mouseMove(sub, at);
    QTest::mousePress(sub, Qt::LeftButton, {}, at);
    QTest::mouseRelease(sub, Qt::LeftButton, {}, at);
    QTest::mouseDClick(sub, Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([sub] { return sub->isMaximized(); }, 3000)) << "the child window is not maximised";
}

// The operator's drag of a child window by its title bar: pressed in the
// title, moved in steps, let go with the window's frame at `to` (in the area).
inline void dragMdiTitle(QMdiSubWindow* sub, QPoint to)
{
    ASSERT_NE(sub, nullptr);
    ASSERT_FALSE(sub->isMaximized()) << "a maximised child window has no title bar to drag";
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    // Left of the middle of the title, clear of the buttons at its right.
    const QPoint grip(sub->width() / 3, title / 2);
    const QPoint from = sub->pos();
    // The frame grips the title of its active child only, in an active window.
    ASSERT_NO_FATAL_FAILURE(activatedByClick(sub));
    ASSERT_TRUE(QTest::qWaitFor([sub] { return sub->windowState().testFlag(Qt::WindowActive); }, 2000))
        << "the child window to drag is not the active one";
    // The pointer rests on the title before the press, so the frame knows the
    // part under it. On a display the system's pointer is put there too, and
    // what it sends on the way is taken first: a pointer that enters the
    // window's inside lets go of the title's grip.
    QCursor::setPos(sub->mapToGlobal(grip));
    QTest::qWait(100);
    QTest::mouseMove(sub, grip - QPoint(1, 0));
    QTest::mouseMove(sub, grip);
    QTest::mousePress(sub, Qt::LeftButton, {}, grip);
    // The window follows the pointer: each step is given where the window now stands.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(sub, from + grip + (to - from) * step / 4 - sub->pos());
    QTest::mouseRelease(sub, Qt::LeftButton, {}, grip);
    ASSERT_TRUE(QTest::qWaitFor([sub, to] { return sub->pos() == to; }, 2000))
        << "the child window stands at " << sub->pos().x() << "," << sub->pos().y();
}

inline void clickMdiCloseButton(QWidget* window)
{
    ASSERT_NE(window, nullptr);
    clickMdiFrameClose(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
}

} // namespace qv::test

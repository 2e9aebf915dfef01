#pragma once

// The operator's click on the X in the title bar of a window's MDI frame, and
// the double click on the title bar that maximises the window.
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qv::test {

inline void clickMdiFrameClose(QMdiSubWindow* sub)
{
    ASSERT_NE(sub, nullptr);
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
    const QRect close = style->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub);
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

inline void clickMdiCloseButton(QWidget* window)
{
    ASSERT_NE(window, nullptr);
    clickMdiFrameClose(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
}

} // namespace qv::test

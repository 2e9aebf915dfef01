#pragma once

// The running program with a scripted WinKey on the far end of a pty: the
// keyer window's controls by name, clicks on them and its toolbar, and the
// window opened from Tools as the operator opens it.
#include "../app/ProgramFixture.h"
#include "../rig/PtyPair.h"
#include "WinkeyScript.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>

namespace qv::test {

class KeyerWindowTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(line.ok()) << "socat could not make a pty pair";
    }
    QWidget* keyer() const { return frame_->findChild<QWidget*>(QStringLiteral("frmWinkey")); }
    template <class W>
    W* in(const char* name) const
    {
        return keyer() ? keyer()->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }
    void clickAt(QWidget* w, QPoint at)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
    }
    void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        clickAt(w, QPoint(w->width() / 2, w->height() / 2));
    }
    // A button of the keyer's toolbar, by its action's name.
    void clickTool(const char* action)
    {
        auto* bar = in<QToolBar>("Toolbar1");
        ASSERT_NE(bar, nullptr);
        QAction* a = bar->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        ASSERT_NO_FATAL_FAILURE(click(bar->widgetForAction(a)));
    }
    // Tools > "&Winkey", then the keyer's answer to the set-up.
    void openKeyer(WinkeyScript& wk)
    {
        ASSERT_TRUE(wk.opened());
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWinkey"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>("lblStatus")->text() == QLatin1String("Winkey Status: Active"); }, 8000));
    }
    PtyPair line;
};

} // namespace qv::test

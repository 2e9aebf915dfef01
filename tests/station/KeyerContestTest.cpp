// The keyer in contest mode: with the log's Contest Slick on and the keyer's
// "Contest Mode" down, a callsign entered in the log-entry window keys the
// first contest message with that call.
#include "../app/ProgramFixture.h"
#include "../rig/PtyPair.h"
#include "WinkeyScript.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace qv;
using qv::test::WinkeyScript;

namespace {

class KeyerContest : public test::ProgramTest {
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
    void openKeyer(WinkeyScript& wk)
    {
        ASSERT_TRUE(wk.opened());
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWinkey"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>("lblStatus")->text() == QLatin1String("Winkey Status: Active"); }, 8000));
    }
    PtyPair line;
};

TEST_F(KeyerContest, ACallsignEnteredInContestModeKeysTheFirstContestMessage)
{
    ASSERT_TRUE(firstStart());
    SetINIValue(line.rigEnd(), QStringLiteral("COM4"), QStringLiteral("COMPORTS"));
    WinkeyScript wk(line.radioEnd());
    ASSERT_NO_FATAL_FAILURE(openKeyer(wk));

    // The settings panel, its Contest tab, the first message.
    auto* tabs = in<QTabWidget>("SSTab1");
    if (!tabs->isVisible())
        ASSERT_NO_FATAL_FAILURE(clickTool("Toolbar1_Button1"));
    ASSERT_TRUE(tabs->isVisible());
    int contest = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QLatin1String("Contest"))
            contest = i;
    ASSERT_GE(contest, 0);
    ASSERT_NO_FATAL_FAILURE(clickAt(tabs->tabBar(), tabs->tabBar()->tabRect(contest).center()));
    ASSERT_EQ(tabs->currentIndex(), contest);
    ASSERT_NO_FATAL_FAILURE(retype(in<QLineEdit>("txtContest_0"), QStringLiteral("$1 5NN 14")));

    ASSERT_NO_FATAL_FAILURE(clickTool("Toolbar1_Button11"));
    EXPECT_TRUE(in<QCheckBox>("chkContest")->isChecked());

    // The log in contest mode; a call entered in the log-entry window.
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuContestslick"));
    ASSERT_NO_FATAL_FAILURE(activate());
    wk.clear();
    ASSERT_NO_FATAL_FAILURE(typeInto(QsoField::Callsign, QStringLiteral("DL1ABC")));
    QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wk.keyed().contains("DL1ABC 5NN 14"); }, 15000))
        << wk.keyed().toStdString() << " / " << wk.hex().toStdString();
    EXPECT_EQ(in<QLineEdit>("txtDXCallsign")->text(), QStringLiteral("DL1ABC"));
}

} // namespace

// The keyer in contest mode: with the log's Contest Slick on and the keyer's
// "Contest Mode" down, a callsign entered in the log-entry window keys the
// first contest message with that call.
#include "KeyerWindowFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace qv;
using qv::test::WinkeyScript;

namespace {

class KeyerContest : public test::KeyerWindowTest {};

TEST_F(KeyerContest, ACallsignEnteredInContestModeKeysTheFirstContestMessage)
{
    ASSERT_TRUE(firstStart());
    SetINIValue(line.rigEnd(), QStringLiteral("COM4"), QStringLiteral("COMPORTS"));
    WinkeyScript wk(line.radioEnd());
    ASSERT_NO_FATAL_FAILURE(openKeyer(wk));

    // The settings panel, its Contest tab, the first message.
    auto* tabs = in<QTabWidget>("SSTab1");
    if (!tabs->isVisible()) {
        ASSERT_NO_FATAL_FAILURE(clickTool("Toolbar1_Button1"));
    }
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

// The OmniRig window in the running program over a stand-in engine: the
// engine missing or of a version it refuses, the rig read on the engine's
// events, rig 1 and rig 2, the mode buttons' values, VFO A/B and what lands
// in the log.
#include "../RigProgramFixture.h"
#include "FakeOmniRig.h"

#include "rig/links/omnirig/OmniRigModes.h"

#include <QLineEdit>

using namespace qv;

namespace {

const char* const kMissing = "OmniRig is not installed or has a wrong version number";

// Notes whether the OmniRig window stood on the screen when a message came.
class WatchingPrompter : public ScriptedPrompter {
public:
    QMessageBox::StandardButton message(const QString& text, const QString& title,
                                        QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) override
    {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("frmRigControlOmniRig"))
                windowShownWhenTold = w->isVisible();
        return ScriptedPrompter::message(text, title, buttons, icon);
    }
    bool windowShownWhenTold = false;
};

class OmniRigWindow : public test::RigProgramTest {
protected:
    void TearDown() override
    {
        OmniRigEngine::installFactory(nullptr);
        test::RigProgramTest::TearDown();
    }
    void installEngine(int version)
    {
        state = std::make_shared<FakeOmniRigState>();
        state->version = version;
        OmniRigEngine::installFactory([s = state] { return std::make_unique<FakeOmniRigEngine>(s); });
    }
    QWidget* openOmniRig()
    {
        chooseMenu("mnuRigType7");
        QWidget* w = frame_->findChild<QWidget*>(QStringLiteral("frmRigControlOmniRig"));
        EXPECT_NE(w, nullptr);
        return w;
    }
    std::shared_ptr<FakeOmniRigState> state;
};

} // namespace

TEST(OmniRigModes, ValuesBothWaysAndVersions)
{
    namespace om = rig::omnirig;
    EXPECT_EQ(om::modeText(0x800000), "CW");
    EXPECT_EQ(om::modeText(0x1000000), "CW");
    EXPECT_EQ(om::modeText(0x2000000), "USB");
    EXPECT_EQ(om::modeText(0x4000000), "LSB");
    EXPECT_EQ(om::modeText(0x20000000), "AM");
    EXPECT_EQ(om::modeText(0x40000000), "FM");
    EXPECT_EQ(om::modeText(0), "RTTY");
    EXPECT_EQ(om::modeText(0x8000000), "RTTY");
    EXPECT_EQ(om::modeValue("CW", 14), 0x800000);
    EXPECT_EQ(om::modeValue("cw", 14), std::nullopt);   // compared exactly
    EXPECT_EQ(om::modeValue("SSB", 7.1), 0x4000000);
    EXPECT_EQ(om::modeValue("SSB", 14.0), 0x2000000);
    EXPECT_EQ(om::modeValue("RTTY", 14), 0x8000000);
    EXPECT_EQ(om::modeValue("DIGI", 14), 0x8000000);
    EXPECT_EQ(om::modeValue("PKT", 14), std::nullopt);
    for (int v : {256, 666, 0, -1})
        EXPECT_FALSE(om::versionAccepted(v)) << v;
    for (int v : {257, 0x210, 665})
        EXPECT_TRUE(om::versionAccepted(v)) << v;
}

TEST_F(OmniRigWindow, WithoutTheEngineOrOfAWrongVersionTheOperatorIsTold)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    auto watching = std::make_shared<WatchingPrompter>();
    prompter_ = watching;
    Prompter::install(prompter_);
    QWidget* w = openOmniRig();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTexts().contains(kMissing); }, 3000));
    // The window is there first, then the message about it.
    EXPECT_TRUE(watching->windowShownWhenTold);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("OMNIRIG INTERFACE"));
    // Nothing to drive: the mode buttons do nothing and nothing breaks.
    click(in<QPushButton>(w, "Command7"));
    click(in<QPushButton>(w, "Command1"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("OMNIRIG INTERFACE"));
    quit();

    installEngine(666);
    ASSERT_TRUE(start());
    prompter_->clear();
    w = openOmniRig();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTexts().contains(kMissing); }, 3000));
    EXPECT_EQ(state->created, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("OMNIRIG INTERFACE"));
}

TEST_F(OmniRigWindow, FollowsTheEnginesRigAndWritesModeFrequencyAndVfo)
{
    installEngine(0x210);
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openOmniRig();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(shownTexts().contains(kMissing));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("OMNIRIG IC-7300 #1  On-line"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>(w, "VFO")->text() == "14.074 00"; }, 3000));
    EXPECT_EQ(in<QLabel>(w, "txtMode")->text(), QStringLiteral("USB"));

    // The engine tells of a change on rig 1; rig 2's changes are not ours.
    ASSERT_NO_FATAL_FAILURE(addFullFrequencyToLog(w));
    FakeOmniRigEngine* engine = FakeOmniRigEngine::live();
    ASSERT_NE(engine, nullptr);
    state->rigs[0].hz = 7030000;
    state->rigs[0].mode = 0x1000000;
    state->rigs[1].hz = 3600000;
    engine->paramsChange(2);
    EXPECT_EQ(in<QLineEdit>(w, "VFO")->text(), QStringLiteral("14.074 00"));
    engine->paramsChange(1);
    EXPECT_EQ(in<QLineEdit>(w, "VFO")->text(), QStringLiteral("7.030 00"));
    EXPECT_EQ(in<QLabel>(w, "txtMode")->text(), QStringLiteral("CW"));
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 7.03);

    // SSB below 14 MHz writes LSB's value; FM its own.
    click(in<QPushButton>(w, "Command6"));
    click(in<QPushButton>(w, "Command8"));
    EXPECT_EQ(state->rigs[0].modesWritten, (std::vector<qint32>{0x4000000, 0x40000000}));
    click(in<QPushButton>(w, "Command1"));   // VFO A/B
    EXPECT_EQ(state->rigs[0].vfosWritten, (std::vector<qint32>{0x4000}));
    EXPECT_EQ(in<QLabel>(w, "OtherVFO")->text(), QStringLiteral("7.030 00"));

    // The QSO takes the rig's band.
    ASSERT_NO_FATAL_FAILURE(logQso("DL1ABC"));
    EXPECT_NEAR(loggedBand("DL1ABC"), 7.03, 1e-6);

    // "OmniRig #2": the other rig, its caption and frequency.
    state->rigs[1].type = QStringLiteral("FT-991");
    click(in<QPushButton>(w, "Command19"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("OMNIRIG FT-991 #2  On-line"));
    EXPECT_EQ(in<QLineEdit>(w, "VFO")->text(), QStringLiteral("3.600 00"));
    state->rigs[1].status = QStringLiteral("Rig is not responding");
    engine->statusChange(2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("OMNIRIG FT-991 #2  Rig is not responding"));
}

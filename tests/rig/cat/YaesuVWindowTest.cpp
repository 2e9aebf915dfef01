// Yaesu V #1 in the running program against a scripted FT-991 on a pty: the
// model's nine frequency digits, both VFOs and the mode read at start and by
// the poll timer, the mode buttons and "VFO A/B", text that is no reply, and
// the line pulled away while polling.
#include "CatProgramFixture.h"

using namespace qv;

namespace {

class YaesuVWindow : public test::CatProgramTest {};

} // namespace

TEST_F(YaesuVWindow, Ft991ReadsBothVfosPollsAndSurvivesGarbageAndALostLine)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    makeRadio(ScriptedCatRadio::Kind::Yaesu);
    QWidget* w = openWindow("mnuRigType11", "frmNewYaesuRigControl");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Yaesu V #1  - error on Com Port: 1"));
    ASSERT_NO_FATAL_FAILURE(chooseModel(w, " FT991"));
    EXPECT_EQ(in<QLabel>(w, "lblRigName_0")->text(), QStringLiteral("Yaesu FT-991"));
    EXPECT_EQ(frame_->menuEntry("mnuRigType11")->text(), QStringLiteral("#1: Yaesu FT-991"));
    ASSERT_NO_FATAL_FAILURE(choosePort(w, pty.rigLink(), QStringLiteral("Yaesu V #1  FT-991 on Com 3")));

    // Auto-information on, both VFOs and the mode read.
    ASSERT_TRUE(shows(w, "14.074 00")) << in<QLineEdit>(w, "VFO")->text().toStdString();
    ASSERT_TRUE(showsMode(w, "USB"));
    EXPECT_EQ(in<QLabel>(w, "OtherVFO")->text(), QStringLiteral("7.030 00"));
    EXPECT_EQ(cat->heard().mid(0, 4), (QStringList{"AI1", "FB", "FA", "MD0"}));
    ASSERT_NO_FATAL_FAILURE(addFullFrequencyToLog(w));

    // CW as hamlib sends it to an FT-991; "VFO A/B" swaps and reads both.
    int from = int(cat->heard().size());
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command7")));
    ASSERT_TRUE(showsMode(w, "CW"));
    EXPECT_EQ(cat->heardSince(from), (QStringList{"MD03", "MD0"}));
    from = int(cat->heard().size());
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command1")));
    ASSERT_TRUE(shows(w, "7.030 00"));
    EXPECT_EQ(in<QLabel>(w, "OtherVFO")->text(), QStringLiteral("14.074 00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cat->heardSince(from).size() >= 4; }, 5000));
    EXPECT_EQ(cat->heardSince(from), (QStringList{"SV", "FB", "FA", "MD0"}));
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 7.03);

    // Polling at 200 ms: auto-information off, both VFOs and the mode each tick.
    ASSERT_NO_FATAL_FAILURE(showTab(w, "Polling"));
    ASSERT_NO_FATAL_FAILURE(pickEntry(in<QComboBox>(w, "cmbPollingPeriod"), "200"));
    from = int(cat->heard().size());
    ASSERT_NO_FATAL_FAILURE(tick(in<QCheckBox>(w, "chkEnablePolling")));
    ASSERT_TRUE(heard("AI0", from));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cat->heardSince(from).count("FA") >= 3; }, 5000));
    cat->setFrequency(21074000);
    ASSERT_TRUE(shows(w, "21.074 00"));

    // A flood with no ";": dropped and told; the next polls are read again.
    cat->sendRaw(QByteArray(20000, 'x'));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return in<QLabel>(w, "lblInfo")->text() == "The radio sent text that is no reply: dropped"; }, 5000));
    cat->setFrequency(28074000);
    ASSERT_TRUE(shows(w, "28.074 00"));
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 28.074);

    // The line pulled away while polling.
    pty.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().contains("Line lost on Com 3"); }, 5000))
        << w->windowTitle().toStdString();
    EXPECT_EQ(ctx().RigFreq, 0.0);
    EXPECT_EQ(ctx().RigLogFreq, 0.0);
    EXPECT_TRUE(looksStale(w));
    ASSERT_NO_FATAL_FAILURE(logQso("JA1XYZ"));
    EXPECT_EQ(loggedBand("JA1XYZ"), 28.0);

    quit();
    const QByteArray ini = folder_.read("Quorvane.ini");
    for (const char* key : {"NY_RigID=FT991", "NY_RigType=Yaesu FT-991", "NY_PollingON=1", "NY_PollingPeriod=200",
                            "NY_ComPort=3"})
        EXPECT_TRUE(ini.contains(key)) << key;
}

// The Icom window's line in the running program: connected through the
// window's own port frame, then the line pulled away while idle and in the
// middle of a command, a rig that stops answering, a line that floods, and
// commands queued faster than the line takes them. Each checks what the
// operator sees, the bytes the radio heard, that the window kept its pulse,
// and what lands in the log.
#include "RigProgramFixture.h"

using namespace qv;

class RigLine : public test::RigProgramTest {};

TEST_F(RigLine, PortFrameConnectsAndAnIdleLineLossLogsNoDeadFrequency)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);

    ASSERT_NO_FATAL_FAILURE(connectRig(w, pty.rigLink()));
    // The device is the operator's setting, on disk at once.
    EXPECT_TRUE(folder_.read("Quorvane.ini").contains(("COM3=" + pty.rigLink()).toLocal8Bit()));
    ASSERT_NO_FATAL_FAILURE(addFullFrequencyToLog(w));
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 14.074);

    ASSERT_NO_FATAL_FAILURE(logQso("DL1ABC"));
    EXPECT_NEAR(loggedBand("DL1ABC"), 14.074, 1e-6);

    // The adapter pulled out while nothing is sent.
    Heartbeat heart;
    pty.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().contains("Line lost on Com 3"); }, 3000))
        << w->windowTitle().toStdString();
    EXPECT_EQ(ctx().RigFreq, 0.0);
    EXPECT_EQ(ctx().RigLogFreq, 0.0);
    EXPECT_TRUE(looksStale(w));
    EXPECT_TRUE(in<QTabWidget>(w, "SettingsTab")->isVisible());
    EXPECT_LT(heart.longestGapMs(), 2000);
    RecordProperty("longest_gap_ms", int(heart.longestGapMs()));

    // A QSO now gets the band of the list, never the dead rig's 14.074.
    ASSERT_NO_FATAL_FAILURE(logQso("F5XYZ"));
    EXPECT_EQ(loggedBand("F5XYZ"), 14.0);

    // Plugged in again: "&Initialize" opens the port anew.
    ASSERT_TRUE(pty.restart());
    radio = std::make_unique<ScriptedRadio>(pty.radioEnd(), 0x58);
    radio->setFrequency(7010000);
    ASSERT_NO_FATAL_FAILURE(initialize(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Icom#1 Icom on Com 3"));
    EXPECT_FALSE(looksStale(w));
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 7.01);

    // Lost once more; a click on the ticked port opens it again as well.
    pty.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().contains("Line lost"); }, 3000));
    ASSERT_TRUE(pty.restart());
    radio = std::make_unique<ScriptedRadio>(pty.radioEnd(), 0x58);
    radio->setFrequency(3573000);
    ASSERT_NO_FATAL_FAILURE(clickTab(w, "Port"));
    ASSERT_TRUE(in<QRadioButton>(w, "optComPort_2")->isChecked());
    ASSERT_NO_FATAL_FAILURE(click(in<QRadioButton>(w, "optComPort_2")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>(w, "VFO")->text() == "3.573 00"; }, 5000))
        << w->windowTitle().toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Icom#1 Icom on Com 3"));
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 3.573);
}

TEST_F(RigLine, DeviceBoxRefusesWhatIsNoSerialLine)
{
    ASSERT_TRUE(firstStart());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickTab(w, "Port"));
    ASSERT_NO_FATAL_FAILURE(click(in<QRadioButton>(w, "optComPort_2")));
    auto* devices = in<QComboBox>(w, "cmbComDevice");
    struct Case {
        QString typed;
        const char* told;
    };
    const Case cases[] = {
        {folder_.file("Quorvane.ini"), "is no serial device"},
        {"ttyUSB0", "is no device path"},
        {"/dev/no-such-rig", "does not exist"},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(click(devices->lineEdit()));
        QTest::keyClick(devices->lineEdit(), Qt::Key_End);
        QTest::keyClick(devices->lineEdit(), Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(devices->lineEdit(), c.typed);
        QTest::keyClick(devices->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(in<QLabel>(w, "lblInfo")->text().contains(c.told)) << in<QLabel>(w, "lblInfo")->text().toStdString();
        EXPECT_TRUE(GetINIValue("COM3", "COMPORTS").isEmpty()) << c.typed.toStdString();
    }
    // The devices the system lists are offered.
    QStringList listed;
    for (int i = 0; i < devices->count(); ++i)
        listed << devices->itemText(i);
    for (const QString& d : listed)
        EXPECT_TRUE(d.startsWith("/dev/")) << d.toStdString();
}

TEST_F(RigLine, SilentRigShowsNoAnswerAndLogsNoStaleFrequency)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(connectRig(w, pty.rigLink()));
    ASSERT_NO_FATAL_FAILURE(addFullFrequencyToLog(w));
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 14.074);

    // Switched off at the radio: the bus still echoes, the radio says nothing.
    radio->setSilent(true);
    radio->setEcho(true);
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command7")));   // "CW"
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().endsWith(" - no answer"); }, 6000))
        << w->windowTitle().toStdString();
    EXPECT_EQ(in<QLabel>(w, "lblInfo")->text(), QStringLiteral("no answer"));
    EXPECT_TRUE(looksStale(w));
    EXPECT_EQ(ctx().RigLogFreq, 0.0);
    ASSERT_NO_FATAL_FAILURE(logQso("DL1ABC"));
    EXPECT_EQ(loggedBand("DL1ABC"), 14.0);

    // Switched on again: its next report ends it.
    radio->setSilent(false);
    radio->turnDial(14200000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>(w, "VFO")->text() == "14.200 00"; }, 5000));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Icom#1 Icom on Com 3"));
    EXPECT_FALSE(looksStale(w));
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 14.2);
}

TEST_F(RigLine, LineLostInThePauseOfACommandIsSeenAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(connectRig(w, pty.rigLink()));
    // The longest pause between a command and its read-back: 2 s.
    ASSERT_NO_FATAL_FAILURE(clickRigMenu(w, "mnuRigSettings"));
    ASSERT_NO_FATAL_FAILURE(clickTab(w, "Port"));
    ASSERT_NO_FATAL_FAILURE(typeInto(in<QComboBox>(w, "DelayCycles"), "200000000"));
    // The moment the caption tells the loss is taken as the window changes it,
    // not when a look at it finds it changed.
    QElapsedTimer sinceFirstFrame;
    qint64 toldAfter = -1;
    const QMetaObject::Connection told = QObject::connect(w, &QWidget::windowTitleChanged, [&](const QString& title) {
        if (toldAfter < 0 && title.contains(QLatin1String("Line lost")))
            toldAfter = sinceFirstFrame.elapsed();
    });
    const int before = int(radio->heard().size());
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command7")));   // "CW": 06, pause, 04
    // The line goes once the radio has the command's first frame, and the
    // pause after it has begun: not on a frame of the window's polling, which
    // a busy machine may let through first.
    const QString first = QStringLiteral("FE FE 58 00 06 03 FD");
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio->heard().mid(before).contains(first); }, 10000))
        << radio->heard().mid(before).join(QLatin1Char('|')).toStdString();
    sinceFirstFrame.start();
    pty.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return toldAfter >= 0; }, 10000)) << w->windowTitle().toStdString();
    QObject::disconnect(told);
    // Told inside the pause: a window that heard of the loss only from the
    // read-back after it would tell it 2 s after the first frame at the soonest.
    EXPECT_LT(toldAfter, 2000) << "seen only after the pause";
    RecordProperty("loss_told_after_ms", int(toldAfter));
    EXPECT_EQ(ctx().RigFreq, 0.0);
}

TEST_F(RigLine, FloodFasterThanAnyBaudRateKeepsTheWindowAnswering)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(connectRig(w, pty.rigLink()));
    struct Case {
        const char* what;
        QByteArray pattern;
        qint64 lastHz;
    };
    const Case cases[] = {
        {"a run of FE", QByteArray(1, char(0xFE)), 18100000},
        {"frames back to back", radio->frame(0x00, 0x00, ScriptedRadio::bcd(7000000)), 21074000},
    };
    for (const Case& c : cases) {
        Heartbeat heart;
        const QByteArray last = QByteArray(1, char(0xFD)) + radio->frame(0x00, 0x00, ScriptedRadio::bcd(c.lastHz));
        LineFlood flood(pty.radioEnd(), c.pattern, 32 * 1024 * 1024, last);
        ASSERT_TRUE(flood.ok());
        ASSERT_TRUE(QTest::qWaitFor([&] { return flood.done(); }, 60000)) << c.what;
        const QString want = rig::vfoDisplayText(double(c.lastHz) / 1e6);
        ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>(w, "VFO")->text() == want; }, 10000))
            << c.what << ": " << in<QLineEdit>(w, "VFO")->text().toStdString();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Icom#1 Icom on Com 3")) << c.what;
        EXPECT_LT(heart.longestGapMs(), 2000) << c.what;
        RecordProperty(std::string("longest_gap_ms_") + c.what, int(heart.longestGapMs()));
    }
    // The window still takes the operator's commands and the radio's answers.
    radio->setFrequency(10120000);
    ASSERT_NO_FATAL_FAILURE(initialize(w));
}

TEST_F(RigLine, ModeClicksFasterThanTheLineSendOnlyTheNewest)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(connectRig(w, pty.rigLink()));
    ASSERT_NO_FATAL_FAILURE(clickRigMenu(w, "mnuRigSettings"));
    ASSERT_NO_FATAL_FAILURE(clickTab(w, "Port"));
    ASSERT_NO_FATAL_FAILURE(typeInto(in<QComboBox>(w, "DelayCycles"), "50000000"));
    ASSERT_NO_FATAL_FAILURE(clickRigMenu(w, "mnuRigSettings"));
    const int before = int(radio->heard().size());
    // CW goes out at once; the rest wait behind its half-second pause.
    const char* buttons[] = {"Command7", "Command8", "Command9", "Command3", "Command7", "Command9"};
    for (const char* b : buttons)
        ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, b)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>(w, "txtMode")->text() == "AM"; }, 10000))
        << in<QLabel>(w, "txtMode")->text().toStdString();
    QStringList modes;
    for (const QString& f : radio->heard().mid(before))
        if (f.mid(12, 2) == "06")
            modes << f;
    ASSERT_FALSE(modes.isEmpty());
    EXPECT_EQ(modes.last(), QStringLiteral("FE FE 58 00 06 02 FD"));
    EXPECT_LE(modes.size(), 2) << modes.join(" / ").toStdString();
    EXPECT_EQ(radio->mode(), 0x02);
}

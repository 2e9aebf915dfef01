// The older Yaesu windows in the running program against scripted radios on a
// pty: the model and port chosen through the window's own frames, status
// polling by rig type, the mode buttons' blocks, the FT-767's echo and its
// alternating requests, what lands in the log, the keys at closing and the
// next start, and a radio that floods, falls silent or is pulled away.
#include "../cat/CatProgramFixture.h"
#include "ScriptedFtRadio.h"

#include "cluster/ClusterDriving.h"
#include "cluster/ScriptedNode.h"
#include "cluster/SpotLineFixture.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/SpotGridModel.h"
#include "cluster/ui/TelnetWindow.h"
#include "rig/links/yaesuold/YaesuOldCat.h"

#include <QTableView>

#include <QLineEdit>

#include <cmath>

using namespace qv;

namespace {

class YaesuOldWindow : public test::CatProgramTest {
protected:
    void makeFt(ScriptedFtRadio::Kind kind)
    {
        ft = std::make_unique<ScriptedFtRadio>(pty.radioEnd(), kind);
        ASSERT_TRUE(ft->opened());
    }

    QWidget* openAndConnect(const char* menu, const char* form, const char* id, const QString& caption)
    {
        QWidget* w = openWindow(menu, form);
        if (!w)
            return nullptr;
        chooseModel(w, id);
        choosePort(w, pty.rigLink(), caption);
        return w;
    }

    bool heardBlock(const QString& block, int from = 0, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return ft->heardSince(from).contains(block); }, ms);
    }

    // The blocks heard since `from`, in order, contain `run` one after another.
    bool heardRun(const QStringList& run, int from, int ms = 5000)
    {
        return QTest::qWaitFor(
            [&] {
                const QStringList h = ft->heardSince(from);
                for (int i = 0; i + run.size() <= h.size(); ++i)
                    if (h.mid(i, run.size()) == run)
                        return true;
                return false;
            },
            ms);
    }

    std::unique_ptr<ScriptedFtRadio> ft;
};

} // namespace

TEST_F(YaesuOldWindow, Ft817PollsTakesModeButtonsLogsAndStartsAgain)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    ASSERT_NO_FATAL_FAILURE(makeFt(ScriptedFtRadio::Kind::Ft817));
    QWidget* w = openWindow("mnuRigType9", "frmYAESURigControl");
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseModel(w, "FT817"));
    EXPECT_EQ(in<QLabel>(w, "lblRigName_0")->text(), QStringLiteral("Rig 1 Yaesu FT-817"));
    EXPECT_EQ(frame_->menuEntry("mnuRigType9")->text(), QStringLiteral("#1: Yaesu FT-817"));
    EXPECT_EQ(in<QComboBox>(w, "Baud")->currentText(), QStringLiteral("38400"));
    // The model's name less the brand: two blanks after "Yaesu".
    ASSERT_NO_FATAL_FAILURE(choosePort(w, pty.rigLink(), QStringLiteral("#1 Yaesu  FT-817 on Com 3")));

    ASSERT_TRUE(shows(w, "14.074 00")) << in<QLineEdit>(w, "VFO")->text().toStdString();
    ASSERT_TRUE(showsMode(w, "USB"));
    EXPECT_TRUE(ft->heard().contains("00 00 00 00 03"));
    EXPECT_TRUE(in<QPushButton>(w, "Command1")->isEnabled());   // VFO A/B
    EXPECT_FALSE(in<QPushButton>(w, "Command14")->isVisible());   // INIT: FT-767 only

    // The CW button: the block as hamlib sends it; the next poll shows CW.
    ASSERT_NO_FATAL_FAILURE(addFullFrequencyToLog(w));
    int from = int(ft->heard().size());
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command7")));
    ASSERT_TRUE(heardBlock("02 00 00 00 07", from));
    ASSERT_TRUE(showsMode(w, "CW"));
    EXPECT_EQ(ft->mode(), 0x02);
    // SSB below 14 MHz is LSB.
    ft->setFrequency(7030000);
    ASSERT_TRUE(shows(w, "7.030 00"));
    from = int(ft->heard().size());
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command6")));
    ASSERT_TRUE(heardBlock("00 00 00 00 07", from));
    ASSERT_TRUE(showsMode(w, "LSB"));
    // VFO A/B: the FT-817's toggle block.
    from = int(ft->heard().size());
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command1")));
    ASSERT_TRUE(heardBlock("00 00 00 00 81", from));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ft->vfoB(); }, 3000));

    // The QSO takes the band of the rig's frequency.
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 7.03);
    ASSERT_NO_FATAL_FAILURE(showTab(w, "Start"));
    ASSERT_NO_FATAL_FAILURE(tick(in<QCheckBox>(w, "chkStartRig")));
    ASSERT_NO_FATAL_FAILURE(logQso("DL1ABC"));
    EXPECT_NEAR(loggedBand("DL1ABC"), 7.03, 1e-6);

    // Closing the program writes the window's keys; the next start opens the
    // port and polls again.
    quit();
    const QByteArray ini = folder_.read("Quorvane.ini");
    for (const char* key : {"Y_RigType=Yaesu FT-817", "Y_RigID=FT817", "Y_ComPort=3", "Y_StartRig=1", "Y_Baud=38400",
                            "Y_PollingPeriod=1000"})
        EXPECT_TRUE(ini.contains(key)) << key;
    ft->setFrequency(21074000);
    ft->setMode(0x01);
    ASSERT_TRUE(start());
    w = frame_->findChild<QWidget*>(QStringLiteral("frmYAESURigControl"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(shows(w, "21.074 00")) << in<QLineEdit>(w, "VFO")->text().toStdString();
    ASSERT_TRUE(showsMode(w, "USB"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("#1 Yaesu  FT-817 on Com 3"));
    EXPECT_EQ(frame_->menuEntry("mnuRigType9")->text(), QStringLiteral("#1: Yaesu FT-817"));
}

TEST_F(YaesuOldWindow, Ft767EchoesAlternatingRequestsModeSequenceAndFarewell)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    ASSERT_NO_FATAL_FAILURE(makeFt(ScriptedFtRadio::Kind::Ft767));
    QWidget* w = openAndConnect("mnuRigType10", "frmYAESURigControl2", "FT767GX", "#2 Yaesu  FT-767GX on Com 3");
    ASSERT_NE(w, nullptr);
    // The first tick asks 00 00 00 01 00, the next 00 00 00 00 00; each is
    // echoed, then closed with 0B, and the 86-byte status follows.
    ASSERT_TRUE(heardRun({"00 00 00 01 00", "00 00 00 00 0B", "00 00 00 00 00", "00 00 00 00 0B"}, 0));
    ASSERT_TRUE(shows(w, "14.074 00")) << in<QLineEdit>(w, "VFO")->text().toStdString();
    ASSERT_TRUE(showsMode(w, "USB"));
    EXPECT_TRUE(in<QPushButton>(w, "Command14")->isVisible());   // INIT
    EXPECT_FALSE(in<QPushButton>(w, "Command1")->isEnabled());   // VFO A/B

    int from = int(ft->heard().size());
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command7")));
    ASSERT_TRUE(heardRun({"00 00 00 00 00", "00 00 00 00 0B", "00 00 00 12 0A", "00 00 00 00 0B"}, from));
    ASSERT_TRUE(showsMode(w, "CW"));
    ft->setFrequency(3525000);
    ASSERT_TRUE(shows(w, "3.525 00"));

    // Closing: polling stops, the farewell leaves before the port closes.
    quit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ft->heard().size() >= 2 && ft->heard().mid(ft->heard().size() - 2) ==
                                          QStringList{"00 00 00 01 00", "00 00 00 00 0B"}; },
                                5000))
        << ft->heard().mid(ft->heard().size() - 4).join(" | ").toStdString();
    const QByteArray ini = folder_.read("Quorvane.ini");
    EXPECT_TRUE(ini.contains("Y2_RigType=Yaesu FT-767GX"));
}

// Older Yaesu #1 with an FT-847 (rig type 1): Ctrl+Up tunes by the step and
// sends the type's set-frequency block; closing the program stores the
// window's keys and the radio hears the type's farewell (CAT off) before the
// port closes.
TEST_F(YaesuOldWindow, Ft847KeysSendItsBlockAndTheCloseStoresKeysAndSaysFarewell)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    ASSERT_NO_FATAL_FAILURE(makeFt(ScriptedFtRadio::Kind::Ft817));
    ft->setAcknowledgeSets(true);
    QWidget* w = openAndConnect("mnuRigType9", "frmYAESURigControl", "FT847", "#1 Yaesu  FT-847 on Com 3");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(shows(w, "14.074 00")) << in<QLineEdit>(w, "VFO")->text().toStdString();
    auto* vfo = in<QLineEdit>(w, "VFO");
    ASSERT_NO_FATAL_FAILURE(click(vfo));
    // Ctrl+Left twice from the first step: 10 kHz; then Ctrl+Up.
    QTest::keyClick(vfo, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(vfo, Qt::Key_Left, Qt::ControlModifier);
    const int from = int(ft->heard().size());
    QTest::keyClick(vfo, Qt::Key_Up, Qt::ControlModifier);
    QString shown = vfo->text();
    const double mhz = shown.remove(QLatin1Char(' ')).toDouble();
    EXPECT_GT(mhz, 14.074);
    const QString block = QString::fromLatin1(qv::rig::yaesuold::setFrequencyBlock(1, mhz).toHex(' ').toUpper());
    EXPECT_TRUE(block.endsWith(QLatin1String(" 01"))) << block.toStdString();
    ASSERT_TRUE(heardBlock(block, from)) << block.toStdString() << " / " << ft->heardSince(from).join(" | ").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ft->frequency() == std::llround(mhz * 1e6); }, 3000));

    // The program ends: the keys are stored, and the last the radio hears is
    // the type's farewell.
    quit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ft->heard().isEmpty() && ft->heard().last() == "00 00 00 00 80"; }, 5000))
        << ft->heard().mid(ft->heard().size() - 4).join(" | ").toStdString();
    const QByteArray ini = folder_.read("Quorvane.ini");
    for (const char* key : {"Y_RigType=Yaesu FT-847", "Y_RigID=FT847", "Y_ComPort=3", "Y_SmallWindow=0", "Y_PollingPeriod=1000"})
        EXPECT_TRUE(ini.contains(key)) << key;
}

// The FT-767 on older Yaesu #2: a QSO saved with "Add Full Frequency to Log"
// takes the band the radio is on. A spot clicked in the cluster window moves
// the window's display to the spot, yet no window outside the rig window
// tunes an FT-767 (its set block needs the echo dialogue of the window's own
// commands): the radio hears no set block, polling goes on, and the next
// reply puts the display back where the radio is.
TEST_F(YaesuOldWindow, Ft767LogsItsBandAndAClickedSpotOnlyMovesItsDisplay)
{
    test::ScriptedNode node(test::oneSpotScript(QStringLiteral("7025.0")));
    ASSERT_GT(node.port(), 0);
    ASSERT_NO_FATAL_FAILURE(restartAfter([&] {
        test::addLoopbackSite(folder_, node.port());
        editSetting(QStringLiteral("Autodate"), QStringLiteral("1"));
    }));
    ASSERT_NO_FATAL_FAILURE(makeFt(ScriptedFtRadio::Kind::Ft767));
    ft->setFrequency(3525000);
    QWidget* w = openAndConnect("mnuRigType10", "frmYAESURigControl2", "FT767GX", "#2 Yaesu  FT-767GX on Com 3");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(shows(w, "3.525 00")) << in<QLineEdit>(w, "VFO")->text().toStdString();

    // The QSO takes the radio's band.
    ASSERT_NO_FATAL_FAILURE(addFullFrequencyToLog(w));
    ASSERT_NO_FATAL_FAILURE(logQso("DL1ABC"));
    EXPECT_NEAR(loggedBand("DL1ABC"), 3.525, 1e-6);

    // The cluster window, connected to the node through the telnet window.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXClusterOpen"));
    ClusterWindow* one = nullptr;
    ASSERT_NO_FATAL_FAILURE(test::spotsFromLoopbackSite(*prompter_, "20", "JA1XYZ", one));

    // A click on the spot's frequency: the display shows the spot while the
    // radio, never sent a set block, stays where it is and is asked again.
    auto* vfo = in<QLineEdit>(w, "VFO");
    QStringList shown;
    QObject::connect(vfo, &QLineEdit::textChanged, vfo, [&shown](const QString& t) { shown << t; });
    const int from = int(ft->heard().size());
    ASSERT_NO_FATAL_FAILURE(test::clickSpotFrequency(one, "JA1XYZ"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.contains(QStringLiteral("7.025 00")); }, 5000))
        << shown.join(" | ").toStdString();
    // Two more status rounds after the click: polling was resumed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ft->heardSince(from).count(QStringLiteral("00 00 00 00 0B")) >= 2; }, 10000))
        << ft->heardSince(from).join(" | ").toStdString();
    for (const QString& block : ft->heardSince(from))
        EXPECT_FALSE(block.endsWith(QLatin1String(" 08"))) << block.toStdString();
    EXPECT_EQ(ft->frequency(), 3525000);
    ASSERT_TRUE(shows(w, "3.525 00")) << vfo->text().toStdString();
}

TEST_F(YaesuOldWindow, FloodSilenceAndAPulledLineAreToldAndNeverShownAsTheRig)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    ASSERT_NO_FATAL_FAILURE(makeFt(ScriptedFtRadio::Kind::Ft1000mp));
    QWidget* w = openAndConnect("mnuRigType9", "frmYAESURigControl", "FT1000MP", "#1 Yaesu  FT-1000MP on Com 3");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(shows(w, "14.074 00")) << in<QLineEdit>(w, "VFO")->text().toStdString();
    EXPECT_TRUE(ft->heard().contains("00 00 00 02 10"));
    ASSERT_NO_FATAL_FAILURE(addFullFrequencyToLog(w));

    // Periods out of range are refused with the message; 250 is taken.
    ASSERT_NO_FATAL_FAILURE(showTab(w, "Polling"));
    auto* period = in<QLineEdit>(w, "txtPollingPeriod");
    for (const char* typed : {"50", "20000", "abc"}) {
        ASSERT_NO_FATAL_FAILURE(click(period));
        QTest::keyClick(period, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(period, typed);
        const auto before = shownTexts().size();
        ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command17")));
        ASSERT_EQ(shownTexts().size(), before + 1) << typed;
        EXPECT_EQ(shownTexts().last(),
                  QStringLiteral("Polling period outside permitted range\nPermitted range between 100 - 10000"));
        EXPECT_EQ(period->text(), QStringLiteral("1000"));
    }
    ASSERT_NO_FATAL_FAILURE(click(period));
    QTest::keyClick(period, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(period, "250");
    const auto before = shownTexts().size();
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command17")));
    EXPECT_EQ(shownTexts().size(), before);
    const int polls = int(ft->heard().count("00 00 00 02 10"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ft->heard().count("00 00 00 02 10") >= polls + 6; }, 5000));

    // The radio floods bytes that are no reply, then falls silent: told,
    // greyed, the display never shows the flood as a frequency.
    ft->setSilent(true);
    {
        // Every four bytes of it read as gigahertz, which no radio of these reports.
        LineFlood flood(pty.radioEnd(), QByteArray("\xFF\xEE\xDD\xCC\xBB"), 200000);
        ASSERT_TRUE(flood.ok());
        ASSERT_TRUE(QTest::qWaitFor([&] { return flood.done(); }, 20000));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().endsWith(" - no answer"); }, 8000))
        << w->windowTitle().toStdString();
    EXPECT_EQ(in<QLineEdit>(w, "VFO")->text(), QStringLiteral("14.074 00"));
    EXPECT_TRUE(looksStale(w));
    EXPECT_EQ(ctx().RigFreq, 0.0);
    EXPECT_EQ(ctx().RigLogFreq, 0.0);

    // It speaks again: the poll's answer is shown and handed over.
    ft->setFrequency(7074000);
    ft->setSilent(false);
    ASSERT_TRUE(shows(w, "7.074 00", 8000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == "#1 Yaesu  FT-1000MP on Com 3"; }, 3000));
    EXPECT_FALSE(looksStale(w));
    EXPECT_DOUBLE_EQ(ctx().RigLogFreq, 7.074);

    // The line pulled away in the middle of polling.
    Heartbeat heart;
    pty.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().contains("Line lost on Com 3"); }, 5000))
        << w->windowTitle().toStdString();
    EXPECT_EQ(ctx().RigLogFreq, 0.0);
    EXPECT_TRUE(looksStale(w));
    QTest::qWait(1000);   // ticks on a closed port send nothing and stay quiet
    EXPECT_LT(heart.longestGapMs(), 2000);
    ASSERT_NO_FATAL_FAILURE(logQso("F5XYZ"));
    EXPECT_EQ(loggedBand("F5XYZ"), 7.0);
    quit();
    EXPECT_TRUE(folder_.read("Quorvane.ini").contains("Y_PollingPeriod=250"));
}

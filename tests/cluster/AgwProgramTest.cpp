// The AGW packet engine as cluster-1's host in the running program: the host
// chosen by mouse on the Host tab, the window opened again, "Connect" pressed;
// the scripted engine plays the node, its spots reach the grid and the spot
// database, and its closing in the middle of a frame is told to the operator.
// A spot sent with F9 goes to the engine as a data frame; one sent after the
// engine went away is told as not sent.
#include "ClusterDriving.h"
#include "ScriptedEngine.h"
#include "SpotLineFixture.h"

#include "cluster/link/PacketLink.h"
#include "support/program/Hands.h"

#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qv;

namespace {

void retypeBox(QWidget* window, const QString& name, const QString& text)
{
    auto* box = window->findChild<QLineEdit*>(name);
    ASSERT_NE(box, nullptr) << name.toStdString();
    ASSERT_TRUE(box->isVisible()) << name.toStdString();
    ASSERT_NO_FATAL_FAILURE(test::retypeAndLeave(box, text));
}

bool toldWith(const ScriptedPrompter& p, const char* text)
{
    for (const auto& s : p.shown())
        if (s.text.contains(QLatin1String(text)))
            return true;
    return false;
}

// The Host tab by mouse on cluster-1 (opened from its menu): AGWPE, the
// engine's address, node and cluster, and 14 MHz spots stored. The new host
// takes effect when the window opens again: the program is left and started
// again, as the message asks, and cluster-1 opened; the engine has the
// registration and is polled.
void chooseAgwHostAndStartAgain(test::FirstRun& run, std::unique_ptr<LogMdi>& frame, const test::ScriptedEngine& engine)
{
    ClusterSession& s = ClusterSession::instance();
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuDXClusterOpen"));
    ClusterWindow* one = s.clusterOne;
    ASSERT_NE(one, nullptr);
    ASSERT_NO_FATAL_FAILURE(test::clickTool(one, "Toolbar1_Button4"));
    ASSERT_NO_FATAL_FAILURE(test::clickTab(one->optionsPanel(), "Add to Cluster Database"));
    ASSERT_NO_FATAL_FAILURE(test::clickBox(one, "SpotsCheck_4"));
    ASSERT_NO_FATAL_FAILURE(test::clickTab(one->optionsPanel(), "Host"));
    auto* packet = one->findChild<QWidget*>("framePacketSettings");
    ASSERT_NE(packet, nullptr);
    EXPECT_FALSE(packet->isVisible()) << "hidden while the host is QVNET";
    ASSERT_NO_FATAL_FAILURE(test::pickFromList(one->findChild<QComboBox*>("ComboHost"), "AGWPE"));
    EXPECT_TRUE(toldWith(*run.prompter, "YOU HAVE CHANGED HOST - CLOSE CLUSTER WINDOW AND RE-OPEN"));
    ASSERT_TRUE(packet->isVisible());
    ASSERT_NO_FATAL_FAILURE(retypeBox(one, "txtAGWAddress", engine.address()));
    ASSERT_NO_FATAL_FAILURE(retypeBox(one, "txtConnect", "gb7dxc"));
    ASSERT_NO_FATAL_FAILURE(retypeBox(one, "txtcluster", "gb7dxc-1"));
    EXPECT_EQ(one->options().host, "AGWPE");

    test::closeFrame(*frame);
    frame.reset();
    const QByteArray ini = run.folder.read("Quorvane.ini");
    EXPECT_TRUE(ini.contains("Host=AGWPE")) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QString("AGWAddress=" + engine.address()).toLatin1())) << ini.toStdString();
    frame = test::startProgram();
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuDXClusterOpen"));
    one = s.clusterOne;
    ASSERT_NE(one, nullptr);
    EXPECT_FALSE(s.telnet) << "no telnet window for a packet host";
    ASSERT_TRUE(test::waitFor([&] { return engine.kinds() == "X"; }, 20000)) << engine.received().join('\n').toStdString();
    EXPECT_TRUE(engine.received()[0].startsWith("X G4ABC ")) << engine.received()[0].toStdString();
    ASSERT_TRUE(s.packet);
    ASSERT_TRUE(test::waitFor([&] { return s.packet->polling(); }, 10000));
    EXPECT_TRUE(one->windowTitle().startsWith("DXCluster AGW ")) << one->windowTitle().toStdString();
}

// "Connect" on cluster-1's Host tab: the engine gets the connect and the
// request for the cluster.
void connectOnHostTab(const test::ScriptedEngine& engine)
{
    ClusterWindow* one = ClusterSession::instance().clusterOne;
    ASSERT_NE(one, nullptr);
    ASSERT_NO_FATAL_FAILURE(test::clickTool(one, "Toolbar1_Button4"));
    ASSERT_NO_FATAL_FAILURE(test::clickTab(one->optionsPanel(), "Host"));
    auto* connectButton = one->findChild<QPushButton*>("Command1");
    ASSERT_NE(connectButton, nullptr);
    EXPECT_EQ(connectButton->text(), "Connect");
    auto* status = one->findChild<QLineEdit*>("Text5");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), "DISCONNECTED");
    ASSERT_NO_FATAL_FAILURE(test::press(connectButton));
    ASSERT_TRUE(test::waitFor([&] { return engine.kinds().startsWith("XCD"); }, 30000)) << engine.received().join('\n').toStdString();
    const QStringList got = engine.received();
    EXPECT_TRUE(got[1].startsWith("C G4ABC GB7DXC ")) << got[1].toStdString();
    EXPECT_EQ(got[2], "D G4ABC GB7DXC 11 C GB7DXC-1\\r");
}

} // namespace

TEST(AgwProgram, HostAgwpeChosenByMouseConnectsAndItsSpotsReachTheGridAndTheDatabase)
{
    const QString spot1 = test::fixedSpotLine("DL1ABC", "14025.0", "3B8CF", "CQ up 2", "1234", "");
    const QString spot2 = test::fixedSpotLine("G3XYZ", "14074.0", "VP8NO", "FT8 -12", "1235", "");
    const QString spot3 = test::fixedSpotLine("K1AB", "14001.0", "ZL2AB", "CW", "1236", "");
    test::ScriptedEngine engine({
        "EXPECT C",
        "CONNECTED",
        "EXPECT D C GB7DXC-1",
        // The second spot comes in two frames; the third is cut off by the close.
        "DATA " + spot1 + "\\r" + spot2.left(30),
        "DATA " + spot2.mid(30) + "\\r",
        "WAIT 500",
        "CUT 70 " + spot3 + "\\r",
    });
    ASSERT_GT(engine.port(), 0);
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto frame = test::startProgram();
    ClusterSession& s = ClusterSession::instance();
    ASSERT_NO_FATAL_FAILURE(chooseAgwHostAndStartAgain(run, frame, engine));
    ClusterWindow* one = s.clusterOne;
    ASSERT_NO_FATAL_FAILURE(connectOnHostTab(engine));
    auto* connectButton = one->findChild<QPushButton*>("Command1");
    auto* status = one->findChild<QLineEdit*>("Text5");

    // The node's spots in the grid; the one cut off by the close is not.
    SpotGridModel* m = one->spotModel();
    ASSERT_TRUE(test::waitFor([&] { return test::rowOf(m, "VP8NO") >= 0; }, 30000));
    EXPECT_GE(test::rowOf(m, "3B8CF"), 0);
    ASSERT_TRUE(test::waitFor([&] { return toldWith(*run.prompter, "The link to the AGW packet engine is lost."); }, 30000));
    EXPECT_TRUE(toldWith(*run.prompter, "in the middle of a frame"));
    EXPECT_EQ(test::rowOf(m, "ZL2AB"), -1);
    EXPECT_EQ(status->text(), "DISCONNECTED");
    EXPECT_EQ(connectButton->text(), "Connect");
    EXPECT_TRUE(one->windowTitle().startsWith("DXCluster AGW Disconnected")) << one->windowTitle().toStdString();

    // The whole spots are stored.
    ASSERT_TRUE(test::waitFor(
        [&] {
            auto db = Database::open(run.folder.file("Data/Cluster.MDB"), Database::Mode::ReadOnly);
            return db && db->scalar("SELECT COUNT(*) FROM Cluster WHERE Call IN ('3B8CF', 'VP8NO')").toInt() == 2;
        },
        30000));
    test::closeFrame(*frame);
}

namespace {

QWidget* spotWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("DXSPOTFORM") && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

TEST(AgwProgram, F9SpotGoesToTheEngineAndOneSentAfterTheEngineIsGoneIsTold)
{
    test::ScriptedEngine engine({
        "EXPECT C",
        "CONNECTED",
        "EXPECT D C GB7DXC-1",
        "EXPECT D dx 14025.0 3B8CF",
        "CLOSE",
    });
    ASSERT_GT(engine.port(), 0);
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto frame = test::startProgram();
    ClusterSession& s = ClusterSession::instance();
    ASSERT_NO_FATAL_FAILURE(chooseAgwHostAndStartAgain(run, frame, engine));
    ASSERT_NO_FATAL_FAILURE(connectOnHostTab(engine));
    ASSERT_TRUE(test::waitFor([&] { return s.packet && !s.packet->AgwConnectedCall.isEmpty(); }, 10000));

    // A call and a frequency typed into the log-entry window, F9 in the call.
    auto* form = qobject_cast<LogForm*>(frame->logEntry()->window());
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(test::retype(form->box(QsoField::Callsign), "3b8cf"));
    ASSERT_NO_FATAL_FAILURE(test::retype(form->box(QsoField::Band), "14.025"));
    ASSERT_NO_FATAL_FAILURE(test::clickInto(form->box(QsoField::Callsign)));
    QTest::keyClick(form->box(QsoField::Callsign), Qt::Key_F9);
    QWidget* spot = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (spot = spotWindow()) != nullptr; }, 5000));
    EXPECT_EQ(spot->findChild<QLineEdit*>("SpotText2")->text(), "14025.0");
    EXPECT_EQ(spot->findChild<QLineEdit*>("SpotText3")->text(), "3B8CF");
    const QString caption = spot->windowTitle();

    // "&SEND": the spot goes to the connected station as a data frame.
    auto* send = spot->findChild<QPushButton*>("cmdSend");
    ASSERT_NO_FATAL_FAILURE(test::press(send));
    const QString sentFrame = "D G4ABC GB7DXC 17 dx 14025.0 3B8CF\\r";
    ASSERT_TRUE(test::waitFor([&] { return engine.received().contains(sentFrame); }, 10000))
        << engine.received().join('\n').toStdString();
    EXPECT_EQ(spot->windowTitle(), caption);

    // The engine goes away; the operator is told and the link reads so.
    ASSERT_TRUE(test::waitFor([&] { return toldWith(*run.prompter, "The link to the AGW packet engine is lost."); }, 30000));
    ClusterWindow* one = s.clusterOne;
    EXPECT_EQ(one->findChild<QLineEdit*>("Text5")->text(), "DISCONNECTED");

    // "&SEND" again in the window still open: the caption says the spot was
    // not sent, the window keeps it to be sent again, and nothing went out.
    ASSERT_EQ(spotWindow(), spot);
    ASSERT_NO_FATAL_FAILURE(test::press(send));
    EXPECT_EQ(spot->windowTitle(), "ERROR AGW : Unable to send spot");
    EXPECT_EQ(spot->findChild<QLineEdit*>("SpotText2")->text(), "14025.0");
    EXPECT_EQ(spot->findChild<QLineEdit*>("SpotText3")->text(), "3B8CF");
    EXPECT_EQ(engine.received().count(sentFrame), 1) << engine.received().join('\n').toStdString();
    auto* cancel = spot->findChild<QPushButton*>("cmdCancel");
    ASSERT_NO_FATAL_FAILURE(test::press(cancel));
    EXPECT_TRUE(test::waitFor([&] { return spotWindow() == nullptr; }, 3000));
    test::closeFrame(*frame);
}

// FLRig #1 in the running program against the real FLRig (Debian's flrig
// on its own Xvfb) driving a scripted TS-2000 on a pty: the window connects
// through the address the operator types, follows the radio, sends the mode
// buttons through FLRig to the radio, logs the radio's frequency, and tells
// the operator when FLRig goes away. A scripted FLRig on 127.0.0.1 stands in
// where FLRig must answer late, refuse or say nothing.
#include "../RigProgramFixture.h"
#include "../cat/ScriptedCatRadio.h"
#include "FlrigServer.h"

#include "cluster/ClusterDriving.h"
#include "cluster/ScriptedNode.h"
#include "cluster/SpotLineFixture.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/SpotGridModel.h"
#include "cluster/ui/TelnetWindow.h"

#include <QTableView>

#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using namespace qv;

namespace {

class FlrigProgram : public test::RigProgramTest {
protected:
    void SetUp() override
    {
        RigProgramTest::SetUp();
        radio.reset();
        cat = std::make_unique<ScriptedCatRadio>(pty.radioEnd(), ScriptedCatRadio::Kind::Kenwood);
        ASSERT_TRUE(cat->opened());
        cat->setQuietUnknown(true);
    }
    void TearDown() override
    {
        stopFlrig();
        RigProgramTest::TearDown();
    }

    static quint16 freePort()
    {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        return s.serverPort();
    }

    static bool listening(quint16 port)
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        return s.waitForConnected(200);
    }

    // What FLRig holds, asked over its XML-RPC port as any client asks it
    // (rig.get_vfo, rig.get_mode); the events run while the answer comes.
    QString askFlrig(const char* method)
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port_);
        const QByteArray body = QByteArray("<?xml version=\"1.0\"?><methodCall><methodName>") + method
            + "</methodName><params></params></methodCall>";
        QByteArray reply;
        const bool answered = QTest::qWaitFor(
            [&] {
                if (s.state() == QAbstractSocket::ConnectedState && s.property("asked").isNull()) {
                    s.setProperty("asked", true);
                    s.write("POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: "
                            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                }
                reply += s.readAll();
                return reply.contains("</methodResponse>");
            },
            10000);
        if (!answered)
            return QString();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<value>(?:<[a-z0-9]+>)?([^<]*)<")).match(QString::fromLatin1(reply));
        return m.hasMatch() ? m.captured(1).trimmed() : QString();
    }

    // FLRig's own settings files: its transceiver, its XML-RPC port and the pty.
    bool startFlrig()
    {
        port_ = freePort();
        const QByteArray head = "; FLTK preferences file format 1.0\n; vendor: w1hkj.com\n; application: flrig\n\n[.]\n\n";
        QFile main(config_.filePath("flrig.prefs"));
        QFile rig(config_.filePath("TS-2000.prefs"));
        if (!main.open(QIODevice::WriteOnly) || !rig.open(QIODevice::WriteOnly))
            return false;
        main.write(head + "version:1.4.7\nxcvr_name:TS-2000\n");
        rig.write(head + "version:1.4.7\nxcvr_serial_port:" + pty.rigEnd().toLocal8Bit() + "\ncomm_baudrate:8\nxmlport:"
                  + QByteArray::number(port_) + "\n");
        main.close();
        rig.close();
        // Its own X server, whose number it tells on its output; both
        // processes are the test's own and end with it.
        xvfb_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (!xvfb_.waitForStarted()
            || !QTest::qWaitFor([this] { return xvfb_.canReadLine() || xvfb_.state() == QProcess::NotRunning; }, 10000))
            return false;
        const QByteArray display = xvfb_.readLine().trimmed();
        if (display.isEmpty())
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
        flrig_.setProcessEnvironment(env);
        flrig_.start(QStringLiteral("flrig"), {"--config-dir", config_.path()});
        if (!flrig_.waitForStarted())
            return false;
        return QTest::qWaitFor([this] { return listening(port_); }, 30000);
    }
    static void stop(QProcess& p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(5000))
            p.kill();
        p.waitForFinished(3000);
    }
    void stopFlrig()
    {
        stop(flrig_);
        stop(xvfb_);
    }

    // FLRig #1 opened from the menu and connected as the operator does:
    // FLRig's port typed on its settings tab, then "Initialize".
    QWidget* openConnected()
    {
        chooseMenu("mnuRigType5");
        QWidget* w = frame_->findChild<QWidget*>(QStringLiteral("frmRigControlFLRIG"));
        if (!w)
            return nullptr;
        if (!in<QTabWidget>(w, "SettingsTab")->isVisible())
            clickRigMenu(w, "mnuRigSettings");
        clickTab(w, "FLRig");
        auto* port = in<QLineEdit>(w, "txtPort");
        click(port);
        QTest::keyClick(port, Qt::Key_End);
        QTest::keyClick(port, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(port, QString::number(port_));
        QTest::keyClick(port, Qt::Key_Return);
        click(in<QPushButton>(w, "Command2"));
        // FLRig on a busy machine answers late: the caption is awaited, the
        // time only a bound for a FLRig that never answers.
        if (!QTest::qWaitFor([&] { return w->windowTitle() == "Connected to FLRIG#1 v1.4.7  TS-2000"; }, 60000)) {
            ADD_FAILURE() << "not connected: " << w->windowTitle().toStdString();
            return nullptr;
        }
        return w;
    }

    std::unique_ptr<ScriptedCatRadio> cat;
    QTemporaryDir config_;
    QProcess xvfb_;
    QProcess flrig_;
    quint16 port_ = 0;
};

} // namespace

TEST_F(FlrigProgram, RealFlrigConnectsFollowsTheRadioAndIsMissedWhenGone)
{
    if (QStandardPaths::findExecutable("flrig").isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "flrig or Xvfb is not installed";
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    ASSERT_TRUE(startFlrig()) << "flrig did not open its XML-RPC port";

    chooseMenu("mnuRigType5");
    QWidget* w = frame_->findChild<QWidget*>(QStringLiteral("frmRigControlFLRIG"));
    ASSERT_NE(w, nullptr);
    // Nothing answers on the address it starts with (none of FLRig's).
    auto* port = in<QLineEdit>(w, "txtPort");
    if (port->text() != QString::number(port_)) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == "FLRIG#1 NOT Connected"; }, 10000))
            << w->windowTitle().toStdString();
    }

    // The operator's port, then "Initialize".
    if (!in<QTabWidget>(w, "SettingsTab")->isVisible()) {
        ASSERT_NO_FATAL_FAILURE(clickRigMenu(w, "mnuRigSettings"));
    }
    ASSERT_NO_FATAL_FAILURE(clickTab(w, "FLRig"));
    ASSERT_NO_FATAL_FAILURE(click(port));
    QTest::keyClick(port, Qt::Key_End);
    QTest::keyClick(port, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(port, QString::number(port_));
    ASSERT_EQ(port->text(), QString::number(port_));
    QTest::keyClick(port, Qt::Key_Return);
    auto* init = in<QPushButton>(w, "Command2");
    ASSERT_TRUE(init->isEnabled());
    ASSERT_NO_FATAL_FAILURE(click(init));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == "Connected to FLRIG#1 v1.4.7  TS-2000"; }, 10000))
        << w->windowTitle().toStdString() << " port " << port->text().toStdString() << " want " << port_ << " info "
        << in<QLabel>(w, "lblInfo")->text().toStdString();
    EXPECT_FALSE(init->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>(w, "VFO")->text() == "14.074 00"; }, 10000))
        << in<QLineEdit>(w, "VFO")->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>(w, "txtMode")->text() == "USB"; }, 10000));

    // The CW button goes through FLRig to the radio.
    const int from = int(cat->heard().size());
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command7")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cat->heardSince(from).contains("MD3"); }, 10000))
        << cat->heardSince(from).join(' ').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>(w, "txtMode")->text() == "CW"; }, 10000));

    // A memory button: 10.120 added through its pop-up menu, then a left
    // click tunes the radio through FLRig.
    auto* memory = in<QPushButton>(w, "CustomFreq_0");
    QTest::mouseClick(memory, Qt::RightButton, {}, memory->rect().center());
    auto* popup = in<QMenu>(w, "mnupopup");
    ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, 2000));
    QAction* add = popup->findChild<QAction*>(QStringLiteral("mnuCustomFrequency"));
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isEnabled());
    prompter_->answerInput(QStringLiteral("10.12"));
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(add).center());
    ASSERT_TRUE(QTest::qWaitFor([popup] { return !popup->isVisible(); }, 2000));
    ASSERT_EQ(memory->text(), QStringLiteral("10.12000"));
    const int beforeMemory = int(cat->heard().size());
    ASSERT_NO_FATAL_FAILURE(click(memory));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cat->heardSince(beforeMemory).contains("FA00010120000"); }, 10000))
        << cat->heardSince(beforeMemory).join(' ').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>(w, "VFO")->text() == "10.120 00"; }, 15000))
        << in<QLineEdit>(w, "VFO")->text().toStdString();

    // The dial turned: FLRig reads the radio, the window reads FLRig, the QSO
    // takes the radio's frequency.
    cat->setFrequency(7074000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>(w, "VFO")->text() == "7.074 00"; }, 15000))
        << in<QLineEdit>(w, "VFO")->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(addFullFrequencyToLog(w));
    ASSERT_NO_FATAL_FAILURE(logQso("DL1ABC"));
    EXPECT_NEAR(loggedBand("DL1ABC"), 7.074, 1e-6);

    // FLRig killed: the display greys, nothing of it is logged, the caption
    // says so once the set-up is tried again.
    Heartbeat heart;
    stopFlrig();
    ASSERT_TRUE(QTest::qWaitFor([&] { return looksStale(w); }, 10000));
    EXPECT_EQ(ctx().RigFreq, 0.0);
    EXPECT_EQ(ctx().RigLogFreq, 0.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == "FLRIG#1 NOT Connected"; }, 15000))
        << w->windowTitle().toStdString();
    EXPECT_LT(heart.longestGapMs(), 1000);
    EXPECT_TRUE(init->isEnabled());

    // The address is kept, with "\\" for the settings file's "//".
    quit();
    const QByteArray ini = folder_.read("Quorvane.ini");
    EXPECT_TRUE(ini.contains("FLRIG_URL=http:\\\\127.0.0.1")) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QByteArray("FLRIG_Port=").append(QByteArray::number(port_))));
}

// A spot clicked in the cluster window goes through the real FLRig to its
// radio: the TS-2000 hears the spot's frequency and, by the band plan, CW;
// the window shows where the radio went.
TEST_F(FlrigProgram, AClickedSpotReachesFlrigsRadio)
{
    if (QStandardPaths::findExecutable("flrig").isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "flrig or Xvfb is not installed";
    test::ScriptedNode node(test::oneSpotScript(QStringLiteral("7025.0")));
    ASSERT_GT(node.port(), 0);
    ASSERT_NO_FATAL_FAILURE(restartAfter([&] {
        test::addLoopbackSite(folder_, node.port());
        editSetting(QStringLiteral("Autodate"), QStringLiteral("1"));
    }));
    ASSERT_TRUE(startFlrig()) << "flrig did not open its XML-RPC port";
    // FLRig has the radio once it reads its frequency over and over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cat->heardSince(0).count(QStringLiteral("FA")) >= 2; }, 60000))
        << cat->heardSince(0).join(' ').toStdString();
    QWidget* w = openConnected();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>(w, "VFO")->text() == "14.074 00"; }, 60000))
        << in<QLineEdit>(w, "VFO")->text().toStdString();

    // The cluster window, connected to the node through the telnet window.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXClusterOpen"));
    ClusterWindow* one = nullptr;
    ASSERT_NO_FATAL_FAILURE(test::spotsFromLoopbackSite(*prompter_, "20", "JA1XYZ", one));

    const int from = int(cat->heard().size());
    ASSERT_NO_FATAL_FAILURE(test::clickSpotFrequency(one, "JA1XYZ"));
    // The spot's frequency and mode are FLRig's, as FLRig itself says, and
    // then the radio's: FLRig takes them there in its own time, between its
    // slow polls of a radio that leaves much unanswered.
    QString vfo;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (vfo = askFlrig("rig.get_vfo")).toDouble() == 7025000.0; }, 60000))
        << vfo.toStdString();
    QString mode;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (mode = askFlrig("rig.get_mode")) == QLatin1String("CW"); }, 60000))
        << mode.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cat->heardSince(from).contains("FA00007025000"); }, 60000))
        << cat->heardSince(from).join(' ').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cat->heardSince(from).contains("MD3"); }, 60000))
        << cat->heardSince(from).join(' ').toStdString();
    EXPECT_EQ(cat->frequency(), 7025000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>(w, "VFO")->text() == "7.025 00"; }, 60000))
        << in<QLineEdit>(w, "VFO")->text().toStdString();
}

// A spot clicked while the window counts FLRig as gone (a poll FLRig did not
// answer in time, as a busy FLRig on a loaded machine does) still goes out,
// against a scripted FLRig on 127.0.0.1; an FLRig that refuses the tune or
// never answers it is named in the window's status line, never passed over.
TEST_F(FlrigProgram, ASpotClickedAfterAnUnansweredPollIsSentAndAFailedOneIsTold)
{
    FlrigServer flrig;
    flrig.setValue(QStringLiteral("main.get_version"), QStringLiteral("<string>1.4.7</string>"));
    flrig.setValue(QStringLiteral("rig.get_xcvr"), QStringLiteral("<string>TS-2000</string>"));
    flrig.setValue(QStringLiteral("rig.get_vfo"), QStringLiteral("<double>14074000</double>"));
    flrig.setValue(QStringLiteral("rig.get_mode"), QStringLiteral("<string>USB</string>"));
    flrig.setValue(QStringLiteral("rig.set_mode"), QStringLiteral("<i4>1</i4>"));
    test::ScriptedNode node(test::oneSpotScript(QStringLiteral("7025.0")));
    ASSERT_GT(node.port(), 0);
    ASSERT_NO_FATAL_FAILURE(restartAfter([&] {
        test::addLoopbackSite(folder_, node.port());
    }));
    port_ = flrig.port();
    QWidget* w = openConnected();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>(w, "VFO")->text() == "14.074 00"; }, 10000))
        << in<QLineEdit>(w, "VFO")->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXClusterOpen"));
    ClusterWindow* one = nullptr;
    ASSERT_NO_FATAL_FAILURE(test::spotsFromLoopbackSite(*prompter_, "20", "JA1XYZ", one));
    auto* info = in<QLabel>(w, "lblInfo");
    auto tunesHeard = [&] {
        QList<QByteArray> tunes;
        for (int i = 0; i < flrig.methods().size(); ++i)
            if (flrig.methods().at(i) == QLatin1String("rig.set_vfo"))
                tunes << flrig.bodies().at(i);
        return tunes;
    };

    // A poll goes unanswered: the display greys, FLRig counts as gone.
    flrig.setAnswer(FlrigServer::Answer::Silent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return looksStale(w); }, 15000));
    // FLRig answers again; the operator clicks the spot before the next set-up.
    flrig.setAnswer(FlrigServer::Answer::Value);
    ASSERT_TRUE(looksStale(w));
    ASSERT_NO_FATAL_FAILURE(test::clickSpotFrequency(one, "JA1XYZ"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return flrig.methods().contains(QStringLiteral("rig.set_mode")); }, 15000))
        << flrig.methods().join(' ').toStdString();
    // (Sent again only when a request could not get out in time.)
    ASSERT_GE(tunesHeard().size(), 1);
    EXPECT_TRUE(tunesHeard().last().contains("<double>7025000</double>")) << tunesHeard().last().toStdString();
    const QByteArray modeSet = flrig.bodies().at(flrig.methods().lastIndexOf(QStringLiteral("rig.set_mode")));
    EXPECT_TRUE(modeSet.contains("<string>CW</string>")) << modeSet.toStdString();
    QTest::qWait(200);
    EXPECT_FALSE(info->text().startsWith("FLRig did not take")) << info->text().toStdString();

    // FLRig refuses the tune (a fault), then takes it and never answers.
    struct Case {
        FlrigServer::Answer answer;
        QString told;
    };
    const Case cases[] = {
        {FlrigServer::Answer::Fault, "FLRig did not take 7.025000 MHz (refused), mode CW (refused)"},
        {FlrigServer::Answer::Silent, "FLRig did not take 7.025000 MHz (no answer)"},
    };
    for (const Case& c : cases) {
        flrig.setAnswer(c.answer);
        const int before = int(tunesHeard().size());
        ASSERT_NO_FATAL_FAILURE(test::clickSpotFrequency(one, "JA1XYZ"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return info->text().startsWith(c.told); }, 20000))
            << info->text().toStdString() << " want " << c.told.toStdString();
        EXPECT_GE(tunesHeard().size(), before + 1);
    }
}

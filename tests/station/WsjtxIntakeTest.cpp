// The WSJT-X intake in the running program: the menu switches the sockets, a
// datagram from 127.0.0.1 becomes a row in the log file.
#include "StationFixture.h"

#include "station/LoggingInterfaces.h"
#include "station/StationProgram.h"
#include "station/WsjtxDatagram.h"

#include <QLabel>
#include <QNetworkInterface>

using namespace qv;
using namespace qv::test;

namespace {

WsjtxQsoLogged qso(const QString& call, quint32 onMs = 45200000)
{
    WsjtxQsoLogged q;
    q.id = QStringLiteral("WSJT-X");
    q.timeOff = {2460000, onMs + 96000, 1, 0};
    q.dxCall = call;
    q.dxGrid = QStringLiteral("JO62");
    q.txFrequencyHz = 14074000;
    q.mode = QStringLiteral("FT8");
    q.reportSent = QStringLiteral("-10");
    q.reportReceived = QStringLiteral("-12");
    q.txPower = QStringLiteral("50");
    q.comments = QStringLiteral("TNX");
    q.name = QStringLiteral("BOB");
    q.timeOn = {2460000, onMs, 1, 0};
    return q;
}

// A QSO whose day is no date: refused as it arrives, on the entry window's
// message line, without touching the window or the log.
QByteArray refusedMarker(const QString& call)
{
    WsjtxQsoLogged q = qso(call);
    q.timeOn.julianDay = 0;
    q.timeOff.julianDay = 0;
    return buildWsjtxQsoLogged(q);
}

// WSJT-X's type 12 for the same QSO: the ADIF text.
QByteArray loggedAdif(const QString& call)
{
    return buildWsjtxLoggedAdif(
        QStringLiteral("WSJT-X"),
        QStringLiteral("<adif_ver:5>3.1.0<programid:6>WSJT-X<EOH><call:%1>%2<gridsquare:4>JO62<mode:3>FT8"
                       "<qso_date:8>20230224<time_on:6>123320<freq:9>14.074000<EOR>")
            .arg(call.size())
            .arg(call));
}

class WsjtxIntake : public StationFixture {
protected:
    // The operator sets the first port in the options and switches the intake on.
    void enableOn(quint16 port)
    {
        menu("mnuUDPOptions");
        typeInto("txtUDPPort_0", QString::number(port));
        menu("mnuInterfaceUDPEnable");
        port_ = port;
    }
    QString status() const { return child<QLabel>("UDPStatus")->text(); }
    QString note() const { return child<QLabel>("NotificationText")->text(); }
    // The refused marker sent to the port, its refusal shown and nothing left
    // in the queue that hands QSOs to the entry window: every datagram sent
    // before it has been read and the QSO it held handled.
    void sendMarker(const QString& call, quint16 port)
    {
        send(refusedMarker(call), port);
        IntakeQueue& queue = frame->findChild<StationProgram*>()->links().queue();
        ASSERT_TRUE(waitFor([&] {
            return note().contains(QStringLiteral("WSJT-X QSO refused: ") + call) && queue.waiting() == 0;
        }, 10000)) << note().toStdString();
    }
    quint16 port_ = 0;
};

} // namespace

TEST_F(WsjtxIntake, AQsoLoggedBecomesOneRowAndItsAdifTwinAddsNone)
{
    start();
    enableOn(freeUdpPort());
    EXPECT_TRUE(checked("mnuInterfaceUDPEnable"));
    EXPECT_EQ(status(), QStringLiteral("UDP Connected"));

    send(buildWsjtxQsoLogged(qso(QStringLiteral("DL1ABC"))), port_);
    ASSERT_TRUE(waitFor([&] { return rows() == 1; }));
    EXPECT_EQ(status(), QStringLiteral("UDP: WSJT-X"));
    send(loggedAdif(QStringLiteral("DL1ABC")), port_);
    send(buildWsjtxStatus(QStringLiteral("WSJT-X"), 14074000, QStringLiteral("FT8")), port_);
    // The status message, sent after the ADIF twin, read: the twin was read before it.
    ASSERT_TRUE(waitFor([&] { return status() == QStringLiteral("UDP Listening"); })) << status().toStdString();
    EXPECT_EQ(rows(), 1);

    const auto row = [&](const char* field) {
        return value(QStringLiteral("SELECT \"%1\" FROM LOG WHERE Callsign = 'DL1ABC'").arg(QLatin1String(field)));
    };
    EXPECT_EQ(row("Date").toString().left(10), QStringLiteral("2023-02-24"));
    EXPECT_EQ(row("STime").toString(), QStringLiteral("1233"));
    EXPECT_EQ(row("ETime").toString(), QStringLiteral("1234"));
    EXPECT_NEAR(row("Band").toDouble(), 14.074, 1e-5);
    EXPECT_EQ(row("Mode").toString(), QStringLiteral("FT8"));
    EXPECT_EQ(row("ReportOut").toString(), QStringLiteral("-10"));
    EXPECT_EQ(row("ReportIn").toString(), QStringLiteral("-12"));
    EXPECT_EQ(row("Pwr").toString(), QStringLiteral("50"));
    EXPECT_EQ(row("Remarks").toString(), QStringLiteral("JO62"));
    EXPECT_TRUE(checked("mnuPrefixAuto"));
    EXPECT_EQ(row("Code").toInt(), 230);   // Fed. Rep. of Germany
    // The DXCC register learnt the new entity on its band and mode, without asking.
    {
        auto dxcc = Database::open(folder.file(QStringLiteral("Logs/G4ABC/DXCC.MDB")), Database::Mode::ReadOnly);
        EXPECT_EQ(dxcc->scalar(QStringLiteral("SELECT COUNT(*) FROM Worked WHERE Callsign = 'DL1ABC' AND Band = 14 "
                                              "AND TRIM(Mode) = 'FT8' AND Code = 230")).toInt(),
                  1);
    }
    // A status message only says WSJT-X is there.
    EXPECT_EQ(status(), QStringLiteral("UDP Listening"));
    // The entry window waits for the next QSO.
    EXPECT_TRUE(box(QsoField::Callsign).isEmpty());
}

TEST_F(WsjtxIntake, ACallTypedByKeysIsSavedFirst)
{
    start();
    enableOn(freeUdpPort());
    typeQso({{QsoField::Callsign, "G3XYZ"}, {QsoField::Date, "14/12/2026"}, {QsoField::STime, "0930"},
             {QsoField::Band, "7.01"}, {QsoField::Mode, "A1A"}});
    send(buildWsjtxQsoLogged(qso(QStringLiteral("K1ABC"))), port_);
    ASSERT_TRUE(waitFor([&] { return rows() == 2; }));
    EXPECT_EQ(rows(QStringLiteral("Callsign = ?"), {QStringLiteral("G3XYZ")}), 1);
    EXPECT_EQ(rows(QStringLiteral("Callsign = ?"), {QStringLiteral("K1ABC")}), 1);
}

TEST_F(WsjtxIntake, BadDatagramsLeaveTheEntryWindowAndTheLogAlone)
{
    start();
    enableOn(freeUdpPort());
    typeQso({{QsoField::Callsign, "G3XYZ"}});
    const QByteArray full = buildWsjtxQsoLogged(qso(QStringLiteral("DL1ABC")));
    QByteArray wrongMagic = full;
    wrongMagic[3] = 0;
    const QByteArray bad[] = {full.left(20), full.left(60), full.left(full.size() - 60), wrongMagic,
                              WsjtxDatagramWriter(5).bytes() + QByteArray(60000, '\xff')};
    const QString statusBefore = status();
    for (const QByteArray& d : bad)
        send(d, port_);
    // Cut at every length short of the time on, the last field the intake reads.
    const WsjtxQsoLogged q = qso(QStringLiteral("DL1ABC"));
    WsjtxDatagramWriter upToTimeOn(5);
    upToTimeOn.utf8(q.id).dateTime(q.timeOff).utf8(q.dxCall).utf8(q.dxGrid).u64(q.txFrequencyHz).utf8(q.mode);
    upToTimeOn.utf8(q.reportSent).utf8(q.reportReceived).utf8(q.txPower).utf8(q.comments).utf8(q.name).dateTime(q.timeOn);
    ASSERT_EQ(full.left(upToTimeOn.bytes().size()), upToTimeOn.bytes());
    for (qsizetype len = 0; len < upToTimeOn.bytes().size(); ++len)
        send(full.left(len), port_);
    // A name of 0xFFFFFFFE bytes and a 64 KB datagram.
    WsjtxDatagramWriter huge(5);
    huge.utf8(q.id).dateTime(q.timeOff).utf8(q.dxCall).utf8(q.dxGrid).u64(q.txFrequencyHz).utf8(q.mode);
    huge.u32(0xFFFFFFFEu);
    send(huge.bytes(), port_);
    send(WsjtxDatagramWriter(5).bytes() + QByteArray(65507 - 12, '\x7f'), port_);
    ASSERT_NO_FATAL_FAILURE(sendMarker(QStringLiteral("K9MARK"), port_));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("G3XYZ"));
    // Only a datagram with the right magic number says WSJT-X is there.
    EXPECT_EQ(status(), QStringLiteral("UDP Listening"));
    (void)statusBefore;
}

TEST_F(WsjtxIntake, APortHeldByAnotherProgramTakesTheFailureBranch)
{
    start();
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0));
    enableOn(holder.localPort());
    EXPECT_EQ(status(), QStringLiteral("UDP Disconnected - Error on UDP port %1: another program holds it")
                            .arg(holder.localPort()));
    EXPECT_FALSE(checked("mnuMixWEnable"));
    EXPECT_FALSE(checked("mnuHamscopeEnable"));
    // Nothing of ours listens there: a datagram reaches only the holder.
    send(buildWsjtxQsoLogged(qso(QStringLiteral("DL1ABC"))), holder.localPort());
    // A datagram to a port goes to one socket: the holder's has it.
    ASSERT_TRUE(waitFor([&] { return holder.hasPendingDatagrams(); }));
    EXPECT_EQ(rows(), 0);
}

TEST_F(WsjtxIntake, PortsAlreadyAssignedAreRefused)
{
    start();
    menu("mnuUDPOptions");
    click("cmdMultiUDP");
    typeInto("txtUDPPort_2", QStringLiteral("2237"));
    click("chkMultiUDPEnable_2");
    ASSERT_FALSE(prompter->shown().empty());
    EXPECT_EQ(prompter->shown().back().text, QStringLiteral("Port already assigned"));
    EXPECT_FALSE(child<QCheckBox>("chkMultiUDPEnable_2")->isChecked());
}

// "Multiple UDP" shows the ports 1 to 3: the window grows to show their rows
// whole, inside the frame's area, and goes back to its size when they hide.
TEST_F(WsjtxIntake, MultipleUdpGrowsTheWindowToShowThePortRows)
{
    start();
    menu("mnuUDPOptions");
    auto* sub = qobject_cast<QMdiSubWindow*>(child<QWidget>("MixWFrame")->parentWidget());
    ASSERT_NE(sub, nullptr);
    QWidget* room = sub->mdiArea()->viewport();
    const QSize opened = sub->size();
    const auto rowsWhole = [&](QString* short_) {
        for (int i = 1; i < 4; ++i) {
            for (QWidget* w : {static_cast<QWidget*>(child<QLineEdit>(qPrintable(QStringLiteral("txtUDPPort_%1").arg(i)))),
                               static_cast<QWidget*>(child<QCheckBox>(qPrintable(QStringLiteral("chkMultiUDPEnable_%1").arg(i))))}) {
                if (!w->isVisible() || w->height() < w->sizeHint().height()) {
                    *short_ = QStringLiteral("%1 is %2 px high, it needs %3").arg(w->objectName()).arg(w->height())
                                  .arg(w->sizeHint().height());
                    return false;
                }
            }
        }
        return true;
    };
    click("cmdMultiUDP");
    QString short_;
    EXPECT_TRUE(waitFor([&] { return rowsWhole(&short_); })) << short_.toStdString();
    EXPECT_TRUE(room->rect().contains(sub->geometry()))
        << "window " << sub->geometry().x() << "," << sub->geometry().y() << " " << sub->width() << "x"
        << sub->height() << ", area " << room->width() << "x" << room->height();
    // Hidden again: the window is as it opened.
    click("cmdMultiUDP");
    EXPECT_TRUE(waitFor([&] { return !child<QLineEdit>("txtUDPPort_1")->isVisible(); }));
    EXPECT_EQ(sub->size(), opened);
}

TEST_F(WsjtxIntake, AfterARestartTheMarkReopensTheIntake)
{
    start();
    const quint16 port = freeUdpPort();
    enableOn(port);
    restart();
    EXPECT_TRUE(checked("mnuInterfaceUDPEnable"));
    send(buildWsjtxQsoLogged(qso(QStringLiteral("DL1ABC"))), port);
    ASSERT_TRUE(waitFor([&] { return rows() == 1; }));
}

TEST_F(WsjtxIntake, AnotherIntakeSwitchedOnClosesTheSocketsAndTakesTheirMark)
{
    start();
    enableOn(freeUdpPort());
    // MixW is not running here: its own switch fails, but the sockets were closed first.
    menu("mnuMixWEnable");
    EXPECT_EQ(status(), QStringLiteral("UDP Port Closed"));
    EXPECT_FALSE(checked("mnuInterfaceUDPEnable"));
    EXPECT_FALSE(checked("mnuMixWEnable"));
    // The port is free again: a socket of the test binds it (the intakes bind
    // without sharing) and takes the datagram sent there.
    QUdpSocket after;
    ASSERT_TRUE(after.bind(QHostAddress::LocalHost, port_));
    send(buildWsjtxQsoLogged(qso(QStringLiteral("DL1ABC"))), port_);
    ASSERT_TRUE(waitFor([&] { return after.hasPendingDatagrams(); }));
    EXPECT_EQ(rows(), 0);
}

// A QSO taken over UDP is on disk once its row is there: the files a crash
// would leave (the log and its write-ahead log, copied while the program still
// holds them) show it, and "Backup Log" copies it although it has not yet been
// folded into the log file itself.
TEST_F(WsjtxIntake, ALoggedQsoIsOnDiskAndInTheBackUpAtOnce)
{
    start();
    enableOn(freeUdpPort());
    send(buildWsjtxQsoLogged(qso(QStringLiteral("DL1ABC"))), port_);
    ASSERT_TRUE(waitFor([&] { return rows() == 1; }));
    EXPECT_EQ(value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));

    const QString crash = folder.file(QStringLiteral("crash/G4ABC.LOG"));
    QDir().mkpath(QFileInfo(crash).absolutePath());
    ASSERT_TRUE(QFile::copy(logPath(), crash));
    ASSERT_TRUE(QFile::copy(logPath() + QStringLiteral("-wal"), crash + QStringLiteral("-wal")));
    EXPECT_EQ(Database::open(crash, Database::Mode::ReadOnly)
                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE Callsign = 'DL1ABC'"))
                  .toInt(),
              1);

    menu("mnuBackuplog");
    const QString backup = folder.file(QStringLiteral("Backup/G4ABC.LOG"));
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral("-wal")));
    EXPECT_EQ(Database::open(backup, Database::Mode::ReadOnly)
                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE Callsign = 'DL1ABC'"))
                  .toInt(),
              1);
}

// The grid-square register learns the square of a QSO handed over, without
// asking: at once on 2 m, on 20 m only while "Include HF" is ticked. A second
// QSO in the same square, band and mode adds no slot.
TEST_F(WsjtxIntake, TheGridSquareRegisterLearnsTheSquareOfAHandedOverQso)
{
    start();
    enableOn(freeUdpPort());
    const auto squares = [&](const char* where) {
        auto vhf = Database::open(folder.file(QStringLiteral("Logs/G4ABC/VHF.MDB")), Database::Mode::ReadOnly);
        return vhf->scalar(QStringLiteral("SELECT COUNT(*) FROM Worked WHERE ") + QLatin1String(where)).toInt();
    };
    struct Case {
        const char* call;
        qint64 hz;
        const char* grid;
        bool includeHF;
        const char* where;
        int expected;
    } cases[] = {
        {"DL1ABC", 14074000, "JO62", false, "Locator = 'JO62'", 0},
        {"DL2ABC", 144174000, "JO62", false,
         "Locator = 'JO62' AND Field = 'JO' AND Callsign = 'DL2ABC' AND Band = 144 AND TRIM(Mode) = 'FT8'", 1},
        {"DL3ABC", 144174000, "JO62", false, "Locator = 'JO62'", 1},
        {"DL4ABC", 14074000, "JO63", true, "Locator = 'JO63' AND Band = 14", 1},
    };
    int logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        if (c.includeHF != checked("mnuLocatorIncludeHF"))
            menu("mnuLocatorIncludeHF");
        WsjtxQsoLogged q = qso(QString::fromLatin1(c.call));
        q.txFrequencyHz = quint64(c.hz);
        q.dxGrid = QString::fromLatin1(c.grid);
        send(buildWsjtxQsoLogged(q), port_);
        ++logged;
        ASSERT_TRUE(waitFor([&] { return rows() == logged; }));
        EXPECT_EQ(squares(c.where), c.expected);
    }
    for (const auto& shown : prompter->shown())
        EXPECT_NE(shown.title, QStringLiteral("VHF DATABASE")) << shown.text.toStdString();
}

// The sockets bind 127.0.0.1 (UDP_Address, N1MMUDP_Address) and no other
// address: a datagram to this computer's network address reaches neither.
TEST_F(WsjtxIntake, TheSocketsListenOnTheLoopbackAddressAlone)
{
    start();
    enableOn(freeUdpPort());
    EXPECT_EQ(child<QLineEdit>("txtUDPAddress")->text(), QStringLiteral("127.0.0.1"));
    const quint16 n1mm = freeUdpPort();
    menu("mnuUDPN1MMOptions");
    typeInto("txtUDPN1MMPort", QString::number(n1mm));
    click("optUDPN1MM_1");
    ASSERT_EQ(child<QLabel>("Label18")->text(), QStringLiteral("ADIF Connected"));
    EXPECT_EQ(child<QLineEdit>("txtUDPN1MMAddress")->text(), QStringLiteral("127.0.0.1"));
    QHostAddress network;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (network.isNull() && a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            network = a;
    if (!network.isNull()) {
        QUdpSocket s;
        s.writeDatagram(buildWsjtxQsoLogged(qso(QStringLiteral("DL9NET"))), network, port_);
        s.writeDatagram("<CALL:5>K9NET<QSO_DATE:8>20240115<TIME_ON:4>1015<FREQ:6>14.074<MODE:3>FT8<EOR>", network, n1mm);
    }
    // On the loopback address both take their QSO. A socket reads its
    // datagrams in turn: once these are logged, any from the network address
    // sent before them would have been.
    send(buildWsjtxQsoLogged(qso(QStringLiteral("DL1ABC"))), port_);
    send("<CALL:5>K1ABC<QSO_DATE:8>20240115<TIME_ON:4>1015<FREQ:6>14.074<MODE:3>FT8<EOR>", n1mm);
    EXPECT_TRUE(waitFor([&] {
        return rows(QStringLiteral("Callsign IN ('DL1ABC', 'K1ABC')")) == 2;
    }));
    EXPECT_EQ(rows(), 2) << network.toString().toStdString();
}

// A sender off this computer's loopback is heard only when UDP_AllowedSenders
// (N1MMUDP_AllowedSenders for the N1MM socket) lists it.
TEST_F(WsjtxIntake, SendersOffLoopbackAreHeardOnlyWhenListed)
{
    QHostAddress network;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (network.isNull() && a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            network = a;
    if (network.isNull())
        GTEST_SKIP() << "this computer has no network address besides the loopback";
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "listed" : "not listed");
        const quint16 wsjtx = freeUdpPort();
        quint16 n1mm = freeUdpPort();
        while (n1mm == wsjtx)
            n1mm = freeUdpPort();
        const QString allowed = listed ? QStringLiteral("10.9.8.7, ") + network.toString() : QStringLiteral("10.9.8.7");
        start([&] {
            const QString section = QStringLiteral("MixWOPTIONS");
            SetINIValue(network.toString(), QStringLiteral("UDP_Address"), section);
            SetINIValue(QString::number(wsjtx), QStringLiteral("UDP_Port"), section);
            SetINIValue(allowed, QStringLiteral("UDP_AllowedSenders"), section);
            SetINIValue(network.toString(), QStringLiteral("N1MMUDP_Address"), section);
            SetINIValue(QString::number(n1mm), QStringLiteral("N1MMUDP_Port"), section);
            SetINIValue(allowed, QStringLiteral("N1MMUDP_AllowedSenders"), section);
        });
        // The mark the first round left restores the intake by itself.
        if (!checked("mnuInterfaceUDPEnable"))
            menu("mnuInterfaceUDPEnable");
        menu("mnuUDPN1MMOptions");
        ASSERT_EQ(child<QLabel>("Label18")->text(), QStringLiteral("ADIF Connected"));
        EXPECT_EQ(child<QLineEdit>("txtUDPN1MMAddress")->text(), network.toString());
        menu("mnuUDPOptions");
        ASSERT_EQ(status(), QStringLiteral("UDP Connected"));
        EXPECT_EQ(child<QLineEdit>("txtUDPAddress")->text(), network.toString());
        // Every status the WSJT-X socket shows from here on.
        LoggingInterfaces& links = frame->findChild<StationProgram*>()->links();
        QStringList statuses;
        QObject::connect(&links, &LoggingInterfaces::changed, frame.get(), [&] {
            if (statuses.isEmpty() || statuses.back() != links.UDPStatus())
                statuses << links.UDPStatus();
        });
        QUdpSocket s;
        ASSERT_TRUE(s.bind(network, 0));
        s.writeDatagram(buildWsjtxQsoLogged(qso(QStringLiteral("DL1ABC"))), network, wsjtx);
        s.writeDatagram("<CALL:5>K1ABC<QSO_DATE:8>20240115<TIME_ON:4>1015<FREQ:6>14.074<MODE:3>FT8<EOR>", network, n1mm);
        if (listed) {
            EXPECT_TRUE(waitFor([&] { return rows() == 2; }));
        } else {
            // QSOs from the loopback (always heard) to the same sockets, sent
            // after them: a socket reads its datagrams in turn, so once these
            // are logged the others were read.
            QUdpSocket loopback;
            ASSERT_TRUE(loopback.bind(QHostAddress::LocalHost, 0));
            loopback.writeDatagram(buildWsjtxQsoLogged(qso(QStringLiteral("DL8END"))), network, wsjtx);
            loopback.writeDatagram("<CALL:5>K8END<QSO_DATE:8>20240115<TIME_ON:4>1015<FREQ:6>14.074<MODE:3>FT8<EOR>",
                                   network, n1mm);
            ASSERT_TRUE(waitFor([&] { return rows() == 2; })) << rows();
            EXPECT_EQ(rows(QStringLiteral("Callsign IN ('DL1ABC', 'K1ABC')")), 0);
            // Not even the status line said a program was there: only the loopback's QSO did.
            EXPECT_EQ(statuses.count(QStringLiteral("UDP Listening")), 1) << statuses.join(QLatin1Char('|')).toStdString();
        }
        closeFrame(*frame);
        frame.reset();
        freshRun();
    }
}

// A program that opened its port for sharing (as listeners to WSJT-X's
// datagrams often do) still keeps it: the intakes bind without sharing, so the
// switch fails rather than two programs taking one datagram each.
TEST_F(WsjtxIntake, APortAnotherProgramSharesIsNotShared)
{
    start();
    QUdpSocket wsjtxHolder, n1mmHolder;
    ASSERT_TRUE(wsjtxHolder.bind(QHostAddress::LocalHost, 0, QAbstractSocket::ShareAddress));
    ASSERT_TRUE(n1mmHolder.bind(QHostAddress::LocalHost, 0, QAbstractSocket::ShareAddress));
    // Sharing really is open on these ports: a second sharer gets in.
    {
        QUdpSocket sharer;
        ASSERT_TRUE(sharer.bind(QHostAddress::LocalHost, wsjtxHolder.localPort(), QAbstractSocket::ShareAddress));
    }
    enableOn(wsjtxHolder.localPort());
    EXPECT_TRUE(status().startsWith(QStringLiteral("UDP Disconnected - Error on UDP port"))) << status().toStdString();
    menu("mnuUDPN1MMOptions");
    typeInto("txtUDPN1MMPort", QString::number(n1mmHolder.localPort()));
    click("optUDPN1MM_1");
    EXPECT_EQ(child<QWidget>("frmUDPN1MMOptions")->windowTitle(), QStringLiteral("Error on UDP"));
    EXPECT_EQ(child<QLabel>("Label18")->text(),
              QStringLiteral("Error on UDP port %1: another program holds it").arg(n1mmHolder.localPort()));
    send(buildWsjtxQsoLogged(qso(QStringLiteral("DL1ABC"))), wsjtxHolder.localPort());
    send("<CALL:5>K1ABC<QSO_DATE:8>20240115<TIME_ON:4>1015<FREQ:6>14.074<MODE:3>FT8<EOR>", n1mmHolder.localPort());
    // A datagram to a port shared by two sockets goes to one of them: the
    // holders have theirs, none went to an intake.
    EXPECT_TRUE(waitFor([&] { return wsjtxHolder.hasPendingDatagrams() && n1mmHolder.hasPendingDatagrams(); }));
    EXPECT_EQ(rows(), 0);
}

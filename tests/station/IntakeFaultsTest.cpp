// The intakes when things go wrong, in the running program: a QSO no save would
// take, a save refused while the operator holds the entry window, a datagram
// cut at every length or sent twice, ports another program holds, and a flood
// of datagrams into the Remote ADIF window. Datagrams come from 127.0.0.1; the
// operator works the frame with the mouse and the keys.
#include "support/program/ChooseMenu.h"
#include "support/program/Hands.h"
#include "StationFixture.h"

#include "entry/EntryCore.h"
#include "mainwindow/MenuTree.h"
#include "station/StationProgram.h"
#include "station/WsjtxDatagram.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

using namespace qv;
using namespace qv::test;

namespace {

WsjtxQsoLogged faultQso(const QString& call, quint32 onMs = 45200000, qint64 day = 2460000)
{
    WsjtxQsoLogged q;
    q.id = QStringLiteral("WSJT-X");
    q.timeOff = {day, onMs + 60000, 1, 0};
    q.dxCall = call;
    q.dxGrid = QStringLiteral("FN42");
    q.txFrequencyHz = 14074000;
    q.mode = QStringLiteral("FT8");
    q.reportSent = QStringLiteral("-10");
    q.reportReceived = QStringLiteral("-12");
    q.timeOn = {day, onMs, 1, 0};
    q.operatorCall = QStringLiteral("G4ABC");
    q.exchangeSent = QStringLiteral("59 001");
    q.propagationMode = QStringLiteral("TR");
    return q;
}

QByteArray contactAt(const char* call, const char* time)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><contactinfo><app>N1MM</app>"
                      "<contestname>CQWWSSB</contestname><timestamp>2024-01-15 ") +
           time + "</timestamp><txfreq>1420000</txfreq><mode>USB</mode><call>" + call +
           "</call><snt>59</snt><rcv>59</rcv></contactinfo>";
}

class IntakeFaults : public StationFixture {
protected:
    // The frame is the active window: the operator's click makes it.
    void activate() { ASSERT_NO_FATAL_FAILURE(test::clickWindow(frame.get())); }

    // A menu entry chosen with the mouse, through the menu bar.
    void chooseMenu(const char* name) { test::chooseMenu(*frame, name); }

    // A box of an option frame: typed over and confirmed with Return.
    void setBox(const char* name, const QString& text)
    {
        auto* box = child<QLineEdit>(name);
        ASSERT_NO_FATAL_FAILURE(test::retype(box, text));
        QTest::keyClick(box, Qt::Key_Return);
    }
    void entryBox(int field, const QString& text) { ASSERT_NO_FATAL_FAILURE(test::retype(form()->box(field), text)); }
    void pressEnd() { QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton); }

    // The entry window's message line, and every text it showed.
    QString note() const { return child<QLabel>("NotificationText")->text(); }
    void recordNotes()
    {
        EntryCore* core = &form()->core();
        QObject::connect(core, &EntryCore::notificationChanged, frame.get(),
                         [this, core] { notes << core->notificationText(); });
    }
    bool noted(const QString& part) const
    {
        for (const QString& n : notes)
            if (n.contains(part))
                return true;
        return false;
    }
    // Messages shown that begin with the text.
    int shownCount(const QString& text) const
    {
        int n = 0;
        for (const auto& s : prompter->shown())
            n += s.text.startsWith(text) ? 1 : 0;
        return n;
    }
    StationProgram& station() const { return *frame->findChild<StationProgram*>(); }
    // The intakes start once the entry window has loaded.
    bool listening() const
    {
        return waitFor([this] { return station().links().socketOpen(0); });
    }
    QString errorLog() const { return QString::fromLatin1(folder.read(QStringLiteral("Errorlog.txt"))); }
    QString caption(const char* window) const
    {
        auto* w = frame->findChild<QWidget*>(QString::fromLatin1(window));
        return w ? w->windowTitle() : QString();
    }

    // The program started with its WSJT-X intake switched on at this loopback
    // port (N1MM's on a free one of its own), the frame active.
    void startWithWsjtxOn(quint16 port)
    {
        start([&] {
            SetINIValue(QString::number(port), QStringLiteral("UDP_Port"), QStringLiteral("MixWOPTIONS"));
            SetINIValue(QString::number(freeUdpPort()), QStringLiteral("N1MMUDP_Port"), QStringLiteral("MixWOPTIONS"));
            SetINIValue(QStringLiteral("-1"), QStringLiteral("UDP"), QStringLiteral("MENUOPTIONS"));
        });
        ASSERT_NO_FATAL_FAILURE(activate());
    }

    // The program started with its Remote ADIF link on these loopback ports,
    // the link switched on from the menu and its window open.
    void startRemoteAdif(quint16 n1mm, quint16 rx, quint16 tx)
    {
        start([&] {
            const QString s = QStringLiteral("MixWOPTIONS");
            SetINIValue(QString::number(n1mm), QStringLiteral("N1MMUDP_Port"), s);
            SetINIValue(QStringLiteral("127.0.0.1"), QStringLiteral("RemoteADIFUDP_AddressRX"), s);
            SetINIValue(QString::number(rx), QStringLiteral("RemoteADIFUDP_PortRX"), s);
            SetINIValue(QStringLiteral("127.0.0.1"), QStringLiteral("RemoteADIFUDP_AddressTX"), s);
            SetINIValue(QString::number(tx), QStringLiteral("RemoteADIFUDP_PortTX"), s);
        });
        ASSERT_NO_FATAL_FAILURE(activate());
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuRemoteADIFenable"));
        ASSERT_TRUE(waitFor([&] { return station().remote().rxBound(); }));
    }

    // A QSO refused on arrival, sent to the WSJT-X port after the datagrams
    // under test: once it is told and nothing waits in the queue that hands
    // QSOs to the entry window, every datagram before it has been read and
    // the QSO it held handled.
    void sendMarker(quint16 port)
    {
        const QString call = QStringLiteral("K9MARK%1").arg(++markers);
        send(buildWsjtxQsoLogged(faultQso(call, 47000000, 0)), port);
        ASSERT_TRUE(waitFor([&] {
            return noted(QStringLiteral("WSJT-X QSO refused: ") + call) && station().links().queue().waiting() == 0;
        })) << note().toStdString();
    }

    QStringList notes;
    int markers = 0;
};

// The refusal of a save whose date is no date, in the rule's words.
const QString kNoDate = QStringLiteral("QSO NOT SAVED: \"31/02/2026\" is not a date.");

} // namespace

// A QSO-logged message with a day number that names no date or a date outside
// 1900 to 2100, or a callsign whose bytes are not UTF-8, is refused in the one
// rule's words before the entry window changes; the good ones after it are logged.
TEST_F(IntakeFaults, AnImpossibleQsoIsRefusedAndTheGoodOnesAfterItAreLogged)
{
    const quint16 port = freeUdpPort();
    ASSERT_NO_FATAL_FAILURE(startWithWsjtxOn(port));
    recordNotes();
    ASSERT_TRUE(checked("mnuInterfaceUDPEnable"));
    ASSERT_TRUE(listening());

    struct Case {
        const char* what;
        QByteArray datagram;
        const char* told;
    };
    QByteArray badBytes = buildWsjtxQsoLogged(faultQso(QStringLiteral("ZZZZZ"), 45100000));
    badBytes.replace("ZZZZZ", QByteArray("DL\xC3\x28\xFF", 5));
    const Case cases[] = {
        {"Julian day 0", buildWsjtxQsoLogged(faultQso(QStringLiteral("K1BAD"), 45000000, 0)),
         "WSJT-X QSO refused: K1BAD (\"Julian day 0\" is not a date)"},
        {"year 1766", buildWsjtxQsoLogged(faultQso(QStringLiteral("K2BAD"), 45000000, 2366400)),
         "WSJT-X QSO refused: K2BAD (the date 1766-11-18 is outside the years 1900 to 2100)"},
        {"day -1e15", buildWsjtxQsoLogged(faultQso(QStringLiteral("K3BAD"), 45000000, -1000000000000000LL)),
         "WSJT-X QSO refused: K3BAD (\"Julian day -10000000\" is not a date)"},
        {"call not UTF-8", badBytes, "WSJT-X QSO refused: DL?(? (\"DL?(?\" is not a callsign)"},
    };
    for (const Case& c : cases) {
        send(c.datagram, port);
        EXPECT_TRUE(waitFor([&] { return noted(QString::fromLatin1(c.told)); })) << c.what << ": " << note().toStdString();
        EXPECT_TRUE(box(QsoField::Callsign).isEmpty()) << c.what;
    }
    // The good ones after them.
    for (int i = 0; i < 3; ++i)
        send(buildWsjtxQsoLogged(faultQso(QStringLiteral("K%1GOOD").arg(i + 1), 46000000 + i * 60000)), port);
    ASSERT_TRUE(waitFor([&] { return rows() == 3; })) << rows();
    EXPECT_EQ(rows(QStringLiteral("Callsign LIKE 'K_GOOD'")), 3);
    EXPECT_EQ(shownCount(QStringLiteral("QSO NOT SAVED")), 0);
    EXPECT_TRUE(box(QsoField::Callsign).isEmpty());
    // The error log keeps what was refused.
    const QString log = errorLog();
    for (const char* call : {"K1BAD", "K2BAD", "K3BAD", "DL?(?"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(call))) << call;
}

// A burst of refused QSOs: the message line keeps their count and the last
// few, each call in capitals and an unknown mode named; a QSO stored between
// refusals starts the count anew.
TEST_F(IntakeFaults, ABurstOfRefusalsKeepsItsCountAndTheLastFewOnTheLine)
{
    const quint16 port = freeUdpPort();
    ASSERT_NO_FATAL_FAILURE(startWithWsjtxOn(port));
    recordNotes();
    ASSERT_TRUE(listening());

    WsjtxQsoLogged unknownMode = faultQso(QStringLiteral("k1bad"), 45000000);
    unknownMode.mode = QStringLiteral("XYZMODE");
    WsjtxQsoLogged noFrequency = faultQso(QStringLiteral("k2bad"), 45060000);
    noFrequency.txFrequencyHz = 0;
    WsjtxQsoLogged noMode = faultQso(QStringLiteral("k4bad"), 45180000);
    noMode.mode.clear();
    for (const WsjtxQsoLogged& q : {unknownMode, noFrequency, faultQso(QStringLiteral("k3bad"), 45120000, 0), noMode})
        send(buildWsjtxQsoLogged(q), port);
    const QString burst = QStringLiteral(
        "WSJT-X QSO refused: K4BAD (no mode) - 4 QSOs refused in a row, before it: WSJT-X K3BAD (\"Julian day 0\" is "
        "not a date); WSJT-X K2BAD (no band); WSJT-X K1BAD (XYZMODE is not in the mode table)");
    EXPECT_TRUE(waitFor([&] { return note() == burst; })) << note().toStdString();
    EXPECT_TRUE(noted(QStringLiteral("WSJT-X QSO refused: K1BAD (XYZMODE is not in the mode table)")));
    EXPECT_EQ(rows(), 0);

    // A QSO logged ends the burst: the next refusal stands alone.
    send(buildWsjtxQsoLogged(faultQso(QStringLiteral("K1GOOD"), 46000000)), port);
    ASSERT_TRUE(waitFor([&] { return rows() == 1; })) << rows();
    unknownMode.timeOn.msecs = 47000000;
    send(buildWsjtxQsoLogged(unknownMode), port);
    EXPECT_TRUE(waitFor([&] { return note() == QStringLiteral("WSJT-X QSO refused: K1BAD (XYZMODE is not in the mode table)"); }))
        << note().toStdString();
}

// The operator holds the entry window with a QSO whose save is refused (END
// says the date is no date). QSOs arriving meanwhile from WSJT-X, N1MM,
// another copy and FLDigi wait, untouched, with one refused save and no more;
// the operator is told; once the QSO is saved every one is logged once.
TEST_F(IntakeFaults, QsosArrivingWhileASaveIsRefusedWaitAndAreLoggedOnce)
{
    const quint16 wsjtx = freeUdpPort();
    quint16 n1mm = freeUdpPort();
    while (n1mm == wsjtx)
        n1mm = freeUdpPort();
    quint16 remote = freeUdpPort();
    while (remote == wsjtx || remote == n1mm)
        remote = freeUdpPort();
    QTemporaryDir fldigi;
    start([&] {
        const QString s = QStringLiteral("MixWOPTIONS");
        SetINIValue(QStringLiteral("SHACK"), QStringLiteral("LocalComputerName"), s);
        SetINIValue(QString::number(wsjtx), QStringLiteral("UDP_Port"), s);
        SetINIValue(QString::number(n1mm), QStringLiteral("N1MMUDP_Port"), s);
        SetINIValue(QStringLiteral("1"), QStringLiteral("N1MM_ChkUDPN1MM"), s);
        SetINIValue(QStringLiteral("-1"), QStringLiteral("N1MM_chkUDPADIF"), s);
        SetINIValue(QStringLiteral("127.0.0.1"), QStringLiteral("RemoteADIFUDP_AddressRX"), s);
        SetINIValue(QString::number(remote), QStringLiteral("RemoteADIFUDP_PortRX"), s);
        SetINIValue(QStringLiteral("127.0.0.1"), QStringLiteral("RemoteADIFUDP_AddressTX"), s);
        SetINIValue(QString::number(freeUdpPort()), QStringLiteral("RemoteADIFUDP_PortTX"), s);
        SetINIValue(fldigi.path(), QStringLiteral("FLDigiFolder"), s);
        SetINIValue(QStringLiteral("-1"), QStringLiteral("UDP"), QStringLiteral("MENUOPTIONS"));
        SetINIValue(QStringLiteral("-1"), QStringLiteral("FLDigi"), QStringLiteral("MENUOPTIONS"));
    });
    ASSERT_NO_FATAL_FAILURE(activate());
    recordNotes();
    ASSERT_TRUE(waitFor([&] { return frame->findChild<QWidget*>(QStringLiteral("frmRemoteUDP")) != nullptr; }));
    ASSERT_TRUE(listening());
    ASSERT_TRUE(station().links().n1mmSocketOpen());
    ASSERT_TRUE(station().remote().rxBound());

    // A half-typed QSO with a date that is no date; END refuses it.
    ASSERT_NO_FATAL_FAILURE(entryBox(QsoField::Callsign, QStringLiteral("G3XYZ")));
    ASSERT_NO_FATAL_FAILURE(entryBox(QsoField::Date, QStringLiteral("31/02/2026")));
    ASSERT_NO_FATAL_FAILURE(entryBox(QsoField::STime, QStringLiteral("0930")));
    ASSERT_NO_FATAL_FAILURE(entryBox(QsoField::Band, QStringLiteral("7.01")));
    ASSERT_NO_FATAL_FAILURE(entryBox(QsoField::Mode, QStringLiteral("A1A")));
    pressEnd();
    ASSERT_EQ(shownCount(kNoDate), 1);
    ASSERT_EQ(box(QsoField::Callsign), QStringLiteral("G3XYZ"));

    // Meanwhile: two WSJT-X QSOs (the first sent twice), an N1MM contact, a
    // record from another copy, and FLDigi's hand-over file.
    const QByteArray first = buildWsjtxQsoLogged(faultQso(QStringLiteral("K1AAA"), 45000000));
    send(first, wsjtx);
    ASSERT_TRUE(waitFor([&] { return note().contains(QStringLiteral("waiting")); })) << note().toStdString();
    send(contactAt("DL1ABC", "12:34:56"), n1mm);
    send(buildWsjtxQsoLogged(faultQso(QStringLiteral("K1BBB"), 45060000)), wsjtx);
    send(first, wsjtx);
    send("<QV_ComputerName:5>OTHER<CALL:6>SM5AAA<QSO_DATE:8>20240115<TIME_ON:4>1105<TIME_OFF:4>1106"
         "<FREQ:6>10.136<MODE:3>FT8<QV_Remarks:0><QV_User:0><DXCC:3>284<EOR>",
         remote);
    {
        QFile f(fldigi.filePath(QStringLiteral("log.ADIF")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<CALL:5>F5XYZ<QSO_DATE:8>20240115<TIME_ON:6>081512<FREQ:6>14.080<MODE:4>RTTY<EOR>\r\n");
    }
    ASSERT_TRUE(waitFor([&] { return note().startsWith(QStringLiteral("5 QSOs waiting")); }))
        << note().toStdString();
    // The file watch looks (every 5 s) and leaves the file where it is.
    {
        QSignalSpy looked(&station().fileWatch(), &FileWatch::looked);
        ASSERT_TRUE(waitFor([&] { return looked.count() >= 1; }, 20000));
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("G3XYZ"));
    EXPECT_EQ(box(QsoField::Date), QStringLiteral("31/02/2026"));
    EXPECT_TRUE(QFile::exists(fldigi.filePath(QStringLiteral("log.ADIF"))));
    // The refusal box of the operator's END, and none for the arrivals.
    EXPECT_EQ(shownCount(kNoDate), 1);
    EXPECT_TRUE(note().contains(QStringLiteral("save or clear the QSO in the entry window"))) << note().toStdString();

    // The operator mends the date and saves: the waiting QSOs follow.
    ASSERT_NO_FATAL_FAILURE(entryBox(QsoField::Date, QStringLiteral("14/12/2026")));
    pressEnd();
    ASSERT_TRUE(waitFor([&] { return rows() == 5; })) << rows();
    EXPECT_TRUE(waitFor([&] { return noted(QStringLiteral("4 waiting QSOs logged")); }));
    ASSERT_TRUE(waitFor([&] { return rows() == 6; }, 12000)) << rows();
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(fldigi.filePath(QStringLiteral("log.ADIF"))); }));
    // Nothing more comes: a QSO refused on arrival, sent after the rest, is
    // told (each road hands its QSOs on in turn), and the watch looks again.
    {
        QSignalSpy looked(&station().fileWatch(), &FileWatch::looked);
        ASSERT_NO_FATAL_FAILURE(sendMarker(wsjtx));
        ASSERT_TRUE(waitFor([&] { return looked.count() >= 1; }, 20000));
    }
    for (const char* call : {"G3XYZ", "K1AAA", "K1BBB", "DL1ABC", "SM5AAA", "F5XYZ"})
        EXPECT_EQ(rows(QStringLiteral("Callsign = ?"), {QString::fromLatin1(call)}), 1) << call;
    EXPECT_EQ(rows(), 6);
    // In the order they arrived on each road.
    EXPECT_LT(value(QStringLiteral("SELECT QSONo FROM LOG WHERE Callsign = 'K1AAA'")).toInt(),
              value(QStringLiteral("SELECT QSONo FROM LOG WHERE Callsign = 'K1BBB'")).toInt());
    EXPECT_EQ(shownCount(kNoDate), 1);
    EXPECT_TRUE(box(QsoField::Callsign).isEmpty());
    EXPECT_TRUE(errorLog().contains(QStringLiteral("waiting")));
}

// File > EXIT while a WSJT-X QSO waits behind a refused save: the operator is
// asked before the waiting QSO is given up; No keeps the program and the QSO,
// which is logged once the entry window is free.
// MixW and HamScope are reached by DDE, which no program answers here: the
// operator who ticks either in the running program is told so, the tick goes
// again, and the next start leaves both off.
TEST_F(IntakeFaults, ADdePartnerThatDoesNotAnswerIsToldAndLeftOff)
{
    start();
    ASSERT_NO_FATAL_FAILURE(activate());
    const struct {
        const char* menu;
        const char* partner;
    } cases[] = {{"mnuMixWEnable", "MixW"}, {"mnuHamscopeEnable", "Hamscope"}};
    for (const auto& c : cases) {
        prompter->clear();
        ASSERT_NO_FATAL_FAILURE(chooseMenu(c.menu));
        ASSERT_EQ(prompter->shown().size(), 1u) << c.menu;
        EXPECT_EQ(prompter->shown().front().text, QStringLiteral("Quorvane <> ") + QLatin1String(c.partner)
                                                      + QStringLiteral(" No foreign application responded to a DDE initiate"));
        EXPECT_FALSE(checked(c.menu)) << c.menu;
    }
    ASSERT_NO_FATAL_FAILURE(restart());
    prompter->clear();
    for (const auto& c : cases)
        EXPECT_FALSE(checked(c.menu)) << c.menu;
    EXPECT_TRUE(prompter->shown().empty()) << "the start tried a partner again";
}

TEST_F(IntakeFaults, QuittingWithAQsoWaitingAsksFirstAndNoKeepsIt)
{
    const quint16 port = freeUdpPort();
    ASSERT_NO_FATAL_FAILURE(startWithWsjtxOn(port));
    ASSERT_TRUE(listening());
    ASSERT_NO_FATAL_FAILURE(entryBox(QsoField::Callsign, QStringLiteral("G3XYZ")));
    ASSERT_NO_FATAL_FAILURE(entryBox(QsoField::Date, QStringLiteral("31/02/2026")));
    ASSERT_NO_FATAL_FAILURE(entryBox(QsoField::STime, QStringLiteral("0930")));
    ASSERT_NO_FATAL_FAILURE(entryBox(QsoField::Band, QStringLiteral("7.01")));
    ASSERT_NO_FATAL_FAILURE(entryBox(QsoField::Mode, QStringLiteral("A1A")));
    pressEnd();
    ASSERT_EQ(shownCount(kNoDate), 1);
    send(buildWsjtxQsoLogged(faultQso(QStringLiteral("K1AAA"), 45000000)), port);
    ASSERT_TRUE(waitFor([&] { return note().contains(QStringLiteral("waiting")); })) << note().toStdString();

    const QString asked = QStringLiteral(
        "1 QSO from another program is still waiting for the log-entry window, whose QSO is not saved.\n"
        "They will not be logged (the error log keeps their calls).\n\nQUIT ANYWAY?");
    prompter->answer(QMessageBox::Yes);   // "QUIT QUORVANE?"
    prompter->answer(QMessageBox::No);    // the waiting QSO
    ASSERT_NO_FATAL_FAILURE(chooseMenu("FileExit"));
    EXPECT_EQ(shownCount(asked), 1);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(station().links().queue().waiting(), 1);
    EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("G3XYZ"));
    EXPECT_EQ(rows(), 0);

    // The operator mends the date: both QSOs are logged.
    ASSERT_NO_FATAL_FAILURE(entryBox(QsoField::Date, QStringLiteral("14/12/2026")));
    pressEnd();
    ASSERT_TRUE(waitFor([&] { return rows() == 2; })) << rows();
    EXPECT_EQ(rows(QStringLiteral("Callsign = ?"), {QStringLiteral("K1AAA")}), 1);
    // With nothing waiting, quitting asks only its own question.
    prompter->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("FileExit"));
    EXPECT_TRUE(waitFor([&] { return !frame->isVisible(); }));
    EXPECT_EQ(shownCount(asked), 1);
}

// A QSO-logged datagram cut at every length, then sent whole, then sent again:
// one row. A cut one is never logged; the same QSO twice is logged once.
TEST_F(IntakeFaults, EveryCutOfADatagramAndItsRepeatLogOneRow)
{
    const quint16 port = freeUdpPort();
    ASSERT_NO_FATAL_FAILURE(startWithWsjtxOn(port));
    recordNotes();
    ASSERT_TRUE(listening());
    const WsjtxQsoLogged q = faultQso(QStringLiteral("JA1XYZ"));
    const QByteArray full = buildWsjtxQsoLogged(q);
    WsjtxDatagramWriter upToTimeOn(5);
    upToTimeOn.utf8(q.id).dateTime(q.timeOff).utf8(q.dxCall).utf8(q.dxGrid).u64(q.txFrequencyHz).utf8(q.mode);
    upToTimeOn.utf8(q.reportSent).utf8(q.reportReceived).utf8(q.txPower).utf8(q.comments).utf8(q.name).dateTime(q.timeOn);
    // Past the time on there are more than 33 ways to cut it.
    ASSERT_GT(full.size() - upToTimeOn.bytes().size(), 33);
    // Cuts past the time on first (the ones that were logged), then every shorter one.
    for (qsizetype len = full.size() - 1; len >= 0; --len)
        send(full.left(len), port);
    ASSERT_NO_FATAL_FAILURE(sendMarker(port));
    // Those that end on a field boundary are whole messages of an older sender:
    // at most the one QSO.
    EXPECT_LE(rows(), 1);
    send(full, port);
    send(full, port);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'JA1XYZ'")) == 1; }));
    // Another QSO with the same station a minute later is a QSO of its own.
    send(buildWsjtxQsoLogged(faultQso(QStringLiteral("JA1XYZ"), q.timeOn.msecs + 60000)), port);
    send(buildWsjtxQsoLogged(faultQso(QStringLiteral("JA2END"), q.timeOn.msecs + 120000)), port);
    // Sent last, logged last: the ones before it have been handled.
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'JA2END'")) == 1; }));
    EXPECT_EQ(rows(QStringLiteral("Callsign = 'JA1XYZ'")), 2);
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT MIN(STime) FROM LOG WHERE Callsign = 'JA1XYZ'")).toString(),
              QStringLiteral("1233"));
    EXPECT_NEAR(value(QStringLiteral("SELECT MIN(Band) FROM LOG")).toDouble(), 14.074, 1e-5);
    EXPECT_TRUE(box(QsoField::Callsign).isEmpty());
    EXPECT_TRUE(noted(QStringLiteral("WSJT-X QSO already logged: JA1XYZ")));
}

// A port another socket holds: the operator is told which, the switch loses
// its mark, and the frames' captions follow every switch.
TEST_F(IntakeFaults, APortAnotherSocketHoldsIsNamedAndItsMarkCleared)
{
    QUdpSocket wsjtxHolder, n1mmHolder;
    ASSERT_TRUE(wsjtxHolder.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(n1mmHolder.bind(QHostAddress::LocalHost, 0));
    const QString held = QString::number(wsjtxHolder.localPort());
    start([&] {
        SetINIValue(QString::number(freeUdpPort()), QStringLiteral("N1MMUDP_Port"), QStringLiteral("MixWOPTIONS"));
    });
    ASSERT_NO_FATAL_FAILURE(activate());

    // WSJT-X on a held port.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuUDPOptions"));
    EXPECT_EQ(caption("MixWFrame"), QStringLiteral("UDP Interface"));
    ASSERT_NO_FATAL_FAILURE(setBox("txtUDPPort_0", held));
    prompter->clear();
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuInterfaceUDPEnable"));
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown().front().text,
              QStringLiteral("UDP port ") + held + QStringLiteral(" (WSJT-X) cannot be opened: another program holds it"));
    EXPECT_FALSE(checked("mnuInterfaceUDPEnable"));
    EXPECT_EQ(child<QLabel>("UDPStatus")->text(),
              QStringLiteral("UDP Disconnected - Error on UDP port ") + held + QStringLiteral(": another program holds it"));
    EXPECT_EQ(caption("MixWFrame"), QStringLiteral("Error on UDP"));
    EXPECT_FALSE(child<QLabel>("MixWFrame/shUDP")->isVisible());

    // A free port: on, and the caption says so.
    const quint16 port = freeUdpPort();
    ASSERT_NO_FATAL_FAILURE(setBox("txtUDPPort_0", QString::number(port)));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuInterfaceUDPEnable"));
    EXPECT_TRUE(checked("mnuInterfaceUDPEnable"));
    EXPECT_EQ(child<QLabel>("UDPStatus")->text(), QStringLiteral("UDP Connected"));
    EXPECT_EQ(caption("MixWFrame"), QStringLiteral("UDP Interface"));
    send(buildWsjtxQsoLogged(faultQso(QStringLiteral("DL1ABC"))), port);
    ASSERT_TRUE(waitFor([&] { return rows() == 1; }));
    EXPECT_EQ(caption("MixWFrame"), QStringLiteral("UDP Logging: WSJT-X"));

    // FLDigi switched on: the open frame's caption follows.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuFileChangeNotifyImportEnable"));
    EXPECT_EQ(caption("MixWFrame"), QStringLiteral("FLDigi Interface"));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuFileChangeNotifyImportEnable"));

    // The N1MM socket on a held port, then on a free one.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuUDPN1MMOptions"));
    EXPECT_EQ(caption("frmUDPN1MMOptions"), QStringLiteral("UDP Interface"));
    const QString n1mmHeld = QString::number(n1mmHolder.localPort());
    ASSERT_NO_FATAL_FAILURE(setBox("txtUDPN1MMPort", n1mmHeld));
    prompter->clear();
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuInterfacen1mmUDPEnable"));
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown().front().text,
              QStringLiteral("UDP port ") + n1mmHeld + QStringLiteral(" (N1MM) cannot be opened: another program holds it"));
    EXPECT_FALSE(checked("mnuInterfacen1mmUDPEnable"));
    EXPECT_EQ(caption("frmUDPN1MMOptions"), QStringLiteral("Error on UDP"));
    EXPECT_EQ(child<QLabel>("Label18")->text(),
              QStringLiteral("Error on UDP port ") + n1mmHeld + QStringLiteral(": another program holds it"));
    const quint16 n1mmPort = freeUdpPort();
    ASSERT_NO_FATAL_FAILURE(setBox("txtUDPN1MMPort", QString::number(n1mmPort)));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuInterfacen1mmUDPEnable"));
    EXPECT_TRUE(checked("mnuInterfacen1mmUDPEnable"));
    EXPECT_EQ(caption("frmUDPN1MMOptions"), QStringLiteral("UDP Interface"));
    EXPECT_EQ(child<QLabel>("Label18")->text(), QStringLiteral("N1MM Connected"));
    send(contactAt("OK1ABC", "12:34:56"), n1mmPort);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'OK1ABC'")) == 1; }));
    // The holders kept what was sent to them; nothing of ours listened there.
    EXPECT_EQ(rows(), 2);
}

// 10,000 datagrams into the Remote ADIF window: its list keeps the newest
// lines, it is repainted a few times a second, and the longest gap of a 1 ms
// heartbeat on the user-interface thread is recorded.
TEST_F(IntakeFaults, AFloodIntoTheRemoteAdifWindowKeepsItAnswering)
{
    // Three ports, none the same.
    QUdpSocket n1mmHold, txHold;
    ASSERT_TRUE(n1mmHold.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(txHold.bind(QHostAddress::LocalHost, 0));
    const quint16 n1mm = n1mmHold.localPort(), tx = txHold.localPort();
    n1mmHold.close();
    quint16 rx = freeUdpPort();
    while (rx == n1mm || rx == tx)
        rx = freeUdpPort();
    ASSERT_NO_FATAL_FAILURE(startRemoteAdif(n1mm, rx, tx));
    auto* log = child<QPlainTextEdit>("frmRemoteUDP/Text2");
    ASSERT_NE(log, nullptr);
    click("frmRemoteUDP/chkADIFSend");   // "TX": each test packet is answered
    // A repaint may change the text twice (the new lines, then the oldest
    // dropped): changes less than 50 ms apart count as one repaint.
    int repaints = 0;
    QElapsedTimer sinceRepaint;
    // What the connections below reach lives on this test's stack: they go
    // before it does, whichever way the test ends.
    struct Connections {
        std::vector<QMetaObject::Connection> all;
        ~Connections()
        {
            for (const auto& c : all)
                QObject::disconnect(c);
        }
    } connections;
    connections.all.push_back(QObject::connect(log, &QPlainTextEdit::textChanged, log, [&] {
        if (!sinceRepaint.isValid() || sinceRepaint.elapsed() > 50)
            ++repaints;
        sinceRepaint.start();
    }));

    qint64 longestGapMs = 0;
    QElapsedTimer beat;
    beat.start();
    qint64 lastBeat = 0;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = beat.elapsed();
        longestGapMs = std::max(longestGapMs, now - lastBeat);
        lastBeat = now;
    });
    heartbeat.start();

    // The sender keeps at most 200 datagrams ahead of the window, so a small
    // receive buffer (the kernel caps it) drops none.
    RemoteExchange& remote = station().remote();
    std::atomic<qint64> heard{remote.linesAdded()};
    const qint64 before = heard;
    connections.all.push_back(
        QObject::connect(&remote, &RemoteExchange::changed, log, [&] { heard = remote.linesAdded(); }));
    constexpr int kPackets = 10000;
    std::atomic<bool> sent{false};
    std::thread sender([rx, before, &heard, &sent] {
        QUdpSocket s;
        for (int i = 1; i <= kPackets; ++i) {
            for (int spin = 0; i - (heard - before) > 200; ++spin) {
                if (spin > 100000)
                    return;   // 10 s without a datagram taken: the test fails on its wait
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            const QByteArray d = "Quorvane::>Test packet from: FLOOD" + QByteArray::number(i);
            s.writeDatagram(d, QHostAddress::LocalHost, rx);
        }
        sent = true;
    });
    QElapsedTimer flood;
    flood.start();
    const bool last = waitFor(
        [&] { return sent && log->toPlainText().endsWith(QStringLiteral("Test packet from: FLOOD10000")); }, 120000);
    const qint64 floodMs = flood.elapsed();
    sender.join();
    heartbeat.stop();
    ASSERT_TRUE(last) << log->toPlainText().right(200).toStdString();

    RecordProperty("longest_ui_gap_ms", int(longestGapMs));
    RecordProperty("flood_ms", int(floodMs));
    RecordProperty("repaints", repaints);
    std::printf("Remote ADIF flood: %d packets in %lld ms, longest UI gap %lld ms, %d repaints\n", kPackets,
                static_cast<long long>(floodMs), static_cast<long long>(longestGapMs), repaints);
    // The list keeps the newest lines only.
    EXPECT_LE(log->document()->blockCount(), 500);
    EXPECT_TRUE(log->toPlainText().contains(QStringLiteral("FLOOD9999")));
    // A few repaints a second, not one per datagram.
    EXPECT_LE(repaints, int(floodMs / 250) + 4);
    EXPECT_LT(repaints, kPackets / 10);
    // The window still answers: CLEAR empties it at once.
    click("frmRemoteUDP/Command2");
    EXPECT_TRUE(waitFor([&] { return log->toPlainText().isEmpty(); }, 2000));
}

// Thousands of datagrams from another copy sent unpaced, so most wait in the
// receive buffer before the window reads any: each readyRead reads only a few
// milliseconds' worth, and the rest must still be read, in the order sent.
// Every test packet shows once, and every QSO record among them is logged once.
TEST_F(IntakeFaults, AnUnpacedBacklogIsReadWholeInOrderAndItsQsosLoggedOnce)
{
    quint16 n1mm = freeUdpPort(), rx = freeUdpPort(), tx = freeUdpPort();
    while (rx == n1mm)
        rx = freeUdpPort();
    while (tx == n1mm || tx == rx)
        tx = freeUdpPort();
    ASSERT_NO_FATAL_FAILURE(startRemoteAdif(n1mm, rx, tx));
    auto* log = child<QPlainTextEdit>("frmRemoteUDP/Text2");
    ASSERT_NE(log, nullptr);
    RemoteExchange& remote = station().remote();
    const qint64 before = remote.linesAdded();

    // The window asks for a 4 MB receive buffer; where the kernel allows less,
    // a backlog that large would overflow it whatever the window did.
    QFile rmem(QStringLiteral("/proc/sys/net/core/rmem_max"));
    const bool roomy = rmem.open(QIODevice::ReadOnly) && rmem.readAll().trimmed().toLongLong() >= 4 * 1024 * 1024;
    const int ahead = roomy ? 3000 : 150;
    constexpr int kPackets = 6000;
    const QStringList calls{"SM5AAA", "OH2BBB", "LA3CCC", "OZ4DDD", "ES5EEE", "YL2FFF", "LY1GGG", "SP6HHH"};
    auto record = [](const QString& call, int minute) {
        const QString on = QStringLiteral("11%1").arg(minute, 2, 10, QLatin1Char('0'));
        return (QStringLiteral("<QV_ComputerName:5>OTHER<CALL:%1>%2<QSO_DATE:8>20240115<TIME_ON:4>%3<TIME_OFF:4>%3"
                               "<FREQ:6>14.074<MODE:3>FT8<EOR>")
                    .arg(call.size())
                    .arg(call, on))
            .toUtf8();
    };
    std::atomic<qint64> heard{before};
    const auto counted = QObject::connect(&remote, &RemoteExchange::changed, log, [&] { heard = remote.linesAdded(); });
    std::atomic<bool> sent{false};
    // The sender waits only while the backlog is full, never for a datagram to be read.
    std::thread sender([&] {
        QUdpSocket s;
        int records = 0;
        for (int i = 1; i <= kPackets; ++i) {
            for (int spin = 0; i - (heard - before) > ahead; ++spin) {
                if (spin > 100000)
                    return;
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            s.writeDatagram("Quorvane::>Test packet from: BACKLOG" + QByteArray::number(i), QHostAddress::LocalHost, rx);
            if (i % (kPackets / calls.size()) == kPackets / calls.size() / 2 && records < calls.size()) {
                s.writeDatagram(record(calls[records], records), QHostAddress::LocalHost, rx);
                ++records;
            }
        }
        sent = true;
    });
    const bool all = waitFor([&] { return sent && heard - before >= kPackets; }, 120000);
    sender.join();
    QObject::disconnect(counted);
    ASSERT_TRUE(all) << (heard - before) << " of " << kPackets << " heard";
    ASSERT_TRUE(waitFor([&] { return rows() == int(calls.size()); }, 60000)) << rows();

    // Each test packet once: the window's newest lines are the last 500 sent, in order.
    EXPECT_EQ(remote.linesAdded() - before, kPackets);
    ASSERT_TRUE(waitFor([&] { return log->toPlainText().endsWith(QStringLiteral("BACKLOG6000")); }))
        << log->toPlainText().right(200).toStdString();
    const QStringList shown = log->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(shown.size(), 500);
    for (int i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i], QStringLiteral("Test packet from: BACKLOG%1").arg(kPackets - 499 + i)) << i;
    // Each QSO record logged once, in the order sent.
    for (const QString& call : calls)
        EXPECT_EQ(rows(QStringLiteral("Callsign = ?"), {call}), 1) << call.toStdString();
    for (int i = 1; i < calls.size(); ++i)
        EXPECT_LT(value(QStringLiteral("SELECT QSONo FROM LOG WHERE Callsign = ?"), {calls[i - 1]}).toInt(),
                  value(QStringLiteral("SELECT QSONo FROM LOG WHERE Callsign = ?"), {calls[i]}).toInt());
}

// The log locked by another program: a WSJT-X QSO (sent in lower case) is
// refused and stays in the entry window. Cleared by the operator and sent again
// once the lock is gone, it is logged, in upper case, not dropped as "already
// logged"; only once it is stored is a third copy dropped.
TEST_F(IntakeFaults, ARefusedQsoSentAgainAfterAClearIsLoggedNotDropped)
{
    const quint16 port = freeUdpPort();
    ASSERT_NO_FATAL_FAILURE(startWithWsjtxOn(port));
    recordNotes();
    ASSERT_TRUE(listening());
    const QByteArray qso = buildWsjtxQsoLogged(faultQso(QStringLiteral("dl9low"), 45000000));
    {
        // Another program holds the log's write lock.
        auto other = Database::open(logPath());
        other->exec(QStringLiteral("BEGIN IMMEDIATE"));
        send(qso, port);
        ASSERT_TRUE(waitFor(
            [&] {
                for (const auto& s : prompter->shown())
                    if (s.text.startsWith(QStringLiteral("QSO NOT SAVED")) && s.text.contains(QStringLiteral("locked")))
                        return true;
                return false;
            },
            20000));
        other->exec(QStringLiteral("ROLLBACK"));
    }
    EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("DL9LOW"));
    EXPECT_EQ(rows(), 0);

    // The operator clears the QSO (the toolbar's delete drops one being typed).
    ASSERT_NO_FATAL_FAILURE(clickToolbarButton(6));
    ASSERT_TRUE(box(QsoField::Callsign).isEmpty());
    send(qso, port);
    ASSERT_TRUE(waitFor([&] { return rows() == 1; })) << note().toStdString();
    EXPECT_EQ(rows(QStringLiteral("Callsign = ?"), {QStringLiteral("DL9LOW")}), 1);
    EXPECT_EQ(rows(QStringLiteral("Band = 14.074 AND Mode = 'FT8'")), 1);
    EXPECT_FALSE(noted(QStringLiteral("already logged")));

    // Stored now: the same QSO once more is the one already logged.
    send(qso, port);
    ASSERT_TRUE(waitFor([&] { return noted(QStringLiteral("WSJT-X QSO already logged: DL9LOW")); }))
        << notes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(box(QsoField::Callsign).isEmpty());
}

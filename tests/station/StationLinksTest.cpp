// The N1MM / ADIF socket, the file watch, the DDE items and the windows of the
// "Logging interface" menu in the running program.
#include "StationFixture.h"

#include "platform/Clock.h"
#include "station/StationProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocalSocket>
#include <QMenu>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace qv;
using namespace qv::test;

namespace {

const QByteArray kContact =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<contactinfo>\r\n\t<app>N1MM</app>\r\n"
    "\t<contestname>CQWWSSB</contestname>\r\n\t<contestnr>1</contestnr>\r\n"
    "\t<timestamp>2024-01-15 12:34:56</timestamp>\r\n\t<mycall>G4ABC</mycall>\r\n\t<band>14</band>\r\n"
    "\t<rxfreq>1420000</rxfreq>\r\n\t<txfreq>1420000</txfreq>\r\n\t<operator></operator>\r\n"
    "\t<mode>USB</mode>\r\n\t<call>DL1ABC</call>\r\n\t<countryprefix>DL</countryprefix>\r\n"
    "\t<snt>59</snt>\r\n\t<sntnr>12</sntnr>\r\n\t<rcv>59</rcv>\r\n\t<rcvnr>23</rcvnr>\r\n"
    "\t<gridsquare>JN58</gridsquare>\r\n\t<comment></comment>\r\n\t<power>100</power>\r\n"
    "\t<ID>4b9a6cd6b4d54ef7a1f1d0b0b6f0e1a2</ID>\r\n</contactinfo>";

const QByteArray kRadioInfo =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><RadioInfo><app>N1MM</app><StationName>SHACK</StationName>"
    "<RadioNr>1</RadioNr><Freq>1420000</Freq><TXFreq>1420000</TXFreq><Mode>USB</Mode></RadioInfo>";

const QByteArray kDelete =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><contactdelete><app>N1MM</app>"
    "<timestamp>2024-01-15 12:34:56</timestamp><call>DL1ABC</call><contestname>CQWWSSB</contestname>"
    "<StationName>SHACK</StationName><ID>4b9a6cd6b4d54ef7a1f1d0b0b6f0e1a2</ID></contactdelete>";

const QByteArray kAdif = "<call:6>K1ABC <gridsquare:4>FN42 <mode:3>FT8 <rst_sent:3>-05 <rst_rcvd:3>-08 "
                         "<qso_date:8>20240115 <time_on:6>101500 <time_off:6>101600 <band:3>20m "
                         "<freq:9>14.075123 <tx_pwr:3>100 <name:4>John <eor>";

class StationLinks : public StationFixture {
protected:
    void n1mmOn(quint16 port, const char* mode)
    {
        menu("mnuUDPN1MMOptions");
        typeInto("txtUDPN1MMPort", QString::number(port));
        click(mode);
        port_ = port;
    }
    quint16 port_ = 0;
};

} // namespace

TEST_F(StationLinks, N1mmContactsAreLoggedAndOtherRecordsAreNot)
{
    start();
    n1mmOn(freeUdpPort(), "optUDPN1MM_0");
    EXPECT_EQ(child<QLabel>("Label18")->text(), QStringLiteral("N1MM Connected"));
    send(kRadioInfo, port_);
    send(kDelete, port_);
    send(kContact, port_);
    ASSERT_TRUE(waitFor([&] { return rows() == 1; }));
    QTest::qWait(200);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Remarks FROM LOG")).toString(), QStringLiteral("JN58"));
    EXPECT_NEAR(value(QStringLiteral("SELECT Band FROM LOG")).toDouble(), 14.2, 1e-5);
}

TEST_F(StationLinks, AdifDatagramsAreLoggedInAdifMode)
{
    start();
    n1mmOn(freeUdpPort(), "optUDPN1MM_1");
    EXPECT_EQ(child<QLabel>("Label18")->text(), QStringLiteral("ADIF Connected"));
    // N1MM's XML is no ADIF record: ignored.
    send(kContact, port_);
    send(kAdif, port_);
    ASSERT_TRUE(waitFor([&] { return rows() == 1; }));
    EXPECT_EQ(value(QStringLiteral("SELECT Callsign FROM LOG")).toString(), QStringLiteral("K1ABC"));
    EXPECT_EQ(value(QStringLiteral("SELECT STime FROM LOG")).toString(), QStringLiteral("1015"));
    EXPECT_EQ(value(QStringLiteral("SELECT User FROM LOG")).toString(), QStringLiteral("John"));
}

TEST_F(StationLinks, AnFldigiFileIsLoggedAndDeleted)
{
    QTemporaryDir fldigi;
    start();
    menu("mnuFLDigiOptiions");
    typeInto("txtWatchFolder", fldigi.path());
    menu("mnuFileChangeNotifyImportEnable");
    EXPECT_TRUE(checked("mnuFileChangeNotifyImportEnable"));
    const QString file = fldigi.filePath(QStringLiteral("log.ADIF"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<CALL:5>F5XYZ<QSO_DATE:8>20240115<TIME_ON:4>0815<FREQ:5>7.035<MODE:4>RTTY"
                "<RST_SENT:3>599<RST_RCVD:3>579<EOR>\r\n");
    }
    ASSERT_TRUE(waitFor([&] { return rows() == 1; }, 9000));
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(file); }));
    EXPECT_EQ(value(QStringLiteral("SELECT Callsign FROM LOG")).toString(), QStringLiteral("F5XYZ"));
}

TEST_F(StationLinks, DdePokesLogAQso)
{
    start();
    menu("mnuDDEItemsWindow");
    ASSERT_NE(child<QWidget>("frmDDE"), nullptr);
    QLocalSocket peer;
    peer.connectToServer(StationProgram::ddeServerName());
    ASSERT_TRUE(peer.waitForConnected(2000)) << peer.errorString().toStdString();
    peer.write("DDE_Callsign=OK1ABC\nDDE_Date=05-Mar-2024\nDDE_STime=10:15\nDDE_FrequencyKHz=14074\n"
               "DDE_Mode=FT8\nDDE_ReportIn=-05\nDDE_ReportOut=-10\nDDE_Log=1\n");
    peer.flush();
    ASSERT_TRUE(waitFor([&] { return rows() == 1; }));
    EXPECT_EQ(value(QStringLiteral("SELECT Date FROM LOG")).toString().left(10), QStringLiteral("2024-03-05"));
    EXPECT_EQ(value(QStringLiteral("SELECT STime FROM LOG")).toString(), QStringLiteral("1015"));
    EXPECT_NEAR(value(QStringLiteral("SELECT Band FROM LOG")).toDouble(), 14.074, 1e-5);
    // Each poke answered, the log's once the QSO is stored.
    QStringList answers;
    auto answered = [&](int n) {
        return waitFor([&] {
            while (peer.canReadLine())
                answers << QString::fromUtf8(peer.readLine()).trimmed();
            return answers.size() >= n;
        });
    };
    ASSERT_TRUE(answered(8)) << answers.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(answers, QStringList(8, QStringLiteral("OK")));
    // The log item is emptied once the QSO is logged; a log without a call
    // stores nothing and is answered with the rule's words, and is done.
    EXPECT_TRUE(child<QLineEdit>("DDE_Log")->text().isEmpty());
    answers.clear();
    peer.write("DDE_Callsign=\nDDE_Log=1\n");
    peer.flush();
    ASSERT_TRUE(answered(2)) << answers.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(answers, (QStringList{QStringLiteral("OK"), QStringLiteral("ERROR no callsign")}));
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(child<QLineEdit>("DDE_Log")->text().isEmpty());
}

TEST_F(StationLinks, EveryWindowOpensFromTheMenu)
{
    start();
    const struct {
        const char* entry;
        const char* window;
    } windows[] = {
        {"mnuUDPOptions", "MixWFrame"},          {"mnuMixWOptions", "MixWFrame"},
        {"mnuHamscopeOptions", "MixWFrame"},     {"mnuFLDigiOptiions", "MixWFrame"},
        {"mnuUDPN1MMOptions", "frmUDPN1MMOptions"}, {"mnuUDPTestWindow", "frmUDP"},
        {"mnuDDEItemsWindow", "frmDDE"},         {"mnuRemoteADIFenable", "frmRemoteUDP"},
    };
    // Every entry sits in the "Logging interface" menu or one of its submenus.
    QMenu* logging = frame->menu(QStringLiteral("mnuDDEInterface"));
    ASSERT_NE(logging, nullptr);
    EXPECT_EQ(logging->title(), QStringLiteral("Logging interface"));
    std::function<bool(QMenu*, QAction*)> holds = [&](QMenu* m, QAction* a) {
        for (QAction* e : m->actions())
            if (e == a || (e->menu() && holds(e->menu(), a)))
                return true;
        return false;
    };
    for (const auto& w : windows) {
        EXPECT_TRUE(holds(logging, frame->menuEntry(QString::fromLatin1(w.entry)))) << w.entry;
        menu(w.entry);
        QWidget* win = child<QWidget>(w.window);
        ASSERT_NE(win, nullptr) << w.entry;
        EXPECT_TRUE(win->isVisible()) << w.entry;
        // The FLDigi entry names the shared frame for itself (the N1MM frame
        // takes its place next and closes it).
        if (qstrcmp(w.entry, "mnuFLDigiOptiions") == 0) {
            EXPECT_EQ(win->windowTitle(), QStringLiteral("FLDigi Interface"));
        }
    }
}

TEST_F(StationLinks, TheUdpTestWindowShowsAnMshvDatagram)
{
    start();
    menu("mnuUDPTestWindow");
    const quint16 port = freeUdpPort();
    typeInto("frmUDP/txtUDPPort", QString::number(port));
    click("frmUDP/Command1");
    auto* win = child<QWidget>("frmUDP");
    EXPECT_TRUE(win->windowTitle().startsWith(QStringLiteral("UDP Logging Interface -Socket Listening")));
    // The design-time sample is an MSHV datagram: sent as it stands, it fills the view.
    auto* sampleBox = child<QPlainTextEdit>("frmUDP/Text2");
    const QByteArray sample = QByteArray::fromHex(sampleBox->toPlainText().toLatin1());
    ASSERT_GT(sample.size(), 100);
    // The operator reads the whole datagram: its bytes wrap, nothing scrolls out of sight.
    QApplication::processEvents();
    EXPECT_EQ(sampleBox->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(sampleBox->verticalScrollBar()->maximum(), 0);
    send(sample, port);
    ASSERT_TRUE(waitFor([&] { return !child<QLineEdit>("frmUDP/Text10")->text().isEmpty(); }));
    EXPECT_EQ(child<QLineEdit>("frmUDP/Text5")->text(), QStringLiteral("MSHV"));
    EXPECT_EQ(child<QLineEdit>("frmUDP/Text10")->text(), QStringLiteral("DL1ABC"));
    // Box 2 now holds the datagram's magic number.
    EXPECT_EQ(sampleBox->toPlainText(), QString::number(0xADBCCBDAu));
    EXPECT_EQ(child<QLineEdit>("frmUDP/Text6")->text(), QStringLiteral("24/02/2023"));
    EXPECT_FALSE(child<QPlainTextEdit>("frmUDP/Text1")->toPlainText().isEmpty());
    typeInto("frmUDP/Text22", QStringLiteral("2460000"));
    click("frmUDP/Command3");
    EXPECT_EQ(child<QLineEdit>("frmUDP/Text23")->text(), QStringLiteral("24/02/2023"));
}

// The exchange window's receive port is the N1MM socket's port by default; when
// that socket holds it, the window says so instead of staying silent.
TEST_F(StationLinks, AnRxPortHeldByTheN1mmSocketIsNamed)
{
    start();
    n1mmOn(freeUdpPort(), "optUDPN1MM_0");
    ASSERT_EQ(child<QLabel>("Label18")->text(), QStringLiteral("N1MM Connected"));
    menu("mnuRemoteADIFenable");
    typeInto("frmRemoteUDP/txtPortRX", QString::number(port_));
    click("frmRemoteUDP/Command3");   // INIT
    const QString shown = child<QPlainTextEdit>("frmRemoteUDP/Text2")->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("RX port %1 not available: it is the N1MM / ADIF UDP port").arg(port_)))
        << shown.toStdString();
    // The N1MM socket keeps its port and logs on.
    send(kContact, port_);
    EXPECT_TRUE(waitFor([&] { return rows() == 1; }));
    // A free port binds without a further word.
    typeInto("frmRemoteUDP/txtPortRX", QString::number(freeUdpPort()));
    click("frmRemoteUDP/Command3");
    const QString after = child<QPlainTextEdit>("frmRemoteUDP/Text2")->toPlainText();
    EXPECT_EQ(after.count(QStringLiteral("RX port %1 not available").arg(port_)), 1) << after.toStdString();
    EXPECT_EQ(after.count(QStringLiteral("not available")), shown.count(QStringLiteral("not available")))
        << after.toStdString();
}

// The marks and options are written at the quit and open the same intakes at the
// next start: the N1MM socket in its mode and on its port, the FLDigi file watch
// on its folder, and the exchange window with its ports.
TEST_F(StationLinks, AfterARestartTheMarksRestoreTheIntakes)
{
    QTemporaryDir fldigi;
    start();
    n1mmOn(freeUdpPort(), "optUDPN1MM_0");
    menu("mnuFLDigiOptiions");
    typeInto("txtWatchFolder", fldigi.path());
    menu("mnuFileChangeNotifyImportEnable");
    const quint16 rx = freeUdpPort();
    quint16 tx = freeUdpPort();
    while (tx == rx || tx == port_)
        tx = freeUdpPort();
    menu("mnuRemoteADIFenable");
    typeInto("frmRemoteUDP/txtAddressRX", QStringLiteral("127.0.0.1"));
    typeInto("frmRemoteUDP/txtPortRX", QString::number(rx));
    typeInto("frmRemoteUDP/txtAddressTX", QStringLiteral("127.0.0.1"));
    typeInto("frmRemoteUDP/txtPortTX", QString::number(tx));
    click("frmRemoteUDP/Command3");

    restart();
    EXPECT_TRUE(checked("mnuFileChangeNotifyImportEnable"));
    EXPECT_TRUE(checked("mnuRemoteADIFenable"));
    menu("mnuUDPN1MMOptions");
    ASSERT_NE(child<QLabel>("Label18"), nullptr);
    EXPECT_EQ(child<QLabel>("Label18")->text(), QStringLiteral("N1MM Connected"));
    EXPECT_EQ(child<QLineEdit>("txtUDPN1MMPort")->text(), QString::number(port_));
    ASSERT_NE(child<QWidget>("frmRemoteUDP"), nullptr);
    EXPECT_TRUE(child<QWidget>("frmRemoteUDP")->isVisible());
    EXPECT_EQ(child<QLineEdit>("frmRemoteUDP/txtPortRX")->text(), QString::number(rx));

    // N1MM in N1MM mode on the same port.
    send(kContact, port_);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'DL1ABC'")) == 1; }));
    // A record from another copy on the exchange's receive port; the "Logged"
    // line goes out to the TX port.
    QUdpSocket copy;
    ASSERT_TRUE(copy.bind(QHostAddress::LocalHost, tx));
    send("<QV_ComputerName:5>OTHER<CALL:6>OK1XYZ<QSO_DATE:8>20240115<TIME_ON:4>1234<TIME_OFF:4>1240"
         "<FREQ:6>14.074<MODE:3>FT8<QV_Remarks:0><QV_User:3>Bob<DXCC:3>503<EOR>",
         rx);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'OK1XYZ'")) == 1; }));
    ASSERT_TRUE(waitFor([&] { return copy.hasPendingDatagrams(); }));
    EXPECT_TRUE(copy.receiveDatagram().data().startsWith("Quorvane::L>Logged OK1XYZ to "));
    // The file watch on the same folder.
    {
        QFile f(fldigi.filePath(QStringLiteral("log.ADIF")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<CALL:5>F5XYZ<QSO_DATE:8>20240115<TIME_ON:4>0815<FREQ:5>7.035<MODE:4>RTTY<EOR>\r\n");
    }
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'F5XYZ'")) == 1; }, 9000));
    EXPECT_EQ(rows(), 3);
}

// Bad datagrams on the N1MM / ADIF socket: nothing crashes, the QSO being typed
// stays or is saved, a record that cannot be logged is named, nothing is logged
// twice.
TEST_F(StationLinks, BadDatagramsLoseNothingAndLogNothingTwice)
{
    start();
    n1mmOn(freeUdpPort(), "optUDPN1MM_0");
    const auto typePending = [&](const char* call) {
        typeQso({{QsoField::Callsign, call},
                 {QsoField::Date, "14/12/2026"},
                 {QsoField::STime, "0930"},
                 {QsoField::Band, "7.01"},
                 {QsoField::Mode, "A1A"}});
    };
    typePending("G3XYZ");
    QByteArray badUtf8 = kContact;
    badUtf8.replace("<call>DL1ABC</call>", "<call>DL1\xC3\x28\xFF</call>");
    badUtf8.replace("<contactinfo>", "<RadioInfo>").replace("</contactinfo>", "</RadioInfo>");
    const QByteArray notContacts[] = {
        kRadioInfo,
        kDelete,
        "<?xml version=\"1.0\"?><!DOCTYPE c [<!ENTITY x \"DL1ABC\">]><contactinfo><call>&x;</call>"
        "<timestamp>2024-01-15 12:34:56</timestamp><txfreq>1407400</txfreq><mode>CW</mode></contactinfo>",
        kContact.left(kContact.size() - 20),   // not well formed
        badUtf8,
        QByteArray(65507, '<'),
    };
    for (const QByteArray& d : notContacts)
        send(d, port_);
    QTest::qWait(300);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("G3XYZ"));
    // A contact saves the typed QSO first.
    send(kContact, port_);
    ASSERT_TRUE(waitFor([&] { return rows() == 2; }));
    EXPECT_EQ(rows(QStringLiteral("Callsign = 'G3XYZ'")), 1);

    // ADIF mode.
    click("optUDPN1MM_1");
    ASSERT_EQ(child<QLabel>("Label18")->text(), QStringLiteral("ADIF Connected"));
    typePending("G4XYZ");
    // Without <EOR> the record is not taken, but the typed QSO is saved (nothing waits behind it).
    send("<CALL:5>K1AAA<QSO_DATE:8>20240115<TIME_ON:4>1015<FREQ:6>14.074<MODE:3>FT8", port_);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'G4XYZ'")) == 1; }));
    EXPECT_EQ(rows(QStringLiteral("Callsign = 'K1AAA'")), 0);
    const struct {
        const char* record;
        const char* named;
    } refused[] = {
        {"<CALL:5>K1BBB<QSO_DATE:8>20241345<TIME_ON:4>1015<FREQ:6>14.074<MODE:3>FT8<EOR>", "K1BBB (\"20241345\" is not a date)"},
        {"<CALL:5>K1CCC<QSO_DATE:8>20240115<TIME_ON:4>1015<BAND:4>99CM<MODE:3>FT8<EOR>", "K1CCC (\"99CM\" is no band)"},
    };
    auto* note = child<QLabel>("NotificationText");
    ASSERT_NE(note, nullptr);
    for (const auto& r : refused) {
        send(r.record, port_);
        EXPECT_TRUE(waitFor([&] { return note->text().contains(QString::fromLatin1(r.named)); }))
            << r.named << " shown: " << note->text().toStdString() << " call box: " << box(QsoField::Callsign).toStdString()
            << " rows " << rows();
        EXPECT_TRUE(box(QsoField::Callsign).isEmpty()) << r.named;
    }
    send(QByteArray(65507, '>'), port_);
    send("<CALL:5>K1DDD<QSO_DATE:8>20240115<TIME_ON:4>1015<FREQ:6>14,074<MODE:3>FT8<NAME:4>J\xC3\x28n<EOR>", port_);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'K1DDD'")) == 1; }));
    EXPECT_NEAR(value(QStringLiteral("SELECT Band FROM LOG WHERE Callsign = 'K1DDD'")).toDouble(), 14.074, 1e-5);
    QTest::qWait(200);
    EXPECT_EQ(rows(QStringLiteral("Callsign IN ('K1BBB', 'K1CCC')")), 0);
    EXPECT_EQ(rows(), 4);
}

// The file watch in the running program: a file FLDigi is still writing waits,
// and the QSO the operator is typing is saved before the file's QSO takes the
// entry window.
// FLDigi died half-way through its hand-over file: the file, unchanged for
// half a minute on the program's clock, is set aside and the operator told;
// the watch goes on and takes the next whole file.
TEST_F(StationLinks, AFileLeftWithoutItsEndIsSetAsideAndTheOperatorTold)
{
    QTemporaryDir fldigi;
    start();
    // The program's clock runs ten times fast, so half a minute passes between two looks.
    const QDateTime t0 = QDateTime::currentDateTimeUtc();
    QElapsedTimer elapsed;
    elapsed.start();
    Clock::setSource([t0, elapsed] { return t0.addMSecs(elapsed.elapsed() * 10); });
    struct ClockBack {
        ~ClockBack() { Clock::setSource({}); }
    } clockBack;
    menu("mnuFLDigiOptiions");
    typeInto("txtWatchFolder", fldigi.path());
    menu("mnuFileChangeNotifyImportEnable");
    const QString file = fldigi.filePath(QStringLiteral("log.ADIF"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<CALL:5>F5XYZ<QSO_DATE:8>20240115<TIME_ON:6>081512<FREQ:6>14.074<MODE:4>RT");
    }
    const QString aside = fldigi.filePath(QStringLiteral("log.ADIF.incomplete"));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(aside); }, 30000)) << QDir(fldigi.path()).entryList().join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(child<QLabel>("NotificationText")->text(),
              QStringLiteral("FLDigi file log.ADIF has no whole record (<EOR>) after 30 s: set aside as log.ADIF.incomplete"));
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(QString::fromLatin1(folder.read(QStringLiteral("Errorlog.txt"))).contains("log.ADIF.incomplete"));

    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<CALL:5>F5XYZ<QSO_DATE:8>20240115<TIME_ON:6>081512<FREQ:6>14.074<MODE:4>RTTY<EOR>\r\n");
    }
    ASSERT_TRUE(waitFor([&] { return rows() == 1; }, 15000));
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(file); }));
}

TEST_F(StationLinks, AHalfWrittenFileWaitsAndATypedQsoIsSavedFirst)
{
    QTemporaryDir fldigi;
    start();
    menu("mnuFLDigiOptiions");
    typeInto("txtWatchFolder", fldigi.path());
    menu("mnuFileChangeNotifyImportEnable");
    typeQso({{QsoField::Callsign, "G3XYZ"},
             {QsoField::Date, "14/12/2026"},
             {QsoField::STime, "0930"},
             {QsoField::Band, "7.01"},
             {QsoField::Mode, "A1A"}});
    const QString file = fldigi.filePath(QStringLiteral("log.ADIF"));
    const QByteArray record = "<CALL:5>F5XYZ<QSO_DATE:8>20240115<TIME_ON:6>081512<FREQ:6>14,074<MODE:4>RTTY"
                              "<RST_SENT:3>599<RST_RCVD:3>579<EOR>\r\n";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(record.left(record.indexOf("<RST_SENT")));
    }
    // The first look comes 5 s after the watch started: the file is not whole yet.
    QTest::qWait(6500);
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("G3XYZ"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(record);
    }
    ASSERT_TRUE(waitFor([&] { return rows() == 2; }, 9000));
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(file); }));
    EXPECT_EQ(rows(QStringLiteral("Callsign = 'G3XYZ'")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT STime FROM LOG WHERE Callsign = 'F5XYZ'")).toString(), QStringLiteral("0815"));
    EXPECT_NEAR(value(QStringLiteral("SELECT Band FROM LOG WHERE Callsign = 'F5XYZ'")).toDouble(), 14.074, 1e-5);
    EXPECT_EQ(value(QStringLiteral("SELECT ReportIn FROM LOG WHERE Callsign = 'F5XYZ'")).toString(), QStringLiteral("579"));
    // Taken once: the next looks find no file.
    QTest::qWait(1500);
    EXPECT_EQ(rows(), 2);
}

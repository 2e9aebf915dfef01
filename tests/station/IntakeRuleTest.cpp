// Every intake of QSOs from other programs against the one rule of a whole
// QSO, in the running program: each door is sent a QSO with a bad call, a bad
// date, start time 2460, a 20 MHz band, mode WIBBLE, and a whole one. A QSO
// that breaks the rule is refused in the rule's own words, told once on the
// entry window's line and once in the error log, nothing of it stored (the
// .LOG file read with SQL), and its peer answered where the peer's protocol
// answers (the DDE partner gets "ERROR <words>", never "OK"; another copy
// hears "Refused"). The whole one is stored with the mode spelled as the
// operator's list spells it (a G call's list says A1A for CW). Datagrams come
// from 127.0.0.1, the DDE partner over the program's DDE socket, FLDigi's and
// JTAlert's QSOs as the files those programs write.
#include "StationFixture.h"

#include "entry/EntryCore.h"
#include "station/LoggingInterfaces.h"
#include "station/StationProgram.h"
#include "station/WsjtxDatagram.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QLocalSocket>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <ostream>

using namespace qv;
using namespace qv::test;

namespace {

enum class Door { Wsjtx, N1mm, AdifUdp, RemoteAdif, FLDigi, JTAlert, Dde };

struct DoorRow {
    Door door;
    const char* name;     // the test's name
    const char* source;   // as the refusal line names it
};

const DoorRow kDoors[] = {
    {Door::Wsjtx, "Wsjtx", "WSJT-X"},          {Door::N1mm, "N1mm", "N1MM"},
    {Door::AdifUdp, "AdifUdp", "ADIF"},        {Door::RemoteAdif, "RemoteAdif", "Remote ADIF"},
    {Door::FLDigi, "FLDigi", "FLDigi"},        {Door::JTAlert, "JTAlert", "JTAlert"},
    {Door::Dde, "Dde", "DDE"},
};

enum class Fault { Call, Date, Time, Band, Mode, None };

// One QSO as a door sends it; the fault is written in the door's own form.
struct Sent {
    QString call;
    Fault fault = Fault::None;
};

// What the rule says of a fault, given the door's form of it.
struct DoorForms {
    QString badDate;      // the date text the rule quotes
    QString badTime;      // the start time the rule quotes
};

DoorForms formsOf(Door door)
{
    switch (door) {
    case Door::Wsjtx:
        return {QStringLiteral("Julian day 0"), QStringLiteral("25:00")};
    case Door::N1mm:
        return {QStringLiteral("2024-13-45"), QStringLiteral("2460")};
    case Door::Dde:
        return {QStringLiteral("31-Foo-2024"), QStringLiteral("2460")};
    default:
        return {QStringLiteral("20241345"), QStringLiteral("2460")};
    }
}

QString wordsOf(Door door, const Sent& s)
{
    const DoorForms f = formsOf(door);
    switch (s.fault) {
    case Fault::Call:
        return QLatin1Char('"') + s.call + QStringLiteral("\" is not a callsign");
    case Fault::Date:
        return QLatin1Char('"') + f.badDate + QStringLiteral("\" is not a date");
    case Fault::Time:
        return QStringLiteral("start time \"") + f.badTime + QStringLiteral("\" is not a time (HHMM or HHMMSS)");
    case Fault::Band:
        return QStringLiteral("20 MHz is in no band");
    case Fault::Mode:
        return QStringLiteral("WIBBLE is not in the mode table");
    case Fault::None:
        break;
    }
    return QString();
}

QByteArray adifField(const char* name, const QString& value)
{
    const QByteArray v = value.toUtf8();
    return QByteArray("<") + name + ':' + QByteArray::number(v.size()) + '>' + v;
}

// The QSO as an ADIF record (ADIF over UDP, another copy, FLDigi, JTAlert).
QByteArray adifRecord(const Sent& s, bool fromCopy)
{
    QByteArray r = fromCopy ? adifField("QV_ComputerName", QStringLiteral("OTHER")) : QByteArray();
    r += adifField("CALL", s.call);
    r += adifField("QSO_DATE", s.fault == Fault::Date ? QStringLiteral("20241345") : QStringLiteral("20240115"));
    r += adifField("TIME_ON", s.fault == Fault::Time ? QStringLiteral("2460") : QStringLiteral("1234"));
    r += adifField("FREQ", s.fault == Fault::Band ? QStringLiteral("20.000") : QStringLiteral("14.025"));
    r += adifField("MODE", s.fault == Fault::Mode ? QStringLiteral("WIBBLE") : QStringLiteral("CW"));
    r += adifField("RST_SENT", QStringLiteral("599"));
    return r + "<EOR>";
}

QByteArray n1mmContact(const Sent& s)
{
    const QString date = s.fault == Fault::Date ? QStringLiteral("2024-13-45") : QStringLiteral("2024-01-15");
    const QString time = s.fault == Fault::Time ? QStringLiteral("24:60") : QStringLiteral("12:34:00");
    const QString freq = s.fault == Fault::Band ? QStringLiteral("2000000") : QStringLiteral("1402500");
    const QString mode = s.fault == Fault::Mode ? QStringLiteral("WIBBLE") : QStringLiteral("CW");
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><contactinfo><app>N1MM</app>"
                           "<contestname>DX</contestname><timestamp>%1 %2</timestamp><txfreq>%3</txfreq>"
                           "<mode>%4</mode><call>%5</call><snt>599</snt><rcv>599</rcv></contactinfo>")
                .arg(date, time, freq, mode, s.call))
        .toUtf8();
}

QByteArray wsjtxLogged(const Sent& s)
{
    WsjtxQsoLogged q;
    q.id = QStringLiteral("WSJT-X");
    const qint64 day = s.fault == Fault::Date ? 0 : QDate(2024, 1, 15).toJulianDay();
    // 24 h 60 min: a count past the day, which no time box takes.
    const quint32 on = s.fault == Fault::Time ? 90000000u : quint32((12 * 60 + 34) * 60000);
    q.timeOn = {day, on, 1, 0};
    q.timeOff = {day, on + 60000, 1, 0};
    q.dxCall = s.call;
    q.txFrequencyHz = s.fault == Fault::Band ? 20000000 : 14025000;
    q.mode = s.fault == Fault::Mode ? QStringLiteral("WIBBLE") : QStringLiteral("CW");
    q.reportSent = QStringLiteral("599");
    q.reportReceived = QStringLiteral("599");
    return buildWsjtxQsoLogged(q);
}

// gtest names a row by its door.
void PrintTo(const DoorRow& row, std::ostream* os) { *os << row.name; }

// The program started with one door open, and what its peer does.
class IntakeDoors : public StationFixture {
protected:
    void open(Door door)
    {
        port = freeUdpPort();
        while ((tx = freeUdpPort()) == port) {
        }
        start([&] {
            const QString s = QStringLiteral("MixWOPTIONS");
            const QString menu = QStringLiteral("MENUOPTIONS");
            SetINIValue(QStringLiteral("SHACK"), QStringLiteral("LocalComputerName"), s);
            SetINIValue(QString::number(door == Door::Wsjtx ? port : freeUdpPort()), QStringLiteral("UDP_Port"), s);
            quint16 n1mm = freeUdpPort();
            while (n1mm == port || n1mm == tx)
                n1mm = freeUdpPort();
            if (door == Door::N1mm || door == Door::AdifUdp)
                n1mm = port;
            SetINIValue(QString::number(n1mm), QStringLiteral("N1MMUDP_Port"), s);
            SetINIValue(door == Door::AdifUdp ? QStringLiteral("0") : QStringLiteral("1"),
                        QStringLiteral("N1MM_ChkUDPN1MM"), s);
            if (door == Door::Wsjtx)
                SetINIValue(QStringLiteral("-1"), QStringLiteral("UDP"), menu);
            if (door == Door::N1mm || door == Door::AdifUdp)
                SetINIValue(QStringLiteral("-1"), QStringLiteral("N1MM"), menu);
            if (door == Door::RemoteAdif) {
                SetINIValue(QStringLiteral("-1"), QStringLiteral("N1MM_chkUDPADIF"), s);
                SetINIValue(QStringLiteral("127.0.0.1"), QStringLiteral("RemoteADIFUDP_AddressRX"), s);
                SetINIValue(QString::number(port), QStringLiteral("RemoteADIFUDP_PortRX"), s);
                SetINIValue(QStringLiteral("127.0.0.1"), QStringLiteral("RemoteADIFUDP_AddressTX"), s);
                SetINIValue(QString::number(tx), QStringLiteral("RemoteADIFUDP_PortTX"), s);
            }
            if (door == Door::FLDigi) {
                SetINIValue(files.path(), QStringLiteral("FLDigiFolder"), s);
                SetINIValue(QStringLiteral("-1"), QStringLiteral("FLDigi"), menu);
            }
            if (door == Door::JTAlert) {
                SetINIValue(files.path(), QStringLiteral("JTAlertFolder"), s);
                SetINIValue(QStringLiteral("-1"), QStringLiteral("JTAlert"), menu);
            }
        });
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(clickWindow(frame.get()));
        EntryCore* core = &form()->core();
        QObject::connect(core, &EntryCore::notificationChanged, frame.get(),
                         [this, core] { notes << core->notificationText(); });
        StationProgram& station = *frame->findChild<StationProgram*>();
        switch (door) {
        case Door::Wsjtx:
            ASSERT_TRUE(waitFor([&] { return station.links().socketOpen(0); }));
            break;
        case Door::N1mm:
        case Door::AdifUdp:
            ASSERT_TRUE(waitFor([&] { return station.links().n1mmBoundPort() == port; }));
            break;
        case Door::RemoteAdif:
            ASSERT_TRUE(waitFor([&] { return station.remote().rxBound(); }));
            ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, tx));
            break;
        case Door::FLDigi:
        case Door::JTAlert:
            ASSERT_TRUE(waitFor([&] { return station.fileWatch().timerActive(); }));
            break;
        case Door::Dde:
            menu("mnuDDEItemsWindow");
            dde.connectToServer(StationProgram::ddeServerName());
            ASSERT_TRUE(dde.waitForConnected(2000)) << dde.errorString().toStdString();
            break;
        }
    }

    void send(Door door, const Sent& s)
    {
        switch (door) {
        case Door::Wsjtx:
            StationFixture::send(wsjtxLogged(s), port);
            break;
        case Door::N1mm:
            StationFixture::send(n1mmContact(s), port);
            break;
        case Door::AdifUdp:
        case Door::RemoteAdif:
            StationFixture::send(adifRecord(s, door == Door::RemoteAdif), port);
            break;
        case Door::FLDigi:
        case Door::JTAlert: {
            QFile f(files.filePath(door == Door::FLDigi ? QStringLiteral("log.ADIF") : QStringLiteral("lastqso.adi")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(adifRecord(s, false) + "\r\n");
            break;
        }
        case Door::Dde:
            dde.write(ddePokes(s));
            dde.flush();
            break;
        }
    }

    // The six pokes of a DDE partner that logs the QSO.
    QByteArray ddePokes(const Sent& s)
    {
        ++ddeLog;
        return QStringLiteral("DDE_Callsign=%1\nDDE_Date=%2\nDDE_STime=%3\nDDE_FrequencyKHz=%4\nDDE_Mode=%5\n"
                              "DDE_Log=%6\n")
            .arg(s.call, s.fault == Fault::Date ? QStringLiteral("31-Foo-2024") : QStringLiteral("15-Jan-2024"),
                 s.fault == Fault::Time ? QStringLiteral("24:60") : QStringLiteral("12:34"),
                 s.fault == Fault::Band ? QStringLiteral("20000") : QStringLiteral("14025"),
                 s.fault == Fault::Mode ? QStringLiteral("WIBBLE") : QStringLiteral("CW"))
            .arg(ddeLog)
            .toUtf8();
    }
    // The DDE partner's answers to its six pokes.
    QStringList ddeAnswers()
    {
        QStringList got;
        waitFor(
            [&] {
                while (dde.canReadLine())
                    got << QString::fromUtf8(dde.readLine()).trimmed();
                return got.size() >= 6;
            },
            10000);
        return got;
    }
    // The other copy's answer: the first "Logged" or "Refused" datagram.
    QString copyAnswer()
    {
        QString got;
        waitFor(
            [&] {
                while (peer.hasPendingDatagrams()) {
                    const QString d = QString::fromUtf8(peer.receiveDatagram().data());
                    if (got.isEmpty() && d.startsWith(QStringLiteral("Quorvane::L>")))
                        got = d;
                }
                return !got.isEmpty();
            },
            10000);
        return got;
    }

    // A QSO refused for its call, sent after the ones under test: a door takes
    // what it is sent in order, so once this one is told, all before it have
    // been handled and anything they would tell has been told.
    void sendMarker(Door door, const char* source, bool answered = true)
    {
        Sent m;
        m.call = QStringLiteral("K%1-MARK%2").arg(int(door)).arg(++markers);
        m.fault = Fault::Call;
        ASSERT_NO_FATAL_FAILURE(send(door, m));
        const QString line = QString::fromLatin1(source) + QStringLiteral(" QSO refused: ") + m.call +
                             QStringLiteral(" (") + wordsOf(door, m) + QLatin1Char(')');
        ASSERT_TRUE(waitFor([&] { return told(line) > 0; }, 20000))
            << "wanted: " << line.toStdString() << "\nshown: " << notes.join(QLatin1Char('|')).toStdString();
        // Its answer read, so the next answer read is the next QSO's.
        if (answered && door == Door::Dde)
            ASSERT_EQ(ddeAnswers().size(), 6);
        if (door == Door::RemoteAdif)
            ASSERT_FALSE(copyAnswer().isEmpty());
    }

    int told(const QString& line) const
    {
        int n = 0;
        for (const QString& note : notes)
            n += note.startsWith(line) ? 1 : 0;
        return n;
    }
    int inErrorLog(const QString& text) const
    {
        return int(QString::fromUtf8(folder.read(QStringLiteral("Errorlog.txt"))).count(text));
    }

    quint16 port = 0, tx = 0;
    QTemporaryDir files;
    QUdpSocket peer;
    QLocalSocket dde;
    int ddeLog = 0;
    int markers = 0;
    QStringList notes;
};

class IntakeRule : public IntakeDoors, public ::testing::WithParamInterface<DoorRow> {};

} // namespace

TEST_P(IntakeRule, EachQsoThatBreaksTheRuleIsRefusedInItsWordsAndTheWholeOneStored)
{
    const DoorRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(row.door));
    const QString source = QString::fromLatin1(row.source);
    const int index = int(row.door);
    const struct {
        const char* what;
        Fault fault;
    } cases[] = {
        {"bad call", Fault::Call}, {"bad date", Fault::Date}, {"time 2460", Fault::Time},
        {"band 20 MHz", Fault::Band}, {"mode WIBBLE", Fault::Mode}, {"whole", Fault::None},
    };
    int n = 0;
    for (const auto& c : cases) {
        ++n;
        Sent s;
        s.fault = c.fault;
        // A call of this door and case alone, so each row is found by its call.
        s.call = c.fault == Fault::Call ? QStringLiteral("K%1-BAD%2").arg(index).arg(n)
                                        : QStringLiteral("K%1AB%2").arg(index).arg(QChar(QLatin1Char(char('A' + n))));
        SCOPED_TRACE(std::string(row.name) + ": " + c.what);
        const int before = rows();
        ASSERT_NO_FATAL_FAILURE(send(row.door, s));

        if (c.fault == Fault::None) {
            // Stored once, as the entry window stores a typed QSO.
            ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = ?"), {s.call}) == 1; }, 20000))
                << notes.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(rows(), before + 1);
            EXPECT_EQ(value(QStringLiteral("SELECT Mode FROM LOG WHERE Callsign = ?"), {s.call}).toString(),
                      QStringLiteral("A1A"));
            EXPECT_NEAR(value(QStringLiteral("SELECT Band FROM LOG WHERE Callsign = ?"), {s.call}).toDouble(), 14.025,
                        1e-5);
            EXPECT_EQ(value(QStringLiteral("SELECT STime FROM LOG WHERE Callsign = ?"), {s.call}).toString(),
                      QStringLiteral("1234"));
            EXPECT_EQ(value(QStringLiteral("SELECT Date FROM LOG WHERE Callsign = ?"), {s.call}).toString().left(10),
                      QStringLiteral("2024-01-15"));
            if (row.door == Door::Dde)
                EXPECT_EQ(ddeAnswers(), QStringList(6, QStringLiteral("OK")));
            if (row.door == Door::RemoteAdif)
                EXPECT_EQ(copyAnswer(), QStringLiteral("Quorvane::L>Logged ") + s.call + QStringLiteral(" to SHACK"));
            continue;
        }

        const QString words = wordsOf(row.door, s);
        const QString line = source + QStringLiteral(" QSO refused: ") + s.call + QStringLiteral(" (") + words +
                             QLatin1Char(')');
        // Ends on the refusal's own sign: the operator is told.
        ASSERT_TRUE(waitFor([&] { return told(line) > 0; }, 20000))
            << "wanted: " << line.toStdString() << "\nshown: " << notes.join(QLatin1Char('|')).toStdString();
        if (row.door == Door::Dde) {
            // Five items set, and the QSO asked for not logged: no "OK" for it.
            QStringList answered = ddeAnswers();
            ASSERT_EQ(answered.size(), 6);
            EXPECT_EQ(answered.takeLast(), QStringLiteral("ERROR ") + words);
            EXPECT_EQ(answered, QStringList(5, QStringLiteral("OK")));
        }
        if (row.door == Door::RemoteAdif)
            EXPECT_EQ(copyAnswer(),
                      QStringLiteral("Quorvane::L>Refused ") + s.call + QStringLiteral(" by SHACK: ") + words);
        if (row.door == Door::FLDigi || row.door == Door::JTAlert)
            EXPECT_TRUE(waitFor([&] { return QFile::exists(files.filePath(
                                                 row.door == Door::FLDigi ? QStringLiteral("log.ADIF.refused")
                                                                          : QStringLiteral("lastqso.adi.refused"))); }));
        // Nothing of it stored, the entry window left empty, told once.
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(rows(QStringLiteral("Callsign LIKE ?"), {QStringLiteral("K%1%").arg(index)}), before);
        EXPECT_TRUE(box(QsoField::Callsign).isEmpty());
        ASSERT_NO_FATAL_FAILURE(sendMarker(row.door, row.source));
        EXPECT_EQ(told(line), 1);
        EXPECT_EQ(inErrorLog(source + QStringLiteral(" QSO refused: ") + words), 1)
            << QString::fromUtf8(folder.read(QStringLiteral("Errorlog.txt"))).toStdString();
        // Each file refused is set aside by name: the next is written afresh.
        if (row.door == Door::FLDigi || row.door == Door::JTAlert)
            QFile::remove(files.filePath(row.door == Door::FLDigi ? QStringLiteral("log.ADIF.refused")
                                                                  : QStringLiteral("lastqso.adi.refused")));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDoor, IntakeRule, ::testing::ValuesIn(kDoors),
                         [](const ::testing::TestParamInfo<DoorRow>& info) { return std::string(info.param.name); });

// The operator holds the entry window with a QSO its save refuses (a date that
// is no date). A whole QSO from another program waits, and the operator is
// told; one that breaks the rule is refused at once, not after it. Once the
// operator mends the date and saves, the waiting QSO is stored; the broken one
// never is. The DDE partner's answers keep the order of its pokes: its log's
// "OK" comes only once the QSO is stored, and the answers after it wait.
class IntakeWaits : public IntakeDoors, public ::testing::WithParamInterface<DoorRow> {};

TEST_P(IntakeWaits, AWholeQsoWaitsBehindARefusedSaveAndABrokenOneIsRefusedAtOnce)
{
    const DoorRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(row.door));
    const int index = int(row.door);
    ASSERT_NO_FATAL_FAILURE(typeQso({{QsoField::Callsign, "G3XYZ"},
                                     {QsoField::Date, "31/02/2026"},
                                     {QsoField::STime, "0930"},
                                     {QsoField::Band, "7.01"},
                                     {QsoField::Mode, "A1A"}}));
    QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    ASSERT_EQ(box(QsoField::Callsign), QStringLiteral("G3XYZ"));
    ASSERT_EQ(rows(), 0);
    // The refusal box END raised; an arriving QSO raises none.
    const size_t boxes = prompter->shown().size();
    ASSERT_GE(boxes, 1u);

    Sent whole;
    whole.call = QStringLiteral("K%1WAIT").arg(index);
    ASSERT_NO_FATAL_FAILURE(send(row.door, whole));
    ASSERT_TRUE(waitFor(
        [&] {
            for (const QString& n : notes)
                if (n.startsWith(QStringLiteral("1 QSO waiting (last: ") + whole.call))
                    return true;
            return false;
        },
        20000))
        << notes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompter->shown().size(), boxes) << prompter->shown().back().text.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QStringList answers;
    auto read = [&] {
        while (dde.canReadLine())
            answers << QString::fromUtf8(dde.readLine()).trimmed();
    };
    if (row.door == Door::Dde) {
        // Five items set; the log's answer waits with its QSO (no more
        // than these five is checked once the broken QSO below is told).
        EXPECT_TRUE(waitFor([&] { read(); return answers.size() >= 5; }));
    }
    EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("G3XYZ"));

    // One that breaks the rule is refused now, not after the waiting one.
    Sent broken;
    broken.call = QStringLiteral("K%1BAND").arg(index);
    broken.fault = Fault::Band;
    ASSERT_NO_FATAL_FAILURE(send(row.door, broken));
    const QString line = QString::fromLatin1(row.source) + QStringLiteral(" QSO refused: ") + broken.call +
                         QStringLiteral(" (20 MHz is in no band)");
    ASSERT_TRUE(waitFor([&] { return told(line) > 0; })) << notes.join(QLatin1Char('|')).toStdString();
    // It stays on the line while the whole one waits: the queue's next looks
    // at the entry window do not cover it with the waiting line again.
    QSignalSpy looks(&frame->findChild<StationProgram*>()->links().queue(), &IntakeQueue::changed);
    ASSERT_TRUE(waitFor([&] { return looks.count() >= 2; }));
    EXPECT_TRUE(form()->core().notificationText().startsWith(line)) << form()->core().notificationText().toStdString();
    if (row.door == Door::RemoteAdif)
        EXPECT_EQ(copyAnswer(), QStringLiteral("Quorvane::L>Refused ") + broken.call +
                                    QStringLiteral(" by SHACK: 20 MHz is in no band"));
    if (row.door == Door::Dde) {
        // Its pokes came after the waiting log's answer was settled: the log's
        // answer waits with its QSO, and the broken one's answers behind it.
        read();
        EXPECT_EQ(answers, QStringList(5, QStringLiteral("OK")));
    }

    // The operator mends the date and saves: the waiting QSO follows.
    ASSERT_NO_FATAL_FAILURE(typeQso({{QsoField::Date, "14/12/2026"}}));
    QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = ?"), {whole.call}) == 1; }, 20000))
        << notes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("Callsign = 'G3XYZ'")), 1);
    if (row.door == Door::RemoteAdif)
        EXPECT_EQ(copyAnswer(), QStringLiteral("Quorvane::L>Logged ") + whole.call + QStringLiteral(" to SHACK"));
    if (row.door == Door::Dde) {
        ASSERT_TRUE(waitFor([&] { read(); return answers.size() >= 12; })) << answers.join(QLatin1Char('|')).toStdString();
        QStringList expected(5, QStringLiteral("OK"));
        expected << QStringLiteral("OK");
        expected << QStringList(5, QStringLiteral("OK"));
        expected << QStringLiteral("ERROR 20 MHz is in no band");
        EXPECT_EQ(answers, expected);
    }
    // Nothing more comes of the broken one.
    ASSERT_NO_FATAL_FAILURE(sendMarker(row.door, row.source));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(rows(QStringLiteral("Callsign = ?"), {broken.call}), 0);
    EXPECT_EQ(told(line), 1);
    EXPECT_EQ(prompter->shown().size(), boxes);
}

const DoorRow kQueuedDoors[] = {
    {Door::Wsjtx, "Wsjtx", "WSJT-X"},
    {Door::N1mm, "N1mm", "N1MM"},
    {Door::AdifUdp, "AdifUdp", "ADIF"},
    {Door::RemoteAdif, "RemoteAdif", "Remote ADIF"},
    {Door::Dde, "Dde", "DDE"},
};

INSTANTIATE_TEST_SUITE_P(DatagramAndDdeDoors, IntakeWaits, ::testing::ValuesIn(kQueuedDoors),
                         [](const ::testing::TestParamInfo<DoorRow>& info) { return std::string(info.param.name); });

// The operator's END on a typed QSO the rule refuses raises its box once; a
// WSJT-X QSO arriving afterwards waits in its line and asks nothing: no box
// comes up again, the typed QSO stays on screen unsaved, and the arriving one
// is stored once the operator mends the band and saves.
class ArrivingQso : public IntakeDoors {
protected:
    QWidget* keys() const { return QApplication::focusWidget(); }
    void altE()
    {
        auto* end = form()->findChild<QPushButton*>(QStringLiteral("ENDButton"));
        ASSERT_NE(keys(), nullptr);
        QTest::keyClick(keys(), Qt::Key_E, Qt::AltModifier);
        // The mnemonic lets the button up a moment later, and the save runs
        // in that same step.
        ASSERT_TRUE(waitFor([end] { return !end->isDown(); }));
    }
    int boxesSaying(const QString& text) const
    {
        int n = 0;
        for (const auto& shown : prompter->shown())
            n += shown.text.startsWith(text) ? 1 : 0;
        return n;
    }
};

TEST_F(ArrivingQso, AWsjtxQsoWaitsWithoutRaisingTheRefusalBoxAgain)
{
    ASSERT_NO_FATAL_FAILURE(open(Door::Wsjtx));
    ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
    QTest::keyClicks(keys(), QStringLiteral("dl7bae"));
    QTest::keyClick(keys(), Qt::Key_Return);
    QTest::keyClicks(keys(), QStringLiteral("20"));
    QTest::keyClick(keys(), Qt::Key_Return);
    QTest::keyClicks(keys(), QStringLiteral("J"));
    QTest::keyClick(keys(), Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(altE());
    const QString refusal = QStringLiteral("QSO NOT SAVED: 20 MHz is in no band");
    ASSERT_EQ(boxesSaying(refusal), 1) << (prompter->shown().empty() ? std::string()
                                                                       : prompter->shown().back().text.toStdString());
    const size_t boxes = prompter->shown().size();

    Sent wsjtx;
    wsjtx.call = QStringLiteral("K1ABC");
    ASSERT_NO_FATAL_FAILURE(send(Door::Wsjtx, wsjtx));
    // Handled: its waiting line is up.
    ASSERT_TRUE(waitFor([&] { return told(QStringLiteral("1 QSO waiting (last: K1ABC from WSJT-X)")) > 0; }, 20000))
        << notes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompter->shown().size(), boxes) << prompter->shown().back().text.toStdString();
    EXPECT_EQ(boxesSaying(refusal), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("DL7BAE"));
    EXPECT_EQ(box(QsoField::Band), QStringLiteral("20"));
    EXPECT_EQ(rows(), 0);

    // The operator mends the band and saves: the waiting QSO follows.
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Band), QStringLiteral("14")));
    ASSERT_NO_FATAL_FAILURE(altE());
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'K1ABC'")) == 1; }, 20000))
        << notes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("Callsign = 'DL7BAE'")), 1);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(boxesSaying(refusal), 1);
}

// A DDE partner's QSO that breaks the rule, on a conversation of its own while
// another QSO waits for the entry window: answered at once, kept in the error
// log, and told on the entry window's line, where it stays while the other
// waits (the waiting line is not put back over it at the queue's next looks).
TEST_F(ArrivingQso, ARefusedDdeQsoIsToldOnTheLineWhileAnotherWaits)
{
    ASSERT_NO_FATAL_FAILURE(open(Door::Dde));
    ASSERT_NO_FATAL_FAILURE(typeQso({{QsoField::Callsign, "G3XYZ"},
                                     {QsoField::Date, "31/02/2026"},
                                     {QsoField::STime, "0930"},
                                     {QsoField::Band, "7.01"},
                                     {QsoField::Mode, "A1A"}}));
    QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    ASSERT_EQ(box(QsoField::Callsign), QStringLiteral("G3XYZ"));
    Sent whole;
    whole.call = QStringLiteral("K6WAIT");
    ASSERT_NO_FATAL_FAILURE(send(Door::Dde, whole));
    ASSERT_TRUE(waitFor([&] { return told(QStringLiteral("1 QSO waiting (last: K6WAIT from DDE)")) > 0; }, 20000))
        << notes.join(QLatin1Char('|')).toStdString();

    QLocalSocket other;
    other.connectToServer(StationProgram::ddeServerName());
    ASSERT_TRUE(other.waitForConnected(5000)) << other.errorString().toStdString();
    Sent broken;
    broken.call = QStringLiteral("K6BAND");
    broken.fault = Fault::Band;
    other.write(ddePokes(broken));
    other.flush();
    QStringList answers;
    ASSERT_TRUE(waitFor(
        [&] {
            while (other.canReadLine())
                answers << QString::fromUtf8(other.readLine()).trimmed();
            return answers.size() >= 6;
        },
        20000))
        << answers.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(answers.takeLast(), QStringLiteral("ERROR 20 MHz is in no band"));
    const QString line = QStringLiteral("DDE QSO refused: K6BAND (20 MHz is in no band)");
    EXPECT_EQ(told(line), 1) << notes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(inErrorLog(QStringLiteral("DDE QSO refused: 20 MHz is in no band")), 1);
    QSignalSpy looks(&frame->findChild<StationProgram*>()->links().queue(), &IntakeQueue::changed);
    ASSERT_TRUE(waitFor([&] { return looks.count() >= 2; }));
    EXPECT_TRUE(form()->core().notificationText().startsWith(line)) << form()->core().notificationText().toStdString();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("G3XYZ"));
}

// Two copies of the program log into each other: copy A is the frame in this
// test, copy B the built program in a folder and with ports of its own.
#include "StationFixture.h"

#include "station/WsjtxDatagram.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace qv;
using namespace qv::test;

namespace {

const QString kBinary = QStringLiteral(QV_BINARY_DIR "/src/app/quorvane");

QProcessEnvironment programEnvironment(const QString& home, int quitAfterMs, const QString& answers)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUORVANE_HOME"), home);
    env.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QString::number(quitAfterMs));
    env.insert(QStringLiteral("QUORVANE_PROMPT_ANSWERS"), answers);
    return env;
}

// Sets keys of the settings file as an operator editing it would.
void setKeys(const QString& path, const QString& section, const QList<std::pair<QString, QString>>& keys)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    for (const auto& [key, value] : keys) {
        bool inSection = false;
        int sectionLine = -1;
        bool done = false;
        for (int i = 0; i < lines.size() && !done; ++i) {
            const QString t = lines[i].trimmed();
            if (t.startsWith(QLatin1Char('['))) {
                inSection = t.compare(QLatin1Char('[') + section + QLatin1Char(']'), Qt::CaseInsensitive) == 0;
                if (inSection)
                    sectionLine = i;
                continue;
            }
            if (inSection && t.section(QLatin1Char('='), 0, 0).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
                lines[i] = key + QLatin1Char('=') + value;
                done = true;
            }
        }
        if (done)
            continue;
        if (sectionLine < 0) {
            lines << QLatin1Char('[') + section + QLatin1Char(']');
            sectionLine = int(lines.size()) - 1;
        }
        lines.insert(sectionLine + 1, key + QLatin1Char('=') + value);
    }
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lines.join(QLatin1Char('\n')).toLatin1());
}

int countRows(const QString& logPath, const QString& call)
{
    if (!QFile::exists(logPath))
        return -1;
    auto db = Database::open(logPath, Database::Mode::ReadOnly);
    return db->scalar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE Callsign = ?"), {call}).toInt();
}

} // namespace

TEST_F(StationFixture, AQsoSavedOnOneCopyIsLoggedOnceOnTheOther)
{
    ASSERT_TRUE(QFileInfo(kBinary).isExecutable());
    QTemporaryDir homeB;
    // Copy B's first start answers its wizard and writes its settings.
    {
        QProcess p;
        p.setProcessEnvironment(programEnvironment(homeB.path(), 300, QStringLiteral("text:G4BBB")));
        p.start(kBinary, {});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    }
    const quint16 portA = freeUdpPort();   // A listens here, B sends here
    quint16 portB = freeUdpPort();         // B listens here, A sends here
    while (portB == portA)
        portB = freeUdpPort();
    quint16 wsjtxB = freeUdpPort();        // B's WSJT-X intake
    while (wsjtxB == portA || wsjtxB == portB)
        wsjtxB = freeUdpPort();
    setKeys(homeB.filePath(QStringLiteral("Quorvane.ini")), QStringLiteral("MixWOPTIONS"),
            {{QStringLiteral("N1MM_chkUDPADIF"), QStringLiteral("-1")},
             {QStringLiteral("LocalComputerName"), QStringLiteral("COPYB")},
             {QStringLiteral("N1MMUDP_Port"), QString::number(freeUdpPort())},
             {QStringLiteral("RemoteADIFUDP_AddressRX"), QStringLiteral("127.0.0.1")},
             {QStringLiteral("RemoteADIFUDP_PortRX"), QString::number(portB)},
             {QStringLiteral("RemoteADIFUDP_AddressTX"), QStringLiteral("127.0.0.1")},
             {QStringLiteral("RemoteADIFUDP_PortTX"), QString::number(portA)},
             {QStringLiteral("RemoteADIFSend_chkADIFSend"), QStringLiteral("1")},
             {QStringLiteral("UDP_Port"), QString::number(wsjtxB)}});
    setKeys(homeB.filePath(QStringLiteral("Quorvane.ini")), QStringLiteral("MENUOPTIONS"),
            {{QStringLiteral("UDP"), QStringLiteral("-1")}});

    // Copy A: this frame, its exchange set up from the menu and the window.
    start();
    menu("mnuRemoteADIFenable");
    typeInto("frmRemoteUDP/txtAddressRX", QStringLiteral("127.0.0.1"));
    typeInto("frmRemoteUDP/txtPortRX", QString::number(portA));
    typeInto("frmRemoteUDP/txtAddressTX", QStringLiteral("127.0.0.1"));
    typeInto("frmRemoteUDP/txtPortTX", QString::number(portB));
    click("frmRemoteUDP/chkADIFSend");
    click("frmRemoteUDP/Command3");   // INIT binds the receive port

    QProcess b;
    b.setProcessChannelMode(QProcess::MergedChannels);
    b.setProcessEnvironment(programEnvironment(homeB.path(), 25000, QString()));
    b.start(kBinary, {});
    ASSERT_TRUE(b.waitForStarted());
    // B's test packet reaches A once B's exchange window is up.
    ASSERT_TRUE(waitFor(
        [&] { return child<QPlainTextEdit>("frmRemoteUDP/Text2")->toPlainText().contains(QStringLiteral("Test packet from: COPYB")); },
        12000))
        << child<QPlainTextEdit>("frmRemoteUDP/Text2")->toPlainText().toStdString();

    // A QSO typed by keys on A and saved.
    typeQso({{QsoField::Callsign, "SM5ABC"},
             {QsoField::Date, "14/12/2026"},
             {QsoField::STime, "1105"},
             {QsoField::Band, "10.136"},
             {QsoField::Mode, "FT8"},
             {QsoField::ReportOut, "-07"}});
    QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    ASSERT_EQ(rows(QStringLiteral("Callsign = ?"), {QStringLiteral("SM5ABC")}), 1);

    // B logs it and says so; A shows B's line.
    const QString logB = homeB.filePath(QStringLiteral("Logs/G4BBB.LOG"));
    EXPECT_TRUE(waitFor([&] { return countRows(logB, QStringLiteral("SM5ABC")) == 1; }, 8000));
    EXPECT_TRUE(waitFor([&] {
        return child<QPlainTextEdit>("frmRemoteUDP/Text2")->toPlainText().contains(QStringLiteral("Logged SM5ABC to COPYB"));
    }));
    QTest::qWait(500);
    // Nothing came back: one row on each side.
    EXPECT_EQ(rows(QStringLiteral("Callsign = ?"), {QStringLiteral("SM5ABC")}), 1);
    EXPECT_EQ(rows(), 1);

    // The other way round: WSJT-X on B logs a QSO there, B sends it on, A logs
    // it once and says so, and B's receipt shows on A.
    WsjtxQsoLogged q;
    q.id = QStringLiteral("WSJT-X");
    q.timeOn = {2460000, 45200000, 1, 0};
    q.timeOff = {2460000, 45296000, 1, 0};
    q.dxCall = QStringLiteral("OH2XYZ");
    q.dxGrid = QStringLiteral("KP20");
    q.txFrequencyHz = 7074000;
    q.mode = QStringLiteral("FT8");
    q.reportSent = QStringLiteral("-03");
    q.reportReceived = QStringLiteral("-09");
    send(buildWsjtxQsoLogged(q), wsjtxB);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = ?"), {QStringLiteral("OH2XYZ")}) == 1; }, 8000));
    EXPECT_EQ(value(QStringLiteral("SELECT STime FROM LOG WHERE Callsign = 'OH2XYZ'")).toString(), QStringLiteral("1233"));
    EXPECT_NEAR(value(QStringLiteral("SELECT Band FROM LOG WHERE Callsign = 'OH2XYZ'")).toDouble(), 7.074, 1e-5);
    EXPECT_EQ(value(QStringLiteral("SELECT Remarks FROM LOG WHERE Callsign = 'OH2XYZ'")).toString(), QStringLiteral("KP20"));
    EXPECT_TRUE(waitFor([&] {
        return child<QPlainTextEdit>("frmRemoteUDP/Text2")->toPlainText().contains(QStringLiteral("Logged OH2XYZ from COPYB"));
    }))
        << child<QPlainTextEdit>("frmRemoteUDP/Text2")->toPlainText().toStdString();
    EXPECT_TRUE(waitFor([&] { return countRows(logB, QStringLiteral("OH2XYZ")) == 1; }));
    QTest::qWait(500);
    EXPECT_EQ(rows(QStringLiteral("Callsign = ?"), {QStringLiteral("OH2XYZ")}), 1);
    EXPECT_EQ(rows(), 2);
    b.waitForFinished(40000);
    EXPECT_EQ(countRows(logB, QStringLiteral("SM5ABC")), 1);
    EXPECT_EQ(countRows(logB, QStringLiteral("OH2XYZ")), 1);
}

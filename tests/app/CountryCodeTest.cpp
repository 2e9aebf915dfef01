// The country-code frame of the running program: a double click on a saved
// QSO's callsign, the entity changed by hand or from Club Log's answer (a
// scripted server on 127.0.0.1), and the number written with the record.
#include "ProgramFixture.h"
#include "settings/SettingsSecrets.h"

#include "platform/db/Database.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

using namespace qv;

namespace {

// Club Log's entity service as a loopback server: it answers every request
// with the body and status set.
class ClubLogServer : public QObject {
public:
    ClubLogServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    request += s->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    const QByteArray head = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
                    s->write(head + body);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    // The address as the settings file keeps it ("\" for "/").
    QString settingText() const
    {
        return QStringLiteral("http:\\\\127.0.0.1:") + QString::number(server.serverPort()) + QStringLiteral("\\dxcc");
    }
    QTcpServer server;
    QByteArray request;
    QByteArray body = "230";
    QByteArray status = "200 OK";
};

class CountryCode : public test::ProgramTest {
protected:
    // DL1ABC saved, then shown again as the current record.
    void saveAndShowQso()
    {
        typeInto(QsoField::Callsign, QStringLiteral("DL1ABC"));
        QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_Return);
        form()->box(QsoField::Date)->clear();
        typeInto(QsoField::Date, QStringLiteral("14/12/2026"));
        form()->box(QsoField::STime)->clear();
        typeInto(QsoField::STime, QStringLiteral("0930"));
        QTest::keyClicks(child<QComboBox>("BandList"), QStringLiteral("14"));
        QTest::keyClicks(child<QComboBox>("ModeList"), QStringLiteral("J"));
        QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>("Data1_First"), Qt::LeftButton);
        ASSERT_EQ(form()->box(QsoField::Callsign)->text(), QStringLiteral("DL1ABC"));
    }

    // The operator double-clicks the callsign and answers the question Yes.
    void openFrame()
    {
        prompter_->answer(QMessageBox::Yes);
        QTest::mouseDClick(form()->box(QsoField::Callsign), Qt::LeftButton);
        ASSERT_TRUE(child<QFrame>("frameCountryCode")->isVisible());
    }

    // Leaves the record, which writes it.
    void leaveRecord() { QTest::mouseClick(child<QPushButton>("Data1_Last"), Qt::LeftButton); }

    QString storedCode() const
    {
        auto db = Database::open(folder_.file(QStringLiteral("Logs/G4ABC.LOG")), Database::Mode::ReadOnly);
        return db->scalar(QStringLiteral("SELECT Code FROM LOG WHERE Callsign = 'DL1ABC'")).toString();
    }

    void useServer(const ClubLogServer& server)
    {
        SetINIValue(server.settingText(), QStringLiteral("ClublogDXCCURL"), QStringLiteral("USER"));
        setClubLogApiKey(QStringLiteral("0123456789abcdef"));
    }
};

} // namespace

TEST_F(CountryCode, ChangeStoresTheChosenEntityWithTheRecord)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    saveAndShowQso();
    ASSERT_EQ(storedCode(), QStringLiteral("230"));
    openFrame();
    EXPECT_EQ(shownTexts().last(), QStringLiteral("Do you want to change the country code for this QSO?"));
    auto* combo = child<QComboBox>("cmbCountry");
    ASSERT_GT(combo->count(), 100);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Unspecified/Invalid"));
    ASSERT_NO_FATAL_FAILURE(retype(combo, QStringLiteral("CANADA")));
    QTest::mouseClick(child<QPushButton>("Command23"), Qt::LeftButton);
    EXPECT_FALSE(child<QFrame>("frameCountryCode")->isVisible());
    EXPECT_EQ(child<QLabel>("Countrylabel_7")->text(), QStringLiteral("1"));
    leaveRecord();
    EXPECT_EQ(storedCode(), QStringLiteral("1"));
}

TEST_F(CountryCode, CheckWithClubLogAgreesDiffersOrFails)
{
    ClubLogServer server;
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    useServer(server);
    saveAndShowQso();
    openFrame();
    auto* check = child<QPushButton>("Command24");

    // Club Log gives the entity the QSO has.
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(shownTexts().last(), QStringLiteral("Club Log agrees with Quorvane - Country is Correct"));
    EXPECT_TRUE(server.request.contains("call=DL1ABC"));

    // A failed query changes nothing.
    server.status = "500 Internal Server Error";
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(shownTexts().last(), QStringLiteral("Correct Country Manually\r\nFailure - error in connection"));
    EXPECT_EQ(form()->box(QsoField::Code)->text(), QStringLiteral("230"));

    // Club Log differs; No keeps the entity, Yes takes Club Log's.
    server.status = "200 OK";
    server.body = "1";
    prompter_->answer(QMessageBox::No);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(shownTexts().last().startsWith(QStringLiteral("Club Log Indicates this country as ")));
    EXPECT_TRUE(shownTexts().last().contains(QStringLiteral(" : 1\r\nDo you wish to change to: ")));
    EXPECT_EQ(form()->box(QsoField::Code)->text(), QStringLiteral("230"));
    prompter_->answer(QMessageBox::Yes);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(form()->box(QsoField::Code)->text(), QStringLiteral("1"));
    EXPECT_TRUE(child<QFrame>("frameCountryCode")->isVisible());
    leaveRecord();
    EXPECT_EQ(storedCode(), QStringLiteral("1"));
}

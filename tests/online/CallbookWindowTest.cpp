// The callbook window in the running program, driven by mouse and keys: the
// choice of callbook and of the folder a disc is read from, the log-on panels,
// a CD-ROM search through a stand-in library, printing a result and the map
// button taken from a listing's grid square.
#include "OnlineDriver.h"
#include "ScriptedServer.h"

#include "entry/EntryContext.h"
#include "entry/LookupServices.h"
#include "online/callbooks/CdCallbooks.h"
#include "online/ui/QRZForm.h"
#include "platform/SecretStore.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "support/WaitFor.h"
#include "support/program/FirstRun.h"

#include <QAction>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace callbookwindowtest {

// The Radio Amateurs Callbook disc, as its library answers, holding one station.
class RacDisc : public NotInstalledCdCallbooks {
public:
    bool installed(const QString& source) const override { return source == QLatin1String("Radio Amateurs Callbook"); }
    int sCheckDatabaseFormat(const QString& d) override
    {
        drive = d;
        return 0;
    }
    int sGetCallInfo(const QString&, const QString& call, QByteArray& record) override
    {
        if (call != QLatin1String("w1aw"))
            return 1;
        record = QByteArray("\x01W1AW\x02" "12 Main St, Springfield\x03\x04Springfield\x05Hampden\x06MA\x07\x11Licence A\x12");
        return 0;
    }
    QString drive;
};

QRZForm* openCallbook(LogMdi& frame)
{
    test::chooseMenu(frame, "mnuCallbookOpen");
    QRZForm* book = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<QRZForm*>(w); f && f->isVisible())
            book = f;
    return book;
}

} // namespace callbookwindowtest

TEST(CallbookWindow, ADiscCallbookIsChosenWithItsFolderAndSearched)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto disc = std::make_shared<callbookwindowtest::RacDisc>();
    CdCallbookLibraries::install(disc);
    std::unique_ptr<LogMdi> frame = test::startProgram();
    ASSERT_TRUE(frame);
    QRZForm* book = callbookwindowtest::openCallbook(*frame);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->Combocallbook->count(), 6);
    EXPECT_EQ(book->CDROMDrive->itemText(0), QStringLiteral("Online"));

    // The disc's source chosen with the Options panel up: the panel stays until a folder is chosen.
    ASSERT_NO_FATAL_FAILURE(test::chooseCallbookSource(book, QStringLiteral("Radio Amateurs Callbook")));
    EXPECT_TRUE(book->FrameOptions->isVisible());
    EXPECT_FALSE(book->Command2->isEnabled());
    EXPECT_FALSE(book->cmdShowBio->isVisible());
    EXPECT_EQ(GetINIValue(QStringLiteral("defaultCallbook"), QStringLiteral("LOGOPTIONS")),
              QStringLiteral("Radio Amateurs Callbook"));
    // A typed folder that does not exist is not taken; one that does is.
    QTemporaryDir mounted;
    const QString before = GetINIValue(QStringLiteral("CallbookDrive"), QStringLiteral("LOGOPTIONS"));
    test::typeOver(book->CDROMDrive->lineEdit(), mounted.path() + QStringLiteral("/no such disc"));
    QTest::keyClick(book->CDROMDrive->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(GetINIValue(QStringLiteral("CallbookDrive"), QStringLiteral("LOGOPTIONS")), before);
    test::typeOver(book->CDROMDrive->lineEdit(), mounted.path());
    QTest::keyClick(book->CDROMDrive->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(GetINIValue(QStringLiteral("CallbookDrive"), QStringLiteral("LOGOPTIONS")), mounted.path() + QLatin1Char('/'));

    // SEARCH with the box empty takes the entry window's callsign, base call only.
    test::typeOver(test::entryForm(*frame)->box(QsoField::Callsign), QStringLiteral("w1aw/p"));
    QTest::mouseClick(book->Command1, Qt::LeftButton);
    EXPECT_EQ(book->Text1->text(), QStringLiteral("W1AW"));
    EXPECT_TRUE(book->AddressList->toPlainText().isEmpty());
    QTest::mouseClick(book->Command1, Qt::LeftButton);
    EXPECT_EQ(disc->drive, mounted.path() + QLatin1Char('/'));
    EXPECT_EQ(book->listing(), QStringLiteral("W1AW\n12 Main St\nSpringfield\nHampden\nMA\nLicence A"));
    EXPECT_TRUE(book->isVisible());
    EXPECT_TRUE(book->Text1->text().isEmpty());
    // Typed in lower case, looked up as typed in capitals; a station not on the disc.
    QTest::mouseClick(book->Text1, Qt::LeftButton);
    QTest::keyClicks(book->Text1, QStringLiteral("k1xx"));
    EXPECT_EQ(book->Text1->text(), QStringLiteral("K1XX"));
    QTest::keyClick(book->Text1, Qt::Key_Return);
    EXPECT_EQ(book->listing(), QStringLiteral("K1XX NOT FOUND IN RAC CALLBOOK"));

    // The result printed: with no printer on this computer, into a PDF file.
    run.prompter->clear();
    ASSERT_NO_FATAL_FAILURE(test::clickToolButton(book, "Toolbar1_Button2"));
    EXPECT_TRUE(QFile::exists(run.folder.file(QStringLiteral("Output/CALLBOOK.pdf"))));

    // HIDE: the window goes, the entry window has the keys.
    QTest::mouseClick(book->Command4, Qt::LeftButton);
    EXPECT_FALSE(book->isVisible());
    test::closeFrame(*frame);
    CdCallbookLibraries::install(nullptr);
}

TEST(CallbookWindow, WithoutTheLibrariesADiscSearchSaysSo)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    CdCallbookLibraries::install(nullptr);
    std::unique_ptr<LogMdi> frame = test::startProgram();
    QRZForm* book = callbookwindowtest::openCallbook(*frame);
    ASSERT_NE(book, nullptr);
    ASSERT_NO_FATAL_FAILURE(test::chooseCallbookSource(book, QStringLiteral("Ham Call")));
    test::typeOver(book->Text1, QStringLiteral("W1AW"));
    QTest::mouseClick(book->Command1, Qt::LeftButton);
    EXPECT_EQ(book->listing(), QStringLiteral("Ham Call is not installed on this computer (HAMCAL32.DLL is missing)"));
    ASSERT_NO_FATAL_FAILURE(test::chooseCallbookSource(book, QStringLiteral("QRZ Callbook")));
    EXPECT_TRUE(book->windowTitle().contains(QLatin1String("QRZ Callbook"))) << book->windowTitle().toStdString();
    test::closeFrame(*frame);
}

TEST(CallbookWindow, LogOnPanelsKeepPasswordsInTheSecretStoreAndListingsFillTheMapButton)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    SecretStore::install(std::make_shared<FileSecretStore>());
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    std::unique_ptr<LogMdi> frame = test::startProgram();
    ASSERT_NO_FATAL_FAILURE(test::fillAccounts(*frame, server.base()));
    QRZForm* book = callbookwindowtest::openCallbook(*frame);
    ASSERT_NE(book, nullptr);

    // QRZ: its panel with the API version and the browser switch; APPLY keeps them.
    ASSERT_NO_FATAL_FAILURE(test::chooseCallbookSource(book, QStringLiteral("QRZ Callbook Online")));
    ASSERT_TRUE(book->FrameQRZLogonParam->isVisible());
    EXPECT_FALSE(book->FrameOptions->isVisible());
    EXPECT_EQ(book->QRZPassword->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(book->CDROMDrive->isEnabled());
    test::typeOver(book->QRZCallsign, QStringLiteral("G4ABC"));
    test::typeOver(book->QRZPassword, QStringLiteral("qrz&pw"));
    ASSERT_NO_FATAL_FAILURE(test::pickFromDropDown(book->cmbQRZAPIVersion, QStringLiteral("1.31")));
    QTest::mouseClick(book->Command3, Qt::LeftButton);
    EXPECT_FALSE(book->FrameQRZLogonParam->isVisible());
    EXPECT_EQ(GetINIValue(QStringLiteral("QRZLogonCall"), QStringLiteral("USER")), QStringLiteral("G4ABC"));
    EXPECT_EQ(GetINIValue(QStringLiteral("QRZAPIVersion"), QStringLiteral("USER")), QStringLiteral("1.31"));
    EXPECT_EQ(SecretStore::instance().value(QStringLiteral("QRZPW")), QStringLiteral("qrz&pw"));
    WriteUserSettings();
    EXPECT_FALSE(run.folder.read(QStringLiteral("Quorvane.ini")).contains("qrz&pw"));

    // HamQTH over the scripted server: its listing names a grid square, which the map button takes.
    ASSERT_NO_FATAL_FAILURE(test::chooseCallbookSource(book, QStringLiteral("HamQTH Callbook Online")));
    ASSERT_TRUE(book->FrameHamQTHLogonParam->isVisible());
    QTest::mouseClick(book->Command6, Qt::LeftButton);
    EXPECT_FALSE(book->FrameHamQTHLogonParam->isVisible());
    EXPECT_FALSE(book->toolMap->isEnabled());
    test::typeOver(book->Text1, QStringLiteral("DL1ABC"));
    QTest::mouseClick(book->Command1, Qt::LeftButton);
    ASSERT_TRUE(test::waitFor([&] { return book->listing().contains(QStringLiteral("Berlin")); }))
        << book->listing().toStdString();
    EXPECT_TRUE(book->toolMap->isEnabled());
    EXPECT_EQ(book->toolMap->property("Tag").toString(), QStringLiteral("JO62QM"));
    std::vector<std::tuple<double, double, int>> panned;
    auto keep = lookupServices().mapPan;
    auto keepLoaded = lookupServices().mapPageLoaded;
    lookupServices().mapPan = [&](double lat, double lon, int zoom) { panned.emplace_back(lat, lon, zoom); };
    lookupServices().mapPageLoaded = [] { return true; };
    ASSERT_NO_FATAL_FAILURE(test::clickToolButton(book, "Toolbar1_Button4"));
    lookupServices().mapPan = keep;
    lookupServices().mapPageLoaded = keepLoaded;
    ASSERT_EQ(panned.size(), 1u);
    EXPECT_NEAR(std::get<0>(panned[0]), 52.5, 0.1);
    EXPECT_NEAR(std::get<1>(panned[0]), 13.4, 0.2);
    EXPECT_EQ(std::get<2>(panned[0]), 10);
    test::closeFrame(*frame);
    SecretStore::install(nullptr);
}

// The prefix information window's logic and the two windows on the offscreen platform.
#include "callsign/ClubLogCountryFile.h"
#include "callsign/PrefixInformation.h"
#include "callsign/ui/PrefixInformationWindow.h"
#include "callsign/ui/PrefixSearchWindow.h"

#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "settings/SettingsSecrets.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Returns the bytes of the shared test cty.xml, or an empty array if it cannot be opened.
QByteArray fixture()
{
    QFile f(QStringLiteral(QV_TEST_DATA_DIR "/cty.xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// prefixInformation() is one object shared by all tests, so SetUp resets the fields the tests
// read. It also points the setting callbacks at an in-memory hash that tests fill and inspect
// directly.
class PrefixInformationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrefixInformation& m = prefixInformation();
        settings.clear();
        // Keys take the form "section/key", e.g. "LOGOPTIONS/UsePrefixXML".
        m.readSetting = [this](const QString& s, const QString& k) { return settings.value(s + QLatin1Char('/') + k); };
        m.writeSetting = [this](const QString& s, const QString& k, const QString& v) {
            settings.insert(s + QLatin1Char('/') + k, v);
        };
        m.chkUsePrefixXML = false;
        m.chkUsePrefixXMLEnabled = true;
        m.lblInfo = QStringLiteral("Info");
        SecretStore::install(secrets);
        Prompter::install(prompter);
        // A stored Club Log key lets downloadXML build an address;
        // NoClubLogKeyIsToldAndNothingOpens clears it again.
        setClubLogApiKey(QStringLiteral("0123456789abcdef0123456789abcdef01234567"));
    }
    void TearDown() override
    {
        releaseCountryFile();
        // openBrowser may capture a test's locals by reference, so it is cleared before they go
        // out of scope.
        prefixInformation().openBrowser = nullptr;
        SecretStore::install(nullptr);
        Prompter::install(nullptr);
    }
    // Sets the file's modification time back by the given number of days. A file one day old gets
    // no download offer; a file three days old gets one.
    void setAge(int days)
    {
        QFile f(folder.file(QStringLiteral("Data/cty.xml")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime));
    }

    test::TempProgramFolder folder;
    QHash<QString, QString> settings;
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();
};

} // namespace

// With a saved "1" and a fresh file, formLoad loads the file, enables the tester and hides Frame3.
// Switching off unloads the file, saves "0" and shows Frame3 again.
TEST_F(PrefixInformationTest, SwitchOnWithFileLoadsIt)
{
    folder.write(QStringLiteral("Data/cty.xml"), fixture());
    setAge(1);
    settings.insert(QStringLiteral("LOGOPTIONS/UsePrefixXML"), QStringLiteral("1"));
    PrefixInformation& m = prefixInformation();
    m.formLoad();
    EXPECT_TRUE(m.chkUsePrefixXML);
    EXPECT_TRUE(CountryFileInUse());
    EXPECT_TRUE(m.Command2Enabled);
    EXPECT_FALSE(m.Frame3Visible);
    EXPECT_EQ(m.Frame2Caption, QStringLiteral("Quorvane Prefix Database DISABLED"));
    EXPECT_EQ(m.lblPrefixCount, QStringLiteral("15"));
    EXPECT_FALSE(m.Command3Enabled); // a day old: no download offered

    m.setUsePrefixXML(false);
    EXPECT_FALSE(CountryFileLoaded());
    EXPECT_EQ(settings.value(QStringLiteral("LOGOPTIONS/UsePrefixXML")), QStringLiteral("0"));
    EXPECT_EQ(m.lblInfo, QStringLiteral("CTY.XML Not Enabled"));
    EXPECT_TRUE(m.Frame3Visible);
}

// A saved "1" with no file cannot be kept: the setting is rewritten to "0" and the switch is
// greyed out.
TEST_F(PrefixInformationTest, SwitchOnWithoutFileIsWrittenOff)
{
    settings.insert(QStringLiteral("LOGOPTIONS/UsePrefixXML"), QStringLiteral("1"));
    PrefixInformation& m = prefixInformation();
    m.formLoad();
    EXPECT_EQ(settings.value(QStringLiteral("LOGOPTIONS/UsePrefixXML")), QStringLiteral("0"));
    EXPECT_FALSE(m.chkUsePrefixXMLEnabled);
    EXPECT_EQ(m.lblInfo, QStringLiteral("CTY.XML file missing"));
}

TEST_F(PrefixInformationTest, OldFileOffersADownload)
{
    folder.write(QStringLiteral("Data/cty.xml"), fixture());
    setAge(3);
    PrefixInformation& m = prefixInformation();
    m.formLoad();
    EXPECT_EQ(m.lblInfo, QStringLiteral("TIME TO UPDATE CTY.XML FILE"));
    EXPECT_TRUE(m.Command3Enabled);
}

TEST_F(PrefixInformationTest, DownloadAddress)
{
    PrefixInformation& m = prefixInformation();
    m.formLoad();
    // The default address ends in "api=", so the key is appended straight after it. zipSelected
    // adds "&zip=1", and each download starts Timer1 to watch for the new file.
    EXPECT_EQ(m.txtClubLogXMLURL, QStringLiteral("https://cdn.clublog.org/cty.php?api="));
    QUrl opened;
    m.openBrowser = [&](const QUrl& u, const QString& caption) {
        opened = u;
        EXPECT_EQ(caption, QStringLiteral("Download Club Log XML File"));
    };
    m.zipSelected = true;
    m.downloadXML();
    EXPECT_EQ(opened.toString(),
              QStringLiteral("https://cdn.clublog.org/cty.php?api=0123456789abcdef0123456789abcdef01234567&zip=1"));
    EXPECT_TRUE(m.Timer1Enabled);
    m.zipSelected = false;
    m.downloadXML();
    EXPECT_FALSE(opened.toString().contains(QStringLiteral("zip")));

    // A stored address keeps its "\" for "/" in the settings file.
    settings.insert(QStringLiteral("USER/ClublogXMLURL"), QStringLiteral("https:\\\\example.org\\cty.php?api="));
    m.formLoad();
    // formLoad reads the stored address again and turns each "\" back into "/".
    EXPECT_EQ(m.txtClubLogXMLURL, QStringLiteral("https://example.org/cty.php?api="));
}

// With no stored key, downloadXML opens nothing, starts no timer and tells the operator once.
TEST_F(PrefixInformationTest, NoClubLogKeyIsToldAndNothingOpens)
{
    setClubLogApiKey(QString());
    PrefixInformation& m = prefixInformation();
    m.formLoad();
    bool opened = false;
    m.openBrowser = [&](const QUrl&, const QString&) { opened = true; };
    m.Timer1Enabled = false;
    m.downloadXML();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(m.Timer1Enabled);
    EXPECT_EQ(m.lblInfo, QStringLiteral("NO CLUB LOG KEY"));
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_TRUE(prompter->shown().front().text.startsWith(QStringLiteral("NO CLUB LOG KEY")));

    // A key typed into the window's box serves the download.
    m.txtClubLogAPIuserID = QStringLiteral("fedcba");
    m.downloadXML();
    EXPECT_TRUE(opened);
    // The key from the box is used without a second prompt.
    EXPECT_EQ(prompter->shown().size(), 1u);
}

// downloadXML starts the polling. A tick while the file is still five days old only counts; the
// tick after its modification time becomes current loads it and turns the switch on. Two more
// ticks find Timer1 stopped.
TEST_F(PrefixInformationTest, PollPicksUpANewFile)
{
    folder.write(QStringLiteral("Data/cty.xml"), fixture());
    setAge(5);
    PrefixInformation& m = prefixInformation();
    m.formLoad();
    m.downloadXML();
    m.pollTick();
    EXPECT_EQ(m.PollTicks, 1);
    setAge(0);
    m.pollTick();
    EXPECT_EQ(m.lblInfo, QStringLiteral("UPDATE COMPLETE"));
    EXPECT_TRUE(m.chkUsePrefixXML);
    EXPECT_TRUE(CountryFileLoaded());
    m.pollTick();
    m.pollTick();
    EXPECT_FALSE(m.Timer1Enabled);
}

TEST_F(PrefixInformationTest, PollKeepsTheSwitchOffWhenTheNewFileDoesNotParse)
{
    folder.write(QStringLiteral("Data/cty.xml"), fixture());
    setAge(5);
    PrefixInformation& m = prefixInformation();
    m.formLoad();
    m.downloadXML();
    m.pollTick();
    // The operator unpacks a file that is cut short.
    folder.write(QStringLiteral("Data/cty.xml"), fixture().left(900));
    setAge(0);
    prompter->clear();
    m.pollTick();
    EXPECT_EQ(m.lblInfo, QStringLiteral("ERROR CTY.XML"));
    EXPECT_FALSE(m.chkUsePrefixXML);
    EXPECT_FALSE(CountryFileLoaded());
    // The switch is written off in the saved settings as well as in memory.
    EXPECT_EQ(settings.value(QStringLiteral("LOGOPTIONS/UsePrefixXML")), QStringLiteral("0"));
    EXPECT_TRUE(m.Timer1Enabled); // still watching for a good one
    // The operator is told once that Club Log look-up is off, and why.
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown().front().title, QStringLiteral("Club Log look-up turned off"));
    EXPECT_TRUE(prompter->shown().front().text.contains(QStringLiteral("cannot be read")));
    EXPECT_TRUE(prompter->shown().front().text.contains(QStringLiteral("Club Log look-up has been turned off")));
    // The same bad file is not tried again at the next tick, nor told again.
    m.pollTick();
    EXPECT_EQ(m.lblInfo, QStringLiteral("ERROR CTY.XML"));
    EXPECT_EQ(prompter->shown().size(), 1u);

    // Then a whole one.
    folder.write(QStringLiteral("Data/cty.xml"), fixture());
    {
        QFile f(folder.file(QStringLiteral("Data/cty.xml")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A modification time two minutes ahead marks the file as newer than the rejected one, so
        // the next tick tries it.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime));
    }
    m.pollTick();
    EXPECT_EQ(m.lblInfo, QStringLiteral("UPDATE COMPLETE"));
    EXPECT_TRUE(m.chkUsePrefixXML);
    EXPECT_TRUE(CountryFileLoaded());
}

// The window is built on the same shared model and settings. The tester button opens the
// PrefixSearch top-level window, which is found by object name because the test holds no pointer
// to it.
TEST_F(PrefixInformationTest, WindowsShowTheModel)
{
    folder.write(QStringLiteral("Data/cty.xml"), fixture());
    setAge(1);
    settings.insert(QStringLiteral("LOGOPTIONS/UsePrefixXML"), QStringLiteral("1"));
    PrefixInformationWindow window;
    window.show();
    auto* chk = window.findChild<QCheckBox*>(QStringLiteral("chkUsePrefixXML"));
    auto* tester = window.findChild<QPushButton*>(QStringLiteral("Command2"));
    ASSERT_TRUE(chk && tester);
    EXPECT_TRUE(chk->isChecked());
    EXPECT_TRUE(tester->isEnabled());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Prefix Database Information"));

    QTest::mouseClick(tester, Qt::LeftButton);
    QPointer<PrefixSearchWindow> search;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("PrefixSearch") && w->isVisible())
            search = qobject_cast<PrefixSearchWindow*>(w);
    }
    ASSERT_TRUE(search);
    EXPECT_EQ(search->windowTitle(), QStringLiteral("CALL TESTER Utility"));
    auto* text2 = search->findChild<QLineEdit*>(QStringLiteral("Text2"));
    auto* text1 = search->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_TRUE(text2 && text1);
    text2->clear();
    QTest::keyClicks(text2, QStringLiteral("ve3zzz"));
    // Typed text is shown in upper case.
    EXPECT_EQ(text2->text(), QStringLiteral("VE3ZZZ"));
    QTest::keyClick(text2, Qt::Key_Return);
    EXPECT_TRUE(text1->toPlainText().contains(QStringLiteral("Zone Exeption: \t2")));
    // command1_3 fills Text3 with a fixed date.
    QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("command1_3")), Qt::LeftButton);
    EXPECT_EQ(search->findChild<QLineEdit*>(QStringLiteral("Text3"))->text(), QStringLiteral("1996-06-01 00:00:00"));

    // On the switch's box, where the operator clicks (the row is wider than
    // the switch and its caption).
    QStyleOptionButton tickBox;
    tickBox.initFrom(chk);
    // A plain click lands at the widget's centre. The centre of the indicator rectangle, taken
    // from the style, is where the box itself is drawn.
    QTest::mouseClick(chk, Qt::LeftButton, {}, chk->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &tickBox, chk).center()); // off: the tester goes
    EXPECT_FALSE(tester->isEnabled());
    // QPointer becomes null if the search window was deleted, so a deleted window passes as well
    // as a hidden one.
    EXPECT_TRUE(!search || !search->isVisible());
    EXPECT_EQ(settings.value(QStringLiteral("LOGOPTIONS/UsePrefixXML")), QStringLiteral("0"));
}

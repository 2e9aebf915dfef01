/*
 * Drives start-up and quit as the program does. loadOrCreateSettings finds or makes the settings
 * file in the test folder and fills both the settings store and settingsStartState.
 * saveSettingsAtQuit writes the store back once at the end. A first start leaves one blank line on
 * disk and marks the user new. A returning user is one whose file holds both a call and a log
 * name, and the file is rewritten under the letter case it was found with. ReadUserSettings must
 * follow a load to fill userConfig, whose pick lists depend on the call read.
 */
#include "SettingsTestSupport.h"

#include "settings/SettingsStartup.h"
#include "settings/UserConfig.h"

#include <QDir>

namespace qv::test {
namespace {

class SettingsStartupTest : public SettingsTest {};

TEST_F(SettingsStartupTest, FirstStartCreatesTheFileAndMarksANewUser)
{
    const SettingsStartResult r = loadOrCreateSettings();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.newUser);
    EXPECT_TRUE(settingsStartState().INICreated);
    EXPECT_TRUE(settingsStartState().NewUser);
    EXPECT_EQ(folder.read(QStringLiteral("Quorvane.ini")), QByteArray(" \r\n")); // until the shut-down writes it
    EXPECT_EQ(GetINIValue(QStringLiteral("NewUser"), QStringLiteral("USER")), QStringLiteral("1"));
    // INICreated carries the date of the fixture's fixed clock in local time, formatted as the
    // settings file writes dates.
    EXPECT_EQ(GetINIValue(QStringLiteral("INICreated"), QStringLiteral("FILENAME")),
              settingsDateText(fixedUtc().toLocalTime().date()));

    ASSERT_TRUE(saveSettingsAtQuit());
    const QByteArray saved = folder.read(QStringLiteral("Quorvane.ini"));
    // Only the end of the file is compared. The expected bytes begin at the header marker,
    // followed by the store's layout with a blank after each name and value.
    const QByteArray tail = "// START OF INI SETTINGS\r\n\r\n \r\n \r\n[FILENAME] \r\nINICreated="
        + settingsDateText(fixedUtc().toLocalTime().date()).toLatin1() + " \r\n \r\n[USER] \r\nNewUser=1 \r\n";
    EXPECT_TRUE(saved.endsWith(tail)) << saved.toStdString();
}

TEST_F(SettingsStartupTest, ExistingFileGivesTheOperatorAndNoteTheReturningUser)
{
    folder.write(QStringLiteral("quorvane.INI"),
                 "[FILENAME]\r\nLogDBName=Q1ABC.LOG\r\n[USER]\r\nUserCall=Q1ABC\r\nUserName=Ann\r\nNewUser=0\r\n");
    const SettingsStartResult r = loadOrCreateSettings();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(r.newUser);
    EXPECT_FALSE(settingsStartState().INICreated);
    EXPECT_EQ(settingsStartState().OperatorCallsign, QStringLiteral("Q1ABC"));
    EXPECT_EQ(settingsStartState().OperatorName, QStringLiteral("Ann"));
    // The returning user's NewUser is also recorded in an INIFILE section, which the saved tail
    // below shows after USER.
    EXPECT_EQ(GetINIValue(QStringLiteral("NewUser"), QStringLiteral("INIFILE")), QStringLiteral("0"));

    ASSERT_TRUE(saveSettingsAtQuit());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Quorvane.ini")))); // the file found is the one written
    EXPECT_TRUE(folder.read(QStringLiteral("quorvane.INI")).endsWith("NewUser=0 \r\n \r\n[INIFILE] \r\nNewUser=0 \r\n"));
}

TEST_F(SettingsStartupTest, TheOperatorReadAtStartUpChoosesTheBuiltInPickLists)
{
    // A UK licence logs modes by their designators and power in dBW.
    resetUserConfig();
    folder.write(QStringLiteral("Quorvane.ini"), "[USER]\r\nUserCall=G4ABC\r\nUserName=Ann\r\nNewUser=0\r\n");
    ASSERT_TRUE(loadOrCreateSettings().ok);
    ReadUserSettings();
    EXPECT_EQ(userConfig().identity.OperatorCallsign, QStringLiteral("G4ABC"));
    // The UK call gives the designator modes and the dBW powers, while the call below gets the
    // plain mode names.
    EXPECT_EQ(userConfig().lists.ModeList.items, (QStringList{"A1A", "J3E", "FT8"}));
    EXPECT_EQ(userConfig().lists.PowerList.items, (QStringList{"10", "16", "20", "26"}));

    // userConfig keeps its values between loads, so it is cleared before the second run and again
    // after it, leaving nothing for later tests.
    resetUserConfig();
    folder.write(QStringLiteral("Quorvane.ini"), "[USER]\r\nUserCall=DL1ABC\r\nNewUser=0\r\n");
    ASSERT_TRUE(loadOrCreateSettings().ok);
    ReadUserSettings();
    EXPECT_EQ(userConfig().lists.ModeList.items, (QStringList{"CW", "SSB", "FT8"}));
    resetUserConfig();
}

TEST_F(SettingsStartupTest, AWizardNotYetDoneKeepsTheUserNew)
{
    // NewUser=1 keeps the user new even though the file exists, so INICreated stays false.
    folder.write(QStringLiteral("Quorvane.ini"), "[USER]\r\nNewUser=1\r\n");
    const SettingsStartResult r = loadOrCreateSettings();
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.newUser);
    EXPECT_FALSE(settingsStartState().INICreated);
}

TEST_F(SettingsStartupTest, AFileWithoutTheWizardsCallOrLogIsAFirstStartAgain)
{
    // What a first start leaves on disk when it is cut off: the file made before
    // the wizard, or one written before the wizard had made the log.
    const struct {
        const char* file;
        bool newUser;
    } cases[] = {
        {" \r\n", true},
        {"[USER]\r\nNewUser=0\r\n", true},
        {"[USER]\r\nUserCall=G4ABC\r\nNewUser=0\r\n", true},
        {"[FILENAME]\r\nLogDBName=G4ABC.LOG\r\n[USER]\r\nNewUser=0\r\n", true},
        {"[FILENAME]\r\nLogDBName= \r\n[USER]\r\nUserCall=G4ABC\r\nNewUser=0\r\n", true},
        {"[FILENAME]\r\nLogDBName=G4ABC.LOG\r\n[USER]\r\nUserCall=G4ABC\r\nNewUser=0\r\n", false},
        {"[FILENAME]\r\nLogDBName=G4ABC.LOG\r\n[USER]\r\nUserCall=G4ABC\r\n", false},
    };
    // Only the last two rows, which have both a call and a non-blank LogDBName, are returning
    // users. NewUser=0 alone does not count, a missing NewUser does not matter, and a log name of
    // one blank counts as none.
    for (const auto& c : cases) {
        folder.write(QStringLiteral("Quorvane.ini"), c.file);
        const SettingsStartResult r = loadOrCreateSettings();
        ASSERT_TRUE(r.ok) << c.file;
        EXPECT_EQ(r.newUser, c.newUser) << c.file;
        EXPECT_EQ(settingsStartState().NewUser, c.newUser) << c.file;
        // The NewUser value left in the store must agree with the result.
        EXPECT_EQ(GetINIValue(QStringLiteral("NewUser"), QStringLiteral("USER")) == QLatin1String("1"), c.newUser)
            << c.file;
        EXPECT_FALSE(settingsStartState().INICreated) << c.file;
    }
}

TEST_F(SettingsStartupTest, ASettingsFileThatCannotBeMadeIsReported)
{
    // A folder stands where the file should be. Creating the file fails, the quit save also fails,
    // and the folder is left in place.
    ASSERT_TRUE(QDir().mkdir(folder.file(QStringLiteral("Quorvane.ini"))));
    const SettingsStartResult r = loadOrCreateSettings();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(saveSettingsAtQuit());
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("Quorvane.ini"))).isDir());
}

TEST_F(SettingsStartupTest, NothingIsWrittenAtQuitWhileFrozen)
{
    folder.write(QStringLiteral("Quorvane.ini"), "[USER]\r\nUserCall=Q1ABC\r\n");
    ASSERT_TRUE(loadOrCreateSettings().ok);
    // Freezing makes the quit save report success while leaving the file byte for byte as written,
    // not even reformatted.
    setSettingsFrozen(true);
    EXPECT_TRUE(saveSettingsAtQuit());
    EXPECT_EQ(folder.read(QStringLiteral("Quorvane.ini")), QByteArray("[USER]\r\nUserCall=Q1ABC\r\n"));
}

} // namespace
} // namespace qv::test

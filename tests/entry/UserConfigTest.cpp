// Reading and writing the user configuration through a real settings file.
#include "EntryFixture.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "settings/StoredProgramKeys.h"

#include <QFile>

namespace qv::test {
namespace {

class UserConfigTest : public EntryFixture {
protected:
    // Writes the given bytes as Quorvane.ini in the fixture's folder and loads that file, so each
    // test starts from exactly these contents. The ASSERT_TRUE inside this void helper ends only
    // the helper when loading fails, not the calling test.
    void load(const QByteArray& ini)
    {
        folder.write(QStringLiteral("Quorvane.ini"), ini);
        ASSERT_TRUE(LoadINIFile(folder.file(QStringLiteral("Quorvane.ini"))));
    }
    // Reads one key back from the loaded settings; GetINIValue takes the key before the section.
    // The shrunk-list test relies on an emptied key coming back empty but not null.
    QString get(const char* section, const char* key)
    {
        return GetINIValue(QString::fromLatin1(key), QString::fromLatin1(section));
    }
};

TEST_F(UserConfigTest, EmptyFileGivesDefaultsAndLogsNothing)
{
    // A file holding only a blank and a line end has no sections, so every value read keeps its
    // default.
    load(" \r\n");
    // The callsign is set before the read because ReadUserSettings picks the built-in mode and
    // power lists from it; DL1ABC gives the CW/SSB/FT8 and 10 to 1000 lists checked below.
    userConfig().identity.OperatorCallsign = QStringLiteral("DL1ABC");
    ReadUserSettings();
    const UserConfig& c = userConfig();
    EXPECT_EQ(c.lists.BandList.items.size(), 12);
    EXPECT_EQ(c.lists.BandList.items.first(), QStringLiteral("1.8"));
    EXPECT_EQ(c.lists.BandList.selected, 0);
    EXPECT_EQ(c.lists.ModeList.items, (QStringList{"CW", "SSB", "FT8"}));
    EXPECT_EQ(c.lists.PowerList.items, (QStringList{"10", "50", "100", "200", "500", "1000"}));
    EXPECT_EQ(c.lists.Proplist.items, (QStringList{"TR", "ES", "MS", "AR", "EME"}));
    EXPECT_EQ(c.options.FrequencyFormat, QStringLiteral("#.000"));
    EXPECT_EQ(c.options.LogGridFontSize, QStringLiteral("8"));
    EXPECT_EQ(c.options.ActiveFieldColour, 16646122.0);
    // The lower date bound defaults to midnight of 30 Dec 1899 when no key sets it.
    EXPECT_EQ(c.options.LogLowerDateSetting, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    // Reading the defaults raised no error, so the error log file is never created.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Errorlog.txt"))));
}

TEST_F(UserConfigTest, BuiltInListsFollowTheOperatorCallsign)
{
    // Each case is a callsign with the built-in mode and power lists it must produce; the
    // lower-case "g4xyz" gets the same lists as "M0AAA".
    struct Case {
        const char* call;
        QStringList modes;
        QStringList power;
    } cases[] = {
        {"g4xyz", {"A1A", "J3E", "FT8"}, {"10", "16", "20", "26"}},
        {"M0AAA", {"A1A", "J3E", "FT8"}, {"10", "16", "20", "26"}},
        {"DL1ABC", {"CW", "SSB", "FT8"}, {"10", "50", "100", "200", "500", "1000"}},
    };
    for (const Case& k : cases) {
        load(" \r\n");
        // The reset comes before the callsign is set, so lists built for the previous case do not
        // carry over into this read.
        resetUserConfig();
        userConfig().identity.OperatorCallsign = QString::fromLatin1(k.call);
        ReadUserSettings();
        EXPECT_EQ(userConfig().lists.ModeList.items, k.modes) << k.call;
        EXPECT_EQ(userConfig().lists.PowerList.items, k.power) << k.call;
    }
}

TEST_F(UserConfigTest, StoredListsAndSelections)
{
    // "1,8" is read back as "1.8" because the decimal separator stays a point here, and "usb" and
    // "LSB" both become SSB. LastBand=7 and Lastmode=7 both lie past the end of their lists, yet
    // they fall back differently, as the checks below show.
    load("[BANDS]\r\nBand0=1,8\r\nBand1=3.5\r\nBand2=7\r\nBand3=14\r\nBand4=21\r\nLastBand=7\r\n"
         "[MODES]\r\nMode0=usb\r\nMode1=LSB\r\nMode2=CW\r\nMode3=FT8\r\nMode4=RTTY\r\nLastmode=7\r\n"
         "[POWER]\r\nPower0=100\r\nPower1=400\r\nLastPower=1\r\n"
         "[PROP]\r\nProp0=TR\r\nlastProp=-1\r\n");
    ReadUserSettings();
    const EntryPickLists& l = userConfig().lists;
    EXPECT_EQ(l.BandList.items, (QStringList{"1.8", "3.5", "7", "14", "21"}));
    EXPECT_EQ(l.BandList.selected, 0);      // LastBand beyond the list: the first band
    EXPECT_EQ(l.ModeList.items, (QStringList{"SSB", "SSB", "CW", "FT8", "RTTY"}));
    EXPECT_EQ(l.ModeList.selected, -1);     // Lastmode beyond the list: nothing
    EXPECT_EQ(l.PowerList.selected, 1);
    EXPECT_EQ(l.Proplist.selected, -1);
}

TEST_F(UserConfigTest, BandItemsFollowTheDecimalSeparator)
{
    // Each case gives the separator, the file and the first three band items expected; band items
    // come out in the chosen separator whether they come from the built-in defaults or from the
    // file.
    struct Case {
        bool comma;
        QByteArray ini;
        QStringList want;
    } cases[] = {
        {true, " \r\n", {"1,8", "3,5", "7"}},
        {true, "[BANDS]\r\nBand0=1.8\r\nBand1=3.5\r\nBand2=7\r\nLastBand=1\r\n", {"1,8", "3,5", "7"}},
        {false, "[BANDS]\r\nBand0=1,8\r\nBand1=3,5\r\nBand2=7\r\nLastBand=1\r\n", {"1.8", "3.5", "7"}},
    };
    for (const Case& k : cases) {
        load(k.ini);
        resetUserConfig();
        // DecimalComma is set after the reset and before the read, because the read converts the
        // items as it loads them.
        userConfig().DecimalComma = k.comma;
        ReadUserSettings();
        EXPECT_EQ(userConfig().lists.BandList.items.mid(0, 3), k.want);
        // The stored LastBand=1 is kept; without the key the selection is the first band.
        EXPECT_EQ(userConfig().lists.BandList.selected, k.ini.contains("LastBand") ? 1 : 0);
    }
}

TEST_F(UserConfigTest, ShrunkListEmptiesLeftOverKeysOnWrite)
{
    // The file holds four bands; the list is then cut to two before writing.
    load("[BANDS]\r\nBand0=7\r\nBand1=14\r\nBand2=21\r\nBand3=28\r\nLastBand=0\r\n");
    ReadUserSettings();
    PickList& bands = userConfig().lists.BandList;
    // Shrinking to two items means Band2 and Band3 have no item left to write.
    bands.items = {QStringLiteral("7"), QStringLiteral("14")};
    bands.selected = 1;
    WriteUserSettings();
    EXPECT_EQ(get("BANDS", "Band1"), QStringLiteral("14"));
    EXPECT_TRUE(get("BANDS", "Band2").isEmpty());
    EXPECT_FALSE(get("BANDS", "Band2").isNull());   // the key stays, emptied
    EXPECT_TRUE(get("BANDS", "Band3").isEmpty());
    EXPECT_EQ(get("BANDS", "LastBand"), QStringLiteral("1"));
}

TEST_F(UserConfigTest, OptionsRoundTripInTheirWrittenForms)
{
    // "autoload" and "logoptions" are in lower case, ENDTimeVisible is the word "true", and
    // UserUTCOffset is in hours; all of them are read.
    load("[logoptions]\r\nautoload=1\r\nAutodate=1\r\nENDTimeVisible=true\r\nAutoAddCQZ=1\r\n"
         "F5text=TU 73\r\nLogSortOrder=Callsign\r\n[USER]\r\nUserCall=DL1ABC\r\nUserUTCOffset=-5\r\n");
    ReadUserSettings();
    const UserConfig& c = userConfig();
    EXPECT_TRUE(c.options.AutoLoadLog);
    EXPECT_TRUE(c.options.AutoDate);
    EXPECT_TRUE(c.options.EndTimeVisible);
    EXPECT_EQ(c.options.AutoAddFlags[1], 1);
    EXPECT_EQ(c.options.F5Macro, QStringLiteral("TU 73"));
    EXPECT_EQ(c.identity.OperatorCallsign, QStringLiteral("DL1ABC"));
    // The offset of -5 hours is kept in minutes: -5 × 60 = -300. It is written back in hours, as
    // checked at the end.
    EXPECT_EQ(c.identity.UTCOffsetMinutes, -300.0);
    WriteUserSettings();
    // SaveINIFile puts the in-memory values on disk, so the raw file text below can be searched.
    ASSERT_TRUE(SaveINIFile());
    const QByteArray file = folder.read(QStringLiteral("Quorvane.ini"));
    EXPECT_TRUE(file.contains("[logoptions]"));           // the section keeps its own spelling
    EXPECT_TRUE(file.contains("autoload=-1"));            // a variable is written -1
    EXPECT_TRUE(file.contains("Autodate=1"));             // a toolbar button 1
    // AutoAddCountry was not in the file, yet the write adds it with the value it holds.
    EXPECT_TRUE(file.contains("AutoAddCountry=0"));
    EXPECT_TRUE(file.contains("UserUTCOffset=-5"));
}

TEST_F(UserConfigTest, BadNumberIsLoggedWithItsStepAndLeavesTheValue)
{
    // "x" is not a number, so the read of AutoAddCountry fails.
    load("[LOGOPTIONS]\r\nAutoAddCountry=x\r\n");
    // A value set before the read shows that the failed step leaves the field as it was.
    userConfig().options.AutoAddFlags[0] = 3;
    ReadUserSettings();
    EXPECT_EQ(userConfig().options.AutoAddFlags[0], 3);
    const QByteArray log = folder.read(QStringLiteral("Errorlog.txt"));
    // The log entry carries the routine name plus a step number, so the failing key can be traced.
    EXPECT_TRUE(log.contains("Sub_ReadUserSettings_24")) << log.toStdString();
}

TEST_F(UserConfigTest, FrozenSettingsAreNotWritten)
{
    // AutoLoad starts as 0 in the file and is changed to true in memory, so any write would show.
    load("[LOGOPTIONS]\r\nAutoLoad=0\r\n");
    ReadUserSettings();
    userConfig().options.AutoLoadLog = true;
    setSettingsFrozen(true);
    WriteUserSettings();
    // Settings are unfrozen before the check so the next test is not left frozen.
    setSettingsFrozen(false);
    // get reads the in-memory settings, so this shows the frozen write changed nothing.
    EXPECT_EQ(get("LOGOPTIONS", "AutoLoad"), QStringLiteral("0"));
}

TEST_F(UserConfigTest, HooksRunAfterReadAndInWrite)
{
    load("[MENUOPTIONS]\r\nmnuDXCCAuto=-1\r\n");
    bool dxcc = false;
    // The hook has three slots: the first runs after the read, the middle one is left empty, the
    // third runs during the write; TextToBoolean turns the stored "-1" into true.
    const int id = addUserSettingsHook({[&] { dxcc = TextToBoolean(get("MENUOPTIONS", "mnuDXCCAuto")); }, {},
                                        [&] { SetINIValue(QStringLiteral("0"), QStringLiteral("mnuDXCCAuto"),
                                                          QStringLiteral("MENUOPTIONS")); }});
    ReadUserSettings();
    EXPECT_TRUE(dxcc);
    WriteUserSettings();
    EXPECT_EQ(get("MENUOPTIONS", "mnuDXCCAuto"), QStringLiteral("0"));
    // The hook is removed by the id it was added under, so it does not run in later reads and
    // writes.
    removeUserSettingsHook(id);
}

// Error_Logger switches the error log for every handler that writes only while
// logging is on, and the shut-down writes the switch back.
TEST_F(UserConfigTest, ErrorLoggerSwitchesTheErrorLogAndIsWrittenBack)
{
    // Each case gives the file, whether logging must be on after the read, and the text written
    // back.
    struct Case {
        const char* ini;
        bool on;
        const char* written;
    } cases[] = {
        {"[LOGOPTIONS]\r\nError_Logger=-1\r\n", true, "-1"},
        {"[LOGOPTIONS]\r\nError_Logger=True\r\n", true, "-1"},
        {"[LOGOPTIONS]\r\nError_Logger=0\r\n", false, "0"},
        {" \r\n", false, "0"},
    };
    for (const Case& k : cases) {
        load(k.ini);
        // The log file is removed first, so its presence below comes only from this case's probe.
        QFile::remove(folder.file(QStringLiteral("Errorlog.txt")));
        ReadUserSettings();
        EXPECT_EQ(ErrorLoggingOn(), k.on) << k.ini;
        // The trap catches the thrown QvError and logs it under its name, but only while logging
        // is on.
        ErrorTrap trap(QStringLiteral("Sub_Probe"));
        trap.run([] { throw QvError(53, QStringLiteral("File not found")); });
        EXPECT_EQ(folder.read(QStringLiteral("Errorlog.txt")).contains("Sub_Probe"), k.on) << k.ini;
        WriteUserSettings();
        EXPECT_EQ(get("LOGOPTIONS", "Error_Logger"), QString::fromLatin1(k.written)) << k.ini;
    }
    // Logging is switched off at the end because the switch outlasts the test.
    setErrorLoggingOn(false);
}

// The program-wide keys the store itself keeps (backups, quit prompt, callbook
// additions, the card-confirmed rule) go back into the file in their written
// form: a whole number or "-1"/"0", the default for a value that is none.
TEST_F(UserConfigTest, StoredProgramKeysAreWrittenBackInTheirForms)
{
    // In the cases, spaces around a number are dropped and text or too large a number falls back
    // to 0. Only -1, 1 or true in any case count as true for the switch keys; "yes" and "2" give
    // 0.
    struct Case {
        const char* key;
        const char* stored;   // nullptr: the key is missing
        const char* written;
    } cases[] = {
        {"BackupDB", nullptr, "0"},
        {"BackupDB", "3", "3"},
        {"BackupDB", " 2 ", "2"},
        {"BackupDB", "abc", "0"},
        {"BackupDB", "99999", "0"},
        {"BackupDB", "-1", "-1"},
        {"BackupLog", "-1", "-1"},   // only the number 1 offers the backup: kept as it is
        {"BackupLog", "1", "1"},
        {"BackupLog", "x", "0"},
        {"MultiBackup", "1", "-1"},
        {"MultiBackup", "True", "-1"},
        {"MultiBackup", "yes", "0"},
        {"MultiBackup", nullptr, "0"},
        {"QuitPrompt", "true", "-1"},
        {"NoOverwriteQSLConfirmed", "-1", "-1"},
        {"NoOverwriteQSLConfirmed", "2", "0"},
        {"AddcheckGrid", "1", "-1"},
    };
    for (const Case& c : cases) {
        // The trace names the key and its stored text, so a failing case can be told apart.
        SCOPED_TRACE(std::string(c.key) + "=" + (c.stored ? c.stored : "(missing)"));
        // Each file holds one other key, so the LOGOPTIONS section exists even when the tested key
        // is missing.
        QByteArray ini = "[LOGOPTIONS]\r\nF5text=TU\r\n";
        if (c.stored)
            ini += QByteArray(c.key) + "=" + c.stored + "\r\n";
        load(ini);
        ReadUserSettings();
        WriteUserSettings();
        ASSERT_TRUE(SaveINIFile());
        EXPECT_EQ(get("LOGOPTIONS", c.key), QString::fromLatin1(c.written));
        // The file pads a line without a remark with one blank.
        const QByteArray line = QByteArray(c.key) + '=' + QByteArray(c.written) + " \r\n";
        EXPECT_TRUE(folder.read(QStringLiteral("Quorvane.ini")).contains(line)) << folder.read(QStringLiteral("Quorvane.ini")).toStdString();
        // For BackupDB the value the program uses must equal the written number; for example
        // "99999" gives 0 in both places.
        if (qstrcmp(c.key, "BackupDB") == 0) {
            EXPECT_EQ(backupDbSetting(), QString::fromLatin1(c.written).toInt());
        }
    }
}

} // namespace
} // namespace qv::test

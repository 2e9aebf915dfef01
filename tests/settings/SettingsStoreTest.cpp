/*
 * Tests the settings store through its free functions. LoadINIFile reads a file into sections of
 * keys, GetINIValue and the Find functions search it, SetINIValue changes or appends, and
 * SaveINIFile writes the whole store back in a fixed layout. Section 0 holds keys that come before
 * any header, and named sections count from 1. Duplicate sections and keys are kept, and a lookup
 * takes the first match, ignoring letter case. A load stops at 200 sections or 501 keys in a
 * section, after which the save refuses, so the shortened store cannot cut the file down; saves go
 * through a temporary file beside the target.
 */
#include "SettingsTestSupport.h"

#include "settings/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace qv::test {
namespace {

class SettingsStoreTest : public SettingsTest {
protected:
    // Copies the sample file into the program folder and loads it.
    QString loadSample()
    {
        // ASSERT cannot be used in a function that returns a value, so the load is only checked
        // with EXPECT and the path is returned either way.
        const QString path = folder.file(QStringLiteral("Quorvane.ini"));
        folder.write(QStringLiteral("Quorvane.ini"), readFile(dataFile(QStringLiteral("sample.ini"))));
        EXPECT_TRUE(LoadINIFile(path));
        return path;
    }
    QByteArray expectedSample() const
    {
        // The save stamps a date from the fixture's fixed clock, and the expected file marks its
        // place with @DATE@.
        QByteArray bytes = readFile(dataFile(QStringLiteral("sample.expected.ini")));
        bytes.replace("@DATE@", settingsDateText(fixedUtc().toLocalTime().date()).toLatin1());
        return bytes;
    }
};

TEST_F(SettingsStoreTest, SaveWritesHeaderRemarkColumnsAndBlankLinesByteForByte)
{
    const QString path = loadSample();
    ASSERT_TRUE(SaveINIFile());
    EXPECT_EQ(readFile(path), expectedSample());
    // A save that succeeded leaves no temporary file behind.
    EXPECT_FALSE(QFileInfo::exists(replacementTempPath(path)));

    // The written file reads back to the same model: a second round changes nothing.
    ASSERT_TRUE(LoadINIFile(path));
    ASSERT_TRUE(SaveINIFile());
    EXPECT_EQ(readFile(path), expectedSample());
}

TEST_F(SettingsStoreTest, ModelKeepsSectionsKeysAndRemarksAsRead)
{
    loadSample();
    const IniStore& m = settingsStore().model();
    ASSERT_EQ(m.sectionCount(), 4); // USER, LOGOPTIONS, user, and the empty []
    // Section 0 holds the two keys found before the first header.
    EXPECT_EQ(m.section(0).KeyCount(), 2);
    // Blanks around the equals sign are kept: the key keeps its trailing blank, the value its
    // leading one, and the remark its // marker.
    EXPECT_EQ(m.section(0).Keys[1].Key, QStringLiteral("Lead2 "));
    EXPECT_EQ(m.section(0).Keys[1].Value, QStringLiteral(" two"));
    EXPECT_EQ(m.section(0).Keys[1].Remark, QStringLiteral("//lead remark"));
    EXPECT_EQ(m.section(1).Name, QStringLiteral("USER"));
    EXPECT_EQ(m.section(1).Remark, QStringLiteral("//operator"));
    EXPECT_EQ(m.section(1).KeyCount(), 6); // the duplicate UserCall and the key "[abc" included
    EXPECT_EQ(m.section(2).Name, QStringLiteral("LOGOPTIONS"));
    // Sections are numbered from 0 up to sectionCount, so index 4 is the last one, the empty []
    // header.
    EXPECT_EQ(m.section(4).Name, QString());
    EXPECT_EQ(settingsStore().filePath(), folder.file(QStringLiteral("Quorvane.ini")));
}

TEST_F(SettingsStoreTest, LookUpsIgnoreLetterCaseAndSearchDuplicateSectionsInOrder)
{
    loadSample();
    struct Case {
        const char* key;
        const char* section;
        QString expected; // null: absent
    };
    // Section 0 holds only Lead and Lead2, so the lookups with section "" find Orphan and Last in
    // the empty [] section.
    const Case cases[] = {
        {"userCALL", "user", QStringLiteral("Q1ABC")},     // first of two keys, any case
        {"Extra", "USER", QStringLiteral("second")},       // only in the second [user]
        {"UserName", "USER", QStringLiteral("Ren\u00e9")}, // Windows-1252 byte 0xE9
        {"Path", "USER", QStringLiteral("a")},             // "//" starts the remark
        {"Empty", "USER", QStringLiteral("")},
        {"[abc", "USER", QStringLiteral("1")},
        {"Trailing", "LOGOPTIONS", QStringLiteral("value")},
        {"Euro", "logoptions", QStringLiteral("\u20ac \u0081 \u008d\u008f\u0090\u009d \u00ff")},
        {"Lead", "", QStringLiteral("1")},
        {"Lead2", "", QString()}, // the key is "Lead2 " with its blank
        {"Orphan", "", QStringLiteral("x")},
        {"Last", "", QStringLiteral("final")}, // last line without a line end
        {"Missing", "USER", QString()},
        {"UserCall", "NOSECTION", QString()},
    };
    for (const Case& c : cases) {
        const QString got = GetINIValue(QString::fromLatin1(c.key), QString::fromLatin1(c.section));
        EXPECT_EQ(got, c.expected) << c.key << " in [" << c.section << "]";
        EXPECT_EQ(got.isNull(), c.expected.isNull()) << c.key << " in [" << c.section << "]";
    }
    // The empty name answers with section 0 before the later [] section, and "user" answers with
    // the first of its two sections.
    EXPECT_EQ(FindINISection(QString()), 0);
    EXPECT_EQ(FindINISection(QStringLiteral("user")), 1);
    EXPECT_EQ(FindINISection(QStringLiteral("NOPE")), -1);
    // Key indexes count from 0. Extra lives only in the second [user], so section 1 lacks it. A
    // section index past the end also gives -1.
    EXPECT_EQ(FindINIKey(1, QStringLiteral("USERCALL")), 0);
    EXPECT_EQ(FindINIKey(1, QStringLiteral("Extra")), -1);
    EXPECT_EQ(FindINIKey(99, QStringLiteral("Extra")), -1);
}

TEST_F(SettingsStoreTest, SetValueKeepsHandWrittenRemarksAndAppendsWhatIsMissing)
{
    const QString path = loadSample();
    // The existing Path in the first [user] is changed although it was asked for as PATH. The
    // saved line keeps the file's spelling and the remark //b.
    ASSERT_TRUE(SetINIValue(QStringLiteral("c:\\logs"), QStringLiteral("PATH"), QStringLiteral("user")));
    // A key missing from the section is appended to the first section of that name.
    ASSERT_TRUE(SetINIValue(QStringLiteral("new"), QStringLiteral("NewKey"), QStringLiteral("USER")));
    // A section that does not exist is added after the last one, holding the key and its remark.
    ASSERT_TRUE(SetINIValue(QStringLiteral("1"), QStringLiteral("Q"), QStringLiteral("LATE"), QStringLiteral("//added")));
    // A null section name addresses section 0.
    ASSERT_TRUE(SetINIValue(QStringLiteral("v2"), QStringLiteral("Lead"), QString()));

    EXPECT_EQ(GetINIValue(QStringLiteral("Path"), QStringLiteral("USER")), QStringLiteral("c:\\logs"));
    EXPECT_EQ(settingsStore().model().section(1).Keys.back().Key, QStringLiteral("NewKey")); // first [USER]
    ASSERT_TRUE(SaveINIFile());
    const QByteArray saved = readFile(path);
    // Remarks start after 40 characters. The text Path=c:\logs is 12 characters, so 28 blanks
    // follow it; "Q=1" below gets 37.
    EXPECT_TRUE(saved.contains(QByteArray("\r\nPath=c:\\logs" + QByteArray(40 - 12, ' ') + "//b\r\n")));
    // NewKey follows [abc=1, the last key of the first [USER], and comes before the blank line and
    // the next header.
    EXPECT_TRUE(saved.contains("\r\n[abc=1 \r\nNewKey=new \r\n \r\n[LOGOPTIONS] \r\n"));
    EXPECT_TRUE(saved.endsWith(QByteArray("Last=final \r\n \r\n[LATE] \r\nQ=1" + QByteArray(37, ' ') + "//added\r\n")));
    EXPECT_TRUE(saved.contains("\r\nLead=v2 \r\n"));
}

TEST_F(SettingsStoreTest, FrozenStoreLeavesTheFileAsItWas)
{
    const QString path = loadSample();
    const QByteArray before = readFile(path);
    SetINIValue(QStringLiteral("changed"), QStringLiteral("UserCall"), QStringLiteral("USER"));
    setSettingsFrozen(true);
    EXPECT_TRUE(SettingsFrozen());
    // While frozen, SaveINIFile reports success, but the change made before freezing never reaches
    // the file.
    EXPECT_TRUE(SaveINIFile());
    EXPECT_EQ(readFile(path), before);
}

TEST_F(SettingsStoreTest, AFileThatEndsInLoneLineFeedsIsReadLineByLine)
{
    // Lines ending in a bare line feed are split just as CR LF lines are.
    folder.write(QStringLiteral("unix.ini"), "[A]\nOne=1\nTwo=2\n");
    ASSERT_TRUE(LoadINIFile(folder.file(QStringLiteral("unix.ini"))));
    EXPECT_EQ(GetINIValue(QStringLiteral("Two"), QStringLiteral("A")), QStringLiteral("2"));
}

TEST_F(SettingsStoreTest, AByteOrderMarkAnEditorAddedDoesNotSpoilTheFirstSection)
{
    // The three-byte UTF-8 byte order mark before the first header is skipped, so the section is
    // still named USER.
    folder.write(QStringLiteral("bom.ini"), "\xEF\xBB\xBF[USER]\r\nUserCall=Q1ABC\r\n");
    ASSERT_TRUE(LoadINIFile(folder.file(QStringLiteral("bom.ini"))));
    EXPECT_EQ(GetINIValue(QStringLiteral("UserCall"), QStringLiteral("USER")), QStringLiteral("Q1ABC"));
}

TEST_F(SettingsStoreTest, CharactersOutsideTheCodePageAreWrittenAsQuestionMarks)
{
    const QString path = loadSample();
    // The first character has no byte in the file's code page and is written as a question mark;
    // the second character has one.
    SetINIValue(QStringLiteral("\u0416\u20ac"), QStringLiteral("UserName"), QStringLiteral("USER"));
    ASSERT_TRUE(SaveINIFile());
    EXPECT_TRUE(readFile(path).contains("\r\nUserName=?\x80 \r\n"));
}

// --- limits and failures ------------------------------------------------------

QByteArray sections(int count)
{
    // Builds count sections named S1, S2 and so on, each with the single key K set to its number.
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += "[S" + QByteArray::number(i) + "]\r\nK=" + QByteArray::number(i) + "\r\n";
    return out;
}

TEST_F(SettingsStoreTest, LimitsStopTheLoadAndKeepTheFileFromBeingCutDown)
{
    struct Case {
        const char* name;
        QByteArray content;
        int sectionsKept;
        const char* lastKept[2];  // key, section read before the stop
        const char* firstLost[2]; // key, section past the limit
    };
    // K0 to K501 make 502 keys in one section, one more than the 501 the store holds.
    QByteArray manyKeys = "[BIG]\r\n";
    for (int i = 0; i < 502; ++i)
        manyKeys += "K" + QByteArray::number(i) + "=v\r\n";
    // A file of exactly 200 sections loads. A 201st section stops the load with the first 200
    // kept. In BIG the load keeps K0 to K500 and stops at K501.
    const Case cases[] = {
        {"200 sections load", sections(200), 200, {"K", "S200"}, {"K", "S201"}},
        {"201st section stops", sections(201), 200, {"K", "S200"}, {"K", "S201"}},
        {"502nd key stops", manyKeys, 1, {"K500", "BIG"}, {"K501", "BIG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty store, so nothing left from the previous case answers the
        // lookups.
        settingsStore().reset();
        folder.write(QStringLiteral("Quorvane.ini"), c.content);
        const QString path = folder.file(QStringLiteral("Quorvane.ini"));
        QString error;
        const bool loaded = LoadINIFile(path, &error);
        EXPECT_EQ(settingsStore().model().sectionCount(), c.sectionsKept);
        EXPECT_FALSE(GetINIValue(QString::fromLatin1(c.lastKept[0]), QString::fromLatin1(c.lastKept[1])).isNull());
        EXPECT_TRUE(GetINIValue(QString::fromLatin1(c.firstLost[0]), QString::fromLatin1(c.firstLost[1])).isNull());
        // Only a load that stopped short goes on to the save checks.
        if (loaded) {
            EXPECT_TRUE(error.isEmpty());
            continue;
        }
        EXPECT_TRUE(error.contains(QStringLiteral("Subscript out of range"))) << error.toStdString();
        // After an incomplete load the save refuses, so the shortened store never replaces the
        // longer file.
        EXPECT_FALSE(SaveINIFile(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("not read completely"))) << error.toStdString();
        EXPECT_EQ(readFile(path), c.content);
    }
    // The error log names the routine that failed, both the load and the save here.
    EXPECT_TRUE(errorLogText().contains(QStringLiteral("Sub_LoadINIFile")));
    EXPECT_TRUE(errorLogText().contains(QStringLiteral("Sub_SaveINIFile")));
}

TEST_F(SettingsStoreTest, SetValuePastTheLimitsFailsAndChangesNothing)
{
    folder.write(QStringLiteral("Quorvane.ini"), sections(200));
    ASSERT_TRUE(LoadINIFile(folder.file(QStringLiteral("Quorvane.ini"))));
    // The store is full at 200 sections, so adding S201 fails and adds no section. Changing a key
    // in S1 still works.
    EXPECT_FALSE(SetINIValue(QStringLiteral("1"), QStringLiteral("K"), QStringLiteral("S201")));
    EXPECT_EQ(settingsStore().model().sectionCount(), 200);
    EXPECT_TRUE(SetINIValue(QStringLiteral("2"), QStringLiteral("K"), QStringLiteral("S1")));

    // S2 already has K, so adding X1 to X500 brings it to 501 keys, and X501 is refused.
    for (int i = 1; i < 501; ++i)
        ASSERT_TRUE(SetINIValue(QStringLiteral("v"), QStringLiteral("X%1").arg(i), QStringLiteral("S2")));
    EXPECT_EQ(settingsStore().model().section(2).KeyCount(), 501);
    EXPECT_FALSE(SetINIValue(QStringLiteral("v"), QStringLiteral("X501"), QStringLiteral("S2")));
    EXPECT_EQ(settingsStore().model().section(2).KeyCount(), 501);
    EXPECT_TRUE(errorLogText().contains(QStringLiteral("Sub_SetINIValue")));
    // Told once, however many settings the full file refuses.
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_TRUE(prompter->shown()[0].text.startsWith(QStringLiteral("SETTINGS FILE FULL")));
    // Two refusals were made, S201 and X501, yet the log names the routine only once.
    EXPECT_EQ(errorLogText().count(QStringLiteral("Sub_SetINIValue")), 1);
}

TEST_F(SettingsStoreTest, MissingFileFailsTheLoad)
{
    QString error;
    // A missing file fails with "File not found", and the save that follows refuses rather than
    // create the file.
    EXPECT_FALSE(LoadINIFile(folder.file(QStringLiteral("nothere.ini")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("File not found"))) << error.toStdString();
    EXPECT_FALSE(SaveINIFile());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("nothere.ini"))));
}

// --- crash-safe save ------------------------------------------------------------

TEST_F(SettingsStoreTest, FailedSaveLeavesTheOldFileAndIsReported)
{
    const QString path = loadSample();
    const QByteArray before = readFile(path);
    SetINIValue(QStringLiteral("changed"), QStringLiteral("UserCall"), QStringLiteral("USER"));
    // Something in the way of the temporary file: the write cannot even begin.
    ASSERT_TRUE(QDir().mkdir(replacementTempPath(path)));
    QString error;
    EXPECT_FALSE(SaveINIFile(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(path), before);
    EXPECT_TRUE(QFileInfo(replacementTempPath(path)).isDir()); // not removed either
    EXPECT_TRUE(errorLogText().contains(QStringLiteral("Sub_SaveINIFile")));

    // Once the directory is gone the same store saves, including the change made before the
    // failure.
    QDir().rmdir(replacementTempPath(path));
    EXPECT_TRUE(SaveINIFile());
    EXPECT_TRUE(readFile(path).contains("UserCall=changed \r\n"));
}

TEST_F(SettingsStoreTest, ATemporaryFileLeftByACrashIsWrittenOver)
{
    const QString path = loadSample();
    // A leftover temporary file from an interrupted save is overwritten, and the result matches a
    // normal save.
    folder.write(QStringLiteral("Quorvane.ini.tmp"), "half a file");
    ASSERT_TRUE(SaveINIFile());
    EXPECT_EQ(readFile(path), expectedSample());
    EXPECT_FALSE(QFileInfo::exists(replacementTempPath(path)));
}

// Runs the save helper on the settings file, as an ordinary user: the
// superuser passes every permission, so under root it runs as "nobody".
int saveAsOrdinaryUser(const QString& folder, const QString& path, bool readOnlyFolder, QByteArray* errors)
{
    // The helper is copied into the test folder so that, after the ownership change below, the
    // lowered user can reach it.
    const QString helper = folder + QStringLiteral("/save-settings");
    // QFile::copy does not overwrite an existing file, so a copy left by an earlier call is
    // removed first.
    QFile::remove(helper);
    if (!QFile::copy(QStringLiteral(QV_SAVE_HELPER), helper))
        return -1;
    struct FolderMode {
        QString folder;
        // Gives the owner read, write and search permission on the folder at every return, even
        // after the folder was made read-only.
        ~FolderMode() { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    } restore{folder};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QUORVANE_HOME in the helper's environment is set to the test folder.
    env.insert(QStringLiteral("QUORVANE_HOME"), folder);
    p.setProcessEnvironment(env);
    // Under root, the folder, the settings file and the helper are handed to the same user and
    // group ids the helper will run as. A failed chown gives -1.
    if (::geteuid() == 0) {
        for (const QString& f : {folder, path, helper})
            if (::chown(QFile::encodeName(f).constData(), 65534, 65534) != 0)
                return -1;
    }
    // Read and search without write lets the folder's entries be opened but allows no new file to
    // be made in it.
    if (readOnlyFolder)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    if (::geteuid() == 0) {
        // setpriv sets the real and effective user and group ids and drops the supplementary
        // groups before running the helper on the file.
        p.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                            QStringLiteral("--clear-groups"), helper, path});
    } else {
        p.start(helper, {path});
    }
    // A helper still running after 60 seconds, or one that crashed, gives -1, so it cannot be
    // taken for an exit code.
    if (!p.waitForFinished(60000))
        return -1;
    *errors = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST_F(SettingsStoreTest, SaveIntoAReadOnlyFolderFailsWithoutTouchingTheFile)
{
    const QString path = loadSample();
    const QByteArray before = readFile(path);
    // The folder may be read, not written: no temporary file can be made beside the file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QByteArray errors;
    const int rc = saveAsOrdinaryUser(folder.path(), path, true, &errors);
    // The helper must exit with 1 and print the system's permission error.
    EXPECT_EQ(rc, 1) << errors.constData();
    EXPECT_TRUE(errors.contains("Permission denied")) << errors.constData();
    EXPECT_EQ(readFile(path), before);
}

TEST_F(SettingsStoreTest, AReadOnlySettingsFileIsNotReplaced)
{
    // Even where the folder may be written, and whoever runs the program.
    const QString path = loadSample();
    const QByteArray before = readFile(path);
    // Only read permission remains, for owner, group and others.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    SetINIValue(QStringLiteral("changed"), QStringLiteral("UserCall"), QStringLiteral("USER"));
    QString error;
    EXPECT_FALSE(SaveINIFile(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("read-only"))) << error.toStdString();
    EXPECT_EQ(readFile(path), before);
    // No temporary file is made either, because the refusal comes before any write.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp")));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(SettingsStoreTest, SaveThroughASymbolicLinkReplacesTheFileItPointsAt)
{
    folder.write(QStringLiteral("real/Quorvane.ini"), "[A]\r\nK=1\r\n");
    const QString link = folder.file(QStringLiteral("Quorvane.ini"));
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("real/Quorvane.ini")), link));
    ASSERT_TRUE(LoadINIFile(link));
    SetINIValue(QStringLiteral("2"), QStringLiteral("K"), QStringLiteral("A"));
    ASSERT_TRUE(SaveINIFile());
    // The link survives as a link, and the new bytes land in the file it names.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(readFile(folder.file(QStringLiteral("real/Quorvane.ini"))).endsWith("[A] \r\nK=2 \r\n"));
}

// --- TextToBoolean ------------------------------------------------------------

TEST(TextToBooleanTest, ReadsSettingsTexts)
{
    // The text reads true only for -1, 1 and true in any letter case, with surrounding blanks
    // allowed. A tab is not trimmed, and yes, on and 2 all read false.
    const std::pair<const char*, bool> cases[] = {
        {"-1", true},  {"1", true},     {"true", true},  {"TRUE", true}, {"  True  ", true}, {" -1", true},
        {"", false},   {"0", false},    {"false", false}, {"yes", false}, {"2", false},       {"on", false},
        {"\t1", false}, {"-1x", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TextToBoolean(QString::fromLatin1(text)), expected) << '"' << text << '"';
}

} // namespace
} // namespace qv::test

namespace qv::test {
namespace {

// Describes one refused write: the test name suffix, then the value, key and section passed to
// setValue.
struct RefusedSetting {
    const char* name;
    const char* value;
    const char* key;
    const char* section;
};

class RefusedSettingTest : public SettingsTest, public ::testing::WithParamInterface<RefusedSetting> {};

TEST_P(RefusedSettingTest, IsNotStoredAndTheFileReadsBackAsBefore)
{
    const RefusedSetting& c = GetParam();
    const QString path = folder.file(QStringLiteral("Quorvane.ini"));
    folder.write(QStringLiteral("Quorvane.ini"), "[USER]\r\nUserCall=G4ABC\r\n");
    ASSERT_TRUE(LoadINIFile(path));
    QString error;
    // The store's setValue takes an error pointer, which is filled with the refusal text.
    EXPECT_FALSE(settingsStore().setValue(QString::fromLatin1(c.value), QString::fromLatin1(c.key),
                                          QString::fromLatin1(c.section), QString(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Invalid procedure call"))) << error.toStdString();
    // Saving and reloading shows whether anything reached the file: UserCall is still G4ABC and
    // [USER] appears once.
    ASSERT_TRUE(SaveINIFile());
    settingsStore().reset();
    ASSERT_TRUE(LoadINIFile(path));
    EXPECT_EQ(GetINIValue(QStringLiteral("UserCall"), QStringLiteral("USER")), QStringLiteral("G4ABC"));
    EXPECT_EQ(readFile(path).count("[USER]"), 1) << readFile(path).constData();
}

// Each value, key or section carries a line break, an equals sign or a bracket that, if written,
// would start a new line, key or section.
INSTANTIATE_TEST_SUITE_P(
    LineBasedFile, RefusedSettingTest,
    ::testing::Values(RefusedSetting{"ValueWithLineBreak", "x\r\n[USER]\r\nUserCall=EVIL", "UserName", "USER"},
                      RefusedSetting{"ValueWithLineFeed", "x\n[USER]\nUserCall=EVIL", "UserName", "USER"},
                      RefusedSetting{"KeyWithLineBreak", "1", "A\r\nUserCall", "USER"},
                      RefusedSetting{"KeyWithEquals", "EVIL", "UserCall=X", "USER"},
                      RefusedSetting{"KeyOpeningASection", "1", "[USER]", "USER"},
                      RefusedSetting{"SectionWithLineBreak", "1", "K", "A]\r\n[USER"},
                      RefusedSetting{"SectionWithBracket", "1", "K", "USER] ["}),
    [](const ::testing::TestParamInfo<RefusedSetting>& info) { return std::string(info.param.name); });

} // namespace
} // namespace qv::test

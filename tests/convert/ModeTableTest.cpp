/*
 * Checks how LoadModeTable fills the shared ModeTable from Data/modes.txt in a temporary program
 * folder. The fixture installs a ScriptedPrompter to capture warnings and clears the shared table
 * before and after each test, so each test sees only what its own file loads. The cases cover
 * trimming, blank lines, the system code page, a byte-order mark, a line without a comma, the
 * 301-row limit, a missing file, letter case in the path and reloading.
 */
#include "convert/ModeConversions.h"
#include "convert/ModeTable.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"

#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class ModeTableLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompter = std::make_shared<ScriptedPrompter>();
        Prompter::install(prompter);
        setErrorLoggingOn(false);
        ModeTable::instance().clear();
    }
    void TearDown() override
    {
        Prompter::install(nullptr);
        ModeTable::instance().clear();
    }
    // Reads the error log from the program folder as Latin-1; an empty result means nothing was
    // logged.
    QString errorLog() const { return QString::fromLatin1(home.read(QStringLiteral("Errorlog.txt"))); }

    qv::test::TempProgramFolder home;
    std::shared_ptr<ScriptedPrompter> prompter;
};

TEST_F(ModeTableLoad, ReadsFieldsTrimmedAndSkipsBlankLines)
{
    // The empty line, the blank-only line and the line whose first field trims to nothing take no
    // row, and a third field is ignored.
    home.write(QStringLiteral("Data/modes.txt"),
        "PSK31,PSK\r\n"
        "CW,\r\n"
        "\r\n"
        "   \r\n"
        " ,IGNORED\r\n"
        "  OL 8/250 , OLIVIA ,extra\r\n"
        "JT65B,JT65"); // no line end on the last line
    ASSERT_TRUE(LoadModeTable());
    const ModeTable& t = ModeTable::instance();
    EXPECT_EQ(t.logModes(), QStringList({"PSK31", "CW", "OL 8/250", "JT65B"}));
    EXPECT_EQ(t.adifMode(0), QStringLiteral("PSK"));
    EXPECT_EQ(t.adifMode(1), QString());
    EXPECT_EQ(t.adifMode(2), QStringLiteral("OLIVIA"));
    EXPECT_EQ(t.adifMode(3), QStringLiteral("JT65"));
    // GetADIFMode called without a table reads the shared instance that was just loaded.
    EXPECT_EQ(GetADIFMode(QStringLiteral("psk31")).AdifSubMode, QStringLiteral("PSK31"));
    EXPECT_TRUE(prompter->shown().empty());
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(ModeTableLoad, ReadsTheCodePageOfTheSystem)
{
    home.write(QStringLiteral("Data/modes.txt"), "CAF\xC9,PSK\n\x80MODE,\n");
    ASSERT_TRUE(LoadModeTable());
    EXPECT_EQ(ModeTable::instance().logMode(0), QStringLiteral("CAF\u00C9"));
    EXPECT_EQ(ModeTable::instance().logMode(1), QStringLiteral("\u20ACMODE"));
}

TEST_F(ModeTableLoad, AnEditorsByteOrderMarkDoesNotSpoilTheFirstRow)
{
    home.write(QStringLiteral("Data/modes.txt"), "\xEF\xBB\xBFPSK31,PSK\n");
    ASSERT_TRUE(LoadModeTable());
    EXPECT_EQ(ModeTable::instance().logMode(0), QStringLiteral("PSK31"));
}

TEST_F(ModeTableLoad, StopsAtALineWithoutAComma)
{
    // Loading stops at RTTY, so FT8 after it is never read, and the failure is logged under the
    // loader's name.
    home.write(QStringLiteral("Data/modes.txt"), "CW,\nRTTY\nFT8,\n");
    EXPECT_FALSE(LoadModeTable());
    EXPECT_EQ(ModeTable::instance().logModes(), QStringList({"CW"}));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("sub_loadmodes")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Subscript out of range")));
}

TEST_F(ModeTableLoad, Keeps301RowsAndLogsThe302nd)
{
    QByteArray file;
    // Four hundred lines against a 301-row table: rows 0 to 300 are kept, and the overflow is
    // logged once rather than once for each extra line.
    for (int i = 0; i < 400; ++i)
        file += "M" + QByteArray::number(i) + ",X\n";
    home.write(QStringLiteral("Data/modes.txt"), file);
    EXPECT_FALSE(LoadModeTable());
    const ModeTable& t = ModeTable::instance();
    EXPECT_EQ(t.logModes().size(), 301);
    EXPECT_EQ(t.logMode(300), QStringLiteral("M300"));
    EXPECT_EQ(t.logMode(301), QString()); // out of range reads empty
    EXPECT_EQ(errorLog().count(QStringLiteral("sub_loadmodes")), 1);
}

TEST_F(ModeTableLoad, ExactlyFullTableLoadsWithoutError)
{
    QByteArray file;
    for (int i = 0; i < 301; ++i)
        file += "M" + QByteArray::number(i) + ",\n";
    // Trailing blank lines after a full table take no row, so they do not count as overflow.
    file += "\n\n";
    home.write(QStringLiteral("Data/modes.txt"), file);
    EXPECT_TRUE(LoadModeTable());
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(ModeTableLoad, MissingFileWarnsAndKeepsTheTable)
{
    // Setting a row first shows that a missing file leaves the existing table as it was instead of
    // clearing it.
    ModeTable::instance().setRow(0, QStringLiteral("CW"), QString());
    EXPECT_FALSE(LoadModeTable());
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].text,
        QStringLiteral("Warning 'Modes.txt' file is missing\r\n"
                       "This file MUST be installed into the ")
            + home.file(QStringLiteral("Data"))
            + QStringLiteral(" folder.\r\n"
                       "Re-install Quorvane or copy the file from the Update file. \r\n"
                       "Without this file EXPORTING, IMPORTING or UPLOADING and log data will be affected!"));
    EXPECT_EQ(ModeTable::instance().logModes(), QStringList({"CW"}));
}

TEST_F(ModeTableLoad, FindsTheFileWhateverItsLetterCase)
{
    // Folder and file names both differ in case from Data/modes.txt, and sub_loadmodes still finds
    // them.
    home.write(QStringLiteral("DATA/Modes.TXT"), "SSB,\n");
    sub_loadmodes();
    EXPECT_EQ(ModeTable::instance().logModes(), QStringList({"SSB"}));
}

TEST_F(ModeTableLoad, AReloadForgetsRowsTheFileNoLongerHas)
{
    home.write(QStringLiteral("Data/modes.txt"), "CW,\nFT8,\nRTTY,\n");
    ASSERT_TRUE(LoadModeTable());
    home.write(QStringLiteral("Data/modes.txt"), "SSB,\n");
    ASSERT_TRUE(LoadModeTable());
    EXPECT_EQ(ModeTable::instance().logModes(), QStringList({"SSB"}));
}

} // namespace

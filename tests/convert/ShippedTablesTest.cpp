// The modes and satellites files the program ships, read as the program reads them.
#include "convert/ModeConversions.h"
#include "convert/ModeTable.h"
#include "convert/Satellites.h"
#include "platform/Prompter.h"

#include "support/TempProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace qv;

namespace {

class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompter = std::make_shared<ScriptedPrompter>();
        Prompter::install(prompter);
    }
    void TearDown() override
    {
        Prompter::install(nullptr);
        ModeTable::instance().clear();
        SatelliteList::instance().clear();
    }
    qv::test::TempProgramFolder home;
    std::shared_ptr<ScriptedPrompter> prompter;
};

TEST_F(ShippedTables, ModesLoadWholeAndFitTheLog)
{
    // A local table reads the shipped file straight from the seed folder, without the shared
    // instance.
    ModeTable table;
    // QV_SEED_DIR is a macro joined into the literal, so the path is fixed when the test is built;
    // the existence check fails clearly before the load is tried.
    ASSERT_TRUE(QFile::exists(QStringLiteral(QV_SEED_DIR "/Data/modes.txt")));
    ASSERT_TRUE(table.load(QStringLiteral(QV_SEED_DIR "/Data/modes.txt")));
    const QStringList modes = table.logModes();
    // More than 100 rows shows the whole file was read rather than stopped early.
    EXPECT_GT(modes.size(), 100);
    EXPECT_LE(modes.size(), ModeTable::Rows);
    for (const QString& m : modes)
        EXPECT_LE(m.size(), 10) << m.toStdString();
    // The export never sees rows after a gap, so there must be none.
    for (int i = 0; i < modes.size(); ++i)
        EXPECT_FALSE(table.logMode(i).isEmpty()) << i;

    // Each row pairs a log mode with the ADIF mode and submode the shipped table must give on
    // export without truncation; an empty submode means the mode has none.
    const struct {
        const char* mode;
        const char* adif;
        const char* sub;
    } cases[] = {
        {"CW", "CW", ""}, {"PSK31", "PSK", "PSK31"}, {"FT8", "FT8", ""}, {"FT4", "MFSK", "FT4"},
        {"JT65B", "JT65", "JT65B"}, {"OL 16/500", "OLIVIA", "OLIVIA 16/500"}, {"USB", "SSB", ""},
        {"Q65", "MFSK", "Q65"}, {"VARA FM 1", "DYNAMIC", "VARA FM 1200"},
        // Current ADIF modes and submodes that TrustedQSL does not list.
        {"VARA HF", "DYNAMIC", "VARA HF"}, {"FST4W", "MFSK", "FST4W"}, {"FREEDV", "DIGITALVOICE", "FREEDV"},
        {"DMR", "DIGITALVOICE", "DMR"}, {"M17", "DIGITALVOICE", "M17"}, {"JS8", "MFSK", "JS8"},
        {"THOR16", "THOR", "THOR16"}, {"DOM-M", "DOMINO", "DOM-M"}, {"WINMOR", "WINMOR", ""},
    };
    for (const auto& c : cases) {
        const ADIFModeInfo i = GetADIFMode(QString::fromLatin1(c.mode), false, table);
        EXPECT_EQ(i.AdifMode, QString::fromLatin1(c.adif)) << c.mode;
        EXPECT_EQ(i.AdifSubMode, QString::fromLatin1(c.sub)) << c.mode;
    }
    // MFSK must pass through an import unchanged, since several shipped modes, such as FT4 and
    // Q65, export to it.
    EXPECT_EQ(GetImportMode(QStringLiteral("MFSK"), false, table).AdifMode, QStringLiteral("MFSK"));
}

TEST_F(ShippedTables, SatellitesLoadWhole)
{
    SatelliteList list;
    // The count bounds catch a cut-short or overfull file, and the named satellites must be
    // present.
    ASSERT_TRUE(list.load(QStringLiteral(QV_SEED_DIR "/Data/satellites.txt")));
    const QStringList names = list.names();
    EXPECT_GT(names.size(), 70);
    EXPECT_LE(names.size(), SatelliteList::Entries);
    for (const char* n : {"AO-7", "SO-50", "QO-100", "RS-44", "ARISS"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
    EXPECT_EQ(GetADIFSatName(QStringLiteral("so-50"), list), QStringLiteral("so-50"));
}

TEST_F(ShippedTables, SeededProgramFolderLoadsBothWithoutComplaint)
{
    // Unlike the tests above, this goes through the program's own file lookup in the temporary
    // folder, so a wrong path or file name would show as a prompt or an error-log entry.
    ASSERT_TRUE(home.seed());
    EXPECT_TRUE(LoadModeTable());
    EXPECT_TRUE(LoadSatelliteList());
    EXPECT_TRUE(prompter->shown().empty());
    EXPECT_TRUE(home.read(QStringLiteral("Errorlog.txt")).isEmpty());
    EXPECT_FALSE(ModeTable::instance().logModes().isEmpty());
    EXPECT_FALSE(SatelliteList::instance().names().isEmpty());
}

} // namespace

/*
 * Tests how plug-in files load into the one plug-in store. InitPlugINI empties the store, and each
 * LoadPlugFile appends the file's sections after those already loaded. GetPlugValue,
 * FindPlugSection and FindPlugKey search the store without regard to letter case, and the first
 * matching section answers. Named sections are counted from 1. The store remembers only the last
 * file loaded, and SavePlugFile rewrites that file in the store's fixed layout.
 */
#include "SettingsTestSupport.h"

namespace qv::test {
namespace {

class PluginStoreTest : public SettingsTest {
protected:
    // Finds the bare file name in the test data folder and loads it into the plug-in store, adding
    // to whatever is already there.
    bool load(const char* name) { return LoadPlugFile(dataFile(QString::fromLatin1(name))); }
};

TEST_F(PluginStoreTest, FilesMergeIntoOneStoreWithSemicolonRemarks)
{
    InitPlugINI();
    ASSERT_TRUE(load("a.qvp"));
    ASSERT_TRUE(load("b.qvp"));
    const IniStore& m = pluginStore().model();
    EXPECT_EQ(m.sectionCount(), 3); // PluginInfo, A, B
    EXPECT_EQ(pluginStore().filePath(), dataFile(QStringLiteral("b.qvp")));

    // Each row is key, section and expected value; a null QString means the key must be absent,
    // not merely empty.
    const std::tuple<const char*, const char*, QString> cases[] = {
        {"PlugInTitle", "a", QStringLiteral("Find A")},
        {"SQL", "A", QStringLiteral("SELECT * FROM LOG")}, // ";" starts the remark
        {"Category", "A", QStringLiteral("Awards")},
        {"Extra", "A", QStringLiteral("joins A")},         // b.qvp's first key joins the last section
        {"PlugInTitle", "B", QStringLiteral("Find B")},
        {"Author", "PluginInfo", QStringLiteral("Test")},
        {"NoQuery", "A", QString()},
    };
    for (const auto& [key, section, expected] : cases) {
        const QString got = GetPlugValue(QString::fromLatin1(key), QString::fromLatin1(section));
        EXPECT_EQ(got, expected) << key;
        EXPECT_EQ(got.isNull(), expected.isNull()) << key;
    }
    // Section 1 is PluginInfo, the first header read, and its remark is kept together with the
    // semicolon that starts it.
    EXPECT_EQ(m.section(1).Remark, QStringLiteral("; about the file"));
    // Named sections count from 1, so B, the third read, answers 3 even when asked for in lower
    // case.
    EXPECT_EQ(FindPlugSection(QStringLiteral("b")), 3);
    // Key indexes count from 0. NoQuery is the second key of B, which is why the lookup in A above
    // found nothing.
    EXPECT_EQ(FindPlugKey(3, QStringLiteral("noquery")), 1);
}

TEST_F(PluginStoreTest, LoadingAFileTwiceGivesTwoSectionsOfEachNameAndTheFirstAnswers)
{
    InitPlugINI();
    ASSERT_TRUE(load("a.qvp"));
    // The second load appends rather than replaces. PluginInfo, A, PluginInfo, A gives 4 sections,
    // and FindPlugSection returns the first A, at index 2.
    ASSERT_TRUE(load("a.qvp"));
    EXPECT_EQ(pluginStore().model().sectionCount(), 4);
    EXPECT_EQ(FindPlugSection(QStringLiteral("A")), 2);
    EXPECT_EQ(GetPlugValue(QStringLiteral("PlugInTitle"), QStringLiteral("A")), QStringLiteral("Find A"));

    InitPlugINI();
    EXPECT_EQ(pluginStore().model().sectionCount(), 0);
    EXPECT_TRUE(GetPlugValue(QStringLiteral("PlugInTitle"), QStringLiteral("A")).isNull());
}

TEST_F(PluginStoreTest, AMissingFileFailsWithoutLosingWhatWasLoaded)
{
    InitPlugINI();
    ASSERT_TRUE(load("a.qvp"));
    QString error;
    // The error text comes back through the pointer, and the sections loaded from a.qvp still
    // answer afterwards.
    EXPECT_FALSE(LoadPlugFile(folder.file(QStringLiteral("Plugins/none.qvp")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(GetPlugValue(QStringLiteral("Category"), QStringLiteral("A")), QStringLiteral("Awards"));
}

TEST_F(PluginStoreTest, SaveWritesOneEmptyLineThenTheSections)
{
    folder.write(QStringLiteral("Plugins/c.qvp"), "[C]  ;remark\r\nSQL=SELECT 1\r\n");
    InitPlugINI();
    ASSERT_TRUE(LoadPlugFile(folder.file(QStringLiteral("Plugins/c.qvp"))));
    ASSERT_TRUE(SetPlugValue(QStringLiteral("Mine"), QStringLiteral("PlugInTitle"), QStringLiteral("C")));
    ASSERT_TRUE(SavePlugFile());
    // The expected bytes are one empty line, then two lines holding one blank, then the header.
    // The remark starts after 40 characters: "[C]" is 3 characters plus 37 blanks. Each key
    // without a remark ends in a blank.
    EXPECT_EQ(folder.read(QStringLiteral("Plugins/c.qvp")),
              QByteArray("\r\n \r\n \r\n[C]" + QByteArray(37, ' ') + ";remark\r\nSQL=SELECT 1 \r\nPlugInTitle=Mine \r\n"));
}

} // namespace
} // namespace qv::test

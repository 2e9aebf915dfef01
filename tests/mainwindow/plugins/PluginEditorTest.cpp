/*
 * Tests the plug-in editor's help lookup and its built-in template. editorHelpFor maps each kind
 * of plug-in line to a help number and gives 0 for lines it does not know. The template, written
 * with CRLF line ends into a temporary program folder, must load through the plug-in store as an
 * info section plus one search section that has no keys.
 */
#include "mainwindow/plugins/PluginEditor.h"
#include "settings/PluginStore.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(PluginEditorHelp, EachKindOfLineHasItsHelp)
{
    struct Case {
        const char* line;
        int help;
    } cases[] = {
        {"[NewPlugin]", 11},          {"PlugInTitle=x", 12},        {";PluginTitle=TITLEHERE  - Title", 12},
        {"HelpString=", 13},          {"Category=Log", 14},         {"ExclusiveDB=LOG", 15},
        {"SQL=SELECT 1", 16},         {"Box3Title=Band", 17},       {"Box10Title=x", 0},
        {";Catagory=Date Specific", 0}, {"no key here", 0},         {"", 0},
    };
    // PlugInTitle and PluginTitle map to the same number, and so does a line starting with a
    // semicolon. Box10Title, Catagory and a line with no key all get 0.
    for (const Case& c : cases)
        EXPECT_EQ(editorHelpFor(QString::fromLatin1(c.line)), c.help) << c.line;
}

TEST(PluginEditorHelp, TheTemplateReadsAsAnInfoSectionAndOneEmptySearch)
{
    test::TempProgramFolder folder;
    folder.write(QStringLiteral("Plugins/t.qvp"), pluginTemplate().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toLatin1());
    InitPlugINI();
    ASSERT_TRUE(LoadPlugFile(folder.file(QStringLiteral("Plugins/t.qvp"))));
    EXPECT_GE(FindPlugSection(QStringLiteral("PluginInfo")), 1);
    const int search = FindPlugSection(QStringLiteral("NewPlugin"));
    ASSERT_GE(search, 1);
    EXPECT_EQ(pluginStore().model().section(search).KeyCount(), 0);
    // Counting newlines pins the template's length, so an added or dropped line fails here even if
    // the template still parses.
    EXPECT_EQ(pluginTemplate().count(QLatin1Char('\n')), 17);
}

} // namespace
} // namespace qv

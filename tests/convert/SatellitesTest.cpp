/*
 * Checks satellite-name and propagation-mode conversion and the loading of Data/satellites.txt.
 * GetADIFSatName first tries the name against a SatelliteList and returns it as written on a
 * match, otherwise it falls back to an alias table. The naming tests use local lists under both
 * locales; the loading tests use the shared instance, cleared around each test, with a
 * ScriptedPrompter catching the missing-file warning.
 */
#include "convert/Satellites.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"

#include "LocaleParam.h"
#include "support/TempProgramFolder.h"

using namespace qv;

namespace {

class SatelliteNames : public qv::test::LocaleTest {};
QV_LOCALE_SUITE(SatelliteNames);

TEST_P(SatelliteNames, ListFirstThenAliases)
{
    SatelliteList list;
    list.setName(0, QStringLiteral("AO-7"));
    list.setName(1, QStringLiteral("SO-50"));
    list.setName(3, QStringLiteral("IO-117")); // after a gap: still looked at
    SatelliteList none;

    // With a list the input acts as a pattern (?, # and bracket sets, as these rows show) tried
    // against each entry in any letter case; with the empty list only the alias table answers,
    // mapping other names to the ADIF name or giving an empty string.
    const struct {
        const SatelliteList* list;
        const char* name;
        const char* expected;
    } cases[] = {
        {&list, "ao-7", "ao-7"},   // the list gives the name back as written
        {&none, "ao-7", "AO-7"},   // the alias table gives the SAT_NAME
        {&list, "io-117", "io-117"},
        {&list, "AO-?", "AO-?"},   // the name is a pattern
        {&list, "SO-##", "SO-##"},
        {&list, "[A-B]O-7", "[A-B]O-7"},
        {&list, "[!A]O-7", ""},
        {&none, "Oscar 13", "AO-13"},
        {&none, "OSCAR-13", "AO-13"},
        {&none, "FUNcube-2", "UKube1"},
        {&none, "ukube1", "UKube1"},
        {&none, "Arsene", "AO-24"},
        {&none, "Hope-2F", "XW-2F"},
        {&none, "cas-3e", "XW-E2"},
        {&none, "UBAKUSAT", "UBAKUSAT"},
        {&none, "ISS", ""},
        {&list, "", ""},
        {&none, "", ""},
        {&list, "[AO-7", ""},      // an unclosed bracket matches nothing
        {&list, "[Z-A]O-7", ""},   // so does a range running backwards
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetADIFSatName(QString::fromLatin1(c.name), *c.list), QString::fromLatin1(c.expected)) << c.name;
}

// A pattern that cannot be made is no match, and it is not tried (and warned
// about) once for every one of the 301 entries.
TEST_P(SatelliteNames, BadPatternIsNoMatchWithoutWarnings)
{
    SatelliteList full;
    for (int i = 0; i < SatelliteList::Entries; ++i)
        full.setName(i, QStringLiteral("SAT-%1").arg(i));
    // A captureless lambda can reach only a static counter, and it is reset here because the
    // static keeps its value across both locale runs.
    static int warnings = 0;
    warnings = 0;
    // Every message above debug and info level is counted, so any warning raised while trying the
    // bad pattern would show.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            ++warnings;
    });
    const QString result = GetADIFSatName(QStringLiteral("[Z-A]"), full);
    // The previous handler is restored right after the one call, so only that call's messages are
    // counted.
    qInstallMessageHandler(previous);
    EXPECT_EQ(result, QString());
    EXPECT_EQ(warnings, 0);
    // A good pattern still matches in the full list, so the empty result above comes from the
    // backwards range, not from the list.
    EXPECT_EQ(GetADIFSatName(QStringLiteral("SAT-3#"), full), QStringLiteral("SAT-3#"));
}

TEST_P(SatelliteNames, PropagationModes)
{
    // Matching ignores case and gives a fixed code for known spellings; f2 and Tep come back as
    // written, and unknown text or a blank around a known name gives an empty string.
    const struct {
        const char* prop;
        const char* adif;
    } cases[] = {
        {"MS", "MS"}, {"aurora", "AUR"}, {"AR", "AUR"}, {"Aurora-E", "AUE"}, {"BS", "BS"},
        {"e-m-e", "EME"}, {"Moonbounce", "EME"}, {"echolink", "ECH"}, {"SP-E", "ES"}, {"e-sp", "ES"},
        {"f2", "f2"}, {"Tep", "Tep"}, {"internet", "internet"}, {"RS", "RS"}, {"IONO", "ION"},
        {"irlp", "IRL"}, {"sat", "SAT"}, {"tropo", "TR"}, {"TROP", "TR"},
        {"Sporadic E", ""}, {"", ""}, {" TR", ""}, {"F2 ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetADIFPropMode(QString::fromLatin1(c.prop)), QString::fromLatin1(c.adif)) << c.prop;
}

class SatelliteLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompter = std::make_shared<ScriptedPrompter>();
        Prompter::install(prompter);
        SatelliteList::instance().clear();
    }
    void TearDown() override
    {
        Prompter::install(nullptr);
        SatelliteList::instance().clear();
    }
    qv::test::TempProgramFolder home;
    std::shared_ptr<ScriptedPrompter> prompter;
};

TEST_F(SatelliteLoad, ReadsTrimmedNamesAndSkipsBlankLines)
{
    home.write(QStringLiteral("Data/satellites.txt"), "AO-7\r\n\r\n  SO-50  \r\n \t \r\nQO-100");
    ASSERT_TRUE(LoadSatelliteList());
    EXPECT_EQ(SatelliteList::instance().names(), QStringList({"AO-7", "SO-50", "QO-100"}));
    EXPECT_EQ(GetADIFSatName(QStringLiteral("qo-100")), QStringLiteral("qo-100"));
}

TEST_F(SatelliteLoad, Keeps301NamesAndLogsThe302nd)
{
    QByteArray file;
    // 302 lines, one more than the 301 entries kept, so exactly one overflow is logged.
    for (int i = 0; i < 302; ++i)
        file += "SAT-" + QByteArray::number(i) + "\n";
    home.write(QStringLiteral("Data/satellites.txt"), file);
    EXPECT_FALSE(LoadSatelliteList());
    EXPECT_EQ(SatelliteList::instance().names().size(), 301);
    EXPECT_EQ(SatelliteList::instance().name(300), QStringLiteral("SAT-300"));
    const QString log = QString::fromLatin1(home.read(QStringLiteral("Errorlog.txt")));
    EXPECT_EQ(log.count(QStringLiteral("sub_loadSats")), 1);
}

TEST_F(SatelliteLoad, MissingFileWarnsAndKeepsTheList)
{
    SatelliteList::instance().setName(0, QStringLiteral("AO-7"));
    loadSats();
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_TRUE(prompter->shown()[0].text.startsWith(QStringLiteral("Warning 'satellites.txt' file is missing\r\n")));
    EXPECT_TRUE(prompter->shown()[0].text.endsWith(
        QStringLiteral("\r\nBUT you need this file to prevent this message")));
    // Five line breaks mean the warning has six lines, counting the first and last lines checked
    // above.
    EXPECT_EQ(prompter->shown()[0].text.count(QStringLiteral("\r\n")), 5);
    EXPECT_EQ(SatelliteList::instance().names(), QStringList({"AO-7"}));
}

} // namespace

// The station-location file: its name, the current and the older layout, what
// the writer refuses, and CheckSL as LOAD reads it.
#include "mainwindow/location/StationLocationFile.h"
#include "platform/ProgramFolder.h"
#include "platform/SecretStore.h"
#include "settings/UserConfig.h"
#include "support/TempProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Builds a current-layout line from (slot, text) pairs and leaves the other slots empty, so a test
// states only the values it checks.
QString currentLine(std::initializer_list<std::pair<int, const char*>> set)
{
    StationLocationValues v;
    for (const auto& [i, text] : set)
        v.values[size_t(i)] = QString::fromLatin1(text);
    return stationLocationLine(v);
}

} // namespace

// The name joins the database name without its extension, "_", the log name and ".slf". Spaces,
// dots and slashes in the log name become "_", so "../../etc" gives six underscores and cannot
// leave the folder. An empty database or log name gives an empty name.
TEST(StationLocationFile, Names)
{
    const struct {
        const char* db;
        const char* log;
        const char* name;
    } cases[] = {
        {"G4ABC.LOG", "G4ABC", "G4ABC_G4ABC.slf"},
        {"club.log", "Field Day", "club_Field_Day.slf"},
        {"G4ABC.LOG", "../../etc", "G4ABC_______etc.slf"},
        {"", "G4ABC", ""},
        {"G4ABC.LOG", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stationLocationFileName(QString::fromLatin1(c.db), QString::fromLatin1(c.log)), QString::fromLatin1(c.name))
            << c.db << " " << c.log;
    // Two databases with a log of the same name keep separate files.
    EXPECT_NE(stationLocationFileName(QStringLiteral("A.LOG"), QStringLiteral("LOG1")),
              stationLocationFileName(QStringLiteral("B.LOG"), QStringLiteral("LOG1")));
}

TEST(StationLocationFile, TheLineOfACallsignAndALocator)
{
    // "|", the callsign, eleven "^", the locator, nine "^", no line end.
    EXPECT_EQ(currentLine({{0, " G4ABC/P "}, {11, "IO91WM"}}),
              QStringLiteral("|G4ABC/P") + QString(11, QLatin1Char('^')) + QStringLiteral("IO91WM") + QString(9, QLatin1Char('^')));
    // The callsign above is written trimmed. With nothing set, the line is only the leading "|"
    // and twenty "^", one separator fewer than its slots.
    EXPECT_EQ(currentLine({}), QStringLiteral("|") + QString(20, QLatin1Char('^')));
    // The QSL Desk key never goes into the file.
    EXPECT_FALSE(currentLine({{19, "desk-secret"}}).contains(QLatin1String("desk-secret")));
}

// The current layout starts with "|" and splits on "^". The older one starts with the callsign,
// splits on "|" and sets olderLayout, so its LoTW slot is not compared. A bad locator is dropped
// but the line still parses. Empty text, a line with more separators than slots, control bytes and
// a callsign of non-ASCII letters are refused with a reason.
TEST(StationLocationFile, Layouts)
{
    const struct {
        const char* name;
        QString text;
        bool ok;
        bool older;
        const char* callsign;
        const char* locator;
        const char* lotw;
    } cases[] = {
        {"current", QStringLiteral("|G4ABC/P^Bob^^^^^^^^^^IO91WM^EU-005^Home QTH^^^^^^^\r\n"), true, false, "G4ABC/P", "IO91WM", "Home QTH"},
        {"older", QStringLiteral("G4ABC/M|Bob") + QString(10, QLatin1Char('|')) + QStringLiteral("JO01AB|EU-005|\r\n"), true, true, "G4ABC/M", "JO01AB", ""},
        {"invalid locator", QStringLiteral("|G4ABC^^^^^^^^^^^XX99^^^^^^^^^\r\n"), true, false, "G4ABC", "", ""},
        {"empty", QString(), false, false, "", "", ""},
        {"25 values", QStringLiteral("|") + QString(25, QLatin1Char('^')), false, false, "", "", ""},
        {"control bytes", QStringLiteral("|G4ABC^\x01\x02^^^^^^^^^^IO91WM^^^^^^^^^\r\n"), false, false, "", "", ""},
        {"no callsign", QStringLiteral("|\u00FF\u00E7^^^^^^^^^^^IO91WM^^^^^^^^^\r\n"), false, false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StationLocationValues v;
        QString why;
        // The values are compared even when parsing fails, and each failing row expects empty
        // callsign and locator, so a refused line fills in neither.
        EXPECT_EQ(parseStationLocation(c.text, &v, &why), c.ok) << why.toStdString();
        EXPECT_EQ(v.olderLayout, c.older);
        EXPECT_EQ(v.values[slf::Callsign], QString::fromLatin1(c.callsign));
        EXPECT_EQ(v.values[slf::Locator], QString::fromLatin1(c.locator));
        if (!c.older) {
            EXPECT_EQ(v.values[slf::LoTWName], QString::fromLatin1(c.lotw));
        }
        if (!c.ok) {
            EXPECT_FALSE(why.isEmpty());
        }
    }
}

// A value containing either separator, "|" or "^", makes writeStationLocation return false with a
// reason containing "can not be kept", and no file is created.
TEST(StationLocationFile, SeparatorsInAValueAreRefusedAndNothingIsWritten)
{
    test::TempProgramFolder folder;
    ASSERT_TRUE(folder.seed());
    const QString path = folder.file(QStringLiteral("Logs/G4ABC_G4ABC.slf"));
    for (const char* bad : {"G4|ABC", "G4^ABC"}) {
        StationLocationValues v;
        v.values[0] = QString::fromLatin1(bad);
        QString why;
        EXPECT_FALSE(writeStationLocation(path, v, &why)) << bad;
        EXPECT_TRUE(why.contains(QLatin1String("can not be kept"))) << why.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
}

// CheckSL finds the file from userConfig's LogDatabaseName and the log name; with no file present
// FileName comes back empty. After writing, the QSL Desk key is absent from the file yet CheckSL
// returns it, so it travels through the installed FileSecretStore.
TEST(StationLocationFile, CheckSLReadsTheLoadedDatabasesFileAndTheKeyFromTheSecretStore)
{
    test::TempProgramFolder folder;
    ASSERT_TRUE(folder.seed());
    auto store = std::make_shared<FileSecretStore>(folder.file(QStringLiteral("secrets.dat")));
    SecretStore::install(store);
    userConfig().LogDatabaseName = QStringLiteral("G4ABC.LOG");
    EXPECT_EQ(CheckSL(QString(), QStringLiteral("G4ABC")).FileName, QString());   // no file: all empty

    StationLocationValues v;
    v.values[slf::Callsign] = QStringLiteral("G4ABC/P");
    v.values[slf::Locator] = QStringLiteral("IO91WM");
    v.values[slf::LoTWName] = QStringLiteral("Portable");
    v.values[slf::QslDeskKey] = QStringLiteral("desk-77");
    QString why;
    const QString path = stationLocationPath(userConfig().LogDatabaseName, QStringLiteral("G4ABC"));
    ASSERT_TRUE(writeStationLocation(path, v, &why)) << why.toStdString();
    EXPECT_FALSE(folder.read(QStringLiteral("Logs/G4ABC_G4ABC.slf")).contains("desk-77"));
    const StationLocationFields f = CheckSL(QString(), QStringLiteral("G4ABC"));
    EXPECT_EQ(f.StationCallsign, QStringLiteral("G4ABC/P"));
    EXPECT_EQ(f.Locator, QStringLiteral("IO91WM"));
    EXPECT_EQ(f.LoTWLocation, QStringLiteral("Portable"));
    EXPECT_EQ(f.QslDeskKey, QStringLiteral("desk-77"));
    EXPECT_EQ(f.FileName, QStringLiteral("G4ABC_G4ABC.slf"));
    // Removing the store and resetting the user config keep this test's database name and secrets
    // out of later tests.
    SecretStore::install(nullptr);
    resetUserConfig();
}

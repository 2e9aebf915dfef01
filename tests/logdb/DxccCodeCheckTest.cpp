/*
 * Tests DxccCodeCheck against the Worked table of a log's DXCC.MDB: which rows it lists as
 * problems, how a correction by country changes them, and countryOf, which takes the country out
 * of a listed entry. SetUp makes the G4ABC database and inserts five worked rows, four of which
 * are expected in the list. entries() turns problems(withZero) into their entry strings, in order.
 */
#include "logdb/DxccCodeCheck.h"
#include "logdb/LogDatabase.h"
#include "LogDbTestSupport.h"
#include "platform/db/Database.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class DxccCodeCheckTest : public testing::Test, public test::LogDbFixture {
protected:
    void SetUp() override
    {
        // SetUp returns void, so ASSERT can stop the test here when the database is not made.
        ASSERT_EQ(CreateLogDatabase(QStringLiteral("G4ABC"), true), CreateLogDatabaseResult::Made);
        dxcc = home.file(QStringLiteral("Logs/G4ABC/DXCC.MDB"));
        auto db = Database::open(dxcc);
        const struct {
            const char* country;
            const char* call;
            int code;
        } rows[] = {
            {"FED. REP. OF GERMANY", "DL1ABC", 230}, {"NOWHERE", "XX1A", 999}, {"NOWHERE", "XX2B", 999},
            {"UNKNOWN", "ZZ9Z", 0},                  {"O'BRIEN ISLAND", "OB1X", 998},
        };
        for (const auto& r : rows)
            db->exec(QStringLiteral("INSERT INTO Worked (Country, Callsign, Code) VALUES (?, ?, ?)"),
                     {QString::fromLatin1(r.country), QString::fromLatin1(r.call), r.code});
    }

    QStringList entries(bool withZero)
    {
        QStringList out;
        for (const auto& p : check.problems(withZero))
            out << p.entry();
        return out;
    }

    QString dxcc;
    DxccCodeCheck check;
};

TEST(DxccCodeEntries, CountryIsTheTextBeforeItsFirstBracket)
{
    const struct {
        const char* entry;
        const char* country;
    } cases[] = {
        {"NOWHERE  [ XX1A ] Code [999]", "NOWHERE"},
        {"  [ XX1A ] Code [999]", ""},
        {"NO BRACKET AT ALL ", "NO BRACKET AT ALL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DxccCodeCheck::countryOf(QString::fromLatin1(c.entry)), QString::fromLatin1(c.country)) << c.entry;
}

TEST_F(DxccCodeCheckTest, MissingDatabaseOrFieldIsToldApart)
{
    // A log with no database and an empty name both give NoDatabase.
    EXPECT_EQ(check.open(QStringLiteral("NOLOG")), DxccCodeCheck::Opened::NoDatabase);
    EXPECT_EQ(check.open(QString()), DxccCodeCheck::Opened::NoDatabase);
    EXPECT_EQ(check.open(QStringLiteral("G4ABC")), DxccCodeCheck::Opened::Ok);
}

TEST_F(DxccCodeCheckTest, EachCorrectionChangesOneRow)
{
    ASSERT_EQ(check.open(QStringLiteral("G4ABC")), DxccCodeCheck::Opened::Ok);
    EXPECT_EQ(entries(true), (QStringList{"NOWHERE  [ XX1A ] Code [999]", "NOWHERE  [ XX2B ] Code [999]",
                                          "UNKNOWN  [ ZZ9Z ] Code [0]", "O'BRIEN ISLAND  [ OB1X ] Code [998]"}));
    // Correcting NOWHERE changes only XX1A. The count of code 230 then becomes 2: DL1ABC plus the
    // corrected row.
    ASSERT_TRUE(check.correct(QStringLiteral("NOWHERE"), {QStringLiteral("FED. REP. OF GERMANY"), 230}));
    // The second QSO of the same wrong country is still listed; code 0 too, as no entity has it.
    EXPECT_EQ(entries(false), (QStringList{"NOWHERE  [ XX2B ] Code [999]", "UNKNOWN  [ ZZ9Z ] Code [0]",
                                           "O'BRIEN ISLAND  [ OB1X ] Code [998]"}));
    auto db = Database::open(dxcc, Database::Mode::ReadOnly);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Country || '/' || Code FROM Worked WHERE Callsign = 'XX1A'")).toString(),
              QStringLiteral("FED. REP. OF GERMANY/230"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Worked WHERE Code = 230")).toInt(), 2);
    // A quote in the country is a value like any other.
    ASSERT_TRUE(check.correct(QStringLiteral("O'BRIEN ISLAND"), {QStringLiteral("IRELAND"), 245}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Code FROM Worked WHERE Callsign = 'OB1X'")).toInt(), 245);
}

TEST_F(DxccCodeCheckTest, AnEntryThatCannotBeFoundAgainChangesNothing)
{
    ASSERT_EQ(check.open(QStringLiteral("G4ABC")), DxccCodeCheck::Opened::Ok);
    const QByteArray before = home.read(QStringLiteral("Logs/G4ABC/DXCC.MDB"));
    // An empty country, one not in Worked, and one present but not listed all return false.
    for (const char* country : {"", "ATLANTIS", "FED. REP. OF GERMANY"})
        EXPECT_FALSE(check.correct(QString::fromLatin1(country), {QStringLiteral("IRELAND"), 245})) << country;
    // The check is closed before the file is read back, so the byte comparison sees the file as
    // the check leaves it.
    check.close();
    EXPECT_EQ(home.read(QStringLiteral("Logs/G4ABC/DXCC.MDB")), before);
}

} // namespace

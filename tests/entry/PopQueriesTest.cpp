// The log searches of the shared pop-up menu, run on a real log: which QSOs
// each item's pattern finds for a Tag.
#include "EntryFixture.h"

#include "entry/popups/PopQueries.h"
#include "platform/db/Database.h"

namespace qv::test {
namespace {

// Fills a real log with eight QSOs of entities 223, 227 and 230. The Remarks hold locators and
// IOTA references of various shapes and the QSLIn column has various codes, so each pop-up item's
// query can be judged by the calls it finds.
class PopQueriesTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        path = makeLog();
        // popLogQuery reads the table name from the log context. NothingRunsWithoutALog clears it.
        logContext().LogTableName = QStringLiteral("LOG");
        auto db = Database::open(path);
        const struct {
            const char* call;
            const char* remarks;
            const char* qslIn;
            int code;
            double band;
        } rows[] = {
            {"G4ABC/P", "JO01", "B", 223, 14},        {"G4ABC", "JO01AB IOTA EU-005", "", 223, 7},
            {"G4ABC/M", "JO0", "V", 223, 14},         {"G4XYZ", "JO01X", "DV", 223, 14.2},
            {"F5AAA", "JO12AA nice", nullptr, 227, 14}, {"F5BBB", "IOTA EU005", "Y", 227, 21},
            {"DL1AA", "JN58", "N", 230, 28},          {"DL1BB", "JO99ZZ far", "BV", 230, 14},
        };
        // All values are bound as parameters. A null qslIn becomes a null QVariant, so F5AAA's
        // QSLIn is NULL while G4ABC's is an empty string.
        for (const auto& r : rows)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, Band, Mode, Remarks, QSLIn, Code)"
                                    " VALUES (?, '2024-01-02', '1200', ?, 'SSB', ?, ?, ?)"),
                     {QString::fromLatin1(r.call), r.band, QString::fromLatin1(r.remarks),
                      r.qslIn ? QVariant(QString::fromLatin1(r.qslIn)) : QVariant(), r.code});
    }

    // Runs the query read-only and returns the sorted callsigns it found. An empty query returns
    // the marker "<nothing run>", so a case can tell "ran and found nothing" apart from "ran
    // nothing".
    QStringList found(const LogQuery& q)
    {
        QStringList calls;
        if (q.isEmpty())
            return {QStringLiteral("<nothing run>")};
        auto db = Database::open(path, Database::Mode::ReadOnly);
        QSqlQuery r = db->exec(q.sql, q.binds);
        // The column is found by name, since the column list of each item's query may differ.
        const int col = r.record().indexOf(QStringLiteral("Callsign"));
        while (r.next())
            calls << r.value(col).toString();
        // Sorted so that the query's own ORDER BY does not decide the comparison.
        calls.sort();
        return calls;
    }

    QString path;
};

TEST_F(PopQueriesTest, EachItemFindsWhatItsPatternMeans)
{
    // For entity 223 the QSLIn values are B, empty, V and DV. Confirmed finds the B and DV rows,
    // eConfirmed the V and DV rows, and NotConfirmed the empty and V rows.
    const struct {
        const char* item;
        const char* tag;
        const char* entityTag;
        const char* calls;   // sorted, comma-separated
        const char* title;
    } cases[] = {
        // A portable or mobile call also lists the plain call.
        {"mnuPopLookupLog", "G4ABC/P", "", "G4ABC,G4ABC/P", "G4ABC/P"},
        {"mnuPopLookupLog", "G4ABC/M", "", "G4ABC,G4ABC/M", "G4ABC/M"},
        {"mnuPopLookupLog", "G4ABC", "", "G4ABC", "G4ABC"},
        // A five-character reference also finds it written with a hyphen.
        {"mnuPopLookupIOTALog", "on EU005 today", "", "F5BBB,G4ABC", "EU005"},
        {"mnuPopLookupIOTALog", "no reference", "", "", "{ }"},
        // The square alone or followed by at least two characters.
        {"mnuPopLookUpGridLog", "JO01AB", "", "G4ABC,G4ABC/P", "JO01"},
        // The field followed by two digits, alone or followed by two characters.
        {"mnuPopLookupGridFieldLog", "JO01AB", "", "F5AAA,G4ABC,G4ABC/P,DL1BB", "JO##"},
        {"mnuPopLookupLogDXCC", "223", "", "G4ABC,G4ABC/M,G4ABC/P,G4XYZ", ""},
        {"mnuPopLookupConfirmed", "223", "", "G4ABC/P,G4XYZ", ""},
        {"mnuPopLookupAnyConfirmed", "223", "", "G4ABC/M,G4ABC/P,G4XYZ", ""},
        {"mnuPopLookupNotConfirmed", "223", "", "G4ABC,G4ABC/M", ""},
        {"mnuPopLookupeConfirmed", "223", "", "G4ABC/M,G4XYZ", ""},
        {"mnuPopLookupNoteConfirmed", "227", "", "F5AAA,F5BBB", ""},
        {"mnuPopLookupNothingConfirmed", "227", "", "F5AAA", ""},
        {"mnuPopLookupNothingConfirmed", "223", "", "G4ABC", ""},
        {"mnuPopLookupLogDXCCBand", "14.2", "223", "G4ABC/M,G4ABC/P,G4XYZ", ""},
        // A Tag that is not an entity number (the WAE window's prefixes) runs nothing.
        {"mnuPopLookupLogDXCC", "IT9", "", "<nothing run>", ""},
        {"mnuPopLookupConfirmed", "", "", "<nothing run>", ""},
        {"mnuPopLookupLogDXCCBand", "14.2", "GM/s", "<nothing run>", ""},
        {"mnuPopLookupLog", "", "", "<nothing run>", ""},
        // A quote or a wildcard in a Tag is a value, never SQL.
        {"mnuPopLookupLog", "G4ABC' OR '1'='1", "", "", "G4ABC' OR '1'='1"},
        {"mnuPopLookupLog", "F5*", "", "F5AAA,F5BBB", "F5*"},
        {"mnuPopLookupLog", "[G", "", "", "[G"},
    };
    // Worked grid case: the tag JO01AB gives the title JO01 and finds "JO01" and "JO01AB …", but
    // not "JO01X" with its single extra character, nor "JO0".
    for (const auto& c : cases) {
        const LogQuery q = popLogQuery(QString::fromLatin1(c.item), QString::fromLatin1(c.tag),
                                       QString::fromLatin1(c.entityTag));
        // Empty parts are skipped, so an empty calls string expects an empty list.
        QStringList expected = QString::fromLatin1(c.calls).split(QLatin1Char(','), Qt::SkipEmptyParts);
        expected.sort();
        EXPECT_EQ(found(q), expected) << c.item << " " << c.tag;
        // The title is checked only when a query was built, since an empty query carries none.
        if (!q.isEmpty()) {
            EXPECT_EQ(q.title, QString::fromLatin1(c.title)) << c.item << " " << c.tag;
        }
    }
}

TEST_F(PopQueriesTest, NothingRunsWithoutALog)
{
    logContext().LogTableName.clear();
    // Without a log table name, no query is built at all.
    EXPECT_TRUE(popLogQuery(QStringLiteral("mnuPopLookupLog"), QStringLiteral("G4ABC")).isEmpty());
}

TEST_F(PopQueriesTest, SortDirectionFollowsTheSetting)
{
    userConfig().options.LookupSortDirection = QStringLiteral("DESC");
    EXPECT_TRUE(popLogQuery(QStringLiteral("mnuPopLookupLog"), QStringLiteral("G4ABC")).sql.contains(
        QStringLiteral("ORDER BY CALLSIGN COLLATE NOCASE DESC")));
    // A setting that is not a sort direction does not reach the SQL text. The order falls back to
    // ASC.
    userConfig().options.LookupSortDirection = QStringLiteral("; DROP TABLE LOG");
    EXPECT_TRUE(popLogQuery(QStringLiteral("mnuPopLookupLog"), QStringLiteral("G4ABC")).sql.contains(
        QStringLiteral("ORDER BY CALLSIGN COLLATE NOCASE ASC")));
}

} // namespace
} // namespace qv::test

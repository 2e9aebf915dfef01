// The grid-square window's shared filter run on a real register file: rows,
// distinct-square count and field list for each status, band, mode and
// propagation choice, and the status line.
#include "VhfRegisterFixture.h"

#include "registers/vhf/GridSquareFilter.h"

namespace qv::test {
namespace {

// Eight rows with locator, call, date, band, mode, propagation, card flag and electronic flag (-1
// set, 0 not). JO01 is on 144 three times in different modes, and G4AAG is the only HF row (14
// MHz).
class GridFilter : public VhfRegisterTest {
protected:
    void SetUp() override
    {
        VhfRegisterTest::SetUp();
        add({
            {"JO01", "G4AAA", "2024-05-01", 144, "SSB", "TR", 0, 0},
            {"JO01", "G4AAB", "2024-05-02", 144, "CW", "TR", -1, 0},
            {"JO01", "G4AAC", "2024-05-03", 144, "FT8 ", "ES", 0, -1},
            {"JO02", "G4AAD", "2024-05-04", 144, "FM", "TR", -1, -1},
            {"IO91", "G4AAE", "2024-05-05", 144, "SSB", "AU", 0, 0},
            {"IO91", "G4AAF", "2024-05-06", 50, "SSB", "ES", -1, 0},
            {"JN18", "F4AAA", "2024-05-07", 432, "CW", "TR", 0, -1},
            {"JO01", "G4AAG", "2024-05-08", 14, "SSB", "F2", 0, 0},
        });
    }
    // Runs the filter's distinct-square count with its bound values and reads a single number.
    qint64 count(const GridSquareFilter& f) const
    {
        const BoundSql q = f.locatorCountQuery();
        return db_->scalar(q.text, q.binds).toLongLong();
    }
    // Lists callsigns in the order the query returns them, so each expected string also checks the
    // sort order.
    QString rows(const GridSquareFilter& f) const
    {
        const BoundSql q = f.rowQuery();
        QStringList out;
        QSqlQuery r = db_->exec(q.text, q.binds);
        while (r.next())
            out << r.value(2).toString();   // Callsign (rowid first)
        return out.join(QLatin1Char(' '));
    }
    // Field list for the given status, read as one column of space-separated results.
    QString fields(const GridSquareFilter& f, const QString& status) const
    {
        const BoundSql q = f.fieldListQuery(status);
        return column(q.text, q.binds);
    }
};

// One status choice: the selected field, the expected callsigns in order, the distinct square
// count, and the field list, where "*" stands for the full 18 x 18 list.
struct StatusCase {
    const char* status;
    const char* field;
    const char* calls;
    qint64 squares;
    const char* fieldList;
};

// With band 144, "Worked" on JO gives the four JO rows (G4AAG at 14 MHz is left out) and two
// squares, JO01 and JO02. "ALL" also takes IO91, which sorts first under Band, Locator, giving
// three squares and all 324 fields. QSL-exclusive keeps only G4AAB: card set, electronic flag
// clear. Field IO on 144 gives only G4AAE, because G4AAF is on 50.
TEST_F(GridFilter, EachStatusSelectsItsRowsCountsDistinctSquaresAndListsFields)
{
    const StatusCase cases[] = {
        {"Worked", "JO", "G4AAA G4AAB G4AAC G4AAD", 2, "IO JO"},
        {"ALL", "JO", "G4AAE G4AAA G4AAB G4AAC G4AAD", 3, "*"},
        {"Confirmed", "JO", "G4AAB G4AAC G4AAD", 2, "JO"},
        {"QSLConfirmed", "JO", "G4AAB G4AAD", 2, "JO"},
        {"QSLConfirmedExclusive", "JO", "G4AAB", 1, "JO"},
        {"eConfirmed", "JO", "G4AAC G4AAD", 2, "JO"},
        {"eConfirmedExclusive", "JO", "G4AAC", 1, "JO"},
        {"Worked/Not Confirmed", "JO", "G4AAA", 1, "IO"},
        {"Worked", "IO", "G4AAE", 1, "IO JO"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.status);
        GridSquareFilter f;
        f.band = GridBandClause::forChoice(QStringLiteral("144"));
        f.SelectedField = QString::fromLatin1(c.field);
        f.StatusFilter = QString::fromLatin1(c.status);
        EXPECT_EQ(rows(f), QString::fromLatin1(c.calls));
        EXPECT_EQ(count(f), c.squares);
        const QString list = fields(f, f.StatusFilter);
        // The full list is the 324 fields of an 18 x 18 map, so only its size is checked.
        if (QString::fromLatin1(c.fieldList) == QLatin1String("*"))
            EXPECT_EQ(list.split(QLatin1Char(' ')).size(), 324);
        else
            EXPECT_EQ(list, QString::fromLatin1(c.fieldList));
    }
}

// A band range instead of a named choice: JO01 appears on three rows but counts once.
TEST_F(GridFilter, ThreeRowsOfOneSquareCountOnce)
{
    GridSquareFilter f;
    f.band = GridBandClause::between(144, 148);
    f.SelectedField = QStringLiteral("JO");
    f.StatusFilter = QStringLiteral("Worked");
    EXPECT_EQ(rows(f).split(QLatin1Char(' ')).size(), 4);
    EXPECT_EQ(count(f), 2);   // JO01 on three modes, JO02
}

// A band combo choice and the callsigns it selects, in date order.
struct BandCase {
    const char* choice;
    const char* calls;
};

// "ALL VHF" drops only the 14 MHz row, "ALL HF" keeps only that row, and an empty choice applies
// no band condition. Sorting by Date puts F4AAA (05-07) before G4AAG (05-08).
TEST_F(GridFilter, BandChoicesAndTheOpeningClause)
{
    const BandCase cases[] = {
        {"ALL VHF", "G4AAA G4AAB G4AAC G4AAD G4AAE G4AAF F4AAA"},
        {"ALL HF", "G4AAG"},
        {"", "G4AAA G4AAB G4AAC G4AAD G4AAE G4AAF F4AAA G4AAG"},
        {"50", "G4AAF"},
        {"432", "F4AAA"},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.choice);
        GridSquareFilter f;
        f.band = GridBandClause::forChoice(QString::fromLatin1(c.choice));
        f.StatusFilter = QStringLiteral("ALL");
        f.SelectedField = QStringLiteral("*");
        f.sortBy(QStringLiteral("Date"));
        EXPECT_EQ(rows(f), QString::fromLatin1(c.calls));
    }
    // The opening on an HF band without "Include HF": "= 50".
    GridSquareFilter f;
    // A plain equality clause on 50 selects the one 50 MHz row.
    f.band = GridBandClause::equal(50);
    f.StatusFilter = QStringLiteral("ALL");
    EXPECT_EQ(rows(f), QStringLiteral("G4AAF"));
}

// "cw" in lower case still finds both CW rows. Adding TR keeps them, since both are TR. With all
// modes and TR, the four TR rows on VHF come back in Band, Locator order, so 432 comes last.
TEST_F(GridFilter, ModeAndPropagationChoicesOnlyAddTheirConditions)
{
    GridSquareFilter f;
    f.band = GridBandClause::forChoice(QStringLiteral("ALL VHF"));
    f.SelectedField = QStringLiteral("*");
    f.StatusFilter = QStringLiteral("ALL");
    f.chooseMode(QStringLiteral("DIGI MODES"));
    EXPECT_EQ(rows(f), QStringLiteral("G4AAC"));   // only the mode stored with its trailing blank
    f.chooseMode(QStringLiteral("cw"));
    EXPECT_EQ(rows(f), QStringLiteral("G4AAB F4AAA"));
    f.chooseProp(QStringLiteral("TR"));
    EXPECT_EQ(rows(f), QStringLiteral("G4AAB F4AAA"));
    f.chooseMode(QStringLiteral("ALL MODES"));
    EXPECT_EQ(rows(f), QStringLiteral("G4AAA G4AAB G4AAD F4AAA"));
    // Under each status the propagation adds its condition to the same queries.
    for (const QString& s : GridSquareFilter::statusFilters()) {
        SCOPED_TRACE(s.toStdString());
        f.StatusFilter = s;
        GridSquareFilter all = f;
        all.chooseProp(QStringLiteral("ALL PROP"));
        EXPECT_LE(count(f), count(all));
        EXPECT_TRUE(f.rowQuery().text.contains(QStringLiteral("jet_like(Prop, ?)")));
        EXPECT_FALSE(all.rowQuery().text.contains(QStringLiteral("jet_like(Prop")));
    }
}

// Combo and field texts that look like SQL reach the database only as bound values. No row matches
// them, and the table still holds all eight rows afterwards.
TEST_F(GridFilter, ValuesFromTheCombosAreBoundNeverWrittenIntoTheQuery)
{
    GridSquareFilter f;
    f.band = GridBandClause::forChoice(QStringLiteral("144"));
    f.chooseMode(QStringLiteral("SSB\" OR 1=1 --"));
    f.chooseProp(QStringLiteral("x'; DROP TABLE Worked; --"));
    f.SelectedField = QStringLiteral("J'");
    for (const BoundSql& q : {f.rowQuery(), f.locatorCountQuery(), f.fieldListQuery(QStringLiteral("Worked"))}) {
        EXPECT_FALSE(q.text.contains(QStringLiteral("DROP")));
        EXPECT_FALSE(q.text.contains(QStringLiteral("1=1")));
    }
    EXPECT_EQ(rows(f), QString());
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM Worked")), QStringLiteral("8"));
}

// The default order is Band, Locator. Each accepted click puts the clicked column first and the
// previous first column second. A name that is not a column returns false and leaves the order
// unchanged.
TEST_F(GridFilter, HeaderClicksKeepTheClickedColumnFirstAndThePreviousSecond)
{
    GridSquareFilter f;
    EXPECT_EQ(f.sortText(), QStringLiteral("Band, Locator"));
    EXPECT_TRUE(f.sortBy(QStringLiteral("Callsign")));
    EXPECT_EQ(f.sortText(), QStringLiteral("Callsign, Band"));
    EXPECT_TRUE(f.sortBy(QStringLiteral("Date")));
    EXPECT_EQ(f.sortText(), QStringLiteral("Date, Callsign"));
    EXPECT_FALSE(f.sortBy(QStringLiteral("Band; DROP TABLE Worked")));
    EXPECT_EQ(f.sortText(), QStringLiteral("Date, Callsign"));
}

// The line reads the default status "Worked", shows "*" as ALL, and takes the MHz text from
// bandText. With no propagation chosen, nothing appears before "Prop.".
TEST_F(GridFilter, StatusLineNamesTheFilterAndTheSortOrder)
{
    GridSquareFilter f;
    f.SelectedField = QStringLiteral("JO");
    f.bandText = QStringLiteral("144");
    f.chooseMode(QStringLiteral("ALL MODES"));
    EXPECT_EQ(f.statusLine(2), QStringLiteral("Worked:  2 Locator from Field: JO on 144 MHz  ALL Mode  Prop.  Sort Order: "
                                              "Band, Locator"));
    f.SelectedField = QStringLiteral("*");
    f.chooseMode(QStringLiteral("CW"));
    f.chooseProp(QStringLiteral("ES"));
    EXPECT_EQ(f.statusLine(0), QStringLiteral("Worked:  0 Locator from Field: ALL on 144 MHz  CW Mode ES Prop.  Sort Order: "
                                              "Band, Locator"));
}

} // namespace
} // namespace qv::test

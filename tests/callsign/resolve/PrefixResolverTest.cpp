// The prefix-database resolver on small in-memory tables.
#include "callsign/PrefixCallNormaliser.h"
#include "callsign/PrefixPanelSearch.h"
#include "callsign/PrefixTable.h"
#include "callsign/PrefixResolver.h"
#include "callsign/PrefixState.h"
#include "callsign/CountryNameByCode.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Every record made here shares CQ zone 14, ITU zone 27, continent EU and status DXCC, so tests
// that read those fields cannot tell records apart. By default a record has PLen 0 (any call
// length), is valid from 1945-11-15 to 9999-12-31 and has no time offset.
PrefixRecord rec(const char* px, int code, const char* country, int plen = 0, QDate from = QDate(1945, 11, 15),
                 QDate to = QDate(9999, 12, 31), std::optional<double> tz = std::nullopt)
{
    PrefixRecord r;
    r.PX = QString::fromLatin1(px);
    r.Code = code;
    r.Country = QString::fromLatin1(country);
    r.PLen = plen;
    r.Date = from;
    r.DelDate = to;
    r.CQZ = QStringLiteral("14");
    r.ITUZ = QStringLiteral("27");
    r.Continent = QStringLiteral("EU");
    r.Status = QStringLiteral("DXCC");
    // Only the K records get an offset (-5.0). ByCodeAndFields reads it back for K1AW as -300, so
    // the hours come out as minutes.
    r.TimeOffset = tz;
    return r;
}

// The pairs here each drive one case of ResolvesCallsAtTheirDates. KG4 with PLen 5 matches only
// five-character calls, so KG4AB gives 105 while KG4ABC and KG4A fall back to K. DL and PJ2 each
// switch entity at a date. The two YU records overlap from 2000, where the later start must win.
// TO5X is a whole-call record valid only in January 2015.
std::shared_ptr<PrefixTable> sampleTables()
{
    std::vector<PrefixRecord> v = {
        rec("K", 291, "United States", 0, {1945, 11, 15}, {9999, 12, 31}, -5.0),
        rec("K", 291, "United States", 99, {1945, 11, 15}, {9999, 12, 31}, -5.0),
        rec("W", 291, "United States"),
        rec("N", 291, "United States"),
        rec("KG4", 105, "Guantanamo Bay", 5),
        rec("KG4", 105, "Guantanamo Bay", 99),
        rec("KH6", 110, "Hawaii"),
        rec("G", 223, "England"),
        rec("G", 223, "England", 99),
        rec("F", 227, "France"),
        rec("TO", 227, "France"),
        rec("FR", 453, "Reunion"),
        rec("VK", 150, "Australia"),
        rec("LU", 100, "Argentina"),
        rec("EA8", 29, "Canary Islands"),
        rec("DL", 230, "Fed. Rep. of Germany", 0, {1973, 9, 17}),
        rec("DL", 81, "Germany", 0, {1945, 11, 15}, {1973, 9, 16}),
        rec("PJ2", 85, "Netherlands Antilles", 0, {1945, 11, 15}, {2010, 10, 9}),
        rec("PJ2", 517, "Curacao", 0, {2010, 10, 10}),
        rec("YU", 296, "Serbia"),
        rec("YU", 999, "Newer Serbia", 0, {2000, 1, 1}),
        // Whole-call exceptions (UserCallsigns): PLen is the call's length.
        rec("4U1ITU", 117, "ITU HQ", 6),
        rec("TO5X", 63, "French Guiana", 4, {2015, 1, 1}, {2015, 1, 31}),
    };
    // A shared pointer, because the fixture hands the table to the global prefixState that the
    // table-less Func_Prefix and the panel functions read.
    return std::make_shared<PrefixTable>(std::move(v));
}

// Noon on a day when every undated record is valid and no dated one switches.
const QDateTime k2020(QDate(2020, 6, 1), QTime(12, 0));

// Each test gets a fresh sample table in the global state, so a test that swaps or resets the
// table cannot leak into the next.
class PrefixResolverTest : public ::testing::Test {
protected:
    void SetUp() override { prefixState().PrefixRecordset = sampleTables(); prefixState().PrefixFieldCount = 30; }
    // The display is reset as well, because tests store lambdas in it that capture their own
    // locals (ShowContryData, setCountryRemark). Those lambdas must not be called after the test
    // returns.
    void TearDown() override { prefixState().PrefixRecordset.reset(); prefixState().display = CountryDisplay(); }
};

} // namespace

TEST(PrefixNormaliser, SuffixesAndSlashes)
{
    struct Case {
        const char* in;
        const char* call;
        const char* key;  // "" when no special key is formed
        const char* remark;
        // In these cases stop is true only for /MM and /AM. There the call keeps its suffix and,
        // as StationRemarksAndNotes shows, nothing is found.
        bool stop;
    };
    // Worked cases of the digit and slash rules. "W1ZZ/4" moves the new digit into the call
    // (W4ZZ), and "S51ZZ/2" replaces the last digit (S52ZZ). "ABC/3" has no digit, so the digit is
    // appended. "W1ZZ/KH6" resolves as KH6 with key W1/KH6 from the home call's part up to its
    // digit. "DL1ZZ/12" keeps the call and forms the key DL/12 with the digit dropped.
    const Case cases[] = {
        {"W1AW/P", "W1AW", "", "Portable Station", false},
        {"W1AW/M", "W1AW", "", "Mobile Station", false},
        {"G4ZZ/B", "G4ZZ", "", "Beacon", false},
        {"FR5AB/J", "J", "FR/J", "", false},          // an FR callsign keeps its /J
        {"G4ZZ/J", "G4ZZ", "", "Scout JOTA ('Jamboree On The Air') Station", false},
        {"VK2AB/LH", "VK2AB", "", "Lighthouse Operation", false}, // kept to the slash rule, which drops it
        {"G4ZZ/LH", "G4ZZ", "", "Lighthouse Operation", false},
        {"LU1ZZ/D", "LU1ZZ", "", "", false},
        {"W1ZZ/R", "W1ZZ", "", "", false},
        {"G4ZZ/R", "G4ZZ", "", "", false},           // kept to the slash rule, which drops it
        {"F5ZZ/P75", "F5ZZ", "", "French Dept.75", false},
        {"W1ZZ/4", "W4ZZ", "", "", false},
        {"S51ZZ/2", "S52ZZ", "", "", false},
        {"ABC/3", "ABC3", "", "", false},
        {"G4ZZ/P5", "G5ZZ", "", "", false},
        {"KH6/W1ZZ", "KH6", "", "", false},
        {"W1ZZ/KH6", "KH6", "W1/KH6", "", false},
        {"DL1ZZ/OE", "OE", "DL/OE", "", false},
        {"DL1ZZ/12", "DL1ZZ", "DL/12", "", false},
        {"G4ZZ/P/EA8", "EA8", "G4/EA8", "", false},
        {"W1AW/QRPP", "W1AW", "", "QRP", false},
        {"W1AW/MM", "W1AW/MM", "", "Maritime Mobile Station", true},
        {"W1AW/AM", "W1AW/AM", "", "Aeronautical Mobile Station", true},
        {"DL1ZZ/LGT", "DL1ZZ", "", "Lighthouse Operation", false},
    };
    for (const Case& c : cases) {
        const PrefixNormalised n = normalisePrefixCall(QString::fromLatin1(c.in));
        SCOPED_TRACE(c.in);
        EXPECT_EQ(n.call, QLatin1String(c.call));
        // key is compared only when keyFormed is set, so a stale key left in an unformed result
        // does not fail the test.
        EXPECT_EQ(n.keyFormed ? n.key : QString(), QLatin1String(c.key));
        EXPECT_EQ(n.stationRemark, QLatin1String(c.remark));
        EXPECT_EQ(n.stop, c.stop);
    }
    // /QRP fills stationTypeNote rather than stationRemark, unlike /QRPP, whose remark in the
    // table above is "QRP".
    const PrefixNormalised qrp = normalisePrefixCall(QStringLiteral("W1ZZ/QRP"));
    EXPECT_EQ(qrp.call, QStringLiteral("W1ZZ"));
    EXPECT_EQ(qrp.stationTypeNote, QStringLiteral("QRP (low power) Station"));
}

TEST_F(PrefixResolverTest, ResolvesCallsAtTheirDates)
{
    struct Case {
        const char* call;
        QDate day;
        int code;  // 0: not found
    };
    const Case cases[] = {
        {"W1AW", {2020, 6, 1}, 291},
        {"w1aw/p", {2020, 6, 1}, 291},       // lower case
        {"  W1AW  ", {2020, 6, 1}, 291},     // blanks around
        {"KG4AB", {2020, 6, 1}, 105},        // 5 characters: the KG4 record of PLen 5
        {"KG4ABC", {2020, 6, 1}, 291},       // 6 characters: on to K
        {"KG4A", {2020, 6, 1}, 291},
        {"W1ZZ/KH6", {2020, 6, 1}, 110},
        {"KH6/W1ZZ", {2020, 6, 1}, 110},
        {"W1ZZ/4", {2020, 6, 1}, 291},
        {"DL1ABC", {1970, 1, 1}, 81},        // before the split of Germany's entity
        {"DL1ABC", {2000, 1, 1}, 230},
        {"PJ2AB", {2000, 1, 1}, 85},         // the older record ended 2010-10-09
        {"PJ2AB", {2011, 1, 1}, 517},
        {"YU1AB", {2020, 6, 1}, 999},        // two valid records: the newer start wins
        {"TO5X", {2015, 1, 15}, 63},         // inside the exception's window
        {"TO5X", {2015, 1, 31}, 63},         // its last day counts
        {"TO5X", {2015, 2, 15}, 227},        // after it: the prefix
        {"TO5X", {2014, 12, 31}, 227},       // before it
        {"4U1ITU", {2020, 6, 1}, 117},
        {"DL1ZZ/EA8", {2020, 6, 1}, 29},
        {"FR5AB", {2020, 6, 1}, 453},
        {"/P", {2020, 6, 1}, 0},             // only a suffix
        {"123", {2020, 6, 1}, 0},            // digits only
        {"", {2020, 6, 1}, 0},
        {"ABCDEFGHIJKLMNOPQ", {2020, 6, 1}, 0},
        {"W1AW/P/KH6/QRP", {2020, 6, 1}, 291}, // the first part is the shorter one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The time is 23:30, so the case "TO5X on 2015-01-31" shows that an end date counts for
        // the whole day and not only up to midnight.
        const CountryInfo r = Func_Prefix(QString::fromLatin1(c.call), QDateTime(c.day, QTime(23, 30)), 0, false, {});
        EXPECT_EQ(r.Found, c.code != 0);
        EXPECT_EQ(r.Found2, c.code != 0);
        EXPECT_EQ(r.Code, c.code);
        // The callsign is echoed exactly as passed, lower case and surrounding blanks included.
        EXPECT_EQ(r.Callsign, QLatin1String(c.call));
    }
}

TEST_F(PrefixResolverTest, RefusedCallsGiveAnEmptyRecord)
{
    // Each call here is refused before any lookup: Found is false and Country is empty, yet
    // Callsign still carries the input.
    for (const char* call : {"CQ", "cq", "TEST", "TEST1", "W1?W"}) {
        SCOPED_TRACE(call);
        const CountryInfo r = Func_Prefix(QString::fromLatin1(call), k2020, 0, false, {});
        EXPECT_FALSE(r.Found);
        EXPECT_TRUE(r.Country.isEmpty());
        EXPECT_TRUE(r.StationRemark.isEmpty());
        EXPECT_EQ(r.Callsign, QLatin1String(call));
    }
}

TEST_F(PrefixResolverTest, StationRemarksAndNotes)
{
    // /MM keeps the suffix in the call, so no prefix matches. The remark still reaches the empty
    // record.
    CountryInfo r = Func_Prefix(QStringLiteral("W1AW/MM"), k2020, 0, false, {});
    EXPECT_FALSE(r.Found);
    EXPECT_EQ(r.StationRemark, QStringLiteral("Maritime Mobile Station"));

    r = Func_Prefix(QStringLiteral("G4ZZ/P"), k2020, 0, false, {});
    EXPECT_EQ(r.Code, 223);
    EXPECT_EQ(r.StationRemark, QStringLiteral("Portable Station"));

    r = Func_Prefix(QStringLiteral("F5ZZ/P75"), k2020, 0, false, {});
    EXPECT_EQ(r.Code, 227);
    EXPECT_EQ(r.StationRemark, QStringLiteral("French Dept.75"));

    // "/MM" after a longer call: the note goes to the remark of the not-found record.
    r = Func_Prefix(QStringLiteral("DL1ZZ/MM"), k2020, 0, false, {});
    EXPECT_FALSE(r.Found);
    EXPECT_EQ(r.StationRemark, QStringLiteral("Maritime Mobile Station"));

    r = Func_Prefix(QStringLiteral("W1ZZ/QRP"), k2020, 0, false, {});
    EXPECT_EQ(r.Code, 291);
    // The QRP note goes only to the shared state, which a caller has to read separately from the
    // returned record.
    EXPECT_EQ(prefixState().StationTypeNote, QStringLiteral("QRP (low power) Station"));
    EXPECT_TRUE(r.StationRemark.isEmpty()); // the note is not copied into a found record
}

TEST_F(PrefixResolverTest, SpecialKeyIsTriedFirst)
{
    // Both records could serve W1ZZ/KH6. Getting 998 proves that the key W1/KH6, formed by the
    // normaliser, is looked up before the plain KH6 prefix.
    std::vector<PrefixRecord> v = {rec("KH6", 110, "Hawaii"), rec("W1/KH6", 998, "Key record")};
    prefixState().PrefixRecordset = std::make_shared<PrefixTable>(std::move(v));
    EXPECT_EQ(Func_Prefix(QStringLiteral("W1ZZ/KH6"), k2020, 0, false, {}).Code, 998);
}

TEST_F(PrefixResolverTest, ByCodeAndFields)
{
    // With a nonzero code and the flag true, the entity is taken by code and the call is ignored:
    // W1AW yields England (223), and so does an empty call.
    CountryInfo r = Func_Prefix(QStringLiteral("W1AW"), k2020, 223, true, {});
    EXPECT_TRUE(r.Found);
    EXPECT_EQ(r.Code, 223);
    EXPECT_FALSE(r.CodeDiffers);

    r = Func_Prefix(QString(), k2020, 223, true, {});
    EXPECT_EQ(r.Code, 223);

    // Code 0 with the flag true finds nothing, even though W1AW alone would resolve.
    r = Func_Prefix(QStringLiteral("W1AW"), k2020, 0, true, {});
    EXPECT_FALSE(r.Found);

    r = Func_Prefix(QStringLiteral("K1AW"), k2020, 0, false, {});
    EXPECT_TRUE(r.CodeDiffers);
    EXPECT_EQ(r.Country, QStringLiteral("United States"));
    EXPECT_EQ(r.CQZone, QStringLiteral("14"));
    EXPECT_EQ(r.ITUZone, QStringLiteral("27"));
    EXPECT_EQ(r.Status, QStringLiteral("DXCC"));
    EXPECT_FLOAT_EQ(r.LocalTimeOffset, -300.f);
    EXPECT_TRUE(prefixState().display.localtimeVisible);
    EXPECT_EQ(prefixState().display.Label5Caption, QStringLiteral("ITU Zone"));
    // The shared current record is the one found, for the country panel.
    ASSERT_NE(prefixState().PrefixRecordset->current(), nullptr);
    EXPECT_EQ(prefixState().PrefixRecordset->current()->PX, QStringLiteral("K"));
}

TEST_F(PrefixResolverTest, ZoneOverrideFromRemarks)
{
    struct Case {
        const char* remarks;
        const char* zone;
    };
    // "waz=05" becomes "5" because the digits are parsed as a number. A non-numeric value gives
    // "0", and so does 60, although GetWAZFromRemarks itself returns 40 for "waz=40".
    const Case cases[] = {{"", "14"}, {"worked waz=05 ok", "5"}, {"WAZ=12", "12"}, {"waz=ab", "0"}, {"waz=60", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remarks);
        EXPECT_EQ(Func_Prefix(QStringLiteral("G4ZZ"), k2020, 0, false, QString::fromLatin1(c.remarks)).CQZone,
                  QLatin1String(c.zone));
    }
    EXPECT_EQ(GetWAZFromRemarks(QStringLiteral("none")), 0);
    EXPECT_EQ(GetWAZFromRemarks(QStringLiteral("waz=40")), 40);
}

TEST_F(PrefixResolverTest, NoDatabaseFindsNothing)
{
    // Without a table, name lookup fails too, even for a code the sample table holds.
    prefixState().PrefixRecordset.reset();
    const CountryInfo r = Func_Prefix(QStringLiteral("W1AW"), k2020, 0, false, {});
    EXPECT_FALSE(r.Found);
    EXPECT_EQ(GetCountryNameByCode(291), QString());
}

TEST_F(PrefixResolverTest, NameByCode)
{
    EXPECT_EQ(GetCountryNameByCode(223), QStringLiteral("England"));
    EXPECT_EQ(GetCountryNameByCode(4242), QString());
}

TEST_F(PrefixResolverTest, PanelSplitAndSearch)
{
    PrefixState& st = prefixState();
    // Stripprefix keeps the full call, a base made from the home call's letters plus the slash
    // part ("W/KH6"), and the slash part cut to three, two and one characters.
    Stripprefix(QStringLiteral("W1ZZ/KH6"));
    EXPECT_EQ(st.PrefixCandidateFull, QStringLiteral("W1ZZ/KH6"));
    EXPECT_EQ(st.PrefixCandidateBase, QStringLiteral("W/KH6"));
    EXPECT_EQ(st.PrefixCandidate4, QStringLiteral("KH6"));
    EXPECT_EQ(st.PrefixCandidate3, QStringLiteral("KH"));
    EXPECT_EQ(st.PrefixCandidate2, QStringLiteral("K"));

    int shown = 0;
    QString shownPx;
    st.display.ShowContryData = [&] {
        ++shown;
        shownPx = st.PrefixRecordset->current()->PX;
    };
    // The search shows the longest candidate that matches (KH6), calls ShowContryData once, and
    // then clears the candidates, so Stripprefix must run again before the next search.
    SearchPrefix(QDate(2020, 6, 1));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shownPx, QStringLiteral("KH6"));
    EXPECT_TRUE(st.PrefixCandidate4.isEmpty());
    EXPECT_TRUE(st.PrefixCandidateFull.isEmpty());

    // Without a slash prefix, /P goes to the note and the candidates come from the base's first
    // three, two and one characters.
    Stripprefix(QStringLiteral("G4ABC/P"));
    EXPECT_EQ(st.StationTypeNote, QStringLiteral("Portable Station"));
    EXPECT_EQ(st.PrefixCandidateBase, QStringLiteral("G4ABC"));
    EXPECT_EQ(st.PrefixCandidate4, QStringLiteral("G4A"));
    EXPECT_EQ(st.PrefixCandidate3, QStringLiteral("G4"));
    EXPECT_EQ(st.PrefixCandidate2, QStringLiteral("G"));

    Stripprefix(QStringLiteral("SV1AB/A"));
    EXPECT_TRUE(st.StationTypeNote.isEmpty()); // no /A rule for SV

    // Not found: the note goes to the remark label.
    QString remark;
    st.display.setCountryRemark = [&](const QString& t) { remark = t; };
    // QQ matches no record, so the search shows no country and passes the /M note to
    // setCountryRemark instead.
    Stripprefix(QStringLiteral("QQ9QQ/M"));
    SearchPrefix(QDate(2020, 6, 1));
    EXPECT_EQ(remark, QStringLiteral("Mobile Station"));

    Stripprefix(QStringLiteral("G4ZZ/MM"));
    EXPECT_EQ(st.StationTypeNote, QStringLiteral("Maritime Mobile Station"));
    // For /MM the base stays empty, so a following search has nothing to look up.
    EXPECT_TRUE(st.PrefixCandidateBase.isEmpty());
}

TEST_F(PrefixResolverTest, PanelSearchHasNoEndDateTest)
{
    // Among records begun by the date the newest start wins, ended or not.
    PrefixState& st = prefixState();
    QString country;
    st.display.ShowContryData = [&] { country = st.PrefixRecordset->current()->Country; };
    // Stripprefix is repeated before each search because SearchPrefix clears the candidates. At
    // 2000 the Curacao record has not begun, so the ended Netherlands Antilles record is shown. At
    // 2020 the newer start wins.
    Stripprefix(QStringLiteral("PJ2AB"));
    SearchPrefix(QDate(2000, 1, 1));
    EXPECT_EQ(country, QStringLiteral("Netherlands Antilles"));
    Stripprefix(QStringLiteral("PJ2AB"));
    SearchPrefix(QDate(2020, 1, 1));
    EXPECT_EQ(country, QStringLiteral("Curacao"));
}

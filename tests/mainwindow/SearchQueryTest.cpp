// The query builder's SQL: one condition per field, the joining of up to three,
// and the date and band values, under a decimal-comma locale.
#include "mainwindow/SearchQuery.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Fixture that makes German (Germany) the default QLocale for each test and restores the earlier
// default afterwards. Band criteria such as "14,2" are therefore read under a locale whose decimal
// sign is a comma, as well as "14.2".
class SearchQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QLocale() returns the current default, so the copy must be taken before setDefault
        // changes it; TearDown hands it back so later tests run under the locale they started
        // with.
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(saved_); }
    QLocale saved_;
};

// Shortcut for a single condition: converts the field and criterion to QString and calls
// GenerateSQL with a fixed "AND" connector, passing only the date operator through.
QString gen(const char* field, const char* criterion, int dateOp = 0)
{
    QString c = QString::fromUtf8(criterion);
    return GenerateSQL(QString::fromUtf8(field), c, QStringLiteral("AND"), 1, 0, dateOp);
}

// Date reader handed to buildSearchQuery with dd/mm/yyyy as the operator's format; the last test
// shows the same call also accepts the ISO form "2026-12-14".
QDate isoOrDmy(const QString& t) { return readOperatorDate(t, QStringLiteral("dd/mm/yyyy")); }

} // namespace

// Each row gives field, criterion, date operator and expected SQL. An empty criterion gives an
// empty string, and Callsign becomes a prefix LIKE with a trailing "*" and doubled quotes. Date
// uses operator 1 for "=", 2 for ">=" and 3 for "<=", and gives nothing with 0. Band takes either
// decimal sign: 14.2 spans 13 to 15, 0.5 spans 0.4 to 0.6, and text gives nothing. A numeric Code
// is written bare and any other Code is quoted.
TEST_F(SearchQueryTest, OneConditionPerField)
{
    struct Case {
        const char* field;
        const char* criterion;
        int dateOp;
        const char* sql;
    };
    const Case cases[] = {
        {"Callsign", "", 0, ""},
        {"Callsign", "G", 0, "Callsign LIKE 'G*'"},
        {"callsign", "DL1", 0, "callsign LIKE 'DL1*'"},
        {"Callsign", "O'BRIEN", 0, "Callsign LIKE 'O''BRIEN*'"},
        {"Date", "2024-03-01", 1, "Date=#2024-03-01#"},
        {"Date", "2024-03-01", 2, "Date>=#2024-03-01#"},
        {"Date", "2024-03-01", 3, "Date<=#2024-03-01#"},
        {"Date", "2024-03-01", 0, ""},
        {"Band", "14.2", 0, "(BAND >=13 AND BAND <=15)"},
        {"Band", "14,2", 0, "(BAND >=13 AND BAND <=15)"},
        {"Band", "0.5", 0, "(BAND >=0.4 AND BAND <=0.6)"},
        {"Band", "0,5", 0, "(BAND >=0.4 AND BAND <=0.6)"},
        {"Band", "twenty", 0, ""},
        {"Code", "230", 0, "Code=230"},
        {"Code", "1 OR 1=1", 0, "Code='1 OR 1=1'"},
        {"Mode", "SSB", 0, "Mode LIKE 'SSB'"},
        {"Remarks", "*IOTA*", 0, "Remarks LIKE '*IOTA*'"},
        {"Remarks", "it's", 0, "Remarks LIKE 'it''s'"},
    };
    // The failure message names the field and criterion, so the failing row can be found in the
    // table.
    for (const Case& c : cases)
        EXPECT_EQ(gen(c.field, c.criterion, c.dateOp).toStdString(), std::string(c.sql)) << c.field << " " << c.criterion;
}

TEST_F(SearchQueryTest, ConditionsAreJoinedAndGroupedAsTheConnectorsSay)
{
    struct Case {
        std::array<const char*, 3> field;
        std::array<const char*, 3> criterion;
        const char* a2;
        const char* a3;
        const char* where;   // "" for "ERROR IN QUERY"
    };
    // An unreadable band ("x") fails the whole query even when it is the only filled criterion,
    // and so do three empty criteria. An OR connector brackets the pair it joins, two ORs make one
    // bracket around all three, and an empty condition in that chain leaves its connector out.
    const Case cases[] = {
        {{"Callsign", "Band", "Mode"}, {"", "", ""}, "AND", "AND", ""},
        {{"Callsign", "Band", "Mode"}, {"G", "", ""}, "AND", "AND", "Callsign LIKE 'G*'"},
        {{"Callsign", "Band", "Mode"}, {"", "x", ""}, "AND", "AND", ""},
        {{"Callsign", "Band", "Mode"}, {"DL", "14.2", ""}, "AND", "AND",
         "Callsign LIKE 'DL*' AND (BAND >=13 AND BAND <=15)"},
        {{"Callsign", "Band", "Mode"}, {"DL", "14.2", "CW"}, "OR", "AND",
         "(Callsign LIKE 'DL*' OR (BAND >=13 AND BAND <=15)) AND Mode LIKE 'CW'"},
        {{"Callsign", "Band", "Mode"}, {"DL", "14.2", "CW"}, "AND", "OR",
         "Callsign LIKE 'DL*' AND ((BAND >=13 AND BAND <=15) OR Mode LIKE 'CW')"},
        {{"Callsign", "Band", "Mode"}, {"DL", "14.2", "CW"}, "OR", "OR",
         "(Callsign LIKE 'DL*' OR (BAND >=13 AND BAND <=15) OR Mode LIKE 'CW')"},
        // an empty condition inside an OR chain leaves the brackets paired
        {{"Callsign", "Band", "Mode"}, {"", "14.2", "CW"}, "OR", "OR", "((BAND >=13 AND BAND <=15) OR Mode LIKE 'CW')"},
        {{"Callsign", "Band", "Mode"}, {"DL", "14.2", ""}, "OR", "OR", "(Callsign LIKE 'DL*' OR (BAND >=13 AND BAND <=15))"},
        {{"Callsign", "Band", "Mode"}, {"DL", "", "CW"}, "OR", "OR", "(Callsign LIKE 'DL*' OR Mode LIKE 'CW')"},
        {{"Callsign", "Code", "Mode"}, {"", "230", ""}, "AND", "AND", "Code=230"},
        // dates: one is "=", two neighbours a range, three ">=", ">=", "<="
        {{"Date", "Band", "Mode"}, {"01/03/2024", "", ""}, "AND", "AND", "Date=#2024-03-01#"},
        {{"Date", "Date", "Mode"}, {"01/03/2024", "31/03/2024", ""}, "AND", "AND",
         "Date>=#2024-03-01# AND Date<=#2024-03-31#"},
        {{"Date", "Date", "Date"}, {"01/03/2024", "02/03/2024", "31/03/2024"}, "AND", "AND",
         "Date>=#2024-03-01# AND Date>=#2024-03-02# AND Date<=#2024-03-31#"},
        {{"Callsign", "Date", "Date"}, {"", "2024-03-01", "2024-03-31"}, "AND", "AND",
         "Date>=#2024-03-01# AND Date<=#2024-03-31#"},
    };
    for (const Case& c : cases) {
        // Each row fills the three field and criterion slots, with empty text for an unused
        // criterion, and sets the two connectors.
        QueryChoice ch;
        for (size_t i = 0; i < 3; ++i) {
            ch.field[i] = QString::fromUtf8(c.field[i]);
            ch.criterion[i] = QString::fromUtf8(c.criterion[i]);
        }
        ch.andOr2 = QString::fromUtf8(c.a2);
        ch.andOr3 = QString::fromUtf8(c.a3);
        // "LOG1" is the table the SELECT reads; isoOrDmy turns date criteria into dates.
        const BuiltQuery q = buildSearchQuery(QStringLiteral("LOG1"), ch, isoOrDmy);
        const QString where = QString::fromUtf8(c.where);
        // An empty expected text stands for a failed build and is checked through ok(); the
        // produced SQL is printed to show what came out instead.
        if (where.isEmpty())
            EXPECT_FALSE(q.ok()) << q.sql.toStdString();
        else
            EXPECT_EQ(q.sql.toStdString(), "SELECT * FROM LOG1 WHERE " + where.toStdString());
    }
}

// orderBy and direction add an ORDER BY clause, and clearing orderBy drops it. A table name
// containing a space is wrapped in square brackets.
TEST_F(SearchQueryTest, OrderAndTheTableName)
{
    QueryChoice ch;
    ch.field = {QStringLiteral("Callsign"), QStringLiteral("Band"), QStringLiteral("Mode")};
    ch.criterion = {QStringLiteral("G"), QString(), QString()};
    ch.orderBy = QStringLiteral("Date");
    ch.direction = QStringLiteral("DESC");
    EXPECT_EQ(buildSearchQuery(QStringLiteral("LOG1"), ch, isoOrDmy).sql,
              QStringLiteral("SELECT * FROM LOG1 WHERE Callsign LIKE 'G*' ORDER BY Date DESC"));
    ch.orderBy.clear();
    EXPECT_EQ(buildSearchQuery(QStringLiteral("My Log"), ch, isoOrDmy).sql,
              QStringLiteral("SELECT * FROM [My Log] WHERE Callsign LIKE 'G*'"));
}

// 31/02 is no real day, so the build fails and badDate keeps the text as typed. The
// readOperatorDate checks show day-first, ISO and month-first input all giving 14 December 2026.
TEST_F(SearchQueryTest, ADateThatDoesNotExistStopsTheQuery)
{
    QueryChoice ch;
    ch.field = {QStringLiteral("Date"), QStringLiteral("Band"), QStringLiteral("Mode")};
    ch.criterion = {QStringLiteral("31/02/2024"), QStringLiteral("14"), QString()};
    const BuiltQuery q = buildSearchQuery(QStringLiteral("LOG"), ch, isoOrDmy);
    EXPECT_FALSE(q.ok());
    EXPECT_EQ(q.badDate, QStringLiteral("31/02/2024"));
    EXPECT_EQ(readOperatorDate(QStringLiteral("14/12/2026"), QStringLiteral("dd/mm/yyyy")), QDate(2026, 12, 14));
    EXPECT_EQ(readOperatorDate(QStringLiteral("2026-12-14"), QStringLiteral("dd/mm/yyyy")), QDate(2026, 12, 14));
    EXPECT_EQ(readOperatorDate(QStringLiteral("12/14/2026"), QStringLiteral("mm/dd/yyyy")), QDate(2026, 12, 14));
}

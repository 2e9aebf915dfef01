// What the five award windows' filter states share behind one interface: the
// mode box and the heading sorts checked against the table's columns (the
// register grid windows sort through the same check).
#include "awards/AwardFilter.h"
#include "awards/AwardWindowKind.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qv;

namespace {

// Finds the award kind whose objectName matches the given name; an unknown name records a
// non-fatal failure and falls back to the DXCC kind so the calling loop still runs.
const AwardWindowKind& kindNamed(const char* name)
{
    const QString n = QString::fromLatin1(name);
    for (const AwardWindowKind* k : {&dxccWindowKind(), &waeWindowKind(), &iotaWindowKind(), &wazWindowKind(), &wasWindowKind()})
        if (k->objectName == n)
            return *k;
    ADD_FAILURE() << name;
    return dxccWindowKind();
}

TEST(AwardFilter, AModeChosenIsAGroupOrOneModeAsTheKindSays)
{
    struct Case {
        const char* kind;
        const char* chosen;
        const char* pattern;
    };
    // DXCC, WAE and IOTA turn a single mode into a prefix pattern by appending "*", while WAZ and
    // WAS keep it as chosen; an empty choice or any "ALL MODE(S)" spelling, in any case, gives
    // "*".
    const Case cases[] = {
        {"frmDXCC", "CW", "CW*"},        {"frmDXCC", "DIGI MODES", "* "}, {"frmDXCC", "ALL MODES", "*"},
        {"frmDXCC", "", "*"},            {"frmWAE", "ssb", "ssb*"},       {"frmIOTA", "FT8", "FT8*"},
        {"frmIOTA", "ALL MODE", "*"},    {"frmWAZ", "CW", "CW"},          {"frmWAS", "RTTY", "RTTY"},
        {"frmWAS", "all modes", "*"},
    };
    for (const Case& c : cases) {
        const AwardWindowKind& kind = kindNamed(c.kind);
        std::unique_ptr<AwardFilter> f = kind.newFilter(kind);
        f->chooseMode(QString::fromLatin1(c.chosen));
        EXPECT_EQ(f->modePattern, QString::fromLatin1(c.pattern)) << c.kind << " " << c.chosen;
    }
}

TEST(AwardFilter, AHeadingSortsOnlyByAColumnOfTheTableAsTheTableSpellsIt)
{
    for (const AwardWindowKind* kind : {&dxccWindowKind(), &iotaWindowKind(), &wasWindowKind()}) {
        std::unique_ptr<AwardFilter> f = kind->newFilter(*kind);
        // The column lists are set by hand, so the sort check has known names to accept or refuse.
        f->listColumns = {"REF", "Country", "Band"};
        f->workedColumns = {"Callsign", "Band", "Date"};
        // The list query is captured first so the test can show that a refused sort leaves it
        // unchanged.
        const QString before = f->listSql(QStringLiteral("ALL")).text;
        // A valid column followed by injected SQL is refused as a whole, and so is an empty key.
        EXPECT_FALSE(f->sortList(QStringLiteral("Band; DROP TABLE Worked"))) << kind->objectName.toStdString();
        EXPECT_FALSE(f->sortWorked(QString())) << kind->objectName.toStdString();
        EXPECT_EQ(f->listSql(QStringLiteral("ALL")).text, before);
        // "date" matches the column "Date" without regard to case, and the query then uses the
        // table's spelling, quoted.
        ASSERT_TRUE(f->sortWorked(QStringLiteral("date"))) << kind->objectName.toStdString();
        const QString sql = f->workedSql(QStringLiteral("ALL")).text;
        EXPECT_TRUE(sql.contains(QStringLiteral("ORDER BY \"Date\""))) << sql.toStdString();
        EXPECT_FALSE(sql.contains(QStringLiteral("DROP"))) << sql.toStdString();
    }
}

TEST(AwardFilter, SortKeysBecomeQuotedColumnsOfTheTableOnce)
{
    const QStringList columns = {"Country", "Band", "Date"};
    struct Case {
        const char* keys;
        const char* order;
    };
    // Duplicate keys in any case are kept once, unknown or tainted keys are dropped, and when no
    // key remains the order falls back to rowid.
    const Case cases[] = {
        {"Country, Band", "\"Country\", \"Band\""},
        {"band, BAND, Band", "\"Band\""},
        {"Date; DROP TABLE Worked, Band", "\"Band\""},
        {"Callsign", "rowid"},
        {"", "rowid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkedSortOrder(QString::fromLatin1(c.keys), columns), QString::fromLatin1(c.order)) << c.keys;
}

TEST(AwardFilter, EachKindMakesItsOwnStateWithTheViewsOfBothGrids)
{
    for (const AwardWindowKind* kind : {&dxccWindowKind(), &waeWindowKind(), &iotaWindowKind(), &wazWindowKind(), &wasWindowKind()}) {
        std::unique_ptr<AwardFilter> f = kind->newFilter(*kind);
        ASSERT_TRUE(f) << kind->objectName.toStdString();
        // The filter keeps the very kind object it was made from, so the check compares addresses.
        EXPECT_EQ(&f->kind(), kind);
        // Every kind starts with band operator ">" and the match-all mode pattern.
        EXPECT_EQ(f->bandOperator, QStringLiteral(">"));
        EXPECT_EQ(f->modePattern, QStringLiteral("*"));
        EXPECT_FALSE(f->listView().isEmpty()) << kind->objectName.toStdString();
        EXPECT_FALSE(f->workedView().isEmpty()) << kind->objectName.toStdString();
    }
}

} // namespace

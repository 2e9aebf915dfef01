// The entity chart's counts from a real log, and the rule that keeps its place.
#include "registers/charts/EntityChartData.h"

#include "platform/QvError.h"
#include "platform/db/Database.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace qv {
namespace {

// The table name "A Log" holds a space. Five QSOs are for entity 339: one each near 14, 1.8 and 50
// MHz, one with a NULL band and one at 10368.1. DL1A is for entity 230.
class EntityChartLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("T.LOG"));
        sqlite3* raw = nullptr;
        sqlite3_open(path_.toUtf8().constData(), &raw);
        sqlite3_exec(raw,
                     "CREATE TABLE \"A Log\" (Callsign TEXT, Band SINGLE, Code SINGLE);"
                     "INSERT INTO \"A Log\" VALUES ('JA1A', 14.2, 339);"
                     "INSERT INTO \"A Log\" VALUES ('JA1B', 1.7999999523162842, 339);"
                     "INSERT INTO \"A Log\" VALUES ('JA1C', 50.1, 339);"
                     "INSERT INTO \"A Log\" VALUES ('JA1D', NULL, 339);"
                     "INSERT INTO \"A Log\" VALUES ('JA1E', 10368.1, 339);"
                     "INSERT INTO \"A Log\" VALUES ('DL1A', 14.0, 230);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    QTemporaryDir dir_;
    QString path_;
};

// The total counts all five 339 QSOs, including the NULL band and 10368.1. The per-band counts add
// up to only 4, so the total is not their sum. The entry "3,5" is accepted and counts nothing.
TEST_F(EntityChartLog, CountsPerBandAndEveryQsoInTheTotal)
{
    auto db = Database::open(path_, Database::Mode::ReadOnly);
    const EntityChartCounts c = countEntityQsos(*db, QStringLiteral("A Log"), 339, {"1.8", "14", "50", "52", "3,5"});
    EXPECT_EQ(c.total, 5);
    EXPECT_EQ(c.perBand, (QList<qint64>{1, 1, 1, 1, 0}));
    // The title keeps a trailing space. An entity with no QSOs gets the "NONE FOUND" wording
    // instead, and a zero for each band.
    EXPECT_EQ(entityChartTitle(c, 339, QStringLiteral("JAPAN")), QStringLiteral("5 QSO with JAPAN [ DXCC Entity 339 ] "));
    const EntityChartCounts none = countEntityQsos(*db, QStringLiteral("A Log"), 1, {"14"});
    EXPECT_EQ(none.perBand, (QList<qint64>{0}));
    EXPECT_EQ(entityChartTitle(none, 1, QStringLiteral("CANADA")),
              QStringLiteral("Individual Country Totals for CANADA [ DXCC Entity 1 ]  NONE FOUND "));
}

// Any band entry that is not a number, even an empty one, throws QvError. It does so even when a
// valid entry comes before it.
TEST_F(EntityChartLog, ABandListEntryThatIsNoNumberFails)
{
    auto db = Database::open(path_, Database::Mode::ReadOnly);
    EXPECT_THROW(countEntityQsos(*db, QStringLiteral("A Log"), 339, {"14", "abc"}), QvError);
    EXPECT_THROW(countEntityQsos(*db, QStringLiteral("A Log"), 339, {""}), QvError);
}

// A rectangle in the same units as the 19200 x 12000 area, and whether it should be kept.
struct PlaceCase {
    double left, top, width, height;
    bool kept;
};

class EntityChartPlace : public ::testing::TestWithParam<PlaceCase> {};

// The cases mark out the rules. The left edge must be at least 100 (99 fails) and the top at least
// 300 (299 fails). The width must be at least 2000 and the height at least 1000. The right edge
// may reach 19200 (9200 + 10000) but not 19201, and the bottom may reach 12000 (8500 + 3500) but
// not 12001.
TEST_P(EntityChartPlace, IsKeptOnlyWhollyOnTheAreaAndLargeEnough)
{
    const PlaceCase& c = GetParam();
    EXPECT_EQ(entityChartPlaceKept(c.left, c.top, c.width, c.height, 19200, 12000), c.kept)
        << c.left << "," << c.top << " " << c.width << "x" << c.height;
}

// Cases are named by their index, so a failure names the row.
INSTANTIATE_TEST_SUITE_P(Places, EntityChartPlace,
                         ::testing::Values(PlaceCase{2500, 1000, 10000, 3500, true}, PlaceCase{99, 1000, 10000, 3500, false},
                                           PlaceCase{100, 300, 2000, 1000, true}, PlaceCase{100, 299, 2000, 1000, false},
                                           PlaceCase{100, 300, 1999, 1000, false}, PlaceCase{100, 300, 2000, 999, false},
                                           PlaceCase{15000, 1000, 10000, 3500, false}, PlaceCase{9200, 8500, 10000, 3500, true},
                                           PlaceCase{9201, 8500, 10000, 3500, false}, PlaceCase{2500, 8501, 10000, 3500, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

} // namespace
} // namespace qv

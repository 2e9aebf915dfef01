// The prefix resolver on the prefix database the program ships: calls whose
// answer depends on the data as generated (long prefixes, exact calls under a
// suffix, operations without DXCC credit, dated special calls), and a sweep
// proving that every record the generator writes can be reached by a search.
#include "callsign/PrefixDatabaseFile.h"
#include "callsign/PrefixResolver.h"
#include "callsign/PrefixState.h"
#include "callsign/PrefixTable.h"
#include "logdb/LogLayout.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kShipped = QStringLiteral(QV_SEED_DIR "/Data/Prefix.MDB");

class ShippedPrefixTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        content_ = new PrefixDatabaseContent(readPrefixDatabase(kShipped));
        table_ = new PrefixTable(std::vector<PrefixRecord>(content_->records));
    }
    static void TearDownTestSuite()
    {
        delete table_;
        delete content_;
        table_ = nullptr;
        content_ = nullptr;
    }
    void TearDown() override { prefixState().display = CountryDisplay(); }

    CountryInfo resolve(const QString& call, const QDate& day)
    {
        return Func_Prefix(table_, call, QDateTime(day, QTime(12, 0)), 0, false, {});
    }

    static PrefixDatabaseContent* content_;
    static PrefixTable* table_;
};

PrefixDatabaseContent* ShippedPrefixTest::content_ = nullptr;
PrefixTable* ShippedPrefixTest::table_ = nullptr;

} // namespace

TEST_F(ShippedPrefixTest, CallsResolveAsTheDataSays)
{
    struct Case {
        const char* call;
        QDate day;
        bool found;
        int code;
        const char* country;      // nullptr: not checked
        const char* ituZone;      // nullptr: not checked
        const char* stationRemark; // nullptr: not checked
    };
    const QDate today(2023, 5, 2);
    const Case cases[] = {
        // Prefixes of five characters, and of four with the digit second.
        {"VK9ZY8T", today, true, 38, "Cocos (Keeling) Islands", nullptr, nullptr},
        {"PP0ZFA", today, true, 56, "Fernando de Noronha", nullptr, nullptr},
        {"ZX0ZR3GEN", today, true, 56, "Fernando de Noronha", nullptr, nullptr},
        {"RI1ANQ", today, true, 13, "Antarctica", nullptr, nullptr},
        {"L20VAB", today, true, 100, "Argentina", "16", nullptr},
        // Exact calls keep their entity under /QRP as under /P.
        {"KG4OR/QRP", today, true, 105, "Guantanamo Bay", nullptr, nullptr},
        {"KG4OR/P", today, true, 105, "Guantanamo Bay", nullptr, nullptr},
        {"2O0BAD/QRP", today, true, 265, "Northern Ireland", nullptr, nullptr},
        {"2O0BAD/P", today, true, 265, "Northern Ireland", nullptr, nullptr},
        // A lighthouse or a rover stays in its own country.
        {"VK2ABC/LH", today, true, 150, "Australia", nullptr, "Lighthouse Operation"},
        {"G4ABC/LH", today, true, 223, "England", nullptr, "Lighthouse Operation"},
        {"G4ABC/R", today, true, 223, "England", nullptr, ""},
        {"W1ABC/R", today, true, 291, "United States", nullptr, ""},
        // Operations without DXCC credit are shown but not found.
        {"3V8CB", {2000, 8, 15}, false, 0, "Tunisia", nullptr, nullptr},
        {"KC4USL", {1997, 6, 1}, false, 0, "Polar Airplane NSA", "", nullptr},
        {"3V8CB", {2001, 8, 15}, true, 474, "Tunisia", nullptr, nullptr},
        // Dated special calls whose windows were written oddly in the source.
        {"VK2IAY/9", {2015, 12, 20}, true, 147, "Lord Howe Island", nullptr, nullptr},
        {"ZK1QC", {1988, 3, 1}, true, 191, "North Cook Islands", nullptr, nullptr},
        // Garbage is no callsign; a bare prefix still is.
        {"G4\xF0\x9F\x98\x80" "ABC", today, false, 0, "", nullptr, nullptr},
        {"DL1\xC3\x84" "BC", today, false, 0, "", nullptr, nullptr},
        {"DL1ABC-1", today, false, 0, "", nullptr, nullptr},
        {"AB", today, true, 291, "United States", nullptr, nullptr},
        {"dl1abc", today, true, 230, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const QString call = QString::fromUtf8(c.call);
        SCOPED_TRACE(c.call);
        const CountryInfo r = resolve(call, c.day);
        EXPECT_EQ(r.Found, c.found);
        EXPECT_EQ(r.Found2, c.found);
        EXPECT_EQ(r.Code, c.code);
        if (c.country) {
            EXPECT_EQ(r.Country, QString::fromUtf8(c.country));
        }
        if (c.ituZone) {
            EXPECT_EQ(r.ITUZone, QLatin1String(c.ituZone));
        }
        if (c.stationRemark) {
            EXPECT_EQ(r.StationRemark, QLatin1String(c.stationRemark));
        }
    }
}

TEST_F(ShippedPrefixTest, NoCreditOperationKeepsItsNote)
{
    const CountryInfo r = resolve(QStringLiteral("3V8CB"), {2000, 8, 15});
    EXPECT_FALSE(r.Found);
    EXPECT_EQ(r.Status, QStringLiteral("Invalid"));
    EXPECT_TRUE(r.Remarks.contains(QStringLiteral("no DXCC credit")));
    // The record found is the one the country panel shows.
    ASSERT_NE(table_->current(), nullptr);
    EXPECT_EQ(table_->current()->PX, QStringLiteral("3V8CB"));
    EXPECT_EQ(table_->current()->Code, 0);
}

TEST_F(ShippedPrefixTest, OverlongCallsAreNotFound)
{
    // No longer call fits the log; a long run of letters is no callsign.
    ASSERT_EQ(kLogCallsignWidth, qsoRecordLayout()[0].size);
    EXPECT_FALSE(resolve(QString(200, QLatin1Char('A')), {2023, 5, 2}).Found);
    EXPECT_FALSE(resolve(QStringLiteral("DL1ABC/P/QRP/ANT"), {2023, 5, 2}).Found);
    EXPECT_TRUE(resolve(QStringLiteral("DL1ABC/P/QRPP"), {2023, 5, 2}).Found);
    // An entity asked for by its code is found whatever text comes with it.
    const CountryInfo byCode =
        Func_Prefix(table_, QString(200, QLatin1Char('A')), QDateTime(QDate(2023, 5, 2), QTime()), 223, true, {});
    EXPECT_TRUE(byCode.Found);
    EXPECT_EQ(byCode.Code, 223);
}

// Every record is reached by looking its own PX up at a date it is valid:
// prefixes through the candidate search, whole calls whole, main records by
// their code. A record shadowed by a newer one of the same PX still has its PX
// reached; the one the table puts first at that date must be the one found.
TEST_F(ShippedPrefixTest, EveryShippedRecordIsReachable)
{
    QStringList unreachable;
    int checked = 0;
    for (const PrefixRecord& rec : content_->records) {
        ASSERT_LE(rec.Date, rec.DelDate) << qPrintable(rec.PX) << " is valid on no day";
        const QDate day = rec.Date;
        if (rec.PLen == 99) {
            const CountryInfo r = Func_Prefix(table_, QString(), QDateTime(day, QTime(12, 0)), rec.Code, true, {});
            ++checked;
            if (!r.Found || r.Code != rec.Code)
                unreachable << QStringLiteral("main record of %1 (%2)").arg(rec.Code).arg(rec.PX);
            continue;
        }
        QString call = rec.PX.toUpper();
        if (rec.PLen > call.size()) {
            // A prefix that belongs to its entity only in calls of one length.
            call += QString(rec.PLen - call.size(), QLatin1Char('Q'));
        }
        // "CQ" alone is refused as a call, not as the prefix of one.
        if (call == QLatin1String("CQ"))
            call += QLatin1Char('Q');
        ASSERT_EQ(rec.PLen == 0 || rec.PLen == call.size(), true) << qPrintable(rec.PX);
        const int len = call.size();
        // What the table itself puts first for this PX at that date: a whole-call
        // record of the call's length before the prefix records.
        const PrefixRecord* first = len >= 3 ? table_->peekPx(rec.PX, [&](const PrefixRecord& r) {
            return r.validOn(day) && r.PLen == len;
        }) : nullptr;
        if (!first) {
            first = table_->peekPx(rec.PX, [&](const PrefixRecord& r) {
                return r.validOn(day) && (r.PLen == 0 || r.PLen == len);
            });
        }
        ASSERT_NE(first, nullptr) << qPrintable(rec.PX);
        table_->setCurrentIndex(-1);
        resolve(call, day);
        ++checked;
        const PrefixRecord* found = table_->current();
        table_->setCurrentIndex(-1);
        if (found != first)
            unreachable << QStringLiteral("%1 at %2 gives %3")
                               .arg(call, day.toString(Qt::ISODate), found ? found->PX : QStringLiteral("nothing"));
    }
    EXPECT_GT(checked, 30000);
    EXPECT_TRUE(unreachable.isEmpty()) << unreachable.size() << " unreachable:\n"
                                       << qPrintable(unreachable.mid(0, 40).join(QLatin1Char('\n')));
}

// The contest duplicate search over a real log file.
#include "EntryFixture.h"

#include "entry/DupeSearch.h"
#include "platform/db/Database.h"
#include "support/ErrorOf.h"

namespace qv::test {
namespace {

class DupeSearchTest : public EntryFixture {
protected:
    // Six QSOs on one date. The cases read them as QSO numbers 1 to 6 in this order.
    void SetUp() override
    {
        EntryFixture::SetUp();
        path = makeLog();
        auto db = Database::open(path);
        const struct {
            const char* call;
            double band;
            const char* mode;
        } qsos[] = {{"DL1ABC", 14.025, "CW"}, {"F5XYZ", 7.01, "CW"}, {"DL1ABC", 7.02, "SSB"},
                    {"G4'Q", 14.2, "SSB"},    {"K1*X", 21.0, "CW"},  {"F5XYZ", 14.074, "FT8"}};
        for (const auto& q : qsos)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, Band, Mode) VALUES (?, '2026-12-14', ?, ?)"),
                     {QString::fromLatin1(q.call), q.band, QString::fromLatin1(q.mode)});
    }
    QString path;
};

TEST_F(DupeSearchTest, FindsTheFirstQsoSinceTheContestStarted)
{
    // The search returns the first QSO numbered at or after `first` that matches, or 0 if none
    // does. Band 0 and an empty or "*" mode match anything. A band matches by whole MHz, so 7
    // finds 7.02 and 14 finds 14.074. Callsigns match without case, "?" and "*" act as wildcards,
    // and "[*]" matches a literal star. An empty callsign finds nothing.
    const struct {
        const char* call;
        double first;
        double band;
        const char* mode;
        double want;
    } cases[] = {
        {"DL1ABC", 1, 0, "", 1},      {"DL1ABC", 2, 0, "", 3},      {"DL1ABC", 4, 0, "", 0},
        {"dl1abc", 1, 0, "", 1},      {"DL1ABC", 1, 7, "SSB", 3},   {"DL1ABC", 1, 7, "CW", 0},
        {"DL1ABC", 1, 21, "CW", 0},   {"F5XYZ", 3, 14, "FT8", 6},   {"F5XYZ", 1, 14, "CW", 0},
        {"DL?ABC", 1, 0, "", 1},      {"F5*", 4, 0, "", 6},         {"DL1ABC", 1, 14, "*", 1},
        // Quotes, brackets and stars typed by another window are values, not SQL.
        {"G4'Q", 1, 0, "", 4},        {"G4' OR '1'='1", 1, 0, "", 0}, {"K1[*]X", 1, 0, "", 5},
        {"K1[", 1, 0, "", 0},         {"", 1, 0, "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DupeSearchQSONo(path, QStringLiteral("LOG"), QString::fromLatin1(c.call), c.first, c.band,
                                  QString::fromLatin1(c.mode)),
                  c.want)
            << c.call << " from " << c.first << " band " << c.band << " " << c.mode;
}

TEST_F(DupeSearchTest, AMissingLogTableIsAnError)
{
    // An unknown table, or a table name with extra SQL, throws QvError, and LOG still holds its
    // six rows afterwards.
    EXPECT_THROW(DupeSearchQSONo(path, QStringLiteral("NOLOG"), QStringLiteral("DL1ABC"), 1, 0, QString()), QvError);
    EXPECT_THROW(DupeSearchQSONo(path, QStringLiteral("LOG; DROP TABLE LOG"), QStringLiteral("DL1ABC"), 1, 0, QString()),
                 QvError);
    EXPECT_EQ(readRows(path, QStringLiteral("SELECT COUNT(*) FROM LOG"))[0][0], QStringLiteral("6"));
}

} // namespace
} // namespace qv::test

// The band display's data: the nine band sets, the band texts of single
// precision bands, the marks, and the fill from a real DXCC.MDB.
#include "registers/band/BandDisplayGrid.h"

#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace qv {
namespace {

// option picks the band set, comma asks for the decimal comma, and bands is the expected list.
struct SetCase {
    int option;
    bool comma;
    QStringList bands;
};

class BandDisplaySets : public ::testing::TestWithParam<SetCase> {};

TEST_P(BandDisplaySets, GiveTheirBandsInTheSystemsDecimalMark)
{
    const SetCase& c = GetParam();
    // The custom list mixes both marks. Option 1 returns it in the requested mark, so "3,5" comes
    // back as "3.5" without the comma and "1.8" as "1,8" with it.
    const QStringList custom = {".136", "1.8", "3,5", "144"};
    EXPECT_EQ(bandDisplayBands(c.option, custom, c.comma), c.bands) << c.option;
}

// Option 0 gives the thirteen default bands and option 1 the custom list. Options 9 and -1 lie
// outside the sets and give an empty list.
INSTANTIATE_TEST_SUITE_P(
    Options, BandDisplaySets,
    ::testing::Values(
        SetCase{0, false, {"1.8", "3.5", "5", "7", "10", "14", "18", "21", "24", "28", "50", "144", "432"}},
        SetCase{0, true, {"1,8", "3,5", "5", "7", "10", "14", "18", "21", "24", "28", "50", "144", "432"}},
        SetCase{1, false, {".136", "1.8", "3.5", "144"}}, SetCase{1, true, {",136", "1,8", "3,5", "144"}},
        SetCase{2, false, {"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28"}},
        SetCase{3, false, {"3.5", "7", "14", "21", "28"}}, SetCase{4, false, {"50", "70", "144", "432"}},
        SetCase{5, false, {"1296", "2300", "3400", "5600", "10368", "24000", "47000", "75000", "142000", "241000"}},
        SetCase{6, false, {"50", "70"}}, SetCase{7, true, {"1,8", "3,5", "7", "10"}},
        SetCase{8, false, {"14", "18", "21", "24", "28"}}, SetCase{9, false, {}}, SetCase{-1, false, {}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

struct TextCase {
    double band;
    const char* point;
    const char* comma;
};

class BandDisplayTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(BandDisplayTexts, AreTheShortestSinglePrecisionText)
{
    const TextCase& c = GetParam();
    // The registers keep single precision: 1.8 comes back as 1.7999999523.
    const double stored = double(float(c.band));
    EXPECT_EQ(bandDisplayText(stored, false), QString::fromLatin1(c.point)) << c.band;
    EXPECT_EQ(bandDisplayText(stored, true), QString::fromLatin1(c.comma)) << c.band;
}

INSTANTIATE_TEST_SUITE_P(Bands, BandDisplayTexts,
                         ::testing::Values(TextCase{1.8, "1.8", "1,8"}, TextCase{3.5, "3.5", "3,5"},
                                           TextCase{0.136, ".136", ",136"}, TextCase{0.475, ".475", ",475"},
                                           TextCase{14, "14", "14"}, TextCase{10368, "10368", "10368"},
                                           TextCase{241000, "241000", "241000"}, TextCase{5.3515, "5.3515", "5,3515"},
                                           TextCase{0, "0", "0"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(BandDisplayMarks, FollowTheTwoFlags)
{
    // The first flag is the card confirmation and the second the electronic one: each of the four
    // pairs has its own text and number.
    EXPECT_EQ(bandMark(false, false), (BandMark{"W", 16761024}));
    EXPECT_EQ(bandMark(true, false), (BandMark{"C", 12632319}));
    EXPECT_EQ(bandMark(false, true), (BandMark{"V", 16744703}));
    EXPECT_EQ(bandMark(true, true), (BandMark{"CV", 8421631}));
}

class BandDisplayRegister : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // A fresh DXCC.MDB is made from the template in a temporary folder for each test.
        db_ = Database::createFromTemplate(QStringLiteral(QV_SEED_DIR "/TPL/DXCC.TPL"), dir_.filePath(QStringLiteral("DXCC.MDB")));
        // 230 Germany: 14 SSB card and LoTW, 7 CW, 0.136 CW; 10368 SSB; a PSK slot.
        // 2 Abu Ail (deleted): 14 CW.
        const QVariantList rows[] = {
            {230, double(float(14.0)), "SSB", true, true},  {230, double(float(7.0)), "CW", false, false},
            {230, double(float(0.136)), "CW", true, false}, {230, double(float(10368)), "SSB", false, true},
            {230, double(float(21.0)), "PSK", false, false}, {230, double(float(1.8)), "CW ", false, true},
            {2, double(float(14.0)), "CW", false, false},
        };
        // Bands go in as doubles rounded through float, as the registers keep them. The "CW " row
        // carries a trailing blank.
        for (const QVariantList& r : rows)
            db_->exec(QStringLiteral("INSERT INTO Worked (Code, Band, Mode, Confirmed, eConfirmed) VALUES (?, ?, ?, ?, ?)"), r);
    }

    QString at(const BandDisplayFill& f, const QStringList& bands, const QStringList& modes, const QString& band,
               const QString& mode) const
    {
        // cells is indexed by band first and mode second, in the order of the two lists.
        return f.cells[size_t(bands.indexOf(band))][size_t(modes.indexOf(mode))].text;
    }

    QTemporaryDir dir_;
    std::shared_ptr<Database> db_;
};

// The one PSK row marks both PSK31 and PSK63 but not FT8. The "CW " row still marks 1.8 CW. The
// deleted entity's 14 CW leaves 14 CW of 230 empty.
TEST_F(BandDisplayRegister, MarksEachWorkedBandAndModeOfTheEntity)
{
    const QStringList modes = {"CW", "SSB", "PSK31", "PSK63", "FT8"};
    const QStringList bands = bandDisplayBands(1, {".136", "1.8", "7", "14", "21", "10368"}, false);
    const BandDisplayFill f = fillBandDisplay(*db_, 230, bands, modes, false);
    EXPECT_TRUE(f.caption.startsWith(QStringLiteral("W/C: "))) << f.caption.toStdString();
    EXPECT_TRUE(f.caption.endsWith(QStringLiteral(" (230)"))) << f.caption.toStdString();
    EXPECT_EQ(at(f, bands, modes, "14", "SSB"), QStringLiteral("CV"));
    EXPECT_EQ(at(f, bands, modes, "7", "CW"), QStringLiteral("W"));
    EXPECT_EQ(at(f, bands, modes, ".136", "CW"), QStringLiteral("C"));
    EXPECT_EQ(at(f, bands, modes, "10368", "SSB"), QStringLiteral("V"));
    EXPECT_EQ(at(f, bands, modes, "1.8", "CW"), QStringLiteral("V"));
    EXPECT_EQ(at(f, bands, modes, "21", "PSK31"), QStringLiteral("W"));
    EXPECT_EQ(at(f, bands, modes, "21", "PSK63"), QStringLiteral("W"));
    EXPECT_EQ(at(f, bands, modes, "21", "FT8"), QString());
    EXPECT_EQ(at(f, bands, modes, "14", "CW"), QString());
}

TEST_F(BandDisplayRegister, ABandOutsideTheSetLeavesNoMark)
{
    const QStringList modes = {"CW", "SSB"};
    // Option 8 holds 14 to 28. Of 230's rows only 14 SSB falls in it with a listed mode: 21 PSK
    // has no mode in this list.
    const QStringList hf = bandDisplayBands(8, {}, false);
    const BandDisplayFill f = fillBandDisplay(*db_, 230, hf, modes, false);
    int marks = 0;
    for (const auto& row : f.cells)
        for (const BandMark& m : row)
            marks += m.text.isEmpty() ? 0 : 1;
    EXPECT_EQ(marks, 1);   // 14 SSB only
}

TEST_F(BandDisplayRegister, DecimalCommaLabelsMatchCommaTexts)
{
    const QStringList modes = {"CW"};
    const QStringList bands = bandDisplayBands(1, {".136", "1.8"}, true);
    // With comma labels ",136" and "1,8", cells[0] is .136 CW ("C") and cells[1] is 1.8 "CW "
    // ("V"). The comma texts therefore match the stored bands.
    const BandDisplayFill f = fillBandDisplay(*db_, 230, bands, modes, true);
    EXPECT_EQ(f.cells[0][0].text, QStringLiteral("C"));
    EXPECT_EQ(f.cells[1][0].text, QStringLiteral("V"));
}

TEST_F(BandDisplayRegister, DeletedEntityUnknownCodeAndCodeZeroShowNothing)
{
    const QStringList modes = {"CW"};
    const QStringList bands = bandDisplayBands(0, {}, false);
    // Code 2 has a Worked row but is deleted, and 999 is unknown. Both give only the code in
    // brackets and no marks.
    for (int code : {2, 999}) {
        const BandDisplayFill f = fillBandDisplay(*db_, code, bands, modes, false);
        EXPECT_EQ(f.caption, QStringLiteral("W/C: (%1)").arg(code));
        for (const auto& row : f.cells)
            EXPECT_EQ(row[0].text, QString());
    }
    // Code 0 names no entity and gives the fixed caption "W/C: DXCC".
    EXPECT_EQ(fillBandDisplay(*db_, 0, bands, modes, false).caption, QStringLiteral("W/C: DXCC"));
}

TEST_F(BandDisplayRegister, AnEntityNotWorkedYetIsNamedInTheCaption)
{
    const QStringList modes = {"CW"};
    const QStringList bands = bandDisplayBands(0, {}, false);
    // The name comes from the template's own DXCC table, so the test does not fix its spelling.
    const QString england =
        db_->scalar(QStringLiteral("SELECT Country FROM DXCC WHERE Code = 223")).toString();
    ASSERT_FALSE(england.isEmpty());
    const BandDisplayFill f = fillBandDisplay(*db_, 223, bands, modes, false);
    EXPECT_EQ(f.caption, bandDisplayCaption(england, 223));
    for (const auto& row : f.cells)
        EXPECT_EQ(row[0].text, QString());
}

TEST(BandDisplayOldRegister, WithoutCodeRaises3061)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DXCC.MDB"));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    // An older register layout, built directly with SQLite, whose tables have no Code column.
    sqlite3_exec(raw, "CREATE TABLE DXCC (Country TEXT, Prefix TEXT, Status TEXT);"
                      "CREATE TABLE Worked (Country TEXT, Band DOUBLE, Mode TEXT, Confirmed INTEGER, eConfirmed INTEGER);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    auto db = Database::open(path, Database::Mode::ReadOnly);
    try {
        // Filling from it must throw a QvError carrying Jet's TooFewParameters number. Reaching
        // the next line means nothing was thrown.
        fillBandDisplay(*db, 230, {"14"}, {"CW"}, false);
        FAIL() << "no error";
    } catch (const QvError& e) {
        EXPECT_EQ(int(e.number()), JetError::TooFewParameters);
    }
}

} // namespace
} // namespace qv

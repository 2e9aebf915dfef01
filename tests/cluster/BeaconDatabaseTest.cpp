// The beacon list's logic: band choice, the spot's band edges, the beacon text,
// the start-up refresh of FREQ from a shipped file, and the grid's query.
#include "cluster/beacons/BeaconBands.h"
#include "cluster/beacons/BeaconDatabase.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Each case pairs a frequency in MHz with the service button that holds it. Frequencies in no
// band, such as 16, 100001 or -1, fall to button 6, the same button as 50 MHz. The checks after
// the loop read a label and a code from the service table by button index.
TEST(BeaconBands, SetButtonPicksTheBandHoldingTheFrequency)
{
    struct Case {
        double mhz;
        int button;
    } cases[] = {
        {0.137, 0}, {13, 0},      {14.2, 1},  {16, 6},        {18.11, 2},   {21.15, 3},  {24.93, 4},
        {28.2, 5},  {50.0, 6},    {70.0, 7},  {144.4, 8},     {222, 9},     {432.1, 10}, {915, 11},
        {1296.1, 12}, {2320, 13}, {3400, 14}, {5760, 15},     {10368, 16},  {24048, 17}, {47088, 18},
        {76000, 19},  {100001, 6}, {-1, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(beaconButtonForMHz(c.mhz), c.button) << c.mhz;
    EXPECT_STREQ(beaconServices()[11].label, " 35cm Beacons");
    EXPECT_STREQ(beaconServices()[1].code, "BCNHF20");
}

// Spots go in as kHz and the band edges come out in MHz. For example, 14100 kHz gives 14 to 15,
// and 144300 gives 140 to 150. A spot at 8000 kHz, in no band, gets the whole span from 0 to
// 500000.
TEST(BeaconBands, SpotRangeGivesTheBandEdgesInMHz)
{
    struct Case {
        double kHz, low, high;
    } cases[] = {
        {1000, 1, 0},       {1850, 1, 2},           {14100, 14, 15},   {28250, 28, 30},     {10101, 10, 10.5},
        {8000, 0, 500000},  {144300, 140, 150},     {1296000, 1290, 1300}, {1300001, 1300, 50000},
    };
    for (const Case& c : cases) {
        const BeaconRange r = beaconSpotRange(c.kHz);
        EXPECT_DOUBLE_EQ(r.lowMHz, c.low) << c.kHz;
        EXPECT_DOUBLE_EQ(r.highMHz, c.high) << c.kHz;
    }
}

// Each test gets its own seeded program folder and a scripted prompter, which records the beacon
// code's messages instead of showing them. TearDown removes the prompter so later tests start
// without it.
class BeaconFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.seed());
        Prompter::install(prompter);
    }
    void TearDown() override { Prompter::install(nullptr); }
    QString mdb() const { return folder.file(QStringLiteral("Data/BEACON.MDB")); }
    int count(const QString& sql) const
    {
        return Database::open(mdb(), Database::Mode::ReadOnly)->scalar(sql).toInt();
    }
    // A shipped beacon list: a copy of the empty template with the given rows.
    void ship(const QStringList& rows, const QString& name = QStringLiteral("Data/BeaconData.tpl"))
    {
        // Starting from the empty template gives the shipped file the right tables and only the
        // given rows. The handle closes when the function returns, before the updater reads the
        // file.
        ASSERT_TRUE(Database::copyFile(folder.file(QStringLiteral("TPL/Beacon.TPL")), folder.file(name)));
        auto db = Database::open(folder.file(name));
        for (const QString& r : rows)
            db->exec(QStringLiteral("INSERT INTO FREQ (ID, Callsign, Freq, Continent, Service, QRV) VALUES ") + r);
    }

    test::TempProgramFolder folder;
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();
};

TEST_F(BeaconFolder, BeaconTextForCallsAndRanges)
{
    // A lowercase call with its "/B" suffix is found in the 14 to 15 MHz range and shown in upper
    // case. Fields are separated by CR LF.
    const QString ok = GetBeaconInfo(QStringLiteral("4u1un/b"), 14, 15);
    EXPECT_EQ(ok, QStringLiteral("Beacon: 4U1UN/B\r\n\r\nFrequency: 14.1000   Mode: CW\r\nDXCC: K  Cont.: NA\r\n"
                                 "Grid Loc.: FN30as\r\nInfo: NCDXF/IBP United Nations, New York\r\nAnt: Vertical\r\n"
                                 "Power: 100W\r\nQRV: YES\r\n\r\nLast Heard.: \r\nLast Updated.: \r\n"));
    // The highest frequency of the range wins.
    EXPECT_TRUE(GetBeaconInfo(QStringLiteral("ZL6B"), 0, 500000).contains(QStringLiteral("Frequency: 28.2000")));
    // A miss names the call without its "/B" suffix. A quote or a % in the call is matched as
    // plain text, so "4U1U%" does not find 4U1UN. An empty call or a bare "/B" gives an empty
    // string.
    struct Case {
        const char* call;
        double low, high;
        const char* expected;
    } cases[] = {
        {"4U1UN/B", 7, 8, "Beacon 4U1UN Not Found"},
        {"3B8CF'--", 14, 15, "Beacon 3B8CF'-- Not Found"},
        {"4U1U%", 14, 15, "Beacon 4U1U% Not Found"},
        {"", 14, 15, ""},
        {"/B", 14, 15, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetBeaconInfo(QLatin1String(c.call), c.low, c.high), QLatin1String(c.expected)) << c.call;

    QFile::remove(mdb());
    EXPECT_TRUE(GetBeaconInfo(QStringLiteral("4U1UN"), 14, 15).startsWith(QStringLiteral("Error\r\nMissing database ")));
}

TEST_F(BeaconFolder, ShippedListReplacesFreqAndKeepsHeard)
{
    // This operator's mark for ID 1 is written before the intake, to check that replacing FREQ
    // keeps it.
    Database::open(mdb())->exec(QStringLiteral("INSERT INTO HEARD VALUES (1, -1, '2026-01-02 10:00')"));
    ship({QStringLiteral("(1, 'GB3RAL', 50.0, 'EU', 'BCN6', -1)"), QStringLiteral("(2, 'OH2B', 14.1, 'EU', 'BCNHF20', -1)")});
    // The intake replaces FREQ with the shipped rows and their IDs, deletes the shipped file and
    // shows no message.
    EXPECT_TRUE(beaconupdater());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FREQ")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT ID FROM FREQ WHERE Callsign = 'GB3RAL'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HEARD")), 1) << "the operator's marks stay";
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Data/BeaconData.tpl"))));
    EXPECT_TRUE(prompter->shown().empty());
    EXPECT_FALSE(beaconupdater()) << "nothing left to take in";
}

TEST_F(BeaconFolder, AFailedIntakeKeepsTheBeaconsAndTellsTheOperator)
{
    // A shipped file without FREQ, then one while another program holds the lock.
    {
        Database::copyFile(folder.file(QStringLiteral("TPL/Beacon.TPL")), folder.file(QStringLiteral("Data/BeaconData.tpl")));
        Database::open(folder.file(QStringLiteral("Data/BeaconData.tpl")))->exec(QStringLiteral("DROP TABLE FREQ"));
    }
    // A failed intake returns false, shows one message naming the missing table, and leaves the 90
    // seeded FREQ rows in place.
    EXPECT_FALSE(beaconupdater());
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_TRUE(prompter->shown()[0].text.contains(QStringLiteral("no table FREQ")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FREQ")), 90);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Data/BeaconData.tpl")))) << "kept for the next start";

    QFile::remove(folder.file(QStringLiteral("Data/BeaconData.tpl")));
    ship({QStringLiteral("(1, 'GB3RAL', 50.0, 'EU', 'BCN6', -1)")}, QStringLiteral("Data/beacondata.TPL"));
    // The busy timeout is cut to 50 ms so the locked attempt fails fast. The old value is put back
    // afterwards because the setting is process-wide.
    const int wait = Database::busyTimeout();
    Database::setBusyTimeout(50);
    {
        auto other = Database::open(mdb());
        // BEGIN IMMEDIATE gives this second connection the write lock, so the updater cannot write
        // until the ROLLBACK.
        other->exec(QStringLiteral("BEGIN IMMEDIATE"));
        EXPECT_FALSE(beaconupdater());
        other->exec(QStringLiteral("ROLLBACK"));
    }
    Database::setBusyTimeout(wait);
    EXPECT_EQ(prompter->shown().size(), 2u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FREQ")), 90);
    EXPECT_TRUE(beaconupdater()) << "the file of another letter case is taken in once the lock is gone";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FREQ")), 1);
}

TEST_F(BeaconFolder, AnOldDatabaseIsMadeAgainFromTheTemplate)
{
    Database::open(mdb())->exec(QStringLiteral("DROP TABLE HEARD"));
    ship({QStringLiteral("(1, 'GB3RAL', 50.0, 'EU', 'BCN6', -1)")});
    // The first start remakes BEACON.MDB from the template, leaving both tables empty and the
    // shipped file in place. Only the second start takes in the shipped row.
    EXPECT_FALSE(beaconupdater()) << "made from the template; the list comes at the next start";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HEARD")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FREQ")), 0);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Data/BeaconData.tpl"))));
    EXPECT_TRUE(beaconupdater());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FREQ")), 1);
}

TEST_F(BeaconFolder, GridQueryFiltersByServiceContinentAndStatus)
{
    auto db = Database::open(mdb());
    // Marking ID 1 twice leaves a single HEARD row that holds the later date.
    markBeaconHeard(*db, 1, QDateTime(QDate(2026, 3, 4), QTime(5, 6)));
    markBeaconHeard(*db, 1, QDateTime(QDate(2026, 3, 5), QTime(5, 6)));
    setBeaconQrv(*db, 2, false);
    // Runs the built query with the values beaconQuery asked to bind. Each row is returned as
    // call@frequency from columns 1 and 2.
    auto rows = [&](const BeaconFilter& f) {
        QVariantList binds;
        QSqlQuery q = db->exec(beaconQuery(f, &binds), binds);
        QStringList calls;
        while (q.next())
            calls << q.value(1).toString() + QLatin1Char('@') + q.value(2).toString();
        return calls;
    };
    BeaconFilter f;
    f.service = QStringLiteral("BCNHF20");
    EXPECT_EQ(rows(f).size(), 17) << "one beacon not QRV";
    f.activeOnly = false;
    EXPECT_EQ(rows(f).size(), 18);
    f.continent = QStringLiteral("EU");
    EXPECT_EQ(rows(f), QStringList{QStringLiteral("OH2B@14.1")});
    f.continent = QStringLiteral("ALL");
    f.heardOnly = true;
    EXPECT_EQ(rows(f), QStringList{QStringLiteral("4U1UN@14.1")});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT B_Date_Heard FROM HEARD")).toString(), QStringLiteral("2026-03-05 05:06"));
    f.heardOnly = false;
    f.service = QStringLiteral("*");
    // A sort field that is not a known column gives frequency order instead. The query still runs
    // and returns all 90 rows.
    f.sortField = QStringLiteral("Freq; DROP TABLE FREQ");
    EXPECT_EQ(rows(f).size(), 90) << "an unknown sort field sorts by frequency";
    f.sortField = QStringLiteral("Freq");
    f.descending = true;
    EXPECT_TRUE(rows(f).first().endsWith(QStringLiteral("@28.2")));
    removeBeaconHeard(*db, 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM HEARD")).toInt(), 0);
}

TEST(BeaconClip, LineHoldsFrequencyCallTimeAndLocatorOrInfo)
{
    // The time gets a trailing "z" and the call is padded to ten characters. With no locator, the
    // info text fills the last column and is cut to a fixed width.
    const QString withInfo = beaconClipLine(QStringLiteral("14.100 00"), QStringLiteral("OH2B"), QStringLiteral("12:34"),
                                            QString(), QStringLiteral("NCDXF/IBP Lohja, Finland and a long tail of text"));
    EXPECT_EQ(withInfo, QStringLiteral("14.1000  OH2B      12:34z  NCDXF/IBP Lohja, Finland and a "));
    // A call longer than ten characters is not cut, so it runs straight into the time. With a
    // locator, the line also carries a distance in km.
    const QString longCall = beaconClipLine(QStringLiteral("50.000 00"), QStringLiteral("GB3ABCDEFGH"), QStringLiteral("01:02"),
                                            QStringLiteral("JO01AB"), QString());
    EXPECT_TRUE(longCall.startsWith(QStringLiteral("50.0000  GB3ABCDEFGH01:02z  JO01AB    "))) << longCall.toStdString();
    EXPECT_TRUE(longCall.contains(QStringLiteral(" km ("))) << longCall.toStdString();
    // The grid frequency has three decimals, a space, then two more digits. The info form drops
    // the leading zero below 1 MHz.
    EXPECT_EQ(beaconGridFreq(14.1), QStringLiteral("14.100 00"));
    EXPECT_EQ(beaconInfoFreq(0.1375), QStringLiteral(".1375"));
}

} // namespace

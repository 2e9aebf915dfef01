/*
 * Drives QuickBeaconUpdate against the beacon register under the fixture's home folder and reads
 * back its effects in two ways. The FREQ row is read back through row(). Report mode (last
 * argument true) writes BeaconErrorReport.txt, and interactive mode (false) shows the prompter's
 * questions, with answers queued beforehand. Steps within a test share one database, so a row
 * changed by an earlier step is what a later step sees.
 */
#include "AwardFixture.h"

#include "awards/updates/BeaconCheck.h"
#include "platform/ProgramFolder.h"

using namespace qv;

namespace {

class BeaconCheck : public test::AwardFixture {
protected:
    // Every read and write in these tests goes to this one file, Data/BEACON.MDB in the fixture's
    // home folder.
    QString beacons() const { return home.file(QStringLiteral("Data/BEACON.MDB")); }
    QString row(const char* call, double freq) const
    {
        // Opened read-only and anew on each call, so every check reads what the update has already
        // committed to the file.
        auto db = Database::open(beacons(), Database::Mode::ReadOnly);
        // Freq is matched within 0.01 rather than by equality, so row("W6WX", 14.1) finds the row
        // whether it holds 14.1 exactly or a nearby binary value.
        QSqlQuery q = db->exec(QStringLiteral("SELECT Freq, Last_Heard, QRV, Last_Updated FROM FREQ WHERE Callsign = ?"
                                              " AND abs(Freq - ?) < 0.01"),
                               {QString::fromLatin1(call), freq});
        // Yields "Freq,Last_Heard,QRV,Last_Updated" with Freq at four decimals and empty text for
        // empty columns, e.g. "14.1000,,-1,". No matching row gives an empty string, which equals
        // no expected row.
        return q.next() ? QStringLiteral("%1,%2,%3,%4")
                              .arg(q.value(0).toDouble(), 0, 'f', 4)
                              .arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString())
                        : QString();
    }
    QByteArray report() const { return home.read(QStringLiteral("BeaconErrorReport.txt")); }
    // ISO date, the form the expected Last_Heard and Last_Updated columns are compared against.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
};

TEST_F(BeaconCheck, ReportModeWritesWrongFrequenciesAndMarksTheHeard)
{
    // 1.5 kHz above the stored 14.100: outside the window.
    QuickBeaconUpdate("4U1UN/B", "QSX", "DL1ABC", "14101.5", true);
    EXPECT_TRUE(report().contains("4U1UN")) << report().constData();
    EXPECT_TRUE(report().contains("Wrong Freq")) << report().constData();
    // A wrong frequency only reaches the report: both date columns stay empty and QRV keeps -1.
    EXPECT_EQ(row("4U1UN", 14.1), QStringLiteral("14.1000,,-1,"));
    // 1.5 kHz below: heard, no line.
    QuickBeaconUpdate("W6WX/BCN", "", "DL1ABC", "14098.5", true);
    EXPECT_FALSE(report().contains("W6WX"));
    // Heard within range, so Last_Heard and Last_Updated both become today's date.
    EXPECT_EQ(row("W6WX", 14.1), QStringLiteral("14.1000,%1,-1,%1").arg(today));
    // Unknown beacon, and one marked not QRV.
    QuickBeaconUpdate("GB3XY/B", "", "G4ABC", "28215", true);
    // Written through a writable handle before the call, so the update finds OH2B with QRV 0.
    Database::open(beacons())->exec(QStringLiteral("UPDATE FREQ SET QRV = 0 WHERE Callsign = 'OH2B'"));
    QuickBeaconUpdate("OH2B", "", "G4ABC", "21150", true);
    EXPECT_TRUE(report().contains("Not Found"));
    EXPECT_TRUE(report().contains("NOT QRV"));
    EXPECT_EQ(row("OH2B", 21.15), QStringLiteral("21.1500,,0,"));
    // Report mode tells everything through the file and asks no question.
    EXPECT_TRUE(prompts().isEmpty());
    // A frequency that is no number does nothing at all.
    QuickBeaconUpdate("GB3XY/B", "", "G4ABC", "abc", true);
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(BeaconCheck, InteractiveAsksAndNoStillMarksTheBeaconHeard)
{
    // Three answers for what becomes four prompts; the last prompt, the UPDATED notice, has none
    // queued.
    prompter->answer(QMessageBox::Yes);  // Update Beacon Database ...
    prompter->answer(QMessageBox::Ok);   // Last Updated on
    prompter->answer(QMessageBox::No);   // frequency differs
    QuickBeaconUpdate("ZL6B", "", "G4ABC", "28201", false);
    ASSERT_EQ(prompts().size(), 4) << prompts().join('|').toStdString();
    EXPECT_EQ(prompts().at(0), QStringLiteral("Update Beacon Database for ZL6B on 10m"));
    EXPECT_EQ(prompts().at(1), QStringLiteral("Beacon ZL6B Last Updated on never"));   // never heard before
    // Only the start is fixed: the QSO frequency is shown at four decimals, while the stored one's
    // rendering is left open.
    EXPECT_TRUE(prompts().at(2).startsWith(QStringLiteral("Beacon ZL6B on 28.2010 frequency is different from database (28.2")));
    EXPECT_EQ(prompts().at(3), QStringLiteral("Beacon ZL6B UPDATED"));
    // Answering No to the frequency question keeps 28.2 but still writes today into both date
    // columns.
    EXPECT_EQ(row("ZL6B", 28.2), QStringLiteral("28.2000,%1,-1,%1").arg(today));
    // The date is shown as the operator reads dates.
    prompter->clear();
    prompter->answer(QMessageBox::Yes);
    QuickBeaconUpdate("ZL6B", "", "G4ABC", "28200", false);
    // Second call on the same row: the ISO date written above comes back as dd/MM/yyyy.
    EXPECT_EQ(prompts().at(1), QStringLiteral("Beacon ZL6B Last Updated on ")
                                   + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

TEST_F(BeaconCheck, AMissingDatabaseIsToldInBothModesAndALockedOneInteractively)
{
    // A 100 ms busy timeout makes the update's write give up quickly while holder keeps the write
    // lock taken by BEGIN IMMEDIATE; 5000 is restored before the asserts.
    Database::setBusyTimeout(100);
    {
        auto holder = Database::open(beacons());
        holder->exec(QStringLiteral("BEGIN IMMEDIATE"));
        QuickBeaconUpdate("VR2B", "", "G4ABC", "14100", false);
        holder->exec(QStringLiteral("ROLLBACK"));
    }
    Database::setBusyTimeout(5000);
    // In interactive mode the locked case ends with this prompt and leaves the row as it was.
    EXPECT_TRUE(prompts().last().startsWith(QStringLiteral("BEACON DATABASE NOT UPDATED: "))) << prompts().join('|').toStdString();
    EXPECT_EQ(row("VR2B", 14.1), QStringLiteral("14.1000,,-1,"));
    prompter->clear();
    // With the file gone, even report mode tells the operator, through exactly one prompt.
    ASSERT_TRUE(QFile::remove(beacons()));
    QuickBeaconUpdate("VR2B", "", "G4ABC", "14100", true);
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().first().startsWith(QStringLiteral("BEACON.MDB database file not available in path ")));
}

} // namespace

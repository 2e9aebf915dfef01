// The interactive beacon check in the running program: a beacon's spot from
// the scripted node stored in cluster-1's spot database, "BCN" ticked, and a
// double-click on the spot's CALL cell checks it against the beacon database,
// step by step with the operator. The beacon administrator's check writes the
// master file TPL/BeaconData.tpl instead of Data/BEACON.MDB.
#include "ClusterDriving.h"
#include "ScriptedNode.h"
#include "SpotLineFixture.h"

#include "platform/db/Database.h"
#include "settings/SettingsStore.h"

#include <QDate>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

using namespace qv;

namespace {

QString lastHeard(const QString& file, const QString& call)
{
    auto db = Database::open(file, Database::Mode::ReadOnly);
    return db->scalar(QStringLiteral("SELECT IFNULL(Last_Heard, '') FROM FREQ WHERE Callsign = ?"), {call}).toString();
}

// The stored spot's CALL cell in the spot database view, double-clicked.
void doubleClickStoredCall(ClusterWindow* one, const QString& call)
{
    QTableView* grid = one->databaseGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    int row = -1;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 1).data().toString() == call)
            row = r;
    ASSERT_GE(row, 0) << call.toStdString() << " not stored";
    const QModelIndex cell = grid->model()->index(row, 1);
    grid->scrollTo(cell);
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

TEST(BeaconCheckEndToEnd, CallDoubleClickWithBcnTickedMarksTheBeaconHeard)
{
    struct Case {
        bool administrator;
        const char* written;     // the file whose Last_Heard the check writes
        const char* untouched;   // the file it leaves alone
    };
    const Case cases[] = {
        {false, "Data/BEACON.MDB", "TPL/BeaconData.tpl"},
        {true, "TPL/BeaconData.tpl", "Data/BEACON.MDB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        test::FirstRun run;
        ASSERT_TRUE(run.seeded);
        test::ScriptedNode node({
            "EXPECT go",
            "SEND " + test::fixedSpotLine("DL1ABC", "14100.0", "OH2B", "579 beacon", "1200", ""),
            "HOLD",
        });
        ASSERT_GT(node.port(), 0);
        test::ClusterDrive drive(run, node);
        ASSERT_TRUE(drive.frame);
        // The administrator's master file (a copy of the shipped list) beside
        // the operator's list; OH2B last heard long ago in both.
        Database::copyFile(run.folder.file("Data/BEACON.MDB"), run.folder.file("TPL/BeaconData.tpl"));
        for (const char* f : {"Data/BEACON.MDB", "TPL/BeaconData.tpl"})
            Database::open(run.folder.file(f))
                ->exec("UPDATE FREQ SET Last_Heard = '2001-02-03', QRV = -1, Freq = 14.1 WHERE Callsign = 'OH2B'");
        // The beacon administrator is named in the settings ([CLUSTER] AdminCallsign).
        if (c.administrator)
            SetINIValue("G4ABC", "AdminCallsign", "CLUSTER");
        ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
        ClusterWindow* one = drive.one;

        // 14 MHz spots stored and the spot database shown, then the node's spot.
        ASSERT_NO_FATAL_FAILURE(drive.tickOptions({{"Add to Cluster Database", "SpotsCheck_4"},
                                                   {"Show", "chkHideDXCDatabase"}}));
        ASSERT_NO_FATAL_FAILURE(drive.connect());
        ASSERT_NO_FATAL_FAILURE(drive.command("go"));
        ASSERT_TRUE(test::waitFor([&] { return test::rowOf(one->spotModel(), "OH2B") >= 0; }, 10000));
        ASSERT_NO_FATAL_FAILURE(test::clickTool(one, "Toolbar1_Button6"));   // "All": the stored spots again

        // Without "BCN" the double-click only copies the row.
        run.prompter->clear();
        ASSERT_NO_FATAL_FAILURE(doubleClickStoredCall(one, "OH2B"));
        EXPECT_TRUE(run.prompter->shown().empty());
        EXPECT_EQ(lastHeard(run.folder.file(c.written), "OH2B"), "2001-02-03");

        // With "BCN": asked, told what the list held, updated.
        ASSERT_NO_FATAL_FAILURE(drive.tickOptions({{"Add to Cluster Database", "SpotsCheck_15"}}));
        run.prompter->clear();
        run.prompter->answer(QMessageBox::Yes);   // "Update Beacon Database for OH2B on 20m"
        ASSERT_NO_FATAL_FAILURE(doubleClickStoredCall(one, "OH2B"));
        QStringList shown;
        for (const auto& m : run.prompter->shown())
            shown << m.text;
        EXPECT_EQ(shown, (QStringList{"Update Beacon Database for OH2B on 20m", "Beacon OH2B Last Updated on 03/02/2001",
                                      "Beacon OH2B UPDATED"}));
        EXPECT_EQ(lastHeard(run.folder.file(c.written), "OH2B"), QDate::currentDate().toString(Qt::ISODate));
        EXPECT_EQ(lastHeard(run.folder.file(c.untouched), "OH2B"), "2001-02-03");
    }
}

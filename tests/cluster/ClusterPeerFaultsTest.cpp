// What a faulty peer does to the running program: another program holding the
// spot database's write lock, a node sending megabyte lines, control
// characters, bare line feeds and closing in the middle of a line. Each case
// runs through the real frame, the telnet window and cluster-1, and checks that
// the window kept answering and that nothing received was lost or made up.
#include "ClusterDriving.h"
#include "ScriptedNode.h"
#include "SpotLineFixture.h"

#include "cluster/ui/ClusterOptionsPanel.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/SpotGridModel.h"
#include "cluster/ui/TelnetWindow.h"
#include "mainwindow/LogMdi.h"
#include "platform/WindowsColour.h"
#include "platform/db/Database.h"
#include "support/program/FirstRun.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace qv;
using test::ClusterDrive;

namespace {

// Counts Cluster rows that match `where`, which is added to the query as given. The default "1"
// matches every row. Each call opens its own read-only connection, so it sees only committed rows.
int storedSpots(const test::TempProgramFolder& folder, const QString& where = QStringLiteral("1"))
{
    auto db = Database::open(folder.file(QStringLiteral("Data/Cluster.MDB")), Database::Mode::ReadOnly);
    return db->scalar(QStringLiteral("SELECT COUNT(*) FROM Cluster WHERE ") + where).toInt();
}

// Another program's connection to Data/Cluster.MDB holding its write lock.
struct OtherWriter {
    sqlite3* db = nullptr;
    explicit OtherWriter(const QString& path)
    {
        sqlite3_open(path.toUtf8().constData(), &db);
        // With a five-second busy timeout, this connection's own statements wait for the program's
        // locks instead of failing at once.
        sqlite3_busy_timeout(db, 5000);
    }
    ~OtherWriter() { sqlite3_close(db); }
    // True only when the statement finished with SQLITE_OK, so the test can assert that BEGIN and
    // COMMIT worked.
    bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    int count()
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Cluster", -1, &st, nullptr);
        // Returns -1 when the step gives no row, which the test never expects to see.
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    }
};

} // namespace

TEST(ClusterPeerFaults, LockedSpotDatabaseNeitherStallsTheWindowNorLosesSpots)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    test::ScriptedNode node({
        "EXPECT go",
        "BURST 200 " + test::fixedSpotLine("DL1ABC", "14025.0", "JA{n}XYZ", "CQ up 2", "1200", "JO31"),
        "EXPECT more",
        "SEND " + test::fixedSpotLine("DL1ABC", "14030.0", "W1AW", "loud", "1201", "FN31"),
        "HOLD",
    });
    ASSERT_GT(node.port(), 0);
    ClusterDrive drive(run, node);
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    ASSERT_NO_FATAL_FAILURE(drive.tickOptions({{"Add to Cluster Database", "SpotsCheck_4"},
                                               {"Show", "chkHideDXCDatabase"}}));
    ASSERT_NO_FATAL_FAILURE(drive.connect());

    OtherWriter other(run.folder.file("Data/Cluster.MDB"));
    // BEGIN IMMEDIATE takes the write lock before "go" is sent, so every spot from the burst
    // arrives while the file is locked.
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    test::Heartbeat beat;
    ASSERT_NO_FATAL_FAILURE(drive.command("go"));
    ClusterWindow* one = drive.one;
    SpotGridModel* grid = one->spotModel();
    // Waits for JA199XYZ from the burst and for the session to have nothing queued; with the lock
    // held, the spots can only be waiting in the program's memory.
    ASSERT_TRUE(test::waitFor([&] { return test::rowOf(grid, "JA199XYZ") >= 0 && drive.session().queued() == 0; }, 30000));
    auto* notice = one->findChild<QLabel*>("lblStoreNotice");
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return notice->isVisible(); }, 5000));
    EXPECT_TRUE(notice->text().contains("locked by another program")) << notice->text().toStdString();
    EXPECT_TRUE(notice->text().contains("200 spots are waiting")) << notice->text().toStdString();
    // Counted on the locking connection itself, so it shows that no row got in past the lock.
    EXPECT_EQ(other.count(), 0) << "nothing written past the other program's lock";

    // More spots while the lock still holds.
    ASSERT_NO_FATAL_FAILURE(drive.command("more"));
    ASSERT_TRUE(test::waitFor([&] { return test::rowOf(grid, "W1AW") >= 0; }, 10000));
    // The notice keeps counting: 200 waiting spots plus W1AW make 201.
    ASSERT_TRUE(test::waitFor([&] { return notice->text().contains("201 spots"); }, 5000)) << notice->text().toStdString();
    EXPECT_EQ(grid->spotCount(), 201) << "every spot shown";
    const qint64 longest = beat.longestGapMs();
    RecordProperty("longest_ui_gap_ms", int(longest));
    std::printf("longest user-interface gap while Cluster.MDB was locked: %lld ms\n", static_cast<long long>(longest));
    // The longest gap must stay under a fifth of the database busy timeout; a gap that long would
    // show the window had waited on the lock.
    EXPECT_LT(longest, Database::busyTimeout() / 5) << "the window waited for the lock";

    // The lock goes: every waiting spot is written, once, and the operator is told.
    ASSERT_TRUE(other.exec("COMMIT"));
    ASSERT_TRUE(test::waitFor([&] { return storedSpots(run.folder) == 201; }, 10000)) << storedSpots(run.folder);
    // One row for one call from the burst shows that no waiting spot was written twice after the
    // retry.
    EXPECT_EQ(storedSpots(run.folder, "Call = 'JA7XYZ'"), 1);
    EXPECT_EQ(storedSpots(run.folder, "Call = 'W1AW' AND Freq = 14030"), 1);
    EXPECT_TRUE(test::waitFor([&] { return notice->text().contains("free again"); }, 5000)) << notice->text().toStdString();
    auto* listing = one->findChild<QLabel*>("Label7");
    ASSERT_NE(listing, nullptr);
    EXPECT_TRUE(listing->isVisible());
    EXPECT_TRUE(test::waitFor([&] { return listing->text() == "Listing :  201  entries in DXCluster database"; }, 5000))
        << listing->text().toStdString();
    drive.close();
}

TEST(ClusterPeerFaults, ANodesBrokenLinesReachTheTerminalButNeverTheSpotGrid)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    // A BEL where the node put a blank after the call; a spot ended by a bare
    // LF; five megabyte lines; a megabyte without any line end before a good
    // line; and a spot cut off when the node closes.
    QString withBell = test::fixedSpotLine("DL1ABC", "14025.0", "JA1XYZ", "QSL via bureau", "1200", "JO31");
    withBell[withBell.indexOf("JA1XYZ") + 7] = u'\a';
    test::ScriptedNode node({
        "EXPECT go",
        "SEND " + withBell,
        "RAW " + test::fixedSpotLine("DL1ABC", "7005.0", "VK2XYZ", "bare line feed", "1201", "") + "\\n",
        "LONG 5 1048576 crlf",
        "LONG 1 1048576 none",
        "RAW \\r\\n",
        "SEND " + test::fixedSpotLine("DL1ABC", "21074.0", "ZS6ABC", "after the flood", "1202", ""),
        "RAW DX de DL1ABC:     21074.0  ZL1CUT       cut off mid",
        "CLOSE",
    });
    ASSERT_GT(node.port(), 0);
    ClusterDrive drive(run, node);
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    ASSERT_NO_FATAL_FAILURE(drive.tickOptions({{"Add to Cluster Database", "SpotsCheck_4"},
                                               {"Add to Cluster Database", "SpotsCheck_2"},
                                               {"Add to Cluster Database", "SpotsCheck_6"},
                                               {"Show", "chkHideDXCDatabase"}}));
    ASSERT_NO_FATAL_FAILURE(drive.connect());
    test::Heartbeat beat;
    ASSERT_NO_FATAL_FAILURE(drive.command("go"));
    QPlainTextEdit* terminal = drive.telnet->terminal();
    // ZL1CUT is the last text the node sends, so the whole script has arrived once it shows. The
    // failure message reports how far the program got: cut lines shown, link state, spot count and
    // what the node heard.
    ASSERT_TRUE(test::waitFor([&] { return terminal->toPlainText().contains("ZL1CUT"); }, 30000))
        << "overlong lines shown " << terminal->toPlainText().count("a line of") << ", connected "
        << drive.telnet->link().isConnected() << ", spots " << drive.one->spotModel()->spotCount() << ", node heard "
        << node.received().join(" | ").toStdString() << "\n"
        << terminal->toPlainText().right(200).toStdString();
    ASSERT_TRUE(test::waitFor([&] { return drive.session().queued() == 0; }, 10000));

    // The spot grid: the three good spots, their fields where the node put them.
    SpotGridModel* grid = drive.one->spotModel();
    // Three spots: JA1XYZ, VK2XYZ and ZS6ABC. A megabyte line or the cut-off line never counts as
    // a spot.
    EXPECT_EQ(grid->spotCount(), 3);
    EXPECT_LT(test::rowOf(grid, "Q9LONG"), 0) << "an overlong line is never a spot";
    EXPECT_LT(test::rowOf(grid, "ZL1CUT"), 0) << "a line cut off by the close is never a spot";
    const int ja = test::rowOf(grid, "JA1XYZ");
    ASSERT_GE(ja, 0);
    EXPECT_EQ(grid->spotAt(ja)->cells[3], "QSL via bureau");
    EXPECT_EQ(grid->spotAt(ja)->cells[4], "1200") << "the time stays in its column";
    EXPECT_EQ(grid->spotAt(ja)->cells[7], "JO31");
    EXPECT_GE(test::rowOf(grid, "VK2XYZ"), 0) << "a bare LF ends a line";
    EXPECT_GE(test::rowOf(grid, "ZS6ABC"), 0);

    // What the operator saw on the terminal: each overlong line cut, the cut
    // tail named, and never more than the terminal's 40,000 characters.
    const QString shown = terminal->toPlainText();
    // The terminal keeps at most 40000 characters; the 100 spare characters allow for the last
    // note that was added.
    EXPECT_LE(shown.size(), 40000 + 100);
    // Six notes: one for each of the five CRLF lines and one for the megabyte that had no line
    // end.
    EXPECT_EQ(shown.count("a line of 1048576 characters"), 6)
        << "five lines and the megabyte without a line end: " << shown.right(600).toStdString();
    // A line cut off by the close is still shown, followed by a note saying why it ended.
    EXPECT_TRUE(shown.contains("ZL1CUT       cut off mid [cut off when the node closed"));

    // The spot database and its listing follow the burst.
    ASSERT_TRUE(test::waitFor([&] { return storedSpots(run.folder) == 3; }, 10000)) << storedSpots(run.folder);
    // Neither a megabyte line nor the cut-off line reaches the database; all three ticked bands
    // let the three good spots be stored.
    EXPECT_EQ(storedSpots(run.folder, "Call IN ('Q9LONG', 'ZL1CUT')"), 0);
    EXPECT_EQ(storedSpots(run.folder, "Call = 'JA1XYZ' AND Time = '1200' AND Info = 'QSL via bureau'"), 1);
    auto* listing = drive.one->findChild<QLabel*>("Label7");
    EXPECT_TRUE(test::waitFor([&] { return listing->text() == "Listing :  3  entries in DXCluster database"; }, 5000))
        << listing->text().toStdString();
    const qint64 longest = beat.longestGapMs();
    RecordProperty("longest_ui_gap_ms", int(longest));
    std::printf("longest user-interface gap during the megabyte lines: %lld ms\n", static_cast<long long>(longest));
    // Keeping the gap under one second shows the cut lines were never painted at full size.
    EXPECT_LT(longest, 1000) << "a repaint of megabyte lines";
    drive.close();
}

// A node of today sends its comments in UTF-8, an older one in Latin-1: each
// comment reads as the spotter typed it and the time stays in its column.
TEST(ClusterPeerFaults, UtfEightAndLatinOneCommentsReadAsTyped)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    const QString utf8Line = test::fixedSpotLine("DL1ABC", "14025.0", "JA1XYZ", QStringLiteral("caf\u00e9 \u00fcber alles"), "1200", "");
    const QString latinLine = test::fixedSpotLine("DL1ABC", "7005.0", "VK2XYZ", QStringLiteral("Gr\u00fc\u00dfe"), "1201", "");
    // The script file is written byte for byte from Latin-1 text: the UTF-8
    // line goes in as its bytes.
    test::ScriptedNode node({
        "EXPECT go",
        "SEND " + QString::fromLatin1(utf8Line.toUtf8()),
        "SEND " + latinLine,
        "HOLD",
    });
    ASSERT_GT(node.port(), 0);
    ClusterDrive drive(run, node);
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    ASSERT_NO_FATAL_FAILURE(drive.connect());
    ASSERT_NO_FATAL_FAILURE(drive.command("go"));
    SpotGridModel* grid = drive.one->spotModel();
    ASSERT_TRUE(test::waitFor([&] { return test::rowOf(grid, "VK2XYZ") >= 0; }, 20000));
    const struct {
        const char* call;
        QString info;
        const char* time;
    } cases[] = {
        {"JA1XYZ", QStringLiteral("caf\u00e9 \u00fcber alles"), "1200"},
        {"VK2XYZ", QStringLiteral("Gr\u00fc\u00dfe"), "1201"},
    };
    for (const auto& c : cases) {
        const int row = test::rowOf(grid, c.call);
        ASSERT_GE(row, 0) << c.call;
        EXPECT_EQ(grid->spotAt(row)->cells[3], c.info) << c.call;
        // If an accented character were miscounted, the fixed columns would shift and the time
        // would fall out of column 4.
        EXPECT_EQ(grid->spotAt(row)->cells[4], c.time) << c.call << ": the time stays in its column";
    }
    // The terminal must also show the UTF-8 comment decoded, not as raw bytes.
    EXPECT_TRUE(test::waitFor(
        [&] { return drive.telnet->terminal()->toPlainText().contains(QStringLiteral("caf\u00e9 \u00fcber alles")); }, 10000))
        << drive.telnet->terminal()->toPlainText().right(400).toStdString();
    drive.close();
}

TEST(ClusterPeerFaults, ConnectWithNoSiteChosenSaysToChooseOne)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto frame = test::startProgram();
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuDXClusterOpen"));
    ClusterSession& s = ClusterSession::instance();
    ASSERT_TRUE(s.telnet);
    TelnetWindow* telnet = s.telnet;
    // The caption shown while no site is chosen; the connect attempt must leave it unchanged.
    const QString choose = "QVNET: 'Double-click' preferred Cluster from list to select";
    EXPECT_EQ(telnet->windowTitle(), choose);
    // The operator closes the site list and asks to connect anyway.
    ASSERT_NO_FATAL_FAILURE(test::clickTool(telnet, "Toolbar1_Button3"));
    ASSERT_FALSE(telnet->siteGrid()->isVisible());
    ASSERT_NO_FATAL_FAILURE(test::clickTool(telnet, "Toolbar1_Button1"));
    EXPECT_EQ(telnet->windowTitle(), choose) << "never 'trying to connect with' nothing";
    EXPECT_TRUE(telnet->siteGrid()->isVisible()) << "the list to choose from is shown";
    // The same message reaches cluster-1's status line, not just the telnet caption.
    auto* status = s.clusterOne->findChild<QLabel*>("StatusText");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), choose);
    EXPECT_FALSE(telnet->link().isConnected());
    test::closeFrame(*frame);
}

TEST(ClusterPeerFaults, LotwUsersAreColouredWhileTheListIsThere)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    // Each line of the list is a colon, a call and a date and time; only the call is used to
    // colour spots.
    run.folder.write("Data/LoTW1.txt", ":JA1XYZ 2026-01-01 12:00:00\r\n:W1AW 2025-12-01 10:00:00\r\n");
    test::ScriptedNode node({
        "EXPECT go",
        "SEND " + test::fixedSpotLine("DL1ABC", "14025.0", "JA1XYZ", "cq", "1200", ""),
        "SEND " + test::fixedSpotLine("DL1ABC", "14026.0", "VK2XYZ", "cq", "1201", ""),
        "SEND " + test::fixedSpotLine("DL1ABC", "14027.0", "JA1XY", "cq", "1202", ""),
        "HOLD",
    });
    ASSERT_GT(node.port(), 0);
    ClusterDrive drive(run, node);
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    ASSERT_NO_FATAL_FAILURE(drive.tickOptions({{"Auto Check", "chkloTWUser"}}));
    ASSERT_NO_FATAL_FAILURE(drive.connect());
    ASSERT_NO_FATAL_FAILURE(drive.command("go"));
    SpotGridModel* grid = drive.one->spotModel();
    ASSERT_TRUE(test::waitFor([&] { return test::rowOf(grid, "JA1XY") >= 0; }, 10000));
    const QColor lotw = colourFromWindowsNumber(drive.one->options().lotwUserBackColour);
    auto back = [&](const char* call, int column) {
        return grid->index(test::rowOf(grid, call), column).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    // Columns 2 to 5 of a listed call all get the background colour from the option's Windows
    // colour number.
    for (int column = 2; column <= 5; ++column)
        EXPECT_EQ(back("JA1XYZ", column), lotw) << column;
    EXPECT_NE(back("VK2XYZ", 2), lotw);
    // JA1XY is the start of the listed JA1XYZ; it must not be coloured, so a call matches only in
    // full.
    EXPECT_NE(back("JA1XY", 2), lotw) << "the whole call, not its beginning";

    // The list goes: the box is cleared and greyed when the panel opens;
    // it comes back usable with the list.
    QFile::remove(run.folder.file("Data/LoTW1.txt"));
    ClusterWindow* one = drive.one;
    auto* box = one->findChild<QCheckBox*>("chkloTWUser");
    // Opening the options panel checks again for the list file: with no file, the box is cleared,
    // greyed out and the option turned off.
    ASSERT_NO_FATAL_FAILURE(test::clickTool(one, "Toolbar1_Button4"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(one->options().lotwUser);
    ASSERT_NO_FATAL_FAILURE(test::clickTool(one, "Toolbar1_Button4"));
    run.folder.write("Data/LoTW1.txt", ":VK2XYZ 2026-01-01 12:00:00\r\n");
    ASSERT_NO_FATAL_FAILURE(test::clickTool(one, "Toolbar1_Button4"));
    EXPECT_TRUE(box->isEnabled());
    drive.close();
}

TEST(ClusterPeerFaults, SpotsFollowALotwListRemovedOrWrittenWhileTheClusterRuns)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    run.folder.write("Data/LoTW1.txt", ":JA1XYZ 2026-01-01 12:00:00\r\n:W1AW 2025-12-01 10:00:00\r\n");
    test::ScriptedNode node({
        "EXPECT go",
        "SEND " + test::fixedSpotLine("DL1ABC", "14025.0", "JA1XYZ", "cq", "1200", ""),
        "EXPECT next",
        "SEND " + test::fixedSpotLine("DL1ABC", "14026.0", "W1AW", "cq", "1201", ""),
        "EXPECT more",
        "SEND " + test::fixedSpotLine("DL1ABC", "14027.0", "VK2XYZ", "cq", "1202", ""),
        "SEND " + test::fixedSpotLine("DL1ABC", "14028.0", "JA2XYZ", "cq", "1203", ""),
        "HOLD",
    });
    ASSERT_GT(node.port(), 0);
    ClusterDrive drive(run, node);
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    ASSERT_NO_FATAL_FAILURE(drive.tickOptions({{"Auto Check", "chkloTWUser"}}));
    ASSERT_NO_FATAL_FAILURE(drive.connect());
    SpotGridModel* grid = drive.one->spotModel();
    const QColor lotw = colourFromWindowsNumber(drive.one->options().lotwUserBackColour);
    auto back = [&](const char* call) {
        return grid->index(test::rowOf(grid, call), 2).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    ASSERT_NO_FATAL_FAILURE(drive.command("go"));
    ASSERT_TRUE(test::waitFor([&] { return test::rowOf(grid, "JA1XYZ") >= 0; }, 10000));
    EXPECT_EQ(back("JA1XYZ"), lotw);

    // The list deleted while the spots come: a listed call is no longer marked.
    QFile::remove(run.folder.file("Data/LoTW1.txt"));
    ASSERT_NO_FATAL_FAILURE(drive.command("next"));
    ASSERT_TRUE(test::waitFor([&] { return test::rowOf(grid, "W1AW") >= 0; }, 10000));
    EXPECT_NE(back("W1AW"), lotw) << "the deleted list is forgotten";

    // A new list written by another program: its calls are marked from the next spot.
    run.folder.write("Data/lotw1.txt", ":VK2XYZ 2026-01-01 12:00:00\r\n");
    ASSERT_NO_FATAL_FAILURE(drive.command("more"));
    ASSERT_TRUE(test::waitFor([&] { return test::rowOf(grid, "JA2XYZ") >= 0; }, 10000));
    EXPECT_EQ(back("VK2XYZ"), lotw) << "the new list is found";
    EXPECT_NE(back("JA2XYZ"), lotw);
    // Colour is set when a spot arrives, so the earlier JA1XYZ row keeps it even though the new
    // list no longer names that call.
    EXPECT_EQ(back("JA1XYZ"), lotw) << "a spot keeps the colour it came with";
    drive.close();
}

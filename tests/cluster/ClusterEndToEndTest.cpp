// The cluster windows in the real frame: opened from the menu, fed by the
// scripted node through the telnet window, spots copied into the log.
#include "ClusterDriving.h"
#include "ScriptedNode.h"
#include "SpotLineFixture.h"

#include "app/StartupServices.h"
#include "callsign/PrefixUpdater.h"
#include "cluster/ui/ClusterOptionsPanel.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/SpotGridModel.h"
#include "cluster/ui/TelnetWindow.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "entry/popups/PopMenu.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "support/program/FirstRun.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace qv;
using test::closeFrame;
using test::FirstRun;
using test::startProgram;
using qv::test::fixedSpotLine;
using qv::test::rowOf;
using qv::test::ScriptedNode;
using qv::test::waitFor;

namespace {

void click(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    // Clicks six pixels in from the left edge at half height, where a check box draws its
    // indicator, so the click toggles the box whatever its label's width; a null widget fails the
    // test here instead of crashing in QTest.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

// Finds the widget a toolbar made for the named action: the first associated object that is a
// widget but neither a menu nor a toolbar. Returns null when no action has that object name or no
// such widget exists.
QWidget* toolButton(QWidget* window, const QString& action)
{
    auto* a = window->findChild<QAction*>(action);
    if (!a)
        return nullptr;
    const auto widgets = a->associatedObjects();
    for (QObject* o : widgets)
        if (auto* w = qobject_cast<QWidget*>(o); w && !qobject_cast<QMenu*>(w) && !qobject_cast<QToolBar*>(w))
            return w;
    return nullptr;
}

} // namespace

TEST(ClusterEndToEnd, NodeToWindowsToDatabaseAndLog)
{
    FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto& folder = run.folder;
    auto& prompter = run.prompter;

    const QString wwv = QStringLiteral("WWV de DK0WCY <18>:   SFI=70, A=5, K=1, No Storms -> No Storms");
    ScriptedNode node({
                          "EXPECT sh/fdx",
                          "SEND " + fixedSpotLine("DL1ABC", "14025.0", "JA1XYZ", "CQ up 2", "1200", "JO31"),
                          "SPLIT 35 " + fixedSpotLine("DL1ABC", "7005.5", "VK2XYZ", "QSL via bureau", "1201", ""),
                          "SEND " + wwv,
                          "SEND To ALL de DL1ABC: Password: is not a prompt now",
                          "SEND " + fixedSpotLine("DL1ABC", "21074.0", "ZS6ABC", "FT8 -10dB", "1202", ""),
                          "EXPECT sh/dx",
                          "SEND " + fixedSpotLine("DL1ABC", "14030.0", "W1AW", "loud", "1203", ""),
                          "SEND last",
                          "HOLD",
                      },
                      "s3cret");
    ASSERT_GT(node.port(), 0);

    // A user's site list names the test node (its password goes to the secret store at load).
    test::addLoopbackSite(folder, node.port(), QStringLiteral("s3cret"));

    auto frame = startProgram();
    ASSERT_FALSE(HasFailure());

    // D&XCluster > DXCluster-1 Start.
    QAction* start1 = frame->menuEntry("mnuDXClusterOpen");
    ASSERT_NE(start1, nullptr);
    ASSERT_TRUE(start1->isEnabled());
    // Opening cluster-1 also opens the telnet window; the session singleton holds both, and the
    // rest of the test reaches them only through it.
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuDXClusterOpen"));
    ClusterSession& s = ClusterSession::instance();
    ASSERT_TRUE(s.clusterOne);
    ASSERT_TRUE(s.telnet);
    ClusterWindow* one = s.clusterOne;
    TelnetWindow* telnet = s.telnet;

    // Options by the mouse: store 14 and 7 MHz spots, WWV into the solar table.
    ASSERT_NO_FATAL_FAILURE(test::clickTool(one, "Toolbar1_Button4"));
    ASSERT_NO_FATAL_FAILURE(test::clickTab(one->optionsPanel(), "Add to Cluster Database"));
    for (const char* box : {"SpotsCheck_4", "SpotsCheck_2", "AutoAdd_1"})
        click(one->findChild<QCheckBox*>(box));
    EXPECT_TRUE(one->options().spotsBand[4]);
    EXPECT_TRUE(one->options().autoAdd[1]);

    // The telnet options: retro spots for 20 m; then the site by double-click.
    ASSERT_NO_FATAL_FAILURE(test::retroSpotsFor(telnet, "20"));
    QTableWidget* sites = telnet->siteGrid();
    ASSERT_TRUE(sites->isVisible());
    const int siteRow = test::siteRow(telnet, "AA0TEST");
    ASSERT_GE(siteRow, 0);
    EXPECT_TRUE(sites->item(siteRow, 1)->text() == "127.0.0.1");
    // The prompter is passed in to answer any question the connect raises.
    test::connectSite(telnet, *prompter, siteRow);

    SpotGridModel* m1 = one->spotModel();
    // ZS6ABC is the last spot before the second EXPECT, so by then all earlier lines have arrived.
    // If the wait fails, the message shows what the node heard, the terminal text and the window
    // title.
    ASSERT_TRUE(waitFor([&] { return rowOf(m1, "ZS6ABC") >= 0; }, 20000))
        << "node heard: " << node.received().join(" | ").toStdString() << "\nterminal: "
        << telnet->terminal()->toPlainText().toStdString() << "\ncaption: " << telnet->windowTitle().toStdString();
    EXPECT_GE(rowOf(m1, "JA1XYZ"), 0);
    EXPECT_GE(rowOf(m1, "VK2XYZ"), 0) << "a line cut across chunks is one spot";
    EXPECT_EQ(m1->spotAt(rowOf(m1, "VK2XYZ"))->cells[1], "7005.5");
    EXPECT_EQ(m1->spotAt(0)->cells[2], "ZS6ABC") << "newest on top";

    // The node heard the call, one password and the retro-spot command.
    const QStringList heard = node.received();
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard[0], "G4ABC");
    EXPECT_EQ(heard.count("s3cret"), 1);
    EXPECT_TRUE(heard.contains("sh/fdx/10 on 20m"));

    // Keep-alive: three idle minutes on the program clock send a bare line end.
    QDateTime now = QDateTime::currentDateTimeUtc();
    // The program clock now returns the captured value, so moving `now` forward 200 seconds makes
    // the link idle without waiting; keepAliveTick is then called directly instead of waiting for
    // a timer.
    Clock::setSource([&] { return now; });
    telnet->link().settings.keepAlivePeriod = "1";
    now = now.addSecs(200);
    telnet->link().keepAliveTick();
    // Restores the real clock before waiting, so the rest of the test does not run on a frozen
    // time.
    Clock::setSource({});
    // An empty received line is the bare line end the keep-alive sends.
    EXPECT_TRUE(waitFor([&] { return node.received().contains(QString()); }));

    // Cluster-2 from its menu entry; the next lines reach both windows.
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuDXCluster2Start"));
    ASSERT_TRUE(s.clusterTwo);
    ClusterWindow* two = s.clusterTwo;
    auto* cmd = telnet->findChild<QLineEdit*>("Text2");
    // Sending "sh/dx" satisfies the node's second EXPECT, which releases the W1AW spot and the
    // "last" line; waiting for "last" in the terminal shows that W1AW was already handled.
    QTest::keyClicks(cmd, "sh/dx");
    QTest::keyClick(cmd, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return telnet->terminal()->toPlainText().contains("last"); }));
    EXPECT_GE(rowOf(one->spotModel(), "W1AW"), 0);
    // Row 0 of cluster-2 is a header row, so its newest spot sits at row 1, not 0.
    EXPECT_EQ(rowOf(two->spotModel(), "W1AW"), 1) << "cluster-2 shows its newest spot under the header row";

    // Spot database and solar table on disk.
    {
        auto db = Database::open(folder.file("Data/Cluster.MDB"), Database::Mode::ReadOnly);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Cluster WHERE Call = 'JA1XYZ' AND Freq = 14025").toInt(), 1);
        // The 7005.5 spot is stored as the integer 7006, so the frequency is rounded to the
        // nearest integer, not cut to 7005.
        EXPECT_EQ(db->scalar("SELECT Freq FROM Cluster WHERE Call = 'VK2XYZ'").toInt(), 7006);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Cluster WHERE Call = 'ZS6ABC'").toInt(), 0) << "21 MHz not ticked";
        EXPECT_EQ(db->scalar("SELECT Date FROM Cluster WHERE Call = 'JA1XYZ'").toString(),
                  QDate::currentDate().toString(Qt::ISODate));
        EXPECT_EQ(db->scalar("SELECT SFI || '/' || AIndex || '/' || KIndex || '/' || REMARKS FROM WWV").toString(),
                  "70/5/1/No Storms -> No Storms");
    }
    // The WWV report is also added to the end of cluster-1's title.
    EXPECT_TRUE(one->windowTitle().endsWith(" : WWV SFI=70, A=5, K=1, No Storms -> No Storms"));

    // The spot database view: a double-click on a FREQ cell lists that band,
    // a header click sorts, EXPORT writes the listing into Output.
    QTableView* grid = one->spotGrid();
    QTableView* dbGrid = one->databaseGrid();
    ASSERT_NE(dbGrid, nullptr);
    const int jaRow = rowOf(one->spotModel(), "JA1XYZ");
    // Column 1 is FREQ. A single click selects the cell first; the double-click then lists the
    // spots stored for that band.
    const QPoint jaFreq = grid->visualRect(one->spotModel()->index(jaRow, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, jaFreq);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, jaFreq);
    // Two rows: JA1XYZ at 14025 and W1AW at 14030. ZS6ABC was never stored and VK2XYZ is on 7 MHz.
    ASSERT_EQ(dbGrid->model()->rowCount(), 2) << "14 MHz spots only";
    EXPECT_EQ(dbGrid->model()->index(0, 0).data().toInt(), 14025);
    EXPECT_EQ(dbGrid->model()->index(1, 1).data().toString(), "W1AW");
    EXPECT_EQ(dbGrid->model()->index(0, 4).data().toString(), QDate::currentDate().toString("dd/MM/yyyy"));
    QHeaderView* header = dbGrid->horizontalHeader();
    // Clicking the header of column 0 gives the full listing sorted by frequency: 7006, 14025,
    // 14030, so three rows with VK2XYZ first.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    ASSERT_EQ(dbGrid->model()->rowCount(), 3);
    EXPECT_EQ(dbGrid->model()->index(0, 1).data().toString(), "VK2XYZ") << "sorted by frequency";
    EXPECT_EQ(dbGrid->model()->index(2, 1).data().toString(), "W1AW");
    // The answers are queued before the click, in the order the export asks its three questions; a
    // queued answer the code never asks for would be left over for later prompts.
    prompter->answer(QMessageBox::Yes);   // "DO YOU WANT TO EXPORT DATA?"
    prompter->answer(QMessageBox::Yes);   // the export's own question
    prompter->answer(QMessageBox::Ok);    // "DONE!  Exported: 3"
    click(one->findChild<QPushButton*>("cmdExport"));
    {
        QFile out(folder.file("Output/DXCLUSTER.TXT"));
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = out.readAll().split('\n');
        ASSERT_GE(lines.size(), 3);
        // The export writes rows in the order shown in the sorted listing, each field quoted, so
        // its first line is the 7006 spot.
        EXPECT_TRUE(lines[0].startsWith("\"7006\",\"VK2XYZ\"")) << lines[0].toStdString();
        EXPECT_TRUE(lines[2].contains("\"W1AW\"")) << lines[2].toStdString();
    }

    // "Copy ... To Log" from the shared pop-up menu by the mouse: the left
    // button picks the cell, the right one opens the menu for its column.
    const QPoint at = grid->visualRect(one->spotModel()->index(jaRow, 2)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
    QMenu* pop = PopMenu::frmPop().mnuPop();
    ASSERT_TRUE(waitFor([&] { return pop->isVisible(); }, 3000));
    QAction* copy = PopMenu::frmPop().item("mnuPopCopyToLog");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isVisible());
    // The menu text includes the call from the chosen cell.
    EXPECT_EQ(copy->text(), "Copy JA1XYZ To Log");
    EXPECT_TRUE(PopMenu::frmPop().item("mnuPopLookupCountry")->isVisible());
    EXPECT_FALSE(PopMenu::frmPop().item("mnuPopLookupIOTA")->isVisible()) << "INFO items belong to the INFO column";
    EXPECT_TRUE(PopMenu::frmPop().item("mnuPopLookupCallbook")->isEnabled()) << "the callbook window takes the call";
    QTest::mouseClick(pop, Qt::LeftButton, {}, pop->actionGeometry(copy).center());
    // The log form is reached through the frame's log-entry link; copying the spot filled its call
    // and band.
    auto* form = qobject_cast<LogForm*>(frame->logEntry()->window());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->box(QsoField::Callsign)->text(), "JA1XYZ");
    // The decimal separator follows the locale, so a comma is turned into a point before
    // comparing.
    EXPECT_EQ(form->box(QsoField::Band)->text().replace(',', '.'), "14.025");
    // The operator adds what the spot does not tell.
    for (auto [field, text] : {std::pair{int(QsoField::Date), "14/12/2026"}, std::pair{int(QsoField::STime), "1205"}}) {
        QLineEdit* box = form->box(field);
        // A click into the box, its text selected by keys and typed over.
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        // Home, then Shift+End, selects the whole content, so the typed text replaces anything
        // already there, such as an input mask's filler.
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(box, text);
    }
    // ENDButton saves the QSO to the log database.
    auto* save = form->findChild<QPushButton*>("ENDButton");
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    {
        auto log = Database::open(folder.file("Logs/G4ABC.LOG"), Database::Mode::ReadOnly);
        QSqlQuery q = log->exec("SELECT Band, Mode, Code FROM LOG WHERE Callsign = 'JA1XYZ'");
        QString shown;
        for (const auto& p : prompter->shown())
            shown += p.text + " | ";
        // If no row was saved, the message lists every prompt shown and the field texts, which
        // tells why the save was refused.
        ASSERT_TRUE(q.next()) << "the copied spot was saved; prompts: " << shown.toStdString() << " date "
                              << form->box(QsoField::Date)->text().toStdString() << " time "
                              << form->box(QsoField::STime)->text().toStdString() << " mode "
                              << form->box(QsoField::Mode)->text().toStdString();
        EXPECT_NEAR(q.value(0).toDouble(), 14.025, 0.001);
        // The mode is the CW word set in cluster-1's options, not a fixed string.
        EXPECT_EQ(q.value(1).toString(), one->options().cwWord) << "the log's own word for CW";
        EXPECT_EQ(q.value(2).toInt(), 339) << "Japan";
    }

    // Quit: the three sections are written, no password among them.
    prompter->answer(QMessageBox::Yes);   // "QUIT QUORVANE?"
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "FileExit"));
    // Destroying the frame writes the settings file, so Quorvane.ini is read only after this line.
    frame.reset();
    const QByteArray ini = folder.read("Quorvane.ini");
    EXPECT_TRUE(ini.contains("[CLUSTER]"));
    EXPECT_TRUE(ini.contains("[CLUSTER-2]"));
    EXPECT_TRUE(ini.contains("[QVNET]"));
    EXPECT_TRUE(ini.contains("Site=AA0TEST"));
    EXPECT_TRUE(ini.contains("Band4=1"));
    // The password went to the secret store when the site list was loaded, so it must not appear
    // in the settings file.
    EXPECT_FALSE(ini.contains("s3cret"));
}

TEST(ClusterEndToEnd, LargeSpotDatabaseWarnsOnceAndDeleteStartsAgain)
{
    FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto& folder = run.folder;
    auto& prompter = run.prompter;
    {
        // Opened for writing and closed at the end of the block, before the program starts and
        // opens the file itself.
        auto db = Database::open(folder.file("Data/Cluster.MDB"));
        // The recursive query inserts 12000 rows: x runs from 1 to 12000, frequencies repeat over
        // 14000 to 14299, and each call differs (x = 7 gives 'K7AA').
        db->exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 12000) "
                 "INSERT INTO Cluster (Freq, Call, Info, Time, Date, Spotter) "
                 "SELECT 14000 + x % 300, 'K' || x || 'AA', 'cq', '1200', '2026-12-01', 'DL1ABC' FROM c");
    }
    auto frame = startProgram();
    ASSERT_FALSE(HasFailure());

    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuDXClusterOpen"));
    ClusterSession& s = ClusterSession::instance();
    ASSERT_TRUE(s.clusterOne);
    QPointer<QWidget> warning = frame->findChild<QWidget*>("frmWarning");
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->isVisible());
    auto* text = warning->findChild<QLabel*>("lblWarning");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().startsWith("DXCluster Database contains 12000 entries, this will slow performace."))
        << text->text().toStdString();
    EXPECT_EQ(GetINIValue("Purge", "CLUSTER"), "17000");
    click(warning->findChild<QPushButton*>("Command1"));
    ASSERT_TRUE(waitFor([&] { return warning.isNull(); }, 3000));

    // Opened again below the new mark: no warning.
    s.clusterOne->parentWidget()->close();
    ASSERT_TRUE(waitFor([&] { return !s.clusterOne; }, 3000));
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuDXClusterOpen"));
    ASSERT_TRUE(s.clusterOne);
    EXPECT_EQ(frame->findChild<QWidget*>("frmWarning"), nullptr);
    ClusterWindow* one = s.clusterOne;
    EXPECT_EQ(one->findChild<QLabel*>("Label7")->text(), "Listing :  12000  entries in DXCluster database");

    // DELETE answered No keeps the spots; Yes empties the table and the mark.
    auto spots = [&] {
        auto db = Database::open(folder.file("Data/Cluster.MDB"), Database::Mode::ReadOnly);
        return db->scalar("SELECT COUNT(*) FROM Cluster").toInt();
    };
    prompter->answer(QMessageBox::No);
    click(one->findChild<QPushButton*>("Command2"));
    EXPECT_EQ(spots(), 12000);
    prompter->answer(QMessageBox::Yes);
    click(one->findChild<QPushButton*>("Command2"));
    EXPECT_EQ(spots(), 0);
    EXPECT_EQ(GetINIValue("Purge", "CLUSTER"), "0");
    EXPECT_EQ(one->findChild<QLabel*>("Label7")->text(), "Listing :  0  entries in DXCluster database");

    // Export of an empty table: told so, without the export's own question.
    const int asked = int(prompter->shown().size());
    prompter->answer(QMessageBox::Yes);
    prompter->answer(QMessageBox::Ok);
    // The export has no push button here, so the toolbar's widget for Toolbar1_Button11 is
    // clicked.
    QWidget* exportButton = toolButton(one, "Toolbar1_Button11");
    ASSERT_NE(exportButton, nullptr);
    click(exportButton);
    ASSERT_EQ(int(prompter->shown().size()), asked + 2);
    EXPECT_EQ(prompter->shown().back().text, "Nothing to export");

    closeFrame(*frame);
    frame.reset();
}

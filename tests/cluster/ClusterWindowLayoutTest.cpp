// Cluster-1 as the operator finds it in the frame: where it opens (under the
// entry window, the log page left in view), its options
// panel of nine tabs with every option control on it and none covering
// another, whole values in every column (a portable call, a full comment), and the boxes
// that change the window's look acting at once; every toolbar button in view;
// the worked slots of a double-clicked spot beside it; the QVNET site window
// with its cells whole, its options readable and the operator's own node
// added through the site file and UPDATE.
#include "ClusterDriving.h"
#include "ScriptedNode.h"
#include "SpotLineFixture.h"

#include "cluster/ui/ClusterOptionsPanel.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/SpotGridModel.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "awards/PopDXCC.h"

#include <QAbstractButton>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMap>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTableView>

#include <algorithm>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The option controls each tab holds, by name.
const struct {
    const char* tab;
    std::vector<const char*> controls;
} kTabs[] = {
    {"Auto Check",
     {"AutoCheck_0", "AutoCheck_5", "chkAutoCheckCountries", "cmbWatchCountry_0", "cmbWatchCountry_1", "cmbWatchCountry_2",
      "chkloTWUser", "chkShowUnConfirmed", "chkAllowModeSplit", "chkSpecificMode", "cmbSpecificMode",
      "chkHighlightSelectedBands", "cmbBandFilter", "cmdClearColours"}},
    {"Rig Select",
     {"chkDXCRigDirect_0", "txtLowMHz_0", "txtHighMHz_0", "cmbRigTypes_0", "chkDXCRigDirect_2", "txtLowMHz_2",
      "txtHighMHz_2", "cmbRigTypes_2"}},
    {"Alarm/Band", {"AlarmCheck_0", "AlarmCheck_15", "AlarmCheck_17", "chkShowSelectedBands"}},
    {"Add to Cluster Database", {"SpotsCheck_0", "SpotsCheck_15", "SpotsCheck_16", "AutoAdd_0", "AutoAdd_2"}},
    {"Sound", {"SoundOn", "chkAlarmSound", "chkSpotArrivalSoundON", "chkAlarmTalk"}},
    {"Host", {"ComboHost"}},
    {"Show",
     {"chkShowTalk", "chkShowAllTalks", "optShowHF", "optShowVHF", "chkShowOutsideCont", "chkShowSpottedFromCont",
      "chkShowDate", "chkSpotterQTH", "chkHideDXCDatabase", "chkHideToolbar", "cmbFontSize", "chkIgnoreComments",
      "txtIgnoreComments", "txtIgnoreComments2", "chkAutoShowMaps"}},
    {"Alerts", {"txtWatchCallsign_0", "txtWatchCallsign_6", "txtUserAlarm_0", "txtUserAlarm_4"}},
    {"SMTP/POP3 service",
     {"chkEnableMailingAlerts", "txtOutgoingSMTPAddress", "txtSMTPPort", "chkAuthSMTP", "txtUserName", "txtPassword",
      "txtFromMailAddress", "txtMailAddress", "txtSendLimit", "chkForwardCallsign", "chkForwardInfo",
      "chkForwardCountry", "chkForwardSpotBandMode"}},
};

// The controls an operator works with on a page: shown, not containers.
QList<QWidget*> controlsOn(QWidget* page)
{
    QList<QWidget*> out;
    for (QWidget* w : page->findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)
                               || qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w))
            && !qobject_cast<QComboBox*>(w->parentWidget()))
            out << w;
    return out;
}

QRect inPanel(QWidget* w, QWidget* panel)
{
    return QRect(w->mapTo(panel, QPoint(0, 0)), w->size());
}

} // namespace

TEST(ClusterWindowLayout, OpensRightOfTheEntryWindowWithNineTabsOfOptionsSideBySide)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto frame = test::startProgram();
    ASSERT_FALSE(HasFailure());
    frame->resize(1600, 1000);
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuDXClusterOpen"));
    ClusterWindow* one = ClusterSession::instance().clusterOne;
    ASSERT_NE(one, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(one->parentWidget());
    ASSERT_NE(sub, nullptr);
    QWidget* entry = frame->logEntry()->window()->parentWidget();
    QWidget* page = frame->pageForm()->parentWidget();
    const QSize room = frame->mdiArea()->viewport()->size();
    // Under the entry window, the log page and the search page beside it in
    // view; right of the entry window where that room is too small.
    if (room.height() - entry->geometry().bottom() - 1 >= 200) {
        EXPECT_EQ(sub->geometry().topLeft(), QPoint(0, entry->geometry().bottom() + 1)) << "under the entry window";
        EXPECT_FALSE(sub->geometry().intersects(page->geometry())) << "over the log page";
    } else {
        EXPECT_EQ(sub->y(), 0);
    }
    EXPECT_FALSE(sub->geometry().intersects(entry->geometry())) << "over the entry window";
    EXPECT_LE(sub->geometry().right(), room.width() - 1) << "whole inside the frame";
    EXPECT_LE(sub->geometry().bottom(), room.height() - 1) << "whole inside the frame";
    // Every button of its toolbar in view, none behind the "»".
    for (int n : {4, 5, 6, 9, 10, 11, 12}) {
        const QString name = QStringLiteral("Toolbar1_Button%1").arg(n);
        QWidget* b = test::toolButtonOf(one, name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        EXPECT_TRUE(b->isVisible()) << name.toStdString() << " hidden at width " << sub->width();
    }

    ASSERT_NO_FATAL_FAILURE(test::clickTool(one, "Toolbar1_Button4"));
    ClusterOptionsPanel* panel = one->optionsPanel();
    ASSERT_TRUE(panel->isVisible());
    ASSERT_EQ(panel->count(), 9);
    EXPECT_LE(sub->geometry().bottom(), room.height() - 1) << "the grown window stays inside the frame";
    const QRect panelRect = panel->rect();
    for (int t = 0; t < 9; ++t) {
        const auto& tab = kTabs[t];
        ASSERT_EQ(panel->tabText(t), tab.tab);
        EXPECT_TRUE(panel->tabBar()->rect().contains(panel->tabBar()->tabRect(t))) << tab.tab << " tab shown whole";
        ASSERT_NO_FATAL_FAILURE(test::clickTab(panel, tab.tab));
        QWidget* page = panel->currentWidget();
        for (const char* name : tab.controls) {
            auto* w = page->findChild<QWidget*>(name);
            ASSERT_NE(w, nullptr) << tab.tab << ": " << name;
            EXPECT_TRUE(w->isVisible()) << name;
        }
        const QList<QWidget*> controls = controlsOn(page);
        for (QWidget* w : controls) {
            const QRect r = inPanel(w, panel);
            EXPECT_TRUE(panelRect.contains(r)) << tab.tab << ": " << w->objectName().toStdString() << " cut by the panel";
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << tab.tab << ": " << w->objectName().toStdString()
                                                                << " narrower than its text";
        }
        for (int a = 0; a < controls.size(); ++a)
            for (int b = a + 1; b < controls.size(); ++b)
                EXPECT_FALSE(inPanel(controls[a], panel).intersects(inPanel(controls[b], panel)))
                    << tab.tab << ": " << controls[a]->objectName().toStdString() << " ("
                    << qPrintable(controls[a]->property("text").toString()) << ") over "
                    << controls[b]->objectName().toStdString() << " ("
                    << qPrintable(controls[b]->property("text").toString()) << ")";
    }
    test::closeFrame(*frame);
}

TEST(ClusterWindowLayout, WholeValuesAndLookOptionsActAtOnce)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    test::ScriptedNode node({
        "EXPECT go",
        "SEND " + test::fixedSpotLine("DL1ABC", "10368100.0", "G4XYZ", "EME", "1200", "IO91"),
        "SEND " + test::fixedSpotLine("VK2ABC-@", "14025.0", "JA1XYZ", "cq", "1201", "QF56"),
        // A portable call and a comment that fills the node's field.
        "SEND " + test::fixedSpotLine("W3LPL-2", "1296123.4", "VP2V/W1ABCD", "BRITISH VIRGIN IS UP 5 LOUD EU", "1202", "FK78"),
        "HOLD",
    });
    ASSERT_GT(node.port(), 0);
    test::ClusterDrive drive(run, node);
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    ClusterWindow* one = drive.one;
    QTableView* grid = one->spotGrid();
    EXPECT_TRUE(grid->isColumnHidden(5)) << "no date at first";
    EXPECT_TRUE(grid->isColumnHidden(7));
    EXPECT_FALSE(one->databaseGrid()->isVisible());

    // "Show Date", "Show Spotter QTH" and "Show DXCluster Database" re-lay
    // the window as they are clicked.
    ASSERT_NO_FATAL_FAILURE(test::clickTool(one, "Toolbar1_Button4"));
    ASSERT_NO_FATAL_FAILURE(test::clickTab(one->optionsPanel(), "Show"));
    ASSERT_NO_FATAL_FAILURE(test::clickBox(one, "chkShowDate"));
    EXPECT_FALSE(grid->isColumnHidden(5));
    EXPECT_GE(grid->columnWidth(5), grid->fontMetrics().horizontalAdvance("00/00/0000"));
    ASSERT_NO_FATAL_FAILURE(test::clickBox(one, "chkSpotterQTH"));
    EXPECT_FALSE(grid->isColumnHidden(7));
    ASSERT_NO_FATAL_FAILURE(test::clickBox(one, "chkHideDXCDatabase"));
    EXPECT_TRUE(one->databaseGrid()->isVisible());
    ASSERT_NO_FATAL_FAILURE(test::clickBox(one, "chkHideDXCDatabase"));
    EXPECT_FALSE(one->databaseGrid()->isVisible());
    ASSERT_NO_FATAL_FAILURE(test::clickTool(one, "Toolbar1_Button4"));

    // Every column shown, the call and the comment too, shows its whole values.
    ASSERT_NO_FATAL_FAILURE(drive.connect());
    ASSERT_NO_FATAL_FAILURE(drive.command("go"));
    SpotGridModel* model = one->spotModel();
    ASSERT_TRUE(test::waitFor([&] { return test::rowOf(model, "VP2V/W1ABCD") >= 0; }, 10000));
    ASSERT_EQ(model->index(test::rowOf(model, "VP2V/W1ABCD"), 3).data().toString(), "BRITISH VIRGIN IS UP 5 LOUD EU");
    // Measured in the font each cell is drawn in: a new entity's cells are bold.
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column : {0, 1, 2, 3, 4, 5, 6, 7}) {
            const QModelIndex cell = model->index(row, column);
            const QString text = cell.data().toString();
            QFont drawn = grid->font();
            if (const QVariant font = cell.data(Qt::FontRole); font.isValid())
                drawn = font.value<QFont>().resolve(grid->font());
            EXPECT_GE(grid->columnWidth(column), QFontMetrics(drawn).horizontalAdvance(text) + 6)
                << "column " << column << " cuts " << text.toStdString() << (drawn.bold() ? " (bold)" : "");
        }
    for (int column : {0, 1, 2, 3, 4, 5, 6, 7})
        EXPECT_GE(grid->columnWidth(column),
                  grid->horizontalHeader()->fontMetrics().horizontalAdvance(model->captions().value(column)))
            << "caption of column " << column;

    // A double-click on a call: its country's worked slots open beside the
    // spot, clear of the frame's menus, with something to read inside.
    const int ja = test::rowOf(model, "JA1XYZ");
    const QModelIndex call = model->index(ja, 2);
    grid->scrollTo(call);
    const QRect cell = grid->visualRect(call);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    PopDxccWindow* pop = PopDxccWindow::shared(drive.frame.get());
    ASSERT_TRUE(test::waitFor([&] { return pop->isVisible(); }, 5000));
    EXPECT_FALSE(pop->column(0).trimmed().isEmpty()) << pop->windowTitle().toStdString();
    EXPECT_GE(pop->width(), pop->fontMetrics().horizontalAdvance(pop->windowTitle())) << pop->windowTitle().toStdString();
    const QRect row(grid->viewport()->mapToGlobal(QPoint(0, cell.y())), QSize(grid->viewport()->width(), cell.height()));
    const QRect shown = pop->frameGeometry();
    EXPECT_FALSE(shown.intersects(row)) << "over the spot";
    const int apart = std::max({shown.top() - row.bottom(), row.top() - shown.bottom(), shown.left() - row.right(),
                                row.left() - shown.right()});
    EXPECT_LE(apart, 12) << "away from the spot";
    QMenuBar* menus = drive.frame->menuBar();
    EXPECT_FALSE(shown.intersects(QRect(menus->mapToGlobal(QPoint(0, 0)), menus->size()))) << "over the frame's menus";
    pop->close();
    drive.close();
}

TEST(ClusterWindowLayout, QvnetSitesWholeOptionsReadableAndOwnNodeAddedThroughTheSiteFile)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    // The operator's own node, added to the site file with a text editor.
    {
        QFile file(run.folder.file(QStringLiteral("Data/DXClusters.dat")));
        ASSERT_TRUE(file.open(QIODevice::Append | QIODevice::Text));
        file.write("\"MYNODE\",\"127.0.0.1\",\"7300\",\"DXSpider\"\n");
    }
    auto frame = test::startProgram();
    ASSERT_FALSE(HasFailure());
    frame->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuDXClusterOpen"));
    TelnetWindow* telnet = ClusterSession::instance().telnet;
    ASSERT_NE(telnet, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(telnet->parentWidget());
    ASSERT_NE(sub, nullptr);
    const QSize room = frame->mdiArea()->viewport()->size();
    EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(sub->geometry())) << "whole inside the frame";
    // The entry window's country panel stays in view.
    const QRect shown(sub->mapToGlobal(QPoint(0, 0)), sub->size());
    const QStringList panel{"COUNTRY", "Continent", "Status", "CQ Zone", "ITU Zone", "INFO", "CAPITAL CITY", "QRB Km"};
    for (QLabel* l : frame->logEntry()->window()->findChildren<QLabel*>())
        if (l->isVisible() && panel.contains(l->text()))
            EXPECT_FALSE(shown.intersects(QRect(l->mapToGlobal(QPoint(0, 0)), l->size())))
                << "over the entry window's " << l->text().toStdString();

    // Every button in view, "Update QVNET Site Manager" too.
    for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 16}) {
        const QString name = QStringLiteral("Toolbar1_Button%1").arg(n);
        QWidget* b = test::toolButtonOf(telnet, name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        EXPECT_TRUE(b->isVisible()) << name.toStdString() << " hidden at width " << sub->width();
    }

    // The site list with each name, address and location whole.
    QTableWidget* sites = telnet->siteGrid();
    ASSERT_TRUE(sites->isVisible());
    ASSERT_GE(sites->rowCount(), 2);
    for (int r = 0; r < sites->rowCount(); ++r)
        for (int c = 0; c < sites->columnCount(); ++c) {
            const QString text = sites->item(r, c)->text();
            EXPECT_GE(sites->columnWidth(c), sites->fontMetrics().horizontalAdvance(text) + 6)
                << "column " << c << " cuts \"" << text.toStdString() << '"';
        }

    // The options: each caption and box whole, none over another.
    ASSERT_NO_FATAL_FAILURE(test::clickTool(telnet, "Toolbar1_Button5"));
    QWidget* options = telnet->findChild<QWidget*>(QStringLiteral("Frame1"));
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->isVisible());
    const QList<QWidget*> controls = controlsOn(options);
    ASSERT_GT(controls.size(), 20);
    for (QWidget* w : controls) {
        EXPECT_TRUE(options->rect().contains(inPanel(w, options))) << w->objectName().toStdString() << " cut by the panel";
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString() << " "
                                                            << qPrintable(w->property("text").toString());
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
    }
    for (int a = 0; a < controls.size(); ++a)
        for (int b = a + 1; b < controls.size(); ++b)
            EXPECT_FALSE(inPanel(controls[a], options).intersects(inPanel(controls[b], options)))
                << controls[a]->objectName().toStdString() << " over " << controls[b]->objectName().toStdString();
    EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(sub->geometry())) << "the grown window stays inside the frame";
    ASSERT_NO_FATAL_FAILURE(test::clickTool(telnet, "Toolbar1_Button5"));

    // UPDATE rebuilds the list from the site file: the own node is there.
    EXPECT_LT(test::siteRow(telnet, QStringLiteral("MYNODE")), 0);
    // What the shipped sites say of their place, before the rebuild.
    const auto places = [&] {
        QMap<QString, QString> out;
        auto net = Database::open(run.folder.file(QStringLiteral("Data/net.mdb")), Database::Mode::ReadOnly);
        QSqlQuery q = net->exec(QStringLiteral("SELECT Site, Location, Cont FROM Sites WHERE Site <> 'MYNODE' AND Site <> 'MYNODE2'"));
        while (q.next())
            out.insert(q.value(0).toString(), q.value(1).toString() + QStringLiteral(" / ") + q.value(2).toString());
        return out;
    };
    const QMap<QString, QString> shippedPlaces = places();
    ASSERT_FALSE(shippedPlaces.isEmpty());
    ASSERT_NE(shippedPlaces.first(), QStringLiteral(" / ")) << "the shipped sites have places";
    ASSERT_NO_FATAL_FAILURE(test::clickTool(telnet, "Toolbar1_Button16"));
    bool namesTheFile = false;
    for (QLabel* l : telnet->findChild<QWidget*>(QStringLiteral("FrameAdmin"))->findChildren<QLabel*>())
        namesTheFile = namesTheFile || l->text() == QLatin1String("Update DXcluster Site database from 'DXClusters.dat' file");
    EXPECT_TRUE(namesTheFile) << "the panel names the site file";
    auto* update = telnet->findChild<QPushButton*>(QStringLiteral("Command3"));
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(update->isVisible());
    ASSERT_TRUE(update->isEnabled());
    QTest::mouseClick(update, Qt::LeftButton, {}, update->rect().center());
    EXPECT_EQ(telnet->findChild<QLineEdit*>(QStringLiteral("Text4"))->text(), QStringLiteral("Update Complete "));
    const int mine = test::siteRow(telnet, QStringLiteral("MYNODE"));
    ASSERT_GE(mine, 0);
    EXPECT_EQ(sites->item(mine, 1)->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(sites->item(mine, 2)->text(), QStringLiteral("7300"));
    {
        auto net = Database::open(run.folder.file(QStringLiteral("Data/net.mdb")));
        QSqlQuery q = net->exec(QStringLiteral("SELECT Address, Port FROM Sites WHERE Site = 'MYNODE'"));
        ASSERT_TRUE(q.next()) << "not stored";
        EXPECT_EQ(q.value(1).toInt(), 7300);
    }
    // Adding a node keeps the other sites' locations and continents, in the
    // table and in the grid.
    EXPECT_EQ(places(), shippedPlaces);
    const int kept = test::siteRow(telnet, shippedPlaces.firstKey());
    ASSERT_GE(kept, 0);
    EXPECT_EQ(sites->item(kept, 3)->text() + QStringLiteral(" / ") + sites->item(kept, 4)->text(), shippedPlaces.first());
    // The file edited once more: UPDATE still works and reads it again.
    {
        QFile file(run.folder.file(QStringLiteral("Data/DXClusters.dat")));
        ASSERT_TRUE(file.open(QIODevice::Append | QIODevice::Text));
        file.write("\"MYNODE2\",\"127.0.0.1\",\"7301\"\n");
    }
    ASSERT_TRUE(update->isEnabled());
    QTest::mouseClick(update, Qt::LeftButton, {}, update->rect().center());
    EXPECT_GE(test::siteRow(telnet, QStringLiteral("MYNODE2")), 0);
    EXPECT_GE(test::siteRow(telnet, QStringLiteral("MYNODE")), 0);
    test::closeFrame(*frame);
}

// Cluster-1 as the operator finds it in the frame: where it opens, its options
// panel of nine tabs with every option control on it and none covering
// another, whole values in the FREQ, Nr. and SPOTTER columns, and the boxes
// that change the window's look acting at once.
#include "ClusterDriving.h"
#include "ScriptedNode.h"
#include "SpotLineFixture.h"

#include "cluster/ui/ClusterOptionsPanel.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/SpotGridModel.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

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
    const QSize room = frame->mdiArea()->viewport()->size();
    EXPECT_EQ(sub->y(), 0);
    if (entry->width() + sub->width() <= room.width()) {
        EXPECT_EQ(sub->x(), entry->width()) << "right of the entry window";
    }
    EXPECT_LE(sub->geometry().right(), room.width() - 1) << "whole inside the frame";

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

    // Nr., FREQ and SPOTTER show their whole values.
    ASSERT_NO_FATAL_FAILURE(drive.connect());
    ASSERT_NO_FATAL_FAILURE(drive.command("go"));
    SpotGridModel* model = one->spotModel();
    ASSERT_TRUE(test::waitFor([&] { return test::rowOf(model, "JA1XYZ") >= 0; }, 10000));
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column : {0, 1, 6}) {
            const QString text = model->index(row, column).data().toString();
            EXPECT_GE(grid->columnWidth(column), grid->fontMetrics().horizontalAdvance(text) + 6)
                << "column " << column << " cuts " << text.toStdString();
        }
    for (int column : {0, 1, 6})
        EXPECT_GE(grid->columnWidth(column),
                  grid->horizontalHeader()->fontMetrics().horizontalAdvance(model->captions().value(column)))
            << "caption of column " << column;
    drive.close();
}

#pragma once

// The cluster windows as an operator drives them in the running program: the
// loopback node in the site list, the site picked in the telnet window, spots
// found in a cluster window's grid.
#include "support/program/ChooseMenu.h"
#include "ScriptedNode.h"
#include "cluster/ui/ClusterOptionsPanel.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/SpotGridModel.h"
#include "cluster/ui/TelnetWindow.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuTree.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "support/Heartbeat.h"
#include "support/TempProgramFolder.h"
#include "support/program/FirstRun.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <QPlainTextEdit>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

namespace qv::test {

// The scripted node as site AA0TEST of the user's site list (its password goes
// to the secret store when the list loads).
inline void addLoopbackSite(const TempProgramFolder& folder, int port, const QString& password = {})
{
    auto net = Database::open(folder.file(QStringLiteral("Data/net.mdb")));
    net->exec(QStringLiteral("INSERT INTO Sites VALUES ('AA0TEST', '127.0.0.1', ?, ?, 'Loopback', 'EU', 'DXSpider')"),
              {port, password.isNull() ? QStringLiteral("") : password});
}

// The row of the call's spot in a cluster window's grid, or -1.
inline int rowOf(SpotGridModel* m, const QString& call)
{
    for (int r = 0; r < m->rowCount(); ++r)
        if (const auto* row = m->spotAt(r); row && row->cells[2] == call)
            return r;
    return -1;
}

// The telnet options: retro spots asked for the band typed.
inline void clickTool(QWidget* window, const QString& action);

inline void retroSpotsFor(TelnetWindow* telnet, const QString& band)
{
    ASSERT_NO_FATAL_FAILURE(clickTool(telnet, QStringLiteral("Toolbar1_Button5")));
    auto* box = telnet->findChild<QComboBox*>(QStringLiteral("txtlastspotsband"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    // A click into the band box, whatever it holds selected by keys, then typed over.
    QLineEdit* edit = box->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(edit, band);
}

// The site's row in the telnet window's list, or -1.
inline int siteRow(TelnetWindow* telnet, const QString& name)
{
    QTableWidget* sites = telnet->siteGrid();
    int row = -1;
    for (int r = 0; r < sites->rowCount(); ++r)
        if (sites->item(r, 0)->text() == name)
            row = r;
    return row;
}

// The site picked with a click and connected with a double-click; the
// "New Site Selected" notice is answered Ok.
inline void connectSite(TelnetWindow* telnet, ScriptedPrompter& prompter, int row)
{
    QTableWidget* sites = telnet->siteGrid();
    sites->scrollToItem(sites->item(row, 0));
    prompter.answer(QMessageBox::Ok);   // "New Site Selected: AA0TEST"
    const QPoint point = sites->visualItemRect(sites->item(row, 0)).center();
    QTest::mouseClick(sites->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(sites->viewport(), Qt::LeftButton, {}, point);
}


// Cluster-1, already opened from its menu, fetches the spots of the band from
// the loopback site: retro spots asked for the band, the site connected in the
// telnet window; `one` is the cluster window once the call's spot is listed.
inline void spotsFromLoopbackSite(ScriptedPrompter& prompter, const QString& band, const QString& call, ClusterWindow*& one)
{
    ClusterSession& s = ClusterSession::instance();
    ASSERT_TRUE(s.clusterOne && s.telnet);
    ASSERT_NO_FATAL_FAILURE(retroSpotsFor(s.telnet, band));
    const int site = siteRow(s.telnet, QStringLiteral("AA0TEST"));
    ASSERT_GE(site, 0);
    connectSite(s.telnet, prompter, site);
    one = s.clusterOne;
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf(one->spotModel(), call) >= 0; }, 20000)) << call.toStdString();
}

// A click on the frequency cell of the call's spot, as the operator tunes to it.
inline void clickSpotFrequency(ClusterWindow* one, const QString& call)
{
    QTableView* grid = one->spotGrid();
    const int row = rowOf(one->spotModel(), call);
    ASSERT_GE(row, 0) << call.toStdString();
    const QModelIndex cell = one->spotModel()->index(row, 1);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

// The button a toolbar shows for one of its actions.
inline QWidget* toolButtonOf(QWidget* window, const QString& action)
{
    auto* a = window->findChild<QAction*>(action);
    if (!a)
        return nullptr;
    for (QObject* o : a->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o); w && !qobject_cast<QMenu*>(w) && !qobject_cast<QToolBar*>(w))
            return w;
    return nullptr;
}

// A click on a toolbar button of a window.
inline void clickTool(QWidget* window, const QString& action)
{
    QWidget* b = toolButtonOf(window, action);
    ASSERT_NE(b, nullptr) << action.toStdString();
    ASSERT_TRUE(b->isVisible()) << action.toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// The tab of a tab widget by its caption, chosen with the mouse.
inline void clickTab(QTabWidget* tabs, const QString& caption)
{
    ASSERT_NE(tabs, nullptr);
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == caption) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            ASSERT_EQ(tabs->currentIndex(), i) << caption.toStdString();
            return;
        }
    FAIL() << "no tab " << caption.toStdString();
}

// A click on a check box of a window, where its box is drawn.
inline void clickBox(QWidget* window, const QString& name)
{
    auto* box = window->findChild<QCheckBox*>(name);
    ASSERT_NE(box, nullptr) << name.toStdString();
    ASSERT_TRUE(box->isVisible()) << name.toStdString();
    ASSERT_TRUE(box->isEnabled()) << name.toStdString();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// The running program with the scripted node in the site list, driven as an
// operator drives it: cluster-1 from its menu, options ticked on their tabs,
// the node's site double-clicked, commands typed into the telnet window.
struct ClusterDrive {
    FirstRun& run;
    std::unique_ptr<LogMdi> frame;
    ClusterWindow* one = nullptr;
    TelnetWindow* telnet = nullptr;

    ClusterDrive(FirstRun& r, const ScriptedNode& node) : run(r)
    {
        addLoopbackSite(run.folder, node.port());
        frame = startProgram();
    }
    ~ClusterDrive() { close(); }

    static ClusterSession& session() { return ClusterSession::instance(); }

    void openClusterOne()
    {
        ASSERT_NO_FATAL_FAILURE(chooseMenu(*frame, "mnuDXClusterOpen"));
        one = session().clusterOne;
        telnet = session().telnet;
        ASSERT_NE(one, nullptr);
        ASSERT_NE(telnet, nullptr);
    }

    // The options panel opened, each box ticked on its tab, the panel closed.
    void tickOptions(std::initializer_list<std::pair<const char*, const char*>> boxes)
    {
        ASSERT_NO_FATAL_FAILURE(clickTool(one, QStringLiteral("Toolbar1_Button4")));
        ASSERT_TRUE(one->optionsPanel()->isVisible());
        for (const auto& [tab, box] : boxes) {
            ASSERT_NO_FATAL_FAILURE(clickTab(one->optionsPanel(), QString::fromLatin1(tab)));
            ASSERT_NO_FATAL_FAILURE(clickBox(one, QString::fromLatin1(box)));
        }
        ASSERT_NO_FATAL_FAILURE(clickTool(one, QStringLiteral("Toolbar1_Button4")));
        ASSERT_FALSE(one->optionsPanel()->isVisible());
    }

    // The loopback site double-clicked in the telnet window, logged on.
    void connect()
    {
        const int row = siteRow(telnet, QStringLiteral("AA0TEST"));
        ASSERT_GE(row, 0);
        connectSite(telnet, *run.prompter, row);
        ASSERT_TRUE(waitFor([this] { return telnet->terminal()->toPlainText().contains(QLatin1String("dxspider >")); },
                            15000))
            << telnet->windowTitle().toStdString();
    }

    // A command typed into the telnet window's command line and sent with Enter.
    void command(const QString& text)
    {
        auto* cmd = telnet->findChild<QLineEdit*>(QStringLiteral("Text2"));
        ASSERT_NE(cmd, nullptr);
        QTest::mouseClick(cmd, Qt::LeftButton, {}, cmd->rect().center());
        QTest::keyClicks(cmd, text);
        QTest::keyClick(cmd, Qt::Key_Return);
    }

    void close()
    {
        if (frame)
            closeFrame(*frame);
        frame.reset();
    }
};

} // namespace qv::test

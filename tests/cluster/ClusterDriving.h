#pragma once

// The cluster windows as an operator drives them in the running program: the
// loopback node in the site list, the site picked in the telnet window, spots
// found in a cluster window's grid.
#include "cluster/ui/SpotGridModel.h"
#include "cluster/ui/TelnetWindow.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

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
inline void retroSpotsFor(TelnetWindow* telnet, const QString& band)
{
    telnet->findChild<QAction*>(QStringLiteral("Toolbar1_Button5"))->trigger();
    auto* box = telnet->findChild<QComboBox*>(QStringLiteral("txtlastspotsband"));
    ASSERT_NE(box, nullptr);
    box->setCurrentText(QString());
    QTest::keyClicks(box->lineEdit(), band);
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

} // namespace qv::test

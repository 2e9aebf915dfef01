#pragma once

// "Look Up <call> in LoTW List" chosen from the log page's pop-up menu on the
// QSO row of the callsign, and what the program then told the operator.
#include "PopUpPick.h"

#include "platform/Prompter.h"

#include <QTableView>

#include <gtest/gtest.h>

namespace qv::test {

inline void lookUpInLoTWList(QTableView* grid, ScriptedPrompter& prompter, const QString& call, QString& told)
{
    told.clear();
    int row = -1;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 0).data().toString() == call)
            row = r;
    ASSERT_GE(row, 0) << call.toStdString() << " is not on the log page";
    const QString caption = QStringLiteral("Look Up ") + call + QStringLiteral(" in LoTW List");
    prompter.clear();
    const bool picked = pickFromPopUp(grid, grid->model()->index(row, 0), caption);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompter.shown().empty(); }, 5000)) << caption.toStdString();
    ASSERT_TRUE(picked) << caption.toStdString();
    told = prompter.shown().back().text;
}

} // namespace qv::test

/*
 * Finds a register row's QSO in the open log, and exports or prints a register grid after asking
 * the operator. The two prompting functions ask first and, on Yes, hand the grid and its row count
 * to the writing or printing function. The row count is set as the grid's tag before the grid text
 * is written or printed.
 */
#include "awards/windows/RegisterGridOutput.h"

#include "entry/EntryCore.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/StartupTexts.h"
#include "platform/Prompter.h"
#include "platform/db/Recordset.h"

namespace qv {

bool findQsoInLog(EntryCore* entry, const QVector<GridSql>& criteria)
{
    // No criteria means nothing to look for: false, and no "NOT FOUND" message.
    if (criteria.isEmpty())
        return false;
    // The search runs on a clone of the log's recordset, and the log is moved only by bookmark
    // once a criterion matches. A null entry or a log with no recordset ends in the not-found
    // message.
    if (entry && entry->Data1().recordset()) {
        auto rs = entry->Data1().recordset()->clone();
        for (const GridSql& c : criteria)
            if (rs->findFirst(c.text, c.binds)) {
                entry->Data1().moveToBookmark(rs->bookmark());
                return true;
            }
    }
    Prompter::instance().message(QStringLiteral("NOT FOUND IN LOG"));
    return false;
}

void writeRegisterGridText(QTableView* grid, int rows, QString fileTitle)
{
    // The empty check comes before the tag is set, so an empty grid never reaches the file writer.
    if (rows == 0) {
        Prompter::instance().message(QStringLiteral("Nothing to export"));
        return;
    }
    setGridTag(grid, rows);
    PrintToFile(grid, fileTitle);
}

void printRegisterGridRows(QWidget* owner, QTableView* grid, int rows, const QString& documentName, QString heading)
{
    setGridTag(grid, rows);
    GridPrint job(documentName);
    // When the print job cannot begin, nothing is printed and no message is shown here.
    if (!job.begin(owner, false))
        return;
    job.PrintHeader(grid, heading);
    job.PrintGrid(grid);
}

void exportRegisterGrid(QTableView* grid, int rows, const QString& questionTitle, QString fileTitle)
{
    // Only an explicit Yes exports; closing the question counts as No.
    if (Prompter::instance().message(QStringLiteral("DO YOU WANT TO EXPORT DATA?"), questionTitle,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        == QMessageBox::Yes)
        writeRegisterGridText(grid, rows, std::move(fileTitle));
}

void printRegisterGrid(QWidget* owner, QTableView* grid, int rows, const QString& what, const QString& documentName,
                       QString heading)
{
    if (Prompter::instance().message(QStringLiteral("PRINT ") + what + QLatin1Char(' ') + startupValues().PrintPromptText,
                                     QStringLiteral("PRINTING"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        == QMessageBox::Yes)
        printRegisterGridRows(owner, grid, rows, documentName, std::move(heading));
}

} // namespace qv

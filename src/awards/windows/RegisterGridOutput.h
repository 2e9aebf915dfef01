#pragma once

#include "awards/registers/RegisterGridLogic.h"

class QTableView;
class QWidget;

namespace qv {

class EntryCore;

// What the register-grid windows (frmUser, frmIslands, frmUSCH, frmWAB) and the
// IOTA, WAZ and WAS windows share: finding a row's QSO in the open log, and
// exporting and printing a grid after asking.

// Moves the entry window's log to the first record matching one of the
// criteria, tried in turn; "NOT FOUND IN LOG" when none matches. True when
// found (the caller then shows itself in the normal window state).
bool findQsoInLog(EntryCore* entry, const QVector<GridSql>& criteria);

// The grid of `rows` rows as text in Output/<fileTitle>.TXT, or "Nothing to
// export" when it has none.
void writeRegisterGridText(QTableView* grid, int rows, QString fileTitle);

// The grid of `rows` rows printed under the heading, once the print dialog
// is answered.
void printRegisterGridRows(QWidget* owner, QTableView* grid, int rows, const QString& documentName, QString heading);

// "DO YOU WANT TO EXPORT DATA?" titled questionTitle; on Yes the grid goes to
// Output/<fileTitle>.TXT, or "Nothing to export" when it has no rows.
void exportRegisterGrid(QTableView* grid, int rows, const QString& questionTitle, QString fileTitle);

// "PRINT <what> " + the print prompt, titled "PRINTING"; on Yes the grid is
// printed under the heading.
void printRegisterGrid(QWidget* owner, QTableView* grid, int rows, const QString& what, const QString& documentName,
                       QString heading);

} // namespace qv

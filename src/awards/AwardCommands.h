#pragma once

#include "awards/AwardView.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

namespace qv {

// One worked slot as a grid shows it (columns 0 to 7 of Worked).
struct WorkedSlot {
    QVariant Country, Callsign, Date, Band, Mode, Confirmed, eConfirmed, Code;
};

// The file for the DXCC online application from the slots on screen, in their
// order. Returns the number of slots written and, in notCardConfirmed, those
// whose Confirmed is False. Raises QvError when the file cannot be written.
struct OlaExport {
    int written = 0;
    int notCardConfirmed = 0;
};
OlaExport writeDxccOla(const QString& path, const QVector<WorkedSlot>& slots, const QDate& today);
// The closing message of the export.
QString olaExportMessage(const OlaExport& e, const QString& path);

// UpdateNewDXCC: replaces an old entity list (one that still has the prefix
// FT2Z) from TPL/DXCC.tpl, in one transaction so a failure keeps the old list.
// Shows its messages, but for a damaged file, which the DXCC window that runs
// it tells; returns true when the list was replaced.
bool UpdateNewDXCC();

// The fixed corrections of the WAE register at every opening of its window
// (both do nothing the second time).
void UpdateWAEData();
void DoUpdates();

// Grid cell checks before a cell is stored: the value to store, or the old one.
QVariant checkListCell(const AwardWindowKind& kind, int position, const QString& text, const QVariant& old);
QVariant checkWorkedCell(int column, const QString& text, const QVariant& old);

// A date typed into a worked grid's Date cell, read as the operator writes
// dates: the entry window's date form ("15 Dec 2026"), then day first
// ("15/12/2026", "15.12.2026", "15-12-2026") and ISO ("2026-12-15"). Invalid
// when it is none of them.
QDate workedCellDate(const QString& text);
// What the operator is told when a Date cell refuses the text.
QString workedDateRefusal(const QString& text);

// The deletion question of a slot.
QString deleteSlotQuestion(const QString& callsign);

// The grids' data errors: the message to show (empty: none), and whether the
// current cell is emptied.
QString gridErrorMessage(int code, bool entityList, bool* clearCell);

} // namespace qv

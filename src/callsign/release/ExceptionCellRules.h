#pragma once

#include <QString>
#include <QVariant>

namespace qv {

// What the prefix manager's manual editor does with a cell of UserCallsigns
// the operator changed, before it is stored: the value to store, or
// "restore" (the cell keeps its old value).
struct ExceptionCellEdit {
    bool restore = false;
    QVariant value;        // what is stored (NULL for an empty number)
    bool setsLength = false; // PX: PLen of the record becomes the length of value
};

// The rule of each field:
// - PX: trimmed, upper case; empty or longer than 15 characters restores;
//   PLen follows its length.
// - Date, DelDate: a date ("2024-01-31", "2024-01-31 12:00:00", "31/01/2024",
//   "31/01/2024 12:00:00"), stored "yyyy-MM-dd", with " HH:mm:ss" when a time
//   was typed; anything else restores.
// - Country: trimmed, capital initials.
// - Continent: trimmed; anything but EU, AF, AS, NA, SA, OC, AN (any case)
//   restores; kept as typed.
// - Status: trimmed, upper case; anything but DXCC, NOT VALID, DELETED restores.
// - Position: trimmed; a length other than 4 or 6 restores.
// - Code: empty or not a number becomes 0.
// - PLen: always restores (it follows PX).
// - TimeOffset: empty or not a number becomes 0.
// - CQZ, ITUZ: whole numbers of an Integer field; empty stores nothing (NULL),
//   anything else that is not a whole number restores.
// - Remarks, Capital, Map and any other field: as typed.
// Field names are compared without regard to case.
ExceptionCellEdit checkExceptionCell(const QString& field, const QString& typed);

// A date the operator typed in one of the forms above; invalid when none fits.
QVariant exceptionCellDate(const QString& typed);

} // namespace qv

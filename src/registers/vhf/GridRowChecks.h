#pragma once

#include <QString>
#include <QVariant>

namespace qv {

// What an edit of a data-grid cell of the grid-square window stores.
struct GridCellEdit {
    enum class Outcome {
        Store,          // value is stored
        Restore,        // the old value stays, silently
        LocatorError    // "LOCATOR INPUT ERROR" is told, the old value stays
    };
    Outcome outcome = Outcome::Restore;
    QVariant value;
    QString newField;   // a stored locator's field (the window moves to it)
};

// The check of a cell of table Worked by its field name. An empty text never
// reaches the table; Locator is upper-cased, must be a locator and is cut to
// 4 characters; Callsign 15, Mode 8, Prop 6 characters, upper-cased; Date must
// read as a date; Band must be a number; Confirmed and eConfirmed are Yes for
// "Yes" (any case) and No for anything else.
GridCellEdit checkGridCell(const QString& field, const QString& text);

// A date as the operator types it into the grid (dd/mm/yyyy, yyyy-mm-dd, ...).
QDate gridTypedDate(const QString& text);

} // namespace qv

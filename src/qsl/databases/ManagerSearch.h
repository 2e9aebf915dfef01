#pragma once

#include <QString>

#include <array>

namespace qv {

// One row of the manager window's search builder: the field chosen, the value
// typed and the joining word before it (rows 2 and 3 only).
struct ManagerSearchRow {
    QString field;
    QString value;
    bool orJoin = false;   // " OR " instead of " AND "
};

// The query "&GENERATE SQL" writes into the query box: row 1 alone, rows 1 and 2,
// or all three, as the value boxes are filled from the left; empty when row 1
// has no value. Values are quoted for the operator's dialect with their own
// quote characters doubled, and a value for a numeric field that is not a
// number is quoted too, so a typed value never becomes SQL of its own.
QString generateManagerSql(const std::array<ManagerSearchRow, 3>& rows);

// The hint under a search row for the field chosen ("Callsign*", "*xxx*", ...).
QString managerSearchHint(const QString& field);

} // namespace qv

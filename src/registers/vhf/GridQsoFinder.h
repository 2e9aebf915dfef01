#pragma once

#include <QDate>
#include <QString>

namespace qv {

class Database;

// The QSO behind a row of the grid-square register.
struct GridQsoKey {
    QString callsign;
    QDate date;
    QString locator;
    double band = 0;
    QString mode;
};

// Looks the row's QSO up in the log table: first by callsign, date, the
// locator in Remarks, band and mode; then by callsign, date and Remarks only
// (a QSO off the band start or in a data mode). Dates are compared as dates.
// Returns its QSONo, or -1 when the log holds none.
qlonglong findGridQso(Database& log, const QString& table, const GridQsoKey& key);

} // namespace qv

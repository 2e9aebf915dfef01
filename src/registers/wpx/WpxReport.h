#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace qv {

class Database;

// The WPX report (frmWPX) as data: the distinct WPX prefixes of the log,
// optionally for a band or band group, a mode and confirmed QSOs, each with
// the QSO of the alphabetically first callsign that gave it.

struct WpxEntry {
    QString prefix;
    qlonglong qsoNo = 0;
};

// The band list's entries: "ALL", "HF", "6m", then the operator's bands.
// Raises QvError (13) for a band that is no number. The mode "ALL" is every mode.
// progress(records read) runs every few hundred records (window events).
std::vector<WpxEntry> fetchWpx(Database& log, const QString& logTable, const QString& band, const QString& mode,
                               bool confirmedOnly, const std::function<void(int)>& progress = {});

// One QSO's fields as the report shows and exports them.
struct WpxQso {
    bool found = false;
    QString callsign, date, time, band, mode, reportOut, reportIn, code;
    QDate qsoDate;
};
WpxQso wpxQso(Database& log, const QString& logTable, qlonglong qsoNo);

// The two exports; each replaces its file. Returns the prefixes written;
// *missing counts the prefixes whose QSO has left the log (skipped).
int writeWpxList(const QString& path, const std::vector<WpxEntry>& entries);
int writeWpxAdif(const QString& path, Database& log, const QString& logTable, const std::vector<WpxEntry>& entries,
                 const QString& programVersion, int* missing);

} // namespace qv

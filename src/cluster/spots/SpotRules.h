#pragma once

#include "cluster/options/ClusterOptions.h"

#include <QStringList>

#include <optional>

namespace qv {

// The filter and alert rules a cluster window applies to every spot, over the
// window's option panel. All text tests ignore letter case.

// True when the spot is to be shown (ignore words with the FT8 windows, HF/VHF).
bool DecideShowSpot(const ClusterOptions& o, qint32 kHz, const QString& comment);

// The spot's mode: "*" when mode checking is off and it is not for the log,
// else from the band segment or the comment; empty when nothing tells.
QString getModeFromSpot(const ClusterOptions& o, qint32 kHz, const QString& comment, bool forLog);

// The log's CW and SSB words from the log entry's mode list.
void SetModeList(ClusterOptions& o, const QStringList& modeList);

// Cluster-1: true when the spot's band is ticked for the spot database.
bool checkFreq(const ClusterOptions& o, qint32 kHz);

// The watch box's colour as decimal text when the call matches "*text*"
// (wildcards allowed), else empty.
QString checkForCallsign(const ClusterOptions& o, const QString& call, int n);
// The alert box's colour as decimal text when its text occurs in the comment.
QString checkForUserAlert(const ClusterOptions& o, const QString& comment, int n);

// The words of a comment that may be locators, in order (separators made blanks).
QStringList locatorWords(const QString& comment);

// One row of the needed-check band table.
struct NeededBandRow {
    double low = 0;    // BAND BETWEEN low AND high (MHz)
    double high = 0;
    int box = -1;      // AlarmCheck box of the row
};
// The band row of a spot; with40m false the 40-48 MHz row is left out.
std::optional<NeededBandRow> neededBandRow(double kHz, bool with40m);

// The VHF locator check's band row (CheckforVHF).
std::optional<NeededBandRow> vhfBandRow(double kHz);

// The numeric value of an AlarmCheck caption ("1.8" .. "40"; ">1296" is 1296.5).
double alarmBoxBand(int box);
// True when "Show Only Selected bands" drops a spot of this band.
bool droppedByBandBoxes(const ClusterOptions& o, double band);

} // namespace qv

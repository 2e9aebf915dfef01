#pragma once

#include <QString>

namespace qv {

// The limits of a band in kHz, as decimal digits, for listing stored spots.
struct ClusterBandLimits {
    QString LowKHz;
    QString HighKHz;
    bool operator==(const ClusterBandLimits&) const = default;
};

// Where a frequency sits in the cluster band view (one grid row per kHz).
struct MatrixPosition {
    double BandMHz = 0;   // the band shown, 0 when none
    qint32 TopRow = 0;    // the row to show at the top of the grid
    qint32 CursorRow = 0; // the row of the frequency, -1 when in no band of the view
    bool operator==(const MatrixPosition&) const = default;
};

// The band view's state between calls: rows kept above the frequency's row (set
// from the window's size), the last row of the current band and the kHz above
// the band's whole MHz at which row 0 begins.
class BandViewState {
public:
    static BandViewState& instance();

    MatrixPosition position(double kHz, qint32 rowsAbove);

    qint32 RowsAbove = 0;
    qint32 LastRow = 0;
    qint32 SegmentStart = 0;
};

// The band of a spot frequency (kHz); two empty texts outside the plan.
ClusterBandLimits GetClusterBandRange(double kHz);
// The band view position of a frequency (kHz), on the program-wide band view
// state. A rowsAbove above 0 is kept for later calls; kHz 0 only sets it.
MatrixPosition GetMatrixPosition(double kHz, qint32 rowsAbove);
// The mode a rig is set to when tuned to a spot (frequency in MHz), corrected by
// what the spot's comment says ("FT8" -> "USB", "RTTY"/"PSK"/"FSK" -> "RTTY").
QString GetRigModeForFreq(double mhz, const QString& comment);

} // namespace qv

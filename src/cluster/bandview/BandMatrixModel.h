#pragma once

#include "cluster/bandview/MatrixBands.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>

#include <functional>
#include <vector>

namespace qv {

// The band view's grid as data: one row per kHz of the band's window, eight
// columns (label, marker, callsign, remarks, time added, kHz, spotter, entity
// code). One callsign per row: a later entry on a row replaces the earlier.
class BandMatrixModel : public QAbstractTableModel {
public:
    explicit BandMatrixModel(QObject* parent = nullptr);

    enum Column { ColLabel, ColMarker, ColCall, ColRemarks, ColAdded, ColKHz, ColSpotter, ColCode, ColumnCount };

    // Worked-before question for a callsign on a kHz (false when none is set).
    void setWorkedBefore(std::function<bool(const QString& call, double kHz)> ask) { workedBefore_ = std::move(ask); }
    void setColours(const QColor& worked, const QColor& notWorked);

    // Rebuilds the rows for a band in MHz (drawmatrix): every entry goes.
    void drawmatrix(double bandMHz);
    double band() const { return band_; }
    const MatrixBandInfo& window() const { return window_; }

    struct Spot {
        QString call;
        double kHz = 0;
        QString remarks;
        QString spotter;
        QString code;
        bool fromCluster = true;
    };
    // Places a spot on its row (AddCallsign): nothing when it lies on another
    // band or outside the window. The row, or -1.
    int AddCallsign(const Spot& spot, const QDateTime& now);
    // Clears a row's entry and gives the row its own kHz back.
    void clearEntry(int row);
    // Entries added at or before the cut-off are cleared; their rows are returned.
    std::vector<int> ageOut(const QDateTime& cutoff);

    void setMarkerRow(int row);
    int markerRow() const { return marker_; }

    // The row's kHz (column 5: the spot's own while a spot sits there).
    double rowKHz(int row) const;
    QString text(int row, int column) const;
    QColor callColour(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Row {
        QString call;
        QColor colour;
        QString remarks;
        QDateTime added;
        double kHz = 0;
        QString spotter;
        QString code;
    };
    qint32 ownKHz(int row) const { return window_.windowStartKHz + row; }

    std::vector<Row> rows_;
    MatrixBandInfo window_;
    double band_ = 0;
    int marker_ = -1;
    QColor worked_ = QColor(0, 128, 0);
    QColor notWorked_ = QColor(0, 0, 255);
    std::function<bool(const QString&, double)> workedBefore_;
};

} // namespace qv

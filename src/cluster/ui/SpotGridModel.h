#pragma once

#include "cluster/spots/SpotClassifier.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <deque>

namespace qv {

// The spot grid: nine columns (Nr., FREQ, CALL, INFO, TIME, DATE, SPOTTER, QTH,
// DXCC), the newest spot on top. Rows are kept oldest first, so a new top row
// costs the same however many rows are shown. With a header row (cluster-2) the
// captions stand in row 0 and the newest spot in row 1.
class SpotGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        std::array<QString, 9> cells;
        std::array<std::optional<qint32>, 9> fore{};
        std::array<std::optional<qint32>, 9> back{};
        std::array<bool, 9> bold{};
    };

    SpotGridModel(const QString& formatString, bool headerRow, qint32 backColour, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Adds the newest spot on top; returns its grid row.
    int addTop(std::array<QString, 9> cells);
    // While held, new spots are kept back and come into the grid together
    // when the hold ends: a burst of lines costs the view one insertion per
    // slice, not one per spot (each shifts every row below it).
    void holdNewRows(bool hold);
    // Colours the newest row as the classification says.
    void styleTop(const SpotVerdict& verdict);

    int spotCount() const { return int(shown_); }
    // The spot shown in a grid row; nullptr for the header row or outside.
    const Row* spotAt(int gridRow) const;
    QStringList captions() const { return captions_; }

private:
    int firstSpotRow() const { return headerRow_ ? 1 : 0; }
    void showNewRows();
    // A deque: a new row never moves the rows already kept.
    std::deque<Row> rows_;
    // Rows the view knows of (the oldest ones); the rest are held back.
    std::size_t shown_ = 0;
    bool holding_ = false;
    QStringList captions_;
    std::array<Qt::Alignment, 9> align_{};
    bool headerRow_;
    qint32 backColour_;
};

} // namespace qv

// The log grids fit their columns to the rows in view only. A log loaded again
// (after an import, a repair) announces its rows to the program, which lays the
// page out on that news, before the grid's row header has counted them: a fit
// then measured a cell for every row of the log in every column (over a second
// of the main thread after an import into a 100,000-QSO log).
#include "MapSettings.h"
#include "mainwindow/GridColumnDelegate.h"
#include "mainwindow/GridLayout.h"
#include "mainwindow/LogGridView.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace qv;

namespace {

// A log of n rows, all notes short but one far down; notes which rows were read.
class CountingLog : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 16; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return GetHeader(section);
        return QAbstractTableModel::headerData(section, o, role);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        read.insert(index.row());
        if (index.column() == kUser)
            return index.row() == farRow ? QStringLiteral("QSL via the bureau of the Dodecanese Islands, card sent "
                                                          "twice, then direct with two dollars")
                                         : QStringLiteral("tnx");
        return index.column() == 0 ? QStringLiteral("DL%1AB").arg(index.row()) : QStringLiteral("1");
    }
    void load(int rows)
    {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }

    static constexpr int kUser = 10;
    int farRow = -1;
    mutable std::set<int> read;

private:
    int rows_ = 0;
};

// The grid's own delegate, counting the cells it is asked to measure.
class CountingDelegate : public GridColumnDelegate {
public:
    using GridColumnDelegate::GridColumnDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++measured;
        return GridColumnDelegate::sizeHint(option, index);
    }
    mutable int measured = 0;
};

} // namespace

TEST(LogGridFit, ALogLoadedAgainIsFittedToTheRowsInViewOnly)
{
    test::MapSettings settings;
    GridLayout::shared().SetColumns(settings.access());
    ASSERT_TRUE(GridLayout::shared().GridColumnVisible[CountingLog::kUser]);

    CountingLog log;
    QTableView grid;
    auto* delegate = new CountingDelegate(GridColumnDelegate::Grid::Log, &grid);
    setUpLogGrid(&grid, delegate);
    // As the page: laid out when the log is loaded, ahead of the grid's own
    // handling of the news, and fitted again once the rows in view change.
    QObject::connect(&log, &QAbstractItemModel::modelReset, &grid, [&] { applyGridLayout(&grid, false); });
    grid.setModel(&log);
    keepRowsOnViewWhole(&grid, [&] { fitColumnsToRowsOnView(&grid); });
    grid.resize(900, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    const int rows = 20000;
    log.farRow = rows / 2;
    delegate->measured = 0;
    log.read.clear();
    log.load(rows);
    QApplication::processEvents();
    grid.scrollToBottom();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.rowAt(0) > rows / 2; }, 10000));
    QApplication::processEvents();

    // Only the rows shown were measured and read: the top ones the reload
    // showed first and the newest the page then went to, in each column; the
    // far note's column is as it was.
    const int shown = grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize() + 1;
    EXPECT_LE(delegate->measured, 4 * shown * log.columnCount()) << "cells measured";
    EXPECT_LE(int(log.read.size()), 4 * shown) << "rows read";
    EXPECT_EQ(log.read.count(log.farRow), 0u);
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    option.font = grid.font();
    const QModelIndex far = log.index(log.farRow, CountingLog::kUser);
    EXPECT_LT(grid.columnWidth(CountingLog::kUser), delegate->sizeHint(option, far).width());
}

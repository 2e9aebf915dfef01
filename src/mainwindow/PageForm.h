#pragma once

#include "mainwindow/GridColumnDelegate.h"

#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace qv {

class LogEntryLink;

// The log page: the open log as a table, one row per QSO, over the very
// recordset of the log-entry window, so both share one current record. The
// operator cannot close it; every close attempt stores its size.
class PageForm : public QWidget {
    Q_OBJECT
public:
    explicit PageForm(LogEntryLink* entry, QWidget* parent = nullptr);

    QTableView* PageGrid() const { return grid_; }

    // Binds the grid to the entry window's log model (at every log load).
    void bindLog();
    // Formats and the shared column layout applied to the log grid.
    void AlignPageGrid();
    void setFormats(const GridFormats& formats);
    const GridFormats& formats() const { return delegate_->formats(); }

    // Moves the log recordset one record for a wheel turn (rotation > 0: towards
    // the first QSO); nothing at either end or on an empty log.
    void dbGridScroll(int rotation);

    // Shut-down: the program's close proceeds.
    void setProgramClosing(bool on) { programClosing_ = on; }

    // Ctrl+A and Ctrl+R turn the antenna through this (the frame's rotate).
    std::function<void()> rotate;

    // Background colours stepped through by Ctrl+Enter.
    int backgroundStep() const { return colourStep_; }

Q_SIGNALS:
    // A column layout change to pass on to the search grid.
    void layoutChanged();
    // Double-click: the worked-before search the search page runs.
    void workedBeforeSearch(const QString& pattern);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onGridClicked();
    // Scrolls the current row whole into view once the grid has laid out
    // rows just added.
    void showCurrentRowSoon();
    // Brings the row into view without scrolling the columns.
    void scrollToRowKeepingColumns(int row);
    void onGridDoubleClicked();
    // The current row on the clipboard as text.
    void copyCurrentRow();
    void onColumnResized(int column, int oldSize, int newSize);
    void storeSize();

    LogEntryLink* entry_;
    QTableView* grid_;
    GridColumnDelegate* delegate_;
    QTimer* Timer1_;
    bool programClosing_ = false;
    bool applyingLayout_ = false;
    int currentColumn_ = 0;
    int colourStep_ = 0;
};

} // namespace qv

/*
 * Reads the label queue and the multi-QSO callsign list from the log on a read-only connection of
 * their own, builds the grid items there, then fills the queue grid, the multi grid and the sheet
 * preview on the window. getQSLLabels and getMultiQSO replace queue_ and multi_ only when their
 * read succeeds. AddtoGrid draws the preview from those members and the start cell. GetlabelData
 * copies the current queue row into the label designs' field texts.
 */
#include "qsl/ui/PrintQslWindow.h"
#include "qsl/ui/RunAside.h"

#include "qsl/cards/CardRemote.h"
#include "qsl/exports/QslAdifExport.h"
#include "qsl/ui/CardDesignWindow.h"
#include "qsl/ui/LabelDesignEditor.h"

#include "convert/QslMarks.h"
#include "mainwindow/GridLayout.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

namespace qv {

namespace {

// What one read of the queue brought, from a connection of its own.
struct QueueRead {
    // Filled by the aside work and handed back whole; failure is non-empty when the read threw,
    // with number holding the error's number.
    LabelQueue queue;
    std::vector<MultiCall> multi;
    QList<QList<QStandardItem*>> cells;
    double number = 0;
    QString failure;
};

// The items are made without a model; fillQueueGrid hands them to queueModel_.
QList<QList<QStandardItem*>> queueCells(const LabelQueue& q, const QString& dateFormat)
{
    QList<QList<QStandardItem*>> out;
    out.reserve(qsizetype(q.rows.size()));
    for (const QueuedQso& row : q.rows) {
        QList<QStandardItem*> cells;
        cells.reserve(row.values.size());
        for (int c = 0; c < row.values.size(); ++c) {
            // Dates and frequencies as the log page shows them.
            const QString field = q.fields.value(c);
            // Only a column whose field name is Date, in any letter case, gets the log's date
            // format; other columns get an empty format.
            cells << new QStandardItem(formatGridCell(
                row.values[c], field, field.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0 ? dateFormat : QString()));
        }
        out << cells;
    }
    return out;
}

// One read of the queue, on a thread of its own and from a read-only
// connection of its own; a failure lands in the read.
QueueRead readQueueAside(const QString& path, const std::function<void(Database& db, QueueRead& read)>& work)
{
    QueueRead read;
    runAside([&] {
        try {
            // Opened by path rather than sharing the window's connection; a QvError thrown by the
            // open or by the work is stored in the read instead of leaving the aside work.
            const DatabasePtr db = Database::open(path, Database::Mode::ReadOnly);
            work(*db, read);
        } catch (const QvError& e) {
            read.number = e.number();
            read.failure = e.description();
        }
    });
    return read;
}

} // namespace

QueueSelection PrintQslWindow::selection() const
{
    QueueSelection sel;
    sel.buro = settings_.buro;
    sel.direct = settings_.direct;
    sel.sortFields = sortExpression_;
    sel.direction = settings_.sortDirection;
    return sel;
}

LabelMode PrintQslWindow::mode() const
{
    // Multi mode outranks the singleAndMulti setting.
    if (multiMode_)
        return LabelMode::Multi;
    return settings_.singleAndMulti ? LabelMode::Mixed : LabelMode::Single;
}

void PrintQslWindow::setModeLabel()
{
    modeLabel_->setText(multiMode_ ? QStringLiteral("MULTI QSO/QSL")
                                   : settings_.singleAndMulti ? QStringLiteral("Mixed Single/Multi Labels")
                                                              : QStringLiteral("Single QSO Per Label"));
}

void PrintQslWindow::getQSLLabels()
{
    // Reading the label queue always leaves multi mode; in mixed mode the sort is fixed to
    // callsign, then date and start time.
    multiMode_ = false;
    if (settings_.singleAndMulti)
        sortExpression_ = QStringLiteral("Callsign, Date, STime");
    setModeLabel();
    // Everything the work needs is copied into locals first, so the aside work reads no window
    // members.
    const QString path = s_.logDatabase()->path();
    const QString table = s_.logTable();
    const QueueSelection sel = selection();
    const QString dateFormat = userConfig().options.LogDateFormat;
    QueueRead read = readQueueAside(path, [&](Database& db, QueueRead& r) {
        r.queue = readLabelQueue(db, table, sel);
        r.cells = queueCells(r.queue, dateFormat);
    });
    // On failure queue_, queueCount_ and the grid keep their old contents.
    if (!read.failure.isEmpty()) {
        tell(QStringLiteral("Error: ") + QString::number(read.number) + QLatin1Char(' ') + read.failure);
        return;
    }
    queue_ = std::move(read.queue);
    queueCount_ = int(queue_.rows.size());
    fillQueueGrid(std::move(read.cells));
}

void PrintQslWindow::getMultiQSO()
{
    const QString path = s_.logDatabase()->path();
    const QString table = s_.logTable();
    const QueueSelection sel = selection();
    // Copied before the work so the work and the code after it use the same mode.
    const bool multiMode = multiMode_;
    const QString dateFormat = userConfig().options.LogDateFormat;
    QueueRead read = readQueueAside(path, [&](Database& db, QueueRead& r) {
        // The callsign list is read in every mode; the queue only in multi mode, where it then
        // replaces queue_.
        r.multi = readMultiCalls(db, table, sel);
        if (multiMode) {
            r.queue = readMultiQueue(db, table, sel);
            r.cells = queueCells(r.queue, dateFormat);
        }
    });
    if (!read.failure.isEmpty()) {
        tell(QStringLiteral("Error: ") + QString::number(read.number) + QLatin1Char(' ') + read.failure);
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmPrintQSL_Sub_GetMultiQSO"), read.number, read.failure);
        return;
    }
    multi_ = std::move(read.multi);
    if (multiMode)
        queue_ = std::move(read.queue);
    multiModel_->clear();
    multiModel_->setHorizontalHeaderLabels({QStringLiteral("MULTI QSL"), QStringLiteral("QTY")});
    for (const MultiCall& m : multi_) {
        auto* qty = new QStandardItem(QString::number(m.count));
        qty->setTextAlignment(Qt::AlignCenter);
        multiModel_->appendRow({new QStandardItem(m.callsign), qty});
    }
    // Widths are given in twips and turned into pixels.
    multiGrid_->setColumnWidth(0, Twips::toPixels(1350));
    multiGrid_->setColumnWidth(1, Twips::toPixels(600));
    if (multiMode)
        fillQueueGrid(std::move(read.cells));
}

void PrintQslWindow::fillQueueGrid(QList<QList<QStandardItem*>> cells)
{
    queueModel_->clear();
    queueModel_->setHorizontalHeaderLabels(queue_.fields);
    // The rows are made in one step and their cells told once, not one by one.
    const int rows = int(cells.size());
    // The row count is set before signals are blocked, so views learn of the new rows; the items
    // placed while blocked are announced by the single dataChanged below.
    queueModel_->setRowCount(rows);
    queueModel_->blockSignals(true);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cells[r].size(); ++c)
            queueModel_->setItem(r, c, cells[r][c]);
    queueModel_->blockSignals(false);
    if (rows > 0 && queueModel_->columnCount() > 0)
        Q_EMIT queueModel_->dataChanged(queueModel_->index(0, 0), queueModel_->index(rows - 1, queueModel_->columnCount() - 1));
    // The first row is made current, so queueRemote and GetlabelData have a row to read.
    if (!queue_.rows.empty())
        queueGrid_->setCurrentIndex(queueModel_->index(0, 0));
}

void PrintQslWindow::AddtoGrid()
{
    QStringList calls;
    for (size_t i = 0; i < queue_.rows.size(); ++i)
        calls << queue_.text(i, "Callsign");
    // In multi mode the preview counts multi-QSO callsigns, otherwise the rows of the single
    // queue.
    const int count = mode() == LabelMode::Multi ? int(multi_.size()) : queueCount_;
    const SheetPreview p = fillPreview(calls, layout_, startRow_, startCol_, mode(), count);
    // Sheet cells are numbered from 1 across and down, the same numbering previewClicked accepts
    // as a start cell.
    for (int r = 1; r <= layout_.rows; ++r)
        for (int c = 1; c <= layout_.cols; ++c) {
            auto* item = new QTableWidgetItem(p.cell(r, c, layout_.cols).trimmed());
            item->setTextAlignment(Qt::AlignCenter);
            sheetGrid_->setItem(r, c, item);
        }
    status_->setText(p.caption);
}

void PrintQslWindow::previewClicked(int row, int col)
{
    // Row or column 0 is not a label cell and is ignored.
    if (row < 1 || col < 1)
        return;
    startRow_ = row;
    startCol_ = col;
    AddtoGrid();
}

void PrintQslWindow::GetlabelData()
{
    // Nothing is done unless the options tab shows and the queue has a valid current row.
    if (!optionsTab_ || !optionsTab_->isVisible())
        return;
    const int row = queueGrid_->currentIndex().row();
    if (row < 0 || size_t(row) >= queue_.rows.size())
        return;
    const LabelStation st = currentLabelStation();
    auto fill = [&](int design) {
        // Designs are numbered from 1, so design n is designs[n-1]; its fields 0 to 5 are
        // refilled.
        LabelDesign& d = settings_.designs[size_t(design - 1)];
        for (int i = 0; i <= 5; ++i)
            d.fields[size_t(i)].text = labelFieldText(queue_, size_t(row), i, settings_, st);
    };
    // Design 1 is always refilled; the label tab on show, when it is one of tabs 0 to 5, has its
    // own design refilled too.
    fill(1);
    const int tab = optionsTab_->currentWidget() == labelTabs_ ? labelTabs_->currentIndex() : -1;
    if (tab >= 0 && tab <= 5)
        fill(tab + 1);
    // The SWL tab also fills design 7, whose seventh field takes the QSL-out text passed through
    // StripListener.
    if (tab >= 0 && labelTabs_->tabText(tab) == QLatin1String("SWL Label")) {
        fill(7);
        settings_.designs[6].fields[6].text = StripListener(queue_.text(size_t(row), "QSLOut"));
    }
    for (LabelDesignEditor* e : editors_)
        e->refresh();
}

// ---- the card of the queue's row --------------------------------------------------

void PrintQslWindow::queueRowChanged()
{
    // A visible card takes the row instead of the label designs.
    if (card_ && card_->isVisible())
        card_->GetItems();
    else
        GetlabelData();
}

} // namespace qv

/*
 * Runs the DX hunter window: six tab buttons whose captions live in the DXHUNTER settings section,
 * and a 4 by 12 grid with bands across row 0 and mode classes down column 0. Choosing, typing onto
 * or dropping onto a tab sets current_ and calls Getdata, which relabels the grid with drawchart,
 * opens the log read-only, builds the chart with dxHunterChart and paints each nonzero count
 * green. The event filter on the tabs handles right-clicks and drops, and closeEvent writes the
 * captions and position back before emitting unloaded.
 */
#include "registers/hunter/DxHunterWindow.h"

#include "convert/DecimalText.h"
#include "convert/SystemHelp.h"
#include "entry/search/LogQuery.h"
#include "mainwindow/DragHandOver.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"
#include "registers/hunter/DxHunterChart.h"
#include "settings/SettingsStore.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kHunterSection = QStringLiteral("DXHUNTER");
const QString kAddCall = QStringLiteral("ADD CALL");

// Grid cells are created on first use, centred and enabled but neither selectable nor editable, so
// later writes can assume an item exists.
QTableWidgetItem* cellAt(QTableWidget* grid, int row, int column)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsEnabled);
        grid->setItem(row, column, item);
    }
    return item;
}

} // namespace

DxHunterWindow::DxHunterWindow(const QString& logDatabasePath, const QString& logTable, QWidget* parent)
    : QWidget(parent)
    , path_(logDatabasePath)
    , table_(logTable)
{
    setObjectName(QStringLiteral("frmDXHunter"));
    setWindowTitle(QStringLiteral("DX Hunter"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Each tab gets this window as its event filter so presses, right-clicks and drops reach
    // eventFilter; its caption is CALL1 to CALL6 from the settings.
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(frame);
        b->setObjectName(QStringLiteral("CallButtons_%1").arg(i));
        b->setMinimumSize(Twips::toPixels(1460), Twips::toPixels(340));
        b->setAcceptDrops(true);
        b->installEventFilter(this);
        b->setText(GetINIValue(QStringLiteral("CALL%1").arg(i + 1), kHunterSection));
        connect(b, &QPushButton::clicked, this, [this, i] { choose(i); });
        tabs_[i] = b;
        row->addWidget(b);
    }
    // An empty first tab offers "ADD CALL"; choose ignores that caption, so a right-click is the
    // way to fill it.
    if (tabs_[0]->text().isEmpty())
        tabs_[0]->setText(kAddCall);
    layout->addWidget(frame);

    grid_ = new QTableWidget(4, 12, this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setColumnWidth(0, Twips::toPixels(1100));
    for (int c = 1; c < 12; ++c)
        grid_->setColumnWidth(c, Twips::toPixels(700));
    for (int r = 0; r < 4; ++r)
        grid_->setRowHeight(r, Twips::toPixels(300));
    // A double-click anywhere in the grid searches the log for the exact current callsign, whereas
    // the chart matches it as a pattern; nothing happens before a callsign is set or without a
    // table.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (current_.isEmpty() || table_.isEmpty())
            return;
        LogQuery q;
        q.sql = selectFromLog() + QStringLiteral(" WHERE Callsign = ? ORDER BY Band");
        q.binds << current_;
        SearchLogFast(q, QString(), false);
    });
    layout->addWidget(grid_, 1);
    drawchart();
    // The minimum size is the total column width (or row height) plus both frame borders and 4
    // pixels, so all twelve columns and four rows stay visible.
    const int width = grid_->horizontalHeader()->length() + 2 * grid_->frameWidth() + 4;
    grid_->setMinimumSize(width, grid_->verticalHeader()->length() + 2 * grid_->frameWidth() + 4);
    // The stored position is in twips; a missing or unreadable value falls back to 3000 twips from
    // the left and 1000 from the top.
    const std::optional<double> top = ReadDecimal(GetINIValue(QStringLiteral("Top"), kHunterSection));
    const std::optional<double> left = ReadDecimal(GetINIValue(QStringLiteral("Left"), kHunterSection));
    move(Twips::toPixels(left.value_or(3000)), Twips::toPixels(top.value_or(1000)));
    // The first tab's saved callsign is charted on opening, so the window does not start with an
    // empty chart.
    const QString first = tabs_[0]->text();
    if (first != kAddCall && !first.isEmpty())
        Getdata(first);
}

DxHunterWindow::~DxHunterWindow() = default;

void DxHunterWindow::drawchart()
{
    grid_->clearContents();
    for (int c = 0; c < DxHunterChart::bands().size(); ++c)
        cellAt(grid_, 0, c + 1)->setText(DxHunterChart::bands()[c]);
    for (int r = 0; r < 3; ++r)
        cellAt(grid_, r + 1, 0)->setText(DxHunterChart::classes()[r]);
    cellAt(grid_, 0, 0);
}

void DxHunterWindow::Getdata(const QString& callsign)
{
    // current_ is set even for an empty callsign, so the grid's double-click search follows the
    // latest request; an empty callsign or table leaves only the labelled, empty grid.
    current_ = callsign;
    drawchart();
    if (callsign.isEmpty() || table_.isEmpty())
        return;
    try {
        // Each call opens its own read-only connection; a QvError from opening or querying shows
        // as the window title instead of leaving this method.
        auto db = Database::open(path_, Database::Mode::ReadOnly);
        const DxHunterChart chart = dxHunterChart(*db, table_, callsign);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 11; ++c) {
                const int n = chart.counts[size_t(r)][size_t(c)];
                // Zero cells stay blank and uncoloured, so a green cell marks a worked band and
                // class.
                if (n == 0)
                    continue;
                QTableWidgetItem* item = cellAt(grid_, r + 1, c + 1);
                item->setText(QString::number(n));
                item->setBackground(QColor(0, 255, 0));
            }
        // Cell 0,0 shows the total, for example "QSOs: 14", or "Err. Freq." when any QSO lacked a
        // band.
        cellAt(grid_, 0, 0)->setText(chart.status());
        setWindowTitle(QStringLiteral("DX Hunter"));
    } catch (const QvError&) {
        setWindowTitle(QStringLiteral("An Error Occured in Processing your Log Data"));
    }
}

void DxHunterWindow::boldOnly(int tab)
{
    for (int i = 0; i < 6; ++i) {
        QFont f = tabs_[i]->font();
        f.setBold(i == tab);
        tabs_[i]->setFont(f);
    }
}

void DxHunterWindow::choose(int tab)
{
    // The pending drag hand-over callsign is cleared first; current_ takes the caption before the
    // check, and an empty or "ADD CALL" tab leaves bolding and chart unchanged.
    dragHandOver().DragCallsign.clear();
    const QString caption = tabs_[tab]->text();
    current_ = caption;
    if (caption.isEmpty() || caption == kAddCall)
        return;
    boldOnly(tab);
    Getdata(caption);
}

void DxHunterWindow::askForCallsign(int tab)
{
    // Cancelling with an empty box returns; confirming an empty box asks whether to clear the tab,
    // and clearing also empties the chart; any typed text, trimmed, becomes the caption and is
    // bolded and charted.
    bool ok = false;
    const QString call = Prompter::instance().input(QStringLiteral("Add Callsign"), QStringLiteral("DX Hunter"), QString(), &ok).trimmed();
    if (!ok && call.isEmpty())
        return;
    if (call.isEmpty()) {
        if (Prompter::instance().message(QStringLiteral("Do you want to clear this tab?"), QStringLiteral("DX Hunter"),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            == QMessageBox::Yes) {
            tabs_[tab]->setText(QString());
            Getdata(QString());
        }
        return;
    }
    tabs_[tab]->setText(call);
    boldOnly(tab);
    Getdata(call);
}

bool DxHunterWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only the six tab buttons are handled: a press clears the drag hand-over, a right-button
    // release opens the callsign prompt and is consumed, and other events fall through to QWidget.
    for (int i = 0; i < 6; ++i) {
        if (watched != tabs_[i])
            continue;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            dragHandOver().clear();
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                askForCallsign(i);
                return true;
            }
            break;
        case QEvent::DragEnter: {
            auto* e = static_cast<QDragEnterEvent*>(event);
            // DragEnter is always consumed, but only a drag carrying text is accepted, so other
            // drags are refused.
            if (e->mimeData()->hasText())
                e->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            // A callsign dropped from the log page: the tab takes it and charts it.
            auto* e = static_cast<QDropEvent*>(event);
            const QString call = e->mimeData()->text().trimmed();
            dragHandOver().clear();
            // A drop whose text is blank after trimming is consumed but changes nothing.
            if (!call.isEmpty()) {
                tabs_[i]->setText(call);
                boldOnly(i);
                Getdata(call);
                e->acceptProposedAction();
            }
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DxHunterWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_reports_dxhunter.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void DxHunterWindow::closeEvent(QCloseEvent* event)
{
    for (int i = 0; i < 6; ++i)
        SetINIValue(tabs_[i]->text(), QStringLiteral("CALL%1").arg(i + 1), kHunterSection);
    // When the window sits inside a parent rather than being a window itself, the parent's
    // position is stored, in twips.
    QWidget* placed = parentWidget() && !isWindow() ? parentWidget() : this;
    SetINIValue(PointDecimal(Twips::fromPixels(placed->y())), QStringLiteral("Top"), kHunterSection);
    SetINIValue(PointDecimal(Twips::fromPixels(placed->x())), QStringLiteral("Left"), kHunterSection);
    QWidget::closeEvent(event);
    // unloaded is emitted only when the close was accepted, after the settings have been written.
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv

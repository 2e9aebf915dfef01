#include "mainwindow/PageForm.h"
#include "mainwindow/DragHandOver.h"

#include "callsign/Locator.h"
#include "convert/SystemHelp.h"
#include "convert/IotaText.h"
#include "convert/SystemLaunch.h"
#include "entry/LookupServices.h"
#include "mainwindow/GridLayout.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/PageRotate.h"
#include "mainwindow/WebLookups.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogGridView.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QWheelEvent>
#include <QVBoxLayout>

#include <utility>

namespace qv {

PageForm::PageForm(LogEntryLink* entry, QWidget* parent)
    : QWidget(parent), entry_(entry)
{
    setObjectName(QStringLiteral("PageForm"));
    setWindowTitle(QStringLiteral("Log Page"));

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("PageGrid"));
    delegate_ = new GridColumnDelegate(GridColumnDelegate::Grid::Log, grid_);
    setUpLogGrid(grid_, delegate_);
    keepRowsOnViewWhole(grid_, [this] {
        const bool was = std::exchange(applyingLayout_, true);
        const bool wider = fitColumnsToRowsOnView(grid_);
        applyingLayout_ = was;
        // The search grid shows the widened columns as wide.
        if (wider)
            Q_EMIT layoutChanged();
    });
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);

    // One tick, 100 ms after a horizontal scroll, passes the left column on.
    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setSingleShot(true);
    Timer1_->setInterval(100);
    connect(Timer1_, &QTimer::timeout, this, [this] { Q_EMIT layoutChanged(); });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (applyingLayout_)
            return;
        GridLayout::shared().GridLeftColumn = value;
        Timer1_->start();
    });

    connect(grid_, &QTableView::clicked, this, &PageForm::onGridClicked);
    connect(grid_, &QTableView::doubleClicked, this, &PageForm::onGridDoubleClicked);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, &PageForm::onColumnResized);
    if (entry_) {
        connect(entry_, &LogEntryLink::logLoaded, this, &PageForm::bindLog);
    }
    bindLog();
}

void PageForm::bindLog()
{
    QAbstractItemModel* model = entry_ ? entry_->logModel() : nullptr;
    if (grid_->model() != model) {
        grid_->setModel(model);
        if (grid_->selectionModel())
            connect(grid_->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
                    [this](const QModelIndex& current) { currentColumn_ = current.column(); });
        // One current record: the grid's row and the log recordset move together.
        if (model) {
            entry_->attachView(grid_);
            // A saved QSO is a new row at the foot of the page, made current
            // before the grid has counted it: the grid then scrolls only as
            // far as the rows it knew, and the new row sits half under the
            // horizontal scroll bar. Once the rows are counted it is brought
            // whole into view.
            connect(model, &QAbstractItemModel::rowsInserted, this, &PageForm::showCurrentRowSoon, Qt::UniqueConnection);
            fitAgainForNewValues(grid_);
        }
    }
    AlignPageGrid();
}

void PageForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The log was loaded at its newest QSO before the page was shown, and a
    // hidden grid does not scroll: show the current QSO now, or with a new one
    // being typed the newest ones, not the first rows.
    QTimer::singleShot(0, this, [this] {
        grid_->doItemsLayout();
        const QModelIndex current = grid_->currentIndex();
        if (current.isValid())
            scrollToRowKeepingColumns(current.row());
        else
            grid_->scrollToBottom();
    });
}

void PageForm::showCurrentRowSoon()
{
    QTimer::singleShot(0, this, [this] {
        const QModelIndex current = grid_->currentIndex();
        if (!current.isValid())
            return;
        grid_->doItemsLayout();
        scrollToRowKeepingColumns(current.row());
    });
}

void PageForm::scrollToRowKeepingColumns(int row)
{
    // The row comes into view; the columns stay where the operator scrolled
    // them (the current cell may lie in a column scrolled out of view).
    QScrollBar* columns = grid_->horizontalScrollBar();
    const int left = columns->value();
    const bool was = std::exchange(applyingLayout_, true);
    grid_->scrollTo(grid_->model()->index(row, qMax(grid_->currentIndex().column(), 0)), QAbstractItemView::EnsureVisible);
    columns->setValue(left);
    applyingLayout_ = was;
}

void PageForm::setFormats(const GridFormats& formats)
{
    delegate_->setFormats(formats);
    AlignPageGrid();
}

void PageForm::AlignPageGrid()
{
    ErrorTrap trap(QStringLiteral("Sub_Align PageGrid"));
    trap.run([&] {
        applyingLayout_ = true;
        applyGridLayout(grid_, delegate_->formats().bold);
        applyingLayout_ = false;
    });
}

void PageForm::onColumnResized(int column, int, int newSize)
{
    if (!applyingLayout_ && takeColumnResize(grid_, column, newSize))
        Q_EMIT layoutChanged();
}

void PageForm::onGridClicked()
{
    if (!entry_ || !grid_->model() || grid_->model()->rowCount() == 0)
        return;
    // A pending new QSO with nothing typed gives way to the clicked one.
    if (entry_->addNewPending() && entry_->callsignText().isEmpty()) {
        const int row = grid_->currentIndex().row();
        entry_->cancelAddNew();
        if (row >= 0)
            entry_->setCurrentRow(row);
    }
}

void PageForm::onGridDoubleClicked()
{
    if (!entry_ || entry_->logTableName().isEmpty())
        return;
    const QString call = entry_->callsignText();
    if (call == QLatin1String("CQ") || call.contains(QLatin1String("TEST")))
        return;
    if (!call.isEmpty())
        Q_EMIT workedBeforeSearch(call);
    ErrorTrap trap(QStringLiteral("PageForm_Pageform_DC"));
    trap.run([&] {
        copyCurrentRow();
        // The distance and bearing to a locator logged at the start of the remarks.
        const QAbstractItemModel* model = grid_->model();
        const int row = grid_->currentIndex().row();
        if (!model || row < 0)
            return;
        const QString remarks = model->index(row, 9).data(Qt::EditRole).toString();
        const LookupServices& services = lookupServices();
        if (MenuSwitches::shared().isChecked(QStringLiteral("mnuLocatorAuto"))) {
            const QString locator = CheckValidLocator(remarks);
            if (!locator.isEmpty())
                entry_->showPathToLocator(locator);
            // The bands its square was worked on, for a locator anywhere in the remarks.
            const QString anywhere = Findlocator(remarks);
            if (!anywhere.isEmpty() && services.locatorCheckAll) {
                const QString worked = services.locatorCheckAll(anywhere);
                if (!worked.isEmpty())
                    Prompter::instance().message(worked);
            }
        }
        if (MenuSwitches::shared().isChecked(QStringLiteral("mnuIOTAAuto"))) {
            const QString reference = FindIOTA(remarks);
            if (!reference.isEmpty() && services.iotaCheckAll)
                services.iotaCheckAll(reference);
        }
    });
}

void PageForm::copyCurrentRow()
{
    // Every field but QSONo, the empty ones left out, each followed by a TAB.
    const QAbstractItemModel* model = grid_->model();
    const int row = grid_->currentIndex().row();
    if (!model || row < 0)
        return;
    QString text;
    for (int c = 0; c < model->columnCount() - 1; ++c) {
        const QString cell = model->index(row, c).data(Qt::DisplayRole).toString();
        if (!cell.isEmpty())
            text += cell + QLatin1Char('\t');
    }
    QGuiApplication::clipboard()->setText(text + QStringLiteral("\r\n"));
}

void PageForm::dbGridScroll(int rotation)
{
    if (!entry_ || !grid_->model())
        return;
    const int count = grid_->model()->rowCount();
    const int pos = entry_->currentRow();
    if (count == 0)
        return;
    if (rotation <= 0) {
        if (pos >= count - 1)
            return;
        entry_->setCurrentRow(pos < 0 ? count - 1 : pos + 1);
    } else {
        if (pos <= 0)
            return;
        entry_->setCurrentRow(pos - 1);
    }
}

void PageForm::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_F1:
        getHelp(QStringLiteral("hlp_newuser_logpage.aspx"));
        return;
    case Qt::Key_F11: {
        // The web callbook in the system browser while "Use Default Browser" is
        // checked; the internal browser comes with the callbook windows.
        const QString call = entry_ ? entry_->callsignText() : QString();
        QString service = GetINIValue(QStringLiteral("DefaultF11Lookup"), QStringLiteral("LOGOPTIONS")).trimmed();
        if (service.isEmpty())
            service = QStringLiteral("QRZ");
        const bool system = MenuSwitches::shared().isChecked(QStringLiteral("mnuInternetLookupUseDefaultBrowser"));
        const LookupServices& services = lookupServices();
        if (system || (call.isEmpty() && !services.webCallbookLookup))
            ShellOpen(this, callbookPageUrl(call.isEmpty() ? QStringLiteral("QRZ") : service, call).toString(QUrl::FullyEncoded));
        else if (services.webCallbookLookup)
            services.webCallbookLookup(call.isEmpty() ? QStringLiteral("QRZ") : service, call);
        return;
    }
    case Qt::Key_A:
    case Qt::Key_R:
        // Turn the antenna; Ctrl+A stays on the page, Ctrl+R goes on typing.
        if (ctrl) {
            rotateFromPage(this, rotate);
            if (event->key() == Qt::Key_R && entry_ && entry_->callsignEnabled())
                entry_->focusCallsign();
            else
                grid_->setFocus();
            return;
        }
        break;
    case Qt::Key_F4: {
        const QString call = entry_ ? entry_->callsignText() : QString();
        ShellOpen(this, managerPageUrl(call).toString(QUrl::FullyEncoded));
        break;   // not consumed: the grid's F4 follows
    }
    case Qt::Key_Escape:
        if (entry_ && entry_->callsignEnabled())
            entry_->focusCallsign();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl) {
            static const QColor steps[] = {QColor(0, 255, 255), QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 255, 255)};
            QPalette p = grid_->palette();
            p.setColor(QPalette::Base, steps[colourStep_]);
            grid_->setPalette(p);
            colourStep_ = (colourStep_ + 1) % 4;
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool PageForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // The window's keys come first (key preview).
        if (key->key() == Qt::Key_F1 || key->key() == Qt::Key_Escape
            || (ctrl && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))) {
            keyPressEvent(key);
            return true;
        }
        if (key->key() == Qt::Key_F11 || (ctrl && (key->key() == Qt::Key_A || key->key() == Qt::Key_R))) {
            keyPressEvent(key);
            return true;
        }
        if (key->key() == Qt::Key_F4) {
            keyPressEvent(key);
            return false;   // the grid's own F4 follows
        }
        if (ctrl && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            if (entry_ && entry_->callsignEnabled())
                entry_->focusCallsign();
            return true;
        }
    }
    // A left press on a QSO row hands its callsign over; leaving the grid
    // with the button held drags it (to a DX hunter tab).
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        const QModelIndex index = grid_->indexAt(e->position().toPoint());
        if (e->button() == Qt::LeftButton && index.isValid()) {
            int column = 0;
            for (int c = 0; c < grid_->model()->columnCount(); ++c)
                if (grid_->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Callsign"))
                    column = c;
            dragHandOver().DragCallsign = grid_->model()->index(index.row(), column).data().toString();
            dragHandOver().DragCallsignActive = true;
        }
    }
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonRelease)
        dragHandOver().clear();
    if (watched == grid_->viewport() && event->type() == QEvent::MouseMove) {
        auto* e = static_cast<QMouseEvent*>(event);
        if ((e->buttons() & Qt::LeftButton) && dragHandOver().DragCallsignActive
            && !dragHandOver().DragCallsign.isEmpty() && !grid_->viewport()->rect().contains(e->position().toPoint())) {
            auto* drag = new QDrag(grid_);
            auto* data = new QMimeData;
            data->setText(dragHandOver().DragCallsign);
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction);
            dragHandOver().clear();
            return true;
        }
    }
    if (watched == grid_->viewport() && event->type() == QEvent::Wheel) {
        // The wheel steps through the log's records, one a turn.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0)
            dbGridScroll(delta);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PageForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

void PageForm::storeSize()
{
    QWidget* w = parentWidget() && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : this;
    if (w->isMinimized() || SettingsFrozen())
        return;
    SetINIValue(QString::number(qRound(Twips::fromPixels(w->height()))), QStringLiteral("PageHeight"), QStringLiteral("LOGPAGEVIEW"));
    SetINIValue(QString::number(qRound(Twips::fromPixels(w->width()))), QStringLiteral("PageWidth"), QStringLiteral("LOGPAGEVIEW"));
}

void PageForm::closeEvent(QCloseEvent* event)
{
    storeSize();
    if (programClosing_)
        event->accept();
    else
        event->ignore();
}

} // namespace qv

#include "qsl/ui/PrintQslWindow.h"

#include "platform/Say.h"
#include "qsl/cards/CardDesignFiles.h"
#include "qsl/cards/CardRemote.h"
#include "qsl/exports/QslAdifExport.h"
#include "qsl/ui/CardDesignWindow.h"
#include "qsl/labels/LabelRun.h"
#include "platform/print/PrintTarget.h"
#include "qsl/ui/LabelDesignEditor.h"

#include "convert/QslMarks.h"
#include "convert/SystemHelp.h"
#include "convert/SystemInfo.h"
#include "entry/EntryContext.h"
#include "entry/QsoFields.h"
#include "mainwindow/GridLayout.h"
#include "mainwindow/StartupTexts.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QEventLoop>
#include <QThread>
#include <QVBoxLayout>

namespace qv {

namespace {

const char* const kSheetBoxes[] = {"txtLabelsDown", "txtLabelsAcross", "txtLabelHeight", "txtLabelWidth",
                                   "txtTopMargin", "txtLeftMargin"};

} // namespace

PrintQslWindow::PrintQslWindow(PrintQslServices services, QWidget* parent) : QWidget(parent), s_(std::move(services))
{
    setObjectName(QStringLiteral("frmPrintQSL"));
    setWindowTitle(QStringLiteral("QSL Labels"));
    setAttribute(Qt::WA_DeleteOnClose);
}

PrintQslWindow::~PrintQslWindow() = default;

void PrintQslWindow::tell(const QString& text)
{
    Prompter::instance().message(text);
}

bool PrintQslWindow::open()
{
    const DatabasePtr db = s_.logDatabase ? s_.logDatabase() : nullptr;
    if (!db || !s_.logTable || s_.logTable().isEmpty()) {
        tell(QStringLiteral("Logs/") + logContext().LogFolderName + QStringLiteral(".LOG No Log file exists or selected"));
        return false;
    }
    sortExpression_ = QStringLiteral("Callsign, Band");
    settings_ = readLabelSettings([](const QString& name) { return PrinterHasFont(name); });
    sortExpression_ = labelSortExpression(settings_.sortField);
    build();
    suppressSheetChange_ = false;
    SetSheetSize();
    setlabelsize();
    if (settings_.singleAndMulti)
        sortExpression_ = QStringLiteral("Callsign, Band");
    getMultiQSO();
    getQSLLabels();
    if (queue_.rows.empty())
        status_->setText(QStringLiteral("No Labels to Print"));
    else
        AddtoGrid();
    return true;
}

// ---- layout ---------------------------------------------------------------------

void PrintQslWindow::build()
{
    resize(Twips::toPixels(12000), Twips::toPixels(7000));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    struct Def {
        int n;
        const char* text;
        const char* tip;
    };
    const Def defs[] = {{2, "Find", "Find In Log"},       {4, "Options", "Options"},
                        {6, "Update", "Update"},          {8, "QSL Card", "QSL Card"},
                        {10, "Single", "Single QSO per Label"}, {12, "Multi", "Multi QSO per label"},
                        {14, "Print", "Print"},           {16, "Export", "Export QSL list for external program"}};
    for (const Def& d : defs) {
        QAction* a = toolbar_->addAction(QString::fromLatin1(d.text));
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(d.n));
        a->setToolTip(QString::fromLatin1(d.tip));
        if (d.n == 8) {
            // Two states: pressed, the card designer fills its card from the queue.
            a->setCheckable(true);
            cardButton_ = a;
            connect(a, &QAction::toggled, this, &PrintQslWindow::cardButtonToggled);
            continue;
        }
        connect(a, &QAction::triggered, this, [this, n = d.n] { Toolbar1_ButtonClick(n); });
    }
    layout->addWidget(toolbar_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblCurrentLabels"));
    layout->addWidget(status_);

    auto* body = new QHBoxLayout;
    auto* grids = new QVBoxLayout;
    queueModel_ = new QStandardItemModel(this);
    multiModel_ = new QStandardItemModel(this);
    queueGrid_ = new QTableView(this);
    queueGrid_->setObjectName(QStringLiteral("DBGrid1"));
    queueGrid_->setModel(queueModel_);
    queueGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    queueGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    queueGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    queueGrid_->verticalHeader()->setDefaultSectionSize(queueGrid_->fontMetrics().height() + 4);
    connect(queueGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { queueRowChanged(); });
    multiGrid_ = new QTableView(this);
    multiGrid_->setObjectName(QStringLiteral("DBGrid2"));
    multiGrid_->setModel(multiModel_);
    multiGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    multiGrid_->verticalHeader()->hide();
    multiGrid_->setMaximumHeight(Twips::toPixels(1800));
    grids->addWidget(queueGrid_, 3);
    grids->addWidget(multiGrid_, 1);
    auto* gridBox = new QWidget(this);
    gridBox->setLayout(grids);
    gridBox->setFixedWidth(Twips::toPixels(3500));
    grids->setContentsMargins(0, 0, 0, 0);
    body->addWidget(gridBox);

    sheetColumn_ = new QWidget(this);
    auto* sheet = new QVBoxLayout(sheetColumn_);
    sheet->setContentsMargins(0, 0, 0, 0);
    sheetCaption_ = new QLabel(sheetColumn_);
    sheetCaption_->setObjectName(QStringLiteral("lblSheetsize"));
    sheet->addWidget(sheetCaption_);
    sheetGrid_ = new QTableWidget(sheetColumn_);
    sheetGrid_->setObjectName(QStringLiteral("SheetGrid"));
    sheetGrid_->horizontalHeader()->hide();
    sheetGrid_->verticalHeader()->hide();
    sheetGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sheetGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    sheetGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheetGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheetGrid_->setAutoScroll(false);
    connect(sheetGrid_, &QTableWidget::cellClicked, this, &PrintQslWindow::previewClicked);
    connect(sheetGrid_, &QTableWidget::cellDoubleClicked, this,
            [this] { sheetGrid_->setCurrentCell(std::min(1, sheetGrid_->rowCount() - 1), std::min(1, sheetGrid_->columnCount() - 1)); });
    sheet->addWidget(sheetGrid_, 1);
    body->addWidget(sheetColumn_, 1);
    body->addWidget(buildSheetBoxes());
    buildOptions();
    body->addWidget(optionsTab_, 1);
    optionsTab_->hide();
    layout->addLayout(body, 1);
}

QLineEdit* PrintQslWindow::textBox(const char* name, QString& value)
{
    auto* e = new QLineEdit(value, this);
    e->setObjectName(QString::fromLatin1(name));
    connect(e, &QLineEdit::textChanged, this, [&value](const QString& t) { value = t; });
    return e;
}

QCheckBox* PrintQslWindow::check(const char* name, const QString& caption, bool& value)
{
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(value);
    connect(c, &QCheckBox::toggled, this, [&value](bool on) { value = on; });
    return c;
}

QWidget* PrintQslWindow::buildSheetBoxes()
{
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Sizeframe"));
    auto* g = new QGridLayout(frame);
    g->setContentsMargins(0, 0, 0, 0);
    struct Box {
        const char* name;
        const char* caption;
        QString* value;
    } const boxes[] = {
        {"txtLabelsDown", "Labels down", &settings_.labelsDown},
        {"txtLabelsAcross", "Labels across", &settings_.labelsAcross},
        {"txtLabelHeight", "Label height mm", &settings_.labelHeight},
        {"txtLabelWidth", "Label width mm", &settings_.labelWidth},
        {"txtTopMargin", "Top margin mm", &settings_.labelTop},
        {"txtLeftMargin", "Left margin mm", &settings_.labelLeft},
    };
    int row = 0;
    for (const Box& b : boxes) {
        QLineEdit* e = textBox(b.name, *b.value);
        e->setMaximumWidth(Twips::toPixels(700));
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, e] { sheetBoxChanged(e); });
        sheetBoxes_.insert(QString::fromLatin1(b.name), e);
        auto* l = new QLabel(QString::fromLatin1(b.caption), frame);
        l->setBuddy(e);
        g->addWidget(l, row, 0);
        g->addWidget(e, row++, 1);
    }
    singleAndMulti_ = check("chkSingleAndMulti", QStringLiteral("Enable"), settings_.singleAndMulti);
    auto* caption = new QLabel(QStringLiteral("Print single and multiple\nQSO on same label"), frame);
    g->addWidget(caption, row++, 0, 1, 2);
    g->addWidget(singleAndMulti_, row++, 0, 1, 2);
    modeLabel_ = new QLabel(frame);
    modeLabel_->setObjectName(QStringLiteral("SingleMULTI"));
    g->addWidget(modeLabel_, row++, 0, 1, 2);
    g->setRowStretch(row, 1);
    return frame;
}

// ---- queue ----------------------------------------------------------------------

namespace {

// Runs the work on a thread of its own while the event loop keeps turning
// (the clock ticks, windows repaint; the operator's input waits), so a long
// read or print never holds the screen still.
void runAside(const std::function<void()>& work)
{
    QEventLoop loop;
    QThread* thread = QThread::create(work);
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    delete thread;
}

// What one read of the queue brought, from a connection of its own.
struct QueueRead {
    LabelQueue queue;
    std::vector<MultiCall> multi;
    QList<QList<QStandardItem*>> cells;
    double number = 0;
    QString failure;
};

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
            cells << new QStandardItem(formatGridCell(
                row.values[c], field, field.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0 ? dateFormat : QString()));
        }
        out << cells;
    }
    return out;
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
    multiMode_ = false;
    if (settings_.singleAndMulti)
        sortExpression_ = QStringLiteral("Callsign, Date, STime");
    setModeLabel();
    const QString path = s_.logDatabase()->path();
    const QString table = s_.logTable();
    const QueueSelection sel = selection();
    const QString dateFormat = userConfig().options.LogDateFormat;
    QueueRead read;
    runAside([&] {
        try {
            const DatabasePtr db = Database::open(path, Database::Mode::ReadOnly);
            read.queue = readLabelQueue(*db, table, sel);
            read.cells = queueCells(read.queue, dateFormat);
        } catch (const QvError& e) {
            read.number = e.number();
            read.failure = e.description();
        }
    });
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
    const bool multiMode = multiMode_;
    const QString dateFormat = userConfig().options.LogDateFormat;
    QueueRead read;
    runAside([&] {
        try {
            const DatabasePtr db = Database::open(path, Database::Mode::ReadOnly);
            read.multi = readMultiCalls(*db, table, sel);
            if (multiMode) {
                read.queue = readMultiQueue(*db, table, sel);
                read.cells = queueCells(read.queue, dateFormat);
            }
        } catch (const QvError& e) {
            read.number = e.number();
            read.failure = e.description();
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
    queueModel_->setRowCount(rows);
    queueModel_->blockSignals(true);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cells[r].size(); ++c)
            queueModel_->setItem(r, c, cells[r][c]);
    queueModel_->blockSignals(false);
    if (rows > 0 && queueModel_->columnCount() > 0)
        Q_EMIT queueModel_->dataChanged(queueModel_->index(0, 0), queueModel_->index(rows - 1, queueModel_->columnCount() - 1));
    if (!queue_.rows.empty())
        queueGrid_->setCurrentIndex(queueModel_->index(0, 0));
}

// ---- sheet ----------------------------------------------------------------------

void PrintQslWindow::SetSheetSize()
{
    const auto g = readSheetGeometry(settings_.sheetHeight, settings_.sheetWidth, settings_.labelsDown,
                                     settings_.labelsAcross, settings_.labelHeight, settings_.labelWidth,
                                     settings_.labelTop, settings_.labelLeft);
    if (!g)
        return;
    layout_ = layOutSheet(*g);
    sheetCaption_->setText(layout_.caption);
    sheetGrid_->clear();
    sheetGrid_->setRowCount(layout_.rows + 1);
    sheetGrid_->setColumnCount(layout_.cols + 1);
    sheetGrid_->setRowHeight(0, std::max(1, Twips::toPixels(layout_.marginRow)));
    sheetGrid_->setColumnWidth(0, std::max(1, Twips::toPixels(layout_.marginCol)));
    for (int r = 1; r <= layout_.rows; ++r)
        sheetGrid_->setRowHeight(r, std::max(1, Twips::toPixels(layout_.rowHeight)));
    for (int c = 1; c <= layout_.cols; ++c)
        sheetGrid_->setColumnWidth(c, std::max(1, Twips::toPixels(layout_.colWidth)));
    // The whole sheet in view: the cells as laid out, the grid lines and the frame.
    int width = 2 * sheetGrid_->frameWidth(), height = 2 * sheetGrid_->frameWidth();
    for (int c = 0; c < sheetGrid_->columnCount(); ++c)
        width += sheetGrid_->columnWidth(c) + 1;
    for (int r = 0; r < sheetGrid_->rowCount(); ++r)
        height += sheetGrid_->rowHeight(r) + 1;
    sheetGrid_->setFixedSize(std::max(width, Twips::toPixels(layout_.gridWidth)),
                             std::max(height, Twips::toPixels(layout_.gridHeight)));
    // The cells keep showing the queue after a change of the sheet.
    if (queueModel_ && queueModel_->columnCount() > 0)
        AddtoGrid();
}

void PrintQslWindow::setlabelsize()
{
    bool okW = false, okH = false;
    const double w = QString(settings_.labelWidth).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okW);
    const double h = QString(settings_.labelHeight).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okH);
    if (!okW || !okH)
        return;
    for (LabelDesignEditor* e : editors_)
        e->setLabelSize(w, h);
}

void PrintQslWindow::sheetBoxChanged(QLineEdit* box)
{
    const QString name = box->objectName();
    const bool sheetSize = name == QLatin1String("SheetWidth") || name == QLatin1String("SheetHeight");
    bool numeric = false;
    const double v = QString(box->text()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&numeric);
    if (sheetSize && !numeric)
        return;
    if (suppressSheetChange_) {
        suppressSheetChange_ = false;
        return;
    }
    if (sheetSize) {
        SetSheetSize();
        sheetSize_->setCurrentText(QStringLiteral("Custom"));
        settings_.sheetSize = QStringLiteral("Custom");
        return;
    }
    if (box->text().isEmpty())
        return;
    if (name == QLatin1String("txtLabelWidth")) {
        if (numeric && v > 10) {
            SetSheetSize();
            setlabelsize();
        }
    } else if (name == QLatin1String("txtLabelHeight")) {
        if (numeric && v > 1) {
            SetSheetSize();
            setlabelsize();
        }
    } else {
        SetSheetSize();
        if (name == QLatin1String("txtLabelsAcross") || name == QLatin1String("txtLabelsDown")) {
            startRow_ = std::min(startRow_, std::max(1, layout_.rows));
            startCol_ = std::min(startCol_, std::max(1, layout_.cols));
            AddtoGrid();
        }
    }
}

void PrintQslWindow::AddtoGrid()
{
    QStringList calls;
    for (size_t i = 0; i < queue_.rows.size(); ++i)
        calls << queue_.text(i, "Callsign");
    const int count = mode() == LabelMode::Multi ? int(multi_.size()) : queueCount_;
    const SheetPreview p = fillPreview(calls, layout_, startRow_, startCol_, mode(), count);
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
    if (row < 1 || col < 1)
        return;
    startRow_ = row;
    startCol_ = col;
    AddtoGrid();
}

// ---- toolbar --------------------------------------------------------------------

void PrintQslWindow::Toolbar1_ButtonClick(int button)
{
    switch (button) {
    case 2:
        findInLog();
        break;
    case 4: {
        const bool show = !optionsTab_->isVisible();
        optionsTab_->setVisible(show);
        for (QWidget* sheetPart : {sheetColumn_, findChild<QWidget*>(QStringLiteral("Sizeframe"))})   // the sheet and its boxes
            sheetPart->setVisible(!show);
        if (show)
            GetlabelData();
        break;
    }
    case 6:
        updateWithoutPrinting();
        break;
    case 10:
        getMultiQSO();
        getQSLLabels();
        AddtoGrid();
        break;
    case 12:
        if (s_.clearManagerFromRemarks)
            s_.clearManagerFromRemarks();
        multiMode_ = true;
        setModeLabel();
        getMultiQSO();
        AddtoGrid();
        break;
    case 14:
        // With "QSL Card" pressed, Print prints the card of the queue's row.
        if (cardButton_->isChecked() && card_ && s_.printCard)
            s_.printCard();
        else
            printRun();
        break;
    case 16:
        if (multiMode_) {
            tell(QStringLiteral("CAN NOT EXPORT WITH MULTI QSO MODE ENABLED\r\nCHANGING TO SINGLE QSO MODE"));
            multiMode_ = false;
            getQSLLabels();
            AddtoGrid();
        }
        if (askYesNo(QStringLiteral("Export QSL File for external program?")) == QMessageBox::Yes)
            exportList();
        break;
    default:
        break;
    }
}

void PrintQslWindow::findInLog()
{
    const int row = queueGrid_->currentIndex().row();
    if (row < 0 || size_t(row) >= queue_.rows.size() || queue_.text(size_t(row), "Callsign").isEmpty())
        return;
    if (!s_.showQso || !s_.showQso(queue_.value(size_t(row), "QSONo"))) {
        tell(QStringLiteral("NOT FOUND IN LOG"));
        return;
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->showNormal();
}

WalkOptions PrintQslWindow::walkOptions(bool printing) const
{
    WalkOptions o;
    o.mode = mode();
    o.startRow = startRow_;
    o.startCol = startCol_;
    o.printing = printing;
    o.chooseByFrequency = settings_.checkAllFreq;
    o.fiveQsoPerLabel = settings_.fiveQsoPerLabel;
    o.low = settings_.freqLow;
    o.high = settings_.freqHigh;
    return o;
}

void PrintQslWindow::printRun()
{
    if (s_.clearManagerFromRemarks)
        s_.clearManagerFromRemarks();
    if (queue_.rows.empty()) {
        tell(QStringLiteral("NO LABELS TO PRINT"));
        return;
    }
    const auto g = readSheetGeometry(settings_.sheetHeight, settings_.sheetWidth, settings_.labelsDown,
                                     settings_.labelsAcross, settings_.labelHeight, settings_.labelWidth,
                                     settings_.labelTop, settings_.labelLeft);
    if (!g) {
        tell(QStringLiteral(" ERROR IN PRINT QSL LABELS 13 : the sheet's sizes are not numbers"));
        return;
    }
    const bool multi = multiMode_;
    PrintTarget job(QStringLiteral("QSL Labels"),
                    {QSizeF(g->sheetWidth, g->sheetHeight), QPageLayout::Portrait, true, false, true});
    if (!job.begin(this, !printerChosen_ && !multi)) {
        if (!job.error().isEmpty()) {
            labelsPrinted_ = false;
            tell(QStringLiteral(" ERROR IN PRINT QSL LABELS 75 : ") + job.error());
        }
        return;
    }
    labelsPrinted_ = false;
    LabelStation st = currentLabelStation();
    st.managerFromRemarks = s_.managerFromRemarks ? s_.managerFromRemarks() : QString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The sheet is drawn and written on a thread of its own; the screen goes on.
    LabelRunResult r;
    const WalkOptions walk = walkOptions(true);
    runAside([&] { r = printLabelSheet(job, queue_, multi_, layout_, walk, settings_, st); });
    QApplication::restoreOverrideCursor();
    printed_ = r.walk.printed;
    startRow_ = startCol_ = 1;
    if (!r.ok) {
        tell(QStringLiteral(" ERROR IN PRINT QSL LABELS 75 : ") + r.error);
        return;
    }
    QString done = multi ? QStringLiteral("IF LABELS HAVE PRINTED OK THEN UPDATE DATABASE")
                         : QStringLiteral("ONLY IF LABELS HAVE PRINTED OK - UPDATE DATABASE");
    if (job.toPdf())
        done += QStringLiteral("\r\nPrinted to ") + job.pdfPath();
    tell(done);
    labelsPrinted_ = true;
    if (!multi)
        printerChosen_ = true;
    if (askYesNo(QStringLiteral("DO YOU WANT TO UPDATE THE LOG DATABASE\r\nIf you update the Log Database QSO will no longer "
                           "be available\r\nDo you still wish to update?"))
            != QMessageBox::Yes
        || askYesNo(QStringLiteral("IF YOU UPDATE THE LOG DATABASE NOW WITHOUT PRINTING LABELS\r\nThe selected QSL Labels will "
                              "no longer be available for printing\r\nARE YOU SURE you want to update?"))
            != QMessageBox::Yes)
        return;
    updateDatabase();
    startRow_ = startCol_ = 1;
    getMultiQSO();
    if (multi) {
        multiMode_ = true;
        getMultiQSO();
    } else {
        getQSLLabels();
    }
    AddtoGrid();
}

void PrintQslWindow::updateDatabase()
{
    if (printed_.empty()) {
        tell(QStringLiteral("NO LABELS PRINTED?"));
        return;
    }
    try {
        markLabelsSent(*s_.logDatabase(), s_.logTable(), printed_, Clock::nowLocal().date());
        printed_.clear();
    } catch (const QvError& e) {
        tell(QStringLiteral("Error: ") + QString::number(e.number()) + QStringLiteral(" : ") + e.description());
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmPrintQSL_Sub_UpdateDatabase"), e.number(), e.description());
    }
}

void PrintQslWindow::updateWithoutPrinting()
{
    if (queue_.rows.empty()) {
        tell(QStringLiteral("NOTHING TO DO"));
        return;
    }
    if (!labelsPrinted_
        && askYesNo(QStringLiteral("Labels NOT Printed or Error in Print\r\nIf you update the Log Database QSO will no longer "
                              "be available\r\nDo you still wish to update?"))
            != QMessageBox::Yes)
        return;
    if (multiMode_) {
        // One multi-QSO label from the queue's current row, added to what the last print left.
        WalkOptions o = walkOptions(false);
        LabelQueue rest = queue_;
        const int row = std::max(0, queueGrid_->currentIndex().row());
        rest.rows.erase(rest.rows.begin(), rest.rows.begin() + std::min<size_t>(size_t(row), rest.rows.size()));
        SheetLayout one = layout_;
        o.startRow = o.startCol = 1;
        one.rows = one.cols = 1;
        const SheetWalk w = walkSheet(rest, multi_, one, o);
        printed_.insert(printed_.end(), w.printed.begin(), w.printed.end());
    } else {
        printed_ = walkSheet(queue_, multi_, layout_, walkOptions(false)).printed;
        tell(QStringLiteral("LABELS NOT PRINTED"));
    }
    updateDatabase();
    startRow_ = startCol_ = 1;
    getMultiQSO();
    multiMode_ = false;
    getQSLLabels();
    AddtoGrid();
}

void PrintQslWindow::exportList()
{
    if (queue_.rows.empty()) {
        status_->setText(QStringLiteral("NOTHING TO EXPORT"));
        return;
    }
    exportRunning_ = true;
    QslExportHeader h;
    h.stationCallsign = logContext().StationCallsign.isEmpty() ? userConfig().identity.OperatorCallsign : logContext().StationCallsign;
    h.shortVersion = startup::programVersion(false);
    h.fullVersion = startup::programVersion(true);
    h.logPath = s_.logDatabase()->path();
    h.logTable = s_.logTable();
    h.today = Clock::nowLocal().date();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int n = 0;
    const QslExportOutcome out = writeQslAdif(queue_, h, [&n] {
        if (++n % 200 == 0)
            QApplication::processEvents();
    });
    QApplication::restoreOverrideCursor();
    if (!out.error.isEmpty()) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmPrintQSL_Sub_WriteFile"), 75, out.error);
        tell(out.error);
        exportRunning_ = false;
        return;
    }
    if (out.errors > 0) {
        tell(QStringLiteral("The ADIF for QSL contained : %1 QSO errors - these MUST be corrected before updating the Log\r\n"
                            "See 'QSL_ADIF_ErrorLog.txt' file in ")
                 .arg(out.errors)
             + QFileInfo(out.errorFile).absolutePath() + QStringLiteral("' folder for description of error QSO\r\n")
             + QStringLiteral("Error field data is marked with '***'"));
        exportRunning_ = false;
        return;
    }
    tell(QStringLiteral("Done - Exported: %1  To File:  ").arg(queue_.rows.size()) + out.file);
    if (askYesNo(QStringLiteral("Do you wish to Update the Log? \r\nthe QSO/S LIST will no longer be selected for Printing"))
            == QMessageBox::Yes
        && askYesNo(QStringLiteral("You Are about to Update the Log \r\nThe QSO will no longer be selected for Printing -  ARE "
                              "YOU SURE?"))
            == QMessageBox::Yes) {
        try {
            markBureauDirectSent(*s_.logDatabase(), s_.logTable(), out.exported, Clock::nowLocal().date());
        } catch (const QvError& e) {
            tell(QStringLiteral("Error: ") + QString::number(e.number()) + QStringLiteral(" : ") + e.description());
        }
        getMultiQSO();
        getQSLLabels();
        AddtoGrid();
    }
    exportRunning_ = false;
}

void PrintQslWindow::GetlabelData()
{
    if (!optionsTab_ || !optionsTab_->isVisible())
        return;
    const int row = queueGrid_->currentIndex().row();
    if (row < 0 || size_t(row) >= queue_.rows.size())
        return;
    const LabelStation st = currentLabelStation();
    auto fill = [&](int design) {
        LabelDesign& d = settings_.designs[size_t(design - 1)];
        for (int i = 0; i <= 5; ++i)
            d.fields[size_t(i)].text = labelFieldText(queue_, size_t(row), i, settings_, st);
    };
    fill(1);
    const int tab = optionsTab_->currentWidget() == labelTabs_ ? labelTabs_->currentIndex() : -1;
    if (tab >= 0 && tab <= 5)
        fill(tab + 1);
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
    if (card_ && card_->isVisible())
        card_->GetItems();
    else
        GetlabelData();
}

CardRemote PrintQslWindow::queueRemote()
{
    CardRemote r;
    const QPointer<PrintQslWindow> self(this);
    // The queue's current row, while this window lasts.
    auto currentRow = [self]() -> std::optional<size_t> {
        if (!self)
            return std::nullopt;
        const int row = self->queueGrid_->currentIndex().row();
        if (row < 0 || size_t(row) >= self->queue_.rows.size())
            return std::nullopt;
        return size_t(row);
    };
    r.qso = [self, currentRow]() -> std::optional<CardQso> {
        const std::optional<size_t> row = currentRow();
        if (!row)
            return std::nullopt;
        return cardQsoFrom([&](int field) { return self->queue_.value(*row, qsoFieldName(field).toLatin1().constData()); });
    };
    r.mark = [self, currentRow](const QString& mark, QString* error) {
        const std::optional<size_t> row = currentRow();
        if (!row) {
            *error = QStringLiteral("no QSO of the queue is chosen");
            return false;
        }
        try {
            writeQueuedQslOut(*self->s_.logDatabase(), self->s_.logTable(), self->queue_.rows[*row].rowId, mark);
        } catch (const QvError& e) {
            *error = QString::number(e.number()) + QLatin1Char(' ') + e.description();
            return false;
        }
        return true;
    };
    // The queue read again; its first row fills the card.
    r.printed = [self] {
        if (!self)
            return;
        self->getQSLLabels();
        self->AddtoGrid();
    };
    return r;
}

void PrintQslWindow::cardButtonToggled(bool pressed)
{
    if (!pressed) {
        if (s_.hideCardDesigner)
            s_.hideCardDesigner();
        card_ = nullptr;
        return;
    }
    cardDesigner().CardDesignOpen = false;
    card_ = s_.showCardDesigner ? s_.showCardDesigner(queueRemote()) : nullptr;
    if (!card_) {
        const QSignalBlocker still(cardButton_);
        cardButton_->setChecked(false);
        return;
    }
    // A designer closed by the operator lets the button up.
    disconnect(card_, nullptr, this, nullptr);
    auto letUp = [this] {
        const QSignalBlocker still(cardButton_);
        cardButton_->setChecked(false);
    };
    connect(card_, &CardDesignWindow::closing, this, letUp);
    connect(card_, &QObject::destroyed, this, letUp);
    card_->GetItems();
}

// ---- closing --------------------------------------------------------------------

void PrintQslWindow::closeEvent(QCloseEvent* event)
{
    writeLabelSettings(settings_);
    status_->setText(QStringLiteral("SAVING SETTINGS.........."));
    if (exportRunning_
        && askYesNo(QStringLiteral("Still Exporting - do you wish to force quit this process?")) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    // The card no longer follows a queue that is gone.
    if (card_ && cardButton_->isChecked())
        card_->detachRemote();
    Q_EMIT unloaded();
    QWidget::closeEvent(event);
}

void PrintQslWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_printqsl_overview.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PrintQslWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && box->objectName() == QLatin1String("txtRSTFormat") && event->type() == QEvent::KeyPress) {
        // The report format takes "#", blanks and Backspace only.
        auto* k = static_cast<QKeyEvent*>(event);
        const bool allowed = k->key() == Qt::Key_Backspace || k->text() == QLatin1String("#")
            || k->text() == QLatin1String(" ") || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        return !allowed;
    }
    if (box && sheetBoxes_.key(box).size() > 0) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && box->objectName() == QLatin1String("txtLabelsDown")
                   && box->text().isEmpty()) {
            box->setText(QStringLiteral("0"));
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qv

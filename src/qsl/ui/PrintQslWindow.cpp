/*
 * Builds a print queue of QSL labels from the open log and shows it in a grid beside a preview of
 * the label sheet. The sheet-size boxes write straight into fields of settings_. open() loads the
 * settings, builds the widgets, lays out the sheet and fills the queue. Edits to the boxes re-run
 * SetSheetSize and setlabelsize, which refill the preview through AddtoGrid. Toolbar actions reach
 * Toolbar1_ButtonClick by their button number, except "QSL Card", which toggles. Closing writes
 * the settings back, and the user can refuse the close while an export runs.
 */
#include "qsl/ui/PrintQslWindow.h"

#include "platform/Say.h"
#include "qsl/cards/CardRemote.h"
#include "qsl/exports/QslAdifExport.h"
#include "qsl/ui/CardDesignWindow.h"
#include "platform/print/PrintTarget.h"
#include "qsl/ui/LabelDesignEditor.h"

#include "convert/SystemHelp.h"
#include "convert/SystemInfo.h"
#include "entry/EntryContext.h"
#include "mainwindow/GridLayout.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/GrowInArea.h"
#include "platform/Twips.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStandardItemModel>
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

// Only names the window here; no widgets exist until open() calls build(). With WA_DeleteOnClose
// the window deletes itself once a close is accepted.
PrintQslWindow::PrintQslWindow(PrintQslServices services, QWidget* parent) : QWidget(parent), s_(std::move(services))
{
    setObjectName(QStringLiteral("frmPrintQSL"));
    setWindowTitle(QStringLiteral("QSL Labels"));
    setAttribute(Qt::WA_DeleteOnClose);
}

PrintQslWindow::~PrintQslWindow() = default;

// All user messages go through the shared Prompter instance.
void PrintQslWindow::tell(const QString& text)
{
    Prompter::instance().message(text);
}

bool PrintQslWindow::open()
{
    // An unset logDatabase or logTable service counts the same as no open log.
    const DatabasePtr db = s_.logDatabase ? s_.logDatabase() : nullptr;
    if (!db || !s_.logTable || s_.logTable().isEmpty()) {
        tell(QStringLiteral("Logs/") + logContext().LogFolderName + QStringLiteral(".LOG No Log file exists or selected"));
        return false;
    }
    sortExpression_ = QStringLiteral("Callsign, Band");
    // The font check against the printer is handed in as a predicate, so readLabelSettings can
    // test each saved font name.
    settings_ = readLabelSettings([](const QString& name) { return PrinterHasFont(name); });
    sortExpression_ = labelSortExpression(settings_.sortField);
    build();
    // Cleared before the sheet is laid out so that the first later box edit is not swallowed by
    // sheetBoxChanged.
    suppressSheetChange_ = false;
    SetSheetSize();
    setlabelsize();
    // With single and multi on the same label, the saved sort field is overridden and the queue is
    // sorted by callsign and band.
    if (settings_.singleAndMulti)
        sortExpression_ = QStringLiteral("Callsign, Band");
    // The multi-QSO calls are gathered before the queue, the same order the Single button uses.
    getMultiQSO();
    getQSLLabels();
    // With an empty queue only the status text changes; the grid is left unfilled.
    if (queue_.rows.empty())
        status_->setText(QStringLiteral("No Labels to Print"));
    else
        AddtoGrid();
    return true;
}

// ---- layout ---------------------------------------------------------------------

void PrintQslWindow::build()
{
    // 12000 by 7000 twips, converted to pixels for the current screen.
    resize(Twips::toPixels(12000), Twips::toPixels(7000));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    // Each number is the case Toolbar1_ButtonClick switches on, so a new button needs a matching
    // case there.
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
        // Button 8 never reaches Toolbar1_ButtonClick; case 14 reads its checked state instead.
        if (d.n == 8) {
            // Two states: pressed, the card designer fills its card from the queue.
            a->setCheckable(true);
            cardButton_ = a;
            connect(a, &QAction::toggled, this, &PrintQslWindow::cardButtonToggled);
            continue;
        }
        // The lambda captures the button number by value, so each action keeps its own number
        // after the loop.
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
    // Connected after setModel, because setModel replaces the view's selection model and a
    // connection to the old one would never fire.
    connect(queueGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { queueRowChanged(); });
    multiGrid_ = new QTableView(this);
    multiGrid_->setObjectName(QStringLiteral("DBGrid2"));
    multiGrid_->setModel(multiModel_);
    multiGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    multiGrid_->verticalHeader()->hide();
    multiGrid_->setMaximumHeight(Twips::toPixels(1800));
    // The queue grid gets three parts of the height for every one part the multi grid gets.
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
    // A double click returns the current cell to the first label cell (1,1), clamped for grids
    // with only the margin row or column.
    connect(sheetGrid_, &QTableWidget::cellDoubleClicked, this,
            [this] { sheetGrid_->setCurrentCell(std::min(1, sheetGrid_->rowCount() - 1), std::min(1, sheetGrid_->columnCount() - 1)); });
    sheet->addWidget(sheetGrid_, 1);
    body->addWidget(sheetColumn_, 1);
    body->addWidget(buildSheetBoxes());
    buildOptions();
    body->addWidget(optionsTab_, 1);
    // Hidden until "Options" (button 4) swaps it with the sheet.
    optionsTab_->hide();
    layout->addLayout(body, 1);
}

// The box writes every edit into value by reference, so value must outlive the box; here it is
// always a field of settings_. The starting text is set before the connection, so it does not
// count as an edit.
QLineEdit* PrintQslWindow::textBox(const char* name, QString& value)
{
    auto* e = new QLineEdit(value, this);
    e->setObjectName(QString::fromLatin1(name));
    connect(e, &QLineEdit::textChanged, this, [&value](const QString& t) { value = t; });
    return e;
}

// Same binding as textBox, for a check box and a bool.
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
    // Each entry pairs a box with the settings_ field it edits through textBox.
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
        // Lets eventFilter handle Enter and focus-out for these boxes.
        e->installEventFilter(this);
        // Connected after textBox's own connection, so the settings_ field already holds the new
        // text when sheetBoxChanged lays the sheet out from settings_.
        connect(e, &QLineEdit::textChanged, this, [this, e] { sheetBoxChanged(e); });
        // eventFilter finds these boxes by looking up their pointer in this map.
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
    // The stretch after the last row keeps the boxes packed at the top.
    g->setRowStretch(row, 1);
    return frame;
}

// ---- sheet ----------------------------------------------------------------------

void PrintQslWindow::SetSheetSize()
{
    // If the geometry cannot be read, the old layout and preview stay as they were.
    const auto g = readSheetGeometry(settings_.sheetHeight, settings_.sheetWidth, settings_.labelsDown,
                                     settings_.labelsAcross, settings_.labelHeight, settings_.labelWidth,
                                     settings_.labelTop, settings_.labelLeft);
    if (!g)
        return;
    layout_ = layOutSheet(*g);
    sheetCaption_->setText(layout_.caption);
    sheetGrid_->clear();
    // Row 0 and column 0 stand for the top and left margins; labels occupy rows 1..rows and
    // columns 1..cols.
    sheetGrid_->setRowCount(layout_.rows + 1);
    sheetGrid_->setColumnCount(layout_.cols + 1);
    // At least one pixel, so a zero margin still leaves a valid section.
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
    // A comma is accepted as the decimal separator, e.g. "63,5" reads as 63.5.
    const double w = QString(settings_.labelWidth).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okW);
    const double h = QString(settings_.labelHeight).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okH);
    // If either value is not a number, the designs keep their previous size.
    if (!okW || !okH)
        return;
    for (LabelDesignEditor* e : editors_)
        e->setLabelSize(w, h);
}

void PrintQslWindow::sheetBoxChanged(QLineEdit* box)
{
    const QString name = box->objectName();
    // The sheet's own width and height boxes are told apart from the label boxes by object name.
    const bool sheetSize = name == QLatin1String("SheetWidth") || name == QLatin1String("SheetHeight");
    bool numeric = false;
    const double v = QString(box->text()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&numeric);
    // A non-numeric sheet size is ignored without using up the suppress flag.
    if (sheetSize && !numeric)
        return;
    // The flag skips exactly one change and then clears itself.
    if (suppressSheetChange_) {
        suppressSheetChange_ = false;
        return;
    }
    if (sheetSize) {
        SetSheetSize();
        // Typing a sheet size switches the size choice to "Custom" in both the combo box and the
        // settings.
        sheetSize_->setCurrentText(QStringLiteral("Custom"));
        settings_.sheetSize = QStringLiteral("Custom");
        return;
    }
    // An emptied label box is ignored, so clearing a box to retype it does not re-lay the sheet.
    if (box->text().isEmpty())
        return;
    if (name == QLatin1String("txtLabelWidth")) {
        // Typing "63" passes through "6" first; that value is at or below the limit of 10 and is
        // skipped, and only "63" re-lays the sheet.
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
        // Count and margin boxes re-lay the sheet on any non-empty text.
        SetSheetSize();
        if (name == QLatin1String("txtLabelsAcross") || name == QLatin1String("txtLabelsDown")) {
            // Keeps the start cell inside the new grid; e.g. start column 3 with labels across cut
            // to 2 becomes 2, and a layout of 0 still gives 1.
            startRow_ = std::min(startRow_, std::max(1, layout_.rows));
            startCol_ = std::min(startCol_, std::max(1, layout_.cols));
            AddtoGrid();
        }
    }
}

// ---- toolbar --------------------------------------------------------------------

void PrintQslWindow::Toolbar1_ButtonClick(int button)
{
    switch (button) {
    case 2:
        findInLog();
        break;
    case 4: {
        // Options and the sheet with its boxes are shown in turn, never together.
        const bool show = !optionsTab_->isVisible();
        optionsTab_->setVisible(show);
        for (QWidget* sheetPart : {sheetColumn_, findChild<QWidget*>(QStringLiteral("Sizeframe"))})   // the sheet and its boxes
            sheetPart->setVisible(!show);
        if (show) {
            // The label data is loaded each time the options are opened.
            GetlabelData();
            widenWithinArea(this, minimumSizeHint().width());
        }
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
    // Multi refreshes only the multi-QSO list, not the queue itself.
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
        // Export works only in single mode, so the queue is rebuilt in that mode first.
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
    // With no current row the index gives -1, which the check below rejects.
    const int row = queueGrid_->currentIndex().row();
    if (row < 0 || size_t(row) >= queue_.rows.size() || queue_.text(size_t(row), "Callsign").isEmpty())
        return;
    // A missing showQso service is reported the same as a QSO not in the log.
    if (!s_.showQso || !s_.showQso(queue_.value(size_t(row), "QSONo"))) {
        tell(QStringLiteral("NOT FOUND IN LOG"));
        return;
    }
    // Restores the MDI sub-window when the window is hosted in one.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->showNormal();
}

// ---- closing --------------------------------------------------------------------

void PrintQslWindow::closeEvent(QCloseEvent* event)
{
    // The settings are written before the export question, so they are saved even when the close
    // is refused.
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
    // Emitted only for accepted closes.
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
    // This box is not one of the sheet boxes; its filter is installed elsewhere.
    if (box && box->objectName() == QLatin1String("txtRSTFormat") && event->type() == QEvent::KeyPress) {
        // The report format takes "#", blanks and Backspace only.
        auto* k = static_cast<QKeyEvent*>(event);
        const bool allowed = k->key() == Qt::Key_Backspace || k->text() == QLatin1String("#")
            || k->text() == QLatin1String(" ") || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        // Returning true drops the key; e.g. typing "5" or a letter does nothing.
        return !allowed;
    }
    // QHash::key gives an empty name for a pointer it does not hold, which marks the box as not a
    // sheet box.
    if (box && sheetBoxes_.key(box).size() > 0) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Enter moves to the next field instead of being passed on.
                focusNextChild();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && box->objectName() == QLatin1String("txtLabelsDown")
                   && box->text().isEmpty()) {
            // setText fires textChanged, so the "0" reaches settings_ and sheetBoxChanged like a
            // typed value.
            box->setText(QStringLiteral("0"));
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qv

/*
 * Shows the solar reports stored in the cluster database as an editable grid or as a chart,
 * switched on a stacked widget. showSolarWindow keeps a single window through a guarded pointer
 * and adds it to the frame only after open() succeeds. open() builds the table model that
 * LoadSolarData, the period boxes, the chart drawing, the export and the print all read. All
 * toolbar buttons go through Toolbar1_ButtonClick, which ignores them until that model exists. The
 * year and month boxes feed the chart queries, while the read-only date boxes show the stored
 * range.
 */
#include "cluster/ui/SolarWindow.h"

#include "cluster/solar/SolarCharts.h"
#include "cluster/solar/SolarTable.h"
#include "cluster/store/ClusterDatabase.h"
#include "convert/SystemHelp.h"
#include "convert/WindowForms.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/StartupTexts.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "platform/chart/ChartControl.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSaveFile>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

// One toolbar button: its number, which names the action and is what Toolbar1_ButtonClick switches
// on, its caption and its tooltip.
struct SolarButton {
    int number;
    const char* text;
    const char* tip;
};

// In button order; build puts separators before 2, 6 and 7, so the four chart kinds, the chart
// type and the output actions form groups.
const SolarButton kSolarButtons[] = {
    {1, "Switch", "Switch"},   {2, "SFI", "SFI"},         {3, "A Index", "A Index"},
    {4, "K Index", "K index"}, {5, "SFI/A/K", "SFI/A/K"}, {6, "Chart Type", "Chart Type"},
    {7, "Export", "Export"},   {8, "Copy", "Copy Chart to clipboard"}, {9, "Print", "Print"},
};

// A month spinner that shows its month with two digits, as the boxes read.
class MonthSpinner : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Two digits, e.g. 3 shows as 03; it is this displayed text, not the value, that drawChart and
    // the year check read from the spinners.
    QString textFromValue(int value) const override { return QString::asprintf("%02d", value); }
};

// Shows the wait cursor for the life of the object, so every return or throw out of the scope
// restores the cursor.
struct SolarBusy {
    SolarBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SolarBusy() { QApplication::restoreOverrideCursor(); }
};

// The suffix a failed chart is logged under; Sfi breaks out of the switch to the shared final
// return.
const char* drawLabel(SolarChartKind kind)
{
    switch (kind) {
    case SolarChartKind::AIndex:
        return "_Sub_AIndex";
    case SolarChartKind::KIndex:
        return "_Sub_Kindex";
    case SolarChartKind::All:
        return "_Sub_SFIAK";
    case SolarChartKind::Sfi:
        break;
    }
    return "_Sub_SFI";
}

// The single open solar window; QPointer goes null when the window is destroyed, so the next call
// builds a new one.
QPointer<SolarWindow>& openSolar()
{
    static QPointer<SolarWindow> open;
    return open;
}

} // namespace

SolarWindow::SolarWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WWVForm"));
    setWindowTitle(QStringLiteral("SOLAR DATABASE"));
    build();
}

SolarWindow::~SolarWindow() = default;

void SolarWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    // Each action's lambda captures its own button number by value, so one slot serves every
    // button.
    for (const SolarButton& b : kSolarButtons) {
        if (b.number == 2 || b.number == 6 || b.number == 7)
            toolbar_->addSeparator();
        QAction* a = toolbar_->addAction(QString::fromLatin1(b.text));
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(b.number));
        a->setToolTip(QString::fromLatin1(b.tip));
        connect(a, &QAction::triggered, this, [this, n = b.number] { Toolbar1_ButtonClick(n); });
    }
    TBar97(toolbar_);
    layout->addWidget(toolbar_);

    auto* body = new QHBoxLayout;
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(frame);
    int row = 0;
    g->addWidget(new QLabel(QStringLiteral(" YEAR YYYY"), frame), row++, 0, 1, 2);
    lowYear_ = new QLineEdit(frame);
    lowYear_->setObjectName(QStringLiteral("LowYear"));
    highYear_ = new QLineEdit(frame);
    highYear_->setObjectName(QStringLiteral("HighYear"));
    // The year boxes are free text of at most four characters; solarYearsRefusal checks them
    // before any chart is drawn from a button.
    for (QLineEdit* year : {lowYear_, highYear_}) {
        year->setMaxLength(4);
        year->setMaximumWidth(70);
    }
    g->addWidget(lowYear_, row, 0);
    g->addWidget(highYear_, row++, 1);
    g->addWidget(new QLabel(QStringLiteral("MONTH"), frame), row++, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("LOW"), frame), row, 0);
    g->addWidget(new QLabel(QStringLiteral("HIGH"), frame), row++, 1);
    lowMonth_ = new MonthSpinner(frame);
    lowMonth_->setObjectName(QStringLiteral("LowMonth"));
    highMonth_ = new MonthSpinner(frame);
    highMonth_->setObjectName(QStringLiteral("HighMonth"));
    for (QSpinBox* month : {lowMonth_, highMonth_}) {
        month->setRange(1, 12);
        month->setMaximumWidth(70);
    }
    // The default period is January to December, until SetSolarDateRange sets it from the stored
    // data.
    lowMonth_->setValue(1);
    highMonth_->setValue(12);
    // The low month never stays above the high one: the other spinner follows.
    connect(lowMonth_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int low) {
        // Raising the high spinner emits its own valueChanged, but that handler then finds high >=
        // low and does nothing, so the pair never loops.
        if (highMonth_->value() < low)
            highMonth_->setValue(low);
    });
    connect(highMonth_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int high) {
        if (high < lowMonth_->value())
            lowMonth_->setValue(high);
    });
    g->addWidget(lowMonth_, row, 0);
    g->addWidget(highMonth_, row++, 1);
    g->addWidget(new QLabel(QStringLiteral("Low date available data"), frame), row++, 0, 1, 2);
    lowDate_ = new QLineEdit(frame);
    lowDate_->setObjectName(QStringLiteral("LOWDATE"));
    g->addWidget(lowDate_, row++, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("High date available data"), frame), row++, 0, 1, 2);
    highDate_ = new QLineEdit(frame);
    highDate_->setObjectName(QStringLiteral("HIGHDATE"));
    g->addWidget(highDate_, row++, 0, 1, 2);
    // Read-only: they only report the first and last stored dates and take no part in the queries.
    for (QLineEdit* date : {lowDate_, highDate_})
        date->setReadOnly(true);
    chartTypeLabel_ = new QLabel(frame);
    chartTypeLabel_->setObjectName(QStringLiteral("lblChartType"));
    g->addWidget(chartTypeLabel_, row++, 0, 1, 2);
    g->setRowStretch(row, 1);
    body->addWidget(frame);

    stack_ = new QStackedWidget(this);
    chart_ = new ChartControl(stack_);
    chart_->setObjectName(QStringLiteral("MSChart1"));
    chart_->setMinimumSize(440, 280);
    grid_ = new QTableView(stack_);
    grid_->setObjectName(QStringLiteral("WWVGrid"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Cells are edited in place; a write that fails is reported through the callback open() gives
    // the model.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    stack_->addWidget(chart_);
    stack_->addWidget(grid_);
    body->addWidget(stack_, 1);
    layout->addLayout(body, 1);
    // Called once here so the chart kind and its label match the starting chartType_ of 3 before
    // any chart is drawn.
    applyChartType();
    resize(Twips::toPixels(11500), Twips::toPixels(6200));
}

bool SolarWindow::open()
{
    // A missing file is no error: false with no message, and showSolarWindow then opens nothing.
    const QString path = ClusterDatabase::defaultPath();
    if (!QFileInfo::exists(path))
        return false;
    SolarBusy busy;
    // A QvError from opening, building the model or the first load is logged and shown, and the
    // false return makes showSolarWindow delete the window.
    try {
        db_ = Database::open(path);
        model_ = new SolarTableModel(db_, this);
        // A failed edit is shown to the operator in a message box rather than thrown.
        model_->setWriteFailed([this](const QString& why) {
            Prompter::instance().message(QStringLiteral("The change was not stored in Cluster.MDB:") + QChar(13) + why,
                                         windowTitle(), QMessageBox::Ok, QMessageBox::Warning);
        });
        grid_->setModel(model_);
        LoadSolarData();
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_LOAD"), e.number(), e.description());
        Prompter::instance().message(QStringLiteral("The solar database in Cluster.MDB cannot be read:") + QChar(13)
                                         + e.description(),
                                     windowTitle(), QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    return true;
}

void SolarWindow::LoadSolarData()
{
    model_->reload();
    setcolumns();
    // With no rows, the period boxes keep their defaults and no chart is drawn.
    if (model_->rowCount() == 0) {
        // No year to chart yet: say so rather than call the empty boxes an error.
        chart_->setRowCount(0);
        chart_->setTitle(QStringLiteral("No Data Found in Solar Database"));
        return;
    }
    SetSolarDateRange();
    drawChart(SolarChartKind::Sfi);
    // Selecting the first row makes it the starting row for the CSV export and for the grid print.
    grid_->setCurrentIndex(model_->index(0, 0));
}

void SolarWindow::setcolumns()
{
    // Column widths in twips, converted to pixels for the five grid columns.
    const int widths[5] = {1200, 670, 670, 670, 3680};
    for (int c = 0; c < 5; ++c)
        grid_->setColumnWidth(c, Twips::toPixels(widths[c]));
}

void SolarWindow::SetSolarDateRange()
{
    const int rows = model_->rowCount();
    if (rows == 0)
        return;
    // The first and last rows' dates and today's date go to solarDateRange, which picks the texts
    // and months for every period box.
    const SolarDateRange r =
        solarDateRange(rows, model_->storedDate(0), model_->storedDate(rows - 1), Clock::nowLocal().date());
    lowYear_->setText(r.lowYear);
    highYear_->setText(r.highYear);
    lowDate_->setText(r.lowDate);
    highDate_->setText(r.highDate);
    lowMonth_->setValue(r.lowMonth);
    highMonth_->setValue(r.highMonth);
}

void SolarWindow::drawChart(SolarChartKind kind)
{
    SolarBusy busy;
    // The boxes' texts are passed as shown, with the months in their two-digit form.
    const SolarBoxes boxes{lowYear_->text(), highYear_->text(), lowMonth_->text(), highMonth_->text()};
    const SolarChart c = solarChart(*db_, kind, boxes);
    if (c.failed) {
        // Nothing of an earlier chart stays to be taken for this one's answer.
        chart_->setRowCount(0);
        chart_->setTitle(c.title);
        // Logged with number 0 under the window's name plus the kind's suffix, e.g.
        // WWVForm_Sub_Kindex.
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QString::fromLatin1(drawLabel(kind)), 0, c.failure);
        return;
    }
    chart_->setColumnCount(int(c.columnLabels.size()));
    chart_->setRowCount(int(c.rowLabels.size()));
    // A legend only when more than one series is drawn, as with SFI/A/K.
    chart_->setLegendVisible(c.columnLabels.size() > 1);
    for (int col = 0; col < c.columnLabels.size(); ++col)
        chart_->setColumnLabel(col, c.columnLabels[col]);
    for (int r = 0; r < c.rowLabels.size(); ++r) {
        chart_->setRowLabel(r, c.rowLabels[r]);
        for (int col = 0; col < c.columnLabels.size(); ++col)
            chart_->setData(r, col, QString::number(c.values[r][col]));
    }
    chart_->setTitle(c.title);
}

void SolarWindow::showChart(bool chart)
{
    // The cast gives both branches of the conditional a common pointer type.
    stack_->setCurrentWidget(chart ? static_cast<QWidget*>(chart_) : grid_);
}

void SolarWindow::applyChartType()
{
    // The chart control draws flat: the 3-D kinds are drawn as their 2-D
    // shapes, steps as lines and combinations as bars.
    switch (chartType_) {
    // Types 1, 8 and 9 become bars and 4 and 5 areas; every other number, including the starting
    // 3, becomes lines.
    case 1: case 8: case 9:
        chart_->setKind(ChartControl::Kind::Bar);
        break;
    case 4: case 5:
        chart_->setKind(ChartControl::Kind::Area);
        break;
    default:
        chart_->setKind(ChartControl::Kind::Line);
        break;
    }
    chartTypeLabel_->setText(QStringLiteral("Chart: ") + solarChartTypeName(chartType_));
}

void SolarWindow::Toolbar1_ButtonClick(int n)
{
    // Until open() has built the model, every button is ignored.
    if (!model_)
        return;
    switch (n) {
    case 1:
        // A toggle: the chart when the grid is showing, the grid when the chart is.
        showChart(stack_->currentWidget() != chart_);
        return;
    case 2: case 3: case 4: case 5: {
        showChart(true);
        // A non-empty refusal blocks the chart and is shown as it stands, leaving the earlier
        // chart in place.
        const QString refusal =
            solarYearsRefusal({lowYear_->text(), highYear_->text(), lowMonth_->text(), highMonth_->text()});
        if (!refusal.isEmpty()) {
            Prompter::instance().message(refusal, windowTitle());
            return;
        }
        // Indexed by button number minus 2: button 2 gives SFI, 3 A, 4 K and 5 all three.
        static const SolarChartKind kinds[] = {SolarChartKind::Sfi, SolarChartKind::AIndex, SolarChartKind::KIndex,
                                               SolarChartKind::All};
        drawChart(kinds[n - 2]);
        return;
    }
    case 6:
        // Only the kind and its label change here; the data already on the chart is not fetched
        // again.
        chartType_ = nextSolarChartType(chartType_);
        applyChartType();
        return;
    case 7:
        if (Prompter::instance().message(QStringLiteral("DO YOU WANT TO EXPORT?"), QStringLiteral("EXPORT SOLAR DATA"),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            == QMessageBox::Yes)
            PrinttoCSV();
        return;
    case 8:
        chart_->copyToClipboard();
        return;
    case 9:
        printGrid();
        return;
    default:
        return;
    }
}

int SolarWindow::PrinttoCSV()
{
    const int rows = model_->rowCount();
    if (rows == 0) {
        Prompter::instance().message(QStringLiteral("NOTHING TO EXPORT"));
        return 0;
    }
    // Export starts at the current row, or at row 0 when there is none (-1). E.g. 120 rows with
    // row 20 current gives 100 records.
    const int first = std::max(0, grid_->currentIndex().row());
    const QString outDir = ProgramFolder::path(QStringLiteral("Output"));
    const QString path = outDir + QStringLiteral("/Solar.TXT");
    const QChar cr(13);
    if (Prompter::instance().message(QStringLiteral("EXPORT (PRINT) TO FILE SOLAR DATA") + cr
                                         + QStringLiteral("Text exported as comma delimited (CSV) file") + cr
                                         + QStringLiteral("Hidden columns are NOT exported") + cr
                                         + QStringLiteral("File Name: ") + path + cr + QStringLiteral("Records: ")
                                         + QString::number(rows - first),
                                     QStringLiteral("EXPORTING TEXT"), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Question)
        != QMessageBox::Yes)
        return -1;

    QByteArray bytes;
    int written = 0;
    {
        SolarBusy busy;
        for (int r = first; r < rows; ++r) {
            // Each row's cells become one Latin-1 line ending in CR LF; the count returned matches
            // the lines built.
            bytes += solarExportLine(model_->exportCells(r)).toLatin1() + QByteArrayLiteral("\r\n");
            ++written;
        }
    }
    QDir().mkpath(outDir);
    QSaveFile file(path);
    // QSaveFile writes a temporary file and replaces Solar.TXT only on commit, so a failed write
    // leaves any earlier export untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString why = file.errorString();
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("Sub_PrintToSolarCSV"), 0, why);
        Prompter::instance().message(QStringLiteral("Solar.TXT could not be written:") + cr + path + cr + why,
                                     QStringLiteral("EXPORTING TEXT"), QMessageBox::Ok, QMessageBox::Warning);
        return -1;
    }
    Prompter::instance().message(QStringLiteral("DONE!  Exported: ") + QString::number(written));
    return written;
}

void SolarWindow::printGrid()
{
    if (Prompter::instance().message(QStringLiteral("PRINT SOLAR DATA ") + startupValues().PrintPromptText,
                                     QStringLiteral("PRINTING"), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    // The grid prints from its current row until its row number reaches the
    // Tag: to the last row.
    setGridTag(grid_, model_->rowCount());
    GridPrint job(QStringLiteral("Solar Database"));
    // If the print job does not start, for example because it is cancelled, the method returns
    // with no message.
    if (!job.begin(this, false))
        return;
    QString title = QStringLiteral("Quorvane Solar Database of ") + userConfig().identity.OperatorCallsign;
    job.PrintHeader(grid_, title);
    job.PrintGrid(grid_);
}

void SolarWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_databases_solar.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void SolarWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        SetMaximisedMenus(isWindow() ? isMaximized() : parentWidget() && parentWidget()->isMaximized());
}

void SolarWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // On close, the callsign box of the log entry window gets the focus back.
    if (auto* frame = qobject_cast<LogMdi*>(window()); frame && frame->logEntry())
        frame->logEntry()->focusCallsign();
}

void showSolarWindow(LogMdi& frame)
{
    QPointer<SolarWindow>& open = openSolar();
    // An existing window is restored and made active instead of a second one being opened.
    if (open) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) {
            sub->showNormal();
            frame.mdiArea()->setActiveSubWindow(sub);
        }
        return;
    }
    auto* w = new SolarWindow;
    // A window whose database is missing or unreadable is deleted before it is ever shown.
    if (!w->open()) {
        delete w;
        return;
    }
    QMdiSubWindow* sub = frame.addChild(w);
    sub->show();
    // Remembered only once it is in the frame, so a failed open leaves the pointer null and the
    // next call tries again.
    open = w;
}

} // namespace qv

/*
 * Builds and drives the DXCC report window: a toolbar of status, report and print buttons, two
 * date boxes with a year picker, HF and VHF band bars, a mode bar and a read-only three-column
 * grid. Status buttons reload the plain entity list through GetdataBandDisplay. The Worked,
 * Confirmed and Not Worked buttons go through Getdata, which reads the dates, asks dxccLogReport
 * for a query and runs it with the log database attached. Both paths end in showRows, and
 * ErrorTrap catches their errors and hands them to failed. The shared status_ and sortField_ shape
 * every later query; a row click searches the log for that entity's QSOs, and a double click opens
 * its chart.
 */
#include "registers/reports/DxccLogReportWindow.h"

#include "awards/EntityChart.h"
#include "convert/BandPlans.h"
#include "convert/SystemHelp.h"
#include "entry/search/LogQuery.h"
#include "mainwindow/GridOutput.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "platform/WindowsColour.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "registers/ReportControls.h"
#include "registers/band/BandReport.h"
#include "registers/reports/DxccLogReport.h"
#include "settings/BusyCursor.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

// Captions of the HF bar. Each caption becomes a checkable action named "Toolbar2_" plus the
// caption, and chosenBands passes that same text to GetBandRangeFromText.
const char* const kHfBands[] = {".136", ".475", "1.8", "3.5", "5", "7", "10", "14", "18", "21", "24", "28"};
// Captions of the VHF bar, named "Toolbar4_" plus the caption; they count only while that bar is
// shown.
const char* const kVhfBands[] = {"40", "50", "60", "70", "144", "432", "1296", "2320", "5760", "10000"};

} // namespace

DxccLogReportWindow::DxccLogReportWindow(Links links, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , links_(std::move(links))
{
    setObjectName(QStringLiteral("frmDXCCDisplay"));
    build();
    setWindowTitle(QStringLiteral("DXCC REPORT"));
    // Runs after build so the grid and toolbars exist, loading the list for the default status
    // "DXCC" with code 0.
    GetdataBandDisplay(0);
    // The year list holds 31 entries, the current year first and counting down.
    const int now = Clock::nowLocal().date().year();
    for (int y = now; y >= now - 30; --y)
        year_->addItem(QString::number(y));
    // No year is selected, so the date boxes keep the wide default range set below until the
    // operator picks one.
    year_->setCurrentIndex(-1);
    lower_->setText(bandReportDateText(QDate(1945, 1, 1)));
    higher_->setText(bandReportDateText(QDate(now, 12, 31)));
}

DxccLogReportWindow::~DxccLogReportWindow() = default;

void DxccLogReportWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    // n is both the number Toolbar1_ButtonClick switches on and the suffix of the action's object
    // name, which button() searches by; 4 and 8 are unused.
    struct Def {
        int n;
        const char* text;
        const char* tip;
    };
    const Def defs[] = {{1, "Current", "ALL Current DXCC Entities"}, {2, "Deleted", "DELETED DXCC Entities"},
                        {3, "All", "ALL Entities"},                  {5, "Worked", "WORKED Entities"},
                        {6, "Confirmed", "CONFIRMED Entities"},      {7, "Not Worked", "NOT WORKED Entites"},
                        {9, "Print", "Print"}};
    for (const Def& d : defs) {
        // Separators go before the first report kind and before Print, splitting the bar into
        // status, report and print groups.
        if (d.n == 5 || d.n == 9)
            toolbar_->addSeparator();
        QAction* a = toolbar_->addAction(QString::fromLatin1(d.text));
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(d.n));
        a->setToolTip(QString::fromLatin1(d.tip));
        // n is captured by value so each action reports its own number, not the last one of the
        // loop.
        connect(a, &QAction::triggered, this, [this, n = d.n] { Toolbar1_ButtonClick(n); });
        buttons_ << a;
    }
    layout->addWidget(toolbar_);

    auto* dates = new QHBoxLayout;
    lower_ = new QLineEdit(this);
    lower_->setObjectName(QStringLiteral("txtLowerDate"));
    higher_ = new QLineEdit(this);
    higher_->setObjectName(QStringLiteral("txtHigherdate"));
    for (QLineEdit* box : {lower_, higher_}) {
        box->setToolTip(QStringLiteral("Enter Date in format DD MM YYYY"));
        // The width fits a sample date text plus a margin.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    }
    year_ = new QComboBox(this);
    year_->setObjectName(QStringLiteral("cmbYear"));
    year_->setToolTip(QStringLiteral("Select Year Range"));
    year_->setMinimumContentsLength(5);
    auto* forward = new QToolBar(this);
    forward->setObjectName(QStringLiteral("Command1Bar"));
    QAction* advance = forward->addAction(QStringLiteral(">"));
    advance->setObjectName(QStringLiteral("Command1"));
    advance->setToolTip(QStringLiteral("Advance Year"));
    // Only the upper date moves forward a year; an unreadable upper date is left as typed, and the
    // lower date never changes.
    connect(advance, &QAction::triggered, this, [this] {
        const QDate d = bandReportDate(higher_->text());
        if (d.isValid())
            higher_->setText(bandReportDateText(d.addYears(1)));
    });
    // activated fires only on the operator's choice, not on the setCurrentIndex in the
    // constructor; it sets both boxes to the whole chosen year.
    connect(year_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        const int y = year_->itemText(index).toInt();
        lower_->setText(bandReportDateText(QDate(y, 1, 1)));
        higher_->setText(bandReportDateText(QDate(y, 12, 31)));
    });
    dates->addWidget(lower_);
    dates->addWidget(higher_);
    dates->addWidget(forward);
    dates->addWidget(year_);
    dates->addStretch(1);
    layout->addLayout(dates);

    bands_ = new QToolBar(this);
    bands_->setObjectName(QStringLiteral("Toolbar2"));
    // The VHF action is not checkable, so chosenBands skips it; it only toggles the second bar.
    QAction* vhfButton = bands_->addAction(QStringLiteral("VHF"));
    vhfButton->setObjectName(QStringLiteral("Toolbar2_VHF"));
    for (const char* b : kHfBands) {
        QAction* a = bands_->addAction(QString::fromLatin1(b));
        a->setCheckable(true);
        a->setObjectName(QStringLiteral("Toolbar2_") + QString::fromLatin1(b));
    }
    layout->addWidget(bands_);
    vhf_ = new QToolBar(this);
    vhf_->setObjectName(QStringLiteral("Toolbar4"));
    for (const char* b : kVhfBands) {
        QAction* a = vhf_->addAction(QString::fromLatin1(b));
        a->setCheckable(true);
        a->setObjectName(QStringLiteral("Toolbar4_") + QString::fromLatin1(b));
    }
    layout->addWidget(vhf_);
    // Hidden at start, so VHF bands are ignored until the operator shows the bar.
    vhf_->hide();
    connect(vhfButton, &QAction::triggered, this, [this] { vhf_->setVisible(!vhf_->isVisible()); });

    modes_ = buildModeToolbar(this);
    layout->addWidget(modes_);

    model_ = new QStandardItemModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    connect(grid_, &QTableView::clicked, this, &DxccLogReportWindow::gridClicked);
    // Reads the Code (column 2) and Country (column 1) cells of the clicked row.
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid())
            return;
        openEntityChart(model_->item(i.row(), 2)->text(), model_->item(i.row(), 1)->text());
    });
    // A header click only stores the sort field and does not re-run the query; the new order
    // applies from the next list or report. An unknown heading sorts by country.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (QStandardItem* h = model_->horizontalHeaderItem(section))
            sortField_ = dxccReportSortField(h->text());
    });
    layout->addWidget(grid_, 1);
    // Every toolbar button stays in view: the window is as wide as its bars need.
    resize(qMax(Twips::toPixels(6580), sizeHint().width()), Twips::toPixels(9200));
}

// Finds the action by object name, so n must be one of the numbers in build; any other number
// gives nullptr.
QAction* DxccLogReportWindow::button(int n) const
{
    for (QAction* a : buttons_)
        if (a->objectName() == QStringLiteral("Toolbar1_Button%1").arg(n))
            return a;
    return nullptr;
}

// Searches the HF bar first, then the VHF bar; a caption on neither gives nullptr.
QAction* DxccLogReportWindow::bandButton(const QString& caption) const
{
    if (QAction* a = bands_->findChild<QAction*>(QStringLiteral("Toolbar2_") + caption))
        return a;
    return vhf_->findChild<QAction*>(QStringLiteral("Toolbar4_") + caption);
}

QAction* DxccLogReportWindow::modeButton(const QString& mode) const
{
    return modeToolbarButton(modes_, mode);
}

// Buttons 1 to 3 set status_ and reload the entity list with the stored code_. Buttons 5 to 7 run
// a report on the current status_. Button 9 prints what the grid holds, and any other number does
// nothing.
void DxccLogReportWindow::Toolbar1_ButtonClick(int n)
{
    switch (n) {
    case 1:
    case 2:
    case 3:
        status_ = n == 1 ? QStringLiteral("DXCC") : n == 2 ? QStringLiteral("DELETED") : QStringLiteral("*");
        GetdataBandDisplay(code_);
        return;
    case 5:
        Getdata(QStringLiteral("Worked"));
        return;
    case 6:
        Getdata(QStringLiteral("Confirmed"));
        return;
    case 7:
        Getdata(QStringLiteral("Not Worked"));
        return;
    case 9:
        print();
        return;
    default:
        return;
    }
}

// Throws QvError when the register path is empty or the file is missing; the callers' ErrorTrap
// turns that into a failed() call. attachLog makes the log database reachable as "log" for the
// report queries.
void DxccLogReportWindow::showRows(const QString& sql, const QVariantList& binds, bool attachLog)
{
    const QString path = links_.registerPath ? links_.registerPath() : QString();
    if (path.isEmpty() || !QFileInfo::exists(path))
        throw QvError(3024, QStringLiteral("Could not find file 'DXCC.MDB'."));
    auto db = Database::open(path, Database::Mode::ReadOnly);
    if (attachLog)
        db->attach(links_.logDatabasePath, QStringLiteral("log"));
    QSqlQuery q = db->exec(sql, binds);
    // clear() also drops the header labels, so they are set again on every load.
    model_->clear();
    model_->setHorizontalHeaderLabels({QStringLiteral("Prefix"), QStringLiteral("Country"), QStringLiteral("Code")});
    // One background colour for status DXCC, another for every other status, both given as Windows
    // colour numbers.
    const QColor background = colourFromWindowsNumber(status_ == QLatin1String("DXCC") ? 12648447 : 12632319);
    while (q.next()) {
        QList<QStandardItem*> row;
        // Only the first three result columns are read, so every query must return prefix, country
        // and code in that order.
        for (int c = 0; c < 3; ++c) {
            auto* item = new QStandardItem(q.value(c).toString());
            item->setEditable(false);
            item->setBackground(background);
            row << item;
        }
        model_->appendRow(row);
    }
    // The country column grows to fit its contents but never shrinks below its designed width.
    grid_->setColumnWidth(0, Twips::toPixels(920));
    grid_->setColumnWidth(1, Twips::toPixels(3000));
    const int designed = grid_->columnWidth(1);
    grid_->resizeColumnToContents(1);
    if (grid_->columnWidth(1) < designed)
        grid_->setColumnWidth(1, designed);
}

// Two Jet error numbers get advice, and too-few-parameters also opens file maintenance when that
// link is set. Every error, known or not, ends up in the window title with its description.
void DxccLogReportWindow::failed(double number, const QString& description)
{
    if (int(number) == JetError::TooFewParameters) {
        Prompter::instance().message(QStringLiteral("Your DXCC DATABASE NEEDS UPDATING TO NEW FORMAT\r\n"
                                                    "Menu/File/Maintenance - UPDATE DXCC DATABASE"));
        if (links_.openFileMaintenance)
            links_.openFileMaintenance();
    } else if (int(number) == JetError::UnrecognizedFormat) {
        Prompter::instance().message(QStringLiteral("DXCC DATABASE MAY BE CORRUPT - REPAIR\r\n"
                                                    "Menu/File/Maintenance/File Maintenance - REPAIR"));
    }
    setWindowTitle(QStringLiteral("Log DXCC Report - ERROR: ") + description);
}

// code_ is stored even when the file is missing. That case returns silently and leaves the grid as
// it was, unlike showRows, which throws.
void DxccLogReportWindow::GetdataBandDisplay(int code)
{
    code_ = code;
    const QString path = links_.registerPath ? links_.registerPath() : QString();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    ErrorTrap trap(QStringLiteral("frmDXCCDisplay_Sub_GetData "));
    const bool ok = trap.run([&] {
        const ReportSql list = dxccEntityList(status_, sortField_);
        showRows(list.sql, list.binds, false);
        setWindowTitle(QStringLiteral("Log DXCC Report on %1 ").arg(model_->rowCount()) + status_ + QStringLiteral("  entities"));
    });
    if (!ok)
        failed(trap.errorNumber(), trap.errorDescription());
}

// VHF bands are collected before HF ones, and only checked, checkable actions count; an empty list
// means no band was chosen.
QList<BandRange> DxccLogReportWindow::chosenBands() const
{
    QList<BandRange> out;
    const auto take = [&](QToolBar* bar) {
        for (QAction* a : bar->actions())
            if (a->isCheckable() && a->isChecked())
                out << GetBandRangeFromText(a->text());
    };
    // The VHF bar's bands count only while it is shown.
    if (!vhf_->isHidden())
        take(vhf_);
    take(bands_);
    return out;
}

QStringList DxccLogReportWindow::chosenModes() const
{
    return pressedModeButtons(modes_);
}

// Dates that readReportDates refuses stop here with the grid unchanged. A kind dxccLogReport does
// not know also gives no query and nothing happens.
void DxccLogReportWindow::Getdata(const QString& kind)
{
    QDate from, to;
    if (!readReportDates(lower_, higher_, from, to))
        return;
    const auto report = dxccLogReport(kind, status_, sortField_, links_.logTable, from, to, chosenBands(), chosenModes());
    if (!report)
        return;
    // The title is set before the busy cursor and the query, which lasts until the function
    // returns.
    setWindowTitle(QStringLiteral("Log DXCC Reporting - PLEASE WAIT A FEW SECONDS"));
    BusyCursor busy;
    ErrorTrap trap(QStringLiteral("frmDXCCDisplay_Sub_GetData "));
    const bool ok = trap.run([&] { showRows(report->sql, report->binds, true); });
    if (!ok) {
        failed(trap.errorNumber(), trap.errorDescription());
        return;
    }
    setWindowTitle(model_->rowCount() == 0 ? QStringLiteral("Log DXCC Report - Found Nothing")
                                           : QStringLiteral("Log DXCC Report %1 ").arg(model_->rowCount()) + kind
                                                 + QStringLiteral("  entities"));
}

// Needs a log table name and a numeric Code cell; otherwise the click does nothing. anyBand is
// true when no band is pressed, and the date boxes play no part.
void DxccLogReportWindow::gridClicked(const QModelIndex& index)
{
    if (!index.isValid() || links_.logTable.isEmpty())
        return;
    bool numeric = false;
    const qlonglong code = model_->item(index.row(), 2)->text().toLongLong(&numeric);
    if (!numeric)
        return;
    const QList<BandRange> bands = chosenBands();
    const ReportSql r = dxccReportQsos(code, bands, chosenModes(), bands.isEmpty());
    LogQuery q;
    q.sql = r.sql;
    q.binds = r.binds;
    SearchLogFast(q, QString(), false);
}

// Tags the grid with its row count and selects the first cell before printing; a begin() that
// returns false, such as a cancelled dialog, prints nothing.
void DxccLogReportWindow::print()
{
    setGridTag(grid_, model_->rowCount());
    grid_->setCurrentIndex(model_->index(0, 0));
    GridPrint job(QStringLiteral("DXCC report"));
    if (!job.begin(this, true))
        return;
    QString title = QStringLiteral("Quorvane DXCC report for ") + userConfig().identity.OperatorCallsign;
    job.PrintHeader(grid_, title);
    job.PrintGrid(grid_);
}

// F1 opens the report's help page; every other key goes to the default handling.
void DxccLogReportWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_dxcc_dxcclogreport.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

// unloaded is emitted only when the close was accepted after the base handling.
void DxccLogReportWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv

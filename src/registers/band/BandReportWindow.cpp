/*
 * Builds and drives the award band report window for either kind. build lays out the toolbar, the
 * mode toolbar, the DXCC progress line and the grid. setcolumns shapes the grid to the band list,
 * GetCountryData loads the reference rows, the fill functions add the marks, and showReport paints
 * report_ into the grid. generate runs these steps in that order, and GetCountryData resets
 * report_ and generated_ before each fill. For DXCC, a click lists the row's QSOs on the search
 * page and a double or right click opens the entity chart. A timer then moves the report, and
 * after a double click also the chart, clear of the listed QSOs.
 */
#include "registers/band/BandReportWindow.h"

#include "awards/EntityChart.h"
#include "convert/SystemHelp.h"
#include "convert/WindowGrid.h"
#include "entry/search/LogQuery.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/SearchPage.h"
#include "platform/PlaceBeside.h"
#include "platform/PlaceBesideClear.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "platform/WindowsColour.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "registers/ReportControls.h"
#include "settings/BusyCursor.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace qv {

namespace {

const unsigned kYellow = 12648447;     // 255,255,192
const unsigned kPink = 12632319;       // 255,192,192
const unsigned kWhite = 16777215;
const unsigned kGrey = 15920624;       // 240,237,242
const unsigned kConfirmed = 12648442;  // 250,255,192

QStandardItem* textItem(const QString& text, Qt::Alignment align = Qt::AlignCenter)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(align);
    return item;
}

} // namespace

// Builds the widgets and columns, then loads the reference rows once, so the grid lists them
// before any report runs. The caption is then chosen by what GetCountryData left in it.
BandReportWindow::BandReportWindow(const BandReportKind& kind, Links links, QWidget* owner)
    : QWidget(owner, Qt::Window)
    , kind_(kind)
    , links_(std::move(links))
{
    setObjectName(kind_.objectName);
    // The window deletes itself when closed; closeEvent emits unloaded before that.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    setcolumns();
    // This is the " Band Report - Getting Data" caption that setcolumns has just set; if it
    // differs afterwards, GetCountryData replaced it.
    const QString gettingData = windowTitle();
    const bool ok = GetCountryData();
    // A database that failed to read leaves its error in the caption: the
    // empty grid is no report to generate.
    if (windowTitle() == gettingData)
        setWindowTitle(kind_.name + QStringLiteral(" Band Report:- Click Toolbar #1 to Generate Display"));
    // Only a missing database makes GetCountryData return false; a read error returns true with
    // its error caption left in place.
    if (!ok)
        setWindowTitle(kind_.missingCaption);
    // Only the DXCC kind has date boxes and a year list to fill.
    if (kind_.dxcc)
        GetDates();
}

BandReportWindow::~BandReportWindow() = default;

void BandReportWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    struct Def {
        int n;
        const char* text;
        const char* tip;
    };
    // The numbers become the names Toolbar1_Button<n> and are passed to Toolbar1_ButtonClick,
    // whose switch tests them: 1, 3, 4 and 6 for DXCC, and 1 and 3 for WAZ.
    const QList<Def> defs = kind_.dxcc
        ? QList<Def>{{1, "Current", "ALL Current DXCC Entities"}, {3, "Deleted", "DELETED DXCC Entities"},
                     {4, "All", "ALL Entities"}, {6, "Export", "Export CSV file"}}
        : QList<Def>{{1, "Current", "ALL Current ZONES"}, {3, "Export", "Export as CSV text file"}};
    for (const Def& d : defs) {
        QAction* a = toolbar_->addAction(QString::fromLatin1(d.text));
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(d.n));
        a->setToolTip(QString::fromLatin1(d.tip));
        connect(a, &QAction::triggered, this, [this, n = d.n] { Toolbar1_ButtonClick(n); });
        buttons_ << a;
        // A separator follows All in DXCC and Current in WAZ, which sets Export apart from the
        // report buttons.
        if (d.n == 4 || (!kind_.dxcc && d.n == 1))
            toolbar_->addSeparator();
    }
    if (kind_.dxcc) {
        // The date range stands on the first toolbar, after its buttons.
        toolbar_->addSeparator();
        lower_ = new QLineEdit(toolbar_);
        lower_->setObjectName(QStringLiteral("txtLowerDate"));
        higher_ = new QLineEdit(toolbar_);
        higher_->setObjectName(QStringLiteral("txtHigherdate"));
        for (QLineEdit* box : {lower_, higher_}) {
            box->setToolTip(QStringLiteral("Enter Date in format DD MM YYYY"));
            // Wide enough for a DD/MM/YYYY date, with one digit and a margin to spare.
            box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
        }
        QAction* back = toolbar_->addAction(QStringLiteral("<"));
        back->setObjectName(QStringLiteral("cmdYearBack"));
        back->setToolTip(QStringLiteral("Advance Year"));
        toolbar_->addWidget(lower_);
        toolbar_->addWidget(higher_);
        QAction* forward = toolbar_->addAction(QStringLiteral(">"));
        forward->setObjectName(QStringLiteral("cmdYearForward"));
        forward->setToolTip(QStringLiteral("Advance Year"));
        QAction* reset = toolbar_->addAction(QStringLiteral("Reset"));
        reset->setObjectName(QStringLiteral("cmdReset"));
        year_ = new QComboBox(toolbar_);
        year_->setObjectName(QStringLiteral("cmbYear"));
        year_->setToolTip(QStringLiteral("Select Year Range"));
        year_->setMinimumContentsLength(5);
        toolbar_->addWidget(year_);
        // Moves one box by whole years; a box that does not read as a date is left as typed. For
        // example, 29 February 2020 moved one year becomes 28 February 2021 under QDate::addYears.
        const auto shift = [this](QLineEdit* box, int years) {
            const QDate d = bandReportDate(box->text());
            if (d.isValid())
                box->setText(bandReportDateText(d.addYears(years)));
        };
        // "<" moves only the lower date back a year, and ">" moves only the higher date forward;
        // the other box is left alone.
        connect(back, &QAction::triggered, this, [this, shift] { shift(lower_, -1); });
        connect(forward, &QAction::triggered, this, [this, shift] { shift(higher_, 1); });
        connect(reset, &QAction::triggered, this, &BandReportWindow::GetDates);
        // activated fires only on the operator's choice, not on GetDates' setCurrentIndex(-1).
        // Choosing 2019 sets the boxes to 1 January and 31 December 2019.
        connect(year_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
            const int y = year_->itemText(index).toInt();
            lower_->setText(bandReportDateText(QDate(y, 1, 1)));
            higher_->setText(bandReportDateText(QDate(y, 12, 31)));
        });
    }
    layout->addWidget(toolbar_);

    modes_ = buildModeToolbar(this);
    layout->addWidget(modes_);

    // The progress line exists only for DXCC; label_ and progress_ stay null for WAZ, which
    // generate checks before using them.
    if (kind_.dxcc) {
        auto* progressLine = new QHBoxLayout;
        label_ = new QLabel(QStringLiteral("Generating Data - PLEASE WAIT"), this);
        label_->setObjectName(QStringLiteral("Label1"));
        progress_ = new QProgressBar(this);
        progress_->setObjectName(QStringLiteral("ProgressBar1"));
        progress_->setTextVisible(false);
        progressLine->addStretch(1);
        progressLine->addWidget(label_);
        progressLine->addWidget(progress_);
        progressLine->addStretch(1);
        layout->addLayout(progressLine);
        label_->hide();
        progress_->hide();
    }

    model_ = new QStandardItemModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setModel(model_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setHighlightSections(false);
    // Minimum section sizes of 2 pixels let showReport make the DXCC spacer row only 50 twips
    // high.
    grid_->horizontalHeader()->setMinimumSectionSize(2);
    grid_->verticalHeader()->setMinimumSectionSize(2);
    // Only DXCC wires the grid clicks; the viewport's event filter catches right-button releases.
    if (kind_.dxcc) {
        connect(grid_, &QTableView::clicked, this, &BandReportWindow::gridClicked);
        // The first click of a double click has already emitted clicked and listed the QSOs. This
        // handler opens the chart, flags it for placing and restarts the same timer.
        connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
            openChart(i.row());
            chartToPlace_ = true;
            standClearLater();
        });
        grid_->viewport()->installEventFilter(this);
    }
    layout->addWidget(grid_, 1);
}

// Finds a toolbar button by its numbered object name; it returns null for a number the kind lacks,
// such as 6 on WAZ.
QAction* BandReportWindow::button(int n) const
{
    for (QAction* a : buttons_)
        if (a->objectName() == QStringLiteral("Toolbar1_Button%1").arg(n))
            return a;
    return nullptr;
}

QAction* BandReportWindow::modeButton(const QString& mode) const
{
    return modeToolbarButton(modes_, mode);
}

// DXCC reads the template under the program folder. WAZ asks the owner for its path; with no link
// the path is empty, which GetCountryData treats as a missing database.
QString BandReportWindow::registerFile() const
{
    if (kind_.dxcc)
        return ProgramFolder::path(QStringLiteral("TPL/DXCC.TPL"));
    return links_.registerPath ? links_.registerPath() : QString();
}

// The columns for the band list as it is now; the grid is emptied.
void BandReportWindow::setcolumns()
{
    setWindowTitle(kind_.name + QStringLiteral(" Band Report - Getting Data"));
    columns_ = bandReportColumns(userConfig().lists.BandList.items);
    // DXCC has four fixed columns (code, country, prefix and a narrow blank one), and WAZ has
    // three (zone, description and total), before the band columns.
    const int first = kind_.dxcc ? 4 : 3;
    // clear() also drops the header items, so every header is set afresh below.
    model_->clear();
    model_->setColumnCount(first + int(columns_.size()));
    const QStringList fixed = kind_.dxcc ? QStringList{QString(), QString(), QString(), QString()}
                                         : QStringList{QStringLiteral("ZONE"), QStringLiteral("Description"),
                                                       QStringLiteral("Total")};
    for (int c = 0; c < first; ++c)
        model_->setHorizontalHeaderItem(c, textItem(fixed[c]));
    if (!kind_.dxcc)
        model_->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (size_t i = 0; i < columns_.size(); ++i)
        model_->setHorizontalHeaderItem(first + int(i), textItem(columns_[i].header));
    const QList<int> widths = kind_.dxcc ? QList<int>{500, 2500, 500, 50} : QList<int>{550, 2730, 500};
    for (int c = 0; c < first; ++c)
        grid_->setColumnWidth(c, Twips::toPixels(widths[c]));
    for (int c = first; c < model_->columnCount(); ++c)
        grid_->setColumnWidth(c, Twips::toPixels(600));
    // The window takes the width of its columns, within the screen.
    const int gridTwips = 3950 + 600 * int(columns_.size()) + (kind_.dxcc ? 0 : 150);
    const QRect screen = (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const int width = qMin(Twips::toPixels(gridTwips + (kind_.dxcc ? 250 : 450)), screen.width() - 40);
    const int height = qMin(Twips::toPixels(kind_.designHeight), screen.height() - 80);
    // A shown report keeps the place and size the operator sees it at: a new
    // report over it neither moves nor resizes it.
    if (!isVisible() && !isMaximized() && !isMinimized()) {
        resize(qMax(width, minimumSizeHint().width()), height);
        // Placed kind_.left twips from the screen's left and 1000 twips below its top, bounded so
        // that it stays on the available screen.
        move(qBound(screen.left(), screen.left() + Twips::toPixels(kind_.left), screen.right() - this->width()),
             qBound(screen.top(), screen.top() + Twips::toPixels(1000), screen.bottom() - this->height() - 40));
    }
}

// The reference rows (entities of DXCC.TPL by the status filter, or the zones
// of WAZ.MDB); false when the database is missing (toolbar and grid disabled).
bool BandReportWindow::GetCountryData()
{
    const QString path = registerFile();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        setWindowTitle(kind_.missingCaption);
        toolbar_->setEnabled(false);
        grid_->setEnabled(false);
        return false;
    }
    // The busy cursor lasts until the function returns, covering the read and showReport.
    BusyCursor busy;
    ErrorTrap trap(kind_.objectName + (kind_.dxcc ? QStringLiteral("_Sub_GetData ") : QStringLiteral("_Sub_GetCountryData ")));
    // The database is opened and closed within the lambda; an error raised inside it makes run
    // return false and leaves its number and description on the trap.
    const bool ok = trap.run([&] {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        // The report and its generated flag are reset before the rows are read, so marks from an
        // earlier run never stay on a new set of rows.
        report_ = BandReport();
        generated_ = false;
        report_.rows = kind_.dxcc ? dxccReportRows(*db, statusFilter_, int(columns_.size()))
                                  : wazReportRows(*db, int(columns_.size()));
        // One empty total per band column, so that showReport writes a cell under every band
        // header.
        report_.bandTotals.assign(columns_.size(), QString());
    });
    if (!ok) {
        failed(trap.errorNumber(), trap.errorDescription(), trap.fullLabel());
        // A read error still returns true, since only a missing database returns false.
        return true;
    }
    showReport();
    if (kind_.dxcc) {
        model_->horizontalHeaderItem(1)->setText(QStringLiteral("DXCC Countries:-"));
        // For DXCC, the header shows how many entities matched the status filter.
        model_->horizontalHeaderItem(2)->setText(QString::number(report_.rows.size()));
    }
    return true;
}

// Two Jet error numbers get a repair prompt, and the first also opens File Maintenance when that
// link is given; every error then puts its description in the caption.
void BandReportWindow::failed(double number, const QString& description, const QString& label)
{
    const int n = int(number);
    if (n == JetError::TooFewParameters) {
        Prompter::instance().message(kind_.dxcc ? QStringLiteral("Your DXCC DATABASE NEEDS UPDATING TO NEW FORMAT\r\n"
                                                                 "Menu/File/Maintenance - UPDATE DXCC DATABASE")
                                                : QStringLiteral("Your WAZ DATABASE NEEDS REPLACING [CREATE ANCIOLARY SET]"));
        if (links_.openFileMaintenance)
            links_.openFileMaintenance();
    } else if (n == JetError::UnrecognizedFormat) {
        Prompter::instance().message(kind_.dxcc ? QStringLiteral("DXCC DATABASE MAY BE CORRUPT - REPAIR\r\n"
                                                                 "Menu/File/Maintenance/File Maintenance - REPAIR")
                                                : QStringLiteral("WAZ DATABASE MAY BE CORRUPT - REPAIR or REPLACE"));
    }
    // Whatever failed, the caption says so: an empty grid never reads as a report.
    setWindowTitle(QStringLiteral("An Error Occured in Processing your Log Data: ") + description);
    (void)label;
}

QStringList BandReportWindow::pressedModes() const
{
    return pressedModeButtons(modes_);
}

// The numbers match build's names. The DXCC buttons choose the entity status filter and the
// heading, WAZ has one unfiltered report, and any other number does nothing.
void BandReportWindow::Toolbar1_ButtonClick(int n)
{
    if (kind_.dxcc) {
        switch (n) {
        case 1:
            generate(QStringLiteral("DXCC"), QStringLiteral("Current DXCC Entites:-"));
            return;
        case 3:
            generate(QStringLiteral("DELETED"), QStringLiteral("Deleted DXCC Entites:-"));
            return;
        case 4:
            generate(QStringLiteral("*"), QStringLiteral("Current+Deleted DXCC Entites:-"));
            return;
        case 6:
            exportText();
            return;
        default:
            return;
        }
    }
    if (n == 1)
        generate(QString(), QString());
    else if (n == 3)
        exportText();
}

void BandReportWindow::generate(const QString& statusFilter, const QString& heading)
{
    QDate from, to;
    if (kind_.dxcc) {
        // The boxes are read as dates before anything is changed.
        if (!readReportDates(lower_, higher_, from, to))
            return;
        // The filter is kept in statusFilter_ because GetCountryData reads it for the rows and
        // showReport colours the names by it.
        statusFilter_ = statusFilter;
    }
    grid_->hide();
    // setcolumns and GetCountryData rebuild the columns from the current band list and the rows
    // from the register, so a changed band list or filter takes effect on each run.
    setcolumns();
    if (!GetCountryData())
        return;
    if (label_) {
        label_->setText(QStringLiteral("Drawing Band Matrix"));
        label_->show();
        // A range of 0 to 0 shows a busy bar with no known count.
        progress_->setRange(0, 0);
        progress_->show();
    }
    setWindowTitle(kind_.waitCaption);
    // Paints the caption and the progress line before the long read; user input is held back
    // meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    BusyCursor busy;
    ErrorTrap trap(kind_.objectName + QStringLiteral("_Sub_PopulateGrid "));
    const bool ok = trap.run([&] {
        const SqlCondition modes = bandReportModes(pressedModes());
        if (kind_.dxcc) {
            auto db = Database::open(links_.logDatabasePath, Database::Mode::ReadOnly);
            // fillDxccBandReport reads the template under the name "tpl", so it is attached to the
            // log connection under that name.
            db->attach(registerFile(), QStringLiteral("tpl"));
            fillDxccBandReport(*db, links_.logTable, statusFilter_, from, to, modes, columns_, report_);
        } else {
            auto db = Database::open(registerFile(), Database::Mode::ReadOnly);
            fillWazBandReport(*db, modes, columns_, report_);
        }
    });
    // The progress line hides and the grid returns whether or not the fill failed.
    if (label_) {
        label_->hide();
        progress_->hide();
    }
    grid_->show();
    if (!ok) {
        failed(trap.errorNumber(), trap.errorDescription(), trap.fullLabel());
        return;
    }
    // generated_ makes showReport write the total and grey the unworked rows.
    generated_ = true;
    showReport();
    if (kind_.dxcc)
        model_->horizontalHeaderItem(1)->setText(heading);
    setWindowTitle(QStringLiteral("Report Generated"));
}

// The grid from the report: the totals row, for the DXCC report a spacer row,
// then one row per entity or zone.
void BandReportWindow::showReport()
{
    // The band cells start at column first: 4 for DXCC and 3 for WAZ.
    const int first = kind_.dxcc ? 4 : 3;
    const int columns = model_->columnCount();
    model_->setRowCount(0);
    QList<QStandardItem*> totals;
    for (int c = 0; c < columns; ++c)
        totals << textItem(QString());
    totals[1]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // WAZ shows the total only when at least one zone was worked; DXCC shows it even when it is
    // zero.
    if (generated_ && (kind_.dxcc || report_.total > 0)) {
        totals[1]->setText(QStringLiteral("Total Worked:"));
        totals[2]->setText(QString::number(report_.total));
    }
    if (!kind_.dxcc) {
        QFont bold = totals[2]->font();
        bold.setBold(true);
        totals[2]->setFont(bold);
    }
    for (size_t i = 0; i < report_.bandTotals.size(); ++i)
        totals[first + int(i)]->setText(report_.bandTotals[i]);
    model_->appendRow(totals);
    if (kind_.dxcc) {
        QList<QStandardItem*> spacer;
        for (int c = 0; c < columns; ++c)
            spacer << textItem(QString());
        model_->appendRow(spacer);
    }
    // Names are yellow for current entities and for WAZ zones, and pink when the filter is DELETED
    // or "*".
    const unsigned nameColour = statusFilter_ == QLatin1String("DXCC") || !kind_.dxcc ? kYellow : kPink;
    for (const BandReportRow& r : report_.rows) {
        QList<QStandardItem*> items;
        items << textItem(r.key) << textItem(r.name, Qt::AlignLeft | Qt::AlignVCenter);
        if (kind_.dxcc) {
            // The prefix stands on the country name's line: rows are taller
            // than their text, so it is centred as the name is.
            items << textItem(r.prefix, Qt::AlignLeft | Qt::AlignVCenter) << textItem(QString());
            items[1]->setBackground(colourFromWindowsNumber(nameColour));
            items[2]->setBackground(colourFromWindowsNumber(nameColour));
            items[3]->setBackground(colourFromWindowsNumber(kWhite));
        } else {
            QFont bold = items[0]->font();
            bold.setBold(true);
            items[0]->setFont(bold);
            // The WAZ Total column is left empty on every zone row.
            items << textItem(QString(), Qt::AlignLeft | Qt::AlignBottom);
        }
        // A "W" mark is black on yellow, and any other mark ("C" or "V") is red on the confirmed
        // colour; an empty mark keeps the default colours.
        for (const QString& mark : r.marks) {
            QStandardItem* cell = textItem(mark);
            if (!mark.isEmpty()) {
                const bool confirmed = mark != QLatin1String("W");
                cell->setBackground(colourFromWindowsNumber(confirmed ? kConfirmed : kYellow));
                cell->setForeground(confirmed ? QColor(255, 0, 0) : QColor(Qt::black));
            }
            items << cell;
        }
        // An entity without a QSO in the range is greyed, once a report ran.
        if (kind_.dxcc && generated_ && !r.worked)
            for (QStandardItem* item : items)
                item->setBackground(colourFromWindowsNumber(kGrey));
        model_->appendRow(items);
    }
    // Row 0 is the totals row; the DXCC spacer row 1 is made 50 twips high.
    grid_->setRowHeight(0, Twips::toPixels(270));
    if (kind_.dxcc)
        grid_->setRowHeight(1, Twips::toPixels(50));
    // A text longer than its designed column (a long country name, a heading)
    // still shows whole; narrower texts keep the designed width.
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int designed = grid_->columnWidth(c);
        grid_->resizeColumnToContents(c);
        if (grid_->columnWidth(c) < designed)
            grid_->setColumnWidth(c, designed);
    }
}

// Tells the operator where the file is saved, then shows the message that SaveasCSV returns for
// the grid's model.
void BandReportWindow::exportText()
{
    Prompter::instance().message(QStringLiteral("EXPORTING DATA AS CSV delimited text file\r\nFile is saved in ")
                                 + ProgramFolder::shown(QStringLiteral("Output")) + QStringLiteral(" folder as '")
                                 + kind_.exportName + QStringLiteral(".txt'"));
    Prompter::instance().message(SaveasCSV(*model_, kind_.exportName));
}

// Searches column 0 from the first reference row, which comes after the totals row and, for DXCC,
// the spacer row. It returns -1 when no row has that key.
int BandReportWindow::rowOfKey(const QString& key) const
{
    const int first = kind_.dxcc ? 2 : 1;
    for (int r = first; r < model_->rowCount(); ++r)
        if (model_->item(r, 0) && model_->item(r, 0)->text() == key)
            return r;
    return -1;
}

// Lists the clicked entity's QSOs on the search page. A band column (4 and on) limits them to that
// band's range; any other column gives all bands.
void BandReportWindow::gridClicked(const QModelIndex& index)
{
    // Nothing is listed without a log table to search.
    if (links_.logTable.isEmpty() || !index.isValid())
        return;
    const QString code = model_->item(index.row(), 0) ? model_->item(index.row(), 0)->text() : QString();
    bool numeric = false;
    const qlonglong number = code.toLongLong(&numeric);
    // The totals and spacer rows name no entity: they list nothing.
    if (!numeric)
        return;
    const QString country = model_->item(index.row(), 1)->text();
    LogQuery q;
    q.sql = selectFromLog() + QStringLiteral(" WHERE Code = ?");
    q.binds << number;
    if (index.column() >= 4) {
        // Band column 4 is columns_[0]; a click in column 6, for example, uses the third band's
        // low and high limits.
        const BandReportColumn& c = columns_[size_t(index.column() - 4)];
        q.sql += QStringLiteral(" AND Band BETWEEN ? AND ?");
        q.binds << c.low << c.high;
        q.title = country + QStringLiteral(" on ") + c.header;
    } else {
        q.title = country + QStringLiteral(" on All Bands");
    }
    q.sql += QStringLiteral(" ORDER BY Band, Callsign");
    // The report then moves once no double click can follow.
    SearchLogFast(q, QString(), false);
    standClearLater();
}

// Once no double click can follow (the window must not move from under the
// pointer between its clicks), the report stands clear of what it listed.
void BandReportWindow::standClearLater()
{
    if (!clearOfList_) {
        // One timer, made on first use; because each click restarts it, only the last click's
        // timeout fires.
        clearOfList_ = new QTimer(this);
        clearOfList_->setSingleShot(true);
        connect(clearOfList_, &QTimer::timeout, this, &BandReportWindow::standClearOfListedQsos);
    }
    // With a 500 ms double-click interval, the timer fires 600 ms after the last click.
    clearOfList_->start(QApplication::doubleClickInterval() + 100);
}

namespace {

// The search page's caption and its first three columns shown (Callsign,
// Date, STime): where the operator reads which QSOs were found.
QRect listHead(const SearchPage* page)
{
    // The rect is empty when the page is hidden or has no grid; the page's parent is the subwindow
    // whose caption is included.
    const QWidget* sub = page && page->isVisible() ? page->parentWidget() : nullptr;
    const QTableView* grid = page ? page->SearchGrid() : nullptr;
    if (!sub || !grid)
        return QRect();
    const QRect r = screenRect(sub);
    const QHeaderView* header = grid->horizontalHeader();
    int right = r.right();
    int shown = 0;
    // Walks the sections in visual order and skips hidden ones, so the right edge is that of the
    // third shown column, or of the last one when fewer show.
    for (int v = 0; v < header->count() && shown < 3; ++v)
        if (const int c = header->logicalIndex(v); !header->isSectionHidden(c)) {
            ++shown;
            right = grid->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(c) + header->sectionSize(c), 0)).x();
        }
    // Clipped to the subwindow, so a column that extends past its right edge ends there.
    return QRect(r.topLeft(), QPoint(std::min(right, r.right()), r.bottom())).intersected(r);
}

} // namespace

void BandReportWindow::standClearOfListedQsos()
{
    // Runs from the timer; only a shown report in its normal state inside a LogMdi frame is moved.
    auto* frame = qobject_cast<LogMdi*>(parentWidget());
    if (!frame || !isVisible() || isMaximized() || isMinimized())
        return;
    // Inside the frame's area, off its menu bar and toolbar.
    standClearOf(this, listHead(frame->searchPage()), clientArea(frame));
    // chartToPlace_ is cleared as it is read, so a later single click does not move the chart
    // again.
    if (std::exchange(chartToPlace_, false))
        placeChartClearOfListedQsos();
}

// The country chart a double click opened over the QSOs it listed: once
// framed, off the search page's caption and first columns, over as little of
// the entry window's boxes and of this report as it can, inside the frame's
// area; shrunk where it must.
void BandReportWindow::placeChartClearOfListedQsos()
{
    auto* frame = qobject_cast<LogMdi*>(parentWidget());
    // The chart is looked up as a direct child of the frame named frmDXCCGraph.
    QWidget* chart = frame ? frame->findChild<QWidget*>(QStringLiteral("frmDXCCGraph"), Qt::FindDirectChildrenOnly) : nullptr;
    if (!chart || !chart->isWindow() || !chart->isVisible() || chart->isMaximized() || chart->isMinimized())
        return;
    // The placing waits until the chart is framed. The guarded pointers let the callback return
    // quietly if the report or the chart is gone by then.
    onceFramed(chart, [report = QPointer<BandReportWindow>(this), chart = QPointer<QWidget>(chart)] {
        auto* frame = report ? qobject_cast<LogMdi*>(report->parentWidget()) : nullptr;
        if (!frame || !chart || !chart->isVisible())
            return;
        QList<QRect> inSight;
        if (report->links_.entryBoxes)
            inSight << report->links_.entryBoxes();
        // The areas to cover as little as possible: the entry window's boxes when that link is
        // given, and this report when it is shown.
        if (report->isVisible())
            inSight << outerRect(report);
        placeHidingLeast(chart, listHead(frame->searchPage()), inSight, clientArea(frame));
    });
}

void BandReportWindow::openChart(int modelRow)
{
    // Rows with an empty code, such as the totals and spacer rows, open no chart.
    QStandardItem* code = model_->item(modelRow, 0);
    if (!code || code->text().isEmpty())
        return;
    openEntityChart(code->text(), model_->item(modelRow, 1)->text());
}

bool BandReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A right-button release on the grid opens the row's chart; the release is consumed even off
    // any cell, so the view does not handle it.
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton) {
            const QModelIndex index = grid_->indexAt(e->position().toPoint());
            if (index.isValid())
                openChart(index.row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The years of the log: from its first QSO's year (1945 without one) to now.
void BandReportWindow::GetDates()
{
    int first = 1945;
    ErrorTrap trap(kind_.objectName + QStringLiteral("_Sub_GetDates "));
    trap.run([&] {
        if (links_.logDatabasePath.isEmpty() || links_.logTable.isEmpty())
            return;
        auto db = Database::open(links_.logDatabasePath, Database::Mode::ReadOnly);
        // The first QSO with a date: a QSO without one names no year.
        const QVariant d = db->scalar(QStringLiteral("SELECT MIN(Date) FROM ") + Database::quoteIdentifier(links_.logTable)
                                      + QStringLiteral(" WHERE Date >= '0001-01-01'"));
        // Reads the first ten characters in ISO form; for example, 2003-07-14T12:00:00 gives the
        // year 2003.
        const QDate date = QDate::fromString(d.toString().left(10), Qt::ISODate);
        if (date.isValid())
            first = date.year();
    });
    const int now = Clock::nowLocal().date().year();
    lower_->setText(bandReportDateText(QDate(first, 1, 1)));
    higher_->setText(bandReportDateText(QDate(now, 12, 31)));
    year_->clear();
    for (int y = first; y <= now; ++y)
        year_->addItem(QString::number(y));
    // No year is shown as chosen, so the boxes hold the log's whole range.
    year_->setCurrentIndex(-1);
}

void BandReportWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the help page of this kind.
    if (event->key() == Qt::Key_F1) {
        getHelp(kind_.helpPage);
        return;
    }
    QWidget::keyPressEvent(event);
}

void BandReportWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // unloaded is emitted only when the close was accepted, after the base handler has accepted
    // it.
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv

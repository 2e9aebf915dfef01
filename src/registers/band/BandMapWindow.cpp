/*
 * Shows the band chart as a grid of two rows per band, worked then confirmed. Its columns hold the
 * band label, the row kind, the all-mode total and each mode of the operator's list. The
 * constructor builds the toolbar and grid, lays out the band list set and fills it, and each
 * layout button repeats that pair. setupMapDisplay rebuilds the empty grid from set_, and Getdata
 * reads the register and writes counts into it, so Getdata must follow a setup for the same set.
 * Export and print work on whatever the grid holds.
 */
#include "registers/band/BandMapWindow.h"

#include "convert/DecimalText.h"
#include "convert/SystemHelp.h"
#include "convert/WindowGrid.h"
#include "mainwindow/GridOutput.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/WindowsColour.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "registers/print/FlexGridPrint.h"
#include "registers/ToolbarButtons.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

// Buttons 1 to 4 carry a layout name and switch the band set; Export and Print carry none and are
// handled by number in Toolbar1_ButtonClick.
const ToolbarButtonDef kBandMapButtons[] = {
    {1, "Band List", "Default Band List", "QuorvaneBandList"}, {2, "5 Band", "5 Band DXCC", "5BandDXCC"},
    {3, "9 Band", "9 Band DXCC", "9BandDXCC"},                 {4, "VHF", "VHF and up", "VHFDXCC"},
    {6, "Export", "Export", nullptr},                          {7, "Print", "Print", nullptr},
};

QStandardItem* centredItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

BandMapWindow::BandMapWindow(Links links, QWidget* parent)
    : QWidget(parent)
    , links_(std::move(links))
{
    setObjectName(QStringLiteral("frmBandMap"));
    auto* layout = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    for (const ToolbarButtonDef& b : kBandMapButtons) {
        if (b.n == 6)
            toolbar_->addSeparator();
        QAction* a = addToolbarButton(toolbar_, b);
        // Each action passes its own number, captured by value, to the shared click handler.
        connect(a, &QAction::triggered, this, [this, n = b.n] { Toolbar1_ButtonClick(n); });
        buttons_ << a;
    }
    layout->addWidget(toolbar_);
    model_ = new QStandardItemModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);
    setWindowTitle(QStringLiteral("DXCC BAND MAP ") + userConfig().identity.OperatorCallsign);
    setupMapDisplay(QStringLiteral("QuorvaneBandList"));
    Getdata();
}

BandMapWindow::~BandMapWindow() = default;

// Finds a toolbar action by the object name Toolbar1_Button followed by the number, or returns
// null when no action has that name.
QAction* BandMapWindow::button(int n) const
{
    for (QAction* a : buttons_)
        if (a->objectName() == QStringLiteral("Toolbar1_Button%1").arg(n))
            return a;
    return nullptr;
}

void BandMapWindow::Toolbar1_ButtonClick(int n)
{
    // A button with a layout rebuilds the grid for that set and reloads its counts. A number with
    // no layout that is neither 6 nor 7 does nothing.
    for (const ToolbarButtonDef& b : kBandMapButtons)
        if (b.n == n && b.layout) {
            setupMapDisplay(QString::fromLatin1(b.layout));
            Getdata();
            return;
        }
    if (n == 6) {
        Prompter::instance().message(QStringLiteral("EXPORTING DATA AS CSV delimited text file\r\nFile is saved in ")
                                     + ProgramFolder::shown(QStringLiteral("Output"))
                                     + QStringLiteral(" folder as 'Bandmap.txt'"));
        Prompter::instance().message(SaveasCSV(*model_, QStringLiteral("Bandmap")));
    } else if (n == 7) {
        setGridTag(grid_, model_->rowCount() + 1);
        FlexGridPrint job(QStringLiteral("Bandmap"));
        job.PrintFlexHeader(grid_, QStringLiteral("Quorvane DXCC Band Map  ")
                                       + QLocale().toString(QDate::currentDate(), QLocale::LongFormat)
                                       + QStringLiteral("\r\n\r\n") + windowTitle());
        job.PrintFlexGrid(grid_);
    }
}

void BandMapWindow::setupMapDisplay(const QString& layout)
{
    ErrorTrap trap(QStringLiteral("frmBandMap_Sub_SetUpDisplay "));
    trap.run([&] {
        const QStringList modes = userConfig().lists.ModeList.items;
        set_ = bandMapSet(layout, userConfig().lists.BandList.items, !UsesDecimalPoint());
        model_->clear();
        // Three leading columns (MHz, W - C, TOTAL) precede one per mode. With modes CW and SSB
        // the grid has five columns, and the counts grid's column k lands in grid column k + 2.
        model_->setColumnCount(int(modes.size()) + 3);
        QStringList headers{QStringLiteral("MHz"), QStringLiteral("W - C"), QStringLiteral("TOTAL")};
        headers += modes;
        for (int c = 0; c < headers.size(); ++c)
            model_->setHorizontalHeaderItem(c, centredItem(headers[c]));
        const QColor shade = colourFromWindowsNumber(12632319);
        // Each band gives a W row at 2b and a C row at 2b + 1, the pair Getdata writes to; the
        // count cells start empty and C rows take the shade.
        for (const QString& label : set_.labels) {
            for (const char* kind : {"W", "C"}) {
                QList<QStandardItem*> row{centredItem(label), centredItem(QString::fromLatin1(kind))};
                for (int c = 2; c < headers.size(); ++c) {
                    QStandardItem* item = centredItem(QString());
                    if (kind[0] == 'C')
                        item->setBackground(shade);
                    row << item;
                }
                model_->appendRow(row);
            }
        }
        for (int c = 0; c < model_->columnCount(); ++c)
            grid_->setColumnWidth(c, qMax(Twips::toPixels(700), grid_->horizontalHeader()->sectionSizeHint(c)));
        const int rowHeight = grid_->verticalHeader()->defaultSectionSize();
        // The minimum size covers all columns and rows plus frame and a margin, capped at 1100 by
        // 520 pixels and never below 240 by 80.
        const int width = qMin(grid_->horizontalHeader()->length() + 2 * grid_->frameWidth() + 24, 1100);
        const int height = qMin(grid_->horizontalHeader()->height() + rowHeight * model_->rowCount() + 2 * grid_->frameWidth() + 4, 520);
        grid_->setMinimumSize(qMax(width, 240), qMax(height, 80));
    });
}

void BandMapWindow::Getdata()
{
    // Without a link, with an empty path or with a missing file, Getdata leaves the grid and
    // caption as they are.
    const QString path = links_.registerPath ? links_.registerPath() : QString();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The trap label names the set by the layout's first character; VHF and any unrecognised
    // layout both take the V label.
    const QString label = set_.layout.startsWith(QLatin1Char('Q'), Qt::CaseInsensitive) ? QStringLiteral("_Sub_GetDataW ")
        : set_.layout.startsWith(QLatin1Char('5')) ? QStringLiteral("_Sub_GetData5 ")
        : set_.layout.startsWith(QLatin1Char('9')) ? QStringLiteral("_Sub_GetData9 ")
                                                   : QStringLiteral("_Sub_GetDataV ");
    ErrorTrap trap(QStringLiteral("frmBandMap") + label);
    const bool ok = trap.run([&] {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        const QStringList modes = userConfig().lists.ModeList.items;
        const BandMapCounts counts = countBandMap(*db, set_, modes);
        // The caption joins the callsign, the set's caption word and both totals. The 9-band set
        // with 120 worked and 95 confirmed gives <call>: 9 BAND DXCC WKD: 120   CFMD: 95.
        setWindowTitle(userConfig().identity.OperatorCallsign + set_.captionWord + QString::number(counts.worked)
                       + QStringLiteral("   CFMD: ") + QString::number(counts.confirmed));
        for (size_t b = 0; b < counts.workedCells.size(); ++b)
            for (size_t k = 0; k < counts.workedCells[b].size(); ++k) {
                // Counts grid row b and column k go to grid column k + 2, in row 2b for worked and
                // row 2b + 1 for confirmed.
                model_->item(int(2 * b), int(k) + 2)->setText(QString::number(counts.workedCells[b][k]));
                model_->item(int(2 * b + 1), int(k) + 2)->setText(QString::number(counts.confirmedCells[b][k]));
            }
    });
    // The wait cursor is restored whether or not the read succeeded.
    QApplication::restoreOverrideCursor();
    if (ok)
        return;
    // The too-few-parameters error gets the update advice first. Any failure then sets the error
    // caption and opens File Maintenance when that link is set.
    if (int(trap.errorNumber()) == JetError::TooFewParameters)
        Prompter::instance().message(QStringLiteral("Your DXCC DATABASE NEEDS UPDATING TO NEW FORMAT\r\n"
                                                    "Menu/File/Maintenance - UPDATE DXCC DATABASE"));
    // The figures so far stay; the caption says the register could not be read.
    setWindowTitle(QStringLiteral("DXCC BAND MAP - DXCC.MDB NOT READABLE: ") + trap.errorDescription());
    if (links_.openFileMaintenance)
        links_.openFileMaintenance();
}

void BandMapWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_dxcc_bandmap.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void BandMapWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The unloaded signal goes out only when the close was accepted.
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv

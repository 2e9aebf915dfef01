/*
 * Shows the grid locator summary: a toolbar with six buttons and a row-height spin box above a
 * frame that holds the title label and a table over a QStandardItemModel. setupMapDisplay rebuilds
 * the model's rows and columns from the band list, the mode list, the band filter buttons and
 * ShowConfirmed. Getdata then writes counts into those existing items by row and column, so every
 * change that alters the layout calls the two in that order. The export, print and bitmap buttons
 * use the grid as it stands and rebuild nothing.
 */
#include "registers/vhf/VhfSummaryWindow.h"

#include "callsign/LocatorStation.h"
#include "convert/SystemHelp.h"
#include "mainwindow/GridOutput.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "platform/WindowsColour.h"
#include "platform/db/Database.h"
#include "registers/print/FlexGridPrint.h"
#include "registers/ToolbarButtons.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

// The click handler and bandFilter read the checked state of buttons 1, 5 and 6, the three defined
// with the extra true flag.
const ToolbarButtonDef kSummaryButtons[] = {
    {1, "Show Confirmed", "Show Confirmed", nullptr, true}, {2, "Save bitmap", "Save bitmap"},
    {3, "Export", "Export"},                                {4, "Print", "Print"},
    {5, "VHF ONLY", "VHF ONLY", nullptr, true},             {6, "HF ONLY", "HF ONLY", nullptr, true},
};

// Every summary cell is read-only and centred at the top; bold marks the band name and the first
// count cell of a band's W row, and the TOTAL heading.
QStandardItem* summaryItem(const QString& text, bool bold)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont f = item->font();
    f.setBold(bold);
    item->setFont(f);
    return item;
}

} // namespace

VhfSummaryWindow::VhfSummaryWindow(Links links, QWidget* parent) : QWidget(parent), links_(std::move(links))
{
    setObjectName(QStringLiteral("frmVHFGridMap"));
    setWindowTitle(QStringLiteral("GRID LOCATOR SUMMARY ") + userConfig().identity.OperatorCallsign);
    auto* layout = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolbarButtonDef& b : kSummaryButtons) {
        QAction* a = addToolbarButton(toolbar_, b);
        // Each action passes its own button number, captured by value, to Toolbar1_ButtonClick.
        connect(a, &QAction::triggered, this, [this, n = b.n] { Toolbar1_ButtonClick(n); });
        buttons_ << a;
    }
    upDown_ = new QSpinBox(this);
    upDown_->setObjectName(QStringLiteral("UpDown1"));
    upDown_->setToolTip(QStringLiteral("Increase/Decrease Row Height"));
    // The range and step match stepRowHeight's bounds of 240 to 520 twips in steps of 20.
    upDown_->setRange(240, 520);
    upDown_->setSingleStep(20);
    upDown_->setValue(SummaryRowHeight);
    upDown_->setKeyboardTracking(false);
    // With keyboard tracking off, a typed value arrives once, on commit. Any change moves only one
    // step, so typing 400 from 300 gives 320, and stepRowHeight then sets the box back to 320.
    connect(upDown_, &QSpinBox::valueChanged, this, [this](int v) {
        if (v == SummaryRowHeight)
            return;
        stepRowHeight(v > SummaryRowHeight ? 1 : -1);
    });
    toolbar_->addWidget(upDown_);
    layout->addWidget(toolbar_);

    picture_ = new QFrame(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    auto* inner = new QVBoxLayout(picture_);
    title_ = new QLabel(picture_);
    title_->setObjectName(QStringLiteral("txtTitle"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setAutoFillBackground(true);
    inner->addWidget(title_);
    model_ = new QStandardItemModel(this);
    grid_ = new QTableView(picture_);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    inner->addWidget(grid_, 1);
    layout->addWidget(picture_, 1);

    setupMapDisplay();
    Getdata();
}

VhfSummaryWindow::~VhfSummaryWindow() = default;

QAction* VhfSummaryWindow::button(int n) const
{
    // Buttons are found by the object name "Toolbar1_Button<n>"; the result is null when no action
    // has that name.
    for (QAction* a : buttons_)
        if (a->objectName() == QStringLiteral("Toolbar1_Button%1").arg(n))
            return a;
    return nullptr;
}

SummaryBandFilter VhfSummaryWindow::bandFilter() const
{
    if (button(5)->isChecked())
        return SummaryBandFilter::VhfOnly;
    if (button(6)->isChecked())
        return SummaryBandFilter::HfOnly;
    return SummaryBandFilter::All;
}

void VhfSummaryWindow::stepRowHeight(int direction)
{
    // The bounds let 500 step up to 520 and 260 down to 240 but no further: at 520, another +1
    // leaves 520.
    if (direction > 0 && SummaryRowHeight <= 500)
        SummaryRowHeight += 20;
    else if (direction < 0 && SummaryRowHeight >= 260)
        SummaryRowHeight -= 20;
    {
        // Blocking signals keeps setValue from re-entering the valueChanged handler.
        const QSignalBlocker block(upDown_);
        upDown_->setValue(SummaryRowHeight);
    }
    // The model is cleared and rebuilt for the new height, so the counts must be fetched again.
    setupMapDisplay();
    Getdata();
}

void VhfSummaryWindow::Toolbar1_ButtonClick(int n)
{
    switch (n) {
    case 1:
        // A checkable action has already toggled when triggered fires, so isChecked gives the new
        // state.
        ShowConfirmed = button(1)->isChecked();
        break;
    case 2:
        SaveToPicture();
        return;
    case 3:
        setGridTag(grid_, model_->rowCount() + 1);
        PrintFlextoFile(grid_, QStringLiteral("BandMap of ") + userConfig().identity.OperatorCallsign);
        return;
    case 4: {
        setGridTag(grid_, model_->rowCount() + 1);
        FlexGridPrint job(QStringLiteral("GridLocatorSummary"));
        job.PrintFlexHeader(grid_, QStringLiteral("Quorvane DXCC Band Map  ")
                                       + QLocale().toString(QDate::currentDate(), QLocale::LongFormat)
                                       + QStringLiteral("\r\n\r\n") + windowTitle());
        job.PrintFlexGrid(grid_);
        return;
    }
    case 5:
        // Checking one band filter unchecks the other; with both unchecked, every band is shown.
        if (button(5)->isChecked())
            button(6)->setChecked(false);
        break;
    case 6:
        if (button(6)->isChecked())
            button(5)->setChecked(false);
        break;
    default:
        return;
    }
    setupMapDisplay();
    Getdata();
}

void VhfSummaryWindow::setupMapDisplay()
{
    ErrorTrap trap(QStringLiteral("frmVHFGridMap_Sub_SetUpDisplay"));
    trap.run([&] {
        const QStringList modes = userConfig().lists.ModeList.items;
        // The band list is made afresh for every layout: a filter that passes
        // no band shows none, not the bands of the layout before.
        const SummaryBands set = summaryBands(userConfig().lists.BandList.items, bandFilter());
        SummaryBands_ = set.bands;
        const StationPosition& st = stationPosition();
        title_->setText(set.titlePrefix + userConfig().identity.OperatorCallsign + QStringLiteral("  -  ") + st.StationLocator);
        // a is the first count column: with ShowConfirmed, column 0 is MHz, 1 is "W - C" and 2 is
        // TOTAL; otherwise TOTAL is column 1. With three modes and ShowConfirmed that makes 2 + 3
        // + 1 = 6 columns.
        const int a = ShowConfirmed ? 2 : 1;
        model_->clear();
        model_->setColumnCount(a + int(modes.size()) + 1);
        QStringList headers{QStringLiteral("MHz")};
        if (ShowConfirmed)
            headers << QStringLiteral("W - C");
        headers << QStringLiteral("TOTAL");
        headers += modes;
        for (int c = 0; c < headers.size(); ++c)
            model_->setHorizontalHeaderItem(c, summaryItem(headers[c], headers[c] == QLatin1String("TOTAL")));
        // This is the same Windows colour number as GridSquareMap::LightRed.
        const QColor shade = colourFromWindowsNumber(12632319);
        int row = 0;
        for (const QString& band : SummaryBands_) {
            const int kinds = ShowConfirmed ? 2 : 1;
            for (int k = 0; k < kinds; ++k) {
                ++row;   // the grid's row number, the heading row being 0
                QList<QStandardItem*> items{summaryItem(band, k == 0)};
                if (ShowConfirmed) {
                    QStandardItem* wc = summaryItem(k == 0 ? QStringLiteral("W") : QStringLiteral("C"), k == 0);
                    if (k == 1)
                        wc->setBackground(grid_->palette().color(QPalette::Button));
                    items << wc;
                }
                for (int c = a; c < int(headers.size()); ++c) {
                    QStandardItem* item = summaryItem(QString(), c == a && k == 0);
                    // Only count cells are shaded, on even grid rows. Without confirmed rows that
                    // is every second band; with them it is every C row, since band b's W row is
                    // 2b + 1 and its C row 2b + 2.
                    if (row % 2 == 0)
                        item->setBackground(shade);
                    items << item;
                }
                model_->appendRow(items);
            }
        }
        const int rowHeight = Twips::toPixels(SummaryRowHeight);
        grid_->verticalHeader()->setMinimumSectionSize(qMin(rowHeight, grid_->fontMetrics().height()));
        // Rows take the spin box's height in pixels, but never less than the font height plus 2,
        // so text fits.
        grid_->verticalHeader()->setDefaultSectionSize(qMax(rowHeight, grid_->fontMetrics().height() + 2));
        for (int c = 0; c < model_->columnCount(); ++c)
            grid_->setColumnWidth(c, qMax(Twips::toPixels(700), grid_->horizontalHeader()->sectionSizeHint(c)));
        const int width = grid_->horizontalHeader()->length() + 2 * grid_->frameWidth() + 4;
        const int height = grid_->horizontalHeader()->height() + grid_->verticalHeader()->defaultSectionSize() * model_->rowCount()
            + 2 * grid_->frameWidth() + 4;
        // The grid asks for its full size, but only within 240 to 1100 pixels wide and 60 to 560
        // high, so a long band or mode list scrolls instead of growing the window without bound.
        grid_->setMinimumSize(qMin(qMax(width, 240), 1100), qMin(qMax(height, 60), 560));
        title_->setMinimumWidth(qMin(width, 1100));
    });
}

void VhfSummaryWindow::Getdata()
{
    const QString path = links_.registerPath ? links_.registerPath() : QString();
    // Without a register file there is no query and no busy cursor, and the count cells stay
    // empty.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    ErrorTrap trap(QStringLiteral("frmVHFGridMap_Sub_GetData"));
    trap.run([&] {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        // The modes are read again here. item() returns null for a column beyond the model, so if
        // the mode list has grown since the layout, only the extra cells are lost.
        const QStringList modes = userConfig().lists.ModeList.items;
        const SummaryCounts counts = countSummary(*db, SummaryBands_, modes, ShowConfirmed);
        const int a = ShowConfirmed ? 2 : 1;
        for (size_t b = 0; b < counts.worked.size(); ++b) {
            // With confirmed rows, band b writes its W row at 2b and its C row at 2b + 1, so band
            // 1 fills rows 2 and 3. Index k = 0 falls under TOTAL, and k = 1 onward under the
            // modes.
            const int r = ShowConfirmed ? int(2 * b) : int(b);
            for (size_t k = 0; k < counts.worked[b].size(); ++k) {
                if (QStandardItem* item = model_->item(r, a + int(k)))
                    item->setText(summaryCell(counts.worked[b][k]));
                if (ShowConfirmed && b < counts.confirmed.size())
                    if (QStandardItem* item = model_->item(r + 1, a + int(k)))
                        item->setText(summaryCell(counts.confirmed[b][k]));
            }
        }
    });
    QApplication::restoreOverrideCursor();
}

void VhfSummaryWindow::SaveToPicture()
{
    ErrorTrap trap(QStringLiteral("frmVHFGridMap_Sub_SaveToPicture "));
    trap.run([&] {
        // Only the frame is grabbed, so the bitmap holds the title and the grid but not the
        // toolbar.
        const QPixmap picture = picture_->grab();
        const QString proposed = ProgramFolder::path(QStringLiteral("Output")) + QStringLiteral("/VHFLocatorImage.BMP");
        const QString path = Prompter::instance().saveFile(QStringLiteral("Save Grid Locator Summary As Bitmap (.BMP) file"),
                                                           QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("BMP"), proposed);
        if (path.isEmpty())
            return;
        // An empty path saves nothing; otherwise the folder is created first, so the file can be
        // saved into a new one.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!picture.save(path, "BMP"))
            throw QvError(75, QStringLiteral("Path/File access error: ") + path);
    });
    if (trap.failed())
        Prompter::instance().message(QString::number(int(trap.errorNumber())) + QStringLiteral("  ") + trap.errorDescription());
}

void VhfSummaryWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // F1 opens this window's help page and is not passed on.
        getHelp(QStringLiteral("hlp_dxcc_bandmap.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void VhfSummaryWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // unloaded is emitted only when the close was accepted, after the base handler has run.
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv

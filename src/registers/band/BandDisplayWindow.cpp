/*
 * Shows one entity's band status as a grid window of fixed size. The constructor builds the grid
 * and lays out the rows and columns for the chosen option through setupMapDisplay. It then puts
 * the window where it was last closed and shows a blank grid through GetdataBandDisplay(0). Each
 * later GetdataBandDisplay call clears the marks, reads DXCC.MDB through fillBandDisplay and
 * paints the cells, while fitCaption keeps the window wide enough for its title. A click on a cell
 * searches the open log for that entity's QSOs on the cell's band and mode, and closing the window
 * stores its frame position and emits unloaded.
 */
#include "registers/band/BandDisplayWindow.h"

#include "platform/CaptionRoom.h"

#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "convert/SystemHelp.h"
#include "entry/EntryContext.h"
#include "entry/search/LogQuery.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/WindowsColour.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "registers/band/BandDisplayGrid.h"
#include "platform/PlaceBeside.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QTableWidget>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace qv {

namespace {

// The settings section holding the window's last position, kept in twips.
const QString kBandDisplaySection = QStringLiteral("WINDOWPOSITION");

double storedTwips(const QString& key, double fallback)
{
    // A missing or unreadable value gives the fallback, so the first opening uses the defaults the
    // constructor passes.
    const std::optional<double> v = ReadDecimal(GetINIValue(key, kBandDisplaySection));
    return v ? *v : fallback;
}

QTableWidgetItem* gridCell(QTableWidget* grid, int row, int column)
{
    // A cell is made on first use, centred at the top and not editable. Later calls reuse the same
    // item, so its text and colour stay until overwritten.
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    }
    return item;
}

} // namespace

BandDisplayWindow::BandDisplayWindow(int bandDisplayMode, Links links, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::Tool)
    , links_(std::move(links))
{
    setObjectName(QStringLiteral("frmBandDisplay"));
    // The window frees itself once closed, and closeEvent emits unloaded just before this.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 3, 2, 2);
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(grid_, &QTableWidget::cellClicked, this, &BandDisplayWindow::gridClicked);
    layout->addWidget(grid_, 0, Qt::AlignLeft | Qt::AlignTop);

    setWindowTitle(QStringLiteral("DXCC BAND DISPLAY"));
    // The modes are read once, before setupMapDisplay, which empties them for an option outside
    // the known range.
    modes_ = userConfig().lists.ModeList.items;
    setupMapDisplay(bandDisplayMode);
    // The stored place is the frame's corner, title bar included, as the
    // rig windows keep theirs: read back the same whether or not the window
    // manager has framed the window yet.
    moveFrameTo(this, QPoint(Twips::toPixels(storedTwips(QStringLiteral("BandDisp_Left"), 250)),
                             Twips::toPixels(storedTwips(QStringLiteral("BandDisp_Top"), 6000))));
    // Code 0 names no entity: when the register exists this only clears the marks and sets the
    // caption "W/C: DXCC".
    GetdataBandDisplay(0);
    fitCaption();
}

BandDisplayWindow::~BandDisplayWindow() = default;

void BandDisplayWindow::setupMapDisplay(int option)
{
    ErrorTrap trap(QStringLiteral("frmBandDisplay_Sub_SetUpDisplay "));
    trap.run([&] {
        const bool comma = !UsesDecimalPoint();
        bands_ = bandDisplayBands(option, userConfig().lists.BandList.items, comma);
        // An option outside 0 to 8 leaves no modes either, so the grid shrinks to the MHz corner
        // cell alone. Option 1 with an empty band list keeps its mode columns.
        if (bands_.isEmpty() && (option < 0 || option >= BandDisplayOptions))
            modes_.clear();
        const int m = int(bands_.size());
        const int n = int(modes_.size());
        // One extra row and one extra column hold the headings. For example, option 3 (five bands)
        // with four modes gives a grid of 6 rows by 5 columns.
        grid_->setRowCount(m + 1);
        grid_->setColumnCount(n + 1);
        const QColor face = palette().color(QPalette::Button);
        const int columnWidth = Twips::toPixels(800);
        for (int c = 0; c <= n; ++c)
            grid_->setColumnWidth(c, columnWidth);
        const auto header = [&](int row, int column, const QString& text) {
            QTableWidgetItem* item = gridCell(grid_, row, column);
            item->setText(text);
            item->setBackground(face);
        };
        header(0, 0, QStringLiteral("MHz"));
        for (int i = 0; i < m; ++i)
            header(i + 1, 0, bands_[i]);
        for (int j = 0; j < n; ++j)
            header(0, j + 1, modes_[j]);
        // The window takes the grid's size: every row and column in view.
        const int rowHeight = grid_->rowHeight(0);
        // The size follows from the counts, so every cell is in view without scroll bars. For
        // example, 6 rows of 20 pixels with a 1-pixel frame give 120 + 2 + 2 = 124.
        const int gridHeight = rowHeight * (m + 1) + 2 * grid_->frameWidth() + 2;
        const int gridWidth = columnWidth * (n + 1) + 2 * grid_->frameWidth() + 2;
        grid_->setFixedSize(gridWidth, gridHeight);
        grid_->horizontalHeader()->setMinimumSectionSize(columnWidth);
        // Stretch lets fitCaption widen the grid and share the extra width among the columns,
        // never narrowing one below 800 twips.
        grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        adjustSize();
        setFixedSize(sizeHint());
    });
}

void BandDisplayWindow::clearMarks()
{
    // Row 0 and column 0 hold headings and are left alone. Every mark cell is blanked, so a new
    // entity shows nothing left over from the last one.
    for (int r = 1; r < grid_->rowCount(); ++r)
        for (int c = 1; c < grid_->columnCount(); ++c) {
            QTableWidgetItem* item = gridCell(grid_, r, c);
            item->setText(QString());
            item->setBackground(colourFromWindowsNumber(16777215));
            item->setForeground(QColor(Qt::black));
        }
}

void BandDisplayWindow::GetdataBandDisplay(int code)
{
    // code_ is kept even when the register is missing, so a later click still searches the log for
    // this entity.
    code_ = code;
    const QString path = links_.registerPath ? links_.registerPath() : QString();
    // Without a register path or file, the marks and caption stay as they were.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    setWindowTitle(QStringLiteral("W/C: DXCC"));
    fitCaption();
    clearMarks();
    if (code == 0)
        return;
    ErrorTrap trap(QStringLiteral("frmBandDisplay_Sub_GetData "));
    const bool ok = trap.run([&] {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        const BandDisplayFill fill = fillBandDisplay(*db, code, bands_, modes_, !UsesDecimalPoint());
        setWindowTitle(fill.caption);
        fitCaption();
        for (size_t i = 0; i < fill.cells.size(); ++i)
            for (size_t j = 0; j < fill.cells[i].size(); ++j) {
                const BandMark& mark = fill.cells[i][j];
                // Empty marks are skipped, since clearMarks already blanked those cells.
                if (mark.text.isEmpty())
                    continue;
                QTableWidgetItem* item = gridCell(grid_, int(i) + 1, int(j) + 1);
                item->setText(mark.text);
                item->setBackground(colourFromWindowsNumber(mark.colour));
            }
    });
    if (ok)
        return;
    // A register that lacks a field the query names fails with this number. Instead of an error
    // caption, the operator is told to update and is sent to file maintenance.
    if (int(trap.errorNumber()) == JetError::TooFewParameters) {
        Prompter::instance().message(QStringLiteral("Your DXCC DATABASE NEEDS UPDATING TO NEW FORMAT\r\n"
                                                    "Menu/File/Maintenance - UPDATE DXCC DATABASE"));
        if (links_.openFileMaintenance)
            links_.openFileMaintenance();
        return;
    }
    // A register that cannot be read (locked, damaged) is said in the caption,
    // never shown as an entity without QSOs.
    setWindowTitle(QStringLiteral("W/C: (%1) - DXCC.MDB NOT READABLE: ").arg(code) + trap.errorDescription());
    fitCaption();
}

int BandDisplayWindow::widestCaptionRoom() const
{
    const QString path = links_.registerPath ? links_.registerPath() : QString();
    // Returning -1 leaves fitCaption to ask again on its next call, once the register may exist. A
    // read failure returns 0, which stops further tries.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return -1;
    QStringList countries;
    try {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        countries = bandDisplayCountries(*db);
    } catch (const std::exception&) {
        // Said in the caption when the window reads its entity.
        return 0;
    }
    int widest = 0;
    for (const QString& country : countries)
        widest = std::max(widest, captionRoom(this, bandDisplayCaption(country, 999)));
    return widest;
}

void BandDisplayWindow::fitCaption()
{
    // The grid keeps its size; the window is as wide as the grid or the
    // widest entity caption, whichever is wider, within the screen, from the
    // moment it opens: a name that comes later never moves its right edge
    // (nor the windows placed clear of it). Only a caption wider still (a
    // register that cannot be read) widens it.
    if (captionWidth_ < 0)
        captionWidth_ = widestCaptionRoom();
    const int grid = layout()->sizeHint().width();
    // For example, a grid of 400, a widest caption of 520 and a current title of 300 give 520. On
    // a screen 1920 wide the cap is 1880, and the cap is never below the grid.
    int wanted = std::max({grid, captionWidth_, captionRoom(this, windowTitle())});
    if (const QScreen* s = screen())
        wanted = std::min(wanted, std::max(grid, s->availableGeometry().width() - 40));
    if (wanted != width())
        setFixedWidth(wanted);
    // The columns share what the caption leaves beside the grid.
    const QMargins margins = layout()->contentsMargins();
    // The grid takes the whole width inside the margins, and its stretched columns spread the gain
    // among them.
    grid_->setFixedWidth(wanted - margins.left() - margins.right());
}

void BandDisplayWindow::gridClicked(int row, int column)
{
    // With no entity shown or no log table open, a click does nothing.
    if (code_ == 0 || logContext().LogTableName.isEmpty())
        return;
    // The column heading gets a trailing '*', so the SSB column matches any mode beginning with
    // SSB. Column 0 uses '*' alone to match every mode.
    QString pattern = gridCell(grid_, 0, column)->text() + QLatin1Char('*');
    if (column == 0)
        pattern = QStringLiteral("*");
    LogQuery q;
    q.sql = selectFromLog() + QStringLiteral(" WHERE Code = ?");
    q.binds << code_;
    // A click on the heading row searches every band in that column's mode, so the MHz corner
    // lists all of the entity's QSOs.
    if (row == 0) {
        q.sql += QStringLiteral(" AND jet_like(Mode, ?)");
        q.binds << QString(pattern + QLatin1Char('*'));
    } else {
        const QString label = gridCell(grid_, row, 0)->text();
        // The label is read as a decimal when it can be, and otherwise by its leading number.
        const double value = ReadDecimal(label).value_or(LeadingNumber(label));
        // The range runs from the low edge of the band holding the value to the high edge found
        // from the label's own text.
        const double lower = GetBandRange(value).Low;
        const double upper = GetBandRangeFromText(label).High;
        // Column 0 of a band row takes every mode, so only the band limits the search.
        if (column != 0) {
            q.sql += QStringLiteral(" AND jet_like(Mode, ?)");
            q.binds << QString(pattern + QLatin1Char('*'));
        }
        q.sql += QStringLiteral(" AND (Band BETWEEN ? AND ?)");
        q.binds << lower << upper;
    }
    q.sql += QStringLiteral(" ORDER BY Callsign");
    SearchLogFast(q, QString(), false);
}

void BandDisplayWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_dxcc_countrybanddisplay.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void BandDisplayWindow::closeEvent(QCloseEvent* event)
{
    // A minimised or maximised window leaves the stored position as it was, so the window reopens
    // where it was last shown normally.
    if (!isMinimized() && !isMaximized()) {
        // This is the frame's corner, the same point moveFrameTo takes in the constructor,
        // converted to twips before it is stored.
        const QPoint at = framePlace(this);
        SetINIValue(PointDecimal(Twips::fromPixels(at.x())), QStringLiteral("BandDisp_Left"), kBandDisplaySection);
        SetINIValue(PointDecimal(Twips::fromPixels(at.y())), QStringLiteral("BandDisp_Top"), kBandDisplaySection);
    }
    QWidget::closeEvent(event);
    // unloaded is sent only when the close goes ahead, never when some handler refused it.
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv

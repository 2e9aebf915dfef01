/*
 * Shows the beacon database in a grid inside the MDI frame. A query model reformats stored values
 * for display. Each service or continent button, toolbar toggle or header click edits the shared
 * filter_ and reruns getsql, which rebuilds the query, fetches every row and resizes the columns;
 * updateLabel then reports the count. The constructor must open a database through
 * SetBeaconDatabase before any query can run, and if that fails loaded_ stays false and
 * showBeaconsWindow deletes the window. Right clicks on some columns write dates, QRV status or
 * heard marks and then requery; a double-click copies the row, then tunes a rig or shows the
 * beacon's details.
 */
#include "cluster/ui/BeaconsWindow.h"
#include "convert/WindowWheel.h"

#include "awards/updates/BeaconCheck.h"
#include "callsign/Locator.h"
#include "callsign/PathCosine.h"
#include "cluster/beacons/BeaconBands.h"
#include "cluster/options/ClusterSettings.h"
#include "convert/DecimalText.h"
#include "entry/popups/PopMenu.h"
#include "entry/popups/PopWindows.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/StartupTexts.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

#include <algorithm>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

// Only the columns the code reads, formats or sizes by position get names. The numbers are
// positions in the result of beaconQuery, so a change to that query's column order must shift
// them, along with the bare numbers in setcolumns and the alignment check.
enum Column {
    ColId = 0, ColCallsign = 1, ColFreq = 2, ColQra = 4, ColInfo = 5, ColLastHeard = 11, ColService = 12, ColQrv = 13,
    ColLastUpdated = 14, ColBId = 15, ColBHeard = 16, ColBDateHeard = 17
};

// The beacon rows as the operator reads them: frequency "14.100 00", Yes/No
// fields as "YES"/"NO", dates day first. The stored values stay under EditRole.
class BeaconGridModel : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    // Display requests are answered from the stored value under EditRole, so formatting always
    // starts from raw database values. Every role other than alignment and display passes through
    // unchanged. Alignment centres three columns and leaves the rest as the base model gives them.
    // For example, a stored QRV of 0 shows as NO, and a frequency passes to beaconGridFreq as a
    // double.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant raw = QSqlQueryModel::data(index, role == Qt::DisplayRole ? Qt::EditRole : role);
        if (role == Qt::TextAlignmentRole) {
            const int c = index.column();
            if (c == 10 || c == ColQrv || c == ColBHeard)
                return int(Qt::AlignCenter);
            return raw;
        }
        if (role != Qt::DisplayRole)
            return raw;
        switch (index.column()) {
        case ColFreq:
            return raw.isNull() ? QString() : beaconGridFreq(raw.toDouble());
        case ColQrv:
            return raw.toInt() != 0 ? QStringLiteral("YES") : QStringLiteral("NO");
        case ColBHeard:
            // Unlike the QRV column, a null heard value shows blank rather than NO, so only rows
            // that carry a value read YES or NO.
            return raw.isNull() ? QString() : raw.toInt() != 0 ? QStringLiteral("YES") : QStringLiteral("NO");
        case ColLastHeard:
        case ColLastUpdated:
            return beaconDateShown(raw.toString());
        case ColBDateHeard: {
            // The heard stamp is stored year first. Text that does not parse in that form is shown
            // exactly as stored rather than dropped.
            const QDateTime t = QDateTime::fromString(raw.toString(), QStringLiteral("yyyy-MM-dd HH:mm"));
            return t.isValid() ? t.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : raw.toString();
        }
        default:
            return raw;
        }
    }
};

// True only when the answer is Yes; any other result counts as No.
bool yes(const QString& text)
{
    return Prompter::instance().message(text, QStringLiteral("BEACON DATABASE"), QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::Question)
        == QMessageBox::Yes;
}

void setBold(QPushButton* b, bool bold)
{
    QFont f = b->font();
    f.setBold(bold);
    b->setFont(f);
}

// The single open beacon window. QPointer turns null once the window is deleted, and the window
// deletes itself on close, so showBeaconsWindow can tell whether to reuse it or build a new one.
QPointer<BeaconsWindow>& openBeacons()
{
    static QPointer<BeaconsWindow> w;
    return w;
}

} // namespace

// Builds the toolbar, the service and continent buttons, the label and the grid, and wires them
// all. Only then does it open the database. If the database opens, it picks a first service from
// the entry window's band and sets loaded_.
BeaconsWindow::BeaconsWindow(LogMdi* frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    setObjectName(QStringLiteral("frmBeacons"));
    setWindowTitle(QStringLiteral("BEACON DATABASE"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 2, 4, 4);
    v->setSpacing(3);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    QAction* print = bar->addAction(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("Toolbar1_Button2"));
    bar->addSeparator();
    heard_ = bar->addAction(QStringLiteral("Heard Status"));
    heard_->setObjectName(QStringLiteral("Toolbar1_Button4"));
    heard_->setCheckable(true);
    bar->addSeparator();
    QAction* all = bar->addAction(QStringLiteral("Show everything"));
    all->setObjectName(QStringLiteral("Toolbar1_Button6"));
    bar->addSeparator();
    active_ = bar->addAction(QStringLiteral("Active/Not Active"));
    active_->setObjectName(QStringLiteral("Toolbar1_Button8"));
    active_->setCheckable(true);
    v->addWidget(bar);

    // The service buttons in two rows, the administrator's switch at the end.
    auto* services = new QGridLayout;
    services->setSpacing(2);
    const auto& table = beaconServices();
    for (int i = 0; i < kBeaconServiceCount; ++i) {
        // Services fill rows of eleven: button i sits at row i / 11, column i % 11, so index 13
        // lands at row 1, column 2.
        auto* b = new QPushButton(QLatin1String(table[size_t(i)].caption), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        b->setMinimumWidth(30);
        b->setAutoDefault(false);
        services->addWidget(b, i / 11, i % 11);
        // The buttons act on press rather than on release.
        connect(b, &QPushButton::pressed, this, [this, i] { serviceChosen(i); });
        services_.push_back(b);
    }
    switchButton_ = new QPushButton(QStringLiteral("BEACON DATABASE"), this);
    switchButton_->setObjectName(QStringLiteral("Command1_22"));
    switchButton_->hide();
    // The switch spans both rows at column 11. Pressing it opens the other of the two databases.
    // Only when that succeeds does it requery, re-bold the service from serviceButton_ and refresh
    // the label.
    services->addWidget(switchButton_, 0, 11, 2, 1);
    connect(switchButton_, &QPushButton::pressed, this, [this] {
        if (!SetBeaconDatabase(!template_))
            return;
        getsql();
        boldService(serviceButton_);
        updateLabel();
    });
    v->addLayout(services);

    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    const auto& conts = beaconContinents();
    for (int i = 0; i < kBeaconContinentCount; ++i) {
        auto* b = new QPushButton(QLatin1String(conts[size_t(i)].caption), this);
        b->setObjectName(QStringLiteral("btnContinent_%1").arg(i));
        b->setMinimumWidth(30);
        b->setAutoDefault(false);
        row->addWidget(b);
        connect(b, &QPushButton::pressed, this, [this, i] { continentChosen(i); });
        continents_.push_back(b);
    }
    info_ = new QLabel(this);
    info_->setObjectName(QStringLiteral("infolabel"));
    info_->setMinimumWidth(100);
    row->addSpacing(8);
    row->addWidget(info_, 1);
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFixedSize(1, 1);
    row->addWidget(text1_);
    v->addLayout(row);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    WheelOneRowPerNotch(grid_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The row height is given in twips and converted to screen pixels.
    grid_->verticalHeader()->setDefaultSectionSize(Twips::toPixels(255));
    model_ = new BeaconGridModel(this);
    grid_->setModel(model_);
    // Mouse events of a table view arrive at its viewport, so the right-click filter is installed
    // there and not on the view itself.
    grid_->viewport()->installEventFilter(this);
    v->addWidget(grid_, 1);

    connect(print, &QAction::triggered, this, &BeaconsWindow::printList);
    connect(heard_, &QAction::toggled, this, [this](bool on) {
        filter_.heardOnly = on;
        filterWord_ = on ? QStringLiteral(" Heard") : QString();
        getsql();
        updateLabel();
    });
    connect(all, &QAction::triggered, this, &BeaconsWindow::showEverything);
    // The active toggle works in reverse: checking it clears activeOnly so that inactive beacons
    // are included, and unchecking it limits the list to active ones again.
    connect(active_, &QAction::toggled, this, [this](bool on) {
        filter_.activeOnly = !on;
        filterWord_ = on ? QStringLiteral(" Including Inactive") : QStringLiteral(" Active");
        getsql();
        updateLabel();
    });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &BeaconsWindow::headerClicked);
    // Reports distance and bearing when the current cell moves within the locator column.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, &BeaconsWindow::currentCellMoved);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex&) { doubleClicked(); });

    // Without a database the constructor stops here, so no query runs and loaded_ stays false.
    if (!SetBeaconDatabase(false))
        return;
    bool numeric = false;
    double band = 0;
    // The band comes from the entry window's BandList combo. When there is no entry window, no
    // combo, or text that does not read as a number, service button 6 is chosen instead.
    if (frame_ && frame_->logEntry() && frame_->logEntry()->window())
        if (auto* list = frame_->logEntry()->window()->findChild<QComboBox*>(QStringLiteral("BandList"))) {
            const std::optional<double> b = ReadDecimal(list->currentText());
            numeric = b.has_value();
            band = b.value_or(0);
        }
    if (numeric) {
        setButton(band);
    } else {
        serviceChosen(6);
    }
    loaded_ = true;
}

BeaconsWindow::~BeaconsWindow() = default;

bool BeaconsWindow::administrator() const
{
    const QString own = userConfig().identity.OperatorCallsign;
    // An empty own callsign never counts as the administrator.
    return !own.isEmpty() && own == clusterAdministratorCallsign();
}

// Tries the cases in order. First, an administrator without the template file gets a warning, even
// when the template was not asked for. Second, an administrator asking for the template opens it.
// Otherwise the user database opens if its file exists. Each successful open sets db_, template_,
// the window title and the switch caption together and returns true. Every other path shows its
// messages and returns false, and a QvError thrown while opening is shown with its number and
// description.
bool BeaconsWindow::SetBeaconDatabase(bool useTemplate)
{
    const QString mdb = beaconDatabasePath();
    const QString tpl = beaconTemplatePath();
    QString missing;
    try {
        if (administrator() && !QFileInfo(tpl).isFile()) {
            missing = QStringLiteral("BeaconData.TPL database file not available in path ")
                + QDir::toNativeSeparators(ProgramFolder::path(QStringLiteral("TPL"))) + QDir::separator()
                + QStringLiteral("\r\nPERMISSION '") + clusterAdministratorCallsign()
                + QStringLiteral("' ONLY TO UPDATE BEACON TEMPLATE");
        } else if (administrator() && useTemplate) {
            switchButton_->show();
            db_ = Database::open(tpl);
            template_ = true;
            setWindowTitle(QStringLiteral("BEACON (DATA) DATABASE - USING 'TEMPLATE' DATABASE FILE (BeaconData.tpl)"));
            switchButton_->setText(QStringLiteral("BEACON TEMPLATE"));
            return true;
        } else if (QFileInfo(mdb).isFile()) {
            // Non-administrators never see the switch.
            switchButton_->setVisible(administrator());
            db_ = Database::open(mdb);
            template_ = false;
            setWindowTitle(QStringLiteral("BEACON DATABASE"));
            switchButton_->setText(QStringLiteral("BEACON DATABASE"));
            return true;
        } else {
            missing = QStringLiteral("BEACON.MDB database file not available in path ")
                + QDir::toNativeSeparators(ProgramFolder::path(QStringLiteral("Data"))) + QDir::separator();
        }
        Prompter::instance().message(missing, QStringLiteral("BEACON DATABASE"), QMessageBox::Ok, QMessageBox::Warning);
        Prompter::instance().message(QStringLiteral("NOT ABLE TO LOAD BEACON DATABASE (error:3024)   ") + missing,
                                     QStringLiteral("BEACON DATABASE"), QMessageBox::Ok, QMessageBox::Warning);
    } catch (const QvError& e) {
        Prompter::instance().message(QStringLiteral("NOT ABLE TO LOAD BEACON DATABASE (error:")
                                         + QString::number(e.number()) + QStringLiteral(")   ") + e.description(),
                                     QStringLiteral("BEACON DATABASE"), QMessageBox::Ok, QMessageBox::Warning);
    }
    return false;
}

// Does nothing until a database is open. beaconQuery returns SQL with placeholders and fills binds
// in the same order, and the values are bound by position.
void BeaconsWindow::getsql()
{
    if (!db_)
        return;
    QVariantList binds;
    const QString sql = beaconQuery(filter_, &binds);
    QSqlQuery q(db_->connection());
    q.prepare(sql);
    for (const QVariant& b : binds)
        q.addBindValue(b);
    // On a failed exec the warning is shown and the rows already in the grid stay as they were.
    if (!q.exec()) {
        Prompter::instance().message(QStringLiteral("ERROR IN DATABASE - OLD VERSION OR CORRUPT") + q.lastError().nativeErrorCode()
                                         + QStringLiteral("\r\nRE-INSTALL QUORVANE to REPLACE FILE\r\nOR DOWNLOAD BEACON UPDATE FILE"),
                                     QStringLiteral("BEACON DATABASE"), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // After success every remaining row is fetched, so the rowCount used by updateLabel is the
    // full count rather than the first batch. The columns are then sized to the new contents.
    model_->setQuery(std::move(q));
    while (model_->canFetchMore())
        model_->fetchMore();
    setcolumns();
}

// A width of zero hides a column. The id columns are always hidden, the service column for anyone
// but the administrator, and both heard columns while the template is open.
void BeaconsWindow::setcolumns()
{
    struct Width {
        int column;
        int twips;
    };
    const bool admin = administrator();
    const Width widths[] = {
        {ColId, 0},          {ColCallsign, 900}, {ColFreq, 1180},  {3, 500},          {ColQra, 730},
        {ColInfo, 3200},     {6, 500},           {7, 800},         {8, 600},          {9, 500},
        {10, 760},           {ColLastHeard, 1100}, {ColService, admin ? 600 : 0}, {ColQrv, 550},
        {ColLastUpdated, 1100}, {ColBId, 0},     {ColBHeard, template_ ? 0 : 700},
        {ColBDateHeard, template_ ? 0 : 1700},
    };
    for (const Width& w : widths) {
        grid_->setColumnHidden(w.column, w.twips == 0);
        // At least as wide as the heading and the longest value, so every
        // heading and every locator, power and date reads whole.
        if (w.twips > 0)
            grid_->setColumnWidth(w.column, std::max({Twips::toPixels(w.twips),
                                                      grid_->horizontalHeader()->sectionSizeHint(w.column),
                                                      static_cast<QAbstractItemView*>(grid_)->sizeHintForColumn(w.column)}));
    }
}

// Joins continent, service label, row count and filter word. For example, after showEverything
// with 12 rows and the default filter word, the label reads "ALL Listings (12)  Active".
void BeaconsWindow::updateLabel()
{
    info_->setText(continentName_ + serviceLabel_ + QStringLiteral(" (") + QString::number(model_->rowCount())
                   + QStringLiteral(") ") + filterWord_);
}

// Passing -1 matches no index and unbolds every button, as showEverything does.
void BeaconsWindow::boldService(int button)
{
    for (int i = 0; i < int(services_.size()); ++i)
        setBold(services_[size_t(i)], i == button);
}

void BeaconsWindow::boldContinent(int button)
{
    for (int i = 0; i < int(continents_.size()); ++i)
        setBold(continents_[size_t(i)], i == button);
}

// An out-of-range index leaves the buttons, the filter and the label untouched.
void BeaconsWindow::serviceChosen(int button)
{
    if (button < 0 || button >= kBeaconServiceCount)
        return;
    boldService(button);
    serviceButton_ = button;
    filter_.service = QLatin1String(beaconServices()[size_t(button)].code);
    serviceLabel_ = QLatin1String(beaconServices()[size_t(button)].label);
    getsql();
    updateLabel();
}

void BeaconsWindow::setButton(double mhz)
{
    serviceChosen(beaconButtonForMHz(mhz));
}

void BeaconsWindow::continentChosen(int button)
{
    boldContinent(button);
    const BeaconContinent& c = beaconContinents()[size_t(button)];
    filter_.continent = QLatin1String(c.caption);
    // The filter always takes the button's caption. The label shows ALL for button 0 and the
    // continent's full name for the others.
    continentName_ = button == 0 ? QStringLiteral("ALL") : QLatin1String(c.name);
    getsql();
    updateLabel();
}

// Clears both highlights and sets the service and continent filters, leaving the heard, active and
// sort settings as they were.
void BeaconsWindow::showEverything()
{
    boldService(-1);
    boldContinent(-1);
    filter_.service = QStringLiteral("*");
    filter_.continent = QStringLiteral("ALL");
    serviceLabel_ = QStringLiteral(" Listings");
    continentName_ = QStringLiteral("ALL");
    getsql();
    updateLabel();
}

void BeaconsWindow::printList()
{
    if (Prompter::instance().message(QStringLiteral("PRINT BEACON ") + startupValues().PrintPromptText,
                                     QStringLiteral("PRINTING"), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    // The grid is tagged with its row count and its current cell is set to row 0, column 1 before
    // the header and rows print. A No at the prompt, or a print job that does not begin, stops
    // here.
    setGridTag(grid_, model_->rowCount());
    GridPrint job(QStringLiteral("BEACONS"));
    if (!job.begin(this, false))
        return;
    QString title = QStringLiteral("Quorvane Beacon Database");
    grid_->setCurrentIndex(model_->index(0, 1));
    job.PrintHeader(grid_, title);
    job.PrintGrid(grid_);
}

// Clicking the same header again flips the order, and a new header starts ascending. The sort
// field is the column's database name. The label is overwritten with the sort text instead of the
// usual count line.
void BeaconsWindow::headerClicked(int column)
{
    if (column < 0 || column >= kBeaconColumnCount)
        return;
    if (column == sortColumn_) {
        filter_.descending = !filter_.descending;
    } else {
        filter_.descending = false;
        sortColumn_ = column;
    }
    filter_.sortField = QLatin1String(beaconColumnName(column));
    getsql();
    info_->setText(QStringLiteral("Fields sorted by: ") + filter_.sortField + QStringLiteral(" / Callsign"));
}

void BeaconsWindow::currentCellMoved(const QModelIndex& current, const QModelIndex& previous)
{
    // Acts only on moves that stay within the locator column, such as arrow keys up or down it;
    // entering that column from another one shows nothing. An invalid locator or path leaves the
    // label unchanged.
    if (!current.isValid() || previous.column() != ColQra || current.column() != ColQra)
        return;
    const QString locator = CheckValidLocator(current.data().toString());
    if (locator.isEmpty())
        return;
    const PathInfo p = QRAData(locator);
    if (!p.Valid)
        return;
    info_->setText(QStringLiteral("Distance:  %1 km.  (%2 mls)   QTF:  %3 deg.").arg(p.Km).arg(p.Miles).arg(p.Bearing));
}

QString BeaconsWindow::cell(int row, int column) const
{
    return model_->index(row, column).data().toString();
}

qint64 BeaconsWindow::rowId(int row) const
{
    // Read under EditRole so that the stored id is used, not its display text.
    return model_->index(row, ColId).data(Qt::EditRole).toLongLong();
}

// Four columns act directly and then return. For the administrator, Last Heard and Last Updated
// stamp today's local date. Outside the template, the heard column marks a beacon with a callsign
// as heard now, and the heard-date column removes the mark. Any other column, or one whose
// condition fails, falls through to the look-up menu. A database error is logged when logging is
// on, and then nothing else happens.
void BeaconsWindow::rightClicked(const QModelIndex& index, const QPoint& globalPos)
{
    if (!index.isValid() || !db_)
        return;
    const int row = index.row();
    const QString call = cell(row, ColCallsign);
    const qint64 id = rowId(row);
    const bool admin = administrator();
    try {
        switch (index.column()) {
        case ColLastHeard:
            if (!admin)
                break;
            if (yes(QStringLiteral("Update ") + call + QStringLiteral(" Last Heard Date?"))) {
                setBeaconDate(*db_, id, QStringLiteral("Last_Heard"), Clock::nowLocal().date());
                // Setting QRV to Yes is offered only when it is currently No, whereas a Last
                // Updated stamp always offers setting it to No.
                if (model_->index(row, ColQrv).data(Qt::EditRole).toInt() == 0
                    && yes(QStringLiteral("Update QRV Status to Yes?")))
                    setBeaconQrv(*db_, id, true);
                getsql();
            }
            return;
        case ColLastUpdated:
            if (!admin)
                break;
            if (yes(QStringLiteral("Update ") + call + QStringLiteral(" Last Updated Date?"))) {
                setBeaconDate(*db_, id, QStringLiteral("Last_Updated"), Clock::nowLocal().date());
                if (yes(QStringLiteral("Update QRV Status to No?")))
                    setBeaconQrv(*db_, id, false);
                getsql();
            }
            return;
        case ColBHeard:
            if (call.isEmpty() || template_)
                break;
            if (yes(QStringLiteral("Update ") + call + QStringLiteral(" Beacon Heard?"))) {
                markBeaconHeard(*db_, id, Clock::nowLocal());
                getsql();
            }
            setcolumns();
            return;
        case ColBDateHeard:
            if (template_)
                break;
            if (yes(QStringLiteral("Remove ") + call + QStringLiteral(" Beacon Heard?")))
                removeBeaconHeard(*db_, id);
            // The grid is requeried whether or not the mark was removed.
            getsql();
            return;
        default:
            break;
        }
    } catch (const QvError& e) {
        // The grid reports nothing itself; the error log keeps what failed.
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmBeacons_DBGrid1_MouseUp"), e.number(), e.description());
        return;
    }
    // The shared pop-up menu with the six look-ups of a beacon row.
    PopMenu& pop = PopMenu::frmPop();
    // The grid look-ups get the validated locator, which is empty when the cell holds no valid
    // locator.
    const QString grid = CheckValidLocator(cell(row, ColQra));
    pop.hideAll();
    QString book = GetINIValue(QStringLiteral("defaultCallbook"), QStringLiteral("LOGOPTIONS"));
    if (book.isEmpty())
        book = QStringLiteral("Radio Amateurs Callbook");
    pop.showItem(QStringLiteral("mnuPopLookupCallbook"), QStringLiteral("Look Up ") + call + QStringLiteral(" in ") + book, call);
    pop.showItem(QStringLiteral("mnuPopLookupQRZCom"),
                 QStringLiteral("Look Up ") + call + QStringLiteral(" at ") + qrzSiteName() + QStringLiteral("!"), call);
    pop.showItem(QStringLiteral("mnuPopLookupQRZCQcom"),
                 QStringLiteral("Look Up ") + call + QStringLiteral(" at ") + qrzcqSiteName() + QStringLiteral("!"), call);
    pop.showItem(QStringLiteral("mnuPopLookUpGridGoogle"), QStringLiteral("Look Up Grid on Map"), grid);
    pop.showItem(QStringLiteral("mnuPopLookUpGrid"), QStringLiteral("Look up Grid"), grid);
    pop.showItem(QStringLiteral("mnuPopLookupGridFieldLog"), QStringLiteral("Look Up Grid Field in Log"), grid);
    // This item is only tagged, not shown; its tag is the call and the grid, each followed by a
    // bar, e.g. "call|grid|".
    pop.setTag(QStringLiteral("mnuPopLookupGoogle"), call + QLatin1Char('|') + grid + QLatin1Char('|'));
    pop.mnuPop()->popup(globalPos);
}

// Selects the current row and copies its frequency, callsign, the current UTC time as HH:mm, its
// locator and its info as one line made by beaconClipLine.
void BeaconsWindow::clipBCNgrid()
{
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    grid_->selectRow(row);
    const QString utc = Clock::nowUtc().toString(QStringLiteral("HH:mm"));
    QApplication::clipboard()->setText(beaconClipLine(cell(row, ColFreq), cell(row, ColCallsign), utc,
                                                      cell(row, ColQra), cell(row, ColInfo)));
}

// Always copies the row first. The shown frequency has its space removed before parsing, so
// "14.100 00" reads as 14.10000 MHz. If a spot tuner is installed and reports that the tune ended,
// nothing more happens. Otherwise the beacon's details are looked up by callsign within 0.1 MHz
// either side, here 14.0 to 14.2 MHz.
void BeaconsWindow::doubleClicked()
{
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid())
        return;
    clipBCNgrid();
    QString freq = cell(current.row(), ColFreq);
    freq.remove(QLatin1Char(' '));
    const std::optional<double> mhz = ReadDecimal(freq);
    if (!mhz)
        return;
    SpotTuning* tuner = installedSpotTuning();
    // The ranges as cluster-1 last stored them, read at each tune.
    if (tuner && tuner->tuneBeacon(*mhz, readSharedTuneRanges(0, 440)).tuneEnded)
        return;
    showBeaconText(this, GetBeaconInfo(cell(current.row(), ColCallsign), *mhz - 0.1, *mhz + 0.1));
}

bool BeaconsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Right-button releases on the viewport are consumed, even over empty space, so the view never
    // handles them. A release over a cell first makes that cell current, so later actions use that
    // row.
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            const QModelIndex index = grid_->indexAt(me->position().toPoint());
            if (index.isValid()) {
                grid_->setCurrentIndex(index);
                rightClicked(index, me->globalPosition().toPoint());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void showBeaconText(QWidget* owner, const QString& text)
{
    // The pop-up deletes itself when it closes.
    auto* pop = new PopBeaconsWindow(owner);
    pop->setBeaconText(text);
    pop->exec();
}

// An open window is restored and activated instead of opening a second one. A new window that
// failed to load is deleted before it is added to the frame. The geometry is given in twips.
void showBeaconsWindow(LogMdi& frame)
{
    QPointer<BeaconsWindow>& open = openBeacons();
    if (open) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) {
            sub->showNormal();
            frame.mdiArea()->setActiveSubWindow(sub);
        }
        return;
    }
    auto* w = new BeaconsWindow(&frame);
    if (!w->loaded()) {
        delete w;
        return;
    }
    QMdiSubWindow* sub = frame.addChild(w);
    sub->setGeometry(Twips::toPixels(2250), 0, Twips::toPixels(13000), Twips::toPixels(5500));
    sub->show();
    open = w;
}

} // namespace qv

/*
 * A window that shows one award register's reference list in grid1_ and its worked slots in
 * grid2_, driven by a RegisterWindowKind. Toolbar buttons, the band and mode boxes (and the
 * continent box for continent kinds) update state_. refresh, getList and Getdata then ask state_
 * for SQL and reload the two AwardGridModels through db(). open() must run after construction: it
 * sets path_, reads the column names used for sort checks, fills the boxes and does the first
 * load. The Zone kind adds a side panel that edits or adds worked slots directly through a
 * Recordset. The guard_ flag makes the first list-row change after any reload or programmatic move
 * skip loading the Key view.
 */
#include "awards/windows/RegisterWindow.h"

#include "awards/AwardRegister.h"
#include "awards/AwardUpdate.h"
#include "awards/updates/SlotUpdates.h"
#include "awards/windows/RegisterGridOutput.h"
#include "convert/IotaText.h"
#include "convert/SystemHelp.h"
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/StartupTexts.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Say.h"
#include "platform/Twips.h"
#include "platform/db/Recordset.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

bool isZone(const RegisterWindowKind& k)
{
    return k.key == QLatin1String("Zone");
}

// Tries each format in order and returns the first valid date, or an invalid QDate when none fits.
// dd/MM/yyyy comes first, so the panel's own display format reads back.
QDate typedDate(const QString& text)
{
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd.MM.yyyy", "dd MMM yyyy"}) {
        const QDate d = QDate::fromString(text.trimmed(), QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

// Checks one typed cell of the worked grid and returns the value to store. Returning old rejects
// the typing and keeps the cell as it was.
QVariant registerWorkedCell(const RegisterWindowKind& kind, const QString& field, const QString& text, const QVariant& old)
{
    const QString t = text.trimmed();
    const auto is = [&](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("REF")) {
        // The reference is cut to five upper-case characters and checked with CheckValidIOTA. An
        // empty answer from the check counts as invalid.
        const QString up = t.toUpper().left(5);
        if (up.isEmpty() || CheckValidIOTA(QStringLiteral("IOTA ") + up).isEmpty())
            return old;
        return up;
    }
    if (is("State")) {
        return t.isEmpty() ? old : QVariant(t.toUpper().left(2));
    }
    if (is("Callsign"))
        return t.isEmpty() ? old : QVariant(t.toUpper().left(15));
    if (is("Date")) {
        // Clearing the date stores null, whereas an unreadable date keeps the old one.
        if (t.isEmpty())
            return QVariant();
        const QDate d = typedDate(t);
        return d.isValid() ? QVariant(d) : old;
    }
    if (is("Band")) {
        bool ok = false;
        const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? QVariant(v) : old;
    }
    if (is("Mode")) {
        // Continent kinds take the mode as typed, even when empty. Other kinds keep the old value
        // on empty input and store at most 8 upper-case characters.
        if (kind.continentBox)
            return t;
        return t.isEmpty() ? old : QVariant(t.toUpper().left(8));
    }
    // "Yes" (in any case), "-1" or "1" give true; anything else gives false.
    if (is("Confirmed") || is("eConfirmed"))
        return t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1")
            || t == QLatin1String("1");
    return t;
}

RegisterWindow::RegisterWindow(const RegisterWindowKind& kind, EntryCore* entry, QWidget* parent)
    : QWidget(parent), kind_(kind), entry_(entry), state_(kind)
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    list_ = new AwardGridModel(kind.listTable, this);
    worked_ = new AwardGridModel(kind.workedTable, this);
    list_->setEditable(false);
    list_->setDashedReferences(kind.continentBox);
    worked_->setDashedReferences(kind.continentBox);
    worked_->setEditable(kind.workedEditable);
    // The cell check receives the field name of the edited column, so it follows the model's
    // column order.
    worked_->setCellCheck([this](int col, const QString& t, const QVariant& old) {
        return registerWorkedCell(kind_, worked_->fieldNames().value(col), t, old);
    });
    build();
}

RegisterWindow::~RegisterWindow() = default;

// Finds a toolbar action by the object name given to it in build(); returns null for a number with
// no button.
QAction* RegisterWindow::button(int n) const
{
    for (QAction* a : buttons_)
        if (a->objectName() == QStringLiteral("Toolbar1_Button%1").arg(n))
            return a;
    return nullptr;
}

void RegisterWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    struct Def {
        int number;
        QString tip;
        QString text;
    };
    QList<Def> defs;
    if (kind_.findButton)
        defs << Def{kind_.findButton, kind_.continentBox ? QStringLiteral("Find QSO in Log") : isZone(kind_)
                                                                ? QStringLiteral("Find QSO in LOG")
                                                                : QStringLiteral("Find QSO in Log"),
                    QStringLiteral("Find")};
    if (kind_.addButton)
        defs << Def{kind_.addButton, QStringLiteral("Add QSO"), QStringLiteral("Add")};
    // The buttons are sorted by number, so their order on the toolbar follows the kind's numbering
    // rather than the order of this list.
    for (const RegisterWindowKind::View& v : kind_.views)
        defs << Def{v.button, QString::fromLatin1(v.tip), QString::fromLatin1(v.text)};
    defs << Def{kind_.exportButton, QStringLiteral("Export"), QStringLiteral("Export")};
    if (kind_.upfButton)
        defs << Def{kind_.upfButton, QStringLiteral("Export UPF (IOTAMEM)"), QStringLiteral("UPF")};
    defs << Def{kind_.printButton, QStringLiteral("Print"), QStringLiteral("Print")};
    std::sort(defs.begin(), defs.end(), [](const Def& a, const Def& b) { return a.number < b.number; });
    for (const Def& d : defs) {
        // Separators go before the first view button and before Export.
        if (d.number == kind_.views.front().button || d.number == kind_.exportButton)
            toolbar_->addSeparator();
        QAction* a = toolbar_->addAction(d.text);
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(d.number));
        a->setToolTip(d.tip);
        // Each action passes its own number on, and Toolbar1_ButtonClick dispatches on it.
        connect(a, &QAction::triggered, this, [this, n = d.number] { Toolbar1_ButtonClick(n); });
        buttons_ << a;
    }
    // The toolbar takes the window's width; the filter boxes stand on the line
    // below it, so every button stays in view.
    layout->addWidget(toolbar_);
    auto* top = new QHBoxLayout;
    const auto box = [&](const char* name) {
        auto* b = new QComboBox(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setEditable(true);
        b->setMinimumContentsLength(9);
        top->addWidget(b);
        return b;
    };
    if (kind_.continentBox)
        continent_ = box("ComboContinent");
    band_ = box("ComboBand");
    mode_ = box("ComboMode");
    top->addStretch(1);
    layout->addLayout(top);

    auto* grids = new QHBoxLayout;
    grid1_ = new QTableView(this);
    grid1_->setObjectName(QStringLiteral("DBGrid1"));
    grid1_->setModel(list_);
    grid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid2_ = new QTableView(this);
    grid2_->setObjectName(QStringLiteral("DBGrid2"));
    grid2_->setModel(worked_);
    grid2_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid2_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Widths and sizes are given in twips and converted to pixels per kind.
    grid1_->setMinimumWidth(Twips::toPixels(isZone(kind_) ? 1400 : kind_.continentBox ? 5250 : 3340));
    grids->addWidget(grid1_, 0);
    if (isZone(kind_)) {
        auto* side = new QVBoxLayout;
        buildZonePanel(side);
        grids->addLayout(side);
    }
    grids->addWidget(grid2_, 1);
    layout->addLayout(grids, 1);
    listInfo_ = new QLabel(this);
    workedInfo_ = new QLabel(this);
    // Label object names differ per kind: row 0 for continent kinds, 1 for Zone, 2 for states.
    const char* names[3][2] = {{"lblInfo", "lbldata"}, {"lblinfo", "lblinfo2"}, {"StateLabel", "InfoLabel"}};
    const int n = kind_.continentBox ? 0 : isZone(kind_) ? 1 : 2;
    listInfo_->setObjectName(QString::fromLatin1(names[n][0]));
    workedInfo_->setObjectName(QString::fromLatin1(names[n][1]));
    layout->addWidget(listInfo_);
    layout->addWidget(workedInfo_);

    connect(grid2_, &QAbstractItemView::doubleClicked, this, [this] { CopyGridRow(grid2_); });
    // Only continent kinds react to a double-click in the list. It loads the Key view for the
    // clicked reference and shows the reference with column 1 in the info label.
    connect(grid1_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        if (!kind_.continentBox)
            return;
        // One island's slots within the band and mode.
        state_.selectedKey = list_->value(at.row(), 0).toString();
        Getdata(QStringLiteral("Key"));
        listInfo_->setText(QStringLiteral("IOTA ") + state_.selectedKey + QStringLiteral("  ")
                           + list_->value(at.row(), 1).toString());
    });
    connect(grid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { listRowChanged(current.row()); });
    connect(grid2_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { workedRowChanged(current.row()); });
    // A header click re-sorts only when the column's field name is accepted by the state. It then
    // reloads only the grid whose sort changed.
    connect(grid1_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (state_.sortList(list_->fieldNames().value(section)))
            getList(state_.view);
    });
    connect(grid2_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (state_.sortWorked(worked_->fieldNames().value(section)))
            Getdata(state_.view);
    });
    // The continent box exists only for continent kinds.
    if (continent_)
        connect(continent_, &QComboBox::textActivated, this, [this](const QString& t) {
            state_.chooseContinent(t);
            refresh();
        });
    // Each filter box updates state_ and reloads both grids.
    connect(band_, &QComboBox::textActivated, this, [this](const QString& t) {
        state_.chooseBand(t);
        refresh();
    });
    connect(mode_, &QComboBox::textActivated, this, [this](const QString& t) {
        state_.chooseMode(t);
        refresh();
    });
    // The worked grid's key presses go through eventFilter, where Delete removes the selected
    // slot.
    grid2_->installEventFilter(this);
    const int h = isZone(kind_) ? 6500 : 4500;
    const int w = kind_.continentBox ? 12500 : isZone(kind_) ? 11500 : 13000;
    resize(Twips::toPixels(w), Twips::toPixels(h));
}

void RegisterWindow::buildZonePanel(QBoxLayout* into)
{
    // Builds the Zone kind's zone labels and edit panel. The labels show columns 0 to 2 of the
    // current list row.
    auto* zone = new QFormLayout;
    const char* labelNames[3] = {"lblZone", "lblDescription", "lblPrefix"};
    for (int i = 0; i < 3; ++i) {
        zoneLabels_[i] = new QLabel(this);
        zoneLabels_[i]->setObjectName(QString::fromLatin1(labelNames[i]));
        zoneLabels_[i]->setWordWrap(true);
    }
    auto* caption = new QLabel(QStringLiteral("CQ ZONE"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    zone->addRow(caption, zoneLabels_[0]);
    zone->addRow(zoneLabels_[1]);
    zone->addRow(zoneLabels_[2]);
    into->addLayout(zone);
    panel_ = new QGroupBox(this);
    panel_->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QFormLayout(panel_);
    const char* captions[5] = {"CQ Zone", "Callsign", "Date", "Band", "Mode"};
    const char* labels[5] = {"Label6", "Label2", "Label3", "Label4", "Label5"};
    for (int i = 0; i < 5; ++i) {
        text_[i] = new QLineEdit(panel_);
        text_[i]->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        auto* l = new QLabel(QString::fromLatin1(captions[i]), panel_);
        l->setObjectName(QString::fromLatin1(labels[i]));
        form->addRow(l, text_[i]);
        // The panel's line edits also go through eventFilter, for Enter handling and the
        // digits-only zone box.
        text_[i]->installEventFilter(this);
    }
    // Zones are 1 to 40, so two digits are enough.
    text_[0]->setMaxLength(2);
    check_[0] = new QCheckBox(QStringLiteral("Confirmed"), panel_);
    check_[0]->setObjectName(QStringLiteral("Check1"));
    check_[1] = new QCheckBox(QStringLiteral("eConfirmed"), panel_);
    check_[1]->setObjectName(QStringLiteral("Check2"));
    form->addRow(check_[0]);
    form->addRow(check_[1]);
    auto* buttons = new QHBoxLayout;
    edit_ = new QPushButton(QStringLiteral("&EDIT"), panel_);
    edit_->setObjectName(QStringLiteral("Command1"));
    add_ = new QPushButton(QStringLiteral("&ADD"), panel_);
    add_->setObjectName(QStringLiteral("Command2"));
    // ADD stays hidden until the Add toolbar button swaps it in for EDIT.
    add_->hide();
    buttons->addWidget(edit_);
    buttons->addWidget(add_);
    form->addRow(buttons);
    connect(edit_, &QPushButton::clicked, this, [this] { writePanel(false); });
    connect(add_, &QPushButton::clicked, this, [this] { writePanel(true); });
    into->addWidget(panel_);
    into->addStretch(1);
}

// Opens the register file each time; path_ is empty until open() has set it.
DatabasePtr RegisterWindow::db()
{
    return Database::open(path_);
}

bool RegisterWindow::open()
{
    // An empty path means the register file was not found. The window reports this and open()
    // returns false.
    path_ = awardRegisterPath(kind_.file);
    if (path_.isEmpty()) {
        Prompter::instance().message(kind_.file + QStringLiteral(" database file not available in path ")
                                     + QDir::toNativeSeparators(ProgramFolder::root()) + QStringLiteral("\\Logs\\")
                                     + logContext().LogFolderName);
        return false;
    }
    // The column names are needed by sortList and sortWorked to accept header clicks.
    ErrorTrap trap(kind_.objectName + QStringLiteral("_LOAD"));
    trap.run([&] {
        auto d = db();
        state_.listColumns = d->columnNames(d->tableName(kind_.listTable));
        state_.workedColumns = d->columnNames(d->tableName(kind_.workedTable));
    });
    if (kind_.continentBox) {
        const QString last = LastIOTAReference();
        state_.continent = last.isEmpty() ? QStringLiteral("*") : last.left(2);
        continent_->addItems({"ALL", "EU", "AF", "AS", "NA", "SA", "OC", "AN"});
        continent_->setCurrentIndex(-1);
        continent_->setEditText(QStringLiteral("Continent"));
    }
    // The boxes: the entry window's bands and modes.
    userConfig().DecimalComma = QLocale().toString(1.1).at(1) == QLatin1Char(',');
    band_->addItem(kind_.allBands);
    // Band entries get a comma in comma locales. chooseBand turns it back into a dot.
    for (QString b : userConfig().lists.BandList.items) {
        if (userConfig().DecimalComma)
            b.replace(QLatin1Char('.'), QLatin1Char(','));
        band_->addItem(b);
    }
    mode_->addItem(kind_.allModes);
    if (kind_.modeGroup)
        mode_->addItem(QStringLiteral("DIGI MODES"));
    mode_->addItems(userConfig().lists.ModeList.items);
    // The boxes start with nothing selected and show their name as a prompt.
    band_->setCurrentIndex(-1);
    band_->setEditText(QStringLiteral("Band"));
    mode_->setCurrentIndex(-1);
    mode_->setEditText(QStringLiteral("Mode"));
    // UPF stays disabled until a view button enables it.
    if (kind_.upfButton)
        button(kind_.upfButton)->setEnabled(false);

    state_.view = QStringLiteral("ALL");
    // Loads worked slots first. guard_ is then cleared, so a row change caused by reloading the
    // list does not switch the worked grid to the Key view.
    Getdata(state_.view);
    guard_ = false;
    getList(state_.view);
    // Positioned on the reference or zone the last QSO named.
    const QString last = kind_.continentBox ? LastIOTAReference() : isZone(kind_) ? WAZLastZone() : QString();
    if (!last.isEmpty()) {
        for (int r = 0; r < list_->recordCount(); ++r)
            if (list_->value(r, 0).toString().compare(last, Qt::CaseInsensitive) == 0) {
                // guard_ is cleared before each programmatic move, so selecting the last reference
                // does not load the Key view.
                guard_ = false;
                grid1_->setCurrentIndex(list_->index(r, 0));
                if (kind_.continentBox)
                    listInfo_->setText(QStringLiteral("IOTA ") + list_->value(r, 0).toString());
                break;
            }
        for (int r = 0; r < worked_->recordCount(); ++r)
            if (worked_->value(r, 0).toString().compare(last, Qt::CaseInsensitive) == 0) {
                guard_ = false;
                grid2_->setCurrentIndex(worked_->index(r, 0));
                if (kind_.continentBox)
                    workedInfo_->setText(QStringLiteral("FOUND IOTA ") + worked_->value(r, 0).toString());
                break;
            }
    }
    if (isZone(kind_))
        listInfo_->setText(QStringLiteral("ALL 40 Zones"));
    return true;
}

// Same load order as open(): worked grid, guard reset, then list.
void RegisterWindow::refresh()
{
    Getdata(state_.view);
    guard_ = false;
    getList(state_.view);
}

void RegisterWindow::getList(const QString& view)
{
    ErrorTrap trap(kind_.objectName + (kind_.continentBox ? QStringLiteral("_Sub_GetIslands")
                                       : isZone(kind_)    ? QStringLiteral("_Sub_FilterZone")
                                                          : QStringLiteral("_Sub_GetStates")));
    const bool ok = trap.run([&] {
        const RegisterSql s = state_.listSql(view);
        list_->load(db(), s.text, s.binds);
        // The Zone kind hides list columns 1 and 2; listRowChanged shows them in the zone labels
        // instead.
        if (isZone(kind_)) {
            grid1_->setColumnHidden(1, true);
            grid1_->setColumnHidden(2, true);
        }
        grid1_->resizeColumnsToContents();
        listInfo_->setText(state_.listCountLine(view.isEmpty() ? QString() : view, list_->recordCount()));
    });
    // The guard is reset after loading, whether or not the load succeeded.
    guard_ = false;
    if (!ok)
        listInfo_->setText(QStringLiteral("Error: ") + QString::number(int(trap.errorNumber()))
                           + (kind_.continentBox ? QStringLiteral(" - ") + trap.errorDescription() : QString()));
}

void RegisterWindow::Getdata(const QString& view)
{
    // The panel is cleared because its contents belong to a row that is about to be reloaded.
    if (panel_)
        clearPanel();
    ErrorTrap trap(kind_.objectName + QStringLiteral("_Sub_GetData"));
    const bool ok = trap.run([&] {
        const RegisterSql s = state_.workedSql(view);
        worked_->load(db(), s.text, s.binds);
        grid2_->resizeColumnsToContents();
        workedInfo_->setText(state_.workedCountLine(view, worked_->recordCount()));
    });
    if (!ok)
        workedInfo_->setText(QStringLiteral("Error: ") + QString::number(int(trap.errorNumber())));
}

// Zone labels follow every row change. The Key view is loaded only when guard_ is already set. A
// change with guard_ clear just sets it, so the first change after a reload or programmatic move
// is skipped. Continent kinds use double-click instead.
void RegisterWindow::listRowChanged(int row)
{
    if (isZone(kind_) && row >= 0) {
        for (int i = 0; i < 3; ++i)
            zoneLabels_[i]->setText(list_->value(row, i).toString());
    }
    if (!guard_) {
        guard_ = true;
        return;
    }
    if (kind_.continentBox || row < 0)
        return;
    state_.selectedKey = list_->value(row, 0).toString();
    // The Zone kind remembers the chosen zone in WAZLastZone.
    if (isZone(kind_))
        WAZLastZone() = state_.selectedKey;
    Getdata(QStringLiteral("Key"));
}

void RegisterWindow::workedRowChanged(int row)
{
    if (!panel_ || row < 0)
        return;
    clearPanel();
    edit_->show();
    add_->hide();
    // Panel fields 0 to 4 mirror worked columns 0 to 4. Column 2 is shown as dd/MM/yyyy so that
    // typedDate reads it back unchanged.
    for (int i = 0; i < 5; ++i) {
        const QVariant v = worked_->value(row, i);
        text_[i]->setText(i == 2 ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString());
    }
    // The checkboxes follow columns 5 and 6; any non-zero value counts as checked.
    check_[0]->setChecked(worked_->value(row, 5).toInt() != 0);
    check_[1]->setChecked(worked_->value(row, 6).toInt() != 0);
}

void RegisterWindow::clearPanel()
{
    for (QLineEdit* t : text_)
        t->clear();
    for (QCheckBox* c : check_)
        c->setChecked(false);
}

void RegisterWindow::writePanel(bool add)
{
    // Editing needs a valid current row in the worked grid; adding does not.
    const int row = grid2_->currentIndex().row();
    if (!add && (row < 0 || row >= worked_->recordCount()))
        return;
    const int zone = text_[0]->text().toInt();
    // Zones outside 1 to 40, including empty or zero input, are refused before the database is
    // touched.
    if (zone <= 0 || zone >= 41) {
        Prompter::instance().message(QStringLiteral("INCORRECT ZONE! ONLY VALUE 1-40 ALLOWED"));
        return;
    }
    ErrorTrap trap(kind_.objectName + (add ? QStringLiteral("_ADD") : QStringLiteral("_EDIT")));
    const bool ok = trap.run([&] {
        auto d = db();
        std::unique_ptr<Recordset> rs;
        if (add) {
            // The condition "0" opens an empty recordset, used only to add a new row.
            rs = Recordset::openWhere(d, kind_.workedTable, QStringLiteral("0"));
            rs->addNew();
        } else {
            rs = Recordset::openWhere(d, kind_.workedTable, QStringLiteral("rowid = ?"), {worked_->rowId(row)});
            // If the row is no longer in the table, nothing is written, and this still counts as
            // success.
            if (rs->recordCount() == 0)
                return;
            rs->edit();
        }
        const auto orNull = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
        rs->setValue(QStringLiteral("Zone"), zone);
        rs->setValue(QStringLiteral("Callsign"), orNull(text_[1]->text().toUpper()));
        const QDate date = typedDate(text_[2]->text());
        rs->setValue(QStringLiteral("Date"), date.isValid() ? QVariant(date) : QVariant());
        bool bandOk = false;
        const double band = text_[3]->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&bandOk);
        // An unreadable band, or one of zero or below, is stored as null.
        rs->setValue(QStringLiteral("Band"), bandOk && band > 0 ? QVariant(band) : QVariant());
        rs->setValue(QStringLiteral("Mode"), orNull(text_[4]->text().toUpper()));
        rs->setValue(QStringLiteral("Confirmed"), check_[0]->isChecked());
        rs->setValue(QStringLiteral("eConfirmed"), check_[1]->isChecked());
        rs->update();
    });
    if (!ok) {
        // The panel keeps what was typed; the operator is told why nothing was stored.
        Prompter::instance().message(QStringLiteral("WAZ DATABASE NOT UPDATED: ") + trap.errorDescription(),
                                     kind_.caption, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    guard_ = false;
    const QString keep = add ? QString() : text_[0]->text();
    // Reloads the current view so the change shows in the grid.
    Getdata(state_.view);
    if (add) {
        add_->hide();
        edit_->show();
    }
    Q_UNUSED(keep);
}

// Dispatches a toolbar click. Action buttons (find, export, UPF, print, add) return early. Any
// other number must be a view button, which changes the view and reloads both grids.
void RegisterWindow::Toolbar1_ButtonClick(int n)
{
    ErrorTrap trap(kind_.objectName + QStringLiteral("_CL_Toolbar ") + QString::number(n));
    trap.run([&] {
        // For the Zone kind, any button click first sets the remembered zone to "1".
        if (isZone(kind_))
            WAZLastZone() = QStringLiteral("1");
        list_->setBackground(kind_.continentBox ? QColor(192, 255, 255) : QColor());
        if (n == kind_.findButton) {
            findQso();
            return;
        }
        if (n == kind_.exportButton) {
            exportText();
            return;
        }
        if (n == kind_.upfButton) {
            exportUpf();
            return;
        }
        if (n == kind_.printButton) {
            printGrid();
            return;
        }
        if (n == kind_.addButton) {
            clearPanel();
            edit_->hide();
            add_->show();
            text_[0]->setFocus();
            return;
        }
        if (!state_.viewButton(n))
            return;
        // For continent kinds, button 4 also counts as ALL.
        const bool all = n == kind_.views.front().button || (kind_.continentBox && n == 4);
        // For continent kinds, buttons 2 and 4 reset the continent, band, mode and list sort in
        // state_ and in the boxes. Button 2 also tints the list.
        if (kind_.continentBox && (n == 2 || n == 4)) {
            // Deleted and ALL reset the continent, band and mode.
            state_.continent = QStringLiteral("*");
            state_.chooseBand(QString());
            state_.chooseMode(QString());
            state_.listSort = QStringLiteral("REF");
            continent_->setEditText(QStringLiteral("ALL"));
            band_->setEditText(kind_.allBands);
            mode_->setEditText(kind_.allModes);
            if (n == 2)
                list_->setBackground(QColor(255, 192, 192));
        } else if (all) {
            // Only the texts shown go back; the filters chosen stay for later views.
            band_->setEditText(kind_.allBands + (isZone(kind_) ? QStringLiteral("S") : QString()));
            mode_->setEditText(kind_.allModes + (isZone(kind_) ? QStringLiteral("S") : QString()));
            if (isZone(kind_))
                WAZLastZone() = QStringLiteral("0");
        }
        // A view button always leaves the Key view's selected reference.
        state_.selectedKey.clear();
        if (kind_.upfButton)
            button(kind_.upfButton)->setEnabled(n == 5 || n == 7);
        refresh();
    });
}

// Searches the log for the selected slot's callsign (column 1) and date (column 2). It stops when
// either is missing.
void RegisterWindow::findQso()
{
    const QModelIndex cur = grid2_->currentIndex();
    if (!cur.isValid())
        return;
    const QString call = worked_->value(cur.row(), 1).toString();
    const QDate date = worked_->value(cur.row(), 2).toDate();
    if (call.isEmpty() || !date.isValid())
        return;
    // The window is shown normally again only when findQsoInLog reports success.
    if (findQsoInLog(entry_, {GridSql{QStringLiteral("jet_like(Callsign, ?) AND date(Date) = ?"),
                                      {call, date.toString(QStringLiteral("yyyy-MM-dd"))}}}))
        showNormal();
}

void RegisterWindow::exportText()
{
    const QString title = kind_.continentBox ? QStringLiteral("EXPORT IOTA DATA")
        : isZone(kind_)                       ? QStringLiteral("CHOOSE EXPORT - Zone or Data")
                                              : QStringLiteral("CHOOSE EXPORT - State or Data");
    AwardGridModel* model = worked_;
    QTableView* grid = grid2_;
    // Answering No to exporting the data offers the list instead. Continent kinds skip that offer
    // and export nothing.
    if (askYesNo(QStringLiteral("DO YOU WANT TO EXPORT DATA?"), title) != QMessageBox::Yes) {
        if (kind_.continentBox
            || askYesNo(isZone(kind_) ? QStringLiteral("DO YOU WANT TO EXPORT ZONE LIST?")
                                 : QStringLiteral("DO YOU WANT TO EXPORT State LIST?"),
                   title)
                != QMessageBox::Yes)
            return;
        model = list_;
        grid = grid1_;
    }
    writeRegisterGridText(grid, model->recordCount(), kind_.exportTitle);
}

void RegisterWindow::exportUpf()
{
    if (askYesNo(QStringLiteral("DO YOU WANT TO EXPORT DATA FOR 'IOTAMEM4WIN'?"),
            QStringLiteral("EXPORT IOTA QSO DATA FOR RSGB IOTAMEM"))
        != QMessageBox::Yes)
        return;
    // Both grids must have rows before anything is exported.
    if (list_->recordCount() == 0 || worked_->recordCount() == 0) {
        Prompter::instance().message(QStringLiteral("Nothing to export"));
        return;
    }
    const int count = worked_->recordCount();
    // The operator's callsign names the file; a portable or other suffix is
    // part of the name, never a folder.
    QString call = userConfig().identity.OperatorCallsign;
    // For example, a callsign of "X/P" gives the file "X-P_IOTA.UPF" in the Output folder.
    call.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QString folder = ProgramFolder::path(QStringLiteral("Output"));
    const QString path = folder + QLatin1Char('/') + call + QStringLiteral("_IOTA.UPF");
    const QString CR = QStringLiteral("\r");
    if (Prompter::instance().message(
            QStringLiteral("EXPORT IOTA UPF file for IOTAMEM software ") + CR
                + QStringLiteral("IT IS ESSENTIAL TO USE IOTAMEM4WIN 'V1.5' or later WITH THIS FILE") + CR
                + QStringLiteral("IOTA data exported in UPF file format(ASCII)") + CR
                + QStringLiteral("Only fields REF(IOTA) and Callsign are exported") + CR + QStringLiteral("File Name: ")
                + QDir::toNativeSeparators(path) + CR + QStringLiteral("Records: ") + QString::number(count),
            QStringLiteral("EXPORTING UPF FILE"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    QVector<UpfSlot> rows;
    // Each worked row contributes column 0 as the reference and column 1 as the callsign, in grid
    // order.
    for (int r = 0; r < count; ++r)
        rows << UpfSlot{worked_->value(r, 0).toString(), worked_->value(r, 1).toString()};
    ErrorTrap trap(QStringLiteral("frmIOTA_SUB_ExportUPF"));
    int written = 0;
    const bool ok = trap.run([&] {
        // The Output folder is created if needed. A failure to create it or to write the file is
        // caught by the trap and reported with the file's path.
        QDir().mkpath(folder);
        written = writeUpf(path, rows);
    });
    if (!ok) {
        Prompter::instance().message(QStringLiteral("UPF FILE NOT WRITTEN: ") + QDir::toNativeSeparators(path)
                                         + QStringLiteral("\r\n") + trap.errorDescription(),
                                     QStringLiteral("EXPORTING UPF FILE"), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    Prompter::instance().message(QStringLiteral("DONE!  Exported: ") + QString::number(written)
                                 + QStringLiteral(" records from the IOTA database"));
}

void RegisterWindow::printGrid()
{
    const QString prompt = startupValues().PrintPromptText;
    const QString name = kind_.exportTitle;
    const QString heading = QStringLiteral("Quorvane ") + name + QStringLiteral(" Database of ")
        + userConfig().identity.OperatorCallsign;
    QTableView* grid = nullptr;
    int rows = 0;
    // Continent kinds ask whether to print the worked grid first. Answering No offers the list.
    // Other kinds can only print the worked grid.
    if (kind_.continentBox) {
        if (askYesNo(QStringLiteral("PRINT IOTA ") + prompt + QStringLiteral("\" 'NO' IF YOU WANT IOTA LIST ONLY"),
                QStringLiteral("PRINTING"))
            == QMessageBox::Yes) {
            grid = grid2_;
            rows = worked_->recordCount();
        } else if (askYesNo(QStringLiteral("PRINT IOTA LIST  ") + prompt, QStringLiteral("PRINTING")) == QMessageBox::Yes) {
            grid = grid1_;
            rows = list_->recordCount();
        }
    } else if (askYesNo(QStringLiteral("PRINT ") + name + QLatin1Char(' ') + prompt, QStringLiteral("PRINTING"))
               == QMessageBox::Yes) {
        grid = grid2_;
        rows = worked_->recordCount();
    }
    if (grid)
        printRegisterGridRows(this, grid, rows, name, heading);
}

// Deletes the selected worked row through the model, after a confirmation when the kind has
// deleteQuestion set. The count line is rebuilt from the model without a reload.
void RegisterWindow::deleteSlot()
{
    const int row = grid2_->currentIndex().row();
    if (row < 0 || row >= worked_->recordCount())
        return;
    if (kind_.deleteQuestion
        && Prompter::instance().message(QStringLiteral("You are about to delete  ") + worked_->value(row, 1).toString()
                                            + QStringLiteral("  from the database\rThis QSO will NOT be deleted from the LOG"),
                                        QString(), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Warning)
               != QMessageBox::Ok)
        return;
    worked_->deleteRow(row);
    if (panel_)
        clearPanel();
    workedInfo_->setText(state_.workedCountLine(state_.view, worked_->recordCount()));
}

bool RegisterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete in the worked grid removes the current slot and is consumed.
        if (watched == grid2_ && key->key() == Qt::Key_Delete) {
            deleteSlot();
            return true;
        }
        // The panel: Enter moves on; the zone takes digits only; callsign and mode upper case.
        if (watched == text_[0] && !key->text().isEmpty() && key->key() != Qt::Key_Backspace
            && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Tab
            && !key->text().at(0).isDigit())
            return true;
        // Enter moves the focus on everywhere except the worked grid, where it keeps its usual
        // behaviour.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched != grid2_) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RegisterWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // F1 opens the kind's help page.
        getHelp(kind_.helpPage);
        return;
    }
    QWidget::keyPressEvent(event);
}

void RegisterWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // unloaded is emitted only when the close was accepted.
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv

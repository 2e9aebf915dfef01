#include "awards/AwardWindow.h"

#include "awards/AwardCommands.h"
#include "awards/AwardPopItems.h"
#include "awards/AwardRegister.h"
#include "awards/EntityChart.h"
#include "callsign/PathCalc.h"
#include "callsign/LocatorStation.h"
#include "convert/SystemHelp.h"
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/LookupServices.h"
#include "entry/popups/PopMenu.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/StartupTexts.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Say.h"
#include "platform/Twips.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QDir>
#include <QLocale>
#include <QMouseEvent>

namespace qv {

namespace {
struct ButtonDef {
    int number;
    const char* tip;
};} // namespace

AwardWindow::AwardWindow(const AwardWindowKind& kind, EntryCore* entry, QWidget* parent)
    : QWidget(parent), kind_(kind), entry_(entry), state_(kind)
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    list_ = new AwardGridModel(kind.listTable, this);
    worked_ = new AwardGridModel(QStringLiteral("Worked"), this);
    list_->setCellCheck([&k = kind_](int col, const QString& t, const QVariant& old) { return checkListCell(k, col, t, old); });
    worked_->setCellCheck([this](int col, const QString& t, const QVariant& old) {
        // A date the cell cannot read keeps the old one, and the operator is told why.
        if (worked_->fieldNames().value(col).compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0
            && !t.trimmed().isEmpty() && !workedCellDate(t).isValid())
            Prompter::instance().message(workedDateRefusal(t), kind_.caption, QMessageBox::Ok, QMessageBox::Warning);
        return checkWorkedCell(col, t, old);
    });
    build();
}

AwardWindow::~AwardWindow() = default;

QAction* AwardWindow::button(int n) const
{
    for (QAction* a : buttons_)
        if (a->objectName() == QStringLiteral("Toolbar1_Button%1").arg(n))
            return a;
    return nullptr;
}

void AwardWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    const bool dxcc = kind_.listTable == QLatin1String("DXCC");
    QList<ButtonDef> defs = {{2, "Find QSO in LOG"}, {4, "DXCC"}, {5, "Deleted"}, {6, "Edit Countries"}, {8, "All"},
                             {9, "Worked"}, {10, "Any Confirmed"}, {11, "QSL Confirmed"},
                             {12, "QSL Confirmed Exclusive"}, {13, "eConfirmed"}, {14, "eConfirmed Exclusive"},
                             {15, "Worked/Not Confirmed"}, {16, "Wanted"}};
    if (dxcc)
        defs << ButtonDef{20, "Export ADIF"} << ButtonDef{21, "Export as Text"} << ButtonDef{22, "Print"}
             << ButtonDef{23, "Update DXCC List"};
    else
        defs << ButtonDef{20, "Export"} << ButtonDef{21, "Print"};
    for (const ButtonDef& d : defs) {
        if (d.number == 4 || d.number == 8 || d.number == 20)
            toolbar_->addSeparator();
        QAction* a = toolbar_->addAction(QString::fromLatin1(d.tip));
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(d.number));
        a->setToolTip(QString::fromLatin1(d.tip));
        connect(a, &QAction::triggered, this, [this, n = d.number] { Toolbar1_ButtonClick(n); });
        buttons_ << a;
    }
    band_ = new QComboBox(this);
    band_->setObjectName(QStringLiteral("ComboBand"));
    band_->setEditable(true);
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("ComboMode"));
    mode_->setEditable(true);
    // The filters stand beside the toolbar, not in it: at any width they stay
    // in view while the buttons that do not fit go to the toolbar's overflow.
    auto* top = new QHBoxLayout;
    top->addWidget(toolbar_, 1);
    top->addWidget(band_);
    top->addWidget(mode_);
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
    // Several rows can be chosen, so a deletion of several is told it is refused.
    grid2_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid1_->setMinimumWidth(Twips::toPixels(4100));
    grids->addWidget(grid1_, 0);
    grids->addWidget(grid2_, 1);
    layout->addLayout(grids, 1);
    info_ = new QLabel(QStringLiteral("info"), this);
    info_->setObjectName(QStringLiteral("lblinfo"));
    info2_ = new QLabel(QStringLiteral("info2"), this);
    info2_->setObjectName(QStringLiteral("lblinfo2"));
    auto* counts = new QHBoxLayout;
    counts->addWidget(info_);
    counts->addWidget(info2_, 1);
    layout->addLayout(counts);

    for (QTableView* g : {grid1_, grid2_})
        g->viewport()->installEventFilter(this);
    connect(list_, &AwardGridModel::dataError, this,
            [this](int code, const QString& text, const QModelIndex& cell) { DBGrid_Error(true, code, text, cell); });
    connect(worked_, &AwardGridModel::dataError, this,
            [this](int code, const QString& text, const QModelIndex& cell) { DBGrid_Error(false, code, text, cell); });
    connect(grid2_, &QAbstractItemView::doubleClicked, this, [this] { CopyGridRow(grid2_); });
    connect(grid1_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        openEntityChart(list_->value(at.row(), 2).toString(), list_->value(at.row(), 0).toString());
    });
    // The DXCC worked grid takes new slots on its new-row line; the typed row
    // is stored once the operator leaves it.
    worked_->setNewRowLine(kind_.workedNewRows);
    // The count line follows a slot added on the new-row line.
    connect(worked_, &QAbstractItemModel::rowsInserted, this, [this] { writeCounts(); });
    connect(grid2_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (previous.isValid() && worked_->isNewRowLine(previous.row()) && current.row() != previous.row())
                    QMetaObject::invokeMethod(this, [this] { worked_->submitNewRow(); }, Qt::QueuedConnection);
            });
    // The WAE window keeps no current column (its worked grid has no pop-up menu).
    if (kind_.workedNewRows)
        connect(grid2_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) {
                    if (!current.isValid())
                        return;
                    currentColumn_ = current.column();
                    bool numeric = false;
                    const int code = worked_->value(current.row(), QStringLiteral("Code")).toString().toInt(&numeric);
                    if (numeric)
                        refillBandDisplay(code);
                });
    connect(grid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { listRowChanged(current.row()); });
    connect(grid1_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (state_.sortList(list_->fieldNames().value(section))) {
            guard_ = false;
            getcountries(state_.listFilter);
        }
    });
    connect(grid2_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (state_.sortWorked(worked_->fieldNames().value(section)))
            Getdata(state_.workedFilter);
    });
    connect(band_, &QComboBox::textActivated, this, [this](const QString& t) {
        state_.chooseBand(t);
        guard_ = false;
        getcountries(state_.listFilter);
        Getdata(state_.workedFilter);
    });
    connect(mode_, &QComboBox::textActivated, this, [this](const QString& t) {
        state_.chooseMode(t);
        guard_ = false;
        getcountries(state_.listFilter);
        Getdata(state_.workedFilter);
    });
    resize(Twips::toPixels(13100), Twips::toPixels(4500));
}

DatabasePtr AwardWindow::db()
{
    return Database::open(path_);
}

bool AwardWindow::open()
{
    path_ = awardRegisterPath(kind_.file);
    if (path_.isEmpty()) {
        Prompter::instance().message(kind_.file + QStringLiteral(" database file not available in path ")
                                     + QDir::toNativeSeparators(ProgramFolder::root()) + QStringLiteral("\\Logs\\")
                                     + logContext().LogFolderName);
        return false;
    }
    if (kind_.listTable == QLatin1String("DXCC")) {
        UpdateNewDXCC();
    } else {
        UpdateWAEData();
        DoUpdates();
    }
    // A register from before the wider Mode column takes the longest modes.
    if (const RegisterLayout* l = registerLayout(kind_.file)) {
        ErrorTrap widen(kind_.objectName + QStringLiteral("_WidenMode"));
        widen.run([&] { widenModeColumn(*db(), QString::fromLatin1(l->table)); });
    }
    ErrorTrap trap(kind_.objectName + QStringLiteral("_Load"));
    trap.run([&] {
        auto d = db();
        state_.listColumns = d->columnNames(d->tableName(kind_.listTable));
        state_.workedColumns = d->columnNames(QStringLiteral("Worked"));
    });
    state_.reset();
    list_->setBackground(state_.background);
    getcountries(QStringLiteral("Current"));
    const QString code = entry_ ? entry_->panel().countryLabel(7).trimmed() : QString();
    state_.selectedEntity = code.toInt();
    if (state_.selectedEntity != 0)
        for (int r = 0; r < list_->rowCount(); ++r)
            if (list_->value(r, QStringLiteral("Code")).toInt() == state_.selectedEntity) {
                guard_ = false;
                grid1_->setCurrentIndex(list_->index(r, 0));
                break;
            }
    guard_ = false;
    state_.filterLabel = QStringLiteral("all ");
    Getdata(QStringLiteral("all"));
    if (state_.selectedEntity != 0)
        for (int r = 0; r < worked_->recordCount(); ++r)
            if (worked_->value(r, QStringLiteral("Code")).toInt() == state_.selectedEntity) {
                grid2_->setCurrentIndex(worked_->index(r, 0));
                break;
            }
    // getbandModes
    userConfig().DecimalComma = QLocale().toString(1.1).at(1) == QLatin1Char(',');
    band_->addItem(QStringLiteral("ALL BAND"));
    for (QString b : userConfig().lists.BandList.items) {
        if (userConfig().DecimalComma)
            b.replace(QLatin1Char('.'), QLatin1Char(','));
        else
            b.replace(QLatin1Char(','), QLatin1Char('.'));
        band_->addItem(b);
    }
    mode_->addItem(kind_.allModes);
    mode_->addItem(QStringLiteral("DIGI MODES"));
    mode_->addItems(userConfig().lists.ModeList.items);
    band_->setCurrentIndex(-1);
    band_->setEditText(QStringLiteral("BAND"));
    mode_->setCurrentIndex(-1);
    mode_->setEditText(QStringLiteral("MODE"));
    return true;
}

void AwardWindow::getcountries(const QString& filter)
{
    ErrorTrap trap(kind_.objectName + QStringLiteral("_Sub_GetCountries"));
    const bool ok = trap.run([&] {
        const AwardSql s = state_.listSql(filter);
        list_->load(db(), s.text, s.binds);
        list_->setBackground(state_.background);
        grid1_->setColumnHidden(list_->fieldIndex(QStringLiteral("rowid")), true);
        // Every heading and value readable in full.
        grid1_->resizeColumnsToContents();
    });
    if (!ok)
        info_->setText(QStringLiteral("Error: ") + QString::number(int(trap.errorNumber())));
}

void AwardWindow::Getdata(const QString& filter)
{
    // A row typed on the new-row line is stored before the grid is rebuilt.
    worked_->submitNewRow();
    ErrorTrap trap(kind_.objectName + QStringLiteral("_Sub_GetData"));
    const bool ok = trap.run([&] {
        const AwardSql s = state_.workedSql(filter);
        if (s.keep)
            worked_->reload();
        else
            worked_->load(db(), s.text, s.binds);
        grid2_->resizeColumnsToContents();
        writeCounts();
    });
    if (ok)
        return;
    info2_->setText(QStringLiteral("Error: ") + QString::number(int(trap.errorNumber())));
    const int n = int(trap.errorNumber());
    if (n == JetError::TooFewParameters)
        Prompter::instance().message(kind_.oldLayoutText);
    else if (n == JetError::UnrecognizedFormat && !kind_.corruptText.isEmpty())
        Prompter::instance().message(kind_.corruptText);
}

void AwardWindow::writeCounts()
{
    info_->setText(state_.lblinfo(list_->recordCount()));
    info2_->setText(state_.lblinfo2(worked_->recordCount()));
}

void AwardWindow::listRowChanged(int row)
{
    if (!guard_) {
        guard_ = true;
        return;
    }
    const QVariant code = list_->value(row, QStringLiteral("Code"));
    if (code.toString().isEmpty())
        return;
    state_.chooseEntity(code.toInt());
    Getdata(QStringLiteral("Country"));
    // With "Auto-Display" ticked the band display shows the entity instead of
    // the entry window's panels (the DXCC window only).
    bool numeric = false;
    const int number = code.toString().toInt(&numeric);
    if (&kind_ == &dxccWindowKind() && numeric && refillBandDisplay(number))
        return;
    // The entry window shows the chosen entity while a QSO is being entered.
    if (isMaximized() || !entry_ || !entry_->Data1().isNewRecord())
        return;
    try {
        const CountryInfo info = entry_->countries().resolve(QString(), Clock::nowUtc(), code.toInt(), true, QString());
        entry_->panel().ShowCountryInfo(info, true, true);
        const StationPosition& home = stationPosition();
        entry_->panel().ShowPathInfo(GetPathFromLocator(info.Position, home.StationLatitude, home.StationLongitude), true);
    } catch (const QvError&) {
        // Showing the entity is a convenience: a failed look-up changes nothing.
    }
}

bool AwardWindow::refillBandDisplay(int code)
{
    if (!MenuSwitches::shared().isChecked(QStringLiteral("mnuBandDisplayAuto")) || !lookupServices().bandDisplayRefill)
        return false;
    lookupServices().bandDisplayRefill(code);
    return true;
}

void AwardWindow::Toolbar1_ButtonClick(int n)
{
    ErrorTrap trap(kind_.objectName + QStringLiteral("_CL_Toolbar %1").arg(n));
    trap.run([&] {
        QString getdata, list;
        if (state_.viewButton(n, &getdata, &list)) {
            if (n == 8) {
                band_->setEditText(QStringLiteral("ALL BANDS"));
                mode_->setEditText(QStringLiteral("ALL MODES"));
            }
            guard_ = false;
            getcountries(list);
            guard_ = false;
            Getdata(getdata);
            writeCounts();
            return;
        }
        const bool dxcc = kind_.listTable == QLatin1String("DXCC");
        if (n == 2)
            findQso();
        else if (n == 20 && dxcc)
            exportAdif();
        else if ((n == 21 && dxcc) || (n == 20 && !dxcc))
            exportText(kind_.listTable);
        else if ((n == 22 && dxcc) || (n == 21 && !dxcc))
            printGrids();
        else if (n == 23 && dxcc)
            updateList();
    });
}

void AwardWindow::findQso()
{
    const QModelIndex cur = grid2_->currentIndex();
    if (!cur.isValid() || !entry_ || !entry_->Data1().recordset())
        return;
    const QString call = worked_->value(cur.row(), 1).toString();
    const QString date = worked_->value(cur.row(), 2).toString().left(10);
    if (call.isEmpty() || !QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
        return;
    auto rs = entry_->Data1().recordset()->clone();
    bool found = rs->findFirst(QStringLiteral("jet_like(Callsign, ?) AND date(Date) = ? AND Band = ? AND jet_like(Mode, ?)"),
                               {call, date, worked_->value(cur.row(), 3), worked_->value(cur.row(), 4)});
    if (!found)
        found = rs->findFirst(QStringLiteral("jet_like(Callsign, ?) AND date(Date) = ?"), {call, date});
    if (!found) {
        Prompter::instance().message(QStringLiteral("NOT FOUND IN LOG"));
        return;
    }
    entry_->Data1().moveToBookmark(rs->bookmark());
    showNormal();
}

void AwardWindow::exportAdif()
{
    if (askYesNo(QStringLiteral("DO YOU WANT TO EXPORT THE QSO LIST in ADIF for DXCC Online Application?\r\n"
                           " You should filter and sort your QSO using Toolbar filters BEFORE you export the file"),
            QStringLiteral("EXPORT ADIF"))
        != QMessageBox::Yes)
        return;
    if (worked_->recordCount() == 0) {
        Prompter::instance().message(QStringLiteral("Nothing to export"));
        return;
    }
    QVector<WorkedSlot> slots;
    for (int r = 0; r < worked_->recordCount(); ++r)
        slots.append({worked_->value(r, 0), worked_->value(r, 1), worked_->value(r, 2), worked_->value(r, 3),
                      worked_->value(r, 4), worked_->value(r, 5), worked_->value(r, 6), worked_->value(r, 7)});
    ErrorTrap trap(kind_.objectName + QStringLiteral("_Sub_WriteFile_DXCC"));
    trap.run([&] {
        const OlaExport e = writeDxccOla(ProgramFolder::path(QStringLiteral("Output/DXCC_OLA.ADI")), slots,
                                         Clock::nowLocal().date());
        Prompter::instance().message(olaExportMessage(e));
    });
    writeCounts();
}

void AwardWindow::exportText(const QString& title)
{
    const QString t = QStringLiteral("CHOOSE EXPORT - Country or Data");
    AwardGridModel* model = worked_;
    QTableView* grid = grid2_;
    if (askYesNo(QStringLiteral("DO YOU WANT TO EXPORT DATA?"), t) != QMessageBox::Yes) {
        if (askYesNo(QStringLiteral("DO YOU WANT TO EXPORT COUNTRY LIST?"), t) != QMessageBox::Yes)
            return;
        model = list_;
        grid = grid1_;
    }
    if (model->recordCount() == 0) {
        Prompter::instance().message(QStringLiteral("Nothing to export"));
        return;
    }
    setGridTag(grid, model->recordCount());
    QString name = title;
    PrintToFile(grid, name);
    if (grid == grid2_)
        writeCounts();
}

void AwardWindow::printGrids()
{
    const QString prompt = startupValues().PrintPromptText;
    const QString name = kind_.listTable;
    const QString heading = QStringLiteral("Quorvane ") + name + QStringLiteral(" Database of ")
        + userConfig().identity.OperatorCallsign;
    QTableView* grid = nullptr;
    if (Prompter::instance().message(QStringLiteral("PRINT ") + name + QLatin1Char(' ') + prompt
                                         + QStringLiteral("\" 'NO' IF YOU WANT COUNTRY LIST"),
                                     QStringLiteral("PRINTING"), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Question)
        == QMessageBox::Yes) {
        grid = grid2_;
        setGridTag(grid, worked_->recordCount());
    } else if (Prompter::instance().message(QStringLiteral("PRINT ") + name + QStringLiteral(" COUNTRY  ") + prompt,
                                            QStringLiteral("PRINTING"), QMessageBox::Yes | QMessageBox::No,
                                            QMessageBox::Question)
               == QMessageBox::Yes) {
        grid = grid1_;
        setGridTag(grid, list_->recordCount());
    }
    if (!grid)
        return;
    GridPrint job(name);
    if (!job.begin(this, false))
        return;
    QString title = heading;
    job.PrintHeader(grid, title);
    job.PrintGrid(grid);
    if (grid == grid2_)
        writeCounts();
}

bool AwardWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && (watched == grid1_->viewport() || watched == grid2_->viewport()))
        return true; // the menu comes from the button press below
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        QTableView* grid = watched == grid1_->viewport() ? grid1_ : watched == grid2_->viewport() ? grid2_ : nullptr;
        if (grid && mouse->button() == Qt::RightButton) {
            popUpAt(grid, mouse->position().toPoint());
            return true;
        }
        if (grid == grid2_ && mouse->button() == Qt::LeftButton && kind_.workedNewRows) {
            const QModelIndex at = grid2_->indexAt(mouse->position().toPoint());
            if (at.isValid())
                currentColumn_ = at.column();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool AwardWindow::popUpAt(QTableView* grid, const QPoint& pos)
{
    if (logContext().LogTableName.isEmpty())
        return false;
    const bool list = grid == grid1_;
    // The WAE window's worked grid has no menu.
    if (!list && !kind_.workedNewRows)
        return false;
    const QModelIndex at = grid->indexAt(pos);
    // The new-row line is no slot yet: nothing to look up.
    if (!at.isValid() || (!list && worked_->isNewRowLine(at.row())))
        return false;
    // As a click, the right button makes the cell under it the current one.
    grid->setCurrentIndex(at);
    if (!list)
        currentColumn_ = at.column();
    AwardGridModel* model = list ? list_ : worked_;
    const int row = at.row();
    const AwardPopRow fields{model->value(row, QStringLiteral("Country")).toString(),
                             model->value(row, QStringLiteral("Prefix")).toString(),
                             model->value(row, QStringLiteral("Callsign")).toString(),
                             model->value(row, QStringLiteral("Band")), model->value(row, QStringLiteral("Code"))};
    const QVector<AwardPopItem> items = list
        ? entityListPopItems(kind_, fields)
        : workedGridPopItems(currentColumn_, at.data(Qt::DisplayRole).toString(), fields);
    if (items.isEmpty())
        return false;
    PopMenu& pop = PopMenu::frmPop();
    pop.hideAll();
    for (const AwardPopItem& i : items) {
        if (i.shown)
            pop.showItem(i.name, i.caption, i.tag);
        else
            pop.setTag(i.name, i.tag);
    }
    pop.popUp(grid->viewport()->mapToGlobal(pos));
    showNormal();
    return true;
}

void AwardWindow::DBGrid_Error(bool entityList, int code, const QString& description, const QModelIndex& cell)
{
    bool clear = false;
    const QString message = gridErrorMessage(code, entityList, &clear);
    if (code == 16389)
        return;
    if (message.isEmpty()) {
        // Any other error: the grid's own message.
        Prompter::instance().message(description);
        return;
    }
    Prompter::instance().message(message);
    if (clear) {
        ErrorTrap trap(kind_.objectName + QStringLiteral("_DBGrid_Error"));
        trap.run([&] { (entityList ? list_ : worked_)->clearCell(cell); });
    }
}

void AwardWindow::deleteSlot()
{
    const QModelIndex cur = grid2_->currentIndex();
    if (!cur.isValid())
        return;
    // Delete on the new-row line only drops what was typed there.
    if (worked_->isNewRowLine(cur.row()) && grid2_->selectionModel()->selectedRows().size() <= 1) {
        worked_->deleteRow(cur.row());
        return;
    }
    if (grid2_->selectionModel()->selectedRows().size() > 1) {
        DBGrid_Error(false, 6159, QString(), cur);
        return;
    }
    if (Prompter::instance().message(deleteSlotQuestion(worked_->value(cur.row(), 1).toString()), QString(),
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question)
        != QMessageBox::Ok) {
        // The cancelled deletion the grid reports: nothing more is shown.
        DBGrid_Error(false, 16389, QString(), cur);
        return;
    }
    ErrorTrap trap(kind_.objectName + QStringLiteral("_DBGrid2_Delete"));
    trap.run([&] { worked_->deleteRow(cur.row()); });
    writeCounts();
}

void AwardWindow::updateList()
{
    if (askYesNo(QStringLiteral("Update DXCC List"), QString()) != QMessageBox::Yes)
        return;
    UpdateNewDXCC();
    guard_ = true;
    state_.reset();
    getcountries(QStringLiteral("Current"));
    guard_ = false;
    writeCounts();
}

void AwardWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(kind_.helpPage);
        return;
    }
    if (event->key() == Qt::Key_Delete && grid2_->hasFocus()) {
        deleteSlot();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AwardWindow::closeEvent(QCloseEvent* event)
{
    // A row left typed on the new-row line is stored as the grid would on leaving it.
    worked_->submitNewRow();
    QWidget::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv

// The award windows over an entity list (DXCC, WAE): the list's SQL and
// status views, the worked grid's new-row line, its pop-up menus and its
// deletions, the band display and the online application's ADIF export.
#include "awards/AwardWindow.h"

#include "awards/AwardCommands.h"
#include "awards/AwardPopItems.h"
#include "awards/AwardRegister.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/LookupServices.h"
#include "entry/popups/PopMenu.h"
#include "mainwindow/MenuSwitches.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Say.h"
#include "platform/db/JetErrors.h"
#include "settings/ErrorTrap.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>

namespace qv {

// Wires the entity window's grids: viewport filters for the right button, each model's data errors
// to DBGrid_Error with a flag saying which grid failed, the new-row line, and the row and cell
// changes that drive the worked grid and the band display.
void AwardWindow::connectEntityGrids()
{
    for (QTableView* g : {grid1_, grid2_})
        g->viewport()->installEventFilter(this);
    connect(list_, &AwardGridModel::dataError, this,
            [this](int code, const QString& text, const QModelIndex& cell) { DBGrid_Error(true, code, text, cell); });
    connect(worked_, &AwardGridModel::dataError, this,
            [this](int code, const QString& text, const QModelIndex& cell) { DBGrid_Error(false, code, text, cell); });
    // The DXCC worked grid takes new slots on its new-row line; the typed row
    // is stored once the operator leaves it.
    worked_->setNewRowLine(kind_.workedNewRows);
    // The count line follows a slot added on the new-row line.
    connect(worked_, &QAbstractItemModel::rowsInserted, this, [this] { writeCounts(); });
    connect(grid2_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Leaving the new-row line for another row stores what was typed there. The submit
                // is queued, so it runs after the selection change has finished rather than inside
                // the selection model's signal; moving between columns of the same row keeps the
                // line open.
                if (previous.isValid() && worked_->isNewRowLine(previous.row()) && current.row() != previous.row())
                    QMetaObject::invokeMethod(this, [this] { worked_->submitNewRow(); }, Qt::QueuedConnection);
            });
    // The WAE window keeps no current column (its worked grid has no pop-up menu).
    if (kind_.workedNewRows)
        connect(grid2_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) {
                    // An index that is not valid leaves the stored column and the band display as
                    // they were.
                    if (!current.isValid())
                        return;
                    currentColumn_ = current.column();
                    bool numeric = false;
                    // Code is read as text and converted, so an empty or non-numeric Code leaves
                    // numeric false and the band display untouched; "291" gives 291.
                    const int code = worked_->value(current.row(), QStringLiteral("Code")).toString().toInt(&numeric);
                    if (numeric)
                        refillBandDisplay(code);
                });
    connect(grid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { entityRowChanged(current.row()); });
}

void AwardWindow::filtersChanged()
{
    // Entity windows rebuild the list and the worked grid from the views the filter state now
    // names; reference windows rebuild both through refresh.
    if (entities()) {
        showList(filter_->listView());
        Getdata(filter_->workedView());
    } else {
        refresh();
    }
}

// The order matters. The corrections run before the columns are read, and the columns are read
// before the state resets against them. The list is filled before the entry window's entity is
// sought in it, and the worked grid is filled before the boxes.
void AwardWindow::openEntities()
{
    AwardViewState& state = entityState();
    kind_.bringUpToDate();
    // A register from before the wider Mode column takes the longest modes.
    if (const RegisterLayout* l = registerLayout(kind_.file)) {
        // The Mode widening runs under its own trap name, apart from the load that follows.
        ErrorTrap widen(kind_.objectName + QStringLiteral("_WidenMode"));
        widen.run([&] { widenModeColumn(*db(), QString::fromLatin1(l->table)); });
    }
    ErrorTrap trap(kind_.objectName + QStringLiteral("_Load"));
    trap.run([&] {
        auto d = db();
        state.listColumns = d->columnNames(d->tableName(kind_.listTable));
        state.workedColumns = d->columnNames(kind_.workedTable);
    });
    state.reset();
    list_->setBackground(state.background);
    getcountries(QStringLiteral("Current"));
    // The entity comes from the entry panel's country label 7, trimmed: " 291 " gives 291, while
    // empty or non-numeric text gives 0, and no row is made current in either grid.
    const QString code = entry_ ? entry_->panel().countryLabel(7).trimmed() : QString();
    state.selectedEntity = code.toInt();
    if (state.selectedEntity != 0)
        for (int r = 0; r < list_->rowCount(); ++r)
            if (list_->value(r, QStringLiteral("Code")).toInt() == state.selectedEntity) {
                // With guard_ false, the row change this selection raises only arms the guard in
                // entityRowChanged, so making the row current does not narrow the worked grid to
                // that entity.
                guard_ = false;
                grid1_->setCurrentIndex(list_->index(r, 0));
                break;
            }
    guard_ = false;
    state.filterLabel = QStringLiteral("all ");
    // The worked grid opens on every slot, and the first slot of the entry window's entity is then
    // made current in it.
    Getdata(QStringLiteral("all"));
    if (state.selectedEntity != 0)
        for (int r = 0; r < worked_->recordCount(); ++r)
            if (worked_->value(r, QStringLiteral("Code")).toInt() == state.selectedEntity) {
                grid2_->setCurrentIndex(worked_->index(r, 0));
                break;
            }
    fillBoxes();
}

void AwardWindow::getcountries(const QString& filter)
{
    // Only entity windows have an entity list query; reference windows return at once.
    if (!entities())
        return;
    ErrorTrap trap(kind_.objectName + QStringLiteral("_Sub_GetCountries"));
    const bool ok = trap.run([&] {
        const AwardSql s = entityState().listSql(filter);
        list_->load(db(), s.text, s.binds);
        list_->setBackground(entityState().background);
        grid1_->setColumnHidden(list_->fieldIndex(QStringLiteral("rowid")), true);
        // Every heading and value readable in full.
        grid1_->resizeColumnsToContents();
    });
    if (ok)
        return;
    // On failure the list's label shows the error text, and tellGridError tells the error at most
    // once for the window.
    listInfo_->setText(listErrorText(int(trap.errorNumber()), QString()));
    tellGridError(int(trap.errorNumber()));
}

void AwardWindow::entitySlots(const QString& filter)
{
    // A row typed on the new-row line is stored before the grid is rebuilt.
    worked_->submitNewRow();
    ErrorTrap trap(kind_.objectName + QStringLiteral("_Sub_GetData"));
    const bool ok = trap.run([&] {
        const AwardSql s = entityState().workedSql(filter);
        // With keep set, the query already loaded still serves, so the grid re-reads it instead of
        // loading a new statement.
        if (s.keep)
            worked_->reload();
        else
            worked_->load(db(), s.text, s.binds);
        grid2_->resizeColumnsToContents();
        writeCounts();
    });
    if (ok)
        return;
    workedInfo_->setText(workedErrorText(int(trap.errorNumber())));
    tellGridError(int(trap.errorNumber()));
}

void AwardWindow::writeCounts()
{
    // Reference windows write their count lines elsewhere; here both lines come from the entity
    // state's texts for the current record counts.
    if (!entities())
        return;
    listInfo_->setText(entityState().lblinfo(list_->recordCount()));
    workedInfo_->setText(entityState().lblinfo2(worked_->recordCount()));
}

void AwardWindow::entityView(int n)
{
    QString getdata, list;
    if (!entityState().viewButton(n, &getdata, &list))
        return;
    // Button 8 is the All view: the band and mode boxes show their catch-all words again.
    if (n == 8) {
        band_->setEditText(QStringLiteral("ALL BANDS"));
        mode_->setEditText(QStringLiteral("ALL MODES"));
    }
    // The guard is cleared before each rebuild, so the first row change a rebuild raises does not
    // choose an entity.
    guard_ = false;
    getcountries(list);
    guard_ = false;
    Getdata(getdata);
    writeCounts();
}

void AwardWindow::entityRowChanged(int row)
{
    // guard_ false swallows one row change: it only arms the guard, and the following change is
    // handled in full.
    if (!guard_) {
        guard_ = true;
        return;
    }
    const QVariant code = list_->value(row, QStringLiteral("Code"));
    // A row whose Code is empty chooses no entity.
    if (code.toString().isEmpty())
        return;
    entityState().chooseEntity(code.toInt());
    Getdata(QStringLiteral("Country"));
    // With "Auto-Display" ticked the band display shows the entity instead of
    // the entry window's panels (the DXCC window only).
    bool numeric = false;
    const int number = code.toString().toInt(&numeric);
    // When the band display took the entity, the entry window is left as it is.
    if (kind_.bandDisplay && numeric && refillBandDisplay(number))
        return;
    // The entry window shows the chosen entity while a QSO is being entered.
    if (isMaximized() || !entry_ || !entry_->Data1().isNewRecord())
        return;
    try {
        // The entity is resolved from its code alone at the current UTC time. The path is then
        // worked out from its position to the station's latitude and longitude.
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
    // Returns true only when the Auto-Display switch is ticked and a refill callback is set; on
    // false the caller falls back to the entry window.
    if (!MenuSwitches::shared().isChecked(QStringLiteral("mnuBandDisplayAuto")) || !lookupServices().bandDisplayRefill)
        return false;
    lookupServices().bandDisplayRefill(code);
    return true;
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
    // Each worked record's first eight columns become one slot, in the grid's order, so the export
    // follows the filters and sort on screen.
    QVector<WorkedSlot> slots;
    for (int r = 0; r < worked_->recordCount(); ++r)
        slots.append({worked_->value(r, 0), worked_->value(r, 1), worked_->value(r, 2), worked_->value(r, 3),
                      worked_->value(r, 4), worked_->value(r, 5), worked_->value(r, 6), worked_->value(r, 7)});
    ErrorTrap trap(kind_.objectName + QStringLiteral("_Sub_WriteFile_DXCC"));
    trap.run([&] {
        // The file goes to Output/DXCC_OLA.ADI in the program folder, and the message is built
        // from the export's outcome.
        const QString path = ProgramFolder::path(QStringLiteral("Output/DXCC_OLA.ADI"));
        const OlaExport e = writeDxccOla(path, slots, Clock::nowLocal().date());
        Prompter::instance().message(olaExportMessage(e, path));
    });
    writeCounts();
}

bool AwardWindow::popUpAt(QTableView* grid, const QPoint& pos)
{
    // No menu without an entity window or a log table name.
    if (!entities() || logContext().LogTableName.isEmpty())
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
    // The pop-up menu is shared, so every item is hidden first and none from an earlier pop-up
    // remains. Items not shown still get their tag set.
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
    // 16389 is the code the cancelled deletion passes, so it returns before any message or cell
    // clearing. An empty message means gridErrorMessage has no text of its own for the code.
    if (code == 16389)
        return;
    if (message.isEmpty()) {
        // Any other error: the grid's own message.
        Prompter::instance().message(description);
        return;
    }
    Prompter::instance().message(message);
    // When gridErrorMessage asks for it, the failing cell is cleared under a trap.
    if (clear) {
        ErrorTrap trap(kind_.objectName + QStringLiteral("_DBGrid_Error"));
        trap.run([&] { (entityList ? list_ : worked_)->clearCell(cell); });
    }
}

void AwardWindow::deleteEntitySlot()
{
    const QModelIndex cur = grid2_->currentIndex();
    if (!cur.isValid())
        return;
    // Delete on the new-row line only drops what was typed there.
    if (worked_->isNewRowLine(cur.row()) && grid2_->selectionModel()->selectedRows().size() <= 1) {
        worked_->deleteRow(cur.row());
        return;
    }
    // With several rows selected, 6159 goes to DBGrid_Error for its message and nothing is
    // deleted.
    if (grid2_->selectionModel()->selectedRows().size() > 1) {
        DBGrid_Error(false, 6159, QString(), cur);
        return;
    }
    // The question names the current slot's column 1; only Ok goes on to delete.
    if (Prompter::instance().message(deleteSlotQuestion(worked_->value(cur.row(), 1).toString()), QString(),
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question)
        != QMessageBox::Ok) {
        // The cancelled deletion the grid reports: nothing more is shown.
        DBGrid_Error(false, 16389, QString(), cur);
        return;
    }
    ErrorTrap trap(kind_.objectName + QStringLiteral("_DBGrid2_Delete"));
    // The row is deleted under a trap, and the count lines are rewritten in either case.
    trap.run([&] { worked_->deleteRow(cur.row()); });
    writeCounts();
}

void AwardWindow::updateList()
{
    if (askYesNo(QStringLiteral("Update DXCC List"), QString()) != QMessageBox::Yes)
        return;
    kind_.bringUpToDate();
    // The guard is armed while the list is rebuilt from the corrected register, then cleared, so
    // the next row change only arms it.
    guard_ = true;
    entityState().reset();
    getcountries(QStringLiteral("Current"));
    guard_ = false;
    writeCounts();
}

} // namespace qv

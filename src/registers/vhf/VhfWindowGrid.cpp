/*
 * Runs the VHF grid-locator window: open() loads the register database, picks a starting band from
 * the log window's frequency, then fills the field list, the rows grid and the map, in that order.
 * filter_ holds the shared selection (band, mode, propagation, status, selected field, sort). Each
 * handler that changes it reloads through Getdata and, usually, GetFieldsList and redrawMap, so
 * the grids and the map show the same filter. FieldListArmed lets the field list ignore one row
 * change after a refill. Each database step runs inside an ErrorTrap named for that step.
 */
#include "registers/vhf/VhfWindow.h"

#include "awards/AwardGridModel.h"
#include "awards/GridAwardUpdate.h"
#include "awards/VhfRegister.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "convert/BandPlans.h"
#include "convert/SameText.h"
#include "convert/WindowGrid.h"
#include "entry/popups/PopMenu.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "platform/db/ReadOnlyQuery.h"
#include "registers/map/MapLink.h"
#include "registers/vhf/GridSquareMap.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSqlQuery>

#include <algorithm>

namespace qv {

namespace {

// Up to ten significant digits with no trailing zeros, e.g. 144.0 gives "144" and 432.1 gives
// "432.1". The band combo's entries are made the same way, so findText can match them.
QString bandNumberText(double v) { return QString::number(v, 'g', 10); }

} // namespace

bool VhfWindow::open()
{
    // Without a register path the window shows a message and open() returns false before any
    // widget is filled.
    path_ = links_.registerPath ? links_.registerPath() : QString();
    if (path_.isEmpty()) {
        Prompter::instance().message(QStringLiteral("VHF.MDB database file not available in path ")
                                     + (links_.registerFolder ? links_.registerFolder() : QString()));
        return false;
    }
    ErrorTrap openTrap(QStringLiteral("frmVHF_Load"));
    // A database that fails to open stops open() here, so db_ is only used after this succeeds.
    if (!openTrap.run([&] { db_ = openVhfRegister(path_); })) {
        Prompter::instance().message(QStringLiteral("VHF.MDB could not be opened: ") + openTrap.errorDescription(),
                                     QStringLiteral("GRID LOCATOR DATABASE"), QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    // The sort goes back to its default before the other filters are set, so each open starts from
    // the same order.
    filter_.resetSort();

    // The band the log window stands on.
    const QString freqText = links_.bandText ? links_.bandText().trimmed() : QString();
    const QString listText = links_.bandListText ? links_.bandListText().trimmed() : QString();
    const bool includeHF = links_.includeHF && links_.includeHF();
    // Accepts a comma as the decimal mark and gives 0 for text that is no number. For example,
    // "144,300" gives 144.3, while "abc" gives 0, and the next source is tried.
    auto number = [](const QString& t) {
        bool ok = false;
        const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? v : 0.0;
    };
    // 50 is the fallback when neither box holds a positive number.
    double value = 50;
    if (!freqText.isEmpty() && number(freqText) > 0)
        value = number(freqText);
    else if (!listText.isEmpty() && number(listText) > 0)
        value = number(listText);
    const BandRange range = GetBandRange(value);
    // The band the log window stands on decides (its frequency box first, as
    // the range does): a VHF band, or an HF band while HF counts.
    if (value > 30 || includeHF) {
        filter_.band = GridBandClause::between(range.Low, range.High);
        filter_.bandText = bandNumberText(GetBandFromFreq(value));
    } else {
        filter_.band = GridBandClause::equal(50);
        filter_.bandText = QStringLiteral("50");
    }

    // The other filters start wide open: any mode, no propagation filter, and only worked squares.
    filter_.ModePattern = QStringLiteral("*");
    filter_.modeText.clear();
    filter_.PropFilter.clear();
    filter_.StatusFilter = QStringLiteral("Worked");
    // With no last locator kept, the station's own locator is stored and used as the starting
    // point.
    if (VHFLastLocator().isEmpty())
        VHFLastLocator() = stationPosition().StationLocator;
    const QString last = VHFLastLocator();
    // Only a locator longer than two characters selects its field. For example, "JO01AB" selects
    // field "JO" and search square "JO01"; an empty locator searches "*", which means the first
    // row.
    if (last.size() > 2)
        filter_.SelectedField = last.left(2).toUpper();
    FindSquare = last.isEmpty() ? QStringLiteral("*") : last.left(4);

    GetFieldsList(QStringLiteral("Worked"));
    // GetFieldsList arms the flag, so it is cleared again here. The next row change the field list
    // reports is then swallowed, and the field taken from the last locator stays selected.
    FieldListArmed = false;
    // Rows must be loaded before redrawMap and FindLocator, because both read rows_.
    Getdata(filter_.StatusFilter);
    getbandModes();
    redrawMap();
    FindLocator(FindSquare);

    // The query builder's lists: the grid's fields in table order.
    for (QComboBox* c : field_) {
        c->clear();
        c->addItems(GridSquareFilter::columns());
    }
    // The three query-builder rows start on columns 0, 3 and 4 of GridSquareFilter::columns(). The
    // first and third are quoted with ', the second is unquoted, and the rows are joined with AND.
    field_[0]->setCurrentIndex(0);
    field_[1]->setCurrentIndex(3);
    field_[2]->setCurrentIndex(4);
    quote_[0] = QStringLiteral("'");
    quote_[1].clear();
    quote_[2] = QStringLiteral("'");
    joiner2_ = joiner3_ = QStringLiteral(" AND ");

    refreshMapButton();
    // The button follows the map as it loads and closes.
    connect(&mapLinkEvents(), &MapLinkEvents::pageLoadedChanged, this, [this] { refreshMapButton(); });
    return true;
}

void VhfWindow::refreshMapButton()
{
    // Button 18 stays visible and is enabled only when the map reports loaded and an export link
    // is set; its tooltip tells the operator how to get the map.
    const bool mapOn = links_.mapLoaded && links_.mapLoaded();
    if (QAction* a = button(18)) {
        a->setVisible(true);
        a->setEnabled(mapOn && links_.exportToMap);
        a->setToolTip(mapOn ? QStringLiteral("Mapping")
                            : QStringLiteral("Mapping - needs the dynamic map: tick Options > Map > Enable"));
    }
}

void VhfWindow::getbandModes()
{
    ErrorTrap trap(QStringLiteral("frmVHF_Sub_GetBandmodes"));
    trap.run([&] {
        const bool includeHF = links_.includeHF && links_.includeHF();
        // Both fixed "ALL" entries come first. Then each band-list entry is turned into its band
        // number. Unreadable entries are skipped, and so are entries at or below 30 MHz while HF
        // is off. Two frequencies in one band, e.g. 144.2 and 144.3, give one entry through
        // findText.
        comboBand_->clear();
        comboBand_->addItem(QStringLiteral("ALL VHF"));
        if (includeHF)
            comboBand_->addItem(QStringLiteral("ALL HF"));
        for (const QString& entry : userConfig().lists.BandList.items) {
            bool ok = false;
            const double v = QString(entry).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (!ok || (!includeHF && !(v > 30)))
                continue;
            const QString band = bandNumberText(GetBandFromFreq(v));
            if (comboBand_->findText(band) < 0)
                comboBand_->addItem(band);
        }
        int at = comboBand_->findText(filter_.bandText);
        // A band text missing from the list, such as a band set by open(), is inserted at the top
        // so the combo still shows the active filter.
        if (at < 0) {
            comboBand_->insertItem(0, filter_.bandText);
            at = 0;
        }
        comboBand_->setCurrentIndex(at);
        comboMode_->clear();
        comboMode_->addItem(QStringLiteral("ALL MODES"));
        comboMode_->addItems(userConfig().lists.ModeList.items);
        comboProp_->clear();
        comboProp_->addItem(QStringLiteral("ALL PROP"));
        comboProp_->addItems(userConfig().lists.Proplist.items);
    });
}

void VhfWindow::Getdata(const QString& status)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ErrorTrap trap(QStringLiteral("frmVHF_Sub_Getdata"));
    trap.run([&] {
        // Works on a copy with the status replaced, so filter_.StatusFilter itself keeps its
        // value.
        GridSquareFilter f = filter_;
        f.StatusFilter = status;
        const BoundSql rows = f.rowQuery();
        showRows();
        rows_->load(db_, rows.text, rows.binds);
        const BoundSql count = f.locatorCountQuery();
        const qint64 n = db_->scalar(count.text, count.binds).toLongLong();
        setcolumns();
        infoLabel_->setText(f.statusLine(n));
    });
    // The cursor is restored after the trap returns, whether or not the load succeeded.
    QApplication::restoreOverrideCursor();
}

void VhfWindow::showRows()
{
    // The model is set only when it differs, so repeated loads don't reset the view's model.
    if (dbGrid2_->model() != rows_)
        dbGrid2_->setModel(rows_);
}

void VhfWindow::setcolumns()
{
    ErrorTrap trap(QStringLiteral("frmVHF_Sub_SetColumns"));
    trap.run([&] {
        QAbstractItemModel* m = dbGrid2_->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString name = m->headerData(c, Qt::Horizontal).toString();
            const double twips = ColumnWidth(name);
            // A column is hidden when it is named "Field" or when ColumnWidth gives zero or less.
            // Otherwise its width is the largest of three values: the configured twips in pixels,
            // the heading's text width plus 16 pixels, and the view's size hint for the column's
            // content.
            const bool hidden = name.compare(QLatin1String("Field"), Qt::CaseInsensitive) == 0 || twips <= 0;
            dbGrid2_->setColumnHidden(c, hidden);
            if (!hidden) {
                // Wide enough for the heading and the rows' texts (dates in full).
                const int text = dbGrid2_->horizontalHeader()->fontMetrics().horizontalAdvance(name) + 16;
                dbGrid2_->setColumnWidth(
                    c, std::max({Twips::toPixels(twips), text, static_cast<QAbstractItemView*>(dbGrid2_)->sizeHintForColumn(c)}));
            }
        }
    });
}

void VhfWindow::GetFieldsList(const QString& status)
{
    const BoundSql q = filter_.fieldListQuery(status);
    // An empty query leaves the list, the label and FieldListArmed untouched.
    if (q.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ErrorTrap trap(QStringLiteral("frmVHF_Sub_GetFieldList"));
    trap.run([&] {
        QStringList names;
        {
            // The names are read in an inner scope, so the query is finished before the model is
            // rebuilt.
            QSqlQuery r = db_->exec(q.text, q.binds);
            while (r.next())
                names << r.value(0).toString();
        }
        // Selection signals are blocked during the refill, so clearing and refilling the list
        // don't reach fieldListRowChanged.
        const QSignalBlocker block(dbGrid1_->selectionModel());
        fieldList_->clear();
        fieldList_->setHorizontalHeaderLabels({QStringLiteral("field")});
        for (const QString& n : names) {
            auto* item = new QStandardItem(n);
            item->setEditable(false);
            fieldList_->appendRow(item);
        }
        dbGrid1_->setColumnWidth(0, Twips::toPixels(380));
        label8_->setText(QStringLiteral("Fields = ") + QString::number(names.size()));
        // The refill's own first row is not the operator's choice.
        if (!names.isEmpty())
            dbGrid1_->selectionModel()->setCurrentIndex(fieldList_->index(0, 0), QItemSelectionModel::NoUpdate);
        FieldListArmed = true;
    });
    QApplication::restoreOverrideCursor();
}

void VhfWindow::fieldListRowChanged(int row)
{
    // The first report after a disarm only re-arms the flag and loads nothing.
    if (!FieldListArmed) {
        FieldListArmed = true;
        return;
    }
    const QString field = fieldList_->item(row, 0) ? fieldList_->item(row, 0)->text().trimmed() : QString();
    if (field.isEmpty())
        return;
    filter_.SelectedField = field.toUpper();
    // "*" means the field overview, whose rows use the default sort again.
    if (filter_.SelectedField == QLatin1String("*"))
        filter_.resetSort();
    // The "ALL" status is replaced with "Worked" before rows are loaded for one field.
    if (sameText(filter_.StatusFilter, "ALL"))
        filter_.StatusFilter = QStringLiteral("Worked");
    Getdata(filter_.StatusFilter);
    redrawMap();
}

void VhfWindow::fillSquaresFromRows()
{
    QList<GridMapRow> rows;
    const int loc = rows_->fieldIndex(QStringLiteral("Locator"));
    const int call = rows_->fieldIndex(QStringLiteral("Callsign"));
    const int card = rows_->fieldIndex(QStringLiteral("Confirmed"));
    const int lotw = rows_->fieldIndex(QStringLiteral("eConfirmed"));
    // Each row becomes one map entry. A non-zero Confirmed or eConfirmed value counts as
    // confirmed.
    for (int r = 0; r < rows_->recordCount(); ++r)
        rows << GridMapRow{rows_->value(r, loc).toString(), rows_->value(r, call).toString(),
                           rows_->value(r, card).toInt() != 0, rows_->value(r, lotw).toInt() != 0};
    map_->FillGrid(rows);
}

void VhfWindow::fillFieldsFromList()
{
    QStringList fields;
    for (int r = 0; r < fieldList_->rowCount(); ++r)
        fields << fieldList_->item(r, 0)->text();
    map_->fillFields(fields);
}

void VhfWindow::redrawMap(bool withFields)
{
    ErrorTrap trap(QStringLiteral("frmVHF_Sub_DrawGrid"));
    trap.run([&] {
        map_->clearMap();
        // With a field selected, the map shows that field's squares filled from the rows grid.
        // With "*" it shows the fields, filled from the field list only when withFields is set.
        if (filter_.SelectedField != QLatin1String("*")) {
            map_->drawGrid(filter_.SelectedField);
            fillSquaresFromRows();
        } else {
            map_->DrawFields(QStringLiteral("*"));
            if (withFields)
                fillFieldsFromList();
        }
    });
}

void VhfWindow::filterRefresh()
{
    // The same order as the filter changes: rows first, then fields, then the map.
    Getdata(filter_.StatusFilter);
    GetFieldsList(filter_.StatusFilter);
    redrawMap();
}

void VhfWindow::FindLocator(const QString& text)
{
    ErrorTrap trap(QStringLiteral("frmVHF_Sub_FindLocator"));
    trap.run([&] {
        // Searches only when the grid shows rows_ and holds rows.
        if (text.isEmpty() || dbGrid2_->model() != rows_ || rows_->recordCount() == 0)
            return;
        const int loc = rows_->fieldIndex(QStringLiteral("Locator"));
        // "*" selects the first row. Any other text selects the first row whose locator equals it,
        // ignoring case, so "jo01" finds "JO01". A partial match doesn't count, and with no match
        // the current row stays.
        const QString pattern = text == QLatin1String("*") ? QString() : text.toUpper();
        for (int r = 0; r < rows_->recordCount(); ++r)
            if (pattern.isEmpty() || rows_->value(r, loc).toString().toUpper() == pattern) {
                dbGrid2_->setCurrentIndex(rows_->index(r, loc));
                dbGrid2_->scrollTo(rows_->index(r, loc));
                return;
            }
    });
}

void VhfWindow::chooseBand(const QString& text)
{
    // Choosing a band hides mwdFrame_. With the status "ALL", the map is drawn without filling
    // fields from the list.
    mwdFrame_->hide();
    filter_.band = GridBandClause::forChoice(text);
    filter_.bandText = text;
    Getdata(filter_.StatusFilter);
    GetFieldsList(filter_.StatusFilter);
    redrawMap(!sameText(filter_.StatusFilter, "ALL"));
}

void VhfWindow::chooseMode(const QString& text)
{
    // Same reload order as chooseBand, after filter_ takes the mode.
    filter_.chooseMode(text);
    Getdata(filter_.StatusFilter);
    GetFieldsList(filter_.StatusFilter);
    redrawMap(!sameText(filter_.StatusFilter, "ALL"));
}

void VhfWindow::chooseProp(const QString& text)
{
    // Same reload order as chooseBand, after filter_ takes the propagation.
    filter_.chooseProp(text);
    Getdata(filter_.StatusFilter);
    GetFieldsList(filter_.StatusFilter);
    redrawMap(!sameText(filter_.StatusFilter, "ALL"));
}

void VhfWindow::headerClicked(int column)
{
    if (dbGrid2_->model() != rows_)
        return;
    // The rows are reloaded only when sortBy accepts the column. FindLocator then brings
    // FindSquare back into view in the new order.
    if (!filter_.sortBy(rows_->fieldNames().value(column)))
        return;
    Getdata(filter_.StatusFilter);
    FindLocator(FindSquare);
}

void VhfWindow::mapClicked(int row, int column)
{
    const QString text = map_->cellText(row, column);
    // Cells of three or fewer characters are ignored.
    if (text.size() <= 3)
        return;
    // With mwdFrame_ hidden, a click shows the distance from the station and selects the square's
    // row. With the frame shown, only four-character squares are offered.
    if (mwdFrame_->isHidden()) {
        const StationPosition& st = stationPosition();
        infoLabel_->setText(QStringLiteral("Distance from ") + st.StationLocator + QStringLiteral(" to ") + text
                            + QStringLiteral(" :  ") + QString::number(distanceTo(text)) + QStringLiteral(" km"));
        FindLocator(text);
    } else if (text.size() == 4) {
        offerSquare(text);
    }
}

void VhfWindow::mapDoubleClicked(int row, int column)
{
    const QString text = map_->cellText(row, column);
    // Only cells of one or two characters (field cells) zoom the map into that field.
    if (text.size() > 2 || text.isEmpty())
        return;
    filter_.SelectedField = text;
    if (sameText(filter_.StatusFilter, "ALL"))
        filter_.StatusFilter = QStringLiteral("Worked");
    Getdata(filter_.StatusFilter);
    map_->clearMap();
    map_->drawGrid(text);
    fillSquaresFromRows();
}

int VhfWindow::distanceTo(const QString& square) const
{
    const StationPosition& st = stationPosition();
    // The first four characters, upper-cased and padded with "LL", go to GetPathFromLocator with
    // the station's latitude and longitude; the path's Km is returned.
    const PathInfo p = GetPathFromLocator(square.left(4).toUpper() + QStringLiteral("LL"), st.StationLatitude,
                                          st.StationLongitude);
    return p.Km;
}

} // namespace qv

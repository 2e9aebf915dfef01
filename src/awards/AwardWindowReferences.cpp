// The award windows over a reference list (IOTA, WAZ, WAS): the list's
// views, the worked grid's cells, WAZ's zone panel and IOTA's UPF export.
#include "awards/AwardWindow.h"

#include "awards/AwardUpdate.h"
#include "convert/IotaText.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Say.h"
#include "platform/db/Recordset.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace qv {

namespace {

// Tries each format in turn on the trimmed text, and the first valid parse wins. The order makes
// an ambiguous "03/07/2024" a day-first date. "3/7/2024" fails "dd/MM/yyyy" and matches
// "d/M/yyyy". If nothing parses, the result is an invalid QDate, which callers treat as no date.
QDate referenceTypedDate(const QString& text)
{
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd.MM.yyyy", "dd MMM yyyy"}) {
        const QDate d = QDate::fromString(text.trimmed(), QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

// Turns the text typed into a cell of the worked grid into the value to store, with the field name
// matched in any case. Rejected input returns old, so the cell keeps its previous value. REF
// "eu005x" becomes "EU005" and is kept only if CheckValidIOTA accepts "IOTA EU005". Band accepts a
// decimal comma, so "14,2" gives 14.2.
QVariant registerWorkedCell(const AwardWindowKind& kind, const QString& field, const QString& text, const QVariant& old)
{
    const QString t = text.trimmed();
    const auto is = [&](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("REF")) {
        const QString up = t.toUpper().left(5);
        if (up.isEmpty() || CheckValidIOTA(QStringLiteral("IOTA ") + up).isEmpty())
            return old;
        return up;
    }
    if (is("State")) {
        // State keeps at most two upper-case characters, so "ohio" is stored as "OH"; an empty
        // text keeps the old value.
        return t.isEmpty() ? old : QVariant(t.toUpper().left(2));
    }
    if (is("Callsign"))
        return t.isEmpty() ? old : QVariant(t.toUpper().left(15));
    if (is("Date")) {
        // Unlike the other fields, an emptied Date cell clears the value to null instead of
        // keeping the old one.
        if (t.isEmpty())
            return QVariant();
        const QDate d = referenceTypedDate(t);
        return d.isValid() ? QVariant(d) : old;
    }
    if (is("Band")) {
        bool ok = false;
        const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? QVariant(v) : old;
    }
    if (is("Mode")) {
        // In IOTA's window (the one with a continent box) Mode is stored exactly as typed, even
        // when empty.
        if (kind.continentBox)
            return t;
        return t.isEmpty() ? old : QVariant(t.toUpper().left(8));
    }
    // Only "Yes" (in any case), "-1" or "1" count as true. Any other text, including an empty one,
    // stores false.
    if (is("Confirmed") || is("eConfirmed"))
        return t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1")
            || t == QLatin1String("1");
    // Any other field is stored as its trimmed text.
    return t;
}

// A change of current row in the list grid goes to referenceRowChanged, and one in the worked grid
// goes to workedRowChanged. Picking a continent changes the state's filter and reloads both grids
// through refresh.
void AwardWindow::connectReferenceGrids()
{
    connect(grid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { referenceRowChanged(current.row()); });
    connect(grid2_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { workedRowChanged(current.row()); });
    if (continent_)
        connect(continent_, &QComboBox::textActivated, this, [this](const QString& t) {
            referenceState().chooseContinent(t);
            refresh();
        });
}

// The three zone labels show the first three columns of the current list row. The five text boxes
// and two check boxes mirror worked columns 0 to 6, as filled by workedRowChanged and read back by
// writePanel.
void AwardWindow::buildZonePanel(QBoxLayout* into)
{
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
        // Each text box's events pass through this window's event filter.
        text_[i]->installEventFilter(this);
    }
    // The zone box takes two characters because writePanel accepts only zones 1 to 40.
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
    // ADD stays hidden until startAdding swaps it in for EDIT; a successful add swaps them back.
    add_->hide();
    buttons->addWidget(edit_);
    buttons->addWidget(add_);
    form->addRow(buttons);
    connect(edit_, &QPushButton::clicked, this, [this] { writePanel(false); });
    connect(add_, &QPushButton::clicked, this, [this] { writePanel(true); });
    into->addWidget(panel_);
    into->addStretch(1);
}

// Column names are read first under their own error trap, then the boxes are filled and the ALL
// view loaded: worked grid through Getdata, list through getList. Clearing guard_ before each
// programmatic setCurrentIndex makes referenceRowChanged ignore that change instead of loading one
// key's slots.
void AwardWindow::openReferences()
{
    RegisterViewState& state = referenceState();
    ErrorTrap trap(kind_.objectName + QStringLiteral("_LOAD"));
    trap.run([&] {
        auto d = db();
        state.listColumns = d->columnNames(d->tableName(kind_.listTable));
        state.workedColumns = d->columnNames(d->tableName(kind_.workedTable));
    });
    if (kind_.continentBox) {
        // The continent of the island the last QSO named.
        const QString island = kind_.lastKey();
        // "*" stands for every continent; otherwise the first two characters of the last island,
        // e.g. "EU" from "EU-005".
        state.continent = island.isEmpty() ? QStringLiteral("*") : island.left(2);
        continent_->addItems({"ALL", "EU", "AF", "AS", "NA", "SA", "OC", "AN"});
        // No item is selected, so the box shows the word "Continent" without choosing a filter.
        continent_->setCurrentIndex(-1);
        continent_->setEditText(QStringLiteral("Continent"));
    }
    fillBoxes();
    for (const AwardWindowKind::ToolButton& t : kind_.tools)
        if (t.tool == AwardWindowKind::Tool::ExportUpf)
            button(t.button)->setEnabled(false);

    state.view = QStringLiteral("ALL");
    Getdata(state.view);
    guard_ = false;
    const bool listRead = getList(state.view);
    // Positioned on the reference or zone the last QSO named.
    const QString last = kind_.lastKey ? kind_.lastKey() : QString();
    if (!last.isEmpty()) {
        // IOTA names the reference found in its count lines.
        const bool tell = kind_.continentBox;
        // Case-insensitive search on column 0; only the first matching row is selected.
        for (int r = 0; r < list_->recordCount(); ++r)
            if (list_->value(r, 0).toString().compare(last, Qt::CaseInsensitive) == 0) {
                guard_ = false;
                grid1_->setCurrentIndex(list_->index(r, 0));
                if (tell)
                    listInfo_->setText(kind_.exportTitle + QLatin1Char(' ') + list_->value(r, 0).toString());
                break;
            }
        for (int r = 0; r < worked_->recordCount(); ++r)
            if (worked_->value(r, 0).toString().compare(last, Qt::CaseInsensitive) == 0) {
                guard_ = false;
                grid2_->setCurrentIndex(worked_->index(r, 0));
                if (tell)
                    workedInfo_->setText(QStringLiteral("FOUND ") + kind_.exportTitle + QLatin1Char(' ')
                                         + worked_->value(r, 0).toString());
                break;
            }
    }
    // The opening line counts the list: a list that could not be read shows
    // its error, never a count.
    if (listRead && !kind_.openingListLine.isEmpty())
        listInfo_->setText(kind_.openingListLine);
}

// Reloads the worked grid and then the list for the current view. Clearing guard_ makes the list's
// first row change after the reload be ignored.
void AwardWindow::refresh()
{
    Getdata(referenceState().view);
    guard_ = false;
    getList(referenceState().view);
}

bool AwardWindow::getList(const QString& view)
{
    // While the window shows entities, this path loads nothing and reports failure.
    if (entities())
        return false;
    ErrorTrap trap(kind_.objectName + kind_.listTrap);
    const bool ok = trap.run([&] {
        const AwardSql s = referenceState().listSql(view);
        list_->load(db(), s.text, s.binds);
        // Hidden columns are hidden again after every load of the list.
        for (int column : kind_.hiddenListColumns)
            grid1_->setColumnHidden(column, true);
        grid1_->resizeColumnsToContents();
        listInfo_->setText(referenceState().listCountLine(view.isEmpty() ? QString() : view, list_->recordCount()));
    });
    guard_ = false;
    // On failure the error text replaces the count line and the grid error is reported; returning
    // false stops openReferences from overwriting it.
    if (ok)
        return true;
    listInfo_->setText(listErrorText(int(trap.errorNumber()),
                                     kind_.listErrorDescribed ? trap.errorDescription() : QString()));
    tellGridError(int(trap.errorNumber()));
    return false;
}

// The panel is cleared first so it never shows a row from the previous load.
void AwardWindow::referenceSlots(const QString& view)
{
    if (panel_)
        clearPanel();
    ErrorTrap trap(kind_.objectName + QStringLiteral("_Sub_GetData"));
    const bool ok = trap.run([&] {
        const AwardSql s = referenceState().workedSql(view);
        worked_->load(db(), s.text, s.binds);
        grid2_->resizeColumnsToContents();
        workedInfo_->setText(referenceState().workedCountLine(view, worked_->recordCount()));
    });
    if (ok)
        return;
    workedInfo_->setText(workedErrorText(int(trap.errorNumber())));
    tellGridError(int(trap.errorNumber()));
}

void AwardWindow::referenceView(int n)
{
    RegisterViewState& state = referenceState();
    // A button viewButton does not accept changes nothing and reloads nothing.
    if (!state.viewButton(n))
        return;
    if (kind_.resettingViews.contains(n)) {
        // Deleted and ALL reset the continent, band and mode.
        state.continent = QStringLiteral("*");
        state.chooseBand(QString());
        state.chooseMode(QString());
        state.listSort = kind_.listSort;
        continent_->setEditText(QStringLiteral("ALL"));
        band_->setEditText(kind_.allBands);
        mode_->setEditText(kind_.allModes);
        if (state.view == QLatin1String("Deleted"))
            list_->setBackground(kDeletedBackground);
    } else if (n == kind_.views.front().button) {
        // Only the texts shown go back; the filters chosen stay for later views.
        const QString plural = kind_.allViewPlural ? QStringLiteral("S") : QString();
        band_->setEditText(kind_.allBands + plural);
        mode_->setEditText(kind_.allModes + plural);
        if (!kind_.lastKeyAfterAll.isEmpty())
            kind_.lastKey() = kind_.lastKeyAfterAll;
    }
    // The key chosen earlier is dropped so the new view is not narrowed to one reference.
    state.selectedKey.clear();
    for (const AwardWindowKind::ToolButton& t : kind_.tools)
        if (t.tool == AwardWindowKind::Tool::ExportUpf)
            button(t.button)->setEnabled(kind_.upfViews.contains(n));
    refresh();
}

// The zone labels follow every row change, even one the guard swallows.
void AwardWindow::referenceRowChanged(int row)
{
    if (kind_.zonePanel && row >= 0) {
        for (int i = 0; i < 3; ++i)
            zoneLabels_[i]->setText(list_->value(row, i).toString());
    }
    // guard_ false means the change came from a load or a programmatic selection. That one change
    // is ignored and the guard re-armed, so only the operator's next move loads slots.
    if (!guard_) {
        guard_ = true;
        return;
    }
    // IOTA's list chooses the slots of one island by a double click only.
    if (kind_.listClick == AwardWindowKind::ListClick::KeySlots || row < 0)
        return;
    // The chosen row's key is remembered as the last key and narrows the worked grid to that key
    // through the "Key" view.
    referenceState().selectedKey = list_->value(row, 0).toString();
    if (kind_.lastKey)
        kind_.lastKey() = referenceState().selectedKey;
    Getdata(QStringLiteral("Key"));
}

void AwardWindow::workedRowChanged(int row)
{
    if (!panel_ || row < 0)
        return;
    clearPanel();
    edit_->show();
    add_->hide();
    for (int i = 0; i < 5; ++i) {
        const QVariant v = worked_->value(row, i);
        // The date is shown as dd/MM/yyyy, the first format referenceTypedDate tries, so an
        // unedited date reads back unchanged.
        text_[i]->setText(i == 2 ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString());
    }
    // Columns 5 and 6 hold Confirmed and eConfirmed; any nonzero value ticks the box.
    check_[0]->setChecked(worked_->value(row, 5).toInt() != 0);
    check_[1]->setChecked(worked_->value(row, 6).toInt() != 0);
}

// Empties the panel and shows ADD in place of EDIT, so the next write inserts a new row.
void AwardWindow::startAdding()
{
    clearPanel();
    edit_->hide();
    add_->show();
    text_[0]->setFocus();
}

void AwardWindow::clearPanel()
{
    for (QLineEdit* t : text_)
        t->clear();
    for (QCheckBox* c : check_)
        c->setChecked(false);
}

// EDIT needs a current worked row, while ADD does not. The zone must be 1 to 40, so "0", "41" or
// "abc" (which parses as 0) are refused before the database is touched.
void AwardWindow::writePanel(bool add)
{
    const int row = grid2_->currentIndex().row();
    if (!add && (row < 0 || row >= worked_->recordCount()))
        return;
    const int zone = text_[0]->text().toInt();
    if (zone <= 0 || zone >= 41) {
        Prompter::instance().message(QStringLiteral("INCORRECT ZONE! ONLY VALUE 1-40 ALLOWED"));
        return;
    }
    ErrorTrap trap(kind_.objectName + (add ? QStringLiteral("_ADD") : QStringLiteral("_EDIT")));
    const bool ok = trap.run([&] {
        auto d = db();
        std::unique_ptr<Recordset> rs;
        if (add) {
            // The condition "0" matches no row, so the recordset opens empty and serves only for
            // the new record.
            rs = Recordset::openWhere(d, kind_.workedTable, QStringLiteral("0"));
            rs->addNew();
        } else {
            rs = Recordset::openWhere(d, kind_.workedTable, QStringLiteral("rowid = ?"), {worked_->rowId(row)});
            // A row already gone writes nothing, yet the trap still counts as a success and the
            // grid is reloaded.
            if (rs->recordCount() == 0)
                return;
            rs->edit();
        }
        // Empty texts are stored as null; an unparsable date or a band of zero or less is stored
        // as null too.
        const auto orNull = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
        rs->setValue(QStringLiteral("Zone"), zone);
        rs->setValue(QStringLiteral("Callsign"), orNull(text_[1]->text().toUpper()));
        const QDate date = referenceTypedDate(text_[2]->text());
        rs->setValue(QStringLiteral("Date"), date.isValid() ? QVariant(date) : QVariant());
        bool bandOk = false;
        const double band = text_[3]->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&bandOk);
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
    // The reload selects rows again, so the guard is cleared to keep that change from loading one
    // key.
    guard_ = false;
    Getdata(referenceState().view);
    if (add) {
        add_->hide();
        edit_->show();
    }
}

// Asks twice before writing, and needs both grids non-empty. Each worked row gives its columns 0
// and 1 (REF and Callsign) to writeUpf. The closing message reports the count writeUpf returns.
void AwardWindow::exportUpf()
{
    if (askYesNo(QStringLiteral("DO YOU WANT TO EXPORT DATA FOR 'IOTAMEM4WIN'?"),
            QStringLiteral("EXPORT IOTA QSO DATA FOR RSGB IOTAMEM"))
        != QMessageBox::Yes)
        return;
    if (list_->recordCount() == 0 || worked_->recordCount() == 0) {
        Prompter::instance().message(QStringLiteral("Nothing to export"));
        return;
    }
    const int count = worked_->recordCount();
    // The operator's callsign names the file; a portable or other suffix is
    // part of the name, never a folder.
    QString call = userConfig().identity.OperatorCallsign;
    // "G4ABC/P" becomes "G4ABC-P", so the file is G4ABC-P_IOTA.UPF in the Output folder.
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
    for (int r = 0; r < count; ++r)
        rows << UpfSlot{worked_->value(r, 0).toString(), worked_->value(r, 1).toString()};
    ErrorTrap trap(QStringLiteral("frmIOTA_SUB_ExportUPF"));
    int written = 0;
    const bool ok = trap.run([&] {
        // The Output folder is created if it does not exist yet, inside the same trap as the
        // write.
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

// Needs a current worked row. The question is asked only for kinds with deleteQuestion set.
// Afterwards only the count line is rewritten; the grids are not reloaded.
void AwardWindow::deleteReferenceSlot()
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
    workedInfo_->setText(referenceState().workedCountLine(referenceState().view, worked_->recordCount()));
}

} // namespace qv

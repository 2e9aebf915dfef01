/*
 * Builds the islands, US counties and WAB register windows as one widget, driven by a
 * RegisterGridKind table and a register logic object. The constructor creates the logic for the
 * kind and keeps a typed pointer to it, so exactly one of islands_, counties_ and wab_ is set. It
 * then builds the grid model over the logic's main table, and build() lays out the toolbar, the
 * region box or side list, the WAB entry frame, the main grid and the count label. After
 * construction, open() must be called before use. Every operator action changes the logic's state
 * (filter, region, state, prefix, sort) and then calls query(), which reloads the model from
 * logic_->mainSql() and rewrites the count line.
 */
#include "awards/windows/RegisterGridWindow.h"

#include "awards/AwardRegister.h"
#include "awards/registers/CountyRegister.h"
#include "awards/registers/IslandRegister.h"
#include "awards/registers/WabRegister.h"
#include "awards/updates/ReferenceTags.h"
#include "awards/windows/RegisterGridOutput.h"
#include "awards/windows/WabEntryFrame.h"
#include "convert/SystemHelp.h"
#include "entry/EntryContext.h"
#include "mainwindow/GridOutput.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {
using A = RegisterGridKind::Action;
using B = RegisterGridKind::Button;
} // namespace

const RegisterGridKind& islandsGridKind()
{
    // Each button is B{number, tip, text, action, view}. The separator list {3, 9, 12} names the
    // gaps in the numbering where buttonToolbar draws a line; for example, 3 falls between buttons
    // 2 and 4.
    static const RegisterGridKind k{RegisterGridKind::Register::Islands, QStringLiteral("frmIslands"),
        QStringLiteral("ISLANDS.MDB"),
        {B{2, "Find QSO in Log", "Find", A::Find}, B{4, "ALL", "All", A::View, "ALL"}, B{5, "Worked", "Wkd", A::View, "Worked"},
         B{6, "Confirmed", "QSL", A::View, "Confirmed"}, B{7, "Worked/Not Confirmed", "W/NC", A::View, "Worked/Not Confirmed"},
         B{8, "Wanted", "Want", A::View, "Wanted"}, B{11, "Search", "Search", A::Nothing}, B{13, "Export", "Export", A::Export},
         B{14, "Print", "Print", A::Print}},
        {3, 9, 12}, QStringLiteral("DBGrid1"), QString(), QStringLiteral("lblInfo"),
        QStringLiteral("hlp_databases_islands.aspx"), QStringLiteral("EXPORT %1 DATA"), QStringLiteral("Islands"),
        QStringLiteral("Islands"), QStringLiteral("Quorvane %1 Islands Database of "), 12000, 4500};
    return k;
}

const RegisterGridKind& countiesGridKind()
{
    static const RegisterGridKind k{RegisterGridKind::Register::Counties, QStringLiteral("frmUSCH"), QStringLiteral("USA.MDB"),
        {B{2, "Find QSO in Log", "Find", A::Find}, B{4, "All", "All", A::View, "All"}, B{5, "Worked", "Wkd", A::View, "1"},
         B{6, "Confirmed", "QSL", A::View, "2"}, B{7, "Worked/Not Confirmed", "W/NC", A::View, "3"},
         B{8, "Wanted", "Want", A::View, "4"}, B{10, "Search", "Search", A::NotYet}, B{11, "Export", "Export", A::Export},
         B{12, "Print", "Print", A::Print}},
        {3, 9}, QStringLiteral("DBGrid1"), QStringLiteral("stateGrid"), QStringLiteral("lblSelected"),
        QStringLiteral("hlp_databases_usch.aspx"), QStringLiteral("EXPORT COUNTY HUNTERS DATA"), QStringLiteral("USCH"),
        QStringLiteral("USCH"), QStringLiteral("Quorvane USCH Database of "), 11500, 3500};
    return k;
}

const RegisterGridKind& wabGridKind()
{
    static const RegisterGridKind k{RegisterGridKind::Register::Wab, QStringLiteral("frmWAB"), QStringLiteral("WAB.MDB"),
        {B{2, "Find QSO in LOG", "Find", A::Find}, B{4, "Add QSO", "Add", A::AddQso}, B{6, "List All", "All", A::ListAll},
         B{8, "Search", "Search", A::Nothing}, B{9, "Export", "Export", A::Export}, B{10, "Print", "Print", A::Print}},
        {3, 5, 7}, QStringLiteral("DBGrid2"), QStringLiteral("DBGrid1"), QStringLiteral("Label7"),
        QStringLiteral("hlp_databases_wab.aspx"), QStringLiteral("EXPORT WAB DATA"), QStringLiteral("WAB"), QStringLiteral("WAB"),
        QStringLiteral("Quorvane WAB Database of "), 13200, 6500};
    return k;
}

// A code that is blank after trimming both opens IIA and sets the program-wide programme to IIA.
// Any other code is looked up as given and leaves the program-wide value alone. The result is
// null, with a message, when the lookup fails.
const IslandProgrammeRow* islandProgrammeToOpen(const QString& code)
{
    // An empty programme opens IIA, and the program-wide value says so.
    if (code.trimmed().isEmpty())
        IslandProgramme() = QStringLiteral("IIA");
    const IslandProgrammeRow* row = findIslandProgramme(code.trimmed().isEmpty() ? IslandProgramme() : code);
    if (!row)
        Prompter::instance().message(QStringLiteral("Unknown island programme: ") + code);
    return row;
}

RegisterGridWindow::RegisterGridWindow(const RegisterGridKind& kind, EntryCore* entry, const IslandProgrammeRow* programme,
                                       QWidget* parent)
    : QWidget(parent), kind_(kind), entry_(entry)
{
    setObjectName(kind.objectName);
    switch (kind.which) {
    case RegisterGridKind::Register::Islands: {
        // With no programme passed, the island logic falls back to the IIA row, which must exist
        // in the programme table.
        auto l = std::make_unique<IslandRegisterLogic>(programme ? *programme : *findIslandProgramme(QStringLiteral("IIA")));
        islands_ = l.get();
        logic_ = std::move(l);
        setWindowTitle(QStringLiteral("Islands ") + islands_->mainTable() + QStringLiteral(" Database"));
        break;
    }
    case RegisterGridKind::Register::Counties: {
        auto l = std::make_unique<CountyRegisterLogic>();
        counties_ = l.get();
        logic_ = std::move(l);
        setWindowTitle(QStringLiteral("USCH Database"));
        break;
    }
    case RegisterGridKind::Register::Wab: {
        auto l = std::make_unique<WabRegisterLogic>();
        wab_ = l.get();
        logic_ = std::move(l);
        setWindowTitle(QStringLiteral("WAB Database"));
        break;
    }
    }
    model_ = new AwardGridModel(logic_->mainTable(), this);
    // The model reports a cell by its column index; the check maps that index to its field name so
    // the register logic can accept, change or refuse the typed text.
    model_->setCellCheck([this](int col, const QString& t, const QVariant& old) {
        return logic_->cell(model_->fieldNames().value(col), t, old);
    });
    if (wab_)
        model_->setStoredName(QStringLiteral("Country"), QStringLiteral("County"));
    build();
}

RegisterGridWindow::~RegisterGridWindow() = default;

QAction* RegisterGridWindow::button(int n) const
{
    // A linear search by object name. It returns null for any number not in the kind's button
    // table, including the separator numbers.
    for (QAction* a : buttons_)
        if (a->objectName() == QStringLiteral("Toolbar1_Button%1").arg(n))
            return a;
    return nullptr;
}

void RegisterGridWindow::buildToolbar(QBoxLayout* into)
{
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    // last holds the previous button's number. A separator is added when a separator number lies
    // strictly between it and this button's number, and only one per gap. For example, islands
    // buttons 8 and 11 have 9 between them, so one line is drawn; buttons 2 and 4 have 3 between
    // them.
    int last = 0;
    for (const RegisterGridKind::Button& b : kind_.buttons) {
        for (int s : kind_.separators)
            if (s > last && s < b.number) {
                toolbar_->addSeparator();
                break;
            }
        last = b.number;
        QAction* a = toolbar_->addAction(QString::fromLatin1(b.text));
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(b.number));
        a->setToolTip(QString::fromLatin1(b.tip));
        // Each action passes its button number, so clicking a button and calling
        // Toolbar1_ButtonClick directly run the same path.
        connect(a, &QAction::triggered, this, [this, n = b.number] { Toolbar1_ButtonClick(n); });
        buttons_ << a;
    }
    into->addWidget(toolbar_);
}

void RegisterGridWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    buildToolbar(top);
    if (islands_) {
        regions_ = new QComboBox(this);
        regions_->setObjectName(QStringLiteral("cmbRegion"));
        regions_->setMinimumContentsLength(6);
        top->addWidget(regions_);
        // pickRegion returns whether the region choice changed the query; only then is the grid
        // reloaded.
        connect(regions_, &QComboBox::textActivated, this, [this](const QString& t) {
            if (islands_->pickRegion(t))
                query();
        });
    }
    top->addStretch(1);
    layout->addLayout(top);

    auto* grids = new QHBoxLayout;
    if (wab_) {
        entryFrame_ = new WabEntryFrame(this);
        grids->addWidget(entryFrame_);
        connect(entryFrame_, &WabEntryFrame::addClicked, this, [this] {
            const WabEntry e = entryFrame_->entry();
            // An entry with an empty area or callsign is ignored silently. rowValues then returns
            // an empty list for an entry it rejects, and focus goes back to the first box.
            if (e.area.trimmed().isEmpty() || e.callsign.trimmed().isEmpty())
                return;
            const auto values = wab_->rowValues(e, true);
            if (values.isEmpty()) {
                Prompter::instance().message(QStringLiteral("Incorrect WAB Entered"));
                entryFrame_->box(1)->setFocus(Qt::OtherFocusReason);
                return;
            }
            wab_->firstPick = false;
            ErrorTrap trap(QStringLiteral("frmWAB_ADD"));
            const bool ok = trap.run([&] {
                QStringList cols, marks;
                QVariantList binds;
                for (const auto& v : values) {
                    // Column names are quoted and every value is bound through a ? placeholder in
                    // the same order, so a pair of lists such as (Area, Callsign) gives "INSERT
                    // INTO WAB (Area, Callsign) VALUES (?, ?)".
                    cols << Database::quoteIdentifier(v.first);
                    marks << QStringLiteral("?");
                    binds << v.second;
                }
                Database::open(path_)->exec(QStringLiteral("INSERT INTO WAB (") + cols.join(QStringLiteral(", "))
                                                + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                            binds);
            });
            if (!ok)
                Prompter::instance().message(QStringLiteral("WAB NOT ADDED: ") + trap.errorDescription());
            // The register shows the new row; the boxes are emptied for the next.
            ErrorTrap reload(QStringLiteral("frmWAB_ADD"));
            // The reload runs whether or not the insert succeeded, so the grid and count always
            // match the file. The boxes are emptied only on success, which leaves a failed entry
            // in place to be corrected.
            reload.run([&] { model_->reload(); });
            label_->setText(logic_->countLine(model_->recordCount()));
            if (ok)
                entryFrame_->ClearText();
            entryFrame_->box(1)->setFocus(Qt::OtherFocusReason);
        });
        connect(entryFrame_, &WabEntryFrame::editClicked, this, [this] {
            const QModelIndex cur = grid_->currentIndex();
            // Only a real record row can be edited; an index at or past recordCount is ignored.
            if (!cur.isValid() || cur.row() >= model_->recordCount())
                return;
            const auto values = wab_->rowValues(entryFrame_->entry(), false);
            ErrorTrap trap(QStringLiteral("frmWAB_EDIT"));
            const bool ok = trap.run([&] {
                QStringList sets;
                QVariantList binds;
                for (const auto& v : values) {
                    sets << Database::quoteIdentifier(v.first) + QStringLiteral(" = ?");
                    binds << v.second;
                }
                // The row's rowid is bound last, matching the final ? in the WHERE clause.
                binds << model_->rowId(cur.row());
                Database::open(path_)->exec(QStringLiteral("UPDATE WAB SET ") + sets.join(QStringLiteral(", "))
                                                + QStringLiteral(" WHERE rowid = ?"),
                                            binds);
            });
            if (!ok)
                Prompter::instance().message(QStringLiteral("WAB NOT UPDATED: ") + trap.errorDescription());
            const int row = cur.row();
            model_->reload();
            // After the reload, the same row position is selected again if it still exists.
            if (row < model_->recordCount())
                grid_->setCurrentIndex(model_->index(row, 0));
        });
    }
    if (!kind_.sideName.isEmpty()) {
        side_ = new AwardGridModel(wab_ ? QStringLiteral("Prefixes") : QStringLiteral("States"), this);
        side_->setEditable(false);
        sideGrid_ = new QTableView(this);
        sideGrid_->setObjectName(kind_.sideName);
        sideGrid_->setModel(side_);
        sideGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
        sideGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
        // The side list has a fixed width for WAB's prefixes and a width range for the counties'
        // states.
        sideGrid_->setMinimumWidth(Twips::toPixels(wab_ ? 1350 : 2800));
        sideGrid_->setMaximumWidth(Twips::toPixels(wab_ ? 1350 : 3200));
        grids->addWidget(sideGrid_);
        connect(sideGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { sideRowChanged(current.row()); });
        connect(sideGrid_, &QAbstractItemView::doubleClicked, this, [this] {
            // For counties, a double-click on the side list copies the main grid's current row, as
            // a double-click on the main grid does. For WAB it does nothing.
            if (counties_)
                CopyGridRow(grid_);
        });
    }
    grid_ = new QTableView(this);
    grid_->setObjectName(kind_.gridName);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grids->addWidget(grid_, 1);
    layout->addLayout(grids, 1);
    label_ = new QLabel(this);
    label_->setObjectName(kind_.labelName);
    layout->addWidget(label_);
    if (islands_) {
        listNote_ = new QLabel(this);
        listNote_->setObjectName(QStringLiteral("lblListNote"));
        listNote_->setWordWrap(true);
        listNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        listNote_->hide();
        layout->addWidget(listNote_);
    }

    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { CopyGridRow(grid_); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { mainRowChanged(current.row()); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // sortBy returns whether the clicked field changed the sort; only then is the query run
        // again.
        if (logic_->sortBy(model_->fieldNames().value(section)))
            query();
    });
    connect(model_, &AwardGridModel::dataError, this,
            [this](int code, const QString&, const QModelIndex& cell) { gridError(code, cell); });
    // The filter lets eventFilter catch the Delete key on the main grid.
    grid_->installEventFilter(this);
    resize(Twips::toPixels(kind_.widthTwips), Twips::toPixels(kind_.heightTwips));
}

bool RegisterGridWindow::open()
{
    // An empty path means the register file was not found for the current log folder, and the
    // window does not open.
    path_ = awardRegisterPath(kind_.file);
    if (path_.isEmpty()) {
        Prompter::instance().message(kind_.file + QStringLiteral(" database file not available in path ")
                                     + ProgramFolder::shown(QStringLiteral("Logs/") + logContext().LogFolderName));
        return false;
    }
    ErrorTrap trap(kind_.objectName + QStringLiteral("_Load"));
    const bool ok = trap.run([&] {
        auto db = Database::open(path_);
        // The column names are read before any query so the logic can build its SQL from them. For
        // WAB, an Authority column found in any letter case turns on the authority handling.
        logic_->columns = db->columnNames(db->tableName(logic_->mainTable()));
        if (wab_)
            wab_->hasAuthority = logic_->columns.contains(QStringLiteral("Authority"), Qt::CaseInsensitive);
    });
    if (!ok) {
        Prompter::instance().message(kind_.file + QStringLiteral(": ") + trap.errorDescription());
        return false;
    }
    // The entry frame gets the register path before any query, because query() and the side list's
    // first row fill its boxes.
    if (entryFrame_)
        entryFrame_->setRegister(path_);
    // The order of first loads differs by kind. Islands query inside setUpProgramme. WAB queries,
    // then loads prefixes, whose first row runs a second query for that prefix. Counties only load
    // states, and the first state's row change runs the query. Because loaded_ is still false at
    // that point, pickState sees the opening pick as not yet loaded.
    if (islands_) {
        setUpProgramme();
    } else if (wab_) {
        query();
        loadSide();
        // The books of the station on the entry window.
        entryFrame_->GetBooks(entryCallsign ? entryCallsign() : QString());
    } else {
        loadSide();
    }
    loaded_ = true;
    return true;
}

void RegisterGridWindow::setUpProgramme()
{
    const IslandProgrammeRow& p = islands_->programme();
    setWindowTitle(islands_->caption());
    // "ALL" is always index 0 and is followed by the programme's regions; button 4 resets the box
    // to it.
    regions_->clear();
    regions_->addItem(QStringLiteral("ALL"));
    regions_->addItems(p.regions);
    regions_->setCurrentIndex(0);
    regions_->setVisible(!p.listHidden);
    // The references shown in the programme's own form.
    const QString format = QString::fromLatin1(p.refFormat);
    // Only non-null REF values are reformatted by the programme's reference format. Other fields,
    // and the raw values used for matching below, are unchanged.
    model_->setDisplayText([format](const QString& field, const QVariant& v) -> QVariant {
        if (field.compare(QLatin1String("REF"), Qt::CaseInsensitive) == 0 && !v.isNull())
            return formatWithPlaceholders(format, v.toString());
        return v;
    });
    ErrorTrap trap(QStringLiteral("frmIslands_Load"));
    int listed = 0;
    int samples = 0;
    trap.run([&] {
        auto db = Database::open(path_);
        const QString table = db->tableName(logic_->mainTable());
        logic_->columns = db->columnNames(table);
        // SUM counts the rows whose Island starts with "sample ". When every row is a sample, the
        // count equals the total and the note is shown. An empty table, or a query that fails and
        // leaves both values at zero, shows it as well.
        QSqlQuery q = db->exec(QStringLiteral("SELECT COUNT(*), SUM(Island LIKE 'sample %') FROM ")
                               + Database::quoteIdentifier(table));
        if (q.next()) {
            listed = q.value(0).toInt();
            samples = q.value(1).toInt();
        }
    });
    // No free source of the programmes' lists ships with the program: until
    // the operator loads one, a reference missing from it is told at each check.
    if (listed == samples) {
        listNote_->setText(islandListNote(islands_->mainTable(), QDir::toNativeSeparators(path_)));
        listNote_->show();
    } else {
        listNote_->hide();
    }
    query();
    // The reference the last island check found.
    const QString code = islands_->mainTable();
    // Only IIA, IOSA and USI keep a last checked reference. Other programmes select no row.
    const QString last = code == QLatin1String("IIA") ? LastIIARef()
        : code == QLatin1String("IOSA")                ? LastIOSARef()
        : code == QLatin1String("USI")                 ? LastUSIRef()
                                                       : QString();
    if (!last.isEmpty())
        for (int r = 0; r < model_->recordCount(); ++r)
            if (model_->value(r, QStringLiteral("REF")).toString().compare(last, Qt::CaseInsensitive) == 0) {
                grid_->setCurrentIndex(model_->index(r, 0));
                break;
            }
}

void RegisterGridWindow::setProgramme(const IslandProgrammeRow& programme)
{
    if (!islands_)
        return;
    // The model is pointed at the new programme's table before setUpProgramme reads its columns
    // and queries.
    islands_->setProgramme(programme);
    model_->setTable(islands_->mainTable());
    setUpProgramme();
}

void RegisterGridWindow::loadSide()
{
    ErrorTrap trap(kind_.objectName + (counties_ ? QStringLiteral("_GetStates") : QStringLiteral("_LOAD")));
    trap.run([&] {
        // The side list is loaded read-only, from AllFields for WAB or AllStates for counties. A
        // failure is caught by the trap, and the list is then left as the model holds it.
        side_->load(Database::open(path_, Database::Mode::ReadOnly),
                    wab_ ? QStringLiteral("SELECT rowid, * FROM AllFields") : QStringLiteral("SELECT rowid, * FROM AllStates"),
                    {});
    });
    sideGrid_->resizeColumnsToContents();
    // The first row raises the list's first row change, as the grid does when
    // it gets its first row.
    if (side_->recordCount() > 0)
        sideGrid_->setCurrentIndex(side_->index(0, 0));
}

void RegisterGridWindow::sideRowChanged(int row)
{
    // Row changes past the loaded rows, or to no row (-1), are ignored.
    if (row < 0 || row >= side_->recordCount())
        return;
    if (counties_) {
        // Counties pass the side row's first two values and whether opening has finished.
        // afterStatePick runs after the query so it sees the new rows.
        counties_->pickState(side_->value(row, 0).toString(), side_->value(row, 1).toString(), loaded_);
        query();
        counties_->afterStatePick();
    } else if (wab_) {
        wab_->pickPrefix(side_->value(row, 0).toString());
        query();
    }
}

void RegisterGridWindow::mainRowChanged(int row)
{
    // Only WAB has an entry frame; for it, each new main-grid row is copied into the boxes.
    if (!entryFrame_ || row < 0 || row >= model_->recordCount())
        return;
    entryFrame_->showRow(currentRow());
}

QMap<QString, QString> RegisterGridWindow::currentRow() const
{
    QMap<QString, QString> out;
    const QModelIndex cur = grid_->currentIndex();
    // With no current record row, the map is empty.
    if (!cur.isValid() || cur.row() >= model_->recordCount())
        return out;
    const QStringList fields = model_->fieldNames();
    for (int c = 0; c < fields.size(); ++c) {
        const QVariant v = model_->value(cur.row(), c);
        QString text = v.toString();
        // A non-null Date that parses is rewritten as day/month/four-digit year; text that does
        // not parse is kept as typed.
        if (fields.at(c).compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0 && !v.isNull()) {
            const QDate d = typedRegisterDate(text);
            text = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : text;
        }
        out.insert(fields.at(c), text);
    }
    return out;
}

void RegisterGridWindow::query()
{
    if (counties_)
        counties_->beforeQuery();
    const GridSql s = logic_->mainSql();
    ErrorTrap trap(kind_.objectName + (islands_ ? QStringLiteral("_Sub_GetData") : QStringLiteral("_SelectSQL")));
    // On failure, the error text replaces the count line, and columns, count and selection are
    // left as they were.
    const bool ok = trap.run([&] { model_->load(Database::open(path_), s.text, s.binds); });
    if (!ok) {
        label_->setText(trap.errorDescription());
        return;
    }
    fitColumns();
    label_->setText(logic_->countLine(model_->recordCount()));
    if (entryFrame_) {
        // For WAB, the boxes are cleared and the first row with an empty Country is selected, or
        // else row 0. Selecting the row fills the boxes through mainRowChanged.
        entryFrame_->ClearText();
        // The first row without a county, or the first row.
        int pick = model_->recordCount() > 0 ? 0 : -1;
        for (int r = 0; r < model_->recordCount(); ++r)
            if (model_->value(r, QStringLiteral("Country")).toString().isEmpty()) {
                pick = r;
                break;
            }
        if (pick >= 0)
            grid_->setCurrentIndex(model_->index(pick, 0));
    }
}

void RegisterGridWindow::fitColumns()
{
    // Widths in twips as the registers set them; a column is never narrower
    // than its heading and first rows.
    static const QHash<QString, int> islandWidths = {{"ref", 800},  {"island", 3700}, {"callsign", 1200}, {"date", 1000},
                                                     {"band", 600}, {"mode", 600},    {"confirmed", 800}};
    static const QHash<QString, int> wabWidths = {{"callsign", 1500}, {"area", 1500}, {"date", 1200}, {"band", 1200}};
    static const int countyWidths[] = {400, 1850, 1200, 1000, 800, 800, 770};
    // Columns are sized to their contents first, so a set width only widens a column. For example,
    // the island column becomes the larger of its content width and 3700 twips.
    grid_->resizeColumnsToContents();
    const QStringList fields = model_->fieldNames();
    for (int c = 0; c < fields.size(); ++c) {
        const QString f = fields.at(c).toLower();
        int twips = 0;
        if (islands_)
            twips = islandWidths.value(f);
        else if (counties_)
            twips = c < 7 ? countyWidths[c] : 0;
        else
            twips = wabWidths.value(f);
        if (twips > 0)
            grid_->setColumnWidth(c, std::max(grid_->columnWidth(c), Twips::toPixels(twips)));
        // WAB's county and authority reach the operator through the entry boxes.
        grid_->setColumnHidden(c, wab_ && (f == QLatin1String("country") || f == QLatin1String("authority")));
    }
}

QString RegisterGridWindow::titled(const QString& text) const
{
    // For example, "EXPORT %1 DATA" with the main table IIA gives "EXPORT IIA DATA". Text without
    // %1 is returned unchanged.
    return text.contains(QLatin1String("%1")) ? text.arg(logic_->mainTable()) : text;
}

void RegisterGridWindow::Toolbar1_ButtonClick(int n)
{
    const RegisterGridKind::Button* b = nullptr;
    for (const RegisterGridKind::Button& x : kind_.buttons)
        if (x.number == n)
            b = &x;
    // A number with no button in the kind's table, such as a separator's number, does nothing.
    if (!b)
        return;
    ErrorTrap trap(kind_.objectName + QStringLiteral("_Toolbar_") + QString::number(n));
    trap.run([&] {
        switch (b->action) {
        case A::Find: {
            QMap<QString, QString> row;
            if (wab_) {
                // WAB finds from the entry boxes rather than the grid row. A date box that does
                // not parse fails the trap with code 13.
                const WabEntry e = entryFrame_->entry();
                row = {{QStringLiteral("Area"), e.area},     {QStringLiteral("Callsign"), e.callsign},
                       {QStringLiteral("Country"), e.county}, {QStringLiteral("Date"), e.date},
                       {QStringLiteral("Band"), e.band}};
                if (!typedRegisterDate(e.date).isValid())
                    trap.fail(13, QStringLiteral("Type mismatch: the date box holds no date"));
            } else {
                row = currentRow();
            }
            // The window is restored to its normal state only when the QSO was found in the log.
            if (findQsoInLog(entry_, logic_->findCriteria(row)))
                showNormal();
            return;
        }
        case A::View:
            if (islands_) {
                // Button 4 clears the island filters and resets the region box to ALL. The other
                // View buttons set the filter to the button's view text.
                if (n == 4)
                    islands_->showAll();
                else
                    islands_->filter = QString::fromLatin1(b->view);
                if (n == 4)
                    regions_->setCurrentIndex(0);
                query();
            } else if (counties_) {
                if (n == 4) {
                    query();
                    counties_->afterAllButton();
                } else {
                    // For counties, the view text is a number: Worked "1" gives mode 1. Button 4
                    // queries first and then lets the logic finish the All view.
                    counties_->mode = QString::fromLatin1(b->view).toInt();
                    query();
                }
            }
            return;
        case A::Export:
            // The record count decides whether anything is exported; an empty grid gets "Nothing
            // to export".
            exportRegisterGrid(grid_, model_->recordCount(), titled(kind_.exportQuestionTitle), titled(kind_.exportFileTitle));
            return;
        case A::Print:
            // The print heading ends with the operator's callsign, and the export file title
            // serves as the print document's name.
            printRegisterGrid(this, grid_, model_->recordCount(), titled(kind_.printWhat), titled(kind_.exportFileTitle),
                              titled(kind_.printHeading) + userConfig().identity.OperatorCallsign);
            return;
        case A::AddQso:
            entryFrame_->addMode();
            return;
        case A::ListAll:
            wab_->listAll();
            query();
            return;
        // Counties' Search only answers "Not available yet", while the islands and WAB Search
        // buttons do nothing.
        case A::NotYet:
            Prompter::instance().message(QStringLiteral("Not available yet"));
            return;
        case A::Nothing:
            return;
        }
    });
}

void RegisterGridWindow::gridError(int code, const QModelIndex& cell)
{
    // Code 6147 gets the field message and an emptied cell. For WAB the message ends with a space.
    // Any other code is shown only as its number.
    if (code == 6147) {
        // A value too long for its field or of the wrong type: told, and the cell emptied.
        Prompter::instance().message(wab_ ? QStringLiteral("Data too long for field or wrong data type ")
                                          : QStringLiteral("Data too long for field or wrong data type"));
        model_->clearCell(cell);
        return;
    }
    Prompter::instance().message(QStringLiteral("Error ") + QString::number(code));
}

bool RegisterGridWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Delete is handled only on the main grid and never for counties, whose key press goes to the
    // base class.
    if (watched == grid_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && !counties_) {
        const QModelIndex cur = grid_->currentIndex();
        // The key is consumed even when there is no record row to delete.
        if (!cur.isValid() || cur.row() >= model_->recordCount())
            return true;
        // Islands ask before deleting; WAB deletes at once.
        if (islands_
            && Prompter::instance().message(QStringLiteral("Do you want to delete this record?"), QString(),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
                != QMessageBox::Yes)
            return true;
        ErrorTrap trap(kind_.objectName + QStringLiteral("_Delete"));
        if (!trap.run([&] { model_->deleteRow(cur.row()); }))
            Prompter::instance().message(trap.errorDescription());
        else if (entryFrame_)
            entryFrame_->ClearText();
        // The count line is rewritten whether or not the delete succeeded.
        label_->setText(logic_->countLine(model_->recordCount()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RegisterGridWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(kind_.helpPage);
        return;
    }
    QWidget::keyPressEvent(event);
}

void RegisterGridWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // unloaded is emitted only when the close is accepted, so a refused close keeps the window's
    // listeners attached.
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv

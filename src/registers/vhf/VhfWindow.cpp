/*
 * Builds the grid-locator window and connects its widgets to the handlers declared in the header.
 * A toolbar of numbered buttons and three filter combos sit on top. Below them, the field list
 * (DBGrid1) sits beside a stacked widget that switches between the editable rows grid (DBGrid2,
 * over rows_) and the square map (VHFGRID, over map_). The search frame and the most-wanted frame
 * dock on the right and both start hidden. Every edit to rows_ passes a cell check that can keep
 * the old value, and each accepted change redraws the map.
 */
#include "registers/vhf/VhfWindow.h"

#include "awards/AwardGridModel.h"
#include "callsign/LocatorStation.h"
#include "convert/SameText.h"
#include "convert/SystemHelp.h"
#include "convert/WindowGrid.h"
#include "entry/EntryContext.h"
#include "entry/popups/PopMenu.h"
#include "mainwindow/GridOutput.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "registers/ToolbarButtons.h"
#include "registers/map/MapLink.h"
#include "registers/vhf/GridRowChecks.h"
#include "registers/vhf/GridSquareMap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

// The first value is the number that Toolbar1_ButtonClick switches on and button() looks up. build
// puts numbers 15 and up on the second bar and a separator before 6, so 6 to 13 form the
// status-filter group after Find QSO and Grid/List.
const ToolbarButtonDef kVhfButtons[] = {
    {2, "Find QSO", "Find QSO in Log"},
    {4, "Grid/List", "View Grid/View List"},
    {6, "All", "All"},
    {7, "Worked", "Worked"},
    {8, "Any Cfm", "Any Confirmed"},
    {9, "QSL Cfm", "QSL Confirmed"},
    {10, "QSL Only", "QSL Confirmed exclusive"},
    {11, "eCfm", "eConfimed"},
    {12, "eCfm Only", "eConfirmed exclusive"},
    {13, "Not Cfm", "Worked/Not Confimed"},
    {15, "Search", "Search"},
    {16, "Export", "Export"},
    {17, "MWD", "Export Most Wanted"},
    {18, "Mapping", "Mapping"},
    {19, "Print", "Print"},
    {20, "Summary", "Summary"},
};

} // namespace

VhfWindow::VhfWindow(Links links, QWidget* parent) : QWidget(parent), links_(std::move(links))
{
    setObjectName(QStringLiteral("frmVHF"));
    setWindowTitle(QStringLiteral("GRID LOCATOR DATABASE"));
    quote_[0] = QStringLiteral("'");
    quote_[2] = QStringLiteral("'");
    // build runs from the constructor, so every widget pointer is set before any public method can
    // be called.
    build();
}

VhfWindow::~VhfWindow() = default;

void VhfWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The actions and the filter boxes take two rows, so the window stays narrow.
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("Toolbar1Tools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolbarButtonDef& b : kVhfButtons) {
        QToolBar* bar = b.n >= 15 ? tools : toolbar_;
        if (b.n == 6)
            bar->addSeparator();
        QAction* a = addToolbarButton(bar, b);
        // The number is captured by value, so each action reports its own, e.g. the Worked action
        // calls Toolbar1_ButtonClick(7).
        connect(a, &QAction::triggered, this, [this, n = b.n] { Toolbar1_ButtonClick(n); });
        // buttons_ keeps the table's order; button() searches it by object name.
        buttons_ << a;
    }
    // Every button stays in view: the bars are never squeezed into their overflow menus.
    for (QToolBar* bar : {toolbar_, tools})
        bar->setMinimumWidth(bar->sizeHint().width());
    layout->addWidget(toolbar_);

    auto* combos = new QHBoxLayout;
    combos->addWidget(tools);
    comboBand_ = new QComboBox(this);
    comboBand_->setObjectName(QStringLiteral("ComboBand"));
    comboMode_ = new QComboBox(this);
    comboMode_->setObjectName(QStringLiteral("ComboMode"));
    comboProp_ = new QComboBox(this);
    comboProp_->setObjectName(QStringLiteral("ComboProp"));
    // Each combo grows with its content but keeps room for at least nine characters.
    for (QComboBox* c : {comboBand_, comboMode_, comboProp_}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->setMinimumContentsLength(9);
        combos->addWidget(c);
    }
    // These first items are placeholders; ExportToMap treats the texts "Mode" and "Prop." as no
    // filter.
    comboBand_->addItem(QStringLiteral("Band"));
    comboMode_->addItem(QStringLiteral("Mode"));
    comboProp_->addItem(QStringLiteral("Prop."));
    // activated fires only on a pick by the operator, not on setCurrentIndex, so code can move the
    // combos without calling chooseBand, chooseMode or chooseProp.
    connect(comboBand_, &QComboBox::activated, this, [this](int i) { chooseBand(comboBand_->itemText(i)); });
    connect(comboMode_, &QComboBox::activated, this, [this](int i) { chooseMode(comboMode_->itemText(i)); });
    connect(comboProp_, &QComboBox::activated, this, [this](int i) { chooseProp(comboProp_->itemText(i)); });
    label8_ = new QLabel(QStringLiteral("Fields = 0"), this);
    label8_->setObjectName(QStringLiteral("Label8"));
    combos->addWidget(label8_);
    combos->addStretch(1);
    layout->addLayout(combos);

    auto* middle = new QHBoxLayout;
    fieldList_ = new QStandardItemModel(this);
    dbGrid1_ = new QTableView(this);
    dbGrid1_->setObjectName(QStringLiteral("DBGrid1"));
    dbGrid1_->setModel(fieldList_);
    dbGrid1_->verticalHeader()->hide();
    dbGrid1_->verticalHeader()->setMinimumSectionSize(1);
    // Rows are the font height plus six pixels; the minimum section size of 1 lets a small font
    // give short rows.
    dbGrid1_->verticalHeader()->setDefaultSectionSize(dbGrid1_->fontMetrics().height() + 6);
    // Read-only with one whole row selectable, so currentRowChanged hands fieldListRowChanged a
    // single picked field.
    dbGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbGrid1_->horizontalHeader()->setStretchLastSection(true);
    dbGrid1_->setFixedWidth(Twips::toPixels(1200));
    connect(dbGrid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { fieldListRowChanged(now.row()); });
    middle->addWidget(dbGrid1_);

    stack_ = new QStackedWidget(this);
    // rows_ is the grid's normal model; executeSql puts queryRows_ in its place, and handlers that
    // need rows_ compare dbGrid2_->model() first.
    rows_ = new AwardGridModel(QStringLiteral("Worked"), this);
    queryRows_ = new QStandardItemModel(this);
    dbGrid2_ = new QTableView(this);
    dbGrid2_->setObjectName(QStringLiteral("DBGrid2"));
    dbGrid2_->setModel(rows_);
    dbGrid2_->verticalHeader()->setDefaultSectionSize(dbGrid2_->fontMetrics().height() + 6);
    // Editing starts by typing or by the edit key, not by double-click, which is left to
    // CopyGridRow.
    dbGrid2_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    dbGrid2_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter catches the Delete key on this grid.
    dbGrid2_->installEventFilter(this);
    dbGrid2_->horizontalHeader()->setSectionsClickable(true);
    connect(dbGrid2_->horizontalHeader(), &QHeaderView::sectionClicked, this, &VhfWindow::headerClicked);
    // CurrentColumn holds the last clicked column; gridContextMenu sets it too.
    connect(dbGrid2_, &QTableView::clicked, this, [this](const QModelIndex& i) { CurrentColumn = i.column(); });
    connect(dbGrid2_, &QTableView::doubleClicked, this, [this] { CopyGridRow(dbGrid2_); });
    connect(dbGrid2_, &QWidget::customContextMenuRequested, this, &VhfWindow::gridContextMenu);
    // The check gets the column, the typed text and the old value, and returns the value to keep.
    // A LocatorError shows a message and returns the old value, Restore returns it silently, and
    // an accepted edit that names a new field also moves filter_.SelectedField to it.
    rows_->setCellCheck([this](int col, const QString& text, const QVariant& old) -> QVariant {
        const QString field = rows_->fieldNames().value(col);
        const GridCellEdit e = checkGridCell(field, text);
        if (e.outcome == GridCellEdit::Outcome::LocatorError) {
            Prompter::instance().message(QStringLiteral("LOCATOR INPUT ERROR\rRESTORING OLD VALUE"));
            return old;
        }
        if (e.outcome == GridCellEdit::Outcome::Restore)
            return old;
        if (!e.newField.isEmpty())
            filter_.SelectedField = e.newField;
        return e.value;
    });
    // Only the top-left index of a change is examined. When a Locator cell changes, its Field cell
    // is set to the first two letters, e.g. JO62QM gives JO. That setData raises dataChanged again
    // for the Field column, which skips both branches, so the map redraws once per locator edit.
    connect(rows_, &AwardGridModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex&) {
        const int fieldColumn = rows_->fieldIndex(QStringLiteral("Field"));
        if (from.column() == rows_->fieldIndex(QStringLiteral("Locator"))) {
            // The hidden Field column follows its square, so the field list stays true.
            const QString square = rows_->value(from.row(), from.column()).toString();
            // Nothing is written when there is no Field column, when the square is shorter than
            // two characters, or when the field already matches.
            if (fieldColumn >= 0 && square.size() >= 2
                && rows_->value(from.row(), fieldColumn).toString() != square.left(2))
                rows_->setData(rows_->index(from.row(), fieldColumn), square.left(2), Qt::EditRole);
        }
        if (from.column() != fieldColumn)
            redrawMap();
    });
    // Model errors are shown as a warning reading "Error", the code and the description.
    connect(rows_, &AwardGridModel::dataError, this, [](int code, const QString& description, const QModelIndex&) {
        Prompter::instance().message(QStringLiteral("Error ") + QString::number(code) + QStringLiteral(" ") + description,
                                     QStringLiteral("GRID LOCATOR DATABASE"), QMessageBox::Ok, QMessageBox::Warning);
    });
    // Page 0 of the stack is the rows grid and page 1 the map, so the grid shows first; button 4
    // switches between them.
    stack_->addWidget(dbGrid2_);

    map_ = new GridSquareMap(this);
    mapView_ = new QTableView(this);
    mapView_->setObjectName(QStringLiteral("VHFGRID"));
    mapView_->setModel(map_);
    mapView_->horizontalHeader()->hide();
    mapView_->verticalHeader()->hide();
    mapView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mapView_->setSelectionMode(QAbstractItemView::SingleSelection);
    mapView_->setContextMenuPolicy(Qt::CustomContextMenu);
    mapView_->verticalHeader()->setMinimumSectionSize(1);
    mapView_->horizontalHeader()->setMinimumSectionSize(1);
    connect(mapView_, &QTableView::clicked, this, [this](const QModelIndex& i) { mapClicked(i.row(), i.column()); });
    connect(mapView_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { mapDoubleClicked(i.row(), i.column()); });
    connect(mapView_, &QWidget::customContextMenuRequested, this, &VhfWindow::mapContextMenu);
    // After every reset of the map model the cells are resized. Square mode uses the model's twip
    // size but never less than the width of "JO99" plus 8 pixels and the font height plus 4. Field
    // mode uses the width of "WW" plus 8 and the bare font height as its lower limits.
    connect(map_, &QAbstractItemModel::modelReset, this, [this] {
        const int w = qMax(Twips::toPixels(map_->columnTwips()), mapView_->fontMetrics().horizontalAdvance(QStringLiteral("JO99")) + 8);
        const int h = qMax(Twips::toPixels(map_->rowTwips()), mapView_->fontMetrics().height() + 4);
        for (int c = 0; c < map_->columnCount(); ++c)
            mapView_->setColumnWidth(c, map_->fieldsShown() ? qMax(Twips::toPixels(map_->columnTwips()), mapView_->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 8) : w);
        for (int r = 0; r < map_->rowCount(); ++r)
            mapView_->setRowHeight(r, map_->fieldsShown() ? qMax(Twips::toPixels(map_->rowTwips()), mapView_->fontMetrics().height()) : h);
    });
    stack_->addWidget(mapView_);
    middle->addWidget(stack_, 1);

    // The builders return a QFrame and a QGroupBox, so the casts keep the typed pointers that the
    // event filter and the toggles compare and show.
    searchFrame_ = qobject_cast<QFrame*>(buildSearchFrame());
    middle->addWidget(searchFrame_);
    mwdFrame_ = qobject_cast<QGroupBox*>(buildMwdFrame());
    middle->addWidget(mwdFrame_);
    // Only the middle row stretches, so the toolbar, combos and info label keep their natural
    // heights.
    layout->addLayout(middle, 1);

    infoLabel_ = new QLabel(this);
    infoLabel_->setObjectName(QStringLiteral("infoLabel"));
    infoLabel_->setWordWrap(true);
    layout->addWidget(infoLabel_);

    resize(Twips::toPixels(10000), Twips::toPixels(6400));
}

QWidget* VhfWindow::buildSearchFrame()
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("searchFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    // The window filters the frame's events so that a click on its bare background hides it.
    frame->installEventFilter(this);
    auto* grid = new QGridLayout(frame);
    auto* title = new QLabel(QStringLiteral("SEARCH - QUERY VHF LOCATOR DATABASE"), frame);
    title->setObjectName(QStringLiteral("searchTitle"));
    grid->addWidget(title, 0, 0, 1, 3);
    // Rows 1 to 3 each pair a field combo with its search text, giving three query terms.
    for (int i = 0; i < 3; ++i) {
        field_[i] = new QComboBox(frame);
        field_[i]->setObjectName(QStringLiteral("Field%1").arg(i + 1));
        strSearch_[i] = new QLineEdit(frame);
        strSearch_[i]->setObjectName(QStringLiteral("strSearch%1").arg(i + 1));
        grid->addWidget(field_[i], i + 1, 1);
        grid->addWidget(strSearch_[i], i + 1, 2);
    }
    // The AND/OR buttons in column 0 of rows 2 and 3 join terms 2 and 3 to the terms above them.
    andOr2_ = new QPushButton(QStringLiteral("AND"), frame);
    andOr2_->setObjectName(QStringLiteral("ANDOR2"));
    andOr3_ = new QPushButton(QStringLiteral("AND"), frame);
    andOr3_->setObjectName(QStringLiteral("ANDOR3"));
    grid->addWidget(andOr2_, 2, 0);
    grid->addWidget(andOr3_, 3, 0);
    // Each click flips the button text and its joiner together, so joiner2_ always matches what
    // ANDOR2 shows; generateSql reads the joiners, not the texts.
    connect(andOr2_, &QPushButton::clicked, this, [this] {
        const bool toOr = andOr2_->text() == QLatin1String("AND");
        andOr2_->setText(toOr ? QStringLiteral("OR") : QStringLiteral("AND"));
        joiner2_ = toOr ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    });
    connect(andOr3_, &QPushButton::clicked, this, [this] {
        const bool toOr = andOr3_->text() == QLatin1String("AND");
        andOr3_->setText(toOr ? QStringLiteral("OR") : QStringLiteral("AND"));
        joiner3_ = toOr ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    });
    auto* generate = new QPushButton(QStringLiteral("&GENERATE SQL"), frame);
    generate->setObjectName(QStringLiteral("SearchButton"));
    connect(generate, &QPushButton::clicked, this, &VhfWindow::generateSql);
    grid->addWidget(generate, 4, 1, 1, 2);
    sqlText_ = new QPlainTextEdit(frame);
    sqlText_->setObjectName(QStringLiteral("sqlText"));
    // The box keeps room for four lines of the statement.
    sqlText_->setMinimumHeight(sqlText_->fontMetrics().lineSpacing() * 4 + 12);
    grid->addWidget(sqlText_, 5, 0, 1, 3);
    auto* execute = new QPushButton(QStringLiteral("&EXECUTE"), frame);
    execute->setObjectName(QStringLiteral("ExecuteButton"));
    connect(execute, &QPushButton::clicked, this, &VhfWindow::executeSql);
    grid->addWidget(execute, 6, 1, 1, 2);
    frame->setFixedWidth(Twips::toPixels(4200));
    // Hidden until toolbar button 15 toggles it.
    frame->hide();
    return frame;
}

QWidget* VhfWindow::buildMwdFrame()
{
    auto* box = new QGroupBox(QStringLiteral("Most Wanted Squares Export (MWD format)"), this);
    box->setObjectName(QStringLiteral("MWDframe"));
    auto* form = new QFormLayout(box);
    // Creates a line edit under the given object name and adds it as a labelled row; the read-only
    // ones are filled by openMwdFrame.
    auto line = [&](QLineEdit*& edit, const char* name, const char* label, bool readOnly) {
        edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(readOnly);
        form->addRow(QString::fromLatin1(label), edit);
    };
    line(txtBandExport_, "txtBandExport", "Band Export:", true);
    line(txtCall_, "txtCall", "Callsign:", true);
    line(txtLocator_, "txtLocator", "Grid Loc:", true);
    line(txtEmail_, "txtEmail", "EMail:", false);
    line(txtRadiusLand_, "txtRadiusLand", "DX Radius Land:", false);
    line(txtRadiusSea_, "txtRadiusSea", "DX Radius Water:", false);
    line(txtRadiusDXCC_, "txtRadiusDXCC", "DX Radius DXCC:", false);
    // The radii are kept as text. AddtoList parses only the land radius, and GenerateMWD copies
    // all three into the file header.
    txtRadiusLand_->setText(QStringLiteral("2000"));
    txtRadiusSea_->setText(QStringLiteral("800"));
    txtRadiusDXCC_->setText(QStringLiteral("2500"));
    locList_ = new QListWidget(box);
    locList_->setObjectName(QStringLiteral("LocList"));
    locList_->installEventFilter(this);
    // A click shows the distance to the clicked square with " km" appended, while AddtoList writes
    // the bare number to the same label.
    connect(locList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item)
            lblDistance_->setText(QString::number(distanceTo(item->text())) + QStringLiteral(" km"));
    });
    form->addRow(locList_);
    lblNumberAdded_ = new QLabel(QStringLiteral("0"), box);
    lblNumberAdded_->setObjectName(QStringLiteral("lblNumberAdded"));
    form->addRow(QStringLiteral("No. added to MWD:"), lblNumberAdded_);
    lblDistance_ = new QLabel(QStringLiteral("0"), box);
    lblDistance_->setObjectName(QStringLiteral("lblDistance"));
    form->addRow(QStringLiteral("Distance (km): "), lblDistance_);
    // The file always goes into Output under the name the frame makes.
    line(txtMWDFilename_, "txtMWDFilename", "Output file", true);
    auto* buttons = new QHBoxLayout;
    auto* exportButton = new QPushButton(QStringLiteral("EXPORT"), box);
    exportButton->setObjectName(QStringLiteral("Command2"));
    auto* closeButton = new QPushButton(QStringLiteral("CLOSE"), box);
    closeButton->setObjectName(QStringLiteral("Command1"));
    connect(exportButton, &QPushButton::clicked, this, &VhfWindow::GenerateMWD);
    // CLOSE only hides the frame; the list is cleared the next time openMwdFrame shows it.
    connect(closeButton, &QPushButton::clicked, box, &QWidget::hide);
    buttons->addWidget(exportButton);
    buttons->addWidget(closeButton);
    form->addRow(buttons);
    box->setFixedWidth(Twips::toPixels(4400));
    box->hide();
    return box;
}

QAction* VhfWindow::button(int n) const
{
    // Linear search for the object name "Toolbar1_Button" followed by n; returns nullptr when no
    // action matches.
    for (QAction* a : buttons_)
        if (a->objectName() == QStringLiteral("Toolbar1_Button%1").arg(n))
            return a;
    return nullptr;
}

QStringList VhfWindow::mwdSquares() const
{
    QStringList out;
    // The texts come back in list order, already upper-cased by AddtoList.
    for (int i = 0; i < locList_->count(); ++i)
        out << locList_->item(i)->text();
    return out;
}

void VhfWindow::gridContextMenu(const QPoint& at)
{
    const QModelIndex index = dbGrid2_->indexAt(at);
    // Menus appear only over a valid cell of rows_; query results from executeSql get none.
    if (!index.isValid() || dbGrid2_->model() != rows_)
        return;
    // A right-click moves CurrentColumn just as a left click does.
    CurrentColumn = index.column();
    const QString cell = index.data().toString().trimmed();
    if (cell.isEmpty())
        return;
    PopMenu& pop = PopMenu::frmPop();
    // frmPop is a shared menu, so items left visible by other windows are hidden before this
    // column's items are shown.
    pop.hideAll();
    const QString field = rows_->fieldNames().value(CurrentColumn);
    // A Locator cell gives four lookups, the field one using its first two letters, e.g. JO62QM
    // shows "Look Up JO Field In Log"; every item carries the whole cell as its data. A Callsign
    // cell gives one lookup, and any other column gives no menu.
    if (sameText(field, "Locator")) {
        pop.showItem(QStringLiteral("mnuPopLookUpGridLog"), QStringLiteral("Look Up ") + cell + QStringLiteral(" In Log"), cell);
        pop.showItem(QStringLiteral("mnuPopLookupGridFieldLog"),
                     QStringLiteral("Look Up ") + cell.left(2) + QStringLiteral(" Field In Log"), cell);
        pop.showItem(QStringLiteral("mnuPopLookUpGrid"), QStringLiteral("Look Up ") + cell, cell);
        pop.showItem(QStringLiteral("mnuPopLookUpGridGoogle"), QStringLiteral("Look Up ") + cell + QStringLiteral(" on Map"), cell);
    } else if (sameText(field, "Callsign")) {
        pop.showItem(QStringLiteral("mnuPopLookupLog"), QStringLiteral("Look Up ") + cell + QStringLiteral(" In log"), cell);
    } else {
        return;
    }
    pop.popUp(dbGrid2_->viewport()->mapToGlobal(at));
    // After the menu returns, the window is brought back to its normal state.
    showNormal();
}

void VhfWindow::mapContextMenu(const QPoint& at)
{
    const QModelIndex index = mapView_->indexAt(at);
    if (!index.isValid())
        return;
    // An empty map cell gets no menu.
    const QString cell = map_->cellText(index.row(), index.column());
    if (cell.isEmpty())
        return;
    PopMenu& pop = PopMenu::frmPop();
    pop.hideAll();
    // In field mode only the two field lookups are offered and each carries the cell text with
    // "55AA" appended; in square mode the items match those of the rows grid.
    if (map_->fieldsShown()) {
        const QString tag = cell + QStringLiteral("55AA");
        pop.showItem(QStringLiteral("mnuPopLookupGridFieldLog"), QStringLiteral("Look Up ") + cell + QStringLiteral(" Field in Log"), tag);
        pop.showItem(QStringLiteral("mnuPopLookUpGridGoogle"), QStringLiteral("Look Up ") + cell + QStringLiteral(" Field on Map"), tag);
    } else {
        pop.showItem(QStringLiteral("mnuPopLookUpGridLog"), QStringLiteral("Look Up ") + cell + QStringLiteral(" in Log"), cell);
        pop.showItem(QStringLiteral("mnuPopLookupGridFieldLog"),
                     QStringLiteral("Look Up ") + cell.left(2) + QStringLiteral(" Field in Log"), cell);
        pop.showItem(QStringLiteral("mnuPopLookUpGrid"), QStringLiteral("Look Up ") + cell, cell);
        pop.showItem(QStringLiteral("mnuPopLookUpGridGoogle"), QStringLiteral("Look Up ") + cell + QStringLiteral(" on Map"), cell);
    }
    pop.popUp(mapView_->viewport()->mapToGlobal(at));
    showNormal();
}

bool VhfWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Delete on the rows grid goes to deleteCurrentRow and is consumed so the view never handles
    // the key itself.
    if (watched == dbGrid2_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteCurrentRow();
        return true;
    }
    if (watched == locList_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Delete removes the current square when its text is not empty and recounts the list; the
        // key is consumed even when nothing is removed.
        if (QListWidgetItem* item = locList_->currentItem(); item && !item->text().isEmpty()) {
            delete item;
            lblNumberAdded_->setText(QString::number(locList_->count()));
        }
        return true;
    }
    // A click on the frame itself, not one passed up from its boxes.
    if (watched == searchFrame_ && event->type() == QEvent::MouseButtonPress
        && !searchFrame_->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        // Same effect as pressing toolbar button 15 while the frame is shown.
        searchFrame_->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VhfWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the database help page; other keys go to QWidget.
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_databases_vhf.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void VhfWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // unloaded is emitted only for an accepted close, so an ignored close event leaves the
    // window's listeners untouched.
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv

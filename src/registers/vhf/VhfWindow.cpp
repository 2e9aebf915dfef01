#include "registers/vhf/VhfWindow.h"

#include "awards/AwardGridModel.h"
#include "awards/GridAwardUpdate.h"
#include "awards/VhfRegister.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "convert/BandPlans.h"
#include "convert/SameText.h"
#include "convert/SystemHelp.h"
#include "convert/SystemInfo.h"
#include "convert/WindowGrid.h"
#include "entry/EntryContext.h"
#include "entry/popups/PopMenu.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/StartupTexts.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "platform/db/ReadOnlyQuery.h"
#include "registers/ToolbarButtons.h"
#include "registers/map/MapLink.h"
#include "registers/vhf/GridQsoFinder.h"
#include "registers/vhf/GridQueryBuilder.h"
#include "registers/vhf/GridRowChecks.h"
#include "registers/vhf/GridSquareMap.h"
#include "registers/vhf/MostWantedFile.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QApplication>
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
#include <QSet>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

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

QString bandNumberText(double v) { return QString::number(v, 'g', 10); }

// The call of the most-wanted frame: the station's, else the operator's.
QString mwdCall()
{
    const QString station = logContext().StationCallsign;
    return station.isEmpty() ? userConfig().identity.OperatorCallsign : station;
}

} // namespace

VhfWindow::VhfWindow(Links links, QWidget* parent) : QWidget(parent), links_(std::move(links))
{
    setObjectName(QStringLiteral("frmVHF"));
    setWindowTitle(QStringLiteral("GRID LOCATOR DATABASE"));
    quote_[0] = QStringLiteral("'");
    quote_[2] = QStringLiteral("'");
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
        connect(a, &QAction::triggered, this, [this, n = b.n] { Toolbar1_ButtonClick(n); });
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
    for (QComboBox* c : {comboBand_, comboMode_, comboProp_}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->setMinimumContentsLength(9);
        combos->addWidget(c);
    }
    comboBand_->addItem(QStringLiteral("Band"));
    comboMode_->addItem(QStringLiteral("Mode"));
    comboProp_->addItem(QStringLiteral("Prop."));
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
    dbGrid1_->verticalHeader()->setDefaultSectionSize(dbGrid1_->fontMetrics().height() + 6);
    dbGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbGrid1_->horizontalHeader()->setStretchLastSection(true);
    dbGrid1_->setFixedWidth(Twips::toPixels(1200));
    connect(dbGrid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { fieldListRowChanged(now.row()); });
    middle->addWidget(dbGrid1_);

    stack_ = new QStackedWidget(this);
    rows_ = new AwardGridModel(QStringLiteral("Worked"), this);
    queryRows_ = new QStandardItemModel(this);
    dbGrid2_ = new QTableView(this);
    dbGrid2_->setObjectName(QStringLiteral("DBGrid2"));
    dbGrid2_->setModel(rows_);
    dbGrid2_->verticalHeader()->setDefaultSectionSize(dbGrid2_->fontMetrics().height() + 6);
    dbGrid2_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    dbGrid2_->setContextMenuPolicy(Qt::CustomContextMenu);
    dbGrid2_->installEventFilter(this);
    dbGrid2_->horizontalHeader()->setSectionsClickable(true);
    connect(dbGrid2_->horizontalHeader(), &QHeaderView::sectionClicked, this, &VhfWindow::headerClicked);
    connect(dbGrid2_, &QTableView::clicked, this, [this](const QModelIndex& i) { CurrentColumn = i.column(); });
    connect(dbGrid2_, &QTableView::doubleClicked, this, [this] { CopyGridRow(dbGrid2_); });
    connect(dbGrid2_, &QWidget::customContextMenuRequested, this, &VhfWindow::gridContextMenu);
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
    connect(rows_, &AwardGridModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex&) {
        const int fieldColumn = rows_->fieldIndex(QStringLiteral("Field"));
        if (from.column() == rows_->fieldIndex(QStringLiteral("Locator"))) {
            // The hidden Field column follows its square, so the field list stays true.
            const QString square = rows_->value(from.row(), from.column()).toString();
            if (fieldColumn >= 0 && square.size() >= 2
                && rows_->value(from.row(), fieldColumn).toString() != square.left(2))
                rows_->setData(rows_->index(from.row(), fieldColumn), square.left(2), Qt::EditRole);
        }
        if (from.column() != fieldColumn)
            redrawMap();
    });
    connect(rows_, &AwardGridModel::dataError, this, [](int code, const QString& description, const QModelIndex&) {
        Prompter::instance().message(QStringLiteral("Error ") + QString::number(code) + QStringLiteral(" ") + description,
                                     QStringLiteral("GRID LOCATOR DATABASE"), QMessageBox::Ok, QMessageBox::Warning);
    });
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

    searchFrame_ = qobject_cast<QFrame*>(buildSearchFrame());
    middle->addWidget(searchFrame_);
    mwdFrame_ = qobject_cast<QGroupBox*>(buildMwdFrame());
    middle->addWidget(mwdFrame_);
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
    frame->installEventFilter(this);
    auto* grid = new QGridLayout(frame);
    auto* title = new QLabel(QStringLiteral("SEARCH - QUERY VHF LOCATOR DATABASE"), frame);
    title->setObjectName(QStringLiteral("searchTitle"));
    grid->addWidget(title, 0, 0, 1, 3);
    for (int i = 0; i < 3; ++i) {
        field_[i] = new QComboBox(frame);
        field_[i]->setObjectName(QStringLiteral("Field%1").arg(i + 1));
        strSearch_[i] = new QLineEdit(frame);
        strSearch_[i]->setObjectName(QStringLiteral("strSearch%1").arg(i + 1));
        grid->addWidget(field_[i], i + 1, 1);
        grid->addWidget(strSearch_[i], i + 1, 2);
    }
    andOr2_ = new QPushButton(QStringLiteral("AND"), frame);
    andOr2_->setObjectName(QStringLiteral("ANDOR2"));
    andOr3_ = new QPushButton(QStringLiteral("AND"), frame);
    andOr3_->setObjectName(QStringLiteral("ANDOR3"));
    grid->addWidget(andOr2_, 2, 0);
    grid->addWidget(andOr3_, 3, 0);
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
    sqlText_->setMinimumHeight(sqlText_->fontMetrics().lineSpacing() * 4 + 12);
    grid->addWidget(sqlText_, 5, 0, 1, 3);
    auto* execute = new QPushButton(QStringLiteral("&EXECUTE"), frame);
    execute->setObjectName(QStringLiteral("ExecuteButton"));
    connect(execute, &QPushButton::clicked, this, &VhfWindow::executeSql);
    grid->addWidget(execute, 6, 1, 1, 2);
    frame->setFixedWidth(Twips::toPixels(4200));
    frame->hide();
    return frame;
}

QWidget* VhfWindow::buildMwdFrame()
{
    auto* box = new QGroupBox(QStringLiteral("Most Wanted Squares Export (MWD format)"), this);
    box->setObjectName(QStringLiteral("MWDframe"));
    auto* form = new QFormLayout(box);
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
    txtRadiusLand_->setText(QStringLiteral("2000"));
    txtRadiusSea_->setText(QStringLiteral("800"));
    txtRadiusDXCC_->setText(QStringLiteral("2500"));
    locList_ = new QListWidget(box);
    locList_->setObjectName(QStringLiteral("LocList"));
    locList_->installEventFilter(this);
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
    for (QAction* a : buttons_)
        if (a->objectName() == QStringLiteral("Toolbar1_Button%1").arg(n))
            return a;
    return nullptr;
}

QStringList VhfWindow::mwdSquares() const
{
    QStringList out;
    for (int i = 0; i < locList_->count(); ++i)
        out << locList_->item(i)->text();
    return out;
}

bool VhfWindow::open()
{
    path_ = links_.registerPath ? links_.registerPath() : QString();
    if (path_.isEmpty()) {
        Prompter::instance().message(QStringLiteral("VHF.MDB database file not available in path ")
                                     + (links_.registerFolder ? links_.registerFolder() : QString()));
        return false;
    }
    ErrorTrap openTrap(QStringLiteral("frmVHF_Load"));
    if (!openTrap.run([&] { db_ = openVhfRegister(path_); })) {
        Prompter::instance().message(QStringLiteral("VHF.MDB could not be opened: ") + openTrap.errorDescription(),
                                     QStringLiteral("GRID LOCATOR DATABASE"), QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    filter_.resetSort();

    // The band the log window stands on.
    const QString freqText = links_.bandText ? links_.bandText().trimmed() : QString();
    const QString listText = links_.bandListText ? links_.bandListText().trimmed() : QString();
    const bool includeHF = links_.includeHF && links_.includeHF();
    auto number = [](const QString& t) {
        bool ok = false;
        const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? v : 0.0;
    };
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

    filter_.ModePattern = QStringLiteral("*");
    filter_.modeText.clear();
    filter_.PropFilter.clear();
    filter_.StatusFilter = QStringLiteral("Worked");
    if (VHFLastLocator().isEmpty())
        VHFLastLocator() = stationPosition().StationLocator;
    const QString last = VHFLastLocator();
    if (last.size() > 2)
        filter_.SelectedField = last.left(2).toUpper();
    FindSquare = last.isEmpty() ? QStringLiteral("*") : last.left(4);

    GetFieldsList(QStringLiteral("Worked"));
    FieldListArmed = false;
    Getdata(filter_.StatusFilter);
    getbandModes();
    redrawMap();
    FindLocator(FindSquare);

    // The query builder's lists: the grid's fields in table order.
    for (QComboBox* c : field_) {
        c->clear();
        c->addItems(GridSquareFilter::columns());
    }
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
    QApplication::restoreOverrideCursor();
}

void VhfWindow::showRows()
{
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
    if (q.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ErrorTrap trap(QStringLiteral("frmVHF_Sub_GetFieldList"));
    trap.run([&] {
        QStringList names;
        {
            QSqlQuery r = db_->exec(q.text, q.binds);
            while (r.next())
                names << r.value(0).toString();
        }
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
    if (!FieldListArmed) {
        FieldListArmed = true;
        return;
    }
    const QString field = fieldList_->item(row, 0) ? fieldList_->item(row, 0)->text().trimmed() : QString();
    if (field.isEmpty())
        return;
    filter_.SelectedField = field.toUpper();
    if (filter_.SelectedField == QLatin1String("*"))
        filter_.resetSort();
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
    Getdata(filter_.StatusFilter);
    GetFieldsList(filter_.StatusFilter);
    redrawMap();
}

void VhfWindow::FindLocator(const QString& text)
{
    ErrorTrap trap(QStringLiteral("frmVHF_Sub_FindLocator"));
    trap.run([&] {
        if (text.isEmpty() || dbGrid2_->model() != rows_ || rows_->recordCount() == 0)
            return;
        const int loc = rows_->fieldIndex(QStringLiteral("Locator"));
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
    mwdFrame_->hide();
    filter_.band = GridBandClause::forChoice(text);
    filter_.bandText = text;
    Getdata(filter_.StatusFilter);
    GetFieldsList(filter_.StatusFilter);
    redrawMap(!sameText(filter_.StatusFilter, "ALL"));
}

void VhfWindow::chooseMode(const QString& text)
{
    filter_.chooseMode(text);
    Getdata(filter_.StatusFilter);
    GetFieldsList(filter_.StatusFilter);
    redrawMap(!sameText(filter_.StatusFilter, "ALL"));
}

void VhfWindow::chooseProp(const QString& text)
{
    filter_.chooseProp(text);
    Getdata(filter_.StatusFilter);
    GetFieldsList(filter_.StatusFilter);
    redrawMap(!sameText(filter_.StatusFilter, "ALL"));
}

void VhfWindow::headerClicked(int column)
{
    if (dbGrid2_->model() != rows_)
        return;
    if (!filter_.sortBy(rows_->fieldNames().value(column)))
        return;
    Getdata(filter_.StatusFilter);
    FindLocator(FindSquare);
}

void VhfWindow::Toolbar1_ButtonClick(int n)
{
    ErrorTrap trap(QStringLiteral("frmVHF_CL_Toolbar ") + QString::number(n));
    trap.run([&] {
        switch (n) {
        case 2:
            findQsoInLog();
            return;
        case 4:
            stack_->setCurrentWidget(stack_->currentWidget() == dbGrid2_ ? static_cast<QWidget*>(mapView_) : dbGrid2_);
            return;
        case 6:
            filter_.SelectedField = QStringLiteral("*");
            filter_.StatusFilter = QStringLiteral("ALL");
            filter_.chooseMode(QStringLiteral("ALL MODES"));
            filter_.chooseProp(QString());
            comboMode_->setCurrentIndex(qMax(0, comboMode_->findText(QStringLiteral("ALL MODES"))));
            comboProp_->setCurrentIndex(qMax(0, comboProp_->findText(QStringLiteral("ALL PROP"))));
            Getdata(filter_.StatusFilter);
            GetFieldsList(QStringLiteral("ALL"));
            redrawMap(false);
            return;
        case 15:
            searchFrame_->setVisible(!searchFrame_->isVisible());
            layout()->activate();
            return;
        case 16: {
            if (Prompter::instance().message(QStringLiteral("DO YOU WANT TO EXPORT DATA?"),
                                             QStringLiteral("EXPORT GRID LOCATOR DATA"),
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
                != QMessageBox::Yes)
                return;
            const int count = dbGrid2_->model()->rowCount();
            if (count == 0) {
                Prompter::instance().message(QStringLiteral("Nothing to export"));
                return;
            }
            setGridTag(dbGrid2_, count);
            QString title = QStringLiteral("LOCATOR");
            PrintToFile(dbGrid2_, title);
            return;
        }
        case 17:
            openMwdFrame();
            return;
        case 18:
            ExportToMap();
            refreshMapButton();
            return;
        case 19: {
            if (Prompter::instance().message(QStringLiteral("PRINT Grid Locator ") + startupValues().PrintPromptText,
                                             QStringLiteral("PRINTING"), QMessageBox::Yes | QMessageBox::No,
                                             QMessageBox::Question)
                != QMessageBox::Yes)
                return;
            setGridTag(dbGrid2_, dbGrid2_->model()->rowCount());
            GridPrint job(QStringLiteral("Grid Locator"));
            if (!job.begin(this, false))
                return;
            QString title = QStringLiteral("Quorvane Grid Locator Database of ") + userConfig().identity.OperatorCallsign;
            job.PrintHeader(dbGrid2_, title);
            job.PrintGrid(dbGrid2_);
            return;
        }
        case 20:
            if (links_.openSummary)
                links_.openSummary();
            return;
        default:
            break;
        }
        if (n >= 7 && n <= 13) {
            filter_.StatusFilter = GridSquareFilter::statusFilters().at(n - 7);
            filterRefresh();
        }
    });
}

void VhfWindow::mapClicked(int row, int column)
{
    const QString text = map_->cellText(row, column);
    if (text.size() <= 3)
        return;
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
    const PathInfo p = GetPathFromLocator(square.left(4).toUpper() + QStringLiteral("LL"), st.StationLatitude,
                                          st.StationLongitude);
    return p.Km;
}

void VhfWindow::deleteCurrentRow()
{
    if (dbGrid2_->model() != rows_)
        return;
    QSet<int> rowsPicked;
    for (const QModelIndex& i : dbGrid2_->selectionModel()->selectedIndexes())
        rowsPicked.insert(i.row());
    if (rowsPicked.size() > 1) {
        Prompter::instance().message(QStringLiteral("Error 6159 Multiple deletion NOT allowed"));
        return;
    }
    const int row = dbGrid2_->currentIndex().row();
    if (row < 0 || row >= rows_->recordCount())
        return;
    if (Prompter::instance().message(QStringLiteral("Delete this entry from Grid Locator database\r"
                                                    "This entry will NOT be deleted from LOG"),
                                     QStringLiteral("Delete?"), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    ErrorTrap trap(QStringLiteral("frmVHF_DBGrid2_Delete"));
    if (!trap.run([&] { rows_->deleteRow(row); })) {
        Prompter::instance().message(QStringLiteral("The entry could not be deleted: ") + trap.errorDescription(),
                                     QStringLiteral("Delete?"), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    redrawMap();
}

void VhfWindow::findQsoInLog()
{
    const QModelIndex current = dbGrid2_->currentIndex();
    if (!current.isValid() || dbGrid2_->model() != rows_)
        return;
    const int r = current.row();
    GridQsoKey key;
    key.callsign = rows_->value(r, QStringLiteral("Callsign")).toString();
    key.date = QDate::fromString(rows_->value(r, QStringLiteral("Date")).toString().left(10), Qt::ISODate);
    key.locator = rows_->value(r, QStringLiteral("Locator")).toString();
    key.band = rows_->value(r, QStringLiteral("Band")).toDouble();
    key.mode = rows_->value(r, QStringLiteral("Mode")).toString();
    if (key.callsign.isEmpty() || !key.date.isValid())
        return;
    if (!links_.findQso || !links_.findQso(key)) {
        Prompter::instance().message(QStringLiteral("NOT FOUND IN LOG"));
        return;
    }
    showNormal();
}

void VhfWindow::generateSql()
{
    const GridQueryTerm t1{field_[0]->currentText(), strSearch_[0]->text()};
    const GridQueryTerm t2{field_[1]->currentText(), strSearch_[1]->text()};
    const GridQueryTerm t3{field_[2]->currentText(), strSearch_[2]->text()};
    const QString sql = buildGridQuery(t1, t2, t3, joiner2_, joiner3_);
    if (!sql.isEmpty())
        sqlText_->setPlainText(sql);
}

void VhfWindow::executeSql()
{
    try {
        ReadOnlyQuery query(path_);
        const QueryRows result = query.runJet(sqlText_->toPlainText());
        queryRows_->clear();
        queryRows_->setHorizontalHeaderLabels(result.fields);
        for (const QVariantList& row : result.rows) {
            QList<QStandardItem*> items;
            for (int c = 0; c < row.size(); ++c) {
                const QString field = result.fields.value(c);
                QString text = row.at(c).toString();
                if (sameText(field, "Confirmed") || sameText(field, "eConfirmed"))
                    text = row.at(c).isNull() ? QString() : (row.at(c).toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
                else if (sameText(field, "Date"))
                    text = text.left(10);
                auto* item = new QStandardItem(text);
                item->setEditable(false);
                items << item;
            }
            queryRows_->appendRow(items);
        }
        dbGrid2_->setModel(queryRows_);
        setcolumns();
        infoLabel_->setText(QStringLiteral("User Search / Query"));
        infoLabel_->setToolTip(QString());
    } catch (const QvError& e) {
        infoLabel_->setText(QStringLiteral("error"));
        infoLabel_->setToolTip(e.description());
    }
}

void VhfWindow::ExportToMap()
{
    if (!links_.mapLoaded || !links_.mapLoaded() || !links_.exportToMap)
        return;
    QStringList squares;
    ErrorTrap trap(QStringLiteral("frmVHF_ExportToMap"));
    trap.run([&] {
        const BoundSql q = filter_.locatorQuery();
        QSqlQuery r = db_->exec(q.text, q.binds);
        while (r.next())
            squares << r.value(0).toString();
    });
    bool numeric = false;
    filter_.bandText.toDouble(&numeric);
    const QString band = numeric ? filter_.bandText + QStringLiteral(" MHz") : filter_.bandText;
    const QString modeText = comboMode_->currentText();
    const QString mode = (modeText.startsWith(QLatin1String("ALL MODES"), Qt::CaseInsensitive) || modeText == QLatin1String("Mode"))
        ? QString()
        : modeText;
    const QString propText = comboProp_->currentText();
    const QString prop = (propText.startsWith(QLatin1String("Prop."), Qt::CaseInsensitive)
                          || propText.startsWith(QLatin1String("All Prop"), Qt::CaseInsensitive))
        ? QString()
        : propText;
    const QString caption = QStringLiteral("Quorvane Mapping Grid Locators ") + filter_.StatusFilter + QStringLiteral(" on ")
        + band + QLatin1Char(' ') + mode + QLatin1Char(' ') + prop;
    if (QAction* a = button(18))
        a->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    links_.exportToMap(squares, caption);
    QApplication::restoreOverrideCursor();
}

void VhfWindow::openMwdFrame()
{
    const QString band = comboBand_->currentText();
    if (band.startsWith(QLatin1String("ALL"), Qt::CaseInsensitive)) {
        Prompter::instance().message(QStringLiteral("Select required 'Band' before attempting export"));
        return;
    }
    if (mwdFrame_->isVisible()) {
        mwdFrame_->hide();
        return;
    }
    const QString call = mwdCall();
    txtMWDFilename_->setText(mostWantedPath(ProgramFolder::path(QStringLiteral("Output")), band, call));
    txtBandExport_->setText(band);
    txtCall_->setText(call);
    txtLocator_->setText(stationPosition().StationLocator);
    locList_->clear();
    lblNumberAdded_->setText(QStringLiteral("0"));
    mwdFrame_->show();
    layout()->activate();
}

void VhfWindow::offerSquare(const QString& square)
{
    const QPair<int, int> at = map_->cellOf(square);
    const int colour = map_->cellColour(at.first, at.second);
    if (colour == GridSquareMap::Red || colour == GridSquareMap::LightRed) {
        if (Prompter::instance().message(QStringLiteral("Locator Grid ") + square + QStringLiteral(" has been worked before\r\n"
                                                                                                   "Do you still want to add to MWD List?"),
                                         QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes)
            return;
    }
    AddtoList(square);
}

void VhfWindow::AddtoList(const QString& square)
{
    if (mostWantedHas(mwdSquares(), square))
        return;
    const int km = distanceTo(square);
    lblDistance_->setText(QString::number(km));
    bool ok = false;
    const double radius = txtRadiusLand_->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok) {
        Prompter::instance().message(QStringLiteral("DX Radius Land must be a distance in km: ") + txtRadiusLand_->text(),
                                     QStringLiteral("MWD"), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    if (radius < km
        && Prompter::instance().message(square + QStringLiteral(" @ ") + QString::number(km)
                                            + QStringLiteral(" km is ouside criteria distance\r\n"
                                                             "Do you still wish to add to MWD list?"),
                                        QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes)
        return;
    locList_->addItem(square.toUpper());
    lblNumberAdded_->setText(QString::number(locList_->count()));
}

void VhfWindow::GenerateMWD()
{
    MostWantedHead head;
    head.programVersion = GetProgramVersion(false);
    head.call = userConfig().identity.OperatorCallsign;
    head.mailAddress = txtEmail_->text();
    head.locator = stationPosition().StationLocator;
    head.date = QDate::currentDate();
    head.band = comboBand_->currentText();
    head.radiusLand = txtRadiusLand_->text();
    head.radiusSea = txtRadiusSea_->text();
    head.radiusDXCC = txtRadiusDXCC_->text();
    QString error;
    if (!writeMostWanted(txtMWDFilename_->text(), mostWantedText(head, mwdSquares()), &error)) {
        ErrorTrap trap(QStringLiteral("frmVHF_Sub_GenerateMWD"));
        trap.run([&] { throw QvError(75, error); });
        Prompter::instance().message(QStringLiteral("Error Generating MWD: 75 - ") + error, QStringLiteral("MWD"),
                                     QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    Prompter::instance().message(QStringLiteral("Done"));
}

void VhfWindow::gridContextMenu(const QPoint& at)
{
    const QModelIndex index = dbGrid2_->indexAt(at);
    if (!index.isValid() || dbGrid2_->model() != rows_)
        return;
    CurrentColumn = index.column();
    const QString cell = index.data().toString().trimmed();
    if (cell.isEmpty())
        return;
    PopMenu& pop = PopMenu::frmPop();
    pop.hideAll();
    const QString field = rows_->fieldNames().value(CurrentColumn);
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
    showNormal();
}

void VhfWindow::mapContextMenu(const QPoint& at)
{
    const QModelIndex index = mapView_->indexAt(at);
    if (!index.isValid())
        return;
    const QString cell = map_->cellText(index.row(), index.column());
    if (cell.isEmpty())
        return;
    PopMenu& pop = PopMenu::frmPop();
    pop.hideAll();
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
    if (watched == dbGrid2_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteCurrentRow();
        return true;
    }
    if (watched == locList_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (QListWidgetItem* item = locList_->currentItem(); item && !item->text().isEmpty()) {
            delete item;
            lblNumberAdded_->setText(QString::number(locList_->count()));
        }
        return true;
    }
    // A click on the frame itself, not one passed up from its boxes.
    if (watched == searchFrame_ && event->type() == QEvent::MouseButtonPress
        && !searchFrame_->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        searchFrame_->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VhfWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_databases_vhf.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void VhfWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv

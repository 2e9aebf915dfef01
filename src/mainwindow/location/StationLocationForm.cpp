/*
 * Edits the station location of each log table in the open log database: twenty text values per
 * log, of which fifteen appear in a labelled grid and five stay hidden but are still loaded and
 * saved. Form_Load fills the DXCC entity list and the log combo. chooseLog clears the boxes, then
 * either loads the log's file or prefills them from the operator's identity. Savefile writes all
 * twenty boxes back. The form counts as changed while the SAVE button is shown, and the filling_
 * flag stops text set by code from marking it. Saving the currently loaded log also pushes its
 * values into the shared log context and the home locator.
 */
#include "mainwindow/location/StationLocationForm.h"

#include "callsign/Locator.h"
#include "callsign/LocatorStation.h"
#include "callsign/PrefixResolver.h"
#include "entry/EntryContext.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/location/StationLocationFile.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

// The labels of the boxes shown, by index ("" for the address's second line).
struct BoxSpec {
    // Position in boxes_, 0 to 19.
    int index;
    const char* label;
};
// Indices 14 to 18 are absent, so those five boxes stay hidden yet still go through values() and
// Loadfile; the grid rows follow this array's order.
const BoxSpec kShown[] = {{0, "Callsign"}, {1, "Name"},         {2, "Address"},          {3, ""},
                          {4, "City"},     {5, "Zip/Postal"},   {6, "State"},            {7, "Country"},
                          {8, "DXCC Entity Nr."}, {9, "CQZ"},   {10, "ITUZ"},            {11, "Grid Locator"},
                          {12, "IOTA"},    {13, "LoTW Name"},   {19, "QSLDesk Key"}};

} // namespace

// With no parent given, the frame is the parent; Qt::Window still makes the form its own top-level
// window.
StationLocationForm::StationLocationForm(LogMdi* frame, QWidget* parent)
    : QWidget(parent ? parent : frame, Qt::Window)
    , frame_(frame)
{
    setObjectName(QStringLiteral("frmStationLocation"));
    setWindowTitle(QStringLiteral("Station Location"));
    // Closing deletes the form, so closeEvent is the last point at which unsaved edits can be
    // written.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    toolbar_ = new QToolBar(QStringLiteral("Toolbar1"), this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    const std::pair<const char*, QStyle::StandardPixmap> buttons[] = {
        {"Select LOG", QStyle::SP_FileDialogContentsView}, {"Select DXCC", QStyle::SP_FileDialogListView},
        {"SAVE", QStyle::SP_DialogSaveButton}};
    // The connections below find these actions by position (0 Select LOG, 1 Select DXCC, 2 SAVE),
    // so their order here matters.
    for (int i = 0; i < 3; ++i) {
        QAction* a = toolbar_->addAction(style()->standardIcon(buttons[i].second), QString());
        a->setToolTip(QString::fromLatin1(buttons[i].first));
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(i + 1));
    }
    layout->addWidget(toolbar_);
    logs_ = new QComboBox(this);
    logs_->setObjectName(QStringLiteral("Combo1"));
    logs_->setEditable(true);
    layout->addWidget(logs_);

    auto* middle = new QHBoxLayout;
    frame1_ = new QFrame(this);
    frame1_->setObjectName(QStringLiteral("frame1"));
    auto* grid = new QGridLayout(frame1_);
    for (int i = 0; i < 20; ++i) {
        boxes_[size_t(i)] = new QLineEdit(frame1_);
        boxes_[size_t(i)]->setObjectName(QStringLiteral("txtLocation_%1").arg(i));
        boxes_[size_t(i)]->installEventFilter(this);
        boxes_[size_t(i)]->hide();
        // Marks the form changed only for typing: text set while filling_ is up, or while the
        // entity grid is open, leaves the state alone.
        connect(boxes_[size_t(i)], &QLineEdit::textChanged, this, [this] {
            if (!filling_ && !entities_->isVisible())
                setChanged(true);
        });
    }
    int row = 0;
    for (const BoxSpec& s : kShown) {
        auto* label = new QLabel(QString::fromLatin1(s.label), frame1_);
        label->setObjectName(QStringLiteral("lblLocation_%1").arg(s.index));
        grid->addWidget(label, row, 0);
        grid->addWidget(boxes_[size_t(s.index)], row, 1);
        boxes_[size_t(s.index)]->show();
        ++row;
    }
    // The key is masked except while the box is being edited.
    boxes_[slf::QslDeskKey]->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    middle->addWidget(frame1_, 3);
    entityModel_ = new QStandardItemModel(0, 2, this);
    entityModel_->setHorizontalHeaderLabels({QStringLiteral("Country"), QStringLiteral("Code")});
    entities_ = new QTableView(this);
    entities_->setObjectName(QStringLiteral("DBGrid1"));
    entities_->setModel(entityModel_);
    entities_->setSelectionBehavior(QAbstractItemView::SelectRows);
    entities_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    entities_->verticalHeader()->hide();
    entities_->hide();
    middle->addWidget(entities_, 2);
    layout->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    notice_ = new QLabel(QStringLiteral("**SAVE your file after making any changes"), this);
    notice_->setObjectName(QStringLiteral("Label14"));
    save_ = new QPushButton(QStringLiteral("SAVE"), this);
    save_->setObjectName(QStringLiteral("Command1"));
    bottom->addWidget(notice_, 1);
    bottom->addWidget(save_);
    layout->addLayout(bottom);
    // Kept in the layout while hidden, so showing them moves nothing.
    for (QWidget* w : {static_cast<QWidget*>(notice_), static_cast<QWidget*>(save_)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }

    // The changed state is cleared only when the write succeeded, so after a failure the SAVE
    // button stays up.
    connect(save_, &QPushButton::clicked, this, [this] {
        if (Savefile())
            setChanged(false);
    });
    // Toggles the log combo and closes the entity grid if it is open.
    connect(toolbar_->actions().at(0), &QAction::triggered, this, [this] {
        logs_->setVisible(!logs_->isVisible());
        if (entities_->isVisible())
            entities_->hide();
    });
    connect(toolbar_->actions().at(1), &QAction::triggered, this, &StationLocationForm::toggleEntityGrid);
    connect(toolbar_->actions().at(2), &QAction::triggered, this, [this] {
        if (Savefile())
            setChanged(false);
    });
    // activated fires only on a user's choice, not on setCurrentIndex, so getTableNames calls
    // chooseLog itself.
    connect(logs_, &QComboBox::activated, this, [this](int index) { chooseLog(logs_->itemText(index)); });
    connect(entities_, &QTableView::clicked, this, [this](const QModelIndex& i) { entityChosen(i.row()); });
    Form_Load();
    // 9000 x 6300 twips, centred on the screen.
    resize(600, 520);
    // Centres the form on the main window's current geometry.
    if (frame_)
        move(frame_->geometry().center() - rect().center());
}

QString StationLocationForm::logShown() const { return logs_->currentText().trimmed(); }
// isHidden reflects the last setVisible call even before the window is shown, where isVisible
// would still be false.
bool StationLocationForm::changed() const { return !save_->isHidden(); }

void StationLocationForm::setChanged(bool on)
{
    // The notice text is reset because eventFilter may have replaced it with the separator
    // warning.
    save_->setVisible(on);
    notice_->setText(QStringLiteral("**SAVE your file after making any changes"));
    notice_->setVisible(on);
}

void StationLocationForm::Form_Load()
{
    setChanged(false);
    // A missing template or a failed open leaves the entity list empty; nothing is reported.
    const QString tpl = ProgramFolder::path(QStringLiteral("TPL/DXCC.TPL"));
    if (QFileInfo::exists(tpl)) {
        if (auto db = Database::open(tpl, Database::Mode::ReadOnly)) {
            // Only rows whose Status matches 'DXCC' are listed, sorted by country name.
            QSqlQuery q = db->exec(QStringLiteral("SELECT Country, Code FROM DXCC WHERE Status LIKE 'DXCC' ORDER BY Country"));
            while (q.next())
                entityModel_->appendRow({new QStandardItem(q.value(0).toString()), new QStandardItem(q.value(1).toString())});
        }
    }
    // Widths given in twips are divided by 15, the twips per pixel at 96 dpi: 2550 gives 170 px
    // and 450 gives 30 px.
    entities_->setColumnWidth(0, 2550 / 15);
    entities_->setColumnWidth(1, 450 / 15);
    // getTableNames has already chosen a log; the combo stays visible only when there is more than
    // one table to choose from.
    logs_->setVisible(getTableNames());
    // When no log is shown or its file does not exist yet, the combo is shown for a choice, the
    // grid only if a log name is present, and that log is chosen again.
    if (logShown().isEmpty() || !QFileInfo::exists(getFilename())) {
        setWindowTitle(QStringLiteral("Select LOG and Enter NEW Station Location For:  ") + userConfig().LogDatabaseName);
        logs_->show();
        frame1_->setVisible(!logShown().isEmpty());
        if (!logShown().isEmpty())
            chooseLog(logShown());
    }
}

// Refills the combo from the frame's log database; returns false when there is no entry, no
// database or no table.
bool StationLocationForm::getTableNames()
{
    logs_->clear();
    std::shared_ptr<Database> db = frame_ && frame_->logEntry() ? frame_->logEntry()->logDatabase() : nullptr;
    if (!db)
        return false;
    const QStringList tables = db->tableNames();
    logs_->addItems(tables);
    if (tables.isEmpty())
        return false;
    // The loaded log first, else the first one.
    const QString loaded = frame_->logEntry()->logTableName();
    // indexOf gives -1 when the loaded table is not in the list, and std::max turns that into 0:
    // the first table.
    const int at = std::max(0, int(tables.indexOf(loaded)));
    logs_->setCurrentIndex(at);
    chooseLog(tables.at(at));
    return tables.size() > 1;
}

// Empty when no log is named, when the combo holds the "SELECT LOG" placeholder in any case, or
// when no log database name is set; otherwise the path comes from stationLocationPath.
QString StationLocationForm::getFilename() const
{
    const QString log = logShown();
    if (log.isEmpty() || log.compare(QLatin1String("SELECT LOG"), Qt::CaseInsensitive) == 0
        || userConfig().LogDatabaseName.isEmpty())
        return {};
    return stationLocationPath(userConfig().LogDatabaseName, log);
}

void StationLocationForm::chooseLog(const QString& log)
{
    setWindowTitle(QStringLiteral("Station Location for Log Database:  ") + userConfig().LogDatabaseName
                   + QStringLiteral("    LOG:  ") + log);
    if (!log.isEmpty())
        frame1_->show();
    // Clearing first matters for setinfo, which fills only seven of the twenty boxes.
    ClearText();
    const QString path = getFilename();
    // A log with a file loads unchanged; a log without one is prefilled and marked changed, so the
    // SAVE button invites the first write.
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        Loadfile(path);
        setChanged(false);
    } else {
        setinfo();
        setChanged(true);
    }
}

// filling_ stops the clearing from marking the form changed.
void StationLocationForm::ClearText()
{
    filling_ = true;
    for (QLineEdit* b : boxes_)
        b->clear();
    filling_ = false;
}

void StationLocationForm::Loadfile(const QString& path)
{
    StationLocationValues v;
    QString why;
    // v is used even when the read fails, so the boxes show whatever values were read before the
    // failure.
    const bool ok = readStationLocation(path, &v, &why);
    // For a file in the current layout with no QSL Desk key, the key comes from the secret store
    // under a name derived from the file's name.
    if (!v.olderLayout && v.values[slf::QslDeskKey].isEmpty())
        v.values[slf::QslDeskKey] = SecretStore::instance().value(stationQslDeskSecret(QFileInfo(path).fileName()));
    filling_ = true;
    for (int i = 0; i < 20; ++i)
        boxes_[size_t(i)]->setText(v.values[size_t(i)]);
    filling_ = false;
    if (!ok) {
        // The error is logged only when error logging is on; the warning is shown in either case.
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Sub_LoadFile"), 75, why);
        Prompter::instance().message(QStringLiteral("Station Location file ") + QFileInfo(path).fileName()
                                         + QStringLiteral(" can not be read: ") + why,
                                     QStringLiteral("Station Location"), QMessageBox::Ok, QMessageBox::Warning);
    }
}

// Does nothing without an operator callsign; otherwise resolves that callsign's prefix as of now
// for the country, entity number and zones.
void StationLocationForm::setinfo()
{
    const QString own = userConfig().identity.OperatorCallsign;
    if (own.isEmpty())
        return;
    filling_ = true;
    const CountryInfo c = Func_Prefix(own, Clock::nowUtc(), 0, false, QString());
    boxes_[slf::Callsign]->setText(own);
    boxes_[slf::Name]->setText(userConfig().identity.OperatorName);
    boxes_[slf::Country]->setText(c.Country);
    boxes_[slf::Locator]->setText(stationPosition().StationLocator);
    // The entity number is filled only when the prefix was found; otherwise the box is left empty.
    boxes_[slf::EntityNumber]->setText(c.Found ? QString::number(c.Code) : QString());
    boxes_[slf::CQZone]->setText(c.CQZone);
    boxes_[slf::ITUZone]->setText(c.ITUZone);
    filling_ = false;
}

// Collects all twenty boxes, hidden ones included, by index.
StationLocationValues StationLocationForm::values() const
{
    StationLocationValues v;
    for (int i = 0; i < 20; ++i)
        v.values[size_t(i)] = boxes_[size_t(i)]->text();
    return v;
}

bool StationLocationForm::Savefile()
{
    Prompter& prompt = Prompter::instance();
    const QString path = getFilename();
    if (path.isEmpty()) {
        prompt.message(QStringLiteral("NO LOGS DEFINED"));
        return false;
    }
    // These two boxes are trimmed in place, so the form shows what gets written; the setText marks
    // the form changed, and callers clear that state only on success.
    for (int i : {slf::Callsign, slf::LoTWName})
        boxes_[size_t(i)]->setText(boxes_[size_t(i)]->text().trimmed());
    const StationLocationValues v = values();
    QString why;
    if (!writeStationLocation(path, v, &why)) {
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Sub_SaveFile"), 75, why);
        prompt.message(QStringLiteral("STATION LOCATION NOT SAVED") + QChar(13) + why, QStringLiteral("Station Location"),
                       QMessageBox::Ok, QMessageBox::Critical);
        return false;
    }
    // Another log's location waits for that log's LOAD; the loaded log's takes effect now.
    const QString loaded = frame_ && frame_->logEntry() ? frame_->logEntry()->logTableName() : QString();
    // Returns true without touching the context when no log is loaded, or when the shown log
    // differs from the loaded one (compared without regard to case).
    if (loaded.isEmpty() || logShown().compare(loaded, Qt::CaseInsensitive) != 0)
        return true;
    LogContext& ctx = logContext();
    // An empty key leaves the context's current API key in place.
    const QString key = v.values[slf::QslDeskKey].trimmed();
    if (!key.isEmpty())
        ctx.QslDeskApiKey = key;
    const QString locator = v.values[slf::Locator].trimmed();
    // A non-empty result from CheckValidLocator is taken to mean the locator is valid.
    if (!CheckValidLocator(locator).isEmpty()) {
        SetHomeLocator(locator, true);
    } else {
        // Without a valid locator of its own the station is at the operator's home.
        if (!locator.isEmpty())
            prompt.message(QStringLiteral("Grid Locator ") + locator + QStringLiteral(" not a valid locator"));
        SetHomeLocator(userConfig().identity.HomeLocator, true);
    }
    // Callsign, name and IOTA are copied even when empty; the TQSL location name only when one is
    // given.
    ctx.StationCallsign = v.values[slf::Callsign];
    ctx.StationLocationName = v.values[slf::Name];
    ctx.StationLocationIOTA = v.values[slf::Iota];
    if (!v.values[slf::LoTWName].isEmpty())
        ctx.TqslLocationName = v.values[slf::LoTWName];
    // The caption uses stationPosition(), read after SetHomeLocator has run.
    frame_->refreshCaption(ctx.StationCallsign, stationPosition().StationLocator);
    return true;
}

void StationLocationForm::toggleEntityGrid()
{
    // Each toggle clears the changed state; entityChosen sets it again when an entity is picked.
    setChanged(false);
    entities_->setVisible(!entities_->isVisible());
    if (logs_->isVisible())
        logs_->hide();
}

// Copies the clicked row's country and code. While the grid is still visible those setText calls
// do not mark the form, so setChanged follows explicitly.
void StationLocationForm::entityChosen(int row)
{
    boxes_[slf::Country]->setText(entityModel_->item(row, 0)->text());
    boxes_[slf::EntityNumber]->setText(entityModel_->item(row, 1)->text());
    entities_->hide();
    setChanged(true);
}

bool StationLocationForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double-click on the country, entity number or either zone box toggles the entity grid
        // and is swallowed.
        for (int i : {slf::Country, slf::EntityNumber, slf::CQZone, slf::ITUZone})
            if (box == boxes_[size_t(i)]) {
                toggleEntityGrid();
                return true;
            }
    }
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // The key is dropped and the warning shown in the notice; setChanged later restores the
        // notice's text.
        if (text == QLatin1String("|") || text == QLatin1String("^")) {
            // They separate the values in the file.
            notice_->setText(QStringLiteral("The characters | and ^ can not be used in a Station Location"));
            notice_->show();
            return true;
        }
        // Printable text that differs from its upper-case form is inserted upper-cased instead
        // ('a' becomes 'A'; '1' passes through), except in the QSL Desk key box.
        if (!text.isEmpty() && text.at(0).isPrint() && text != text.toUpper() && box != boxes_[slf::QslDeskKey]) {
            box->insert(text.toUpper());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StationLocationForm::closeEvent(QCloseEvent* event)
{
    // The question is asked only when the form is changed; answering No discards the edits.
    if (changed()
        && Prompter::instance().message(QStringLiteral("The Station Location data has been changed - do you want to save changes"),
                                        QStringLiteral("SAVE LOCATION FILE?"), QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::Question)
            == QMessageBox::Yes)
        Savefile();
    // The close goes ahead whether or not Savefile succeeded.
    event->accept();
}

} // namespace qv

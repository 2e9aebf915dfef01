#include "cluster/ui/ClusterWindow.h"

#include "cluster/SpotTuning.h"
#include "cluster/options/ClusterSettings.h"
#include "cluster/spots/Alarms.h"
#include "cluster/spots/SolarLine.h"
#include "cluster/spots/SpotRules.h"
#include "cluster/store/ClusterDatabase.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/SpotGridModel.h"
#include "cluster/ui/TelnetWindow.h"
#include "cluster/ui/ClusterStart.h"
#include "convert/IotaText.h"
#include "convert/SpotFrequency.h"
#include "convert/SystemHelp.h"
#include "convert/SystemLaunch.h"
#include "convert/WebLookups.h"
#include "entry/LookupServices.h"
#include "entry/popups/PopMenu.h"
#include "entry/popups/PopWindows.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/StartupTexts.h"
#include "entry/BoundRecord.h"
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/EntryServices.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "settings/TextLogs.h"
#include "settings/UserConfig.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QMouseEvent>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

const char* const kAlarmCaptions[18] = {"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28",
                                        "50", "70", "144", "220", "432", "1296", ">1296", "5", "40"};
const char* const kSpotsCaptions[17] = {"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28",
                                        "50", "70", "144", "432", "1296", ">1296", "BCN", "5"};

struct CheckDef {
    const char* name;
    const char* caption;
    bool ClusterOptions::*field;
    bool clusterOneOnly;
};

const CheckDef kFilterChecks[] = {
    {"chkShowTalk", "Show Talk", &ClusterOptions::showTalk, false},
    {"chkShowAllTalks", "Show All Talks", &ClusterOptions::showAllTalks, false},
    {"chkAlarmTalk", "Talk Alarm Sound On", &ClusterOptions::talkAlarm, false},
    {"SoundOn", "Sound On", &ClusterOptions::soundOn, false},
    {"chkAlarmSound", "Band Alarm Sound On", &ClusterOptions::alarmSoundOn, false},
    {"chkSpotArrivalSoundON", "Spot Arrival Sound On", &ClusterOptions::spotArrivalSound, false},
    {"chkShowSelectedBands", "Show Only Selected bands", &ClusterOptions::showSelectedBands, false},
    {"chkShowOutsideCont", "Show Only DX Outside my Continent", &ClusterOptions::showOutsideCont, false},
    {"chkShowSpottedFromCont", "Show Only Spotted from my Continent", &ClusterOptions::showSpottedFromCont, false},
    {"optShowHF", "Show HF spots", &ClusterOptions::showHF, false},
    {"optShowVHF", "Show VHF spots", &ClusterOptions::showVHF, false},
    {"chkAllowModeSplit", "Allow Mode checking", &ClusterOptions::allowModeSplit, false},
    {"chkSpecificMode", "Check Only", &ClusterOptions::checkSpecificMode, false},
    {"chkShowUnConfirmed", "Show Unconfirmed", &ClusterOptions::showUnconfirmed, false},
    {"chkHighlightSelectedBands", "Highlight Selected Bands", &ClusterOptions::highlightSelectedBands, false},
    {"chkAutoCheckCountries", "Auto Check Countries", &ClusterOptions::autoCheckCountries, false},
    {"chkShowDate", "Show Date", &ClusterOptions::showDate, true},
    {"chkSpotterQTH", "Show Spotter QTH", &ClusterOptions::showSpotterQth, true},
    {"chkHideDXCDatabase", "Show DXCluster Database", &ClusterOptions::showDatabase, true},
};

const char* const kAutoCheckCaptions[6] = {"Auto Check DXCC", "Auto Check IOTA", "Auto Check Grid Locator",
                                           "Auto Check User Alarm", "Auto Check Callsigns", "Auto Check WAZ"};
const char* const kAutoAddCaptions[3] = {"Add to Cluster Database", "Add WWV to Solar Database",
                                         "Add WCY to Solar Database"};

QString alarmCaption(int box, bool decimalComma)
{
    QString c = QLatin1String(kAlarmCaptions[box]);
    return decimalComma ? c.replace(u'.', u',') : c;
}

} // namespace

qint16& ClusterWindow::runningNumber(ClusterWindowId id)
{
    static qint16 numbers[2] = {0, 0};
    return numbers[id == ClusterWindowId::One ? 0 : 1];
}

ClusterWindow::ClusterWindow(ClusterWindowId id, LogMdi* frame, QWidget* parent)
    : QWidget(parent), traits_(clusterTraits(id)), frame_(frame), opts_(ClusterOptions::defaults(id))
{
    setObjectName(QLatin1String(traits_.objectName));
    setAttribute(Qt::WA_DeleteOnClose);
    readClusterSettings(opts_);
    SetModeList(opts_, userConfig().lists.ModeList.items);
    checks_ = std::make_unique<SpotNeededChecks>();
    checks_->warmUp();
    classifier_ = std::make_unique<SpotClassifier>(*checks_);
    countries_ = std::make_unique<CountryLookup>();
    if (traits_.spotDatabase) {
        QString why;
        db_ = ClusterDatabase::open(ClusterDatabase::defaultPath(), &why);
        if (!db_)
            Prompter::instance().message(QStringLiteral("The spot database Data/Cluster.MDB cannot be opened: ") + why
                                             + QStringLiteral("\r\nSpots are shown but not stored."),
                                         QStringLiteral("DX CLUSTER"), QMessageBox::Ok, QMessageBox::Warning);
    }
    build();
    refreshCaption();
    if (traits_.spotDatabase)
        purgeWarning();
    // A window still open when the program quits keeps its options too.
    settingsHook_ = addUserSettingsHook({{}, {}, [this] { saveSettings(); }});
}

ClusterWindow::~ClusterWindow()
{
    if (settingsHook_)
        removeUserSettingsHook(settingsHook_);
}

void ClusterWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    QAction* soundButton = bar->addAction(QStringLiteral("Sound On"));
    soundButton->setObjectName(QStringLiteral("Toolbar1_Button5"));
    soundButton->setCheckable(true);
    soundButton->setChecked(opts_.soundOn);
    QAction* optionsButton = bar->addAction(QStringLiteral("Options"));
    optionsButton->setObjectName(QStringLiteral("Toolbar1_Button2"));
    optionsButton->setCheckable(true);
    if (traits_.spotDatabase) {
        auto button = [&](int n, const QString& caption, auto&& f) {
            QAction* a = bar->addAction(caption);
            a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(n));
            connect(a, &QAction::triggered, this, f);
            return a;
        };
        button(6, QStringLiteral("All"), [this] { Getdata(QStringLiteral("ALL")); });
        button(9, QStringLiteral("QVNet"), [this] {
            if (frame_)
                showTelnetWindow(*frame_);
        });
        // The band view comes with its own window later.
        button(10, QStringLiteral("Band View"), [] {})->setEnabled(false);
        button(11, QStringLiteral("Export"), [this] { exportDatabase(); });
        button(12, QStringLiteral("Print"), [this] { printDatabase(); });
    }
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusText"));
    bar->addWidget(status_);
    bar->setVisible(!opts_.hideToolbar);
    layout->addWidget(bar);

    auto* split = new QSplitter(Qt::Vertical, this);
    model_ = new SpotGridModel(QLatin1String(traits_.formatString), traits_.firstSpotRow == 1,
                               traits_.gridBackColour, this);
    grid_ = new QTableView(split);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setVisible(traits_.firstSpotRow == 0);
    grid_->verticalHeader()->setDefaultSectionSize(qMax(12, Twips::toPixels(240)));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(grid_, &QTableView::clicked, this, &ClusterWindow::gridClicked);
    connect(grid_, &QTableView::doubleClicked, this, &ClusterWindow::gridDoubleClicked);
    grid_->viewport()->installEventFilter(this);

    talk_ = new QPlainTextEdit(split);
    talk_->setObjectName(QStringLiteral("list2"));
    talk_->setReadOnly(true);
    talk_->setMaximumBlockCount(2000);   // "Show All Talks" keeps the last 2000 lines
    talk_->hide();
    talk_->viewport()->installEventFilter(this);

    optionsTabs_ = new QTabWidget(split);
    optionsTabs_->setObjectName(QStringLiteral("ClusterOptions"));
    optionsTabs_->addTab(buildOptions(), QStringLiteral("Options"));
    optionsTabs_->hide();
    connect(optionsButton, &QAction::toggled, optionsTabs_, &QWidget::setVisible);
    connect(soundButton, &QAction::toggled, this, [this](bool on) {
        opts_.soundOn = on;
        if (auto* box = findChild<QCheckBox*>(QStringLiteral("SoundOn")))
            box->setChecked(on);
    });
    if (traits_.spotDatabase) {
        QWidget* view = buildDatabaseView();
        split->addWidget(view);
        view->setVisible(opts_.showDatabase);
    }
    layout->addWidget(split, 1);
    applyColumns();
}

QWidget* ClusterWindow::buildOptions()
{
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    const bool one = traits_.id == ClusterWindowId::One;
    int row = 0;
    int col = 0;
    auto place = [&](QWidget* w) {
        g->addWidget(w, row, col);
        if (++col == 4) {
            col = 0;
            ++row;
        }
    };
    auto check = [&](const QString& name, const QString& caption, bool& field) {
        auto* box = new QCheckBox(caption, page);
        box->setObjectName(name);
        box->setChecked(field);
        connect(box, &QCheckBox::toggled, this, [&field](bool on) { field = on; });
        place(box);
        return box;
    };
    for (const CheckDef& c : kFilterChecks)
        if (one || !c.clusterOneOnly)
            check(QLatin1String(c.name), QLatin1String(c.caption), opts_.*c.field);
    for (int n = 0; n < 6; ++n)
        check(QStringLiteral("AutoCheck_%1").arg(n), QLatin1String(kAutoCheckCaptions[n]), opts_.autoCheck[n]);
    if (one)
        for (int n = 0; n < 3; ++n)
            check(QStringLiteral("AutoAdd_%1").arg(n), QLatin1String(kAutoAddCaptions[n]), opts_.autoAdd[n]);
    const QString suffix = one ? QString() : QStringLiteral("D");
    check(QStringLiteral("chkIgnoreComments") + suffix, QStringLiteral("If comments include:-"), opts_.ignoreComments);
    auto text = [&](const QString& name, QString& field) {
        auto* box = new QLineEdit(field, page);
        box->setObjectName(name);
        connect(box, &QLineEdit::textChanged, this, [&field](const QString& t) { field = t; });
        place(box);
        return box;
    };
    text(QStringLiteral("txtIgnoreComments") + suffix, opts_.ignoreText);
    text(QStringLiteral("txtIgnoreComments") + suffix + QStringLiteral("2"), opts_.ignoreText2);
    for (int n = 0; n < 7; ++n) {
        QLineEdit* box = text(QStringLiteral("txtWatchCallsign_%1").arg(n), opts_.watchCall[n]);
        box->setPlaceholderText(QStringLiteral("Watch for Callsigns"));
        connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
            if (t != t.toUpper())
                box->setText(t.toUpper());
        });
    }
    for (int n = 0; n < 5; ++n)
        text(QStringLiteral("txtUserAlarm_%1").arg(n), opts_.userAlarm[n])
            ->setPlaceholderText(QStringLiteral("ALERT IF 'INFO' CONTAINS..."));
    row += 1;
    col = 0;
    g->addWidget(new QLabel(QStringLiteral("SET ALARM / BAND (MHz.)"), page), ++row, 0, 1, 4);
    ++row;
    for (int n = 0; n < 18; ++n)
        check(QStringLiteral("AlarmCheck_%1").arg(n), alarmCaption(n, userConfig().DecimalComma), opts_.alarmBand[n]);
    if (one) {
        col = 0;
        g->addWidget(new QLabel(QStringLiteral("ADD SPOT TO DATABASE FROM THESE BANDS"), page), ++row, 0, 1, 4);
        ++row;
        std::vector<QCheckBox*> bandBoxes;
        for (int n = 0; n < 17; ++n) {
            QString caption = QLatin1String(kSpotsCaptions[n]);
            if (userConfig().DecimalComma)
                caption.replace(u'.', u',');
            QCheckBox* box = check(QStringLiteral("SpotsCheck_%1").arg(n), caption, opts_.spotsBand[n]);
            if (n != 15)
                bandBoxes.push_back(box);
        }
        // "BCN" stores beacons only: the band boxes are greyed meanwhile.
        auto* bcn = page->findChild<QCheckBox*>(QStringLiteral("SpotsCheck_15"));
        auto grey = [bandBoxes](bool on) {
            for (QCheckBox* b : bandBoxes)
                b->setEnabled(!on);
        };
        grey(bcn->isChecked());
        connect(bcn, &QCheckBox::toggled, this, grey);
    }
    // "Allow Mode checking" and "Check Only" exclude each other.
    auto* allow = page->findChild<QCheckBox*>(QStringLiteral("chkAllowModeSplit"));
    auto* only = page->findChild<QCheckBox*>(QStringLiteral("chkSpecificMode"));
    if (allow && only) {
        connect(allow, &QCheckBox::toggled, only, [only](bool on) { if (on) only->setChecked(false); });
        connect(only, &QCheckBox::toggled, allow, [allow](bool on) { if (on) allow->setChecked(false); });
    }
    return page;
}

QWidget* ClusterWindow::buildDatabaseView()
{
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    listing_ = new QLabel(box);
    listing_->setObjectName(QStringLiteral("Label7"));
    auto* del = new QPushButton(QStringLiteral("DELETE"), box);
    del->setObjectName(QStringLiteral("Command2"));
    del->setToolTip(QStringLiteral("DELETE All Entries in DXCluster Database"));
    auto* exportButton = new QPushButton(QStringLiteral("EXPORT"), box);
    exportButton->setObjectName(QStringLiteral("cmdExport"));
    exportButton->setToolTip(QStringLiteral("Export DXCluster Database (CSV)"));
    row->addWidget(listing_, 1);
    row->addWidget(exportButton);
    row->addWidget(del);
    v->addLayout(row);
    dbGrid_ = new QTableView(box);
    dbGrid_->setObjectName(QStringLiteral("Clustergrid"));
    dbGrid_->verticalHeader()->hide();
    dbGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbModel_ = new QSqlQueryModel(this);
    dbGrid_->setModel(dbModel_);
    v->addWidget(dbGrid_, 1);
    // A header click sorts by that column; the previous order breaks ties.
    connect(dbGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        static const char* const fields[] = {"Freq", "Call", "Info", "Time", "Date", "Spotter"};
        if (column < 0 || column >= 6)
            return;
        const QString field = QLatin1String(fields[column]);
        if (field != sortField_)
            tieBreak_ = QStringLiteral(", ") + sortField_;
        sortField_ = field;
        Getdata(QStringLiteral("ALL"));
    });
    connect(dbGrid_, &QTableView::doubleClicked, this, &ClusterWindow::databaseDoubleClicked);
    connect(exportButton, &QPushButton::clicked, this, [this] { exportDatabase(); });
    connect(del, &QPushButton::clicked, this, [this] {
        if (!db_)
            return;
        if (Prompter::instance().message(QStringLiteral("YOU ARE ABOUT TO DELETE ALL ENTRIES IN THE DXCLUSTER DATABASE\r\n"
                                                        "THIS ACTION IS NOT REVERSABLE - DO YOU WISH TO CONTINUE?"),
                                         QStringLiteral("DELETE ENTRIES"), QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::Question)
            != QMessageBox::Yes)
            return;
        try {
            db_->deleteAllSpots();
            SetINIValue(QStringLiteral("0"), QStringLiteral("Purge"), QStringLiteral("CLUSTER"));
        } catch (const QvError& e) {
            if (ErrorLoggingOn())
                ErrorLog(objectName() + QStringLiteral("_Command2"), e.number(), e.description());
        }
        Getdata(QStringLiteral("ALL"));
    });
    Getdata(QStringLiteral("ALL"));
    return box;
}

void ClusterWindow::Getdata(const QString& which)
{
    Q_UNUSED(which);
    // Rows of one minute keep their order of arrival.
    loadSpots(QString(), {}, sortField_ + tieBreak_ + QStringLiteral(", rowid"));
}

void ClusterWindow::loadSpots(const QString& where, const QVariantList& binds, const QString& order)
{
    if (!dbModel_ || !db_)
        return;
    try {
        db_->commit();
        // Dates are kept ISO and shown day first; the values asked for are bound.
        QSqlQuery q(db_->database().connection());
        q.setForwardOnly(false);
        q.prepare(QStringLiteral("SELECT Freq AS FREQ, Call AS CALL, Info AS INFO, Time AS TIME, "
                                 "strftime('%d/%m/%Y', Date) AS DATE, Spotter AS SPOTTER FROM Cluster ")
                  + where + QStringLiteral(" ORDER BY ") + order);
        for (const QVariant& b : binds)
            q.addBindValue(b);
        if (!q.exec()) {
            if (ErrorLoggingOn())
                ErrorLog(objectName() + QStringLiteral("_Sub_Getdata"), 3001, q.lastError().text());
            return;
        }
        dbModel_->setQuery(std::move(q));
        while (dbModel_->canFetchMore())
            dbModel_->fetchMore();
        setGridTag(dbGrid_, dbModel_->rowCount());
        listing_->setText(QStringLiteral("Listing :  %1  entries in DXCluster database").arg(dbModel_->rowCount()));
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Sub_Getdata"), e.number(), e.description());
    }
}

void ClusterWindow::exportDatabase()
{
    if (!dbGrid_)
        return;
    Prompter& p = Prompter::instance();
    if (p.message(QStringLiteral("DO YOU WANT TO EXPORT DATA?"), QStringLiteral("EXPORT CLUSTER DATA"),
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    const int rows = dbModel_->rowCount();
    if (rows < 1) {
        p.message(QStringLiteral("Nothing to export"), QStringLiteral("EXPORT CLUSTER DATA"));
        return;
    }
    setGridTag(dbGrid_, rows);
    dbGrid_->setCurrentIndex(dbModel_->index(0, 0));
    QString title = QStringLiteral("DXCLUSTER");
    PrintToFile(dbGrid_, title);
}

void ClusterWindow::printDatabase()
{
    if (!dbGrid_)
        return;
    if (Prompter::instance().message(QStringLiteral("PRINT DX CLUSTER ") + startup::printPromptText(), QStringLiteral("PRINTING"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    setGridTag(dbGrid_, dbModel_->rowCount());
    dbGrid_->setCurrentIndex(dbModel_->index(0, 0));
    GridPrint job(QStringLiteral("DXCLUSTER"));
    if (!job.begin(this, false))
        return;
    QString title = QStringLiteral("Quorvane DX Cluster Database of ") + userConfig().identity.OperatorCallsign;
    job.PrintHeader(dbGrid_, title);
    job.PrintGrid(dbGrid_);
}

void ClusterWindow::purgeWarning()
{
    if (!db_ || !frame_)
        return;
    try {
        const qint64 n = db_->spotCount();
        bool numeric = false;
        qint64 t = GetINIValue(QStringLiteral("Purge"), QStringLiteral("CLUSTER")).trimmed().toLongLong(&numeric);
        if (!numeric)
            t = 0;
        if (n <= 9999 || n <= t)
            return;
        auto* w = new WarningWindow(frame_);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWarning(QStringLiteral("DXCluster Database contains %1 entries, this will slow performace. \r\n"
                                     "Suggest you purge the database -DXCluster - menu/Options/Tab -'Add to Cluster "
                                     "Database'")
                          .arg(n));
        w->show();
        SetINIValue(QString::number(n + 5000), QStringLiteral("Purge"), QStringLiteral("CLUSTER"));
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_LOAD"), e.number(), e.description());
    }
}

void ClusterWindow::applyColumns()
{
    const bool one = traits_.id == ClusterWindowId::One;
    grid_->setColumnWidth(0, Twips::toPixels(540));
    for (int c = 1; c <= 7; ++c)
        grid_->setColumnWidth(c, Twips::toPixels(qMax(30.0, opts_.columnWidths[one ? c - 1 : c])));
    if (one) {
        grid_->setColumnHidden(5, !opts_.showDate);
        grid_->setColumnHidden(7, !opts_.showSpotterQth);
    }
    grid_->setColumnHidden(8, true);
}

void ClusterWindow::refreshCaption()
{
    ClusterSession& s = ClusterSession::instance();
    QString word = QLatin1String(traits_.captionWord);
    if (traits_.id == ClusterWindowId::Two && !s.telnet)
        word = QStringLiteral("DXCluster-2");
    const QString caption = word + s.ClusterLinkKind + s.ClusterLinkState + s.ClusterSiteName + s.ClusterCaptionPrefix;
    setWindowTitle(caption);
    if (parentWidget())
        parentWidget()->setWindowTitle(caption);
}

void ClusterWindow::setStatusText(const QString& text)
{
    status_->setText(text);
}

void ClusterWindow::sound(int kind)
{
    Alarms(kind, !opts_.soundOn);
}

void ClusterWindow::showTalk(const QString& line, bool personal)
{
    if (opts_.showAllTalks) {
        talk_->setFixedHeight(Twips::toPixels(1600));
        if (personal && !talk_->toPlainText().isEmpty())
            talk_->setPlainText(talk_->toPlainText() + QStringLiteral("\n") + line);
        else
            talk_->appendPlainText(line);
    } else {
        talk_->setFixedHeight(qMax(Twips::toPixels(200), fontMetrics().height() + 8));
        talk_->setPlainText(line);
    }
    talk_->show();
    talk_->raise();
    if (opts_.talkAlarm)
        sound(0);
}

void ClusterWindow::addSolar(const QString& line, bool wcy)
{
    const QString marker = solarMarkerText(line, wcy);
    if (marker.isEmpty() || !SolarRepeatGuard::instance().isNew(wcy, marker))
        return;
    const auto report = wcy ? parseWcyLine(line) : parseWwvLine(line);
    if (!report)
        return;
    ClusterSession& s = ClusterSession::instance();
    s.ClusterCaptionPrefix = QStringLiteral(" : WWV ") + report->captionText;
    refreshCaption();
    if (!db_)
        return;
    try {
        db_->addSolar(*report, Clock::nowLocal().date());
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(objectName() + (wcy ? QStringLiteral("_Sub_AddWCY") : QStringLiteral("_Sub_AddWWV")), e.number(),
                     e.description());
    }
}

bool ClusterWindow::resolveAndFilter(ParsedSpot& spot, const QDateTime& now)
{
    const QString& call = spot.call;
    const bool skip = call.endsWith(QLatin1String("/AM"), Qt::CaseInsensitive)
        || call.endsWith(QLatin1String("/MM"), Qt::CaseInsensitive) || call.compare(QLatin1String("CQ"), Qt::CaseInsensitive) == 0;
    if (!skip) {
        try {
            spot.country = countries_->resolve(call, now, 0, false, QString());
            spot.entityCode = spot.country.Code;
            if (frame_ && traits_.feedsLogWindow)
                frame_->showDXLocalTime(int(spot.country.LocalTimeOffset));
        } catch (const QvError&) {
            spot.country = CountryInfo{};
            spot.entityCode = 0;
        }
    }
    const QString own = logContext().OwnContinent;
    if (opts_.showOutsideCont && spot.country.Continent.compare(own, Qt::CaseInsensitive) == 0)
        return false;
    if (opts_.showSpottedFromCont) {
        CountryInfo from;
        try {
            from = countries_->resolve(spot.spotter, now, 0, false, QString());
        } catch (const QvError&) {
        }
        if (from.Continent.compare(own, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

void ClusterWindow::stripspot(const QString& line)
{
    if (closing_)
        return;
    ClusterSession& s = ClusterSession::instance();
    const ClusterLine cut = cutClusterLine(line, opts_, s.ClusterLogOnCall, userConfig().identity.OperatorCallsign,
                                           clusterAdministratorCallsign());
    if (cut.adminLog)
        DXCTelnetLog(cleanClusterLine(line));
    switch (cut.kind) {
    case ClusterLine::Kind::Dropped:
        return;
    case ClusterLine::Kind::Wwv:
        if (opts_.autoAdd[1])
            addSolar(line, false);
        return;
    case ClusterLine::Kind::Wcy:
        if (opts_.autoAdd[2])
            addSolar(line, true);
        return;
    case ClusterLine::Kind::Talk:
    case ClusterLine::Kind::PersonalTalk:
        showTalk(cleanClusterLine(line), cut.kind == ClusterLine::Kind::PersonalTalk);
        return;
    case ClusterLine::Kind::Spot:
        break;
    }
    if (cut.linkWord == ClusterLine::LinkWord::Connected)
        s.ClusterLinkState = QStringLiteral("Connected ");
    else if (cut.linkWord == ClusterLine::LinkWord::Monitoring)
        s.ClusterLinkState = QLatin1String(traits_.monitorWord);
    refreshCaption();

    qint16& number = runningNumber(traits_.id);
    auto count = [&number] {
        if (number < 32767)
            ++number;
    };
    ParsedSpot spot = cut.spot;
    if (traits_.countBeforeCallTest)
        count();
    // One reading of the clock per spot: the local time is costly to work out.
    const QDateTime now = Clock::nowLocal();
    if (spot.call.isEmpty() || !resolveAndFilter(spot, now))
        return;
    if (!traits_.countBeforeCallTest)
        count();

    const std::array<QString, 9> cells{QString::number(number),
                                       spot.freqText,
                                       spot.call,
                                       spot.shownInfo,
                                       spot.time,
                                       now.date().toString(QStringLiteral("dd/MM/yyyy")),
                                       u'<' + spot.spotter + u'>',
                                       spot.locator,
                                       QString::number(spot.entityCode)};
    model_->addTop(cells);
    if (opts_.spotArrivalSound)
        sound(1);
    if (frame_) {
        frame_->setStatusPanel(3, QString::number(spot.kHz));
        frame_->setStatusPanel(4, spot.call);
    }

    const SpotVerdict verdict = classifier_->classify(spot, opts_);
    model_->styleTop(verdict);
    for (int kind : verdict.sounds)
        sound(kind);
    if (verdict.ended)
        return;
    if (verdict.store && db_) {
        db_->addSpot(spot, now.date());
    }
    if (traits_.id == ClusterWindowId::Two)
        s.ClusterLinkState = QStringLiteral("Connected ");
}

void ClusterWindow::burstDone()
{
    // Stored spots reach the database view at its next reload (ALL, a header
    // click or a double-click query), not after every burst.
    if (!db_)
        return;
    try {
        db_->commit();
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_AddSpot"), e.number(), e.description());
    }
}

void ClusterWindow::gridClicked(const QModelIndex& index)
{
    clickedRow_ = index.row();
    clickedColumn_ = index.column();
    const SpotGridModel::Row* r = model_->spotAt(index.row());
    if (!r)
        return;
    // A row whose DXCC cell is no number still gives its spot, with entity 0.
    std::array<QString, 9> cells = r->cells;
    bool numeric = false;
    cells[8].trimmed().toInt(&numeric);
    if (!numeric)
        cells[8] = QStringLiteral("0");
    selected_ = selectedSpot(cells, traits_.id);
    if (index.column() != 1)
        return;
    if (SpotTuning* tuner = installedSpotTuning())
        tuner->SendFreqToRig(int(traits_.id), r->cells[1], r->cells[3],
                             std::vector<DirectTuneRange>(opts_.tuneRanges.begin(), opts_.tuneRanges.end()));
}

bool ClusterWindow::fillPopUp(bool modifierHeld)
{
    const SpotGridModel::Row* r = model_->spotAt(clickedRow_);
    if (!r)
        return false;
    const std::optional<SelectedSpot> spot = selectedSpot(r->cells, traits_.id);
    if (!spot) {
        if (traits_.id == ClusterWindowId::One && ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Flexgrid_MD 0"), 13, QStringLiteral("Type mismatch\r\n"));
        return false;
    }
    selected_ = spot;
    const LookupServices& services = lookupServices();
    SpotMenuContext c;
    c.window = traits_.id;
    c.modifierHeld = modifierHeld;
    c.rotatorType = services.rotatorType ? services.rotatorType() : 0;
    c.hamCapEnabled = services.menuChecked && services.menuChecked(QStringLiteral("mnuHamCapEnabled"));
    c.callbookSource = GetINIValue(QStringLiteral("CallbookSource"), QStringLiteral("USER"));
    if (c.callbookSource.isEmpty())
        c.callbookSource = QStringLiteral("HamQTH Callbook Online");
    c.qrzSite = qrzSiteName();
    c.qrzcqSite = qrzcqSiteName();
    c.tuning = installedSpotTuning() != nullptr;
    c.callbook = bool(services.callbookLookup);
    c.clubLogWindow = bool(services.clubLogWindow);
    c.map = services.mapPageLoaded && services.mapPageLoaded();
    c.hamCap = bool(services.hamCap);
    c.rotator = bool(services.rotateAntenna);
    PopMenu& pop = PopMenu::frmPop();
    pop.hideAll();
    bool any = false;
    for (const SpotMenuItem& item : spotMenuItems(*spot, clickedColumn_, c)) {
        QAction* a = pop.item(item.name);
        if (!a)
            continue;
        a->setProperty("Tag", item.tag);
        a->setVisible(item.visible);
        a->setEnabled(item.enabled);
        if (!item.caption.isEmpty())
            a->setText(item.caption);
        any = any || item.visible;
    }
    if (any)
        ClusterSession::instance().popOwner = this;
    return any;
}

void ClusterWindow::popUpChosen(const QString& item)
{
    if (item == QLatin1String("mnuPopCopyToLog") || item == QLatin1String("mnuPopCopyToLog2")) {
        CopyToLog();
    } else if (item == QLatin1String("mnuPopRigReturn")) {
        if (SpotTuning* tuner = installedSpotTuning())
            tuner->ReturnToFreq(int(traits_.id),
                                std::vector<DirectTuneRange>(opts_.tuneRanges.begin(), opts_.tuneRanges.end()));
    }
}

bool ClusterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport()) {
        // The right button does not move the current cell: the menu describes
        // the cell last clicked with the left button.
        if (event->type() == QEvent::ContextMenu)
            return true;
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::RightButton)
                return false;
            if (event->type() == QEvent::MouseButtonPress && fillPopUp(mouse->modifiers() != Qt::NoModifier))
                PopMenu::frmPop().mnuPop()->popup(mouse->globalPosition().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease)
            return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    } else if (watched == talk_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        talk_->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ClusterWindow::lookUpCall(const QString& call)
{
    if (!frame_)
        return;
    const LookupServices& services = lookupServices();
    CountryInfo info;
    try {
        info = countries_->resolve(call, Clock::nowLocal(), 0, false, QString());
    } catch (const QvError&) {
        return;
    }
    frame_->showDXLocalTime(int(info.LocalTimeOffset));
    // The entry window's panel shows the country only while no QSO is being typed.
    LogEntryLink* entry = frame_->logEntry();
    auto* form = entry ? qobject_cast<LogForm*>(entry->window()) : nullptr;
    if (form && entry->addNewPending() && entry->callsignText().isEmpty())
        form->core().panel().ShowCountryInfo(info, true, true);
    if (!info.Found)
        return;
    if (services.menuChecked && services.menuChecked(QStringLiteral("mnuBandDisplayAuto"))) {
        if (services.bandDisplay)
            services.bandDisplay(info.Code);
    } else if (services.dxccWorked) {
        services.dxccWorked(info.Code, info.Country, QString());
    }
}

void ClusterWindow::lookUpInfo(const QString& text)
{
    const LookupServices& services = lookupServices();
    const QString ref = FindIOTA(text);
    if (!ref.isEmpty()) {
        // The IOTA alarm follows "Band Alarm Sound On" like the spot alarms.
        Alarms(4, !opts_.alarmSoundOn);
        if (services.iotaCheckAll)
            services.iotaCheckAll(ref);
    }
    if (services.menuChecked && services.menuChecked(QStringLiteral("mnuLocatorAuto")) && services.findMultiLocator)
        services.findMultiLocator(text);
}

void ClusterWindow::gridDoubleClicked(const QModelIndex& index)
{
    const SpotGridModel::Row* r = model_->spotAt(index.row());
    if (!r)
        return;
    const QString text = r->cells[size_t(index.column())];
    const bool one = traits_.id == ClusterWindowId::One;
    switch (index.column()) {
    case 1: {
        bool numeric = false;
        const double kHz = text.trimmed().toDouble(&numeric);
        if (!one || !numeric || kHz < 1800)
            return;
        const ClusterBandLimits band = GetClusterBandRange(kHz);
        if (band.LowKHz.isEmpty())
            return;
        loadSpots(QStringLiteral("WHERE Freq BETWEEN ? AND ?"), {band.LowKHz.toDouble(), band.HighKHz.toDouble()},
                  QStringLiteral("Freq ASC"));
        return;
    }
    case 2:
        if (text.isEmpty())
            return;
        if (one)
            loadSpots(QStringLiteral("WHERE Call LIKE ?"), {text}, QStringLiteral("Date ASC, Time ASC"));
        lookUpCall(text);
        return;
    case 3:
        lookUpInfo(text);
        return;
    case 5: {
        const QDate day = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (one && day.isValid())
            loadSpots(QStringLiteral("WHERE Date = ?"), {day.toString(Qt::ISODate)}, QStringLiteral("Date ASC, Time ASC"));
        return;
    }
    case 6: {
        // Stored spotters carry no angle brackets: the query drops them too.
        const QString spotter = spotterCall(text);
        if (one && !spotter.isEmpty())
            loadSpots(QStringLiteral("WHERE Spotter LIKE ?"), {spotter}, QStringLiteral("Date ASC, Time ASC"));
        return;
    }
    default:
        return;
    }
}

void ClusterWindow::databaseDoubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString text = index.data().toString();
    if (index.column() == 2)
        lookUpInfo(text);
    CopyGridRow(dbGrid_);
}

void ClusterWindow::CopyToLog()
{
    if (!selected_ || !frame_ || !frame_->logEntry())
        return;
    LogEntryLink* entry = frame_->logEntry();
    auto* form = qobject_cast<LogForm*>(entry->window());
    if (!form)
        return;
    if (!entry->addNewPending()) {
        Prompter::instance().message(QStringLiteral("Can not complete this action\r\nExisting log QSO is not saved"),
                                     QStringLiteral("DX CLUSTER"), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    const QString call = PopMenu::frmPop().tag(traits_.id == ClusterWindowId::One ? QStringLiteral("mnuPopCopyToLog")
                                                                                  : QStringLiteral("mnuPopCopyToLog2"));
    const qint32 kHz = roundKhz(selected_->kHz);
    const QString mode = getModeFromSpot(opts_, kHz, selected_->info, true);
    QString band = QString::number(kHz / 1000.0, 'f', 3);
    if (userConfig().DecimalComma)
        band.replace(u'.', u',');
    // Through the entry window's record, as if typed: the boxes follow it.
    BoundRecord& rec = form->core().Data1();
    rec.setText(QsoField::Callsign, call);
    form->core().callsignTyped();
    rec.setText(QsoField::Band, band);
    if (mode == QLatin1String("*"))
        rec.setText(QsoField::Mode, QString());
    else if (!mode.isEmpty())
        rec.setText(QsoField::Mode, mode);
    if (selected_->entityCode != 0)
        rec.setText(QsoField::Code, QString::number(selected_->entityCode));
    QLineEdit* box = form->box(QsoField::Callsign);
    box->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(box, &release);
}

void ClusterWindow::keyPressEvent(QKeyEvent* event)
{
    LogEntryLink* entry = frame_ ? frame_->logEntry() : nullptr;
    const QString call = entry ? entry->callsignText().trimmed() : QString();
    switch (event->key()) {
    case Qt::Key_F1:
        getHelp(QStringLiteral("hlp_dxc_overview.aspx"));
        return;
    case Qt::Key_Escape:
        if (entry)
            entry->focusCallsign();
        return;
    case Qt::Key_F11: {
        QString service = GetINIValue(QStringLiteral("DefaultF11Lookup"), QStringLiteral("LOGOPTIONS")).trimmed();
        if (service.isEmpty())
            service = QStringLiteral("QRZ");
        const LookupServices& services = lookupServices();
        const bool browser = MenuSwitches::shared().isChecked(QStringLiteral("mnuInternetLookupUseDefaultBrowser"));
        if (browser || !services.webCallbookLookup)
            ShellOpen(this, callbookPageUrl(call.isEmpty() ? QStringLiteral("QRZ") : service, call)
                                .toString(QUrl::FullyEncoded));
        else
            services.webCallbookLookup(call.isEmpty() ? QStringLiteral("QRZ") : service, call);
        return;
    }
    case Qt::Key_F4:
        ShellOpen(this, managerPageUrl(call).toString(QUrl::FullyEncoded));
        return;
    default:
        break;
    }
    if ((event->key() == Qt::Key_A || event->key() == Qt::Key_R) && event->modifiers() & Qt::ControlModifier) {
        // The antenna to the bearing the entry window shows, then back here.
        const LookupServices& services = lookupServices();
        if (services.rotateAntenna && !call.isEmpty()) {
            PopMenu& pop = PopMenu::frmPop();
            pop.item(QStringLiteral("mnuPopRotateTo"))->setText(QStringLiteral("Rotate To ") + call);
            pop.setTag(QStringLiteral("mnuPopRotateTo"), call);
            pop.run(QStringLiteral("mnuPopRotateTo"));
        }
        setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ClusterWindow::saveSettings()
{
    const bool one = traits_.id == ClusterWindowId::One;
    for (int c = 1; c <= 7; ++c)
        if (!grid_->isColumnHidden(c))
            opts_.columnWidths[one ? c - 1 : c] = Twips::fromPixels(grid_->columnWidth(c));
    QWidget* outer = parentWidget() ? parentWidget() : this;
    if (!outer->isMinimized() && !outer->isMaximized()) {
        opts_.geometry[0] = int(Twips::fromPixels(outer->height()));
        opts_.geometry[1] = int(Twips::fromPixels(outer->width()));
        opts_.geometry[2] = int(Twips::fromPixels(outer->y()));
        opts_.geometry[3] = int(Twips::fromPixels(outer->x()));
    }
    writeClusterSettings(opts_);
}

void ClusterWindow::closeEvent(QCloseEvent* event)
{
    closing_ = true;
    ClusterSession& s = ClusterSession::instance();
    if (traits_.id == ClusterWindowId::One)
        s.clusterOne = nullptr;
    else
        s.clusterTwo = nullptr;
    if (settingsHook_) {
        removeUserSettingsHook(settingsHook_);
        settingsHook_ = 0;
    }
    saveSettings();
    if (db_) {
        try {
            db_->commit();
        } catch (const QvError&) {
        }
    }
    if (frame_) {
        frame_->setStatusPanel(3, QString());
        frame_->setStatusPanel(4, QString());
    }
    // The telnet window goes with the last cluster window.
    if (!s.clusterOne && !s.clusterTwo && s.telnet) {
        QWidget* telnet = s.telnet;
        if (telnet->parentWidget())
            telnet->parentWidget()->close();
        else
            telnet->close();
    }
    event->accept();
}

} // namespace qv

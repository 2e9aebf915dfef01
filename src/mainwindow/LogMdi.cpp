#include "mainwindow/LogMdi.h"

#include "callsign/LocatorStation.h"
#include "callsign/PrefixState.h"
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/LogForm.h"
#include "mainwindow/FloatingWindows.h"
#include "mainwindow/EntryPageWidths.h"
#include "mainwindow/FrameEntryLink.h"
#include "entry/QsoFields.h"
#include "mainwindow/GridLayout.h"
#include "mainwindow/LogGridView.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/OwnWindowPlacer.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/SearchPage.h"
#include "mainwindow/StartupTexts.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/RotatorChoice.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QHostInfo>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>

#include <utility>

namespace qv {

namespace {

// While it lives, the frame's windows of their own show without taking the
// keyboard (those the start opens); each keeps its own setting after.
class QuietShows : public QObject {
public:
    explicit QuietShows(QWidget* frame) : frame_(frame) { qApp->installEventFilter(this); }
    ~QuietShows() override
    {
        qApp->removeEventFilter(this);
        for (const QPointer<QWidget>& w : quieted_)
            if (w)
                w->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes before the window is put on the screen.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->parentWidget() == frame_ && !w->testAttribute(Qt::WA_ShowWithoutActivating)) {
                w->setAttribute(Qt::WA_ShowWithoutActivating, true);
                quieted_.append(w);
            }
        }
        return false;
    }

private:
    QWidget* frame_;
    QList<QPointer<QWidget>> quieted_;
};

// Values of the frame read with the user configuration.
struct FrameSettings {
    bool QuitPromptSetting = false;   // true: close without asking
    int BackupLogSetting = 0;         // 1: offer a backup at the end
    double PageHeight = 3250;
    double PageWidth = 12000;
};
FrameSettings& frameSettings()
{
    static FrameSettings s;
    return s;
}

// The quit prompt and the backup at the end, as the store holds them now (the
// options dialog changes them while the program runs).
void readFrameOptions()
{
    FrameSettings& f = frameSettings();
    f.QuitPromptSetting = TextToBoolean(GetINIValue(QStringLiteral("QuitPrompt"), QStringLiteral("LOGOPTIONS")));
    f.BackupLogSetting = GetINIValue(QStringLiteral("BackupLog"), QStringLiteral("LOGOPTIONS")).trimmed().toInt();
}

QString LocalComputerName;
} // namespace

LogMdi::LogMdi(QWidget* parent)
    : LogMdi(Services(), parent)
{
}

LogMdi::LogMdi(Services services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("LOGMDI"));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    // A window opened or chosen while another is maximised keeps its own
    // state, frame and size (fixed-size windows cannot be maximised).
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(mdi_);
    new OwnWindowPlacer(this);
    loaded_.append(this);

    // The menus start as designed; the user configuration sets their marks.
    MenuSwitches::shared().reset();
    // Nor has a column been sized by hand or widened in this frame yet.
    GridLayout::shared().forgetSizing();
    buildMenus();
    buildToolbar();
    buildStatusBar();
    installCallsignWindows();
    installSearchCommands();
    installOptionsCommand();
    for (const auto& install : services_.installCommands)
        if (install)
            install(*this);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(500);
    connect(Timer1_, &QTimer::timeout, this, &LogMdi::Timer1_Timer);

    registerSettingsHook();
    // The frame takes the screen, so the entry window and the log page stand
    // side by side; maximised, its title bar and borders stay on the screen too.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->availableGeometry());
        setWindowState(windowState() | Qt::WindowMaximized);
    } else
        resize(Twips::toPixels(15000), Twips::toPixels(11000));
    refreshCaption(QString(), QString());
    // The station-location code rebuilds the caption through the frame.
    homeLocatorHooks().roverMode = [] { return MenuSwitches::shared().isChecked(QStringLiteral("mnuRovermode")); };
    homeLocatorHooks().rebuildCaption = [this] {
        refreshCaption(logContext().StationCallsign, stationPosition().StationLocator);
        if (QMenu* atlas = menus_.value(QStringLiteral("mnuDXAtlas")))
            atlas->menuAction()->setVisible(true);
    };
}

LogMdi::~LogMdi()
{
    // The entry window goes before the core it shows.
    if (entry_ && entry_->window()) {
        QWidget* w = entry_->window();
        QWidget* sub = w->parentWidget();
        QWidget* top = (sub && sub->inherits("QMdiSubWindow")) ? sub : w;
        delete top;
    }
    if (settingsHook_ >= 0)
        removeUserSettingsHook(settingsHook_);
    homeLocatorHooks() = HomeLocatorHooks();
    prefixState().display.changed = nullptr;
}

void LogMdi::registerSettingsHook()
{
    UserSettingsHook hook;
    hook.afterRead = [this] {
        const SettingsAccess settings = SettingsAccess::store();
        MenuSwitches::shared().read(settings);
        GridLayout& layout = GridLayout::shared();
        layout.SetColumns(settings);
        if (layout.callsignColumnLost())
            layout.RestoreDefaults();

        FrameSettings& f = frameSettings();
        readFrameOptions();
        // [LOGOPTIONS] RotatorOn shows the rotate button and the entry window's rotator label.
        buttons_[11]->setVisible(rotatorChoice().RotatorOn);
        buttons_[11]->setProperty("Tag", rotatorChoice().RotatorOn ? QStringLiteral("1") : QStringLiteral("0"));
        auto twips = [](const QString& key, double fallback) {
            const QString v = GetINIValue(key, QStringLiteral("LOGPAGEVIEW")).trimmed();
            bool ok = false;
            const double d = v.toDouble(&ok);
            return ok && d > 0 ? d : fallback;
        };
        f.PageHeight = twips(QStringLiteral("PageHeight"), 3250);
        f.PageWidth = twips(QStringLiteral("PageWidth"), 12000);
        clock_.setUserUTCOffsetSetting(userConfig().identity.UserUTCOffsetSetting);
        // [LOGOPTIONS] Autodate presses the auto-date button.
        const bool autoDate = userConfig().options.AutoDate;
        buttons_[1]->setChecked(autoDate);
        if (entry_)
            entry_->setAutoDateLamp(autoDate);
    };
    hook.write = [this] {
        const SettingsAccess settings = SettingsAccess::store();
        MenuSwitches::shared().write(settings);
        storeFramePlacement();
        // The columns are stored only while the log grid is shown, as the grid has them.
        if (page_ && page_->isVisible()) {
            GridLayout& layout = GridLayout::shared();
            QTableView* grid = page_->PageGrid();
            const int columns = grid->model() ? qMin(grid->model()->columnCount(), int(GridLayout::ColumnCount)) : 0;
            for (int i = 0; i < columns; ++i) {
                layout.GridColumnVisible[i] = !grid->isColumnHidden(i);
                // A column the grid widened for the rows it happened to show
                // keeps the layout's own width: stored, the widening would open
                // the next start wider, the log page with it, and the entry
                // window narrower, start after start.
                if (!grid->isColumnHidden(i) && layout.sizedByOperator[i])
                    layout.GridColumnWidth[i] = qRound(Twips::fromPixels(grid->columnWidth(i)));
            }
            layout.store(settings);
            settings.set(QString::number(qRound(Twips::fromPixels(grid->verticalHeader()->defaultSectionSize()))),
                         QStringLiteral("PageRowHeight"), QStringLiteral("LOGPAGEVIEW"));
        }
    };
    settingsHook_ = addUserSettingsHook(std::move(hook));
}

QMdiSubWindow* LogMdi::addChild(QWidget* window)
{
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    sub->setObjectName(window->objectName() + QStringLiteral("_frame"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    registerLoaded(window);
    // A window opened later opens clear of the windows over the frame; the
    // entry window and the pages keep the layout the start gives them.
    if (window != page_ && window != search_ && !qobject_cast<LogForm*>(window))
        if (QObject* placer = findChild<QObject*>(QStringLiteral("OwnWindowPlacer"), Qt::FindDirectChildrenOnly))
            sub->installEventFilter(placer);
    return sub;
}

void LogMdi::startDeviceWindows()
{
    for (const auto& start : services_.startDeviceWindows)
        start(*this);
}

void LogMdi::registerLoaded(QWidget* window)
{
    if (!loaded_.contains(window))
        loaded_.append(window);
    // A window of its own is owned by the frame (kept above it); owned or
    // detached, it opens clear of the menu bar and on the screen.
    if (window && window->isWindow() && window != this)
        ownByFrame(window);
    if (window && window->isWindow() && window != this)
        if (QObject* placer = findChild<QObject*>(QStringLiteral("OwnWindowPlacer"), Qt::FindDirectChildrenOnly))
            window->installEventFilter(placer);
}

QList<QWidget*> LogMdi::loadedWindows() const
{
    QList<QWidget*> out;
    for (const auto& w : loaded_)
        if (w)
            out.append(w);
    return out;
}

void LogMdi::refreshCaption(const QString& stationCallsign, const QString& stationLocator)
{
    const OperatorIdentity& id = userConfig().identity;
    setWindowTitle(MainCaption(startup::programVersion(false), id.OperatorName, id.OperatorCallsign, stationCallsign,
                               stationLocator));
}

bool LogMdi::MDIForm_Load(QWidget* splash)
{
    int step = 0;
    ErrorTrap trap(QStringLiteral("LogMDI_Load / "));
    trap.alwaysLog();
    const bool ok = trap.run([&] {
        // 0, 1: toolbar look and pictures (built with the frame).
        step = 2;
        trap.step(step);
        LocalComputerName = QHostInfo::localHostName();
        entry_ = services_.loadLogForm ? services_.loadLogForm(*this) : loadStandardLogForm();
        if (entry_)
            entry_->setAutoDateLamp(buttons_[1]->isChecked());
        step = 3;
        trap.step(step);
        if (!page_) {
            page_ = new PageForm(entry_, nullptr);
            pageSub_ = addChild(page_);
            connect(&MenuSwitches::shared(), &MenuSwitches::markChanged, page_, [this](const QString& n, bool on) {
                if (n == QLatin1String("AllowKHz")) {
                    GridFormats f = page_->formats();
                    f.allowKHz = on;
                    page_->setFormats(f);
                }
            });
        }
        GridFormats formats;
        formats.bold = userConfig().options.BoldFontSetting;
        formats.frequencyFormat = userConfig().options.FrequencyFormat;
        formats.logDateFormat = userConfig().options.LogDateFormat;
        formats.allowKHz = MenuSwitches::shared().isChecked(QStringLiteral("AllowKHz"));
        page_->setFormats(formats);
        step = 4;
        trap.step(step);
        loadSearchPage();
        search_->setFormats(formats);
        installSearchPanelCommands();
        step = 5;
        trap.step(step);
        refreshCaption(logContext().StationCallsign, stationPosition().StationLocator);
        if (QMenu* atlas = menus_.value(QStringLiteral("mnuDXAtlas")))
            atlas->menuAction()->setVisible(true);
        step = 6;
        trap.step(step);
        arrangeWindows();
        pageSub_->show();
        if (searchSub_)
            searchSub_->show();
        step = 7;
        trap.step(step);
        step = 8;
        trap.step(step);
        if (entry_ && entry_->window()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(entry_->window()->parentWidget())) {
                sub->show();
                // Shown last of the three, it is the window the operator types into.
                mdi_->setActiveSubWindow(sub);
            }
            entry_->window()->show();
        }
        step = 9;
        trap.step(step);
        placeFrame();
        show();
        // The windows the start opens (a rig window, the keyer, the band
        // display) come up over the frame once it stands framed where it
        // stays, each placed once as a window the operator opens: put on the
        // screen before it, they would be owned by no window yet and the
        // frame mapped over them.
        onceSettled(this, [this] { openStartWindows(); });
        // A frame left off the screen (a monitor taken away) comes back.
        rescueLostFrame();
        focusEntryWindow();
        // A look-up that finds the other station's time offset shows it at once.
        prefixState().display.changed = [this] { Timer1_Timer(); };
        Timer1_Timer();
        Timer1_->start();
        step = 10;
        trap.step(step);
        if (splash)
            splash->close();
        QAction* np = actions_.value(QStringLiteral("mnuNotePadAuto"));
        if (np && np->isEnabled() && np->isChecked() && services_.checkNotepad && services_.checkNotepad()
            && services_.loadNotePad)
            services_.loadNotePad(*this);
        step = 11;
        trap.step(step);
        if (userConfig().LogDatabaseName.isEmpty() && services_.showNewDatabaseWindow) {
            services_.showNewDatabaseWindow(*this);
            focusEntryWindow();
        }
    });
    if (!ok)
        return false;

    // From the first cluster start on, errors are passed over.
    const MenuSwitches& marks = MenuSwitches::shared();
    auto ignoring = [](const std::function<void()>& f) {
        ErrorTrap t(QStringLiteral("LogMDI_Load / cluster"));
        t.run(f);
    };
    if (marks.isChecked(QStringLiteral("mnuDXClusterAuto")) && services_.showCluster)
        ignoring([&] { services_.showCluster(*this, 1); });
    if (marks.isChecked(QStringLiteral("mnuDXCluster2Auto")) && services_.showCluster)
        ignoring([&] { services_.showCluster(*this, 2); });
    if (marks.isChecked(QStringLiteral("mnuDXClusterBandViewAuto"))) {
        if (services_.showCluster)
            ignoring([&] { services_.showCluster(*this, marks.clusterWindowDetached() ? 2 : 1); });
        if (services_.showBandMatrix)
            ignoring([&] { services_.showBandMatrix(*this); });
    }
    // The cluster windows open beside it; the keyboard stays with the entry window.
    if (marks.isChecked(QStringLiteral("mnuDXClusterAuto")) || marks.isChecked(QStringLiteral("mnuDXCluster2Auto"))
        || marks.isChecked(QStringLiteral("mnuDXClusterBandViewAuto")))
        focusEntryWindow();
    return true;
}

void LogMdi::onceUp(std::function<void()> open)
{
    if (!open)
        return;
    if (up_)
        open();
    else
        onceUp_.push_back(std::move(open));
}

void LogMdi::openStartWindows()
{
    up_ = true;
    const std::vector<std::function<void()>> jobs = std::exchange(onceUp_, {});
    if (jobs.empty())
        return;
    {
        // They come up by themselves: the keyboard stays in the entry window.
        QuietShows quiet(this);
        for (const auto& open : jobs)
            open();
    }
    focusEntryWindow();
}

void LogMdi::focusEntryWindow()
{
    // The frame takes the keyboard as it opens, so the first keys typed after the
    // start land in the callsign box.
    activateWindow();
    if (!entry_ || !entry_->window())
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(entry_->window()->parentWidget()))
        mdi_->setActiveSubWindow(sub);
    if (entry_->callsignEnabled())
        entry_->focusCallsign();
}

LogEntryLink* LogMdi::loadStandardLogForm()
{
    entryFrame_ = std::make_unique<FrameForEntry>(this);
    entryCore_ = std::make_unique<EntryCore>(nullptr, entryFrame_.get(), services_.countries, services_.followUps);
    entryCore_->setAwardChecks(services_.awardChecks);
    for (const auto& created : services_.entryCreated)
        created(*this, *entryCore_);
    auto* form = new LogForm(entryCore_.get());
    addChild(form);
    form->Form_Load();
    return new LogFormLink(form, this);
}

void LogMdi::arrangeWindows()
{
    // The entry window at the top left, 7000 twips high; the log page beside it.
    // Before the frame is shown its area is known only from its own size.
    const int area = mdi_->isVisible() ? mdi_->viewport()->width() : width() - 24;
    const EntryPageWidths widths = entryAndPageWidths(area, Twips::toPixels(frameSettings().PageWidth));
    QWidget* entryOuter = entryWindowFrame();
    if (entryOuter) {
        entryOuter->move(0, 0);
        entryOuter->resize(widths.entryWidth, Twips::toPixels(7000));
    }
    if (pageSub_) {
        pageSub_->resize(widths.pageWidth, Twips::toPixels(frameSettings().PageHeight));
        pageSub_->move(widths.pageLeft, Twips::toPixels(50));
        placeSearchUnderPage();
    }
}

QWidget* LogMdi::entryWindowFrame() const
{
    QWidget* w = entry_ ? entry_->window() : nullptr;
    return w && w->parentWidget() && w->parentWidget()->inherits("QMdiSubWindow") ? w->parentWidget() : w;
}

EntryPageWidths LogMdi::entryAndPageWidths(int area, int pageWidth) const
{
    // The log page shows a QSO's call, date, times, band, mode, power and
    // reports whole, without scrolling.
    int keyColumns = 0;
    if (pageSub_ && page_) {
        const int frameWidth = pageSub_->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, pageSub_);
        keyColumns = widthShowingColumns(page_->PageGrid(), QsoField::ReportIn) + 2 * frameWidth;
    }
    // The page keeps its width (and shows its key columns) where the entry
    // window can spare the room; the entry window keeps to the area.
    const QWidget* entry = entryWindowFrame();
    return shareAreaWidth(area, entry ? entry->minimumSizeHint().width() : 0, entry ? entry->sizeHint().width() : 0,
                          qMax(pageWidth, keyColumns), Twips::toPixels(3000));
}

void LogMdi::placeSearchUnderPage()
{
    // The search page stands under the log page, at its left and width,
    // until the operator moves it.
    if (!searchSub_ || !pageSub_)
        return;
    const auto stored = [](const char* key) {
        return !GetINIValue(QString::fromLatin1(key), QStringLiteral("LOGPAGEVIEW")).trimmed().isEmpty();
    };
    QRect r = searchSub_->geometry();
    if (!stored("SPageLeft"))
        r = QRect(pageSub_->x(), r.y(), pageSub_->width(), r.height());
    if (!stored("SPagetop"))
        r.moveTop(pageSub_->geometry().bottom() + 1);
    // Never under the entry window, whatever place was stored (a place
    // stored for another screen would hide it there).
    QWidget* entry = entry_ ? entry_->window() : nullptr;
    QWidget* entryOuter = entry && entry->parentWidget() && entry->parentWidget()->inherits("QMdiSubWindow")
                              ? entry->parentWidget() : entry;
    if (entryOuter && r.intersects(entryOuter->geometry()))
        r = QRect(pageSub_->x(), pageSub_->geometry().bottom() + 1, pageSub_->width(), r.height());
    searchSub_->setGeometry(r);
}

void LogMdi::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!isVisible())
        return;
    // Until the frame stands where it stays (the window manager maximises
    // it, or gives it its stored size, after it first shows) the entry
    // window and the pages are laid out for the area it has now.
    if (!up_) {
        arrangeWindows();
        return;
    }
    ErrorTrap t(QStringLiteral("LOGMDI_Resize"));
    t.run([&] {
        if (!entry_ || !entry_->window() || !pageSub_)
            return;
        QWidget* w = entry_->window();
        QWidget* frame = w->parentWidget() && w->parentWidget()->inherits("QMdiSubWindow") ? w->parentWidget() : w;
        // Its height, or more where its open search panels made it taller.
        frame->resize(frame->width(), qMax(frame->height(), Twips::toPixels(7000)));
        // Beside the entry window where the frame has room, else at its right edge.
        const int area = mdi_->viewport()->width();
        const int left = frame->width() + pageSub_->width() > area ? qMax(0, area - pageSub_->width()) : frame->width();
        pageSub_->move(left, pageSub_->y());
        placeSearchUnderPage();
    });
}

void LogMdi::unloadWindow(QWidget* window)
{
    if (!window)
        return;
    QWidget* target = window->parentWidget() && window->parentWidget()->inherits("QMdiSubWindow") ? window->parentWidget() : window;
    // A window is offered the unload once; one that refuses is taken down all the
    // same, so the shut-down always ends.
    if (!target->close()) {
        if (target == window)
            window->deleteLater();
        else
            delete target;
    }
    loaded_.removeAll(window);
}

bool LogMdi::MDIForm_QueryUnload()
{
    // 1: the quit question, unless switched off.
    readFrameOptions();
    if (!frameSettings().QuitPromptSetting && !quitWithoutAsking_) {
        activateWindow();
        const auto answer = Prompter::instance().message(QStringLiteral("    QUIT QUORVANE? "),
            QStringLiteral("END QUORVANE SESSION"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
        if (answer != QMessageBox::Yes)
            return false;
    }
    // 2: QSOs that other programs sent and that still wait for the entry
    // window are never dropped without the operator's word.
    if (!quitWithoutAsking_ && services_.waitingIntakeQsos) {
        if (const int waiting = services_.waitingIntakeQsos(); waiting > 0) {
            activateWindow();
            const QString text = QString::number(waiting) +
                                 (waiting == 1 ? QStringLiteral(" QSO from another program is")
                                               : QStringLiteral(" QSOs from other programs are")) +
                                 QStringLiteral(" still waiting for the log-entry window, whose QSO is not saved.\n"
                                                "They will not be logged (the error log keeps their calls).\n\n"
                                                "QUIT ANYWAY?");
            const auto answer = Prompter::instance().message(text, QStringLiteral("END QUORVANE SESSION"),
                                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning);
            if (answer != QMessageBox::Yes)
                return false;
        }
    }
    // 2b: a QSO the remote log has not taken yet (its table locked by
    // another program, the server slow) is never dropped in silence: the
    // operator may wait for it; quitting keeps it for the next start.
    if (!quitWithoutAsking_ && services_.waitingRemoteCopies) {
        if (const QStringList waiting = services_.waitingRemoteCopies(); !waiting.isEmpty()) {
            activateWindow();
            const int n = int(waiting.size());
            const QString text = QString::number(n) +
                                 (n == 1 ? QStringLiteral(" QSO is") : QStringLiteral(" QSOs are")) +
                                 QStringLiteral(" not yet in the remote log: ") + waiting.join(QStringLiteral(", ")) +
                                 QStringLiteral("\nQuitting keeps ") + (n == 1 ? QStringLiteral("it") : QStringLiteral("them")) +
                                 QStringLiteral(" to be sent at the next start.\n\n"
                                                "YES - QUIT ANYWAY\n"
                                                "NO  - WAIT: the program stays open while the remote log takes ") +
                                 (n == 1 ? QStringLiteral("it") : QStringLiteral("them"));
            const auto answer = Prompter::instance().message(text, QStringLiteral("END QUORVANE SESSION"),
                                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning);
            if (answer != QMessageBox::Yes)
                return false;
        }
    }
    // 2a: a QSO being typed is stored only when the operator says so; a
    // scripted end stores none.
    if (!settleTypedQso(!quitWithoutAsking_))
        return false;
    shuttingDown_ = true;
    // 2c: copies the remote log has not taken are kept for the next start.
    if (services_.keepRemoteCopies) {
        QString why;
        if (!services_.keepRemoteCopies(&why))
            Prompter::instance().message(QStringLiteral("QSOs NOT YET IN THE REMOTE LOG COULD NOT BE KEPT") + QChar(13) + why +
                                             QChar(13) + QStringLiteral("Their calls are in the error log."),
                                         QStringLiteral("END QUORVANE SESSION"), QMessageBox::Ok, QMessageBox::Critical);
    }
    auto passOver = [](const QString& label, const std::function<void()>& f) {
        ErrorTrap t(label);
        t.run(f);
    };

    // 3: every other window, newest first; each writes its own keys as it
    // goes. A window opened before the search page (a rig window started with
    // the program) is closed too, before the settings are written.
    passOver(QStringLiteral("LOGMDI_QueryUnload_3"), [&] {
        QWidget* entryWindow = entry_ ? entry_->window() : nullptr;
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : loadedWindows())
            windows.append(w);
        for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
            QWidget* w = *it;
            if (!w || w == this || w == entryWindow || w == page_ || w == search_)
                continue;
            unloadWindow(w);
        }
    });
    // 4: the user configuration into the store.
    passOver(QStringLiteral("LOGMDI_QueryUnload_4"), [] { WriteUserSettings(); });
    // 5: the optional backup.
    passOver(QStringLiteral("LOGMDI_QueryUnload_5"), [&] {
        if (frameSettings().BackupLogSetting == 1 && services_.backupLogFiles) {
            const auto answer = Prompter::instance().message(QStringLiteral("BACKUP LOG?"),
                QStringLiteral("END QUORVANE SESSION"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
            if (answer == QMessageBox::Yes)
                services_.backupLogFiles(true, QString());
        }
    });
    // 6: the entry window, the log page and the search page.
    passOver(QStringLiteral("LOGMDI_QueryUnload_6"), [&] {
        if (entry_ && entry_->window()) {
            entry_->setProgramClosing(true);
            unloadWindow(entry_->window());
        }
        if (page_) {
            page_->setProgramClosing(true);
            unloadWindow(page_);
        }
        if (search_) {
            search_->setProgramClosing(true);
            unloadWindow(search_);
        }
    });
    // 7: the store back to the file. A save that fails is never passed over in
    // silence: the store has logged it, the operator is told, and the program
    // ends with a failure.
    QString error;
    settingsSaved_ = saveSettingsAtQuit(&error);
    if (!settingsSaved_)
        Prompter::instance().message(QStringLiteral("SETTINGS NOT SAVED") + QChar(13) + error,
                                     QStringLiteral("END QUORVANE SESSION"), QMessageBox::Ok, QMessageBox::Critical);
    shutDownDone_ = true;
    return true;
}

bool LogMdi::settleTypedQso(bool ask) { return !entry_ || entry_->settleTypedQso(ask); }

void LogMdi::closeEvent(QCloseEvent* event)
{
    if (shutDownDone_) {
        event->accept();
        return;
    }
    if (!MDIForm_QueryUnload()) {
        event->ignore();
        return;
    }
    Timer1_->stop();
    event->accept();
    Q_EMIT shutDownFinished();
}

} // namespace qv

#pragma once

#include "mainwindow/EntryPageWidths.h"
#include "mainwindow/UtcClock.h"

#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>
#include <vector>

class QMdiSubWindow;

namespace qv {

class AwardChecks;
class CountryLookup;
class EntryCore;
class FrameForEntry;
class LogEntryLink;
class PageForm;
class QsoFollowUps;
class SearchPage;

// The program's one MDI frame. Its load is the second half of the start-up
// (log-entry window, log page, then itself shown); its close is the program's
// one way out (quit question, windows unloaded newest first, settings stored and
// written back).
class LogMdi : public QMainWindow {
    Q_OBJECT
public:
    // What the frame brings up from the other subsystems. Unset members are
    // windows that are not part of the program yet: their steps do nothing.
    struct Services {
        // Loads LOGFORM as a child of the frame; its whole load runs inside.
        // Unset: the log-entry window over the standard services and countries.
        std::function<LogEntryLink*(LogMdi& frame)> loadLogForm;
        // The country resolvers the log-entry window uses (nullptr: its default).
        CountryLookup* countries = nullptr;
        // BackupLogFiles(silent, destination).
        std::function<void(bool silent, const QString& destination)> backupLogFiles;
        // True when the note pad has a note for today (CheckNotepad).
        std::function<bool()> checkNotepad;
        std::function<void(LogMdi& frame)> loadNotePad;
        // NEWDB, modal.
        std::function<void(LogMdi& frame)> showNewDatabaseWindow;
        // Cluster windows and band view.
        std::function<void(LogMdi& frame, int which)> showCluster;   // 1 or 2
        std::function<void(LogMdi& frame)> showBandMatrix;
        // What follows each save (uploads, map, remote copy, UDP hand-over, rig
        // text). nullptr: nothing follows.
        QsoFollowUps* followUps = nullptr;
        // The award checks the entry window runs before saving. nullptr: none.
        AwardChecks* awardChecks = nullptr;
        // Each subsystem gives its menu entries and toolbar buttons their
        // commands here, once the frame's menus exist (see setCommand).
        std::vector<std::function<void(LogMdi& frame)>> installCommands;
        // Device windows (rig windows) the log-entry window's start-up opens.
        std::vector<std::function<void(LogMdi& frame)>> startDeviceWindows;
        // QSOs from other programs still waiting for the entry window (its
        // own QSO's save is refused). Unset: none.
        std::function<int()> waitingIntakeQsos;
        // QSOs saved in the log and not yet in the remote log (call, date,
        // time each), and the keeping of them at the program's end to be sent
        // at the next start (false with the reason when they cannot be kept).
        // Unset: no remote log.
        std::function<QStringList()> waitingRemoteCopies;
        std::function<bool(QString* why)> keepRemoteCopies;
        // Run once the log-entry window's core exists (before its load).
        std::vector<std::function<void(LogMdi& frame, EntryCore& core)>> entryCreated;
    };

    explicit LogMdi(QWidget* parent = nullptr);
    explicit LogMdi(Services services, QWidget* parent = nullptr);
    ~LogMdi() override;

    // The start-up steps; the splash passes itself so the frame can close it.
    // False when a step up to the cluster start failed (logged).
    bool MDIForm_Load(QWidget* splash = nullptr);

    QMdiArea* mdiArea() const { return mdi_; }
    LogEntryLink* logEntry() const { return entry_; }
    PageForm* pageForm() const { return page_; }
    // The search page (loaded after the log page); every log look-up lands there.
    SearchPage* searchPage() const { return search_; }

    // Opens the device windows set to start with the program.
    void startDeviceWindows();
    // Runs what opens a window of the start once the frame stands framed on
    // the screen, in the order given; at once after that.
    void onceUp(std::function<void()> open);

    // Puts a window into the frame as an MDI child and counts it as loaded
    // (the shut-down unloads the newest first).
    QMdiSubWindow* addChild(QWidget* window);
    // Counts a window shown outside the MDI area (owned by the frame) as loaded.
    void registerLoaded(QWidget* window);
    // Loaded windows in loading order, the frame first.
    QList<QWidget*> loadedWindows() const;

    // Menus and entries by name.
    QAction* menuEntry(const QString& name) const { return actions_.value(name); }
    QMenu* menu(const QString& name) const { return menus_.value(name); }
    // Gives a command entry its action and enables it. The name is a menu
    // entry's objectName or a toolbar button's ("Toolbar1_Button<n>").
    void setCommand(const QString& name, std::function<void()> handler);
    // True when the entry has a command; an entry without one has no window
    // behind it yet and stays disabled whatever enables the log's commands.
    bool hasCommand(const QString& name) const { return commands_.contains(name); }
    // A menu entry, a menu's own entry or a toolbar button, by objectName.
    QAction* entryAction(const QString& name) const;

    // Toolbar1 buttons 1..12 (1, 3 and 5 are gaps).
    QAction* toolbarButton(int index) const;
    void Toolbar1_ButtonClick(int index);

    // Clock labels.
    QLabel* UTCTime() const { return utcTime_; }
    QLabel* UTCDate() const { return utcDate_; }
    QLabel* DateLabel() const { return dateLabel_; }
    QLabel* localtime() const { return localTime_; }
    UtcClock& clock() { return clock_; }
    // Shows the other station's local time from its UTC offset in minutes.
    void showDXLocalTime(int dxTimeOffsetMinutes);
    void Timer1_Timer();

    // Status bar panels 1..4 (written by other windows).
    void setStatusPanel(int panel, const QString& text);
    QString statusPanel(int panel) const;

    // The caption from the operator and the station location in force.
    void refreshCaption(const QString& stationCallsign, const QString& stationLocator);

    // False when the shut-down could not write the settings file (told and logged).
    bool settingsSaved() const { return settingsSaved_; }
    // The shut-down has run to its end (the settings file written).
    bool shutDownDone() const { return shutDownDone_; }

    // Scripts and tests: the close skips the quit question (the caller decided).
    void setQuitWithoutAsking(bool on) { quitWithoutAsking_ = on; }
    // The desktop session ends (or the program is told to quit) with a QSO
    // being typed: asked when the session lets us (ask), else dropped and
    // logged. False: the operator chose to stay.
    bool settleTypedQso(bool ask);

Q_SIGNALS:
    // The shut-down has written the settings file; the process may end.
    void shutDownFinished();
    // The options dialog took its values over (OK or Save).
    void optionsCommitted();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void syncMark(const QString& name, bool checked);
    void syncEnabled(const QString& name, bool enabled);
    void arrangeWindows();
    // The entry window's outside (its child window in the area).
    QWidget* entryWindowFrame() const;
    // The widths of the entry window and the log page in an area `area`
    // wide, the page wanting `pageWidth` (see shareAreaWidth).
    EntryPageWidths entryAndPageWidths(int area, int pageWidth) const;
    void placeSearchUnderPage();
    void unloadWindow(QWidget* window);
    bool MDIForm_QueryUnload();
    void registerSettingsHook();

    LogEntryLink* loadStandardLogForm();
    // The entry window active, its callsign box focused (the start's last step).
    void focusEntryWindow();
    // The windows the start opens, opened over the framed frame (see onceUp).
    void openStartWindows();
    // The prefix information window and the call tester (FrameCallsignWindows.cpp).
    void installCallsignWindows();
    // Toolbar button 6: delete the QSO chosen, or start a new one.
    void deleteOrNewQso();
    // The Search menu, "Print &Search", "Print &Log" and the search exports
    // (FrameSearchMenus.cpp).
    void installSearchCommands();
    // Search page, its place and its links to the log page (FrameSearchMenus.cpp).
    void loadSearchPage();
    // Panel entries of the Search menu whose panels the entry window has.
    void installSearchPanelCommands();
    // Options > "Settin&gs" and File > "Station Location" (options/FrameOptions.cpp).
    void installOptionsCommand();
    // Window, "Show Missing Windows" (FrameWindowReset.cpp).
    void mnuWindowsLost_Click();
    // The frame over the whole screen in its normal state and every window it
    // knows of in the standard arrangement; also the start's rescue of a frame
    // that lies off the only screen (FrameWindowReset.cpp).
    void RescueFrameLayout();
    // The frame where it was at the last shut-down, rescued when that place is
    // off the screen (FrameWindowReset.cpp).
    void placeFrame();
    void rescueLostFrame();
    // The frame's place as it closes into the settings.
    void storeFramePlacement();

    Services services_;
    std::unique_ptr<FrameForEntry> entryFrame_;
    std::unique_ptr<EntryCore> entryCore_;
    QMdiArea* mdi_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, std::function<void()>> commands_;
    QToolBar* Toolbar1_ = nullptr;
    std::vector<QAction*> buttons_;
    QLabel* utcTime_ = nullptr;
    QLabel* utcDate_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QLabel* localTime_ = nullptr;
    QLabel* label1_ = nullptr;
    std::vector<QLabel*> panels_;
    QTimer* Timer1_;
    UtcClock clock_;
    QString lastUtcTime_;

    QList<QPointer<QWidget>> loaded_;
    LogEntryLink* entry_ = nullptr;
    PageForm* page_ = nullptr;
    SearchPage* search_ = nullptr;
    QPointer<QMdiSubWindow> searchSub_;
    QPointer<QMdiSubWindow> entrySub_;
    QPointer<QMdiSubWindow> pageSub_;
    int settingsHook_ = -1;
    bool shuttingDown_ = false;
    bool shutDownDone_ = false;
    bool quitWithoutAsking_ = false;
    bool settingsSaved_ = true;
    bool up_ = false;
    std::vector<std::function<void()>> onceUp_;
};

} // namespace qv

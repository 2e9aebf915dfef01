/*
 * Ties the logging links into one running program per frame. The constructor wires the link,
 * file-watch, remote and DDE intakes so that each reaches the entry window through entry() and
 * queues QSOs on the links' one queue. It also registers a settings hook that reads and writes
 * their options. install() binds the frame's menu entries and commands and defers startUp(), which
 * waits for the entry form before it starts the links and, if its menu switch is marked, the
 * remote window. Each child window is created once and shown inside the frame; the amplifier
 * window is built anew after every close.
 */
#include "station/StationProgram.h"

#include "entry/EntryContext.h"
#include "mainwindow/FrameEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuSwitches.h"
#include "platform/Prompter.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "platform/ProgramFolder.h"
#include "convert/BandPlans.h"
#include "station/amp/AmpSettings.h"
#include "station/ui/AmpControlWindow.h"
#include "station/ui/LoggingFrames.h"
#include "station/ui/RemoteUdpWindow.h"
#include "station/ui/TestWindows.h"

#include <QCryptographicHash>

#include <QAction>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

namespace qv {

namespace {
QString localComputerName() { return logContext().LocalComputerName; }

// Each of these menu switches is passed by name to links_.menuClicked when its action is
// triggered; a name the frame has no entry for is skipped.
const char* const kSwitches[] = {"mnuMixWEnable", "mnuHamscopeEnable", "mnuFileChangeNotifyImportEnableJTAlert",
                                 "mnuFileChangeNotifyImportEnable", "mnuInterfaceUDPEnable", "mnuInterfacen1mmUDPEnable"};
} // namespace

// Members are built in declaration order, so ddeItems_ already exists when ddeServer_ receives it;
// every intake reaches the entry window only through entry(), never through a stored pointer.
StationProgram::StationProgram()
    : links_([this] { return entry(); }), watch_([this] { return entry(); }), remote_([this] { return entry(); }),
      ddeItems_([this] { return entry(); }), ddeServer_(ddeItems_)
{
    ddeItems_.computerName = localComputerName;
    // The program's own award tracker is handed to both the links and the remote exchange.
    setAwards(&awards_);
    links_.computerName = localComputerName;
    watch_.computerName = localComputerName;
    remote_.computerName = localComputerName;
    links_.setFileWatch(&watch_);
    links_.setRemote(&remote_);
    // One road to the entry window for every intake, in the order QSOs arrive.
    remote_.setQueue(&links_.queue());
    ddeItems_.setQueue(&links_.queue());
    watch_.setQueue(&links_.queue());
    // The N1MM port is looked up at each call, so a port changed in the options takes effect
    // without rebuilding the remote exchange.
    remote_.n1mmPort = [this] { return portNumber(links_.settings().n1mmPort); };
    watch_.ask = [](const QString& text, const QString& title) {
        return Prompter::instance().message(text, title, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) ==
               QMessageBox::Yes;
    };
    watch_.message = [](const QString& text) { Prompter::instance().message(text); };
    // The file watch lights the links' UDP indicator and reads the UDP menu mark live from the
    // shared menu switches.
    watch_.indicator = [this](bool on) { links_.setShUDP(on); };
    watch_.udpMarked = [] { return MenuSwitches::shared().isChecked(QStringLiteral("mnuInterfaceUDPEnable")); };
    connect(&links_, &LoggingInterfaces::message, this, [](const QString& t) { Prompter::instance().message(t); });
    links_.ampControlOpen = [this] { return ampControlOpen_; };
    // An empty instance is returned while no amplifier window exists.
    links_.ampInstance = [this] { return amp_ ? amp_->cmbUDPInstance() : QString(); };
    // A WSJT-X frequency text reaches the amplifier only while its window is loaded and the text
    // parses as megahertz.
    connect(&links_, &LoggingInterfaces::WSJTFrequencyChange, this, [this](const QString& text) {
        if (!ampControlOpen_ || !amp_)
            return;
        if (const std::optional<double> mhz = amp::vfoMHz(text))
            amp_->setVFO(amp::vfoText(*mhz));
    });

    // After the settings are read, the intake options, the remote port and this computer's name
    // are taken over; writing stores the intake options and the remote settings.
    UserSettingsHook hook;
    hook.afterRead = [this] {
        readIntakeSettings(links_.settings());
        remote_.readSettings(links_.settings().n1mmPort);
        // Two copies on one computer tell their records apart by this name.
        const QString own = GetINIValue(QStringLiteral("LocalComputerName"), QStringLiteral("MixWOPTIONS")).trimmed();
        // A blank entry keeps the computer name already in the log context.
        if (!own.isEmpty())
            logContext().LocalComputerName = own;
    };
    hook.write = [this] {
        writeIntakeSettings(links_.settings());
        remote_.writeSettings();
    };
    // The returned id is kept so the destructor can remove exactly this hook.
    settingsHook_ = addUserSettingsHook(hook);
}

StationProgram::~StationProgram()
{
    // A negative id means no hook was registered.
    if (settingsHook_ >= 0)
        removeUserSettingsHook(settingsHook_);
}

void StationProgram::setAwards(IntakeAwards* awards)
{
    links_.setAwards(awards);
    remote_.setAwards(awards);
}

// Returns nullptr while the frame, its entry link or the form is missing. The adapter is cached
// and rebuilt whenever the form's core differs from the one it was made for, so a reloaded form
// never gets an adapter of the old one.
IntakeEntry* StationProgram::entry()
{
    if (!frame_)
        return nullptr;
    auto* link = qobject_cast<LogFormLink*>(frame_->logEntry());
    if (!link || !link->form())
        return nullptr;
    EntryCore* core = &link->form()->core();
    if (!intake_ || intakeCore_ != core) {
        intake_ = std::make_unique<EntryCoreIntake>(*core, link->form());
        intakeCore_ = core;
    }
    return intake_.get();
}

// Without a frame the window is returned unshown. A window without a parent is wrapped by the
// frame into a child window; one with a parent is already wrapped, so its parent is shown and
// raised again. The returned widget is the one to move or close.
QWidget* StationProgram::showChild(QWidget* window)
{
    if (!frame_)
        return window;
    QWidget* shown = window;
    if (!window->parentWidget()) {
        shown = frame_->addChild(window);
    } else {
        shown = window->parentWidget();
    }
    shown->show();
    shown->raise();
    window->show();
    return shown;
}

void StationProgram::showInterfaceFrame(int use)
{
    if (!interfaceFrame_)
        interfaceFrame_ = new InterfaceFrame(links_);
    interfaceFrame_->showFor(InterfaceFrame::Use(use));
    showChild(interfaceFrame_);
}

// The general options frame is closed first, so the two options windows are never open side by
// side.
void StationProgram::showN1mmFrame()
{
    if (interfaceFrame_ && interfaceFrame_->parentWidget())
        interfaceFrame_->parentWidget()->close();
    if (!n1mmFrame_)
        n1mmFrame_ = new N1mmOptionsFrame(links_);
    showChild(n1mmFrame_);
}

// Must be called once the frame's menus exist; actions the frame lacks are skipped.
void StationProgram::install(LogMdi& frame)
{
    frame_ = &frame;
    awards_.includeHF = [] { return MenuSwitches::shared().isChecked(QStringLiteral("mnuLocatorIncludeHF")); };
    for (const char* name : kSwitches) {
        const QString n = QString::fromLatin1(name);
        if (QAction* a = frame.menuEntry(n))
            connect(a, &QAction::triggered, this, [this, n] { links_.menuClicked(n); });
    }
    // The remote window follows the menu mark as it stands after the click.
    if (QAction* remote = frame.menuEntry(QStringLiteral("mnuRemoteADIFenable")))
        connect(remote, &QAction::triggered, this, [this] {
            showRemoteWindow(MenuSwitches::shared().isChecked(QStringLiteral("mnuRemoteADIFenable")));
        });
    // Each options command opens the same interface frame, set for a different use.
    frame.setCommand(QStringLiteral("mnuUDPOptions"), [this] { showInterfaceFrame(int(InterfaceFrame::Use::Udp)); });
    frame.setCommand(QStringLiteral("mnuMixWOptions"), [this] { showInterfaceFrame(int(InterfaceFrame::Use::MixW)); });
    frame.setCommand(QStringLiteral("mnuHamscopeOptions"),
                     [this] { showInterfaceFrame(int(InterfaceFrame::Use::Hamscope)); });
    frame.setCommand(QStringLiteral("mnuFLDigiOptiions"),
                     [this] { showInterfaceFrame(int(InterfaceFrame::Use::FileWatch)); });
    frame.setCommand(QStringLiteral("mnuUDPN1MMOptions"), [this] { showN1mmFrame(); });
    frame.setCommand(QStringLiteral("mnuUDPTestWindow"), [this] { showUdpTestWindow(); });
    frame.setCommand(QStringLiteral("mnuDDEItemsWindow"), [this] { showDdeWindow(); });
    frame.setCommand(QStringLiteral("mnuAmpControl"), [this] { showAmpControl(); });
    // The DDE menu's caption carries the version MixW reports, such as "MixW 3 DDE Enabled" for
    // version 3.
    connect(&links_, &LoggingInterfaces::mixwVersion, this, [this](const QString& version) {
        if (QMenu* menu = frame_ ? frame_->menu(QStringLiteral("mnuMixWDDE")) : nullptr)
            menu->menuAction()->setText(QStringLiteral("MixW ") + version + QStringLiteral(" DDE Enabled"));
    });
    // The intakes start once the entry window has read the configuration.
    QTimer::singleShot(0, this, &StationProgram::startUp);
}

// started_ guards against a second start. Until the form reports it has loaded, the check repeats
// every 50 ms, so the band list and the links never start against an empty entry window.
void StationProgram::startUp()
{
    if (started_ || !frame_)
        return;
    if (!logContext().LogFormLoaded) {
        QTimer::singleShot(50, this, &StationProgram::startUp);
        return;
    }
    started_ = true;
    hookBandList();
    links_.startUp();
    if (MenuSwitches::shared().isChecked(QStringLiteral("mnuRemoteADIFenable")))
        showRemoteWindow(true);
}

// Positions are stored in twips and shown in pixels at 15 twips per pixel: a stored left of 1500
// places the window 100 pixels from the frame's left edge.
void StationProgram::showRemoteWindow(bool show)
{
    if (show) {
        // The exchange is loaded before its window is built, so the window starts on a ready
        // exchange.
        if (!remote_.ready())
            remote_.load();
        if (!remoteWindow_) {
            remoteWindow_ = new RemoteUdpWindow(remote_);
            // Closing the window ends the exchange (its unload); the menu's mark
            // stays, so the next start opens it again.
            connect(remoteWindow_, &QObject::destroyed, this, [this] {
                if (remote_.ready())
                    remote_.unload();
            });
        }
        QWidget* shown = showChild(remoteWindow_);
        // 1000 twips right of and below the frame's corner, unless placed before.
        const RemoteExchange::Settings& s = remote_.settings();
        if (s.left >= 0 && s.top >= 0)
            shown->move(s.left / 15, s.top / 15);
        else
            shown->move(1000 / 15, 1000 / 15);
        return;
    }
    if (remoteWindow_) {
        QWidget* shown = remoteWindow_->parentWidget() ? remoteWindow_->parentWidget() : remoteWindow_.data();
        // A minimized or maximized window's position is not stored, so the last normal position
        // stays for the next showing.
        if (!shown->isMinimized() && !shown->isMaximized()) {
            remote_.settings().left = shown->x() * 15;
            remote_.settings().top = shown->y() * 15;
        }
    }
    // The exchange is unloaded before the window closes, so the destroyed handler finds it not
    // ready and does not unload it twice.
    if (remote_.ready())
        remote_.unload();
    if (remoteWindow_) {
        QWidget* shown = remoteWindow_->parentWidget() ? remoteWindow_->parentWidget() : remoteWindow_.data();
        shown->close();
    }
}

void StationProgram::showUdpTestWindow()
{
    if (!udpTest_)
        udpTest_ = new UdpTestWindow;
    showChild(udpTest_);
}

// The same program folder always gives the same name, and different folders give different ones;
// the name is the prefix and the first 12 hex digits of the folder's SHA-1.
QString StationProgram::ddeServerName()
{
    const QByteArray folder = ProgramFolder::root().toUtf8();
    return QStringLiteral("quorvane-dde-") +
           QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12));
}

void StationProgram::showDdeWindow()
{
    // The server starts only with the first window and stops when that window is destroyed, so a
    // later showing starts it again.
    if (!ddeWindow_) {
        // The items are offered for as long as the window stays loaded.
        ddeServer_.start(ddeServerName());
        ddeWindow_ = new DdeWindow(ddeItems_, ddeServer_);
        connect(ddeWindow_, &QObject::destroyed, this, [this] { ddeServer_.stop(); });
    }
    showChild(ddeWindow_);
}

AmpControlWindow* StationProgram::ampWindow() const { return amp_; }

void StationProgram::startAmpWithProgram()
{
    if (amp::ampStartsWithProgram())
        showAmpControl();
}

// Does nothing without a frame. The window's open flag is set only by its loaded signal, so the
// frequency passing stays off until Form_Load has finished.
void StationProgram::showAmpControl()
{
    if (!frame_)
        return;
    if (!amp_) {
        AmpControlWindow::Entry entry;
        entry.wsjtFrequency = [this] { return links_.WSJTFrequency(); };
        // The band box is looked up again at each call, so a box that replaced the earlier one is
        // still found.
        entry.bandList = [this] {
            hookBandList();
            auto* list = qobject_cast<QComboBox*>(bandList_.data());
            return list ? list->currentText() : QString();
        };
        entry.udpPorts = [this] {
            QStringList ports;
            for (const QString& p : links_.settings().udpPort)
                ports << p;
            return ports;
        };
        hookBandList();
        amp_ = new AmpControlWindow(entry, frame_);
        // Connections are made before Form_Load, so the loaded signal it sends is not missed.
        frame_->registerLoaded(amp_);
        connect(amp_, &AmpControlWindow::loaded, this, [this] { ampControlOpen_ = true; });
        // A closed window is gone: the next showing loads a new one.
        connect(amp_, &AmpControlWindow::closing, this, [this] {
            ampControlOpen_ = false;
            amp_.clear();
        });
        connect(amp_, &QObject::destroyed, this, [this] { ampControlOpen_ = false; });
        amp_->Form_Load();
    }
    amp_->show();
    amp_->raise();
}

// Binds the entry's BandList box once; the same box found again is skipped, so its signals are
// never connected twice.
void StationProgram::hookBandList()
{
    QComboBox* list = nullptr;
    if (frame_ && frame_->logEntry() && frame_->logEntry()->window())
        list = frame_->logEntry()->window()->findChild<QComboBox*>(QStringLiteral("BandList"));
    if (!list || list == bandList_.data())
        return;
    bandList_ = list;
    // The box's change and its click both pass the band, the WARC bands at
    // their usual frequency (10 is 10.100).
    auto pass = [this, list] {
        if (!ampControlOpen_ || !amp_)
            return;
        // A band box text that gives no megahertz value sends nothing.
        if (const std::optional<double> band = amp::vfoMHz(list->currentText()))
            amp_->setVFO(amp::vfoText(WARCBandValue(*band)));
    };
    // Both signals run the same pass, so picking the band already shown still sends it.
    connect(list, &QComboBox::currentTextChanged, this, pass);
    connect(list, &QComboBox::activated, this, pass);
}

} // namespace qv

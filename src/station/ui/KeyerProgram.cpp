/*
 * Connects the Winkey keyer window to the frame and the log-entry window. install() registers the
 * menu command and the new-QSO button, and entryCreated() makes this object the entry core's road
 * services. The window is created on the first showKeyer() and forgotten when it closes. open_ and
 * window_ gate every call that comes from the entry window, so those calls do nothing while no
 * keyer is loaded. The window pulls log data through the Entry callbacks at the time they are
 * called, rather than copying it when it is built.
 */
#include "station/ui/KeyerProgram.h"

#include "entry/EntryCore.h"
#include "entry/EntryKeys.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "entry/EntryContext.h"
#include "station/ui/WinkeyWindow.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>

namespace qv {

namespace {
// The report box hands its report to the keyer when it loses the focus.
class ReportWatch : public QObject {
public:
    // The watcher is parented to the box, so it is destroyed with it.
    ReportWatch(QLineEdit* box, KeyerProgram* keyer) : QObject(box), box_(box), keyer_(keyer) { box->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut && keyer_->KeyerWindowOpen() && keyer_->keyer())
            keyer_->keyer()->setReport(box_->text());
        // Returning false lets the box handle the focus change as usual.
        return false;
    }

private:
    QLineEdit* box_;
    KeyerProgram* keyer_;
};
} // namespace

KeyerProgram::KeyerProgram() = default;
KeyerProgram::~KeyerProgram() = default;

WinkeyWindow* KeyerProgram::keyer() const { return window_; }

void KeyerProgram::install(LogMdi& frame)
{
    frame_ = &frame;
    frame.setCommand(QStringLiteral("mnuWinkey"), [this] { showKeyer(); });
    // The frame's new-QSO button empties the keyer's DX call.
    if (QAction* b = frame.toolbarButton(6))
        connect(b, &QAction::triggered, this, [this] {
            if (open_ && window_)
                window_->setDXCallsign(QString());
        });
}

void KeyerProgram::entryCreated(EntryCore& core)
{
    core_ = &core;
    core.setRoadServices(this);
}

void KeyerProgram::startWithLog()
{
    if (!frame_)
        return;
    // The report watcher is attached only if the entry window and its report box already exist at
    // this point.
    if (frame_->logEntry() && frame_->logEntry()->window())
        if (auto* report = frame_->logEntry()->window()->findChild<QLineEdit*>(QStringLiteral("ROUTText")))
            new ReportWatch(report, this);
    if (TextToBoolean(GetINIValue(QStringLiteral("Winkey_Autostart"), QStringLiteral("WINKEY"))))
        showKeyer();
}

WinkeyWindow* KeyerProgram::showKeyer()
{
    if (!frame_)
        return nullptr;
    if (!window_) {
        WinkeyWindow::Entry entry;
        // The fields are read each time the keyer asks, so a macro sends the current callsign,
        // report and serial. Any source that is missing leaves its field at the default.
        entry.sources = [this] {
            winkey::MacroSources s;
            auto* form = frame_ && frame_->logEntry() ? qobject_cast<LogForm*>(frame_->logEntry()->window()) : nullptr;
            if (form) {
                s.logCallsign = form->box(QsoField::Callsign)->text();
                s.logReport = form->box(QsoField::ReportOut)->text();
            }
            if (core_) {
                s.logSerial = core_->txtserialno;
                s.newRecord = core_->Data1().isNewRecord();
            }
            return s;
        };
        entry.focusLog = [this] {
            if (frame_ && frame_->logEntry()) {
                frame_->activateWindow();
                frame_->logEntry()->focusCallsign();
            }
        };
        entry.stationCallsign = [] { return logContext().StationCallsign; };
        entry.operatorCallsign = [] { return userConfig().identity.OperatorCallsign; };
        window_ = new WinkeyWindow(entry, frame_);
        frame_->registerLoaded(window_);
        // A closed window is gone: the next showing loads a new one.
        connect(window_, &WinkeyWindow::closing, this, [this] {
            // After closing, the entry window's calls are ignored and duplicates are no longer
            // allowed for the keyer, until the next showKeyer() loads a new window.
            open_ = false;
            window_.clear();
            if (core_)
                core_->KeyerAllowDuplicate = false;
        });
        window_->Form_Load();
        // open_ is set only after Form_Load, and the window's duplicate choice is then copied into
        // the entry core.
        open_ = true;
        if (core_)
            core_->KeyerAllowDuplicate = window_->allowDuplicate();
    }
    // Every call shows and raises the window, whether it was just created or already existed.
    window_->show();
    window_->raise();
    return window_;
}

void KeyerProgram::sendToWinkey(const QString& message)
{
    // Nothing is sent outside contest mode. The pending send and receive text is cleared before a
    // new message is queued.
    if (!open_ || !window_ || !window_->contestMode())
        return;
    window_->clearSendAndReceive();
    // A "Duplicate" message sends contest text 2, and anything else sends contest text 0.
    if (message == QLatin1String("Duplicate"))
        window_->sendtext(window_->contestText(2), 1);
    else
        window_->sendtext(window_->contestText(0), 0);
}

void KeyerProgram::keyerDxCallsign(const QString& callsign)
{
    if (open_ && window_)
        window_->setDXCallsign(callsign);
}

bool KeyerProgram::keyerContestReady() const { return open_ && window_ && window_->contestMode(); }

void KeyerProgram::keyerContestMessage()
{
    if (!keyerContestReady())
        return;
    window_->clearSendAndReceive();
    // After a save, contest text 1 is sent.
    window_->sendtext(window_->contestText(1), 1);
}

bool KeyerProgram::hotKey(int action, int memory)
{
    // Returning false when no keyer is loaded leaves the key to the entry window's own handling.
    if (!open_ || !window_)
        return false;
    switch (HotKey(action)) {
    case HotKey::KeyerMemory:
        window_->sendMem(memory);
        return true;
    case HotKey::KeyerStop:
        // Stop halts the keyer first and then empties the pending send and receive text.
        window_->allSTOP(true, false);
        window_->clearSendAndReceive();
        return true;
    case HotKey::KeyerClear:
        window_->stopAndClear();
        return true;
    case HotKey::FocusKeyer:
        window_->activateWindow();
        window_->raise();
        return true;
    default:
        return false;
    }
}

} // namespace qv

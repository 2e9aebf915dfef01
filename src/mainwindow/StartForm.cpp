/*
 * Runs the whole program start-up from a splash window. Form_Load registers the splash as
 * current() so intake steps can post progress through setInfo, then runs every step inside one
 * ErrorTrap: settings, label texts and the program-wide StartupValues, placement, the prefix,
 * beacon and rig intakes, and finally creating and loading the frame. While the splash is shown,
 * an application-wide event filter moves top-level dialogs that would cover it. The registration,
 * the filter and the wait cursor are undone after the steps whether they succeed or not, and a
 * failure closes the splash and reports the trap's error.
 */
#include "mainwindow/StartForm.h"

#include "callsign/PrefixState.h"
#include "callsign/PrefixUpdater.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/StartupTexts.h"
#include "platform/Clock.h"
#include "platform/PlaceBeside.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStartup.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace qv {

namespace {
// A function-local static, so the pointer exists on first use; Form_Load sets it before its steps
// and clears it afterwards, whatever the outcome.
StartForm*& currentSplash()
{
    static StartForm* s = nullptr;
    return s;
}
} // namespace

StartForm* StartForm::current()
{
    return currentSplash();
}

StartForm::StartForm(Services services, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), services_(std::move(services))
{
    setObjectName(QStringLiteral("frmStartForm"));
    // With delete-on-close off, the close() on failure only hides the splash, so the object and
    // frame() stay usable for the caller.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    // Labels go into the layout in call order, so from top to bottom they read anniversary,
    // loading, name, progress, version; the logo is later put above them all.
    auto make = [&](const char* name, const QString& text, int pointSize, bool bold) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setPointSize(pointSize);
        f.setBold(bold);
        l->setFont(f);
        layout->addWidget(l);
        return l;
    };
    anniversary_ = make("anniversarylabel", QStringLiteral("~   25 Years   ~"), 12, false);
    label1_ = make("Label1", QStringLiteral("Loading Quorvane..."), 20, true);
    name_ = make("NameLabel", QStringLiteral("Callsign"), 14, false);
    lblInfo_ = make("lblInfo", QStringLiteral("INITIALISING"), 10, false);
    version_ = make("LabelVersion", QStringLiteral("v0.0"), 9, false);
}

void StartForm::setInfo(const QString& text)
{
    lblInfo_->setText(text);
    // repaint() paints at once: the start-up steps run without returning to the event loop, so a
    // queued update() would not show until they ended.
    lblInfo_->repaint();
}

bool StartForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only Show events that arrive while the splash is visible are considered, and only for
    // top-level dialogs; every path returns false so the dialog still shows normally.
    if (event->type() != QEvent::Show || !isVisible())
        return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    // The splash's place is asked again each time: a window manager may
    // still move either window.
    const QPointer<StartForm> self(this);
    // Capturing a QPointer rather than this makes the getter return an empty rectangle once the
    // splash is gone or hidden, whenever it is called.
    auto splash = [self] { return self && self->isVisible() ? outerRect(self) : QRect(); };
    // A dialog already over the splash is moved at once, and the getter is handed on so its place
    // can be worked out again later.
    if (covers(dialog, splash()))
        placeBeside(dialog, splash());
    placeBesideWhenFramed(dialog, splash);
    return false;
}

bool StartForm::Form_Load()
{
    // Set before any step so that intake code calling current() finds this splash.
    currentSplash() = this;
    ErrorTrap trap(QStringLiteral("frmStartForm_Load / "));
    trap.alwaysLog();
    const bool ok = trap.run([&] {
        // Each step number marks how far the start-up got, so a logged failure can be tied to the
        // step reached.
        trap.step(1);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        trap.step(2);
        resize(Twips::toPixels(12135), Twips::toPixels(4350));

        trap.step(3);
        const SettingsStartResult settings = loadOrCreateSettings();
        // A failed settings load becomes a thrown error, which ends the steps and makes run()
        // return false.
        if (!settings.ok)
            throw QvError(75, settings.error);
        const SettingsStartState& state = settingsStartState();

        trap.step(4);
        name_->setText(startup::nameLabel(state.OperatorCallsign, state.OperatorName));
        trap.step(5);
        version_->setText(startup::versionLabel());
        StartupValues& values = startupValues();
        values.AgentText = startup::agentText();
        trap.step(6);
        const int year = Clock::nowLocal().date().year();
        values.CurrentYear = QString::number(year);
        anniversary_->setText(startup::anniversaryText(year));

        trap.step(7);
        // Centred across the primary screen's available width and set 3000 twips below its top;
        // with no primary screen the splash stays where it is.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect r = screen->availableGeometry();
            move(r.x() + (r.width() - width()) / 2, r.y() + Twips::toPixels(3000));
        }
        const QString logo = ProgramFolder::path(QStringLiteral("PicSnd/qLogo.jpg"));
        if (QFileInfo::exists(logo)) {
            logo_ = new QLabel(this);
            logo_->setObjectName(QStringLiteral("Logo"));
            logo_->setPixmap(QPixmap(logo).scaledToHeight(Twips::toPixels(1200), Qt::SmoothTransformation));
            logo_->setAlignment(Qt::AlignCenter);
            // Index 0 puts the logo above the anniversary label; without the image file no logo
            // label is made.
            static_cast<QVBoxLayout*>(layout())->insertWidget(0, logo_);
        }
        trap.step(8);
        show();
        repaint();
        // The filter is installed only after show(), and eventFilter ignores events while the
        // splash is hidden.
        qApp->installEventFilter(this);
        trap.step(9);
        values.PrintPromptText = startup::printPromptText();
        trap.step(10);
        // The wait cursor covers only the steps up to here; the intakes and the frame load run
        // with the normal cursor.
        QGuiApplication::restoreOverrideCursor();

        trap.step(11);
        // A shipped prefix release replaces the prefix database; without one the
        // database is ready at once. The intake writes its progress here.
        prefixState().display.setSplashInfo = [this](const QString& text) { setInfo(text); };
        PrefixStartupIntake();
        prefixState().display.setSplashInfo = nullptr;
        trap.step(12);
        // The beacon intake runs only when the data file is found, its name matched without regard
        // to case, and a service is set.
        if (QFileInfo::exists(ProgramFolder::findCaseInsensitive(ProgramFolder::path(QStringLiteral("Data")),
                                                                 QStringLiteral("BeaconData.tpl")))
            && services_.beaconupdater) {
            if (services_.beaconupdater())
                setInfo(QStringLiteral("UPDATED BEACON DATABASE"));
        }
        trap.step(13);
        // The rig intake runs whenever the service is set, with no file check.
        if (services_.RigUpdater && services_.RigUpdater())
            setInfo(QStringLiteral("UPDATED RIG CONTROL DATABASE"));

        trap.step(14);
        // Without a frame factory the steps end here and the start-up counts as succeeded with
        // frame() null.
        if (!services_.createFrame)
            return;
        frame_ = services_.createFrame();
        setInfo(QStringLiteral("READING USER SETTINGS"));
        if (!frame_->MDIForm_Load(this))
            throw QvError(frame_ ? 5 : 0, QStringLiteral("The main window could not be loaded; see Errorlog.txt"));
    });
    // These clean-ups run on success and failure alike, so later dialogs are no longer moved and
    // current() returns null.
    currentSplash() = nullptr;
    qApp->removeEventFilter(this);
    // The cursor is still overridden only when a step failed before step 10 restored it.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (!ok) {
        // A start-up that stops here must not leave an invisible process behind.
        close();
        Prompter::instance().message(QStringLiteral("Quorvane could not start: ") + trap.errorDescription(),
                                     QStringLiteral("Quorvane"), QMessageBox::Ok, QMessageBox::Critical);
    }
    return ok;
}

} // namespace qv

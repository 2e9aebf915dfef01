/*
 * Connects the rotator to the main frame. The constructor fills the AntennaTurning hooks, so the
 * turning logic reaches the rotator window, the entry window's labels and the status bar through
 * this object. install hooks the frame's menu and toolbar commands and the lookup services' rotate
 * callbacks. startWithLog hands rotate to the page and search forms and may start an outside
 * program. The frame and both windows are held by QPointer, so every method checks for null, and a
 * closed rotator window is loaded again on its next showing. The destructor clears the callbacks
 * this object set in the shared rotator state and lookup services.
 */
#include "station/ui/RotatorProgram.h"

#include "entry/LookupServices.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/SearchPage.h"
#include "platform/Prompter.h"
#include "rig/frame/RigContext.h"
#include "settings/ErrorLog.h"
#include "settings/RotatorChoice.h"
#include "station/rotator/RotatorState.h"
#include "station/ui/Gs232Window.h"
#include "station/ui/RotatorWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QStatusBar>

namespace qv {

namespace {
// The rotate button's two pictures: a compass still, and turning (red arrow).
QIcon rotatePicture(bool turning)
{
    // A 24x24 transparent pixmap. The needle points straight up: green when still, red when
    // turning.
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 40, 40), 2));
    g.setBrush(QColor(230, 235, 240));
    g.drawEllipse(QRectF(2, 2, 20, 20));
    g.setPen(QPen(turning ? QColor(220, 30, 30) : QColor(20, 140, 40), 3));
    g.drawLine(QPointF(12, 12), QPointF(12, 4));
    if (turning) {
        g.setPen(QPen(QColor(220, 30, 30), 2));
        g.setBrush(Qt::NoBrush);
        // QPainter angles are in sixteenths of a degree, so this arc starts at 30 degrees and
        // spans 120 degrees, ending at 150.
        g.drawArc(QRectF(5, 5, 14, 14), 30 * 16, 120 * 16);
    }
    return QIcon(p);
}

const QString kNoRotator = QStringLiteral("No rotator is set up: the antenna was not turned");
} // namespace

// Members are built in declaration order (noDde_, dde_, turning_), so dde_ already points at the
// caller's links, or at the own noDde_ when none are given, before turning_ takes it.
RotatorProgram::RotatorProgram(DdeClientLinks* dde) : dde_(dde ? dde : &noDde_), turning_(*dde_)
{
    turning_.rotatorType = [] { return rotatorChoice().RotatorType; };
    turning_.rigFreq = [] { return rig::RigContext::instance().RigFreq; };
    // Reads the bearing shown in the entry window's VHFLabel_2. It is empty when the frame, its
    // entry link or its window is missing.
    turning_.bearingLabel = [this]() -> QString {
        if (!frame_ || !frame_->logEntry() || !frame_->logEntry()->window())
            return {};
        auto* l = frame_->logEntry()->window()->findChild<QLabel*>(QStringLiteral("VHFLabel_2"));
        return l ? l->text() : QString();
    };
    turning_.showWindow = [this] { showRotator(); };
    turning_.windowTarget = [this](const QString& bearing) {
        if (RotatorWindow* w = showRotator())
            w->setTarget(bearing);
    };
    turning_.windowStop = [this] {
        if (window_)
            window_->sendstop();
    };
    turning_.windowPolling = [] { return rotator::rotatorState().RotatorWindowPolling; };
    turning_.windowLineUp = [this] { return window_ && window_->link().lineUp(); };
    turning_.showLabel = [this](const QString& caption) {
        if (QLabel* l = rotatorLabel())
            l->setText(caption);
    };
    turning_.hideLabel = [this] {
        if (QLabel* l = rotatorLabel())
            l->hide();
    };
    // Only the part of the topic before the first '|' is named in the status bar. For example,
    // "A|B" gives "A does not answer: ...".
    turning_.failed = [this](const QString& topic, const QString& error) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("RotateAntenna"), 0, error);
        tell(topic.section(QLatin1Char('|'), 0, 0) + QStringLiteral(" does not answer: the antenna was not turned"));
    };
    // The shared state calls this each time its picture changes, so the toolbar button follows
    // turns started anywhere; the destructor clears it.
    rotator::rotatorState().onPicture = [this](int picture, bool mixed) { showPicture(picture, mixed); };
}

RotatorProgram::~RotatorProgram()
{
    rotator::rotatorState().onPicture = nullptr;
    LookupServices& s = lookupServices();
    s.rotate = nullptr;
    s.rotateAntenna = nullptr;
    s.rotatorType = nullptr;
}

void RotatorProgram::tell(const QString& text)
{
    // Shown for 10000 ms, which is ten seconds. With no frame installed, the text is dropped.
    if (frame_)
        frame_->statusBar()->showMessage(text, 10000);
}

QLabel* RotatorProgram::rotatorLabel() const
{
    if (!frame_ || !frame_->logEntry() || !frame_->logEntry()->window())
        return nullptr;
    return frame_->logEntry()->window()->findChild<QLabel*>(QStringLiteral("txtRotator"));
}

// install must come first: startWithLog, showRotator, showGs232, showPicture and tell all do
// nothing while frame_ is null.
void RotatorProgram::install(LogMdi& frame)
{
    frame_ = &frame;
    frame.setCommand(QStringLiteral("mnuRotator"), [this] { showRotator(); });
    frame.setCommand(QStringLiteral("mnuRotatorControlGS232"), [this] { showGs232(); });
    frame.setCommand(QStringLiteral("Toolbar1_Button12"), [this] { rotate(); });
    showPicture(rotator::rotatorState().picture, false);
    LookupServices& s = lookupServices();
    s.rotate = [this] { rotate(); };
    s.rotatorType = [] { return rotatorChoice().RotatorType; };
    s.rotateAntenna = [this](int bearing) {
        // The type is read at each request, so a change in the rotator options takes effect
        // without installing again.
        const int type = rotatorChoice().RotatorType;
        if (type == 0) {
            // A click asked for a turn: the operator hears why there was none.
            Prompter::instance().message(
                QStringLiteral("Rotator control is not available: no rotator is set up (Options, Rotor)."));
            return;
        }
        const QString b = QString::number(bearing);
        turning_.RotateAntenna(type, b, b);
        // The window shows why its line is down; the operator who chose a turn
        // elsewhere hears it here too.
        if (type == 1 && window_ && window_->link().portFailed())
            tell(QStringLiteral("Rotator: ") + window_->link().caption()
                 + QStringLiteral(": the antenna was not turned (Opt, Reset opens the port again)"));
    };
}

void RotatorProgram::startWithLog()
{
    if (!frame_)
        return;
    if (PageForm* page = frame_->pageForm())
        page->rotate = [this] { rotate(); };
    if (SearchPage* search = frame_->searchPage())
        search->rotate = [this] { rotate(); };
    if (QLabel* l = rotatorLabel())
        l->setVisible(rotatorChoice().RotatorOn);
    // StartARS returns at once for type 1, and the window below opens only for type 1. With auto
    // start on, type 1 gets the rotator window and any other non-zero type gets the outside
    // program.
    StartARS();
    if (rotatorChoice().ArsAutoStart && rotatorChoice().RotatorType == 1)
        showRotator();
}

void RotatorProgram::StartARS()
{
    const RotatorChoice& c = rotatorChoice();
    if (c.RotatorType == 1 || !c.ArsAutoStart)
        return;
    const QString path = c.RotatorProgramPathSetting.trimmed();
    // Nothing is started when the path is blank or names no existing file. The program runs in its
    // own folder.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // The program itself, with no shell between: its path is never a command line.
    QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

void RotatorProgram::rotate()
{
    // Type 0 gets a status bar line here, while a rotateAntenna request gets a prompt instead.
    if (rotatorChoice().RotatorType == 0) {
        tell(kNoRotator);
        return;
    }
    turning_.rotate();
}

RotatorWindow* RotatorProgram::rotatorWindow() const { return window_; }

RotatorWindow* RotatorProgram::showRotator()
{
    if (!frame_)
        return nullptr;
    // The window is built once per showing cycle: it is registered with the frame and its closing
    // signal is wired before Form_Load, so it is cleared even if loading closes it.
    if (!window_) {
        window_ = new RotatorWindow(frame_);
        frame_->registerLoaded(window_);
        // A closed window is gone: the next showing loads a new one.
        connect(window_, &RotatorWindow::closing, this, [this] { window_.clear(); });
        window_->Form_Load();
    }
    window_->show();
    window_->raise();
    return window_;
}

void RotatorProgram::showGs232()
{
    if (!frame_)
        return;
    if (!gs232_) {
        gs232_ = new Gs232Window(frame_);
        frame_->registerLoaded(gs232_);
        // Port 1 is set only when the window is first created; a window already open keeps its
        // port.
        gs232_->setCommport(1);
    }
    gs232_->show();
    gs232_->raise();
    // The rotate button and the entry window's rotator label come into view.
    if (QAction* b = frame_->toolbarButton(12)) {
        b->setVisible(true);
        b->setProperty("Tag", QStringLiteral("1"));
    }
    if (QLabel* l = rotatorLabel())
        l->show();
}

void RotatorProgram::showPicture(int picture, bool mixed)
{
    if (!frame_)
        return;
    // Button 12 is the toolbar button that install bound to rotate. Without it the picture is not
    // shown.
    QAction* b = frame_->toolbarButton(12);
    if (!b)
        return;
    b->setIcon(rotatePicture(picture == rotator::kPictureTurning));
    b->setProperty("Picture", picture);
    // The mixed look of a turn awaited from ARSWIN or LP-Rotor.
    b->setCheckable(mixed);
    b->setChecked(mixed);
}

} // namespace qv

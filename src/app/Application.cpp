#include "app/Application.h"

#include "app/PromptScript.h"
#include "app/StartupServices.h"
#include "app/TermSignal.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/StartForm.h"
#include "platform/MessageBoxFit.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/SingleCopy.h"
#include "settings/ErrorLog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

#include "quorvane_config.h"

namespace qv {

namespace {

// Another copy runs on this program folder: say so and offer to bring it
// forward. This copy then ends: two copies would write the same settings and
// log files.
void offerRunningCopy(const SingleCopy& single)
{
    Prompter& ask = Prompter::instance();
    const int answer = ask.message(
        QStringLiteral("Quorvane is already running on this program folder (%1, process %2). A second copy would "
                       "overwrite its settings.\r\n\r\nBring the running copy to the front?")
            .arg(QDir::toNativeSeparators(ProgramFolder::root()))
            .arg(single.holderPid()),
        QStringLiteral("Quorvane is already running"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
    if (answer == QMessageBox::Yes && !single.askRunningCopyForward())
        ask.message(QStringLiteral("The running copy of Quorvane (process %1) did not answer. It may be busy or "
                                   "hung; close it before starting Quorvane again.")
                        .arg(single.holderPid()),
                    QStringLiteral("Quorvane is already running"), QMessageBox::Ok, QMessageBox::Warning);
}

// With QUORVANE_TIMING set: says when the window system first shows the
// frame (its first expose), on the monotonic clock a timing script reads
// beside the process's CPU time, and the time since the process started.
class FrameMapTiming : public QObject {
public:
    FrameMapTiming(QWidget* frame, const QElapsedTimer& sinceStart)
        : QObject(qApp), frame_(frame), sinceStart_(sinceStart)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && frame_ && watched == static_cast<QObject*>(frame_->windowHandle())
            && frame_->windowHandle()->isExposed()) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(stderr, "quorvane frame mapped after %lld ms, monotonic %lld ms\n",
                         static_cast<long long>(sinceStart_.elapsed()),
                         static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> frame_;
    const QElapsedTimer& sinceStart_;
};

} // namespace

int runQuorvane(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    // The frame ends the program through its own shut-down, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    installPromptScriptFromEnvironment();
    // A message too long for the screen is cut on it and kept whole here.
    setCutTextLog([](const QString& whole) {
        QString line = whole;
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" | ")).replace(QLatin1Char('\r'), QStringLiteral(" | "))
            .replace(QLatin1Char('\n'), QStringLiteral(" | "));
        ErrorLog(QStringLiteral("MessageBox_cut"), 0, line);
    });

    QString error;
    if (!ProgramFolder::prepare(&error)) {
        Prompter::instance().message(error, QStringLiteral("Quorvane"), QMessageBox::Ok, QMessageBox::Critical);
        return 1;
    }

    QPointer<LogMdi> frame;
    SingleCopy single(ProgramFolder::root());
    if (!single.acquire()) {
        if (single.holderPid() == 0) {
            // The lock cannot be written: the folder is the operator's own, so run
            // as before there was a lock, and keep the reason.
            ErrorLog(QStringLiteral("SingleCopy"), 0, single.lockError());
        } else {
            offerRunningCopy(single);
            return 0;
        }
    }
    QObject::connect(&single, &SingleCopy::comeForwardRequested, &app, [&frame] {
        if (!frame)
            return;
        if (frame->isMinimized())
            frame->showNormal();
        frame->raise();
        frame->activateWindow();
    });
    int exitCode = 0;
    StartForm::Services services = startupServices();
    services.createFrame = [&frame, &exitCode, &sinceStart] {
        frame = new LogMdi(frameServices());
        if (qEnvironmentVariableIsSet("QUORVANE_TIMING"))
            new FrameMapTiming(frame, sinceStart);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(frame, &LogMdi::shutDownFinished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        // A settings file that could not be written ends the program with a failure.
        QObject::connect(frame, &LogMdi::shutDownFinished, qApp, [f = frame.data(), &exitCode] {
            if (!f->settingsSaved())
                exitCode = 1;
        });
        return frame.data();
    };
    auto* splash = new StartForm(services);
    const bool started = splash->Form_Load();
    delete splash;
    if (!started || !frame)
        return 1;

    if (qEnvironmentVariableIsSet("QUORVANE_TIMING"))
    {
        const QAbstractItemModel* log = frame->pageForm() ? frame->pageForm()->PageGrid()->model() : nullptr;
        std::fprintf(stderr, "quorvane ready after %lld ms, log page showing %d QSOs\n",
                     static_cast<long long>(sinceStart.elapsed()), log ? log->rowCount() : 0);
    }

    // QUORVANE_QUIT_AFTER_MS lets scripts and tests start the program and let it
    // quit by itself, through the normal shut-down (the quit question is skipped:
    // the script has decided).
    bool ok = false;
    const int quitAfter = qEnvironmentVariableIntValue("QUORVANE_QUIT_AFTER_MS", &ok);
    if (ok) {
        QTimer::singleShot(quitAfter, &app, [&frame] {
            if (!frame)
                return;
            frame->setQuitWithoutAsking(true);
            frame->close();
        });
    }
    // A plain kill ends the program as the scripted quit does.
    endOnTermSignal(frame);
    // The desktop session ends: a QSO being typed is asked about when the
    // session lets the program ask, and never stored unasked.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&frame](QSessionManager& manager) {
        if (!frame)
            return;
        const bool ask = manager.allowsInteraction();
        if (!frame->settleTypedQso(ask))
            manager.cancel();
        if (ask)
            manager.release();
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&frame] {
        if (frame)
            frame->settleTypedQso(false);
    });
    int rc = app.exec();
    // A signal left every loop with the quit still to run: it runs now, and
    // the loop once more for what the quit leaves to it.
    if (quitAfterTermSignal(frame))
        rc = app.exec();
    return rc != 0 ? rc : exitCode;
}

} // namespace qv

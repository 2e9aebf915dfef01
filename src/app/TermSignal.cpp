#include "app/TermSignal.h"

#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <utility>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv {

namespace {

int wakeFds[2] = {-1, -1};
bool signalled = false;
// The prompter the program answered with before the signal, back once the quit has run.
std::shared_ptr<Prompter> answeredBefore;

extern "C" void onTermSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(wakeFds[0], &byte, 1);
    errno = saved;
}

void handleSignals(void (*handler)(int))
{
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
}

bool installHandlers()
{
    if (wakeFds[0] < 0
        && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeFds) != 0) {
        wakeFds[0] = wakeFds[1] = -1;
        return false;
    }
    handleSignals(onTermSignal);
    return true;
}

} // namespace

void endOnTermSignal(LogMdi* frame)
{
    if (!frame || !installHandlers())
        return;
    signalled = false;
    auto* wake = new QSocketNotifier(wakeFds[1], QSocketNotifier::Read, frame);
    wake->setObjectName(QStringLiteral("TermSignalWake"));
    // With no frame left to close, a kill ends the process at once again.
    QObject::connect(wake, &QObject::destroyed, [] { handleSignals(SIG_DFL); });
    QObject::connect(wake, &QSocketNotifier::activated, frame, [f = QPointer<LogMdi>(frame)] {
        char drain[16];
        while (::read(wakeFds[1], drain, sizeof drain) > 0) {
        }
        if (!f || signalled)
            return;
        signalled = true;
        answeredBefore = Prompter::install(std::make_shared<UnattendedPrompter>(
            [](const QString& title, const QString& text, const QString& answer) {
                QString line = title + QStringLiteral(": ") + text;
                line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
                ErrorLog(QStringLiteral("TermSignal"), 0,
                         QStringLiteral("asked with nobody to answer, taken as ") + answer + QStringLiteral(": ") + line);
            }));
        // Every loop ends, the nested ones of open questions first; the quit
        // runs from quitAfterTermSignal once the program's own has returned.
        // Where no loop runs (the frame driven by hand), nothing of an open
        // question is on the stack and the quit runs here.
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(0);
        else
            quitAfterTermSignal(f);
    });
}

bool quitAfterTermSignal(LogMdi* frame)
{
    if (!signalled || !frame || frame->shutDownDone())
        return false;
    frame->setQuitWithoutAsking(true);
    const bool closed = frame->close();
    Prompter::install(std::exchange(answeredBefore, nullptr));
    return closed;
}

} // namespace qv

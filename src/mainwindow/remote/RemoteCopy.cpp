#include "mainwindow/remote/RemoteCopy.h"

#include "convert/SystemPing.h"
#include "entry/EntryContext.h"
#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "settings/UserConfigValues.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>

#include <deque>
#include <mutex>

namespace qv {

namespace remotekeys {
QString get(const char* key) { return GetINIValue(QLatin1String(key), QStringLiteral("LOGOPTIONS")).trimmed(); }
void set(const char* key, const QString& value) { SetINIValue(value, QLatin1String(key), QStringLiteral("LOGOPTIONS")); }
} // namespace remotekeys

QString remoteUserField(const QString& user, bool useId, const QString& stationCallsign, const QString& operatorCallsign)
{
    if (!user.isEmpty() || !useId)
        return user;
    return QLatin1Char('@') + (stationCallsign.isEmpty() ? operatorCallsign : stationCallsign);
}

RemoteCopy& RemoteCopy::shared()
{
    // Never destroyed: at the process's end Qt's connection registry may be gone already.
    static RemoteCopy* c = new RemoteCopy;
    return *c;
}

bool RemoteCopy::remoteCopyOn() const { return TextToBoolean(remotekeys::get(remotekeys::CopyOn)); }

namespace {

// Why the server's computer cannot be reached ("Network Address NOT Assigned"
// or "... NOT Available"); empty when it answers.
QString networkProblem()
{
    const QString ip = remotekeys::get(remotekeys::Ip);
    if (ip.isEmpty())
        return QStringLiteral("Network Address NOT Assigned");
    if (PingHost(ip) != 0)
        return QStringLiteral("Network Address NOT Available");
    return {};
}

} // namespace

bool RemoteCopy::connect(QString* why)
{
    // A host that does not answer is told at once rather than after the
    // connection's own time-out.
    const QString problem = networkProblem();
    if (!problem.isEmpty()) {
        *why = QStringLiteral("0 - ") + problem;
        return false;
    }
    return openDatabase(why);
}

bool RemoteCopy::openDatabase(QString* why)
{
    RemoteAddress address;
    if (!RemoteAddress::parse(remotekeys::get(remotekeys::Address), &address, why))
        return false;
    return db_.open(address, SecretStore::instance().value(QLatin1String(remotekeys::PasswordSecret)), why);
}

void RemoteCopy::switchOff()
{
    remotekeys::set(remotekeys::CopyOn, QStringLiteral("0"));
    db_.close();
}

QString RemoteCopy::remoteTarget() const
{
    if (!remoteCopyOn())
        return {};
    return remotekeys::get(remotekeys::Address) + QStringLiteral(", log ") + remotekeys::get(remotekeys::Log);
}

bool RemoteCopy::remoteLoadCheck(const QString& logTable)
{
    Prompter& prompt = Prompter::instance();
    const QChar cr(13);
    const QString address = remotekeys::get(remotekeys::Address);
    const QString disabling = QStringLiteral("DISABLING REMOTE DATABASE LOGGING");
    if (address.isEmpty() || remotekeys::get(remotekeys::Log).isEmpty()) {
        prompt.message(QStringLiteral("Remote Database Log Not available") + cr + disabling);
        switchOff();
        return true;
    }
    QString why;
    const QString addressLine = networkProblem();
    if (addressLine.isEmpty() && !db_.answers())
        openDatabase(&why);
    if (!addressLine.isEmpty() || !why.isEmpty()) {
        QStringList lines{QStringLiteral("Unable to connect to Remote Log Database"), QString(), address, QString(),
                          QStringLiteral("ERROR: ") + (why.isEmpty() ? QStringLiteral("0 - ") : why)};
        if (!addressLine.isEmpty())
            lines << addressLine << QStringLiteral("RESET REMOTE LOG DATABASE");
        lines << QString() << QStringLiteral("YES - CONTINUE with Remote Database Logging and FIX problem")
              << QStringLiteral("NO  - DISABLE Remote Database Logging");
        ErrorLog(QStringLiteral("LOGFORM_command1_LOAD"), 21, why.isEmpty() ? addressLine : why);
        if (prompt.message(lines.join(cr), QStringLiteral("Remote Database logging"), QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::Warning)
            != QMessageBox::Yes)
            switchOff();
        return false;
    }
    const QString target = remotekeys::get(remotekeys::Log);
    if (logTable.compare(target, Qt::CaseInsensitive) != 0) {
        const QString found = db_.findTable(logTable);
        if (TextToBoolean(remotekeys::get(remotekeys::Sync))) {
            if (!found.isEmpty()) {
                prompt.message(QStringLiteral("Sync'd Remote Log Name to Local Log Name: ") + found);
                remotekeys::set(remotekeys::Log, found);
            }
        } else {
            prompt.message(QStringLiteral("WARNING! Local Log Name: '") + logTable
                           + QStringLiteral("' is different from Remote Database Log Name '") + target + QLatin1Char('\''));
        }
        if (found.isEmpty()) {
            prompt.message(QStringLiteral("LOG: '") + logTable + QStringLiteral("' Has no Matching Log in Remote Database")
                           + cr + disabling);
            switchOff();
            return true;
        }
    } else if (db_.findTable(target).isEmpty()) {
        // The remote log was dropped since it was chosen.
        prompt.message(QStringLiteral("Remote Database Log Not available") + cr + disabling);
        switchOff();
    }
    return true;
}

struct RemoteCopy::Copier {
    struct Job {
        QsoValues qso;
        QString user;
        QString table;
    };
    mutable std::mutex lock;
    std::deque<Job> queue;   // the front is the copy under way or in question
    bool running = false;    // a thread works the queue
    bool halted = false;     // a failed copy waits for the operator's answer
    QPointer<QThread> thread;
    std::unique_ptr<QObject> context;   // on the window thread: where a thread's end is told
    std::function<void(const QString&)> sink;
    bool quitHooked = false;

    void tell(const QString& text) const
    {
        if (sink)
            sink(text);
    }
};

RemoteCopy::RemoteCopy() : copier_(std::make_unique<Copier>()) {}

RemoteCopy::~RemoteCopy()
{
    if (copier_->thread)
        copier_->thread->wait();
}

void RemoteCopy::setStatusSink(std::function<void(const QString&)> sink) { copier_->sink = std::move(sink); }

bool RemoteCopy::remoteCopyPending() const
{
    std::lock_guard<std::mutex> hold(copier_->lock);
    return !copier_->queue.empty() || copier_->running;
}

bool RemoteCopy::remoteCopy(const QsoValues& q)
{
    const QString useId = remotekeys::get(remotekeys::UseId);
    Copier::Job job{q,
                    remoteUserField(q.User, useId.isEmpty() || TextToBoolean(useId), logContext().StationCallsign,
                                    userConfig().identity.OperatorCallsign),
                    remotekeys::get(remotekeys::Log)};
    // The date as the log keeps it (ISO), worked out here with the program's date settings.
    const QDateTime date = userconfig::toDate(q.Date);
    if (date.isValid())
        job.qso.Date = date.date().toString(Qt::ISODate);
    {
        std::lock_guard<std::mutex> hold(copier_->lock);
        copier_->queue.push_back(std::move(job));
    }
    startCopier();
    return true;
}

void RemoteCopy::startCopier()
{
    Copier& c = *copier_;
    {
        std::lock_guard<std::mutex> hold(c.lock);
        if (c.running || c.halted || c.queue.empty())
            return;
        c.running = true;
    }
    if (!c.context)
        c.context = std::make_unique<QObject>();
    if (!c.quitHooked && QCoreApplication::instance()) {
        c.quitHooked = true;
        // The program's end waits for a copy under way rather than cutting it
        // off; what could not be sent is written to the error log.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, c.context.get(), [this] {
            if (copier_->thread)
                copier_->thread->wait(RemoteStatementTimeoutMs + 5000);
            std::lock_guard<std::mutex> hold(copier_->lock);
            for (const Copier::Job& j : copier_->queue)
                ErrorLog(QStringLiteral("LOGFORM_saveRemoteQSO"), 3146,
                         QStringLiteral("not copied to the remote log at the program's end: ") + j.qso.Callsign + QLatin1Char(' ')
                             + j.qso.Date + QLatin1Char(' ') + j.qso.STime);
        });
    }
    // Settings are read here, on the window thread; the thread gets copies.
    const QString address = remotekeys::get(remotekeys::Address);
    const QString password = SecretStore::instance().value(QLatin1String(remotekeys::PasswordSecret));
    const QString ip = remotekeys::get(remotekeys::Ip);
    QPointer<QObject> context = c.context.get();
    Copier* copier = &c;
    QThread* t = QThread::create([this, copier, address, password, ip, context] {
        RemoteLogDatabase db;   // this thread's own connection
        QString why;
        bool reached = true;
        for (;;) {
            Copier::Job job;
            {
                std::lock_guard<std::mutex> hold(copier->lock);
                if (copier->queue.empty())
                    break;
                job = copier->queue.front();
            }
            if (!db.isOpen()) {
                RemoteAddress a;
                // A host that does not answer is told at once rather than after the connection's own time-out.
                if (ip.isEmpty())
                    why = QStringLiteral("0 - Network Address NOT Assigned");
                else if (PingHost(ip) != 0)
                    why = QStringLiteral("0 - Network Address NOT Available");
                else if (RemoteAddress::parse(address, &a, &why))
                    db.open(a, password, &why);
                if (!db.isOpen()) {
                    reached = false;
                    break;
                }
            }
            if (!db.insertQso(job.table, job.qso, job.user, &why)) {
                reached = db.isOpen();
                break;
            }
            std::lock_guard<std::mutex> hold(copier->lock);
            copier->queue.pop_front();
        }
        db.close();
        if (context)
            QMetaObject::invokeMethod(
                context, [this, why, reached] { copierStopped(why, reached); }, Qt::QueuedConnection);
    });
    c.thread = t;
    QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
}

void RemoteCopy::copierStopped(const QString& why, bool reached)
{
    Copier& c = *copier_;
    {
        std::lock_guard<std::mutex> hold(c.lock);
        c.running = false;
        if (!why.isEmpty())
            c.halted = true;
    }
    if (why.isEmpty()) {
        // A copy saved while the thread was ending is picked up here.
        if (remoteCopyPending())
            startCopier();
        else
            c.tell(QStringLiteral("Updated Remote Log"));
        return;
    }
    QString call;
    {
        std::lock_guard<std::mutex> hold(c.lock);
        if (!c.queue.empty())
            call = c.queue.front().qso.Callsign + QLatin1Char(' ') + c.queue.front().qso.Date + QLatin1Char(' ')
                + c.queue.front().qso.STime;
    }
    ErrorLog(QStringLiteral("LOGFORM_saveRemoteQSO"), 3146, why + QStringLiteral(" (") + call + QLatin1Char(')'));
    c.tell(QStringLiteral("ERROR Remote Log"));
    const QChar cr(13);
    const QString address = remotekeys::get(remotekeys::Address);
    QMessageBox::StandardButton answer;
    if (remoteTimedOut(why)) {
        // The server is there but the remote log is held (another program's
        // lock) or the statement ran past its time: trying again may help.
        answer = Prompter::instance().message(
            QStringList{QStringLiteral("The remote Database did not take this QSO in time: ") + call, address,
                        QStringLiteral(" ERROR: ") + why,
                        QStringLiteral("The remote log may be locked by another program (waited %1 seconds)")
                            .arg(RemoteLockTimeoutMs / 1000),
                        QString(), QStringLiteral("YES - TRY AGAIN and Log this QSO to Remote Database"),
                        QStringLiteral("NO -  CONTINUE with Remote Database Logging ENABLED"),
                        QStringLiteral("CANCEL - DISABLE Remote Database Logging now")}
                .join(cr),
            QString(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Warning);
    } else if (reached) {
        // The server is there and refused this QSO: trying again would not help.
        answer = Prompter::instance().message(
            QStringLiteral("The remote Database refused this QSO ") + cr + address + cr + QStringLiteral(" ERROR: ") + why
                + cr + cr + QStringLiteral("NO -  CONTINUE with Remote Database Logging ENABLED") + cr
                + QStringLiteral("CANCEL - DISABLE Remote Database Logging now"),
            QString(), QMessageBox::No | QMessageBox::Cancel, QMessageBox::Warning);
    } else {
        answer = Prompter::instance().message(
            QStringList{QStringLiteral("Unable to Connect to remote Database "), address, QStringLiteral(" ERROR: ") + why,
                        QString(), QStringLiteral("YES - TRY AGAIN and Log this QSO to Remote Database - FIX the problem FIRST!"),
                        QStringLiteral("         N.B THERE MAY BE A SYSTEM DELAY (< 60 seconds)"),
                        QStringLiteral("         to ESTABLISH a NEW Network Cconnection - WAIT WAIT WAIT ! !"),
                        QStringLiteral("NO -  CONTINUE with Remote Database Logging ENABLED"),
                        QStringLiteral("          FIX problem LATER"),
                        QStringLiteral("CANCEL - DISABLE Remote Database Logging now")}
                .join(cr),
            QString(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Warning);
    }
    {
        std::lock_guard<std::mutex> hold(c.lock);
        c.halted = false;
        if (answer == QMessageBox::Cancel)
            c.queue.clear();
        else if (answer != QMessageBox::Yes && !c.queue.empty())
            c.queue.pop_front();
    }
    if (answer == QMessageBox::Cancel) {
        switchOff();
        c.tell(QStringLiteral("ERROR Remote Log"));
        return;
    }
    if (remoteCopyPending()) {
        c.tell(QStringLiteral("Updating Remote Log"));
        startCopier();
    }
}

bool RemoteCopy::finishCopies(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (remoteCopyPending() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !remoteCopyPending();
}

} // namespace qv

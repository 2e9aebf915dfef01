#include "mainwindow/remote/RemoteCopy.h"

#include "convert/SystemPing.h"
#include "entry/EntryContext.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "settings/UserConfigValues.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QThread>

#include <deque>
#include <mutex>
#include <utility>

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
    const bool carryOn = loadCheck(logTable);
    // The remote log reached and copying still on: what a quit kept goes first.
    if (carryOn && remoteCopyOn())
        resumeKeptCopies();
    return carryOn;
}

bool RemoteCopy::loadCheck(const QString& logTable)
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

namespace {

using QsoText = QString QsoValues::*;
const std::pair<const char*, QsoText> kKeptFields[] = {
    {"Callsign", &QsoValues::Callsign}, {"Date", &QsoValues::Date},     {"STime", &QsoValues::STime},
    {"ETime", &QsoValues::ETime},       {"Band", &QsoValues::Band},     {"Mode", &QsoValues::Mode},
    {"Pwr", &QsoValues::Pwr},           {"ReportOut", &QsoValues::ReportOut},
    {"ReportIn", &QsoValues::ReportIn}, {"Remarks", &QsoValues::Remarks}, {"User", &QsoValues::User},
    {"QSLIn", &QsoValues::QSLIn},       {"QSLOut", &QsoValues::QSLOut}, {"Prop", &QsoValues::Prop},
    {"Code", &QsoValues::Code},
};

QString jobName(const QsoValues& q)
{
    return q.Callsign + QLatin1Char(' ') + q.Date + QLatin1Char(' ') + q.STime;
}

} // namespace

QString RemoteCopy::keptCopiesPath() { return ProgramFolder::path(QStringLiteral("RemoteLogWaiting.json")); }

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
    int generation = 0;      // raised at the program's end: a thread of an older one stops and is not heard
    bool resumed = false;    // the kept copies were taken in by this process
    QPointer<QThread> thread;
    std::unique_ptr<QObject> context;   // on the window thread: where a thread's end is told
    std::function<void(const QString&)> sink;
    bool quitHooked = false;

    void tell(const QString& text) const
    {
        if (sink)
            sink(text);
    }

    // The copies a quit kept, in the order of their saves; none without the file.
    static std::deque<Job> readKept()
    {
        std::deque<Job> jobs;
        QFile f(keptCopiesPath());
        if (!f.open(QIODevice::ReadOnly))
            return jobs;
        for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array()) {
            const QJsonObject o = v.toObject();
            Job job;
            for (const auto& [name, field] : kKeptFields)
                job.qso.*field = o.value(QLatin1String(name)).toString();
            job.user = o.value(QStringLiteral("user")).toString();
            job.table = o.value(QStringLiteral("table")).toString();
            if (!job.qso.Callsign.isEmpty() && !job.table.isEmpty())
                jobs.push_back(std::move(job));
        }
        return jobs;
    }

    // Writes the copies to keep whole, or leaves the file as it was; the
    // reason when it could not be written.
    static QString writeKept(const std::deque<Job>& jobs)
    {
        QJsonArray all;
        for (const Job& job : jobs) {
            QJsonObject o;
            for (const auto& [name, field] : kKeptFields)
                o.insert(QLatin1String(name), job.qso.*field);
            o.insert(QStringLiteral("user"), job.user);
            o.insert(QStringLiteral("table"), job.table);
            all.append(o);
        }
        const QByteArray text = QJsonDocument(all).toJson();
        QSaveFile out(keptCopiesPath());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return out.errorString();
        if (out.write(text) != text.size()) {
            const QString why = out.errorString();
            out.cancelWriting();
            return why.isEmpty() ? QStringLiteral("the disk did not take the whole file") : why;
        }
        if (!out.commit())
            return out.errorString();
        return {};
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

QStringList RemoteCopy::waitingCopyNames() const
{
    std::lock_guard<std::mutex> hold(copier_->lock);
    QStringList names;
    for (const Copier::Job& j : copier_->queue)
        names << jobName(j.qso);
    return names;
}

bool RemoteCopy::keepWaitingCopies(QString* why)
{
    Copier& c = *copier_;
    {
        // No further copy is started; the end of the one under way is not heard.
        std::lock_guard<std::mutex> hold(c.lock);
        ++c.generation;
    }
    // A copy under way ends first (at most the statement's time-out), so
    // what is kept is what the remote log did not take.
    if (c.thread)
        c.thread->wait(RemoteStatementTimeoutMs + 5000);
    std::deque<Copier::Job> kept;
    {
        std::lock_guard<std::mutex> hold(c.lock);
        c.running = false;
        c.halted = false;
        kept.swap(c.queue);
    }
    // Copies an earlier quit kept that this run did not take in stay first.
    const bool earlier = !c.resumed && QFileInfo::exists(keptCopiesPath());
    const bool resumed = std::exchange(c.resumed, false);
    if (kept.empty() && !earlier) {
        // What this run took in was sent or dropped by the operator's answer.
        if (resumed)
            QFile::remove(keptCopiesPath());
        return true;
    }
    if (earlier) {
        std::deque<Copier::Job> before = Copier::readKept();
        kept.insert(kept.begin(), before.begin(), before.end());
    }
    const QString failed = Copier::writeKept(kept);
    if (failed.isEmpty())
        return true;
    for (const Copier::Job& j : kept)
        ErrorLog(QStringLiteral("LOGFORM_saveRemoteQSO"), 3146,
                 QStringLiteral("not copied to the remote log at the program's end: ") + jobName(j.qso));
    *why = QDir::toNativeSeparators(keptCopiesPath()) + QStringLiteral(": ") + failed;
    return false;
}

void RemoteCopy::resumeKeptCopies()
{
    Copier& c = *copier_;
    std::deque<Copier::Job> kept = Copier::readKept();
    {
        std::lock_guard<std::mutex> hold(c.lock);
        if (c.resumed)
            return;
        c.resumed = true;
        // Sent before anything saved since, in the order of their saves.
        c.queue.insert(c.queue.begin(), kept.begin(), kept.end());
    }
    if (!kept.empty()) {
        c.tell(QStringLiteral("Updating Remote Log"));
        startCopier();
    }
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
    const int generation = c.generation;
    QThread* t = QThread::create([this, copier, address, password, ip, context, generation] {
        RemoteLogDatabase db;   // this thread's own connection
        QString why;
        bool reached = true;
        for (;;) {
            Copier::Job job;
            {
                std::lock_guard<std::mutex> hold(copier->lock);
                if (copier->queue.empty() || copier->generation != generation)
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
            // The program's end took the queue while this copy was under way.
            if (copier->generation != generation || copier->queue.empty())
                break;
            copier->queue.pop_front();
        }
        db.close();
        if (context)
            QMetaObject::invokeMethod(
                context, [this, why, reached, generation] { copierStopped(why, reached, generation); },
                Qt::QueuedConnection);
    });
    c.thread = t;
    QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
}

void RemoteCopy::copierStopped(const QString& why, bool reached, int generation)
{
    Copier& c = *copier_;
    {
        std::lock_guard<std::mutex> hold(c.lock);
        // A thread the program's end waited for: its copies are kept already.
        if (generation != c.generation)
            return;
        c.running = false;
        if (!why.isEmpty())
            c.halted = true;
    }
    if (why.isEmpty()) {
        // A copy saved while the thread was ending is picked up here.
        if (remoteCopyPending()) {
            startCopier();
        } else {
            // Everything a quit kept is in the remote log now.
            if (c.resumed)
                QFile::remove(keptCopiesPath());
            c.tell(QStringLiteral("Updated Remote Log"));
        }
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

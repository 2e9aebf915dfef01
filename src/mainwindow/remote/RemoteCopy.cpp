#include "mainwindow/remote/RemoteCopy.h"

#include "convert/SystemPing.h"
#include "entry/EntryContext.h"
#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QGuiApplication>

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

bool RemoteCopy::remoteCopy(const QsoValues& q)
{
    const QString useId = remotekeys::get(remotekeys::UseId);
    const QString user = remoteUserField(q.User, useId.isEmpty() || TextToBoolean(useId), logContext().StationCallsign,
                                         userConfig().identity.OperatorCallsign);
    for (;;) {
        QString why;
        bool ok = db_.isOpen() || connect(&why);
        if (ok)
            ok = db_.insertQso(remotekeys::get(remotekeys::Log), q, user, &why);
        if (ok)
            return true;
        ErrorLog(QStringLiteral("LOGFORM_saveRemoteQSO"), 3146, why);
        const QChar cr(13);
        QMessageBox::StandardButton answer;
        if (db_.isOpen()) {
            // The server is there and refused this QSO: trying again would not help.
            answer = Prompter::instance().message(
                QStringLiteral("The remote Database refused this QSO ") + cr + remotekeys::get(remotekeys::Address) + cr
                    + QStringLiteral(" ERROR: ") + why + cr + cr
                    + QStringLiteral("NO -  CONTINUE with Remote Database Logging ENABLED") + cr
                    + QStringLiteral("CANCEL - DISABLE Remote Database Logging now"),
                QString(), QMessageBox::No | QMessageBox::Cancel, QMessageBox::Warning);
        } else {
            answer = Prompter::instance().message(
                QStringList{QStringLiteral("Unable to Connect to remote Database "), remotekeys::get(remotekeys::Address),
                            QStringLiteral(" ERROR: ") + why, QString(),
                            QStringLiteral("YES - TRY AGAIN and Log this QSO to Remote Database - FIX the problem FIRST!"),
                            QStringLiteral("         N.B THERE MAY BE A SYSTEM DELAY (< 60 seconds)"),
                            QStringLiteral("         to ESTABLISH a NEW Network Cconnection - WAIT WAIT WAIT ! !"),
                            QStringLiteral("NO -  CONTINUE with Remote Database Logging ENABLED"),
                            QStringLiteral("          FIX problem LATER"),
                            QStringLiteral("CANCEL - DISABLE Remote Database Logging now")}
                    .join(cr),
                QString(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Warning);
        }
        if (answer == QMessageBox::Yes)
            continue;
        if (answer == QMessageBox::Cancel)
            switchOff();
        return false;
    }
}

} // namespace qv

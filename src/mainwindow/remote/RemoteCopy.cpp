#include "mainwindow/remote/RemoteCopy.h"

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

bool RemoteCopy::connect(QString* why)
{
    RemoteAddress address;
    if (!RemoteAddress::parse(remotekeys::get(remotekeys::Address), &address, why))
        return false;
    return db_.open(address, SecretStore::instance().value(QLatin1String(remotekeys::PasswordSecret)), why);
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
                QStringLiteral("Unable to Connect to remote Database ") + cr + remotekeys::get(remotekeys::Address) + cr
                    + QStringLiteral(" ERROR: ") + why + cr + cr
                    + QStringLiteral("YES - TRY AGAIN and Log this QSO to Remote Database - FIX the problem FIRST!") + cr
                    + QStringLiteral("NO -  CONTINUE with Remote Database Logging ENABLED") + cr
                    + QStringLiteral("          FIX problem LATER") + cr
                    + QStringLiteral("CANCEL - DISABLE Remote Database Logging now"),
                QString(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Warning);
        }
        if (answer == QMessageBox::Yes)
            continue;
        if (answer == QMessageBox::Cancel) {
            remotekeys::set(remotekeys::CopyOn, QStringLiteral("0"));
            db_.close();
        }
        return false;
    }
}

} // namespace qv

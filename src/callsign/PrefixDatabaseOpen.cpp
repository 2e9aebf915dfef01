#include "callsign/PrefixDatabaseOpen.h"

#include "callsign/PrefixDatabaseFile.h"
#include "callsign/PrefixFiles.h"
#include "callsign/PrefixInformation.h"
#include "callsign/PrefixState.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace qv {

namespace {

QString versionLabel(int fieldCount, const QString& current)
{
    if (fieldCount == 0)
        return QStringLiteral("NONE");
    if (fieldCount == 1 || fieldCount == 2)
        return QStringLiteral("OLD");
    if (fieldCount == 28)
        return QStringLiteral("3");
    if (fieldCount == 30)
        return QStringLiteral("4");
    if (fieldCount > 32)
        return QStringLiteral("5");
    return current;
}

void logOpenStep(int step, const QString& description)
{
    if (ErrorLoggingOn())
        ErrorLog(QStringLiteral("Sub_Initiateprefix ") + QString::number(step), 0, description);
}

// One attempt at opening; false when the file is missing or cannot be read as
// a prefix database.
bool openOnce(QString* why)
{
    PrefixState& st = prefixState();
    PrefixInformation& info = prefixInformation();
    const QString path = livePrefixPath();
    if (!QFileInfo::exists(path)) {
        *why = QStringLiteral("%1 is missing.").arg(path);
        return false;
    }
    prefixState().display.enablePrefixAuto(true);
    ErrorTrap trap(QStringLiteral("Sub_Initiateprefix "));
    trap.step(2);
    const bool ok = trap.run([&] {
        PrefixDatabaseContent content = readPrefixDatabase(path);
        st.PrefixFieldCount = qint16(content.fieldCount);
        info.lblVersion = versionLabel(content.fieldCount, info.lblVersion);
        info.lblUserEntries = QString::number(content.userCount);
        if (content.hasIssueTable) {
            if (content.hasIssueRecord) {
                info.lblUpdateNumber = QStringLiteral("%1").arg(content.issueNr, 3, 10, QLatin1Char('0'));
                info.lblDateUpdated = content.releaseDate;
            }
        } else {
            info.lblUpdateNumber = QStringLiteral("000");
            info.lblDateUpdated = QStringLiteral("Required");
            info.lblVersion = QStringLiteral("Out of Date");
        }
        info.lblMasterEntries = QString::number(content.masterCount);
        const bool current = content.fieldCount == 30;
        st.PrefixRecordset = std::make_shared<PrefixTable>(
            std::move(content.records), current ? PrefixTable::Order::Full : PrefixTable::Order::PxAndDate);
        if (!current) {
            Prompter::instance().message(QStringLiteral(
                "INCORRECT PREFIX DATABASE FOR THIS QUORVANE VERSION, REINSTALL OR DOWNLOAD LATEST PREFIX UPDATE"));
        }
        info.lblEntries = QString::number(info.lblMasterEntries.toLongLong() + info.lblUserEntries.toLongLong());
        info.notify();
    });
    if (!ok)
        *why = trap.errorDescription();
    return ok;
}

} // namespace

void Initiateprefix(int waitMs)
{
    PrefixState& st = prefixState();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // The start-up intake runs before on this same thread, so the flag is
        // normally set already; the wait only bounds the case where it failed.
        QElapsedTimer waited;
        waited.start();
        while (!st.PrefixDatabaseReady.load() && waited.elapsed() < waitMs)
            QThread::msleep(20);

        QString why;
        if (openOnce(&why))
            return;

        if (attempt == 1) {
            Prompter::instance().message(QStringLiteral(" BAD or MISSING PREFIX DATABASE - REPLACING BAD FILE"));
            st.PrefixDatabaseReady = false;
            const QString live = livePrefixPath();
            // Moved aside, not deleted: the file may still be of use to someone.
            if (QFileInfo::exists(live) && movePrefixFileAside(live).isEmpty()) {
                logOpenStep(27, QStringLiteral("%1 cannot be moved aside: %2").arg(live, why));
                continue;
            }
            if (QFileInfo::exists(prefixTemplatePath())) {
                QString error;
                if (!installPrefixTemplate(&error))
                    logOpenStep(26, error);
                st.PrefixDatabaseReady = true;
                continue;
            }
            prefixState().display.enablePrefixAuto(false);
            st.PrefixFieldCount = 0;
            st.PrefixRecordset.reset();
            Prompter::instance().message(
                QStringLiteral(" PFX.TPL FILE MISSING - RE-INSTALL QUORVANE TO REPLACE MISSING FILE"));
            logOpenStep(26, why);
            return;
        }
        prefixState().display.enablePrefixAuto(false);
        Prompter::instance().message(
            QStringLiteral("QUORVANE ENCOUNTERED A PROBLEM WITH THE PREFIX DATABASE ") + QStringLiteral("\r\n")
            + QStringLiteral("RE-INSTALL QUORVANE"));
        logOpenStep(27, why);
    }
}

} // namespace qv

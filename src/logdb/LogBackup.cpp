#include "logdb/LogBackup.h"

#include "platform/ProgramFolder.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qv {

namespace {

const QString kCR = QString(QChar(13));

// Copies one file in; an existing copy is replaced only when silent or the
// operator agrees. A failed copy is told and logged.
bool copyInto(const QString& source, const QString& folder, bool silent)
{
    const QString target = QDir(folder).filePath(QFileInfo(source).fileName());
    Prompter& prompt = Prompter::instance();
    if (QFileInfo::exists(target)) {
        if (!silent
            && prompt.message(QDir::toNativeSeparators(target) + kCR + QStringLiteral("already exists. Replace it?"),
                              QStringLiteral("BACK UP LOG"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
                != QMessageBox::Yes)
            return true;
    }
    // Copied under a staging name first, so an old back-up is only replaced by a whole one.
    const QString staged = target + QStringLiteral(".part");
    QFile::remove(staged);
    QString why;
    // Any database (found by its header, whatever its name) is copied through
    // the database, so commits still in its write-ahead log are in the copy.
    bool ok = Database::copyFile(source, staged, &why);
    if (ok) {
        QFile::remove(target);
        // A log left beside an earlier copy (one opened where it lies) would be replayed into this one.
        Database::removeSideFiles(target);
        ok = QFile::rename(staged, target);
        if (!ok)
            why = QStringLiteral("%1 cannot be replaced").arg(QDir::toNativeSeparators(target));
    }
    if (!ok) {
        QFile::remove(staged);
        ErrorLog(QStringLiteral("Sub_BackupLogFiles"), 75, QDir::toNativeSeparators(source) + QStringLiteral(": ") + why);
        prompt.message(QStringLiteral("Operation Failed ") + QDir::toNativeSeparators(source) + kCR + why,
                       QStringLiteral("BACK UP LOG"), QMessageBox::Ok, QMessageBox::Critical);
    }
    return ok;
}

} // namespace

QString BackupDestination()
{
    QString path = GetINIValue(QStringLiteral("BackupPath"), QStringLiteral("FILENAME")).trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The old default, a Windows drive letter, names no folder here.
    if (path.isEmpty() || QRegularExpression(QStringLiteral("^[A-Za-z]:(/|$)")).match(path).hasMatch())
        return ProgramFolder::path(QStringLiteral("Backup"));
    return path;
}

bool BackupLogFiles(bool silent, const QString& destination, const QString& logTable)
{
    Prompter& prompt = Prompter::instance();
    const QString dest = destination.trimmed().isEmpty() ? BackupDestination() : destination.trimmed();
    if (!destination.trimmed().isEmpty())
        SetINIValue(dest, QStringLiteral("BackupPath"), QStringLiteral("FILENAME"));
    const QString logs = QDir::cleanPath(ProgramFolder::path(QStringLiteral("Logs")));
    const QString destClean = QDir::cleanPath(QFileInfo(dest).absoluteFilePath());
    if (destClean.compare(logs, Qt::CaseInsensitive) == 0
        || destClean.startsWith(logs + QLatin1Char('/'), Qt::CaseInsensitive)) {
        prompt.message(QStringLiteral("Source and Back-up destination can not be the same"));
        return false;
    }
    const QString dbName = userConfig().LogDatabaseName;
    const QString db = ProgramFolder::path(QStringLiteral("Logs/") + dbName);
    if (dbName.isEmpty() || !QFileInfo(db).isFile()) {
        prompt.message(QStringLiteral("NO Log Databse Available"));
        return false;
    }
    if (!QDir().mkpath(dest)) {
        ErrorLog(QStringLiteral("Sub_BackupLogFiles"), 76, QDir::toNativeSeparators(dest));
        prompt.message(QStringLiteral("Operation Failed ") + QStringLiteral("Path not found: ") + QDir::toNativeSeparators(dest),
                       QStringLiteral("BACK UP LOG"), QMessageBox::Ok, QMessageBox::Critical);
        return false;
    }
    const bool all = GetINIValue(QStringLiteral("MultiBackup"), QStringLiteral("LOGOPTIONS")).trimmed() == QLatin1String("1")
        || TextToBoolean(GetINIValue(QStringLiteral("MultiBackup"), QStringLiteral("LOGOPTIONS")));
    const QDir logDir(logs);
    bool ok = true;
    if (all) {
        for (const QString& f : logDir.entryList({QStringLiteral("*.LOG")}, QDir::Files))
            ok = copyInto(logDir.filePath(f), dest, silent) && ok;
    } else {
        ok = copyInto(db, dest, silent) && ok;
    }
    const QString ini = ProgramFolder::path(QStringLiteral("Quorvane.ini"));
    if (QFileInfo(ini).isFile())
        ok = copyInto(ini, dest, silent) && ok;
    if (all) {
        for (const QString& f : logDir.entryList({QStringLiteral("*.SLF")}, QDir::Files))
            ok = copyInto(logDir.filePath(f), dest, silent) && ok;
    } else if (!logTable.isEmpty() && dbName.size() > 4) {
        const QString slf = ProgramFolder::path(QStringLiteral("Logs/") + dbName.left(dbName.size() - 4)
                                                + QLatin1Char('_') + logTable + QStringLiteral(".slf"));
        if (QFileInfo(slf).isFile())
            ok = copyInto(slf, dest, silent) && ok;
    }
    // The operator who asked for the copy is told where it is.
    if (ok && !silent)
        prompt.message(QStringLiteral("LOG BACKED UP TO: ") + QDir::toNativeSeparators(destClean), QStringLiteral("BACK UP LOG"));
    return ok;
}

} // namespace qv

#include "logdb/LogBackup.h"

#include "logdb/FileCopier.h"

#include "platform/ProgramFolder.h"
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

// What one back-up did with the files it was asked for.
struct BackupTally {
    QStringList copied;
    QStringList declined; // the operator kept the copy already there
    bool failed = false;
};

// Copies one file in; an existing copy is replaced only when silent or the
// operator agrees. A failed copy is told and logged.
void copyInto(const QString& source, const QString& folder, bool silent, BackupTally& tally)
{
    FileCopier copier(QStringLiteral("BACK UP LOG"), QStringLiteral("Sub_BackupLogFiles"), silent);
    const FileCopier::Result r = copier.copyInto(source, folder);
    const QString name = QFileInfo(source).fileName();
    if (r == FileCopier::Result::Failed) {
        tally.failed = true;
        Prompter::instance().message(QStringLiteral("Operation Failed ") + copier.error(), QStringLiteral("BACK UP LOG"),
                                     QMessageBox::Ok, QMessageBox::Critical);
    } else if (r == FileCopier::Result::Declined) {
        tally.declined << name;
    } else {
        tally.copied << name;
    }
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
    // A folder that takes no file is told once, by its name and the reason;
    // no copy is tried.
    if (const QString refused = FileCopier::folderRefusal(dest); !refused.isEmpty()) {
        ErrorLog(QStringLiteral("Sub_BackupLogFiles"), 75, refused);
        prompt.message(QStringLiteral("Operation Failed ") + refused, QStringLiteral("BACK UP LOG"), QMessageBox::Ok,
                       QMessageBox::Critical);
        return false;
    }
    const bool all = GetINIValue(QStringLiteral("MultiBackup"), QStringLiteral("LOGOPTIONS")).trimmed() == QLatin1String("1")
        || TextToBoolean(GetINIValue(QStringLiteral("MultiBackup"), QStringLiteral("LOGOPTIONS")));
    const QDir logDir(logs);
    BackupTally tally;
    if (all) {
        for (const QString& f : logDir.entryList({QStringLiteral("*.LOG")}, QDir::Files))
            copyInto(logDir.filePath(f), dest, silent, tally);
    } else {
        copyInto(db, dest, silent, tally);
    }
    const QString ini = ProgramFolder::path(QStringLiteral("Quorvane.ini"));
    if (QFileInfo(ini).isFile())
        copyInto(ini, dest, silent, tally);
    if (all) {
        for (const QString& f : logDir.entryList({QStringLiteral("*.SLF")}, QDir::Files))
            copyInto(logDir.filePath(f), dest, silent, tally);
    } else if (!logTable.isEmpty() && dbName.size() > 4) {
        const QString slf = ProgramFolder::path(QStringLiteral("Logs/") + dbName.left(dbName.size() - 4)
                                                + QLatin1Char('_') + logTable + QStringLiteral(".slf"));
        if (QFileInfo(slf).isFile())
            copyInto(slf, dest, silent, tally);
    }
    const QString where = QDir::toNativeSeparators(destClean);
    if (!tally.declined.isEmpty()) {
        // A copy the operator chose not to replace is no back-up made now:
        // the operator is told which files were not copied, and why.
        QStringList lines{(tally.copied.isEmpty() ? QStringLiteral("LOG NOT BACKED UP TO: ")
                                                  : QStringLiteral("BACK-UP NOT COMPLETE: "))
                          + where};
        if (!tally.copied.isEmpty())
            lines << QStringLiteral("Copied: ") + tally.copied.join(QStringLiteral(", "));
        lines << QStringLiteral("NOT copied: ") + tally.declined.join(QStringLiteral(", "))
                     + QStringLiteral(" - the older copy there was kept, as you chose not to replace it");
        prompt.message(lines.join(QChar(13)), QStringLiteral("BACK UP LOG"), QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    // The operator who asked for the copy is told where it is.
    if (!tally.failed && !silent)
        prompt.message(QStringLiteral("LOG BACKED UP TO: ") + where, QStringLiteral("BACK UP LOG"));
    return !tally.failed;
}

} // namespace qv

/*
 * Carries out the File Maintenance window's transfers between installations. Three of them copy
 * the open log database, its award databases and the essential files out to another folder, and
 * three take a log database, award databases or the settings file in. Each one cleans up the path
 * it is given, asks and reports through the prompter, and copies through a FileCopier whose result
 * decides the message. TransferLinks supplies the open log's names and the callbacks for choosing
 * a file, picking a folder, closing the log and quitting. Every database taken in must pass
 * unsoundDatabase first. The settings file is staged beside the live one and renamed into place.
 */
#include "logdb/Transfers.h"

#include "logdb/FileCopier.h"
#include "platform/LineEnds.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "platform/Say.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace qv {

namespace {

// Every question here is shown with the Question icon. Callers compare the button returned with
// the one that means go on.
QMessageBox::StandardButton ask(const QString& text, const QString& title, QMessageBox::StandardButtons buttons)
{
    return Prompter::instance().message(text, title, buttons, QMessageBox::Question);
}

QString cleaned(QString path)
{
    path = path.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Compares absolute, cleaned paths without regard to case, so 'Logs/../Logs/A.LOG' and
// 'logs/a.log' count as one file. Links are not resolved, and neither file needs to exist.
bool sameFile(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()).compare(QDir::cleanPath(QFileInfo(b).absoluteFilePath()),
                                                                    Qt::CaseInsensitive)
        == 0;
}

// A folder below base by name, found without regard to case; spelt as given when missing.
QString below(const QString& base, const QString& name)
{
    return ProgramFolder::findCaseInsensitive(base, name);
}

// Drops a final '.LOG' of any case. 'Home.log' gives 'Home', which is the log's award-database
// folder under Logs and the start of its .slf names. Any other name comes back whole, and empty
// stays empty.
QString baseNameOf(const QString& logDatabaseName)
{
    return logDatabaseName.endsWith(QLatin1String(".LOG"), Qt::CaseInsensitive) ? logDatabaseName.chopped(4)
                                                                                  : logDatabaseName;
}

// The window's failure report, logged while error logging is on.
void failure(const QString& label, int number, const QString& description)
{
    say(QStringLiteral("Error: ") + QString::number(number) + QStringLiteral("  ") + description
            + QStringLiteral(" - Unable to continue"),
        QMessageBox::Critical);
    // The error log gets the window name joined to label, for example
    // 'frmRestoreBackup_Sub_BackUpLogDB', with the same number and description shown to the
    // operator.
    if (ErrorLoggingOn())
        ErrorLog(QStringLiteral("frmRestoreBackup") + label, number, description);
}

// Every file of folder whose name ends in suffix, without regard to case.
QStringList filesEndingIn(const QString& folder, const QString& suffix)
{
    QStringList out;
    const QDir dir(folder);
    // Only plain files are listed, sorted by name without case, and each is returned as a full
    // path under folder. A missing folder gives an empty list.
    for (const QString& f : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (f.endsWith(suffix, Qt::CaseInsensitive))
            out << dir.filePath(f);
    return out;
}

} // namespace

QString unsoundDatabase(const QString& path)
{
    if (!Database::isDatabaseFile(path))
        return QStringLiteral("not a database file");
    try {
        // Opened read-only, so examining a candidate file does not change it.
        auto db = Database::open(path, Database::Mode::ReadOnly);
        // Set before any query, so the file's own schema is not trusted while it is examined.
        db->exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
        const QString verdict = db->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        // integrity_check answers 'ok' for a sound file. Otherwise the first finding it returns is
        // appended to the reason.
        if (verdict != QLatin1String("ok"))
            return QStringLiteral("the database is damaged: ") + verdict;
        if (db->tableNames().isEmpty())
            return QStringLiteral("the database holds no table");
    } catch (const QvError& e) {
        // A failure to open or query becomes the reason, so callers get a non-empty answer rather
        // than an exception.
        return e.description();
    }
    // An empty answer is the only one that means the file may be taken in.
    return {};
}

Transfers::Transfers(TransferLinks links) : links_(std::move(links)) {}

// Built once on the first call. The caller looks each name up in the source folder without regard
// to case.
const QStringList& Transfers::ancillaryNames()
{
    static const QStringList names{"DXCC.MDB", "IOTA.MDB", "ISLANDS.MDB", "QSL.MDB", "USA.MDB",
                                   "VHF.MDB",  "WAB.MDB",  "WAE.MDB",     "WAZ.MDB"};
    return names;
}

void Transfers::backuplogDB(const QString& destination)
{
    QString dest = cleaned(destination);
    const QString name = links_.logDatabaseName;
    // An operator who picked the database file instead of its folder gets the folder back. For
    // example, 'E:/Q/Logs/Home.LOG' with name 'Home.LOG' becomes 'E:/Q/Logs'.
    if (!name.isEmpty() && dest.endsWith(name, Qt::CaseInsensitive))
        dest = cleaned(dest.chopped(name.size()));
    // A destination that is not an existing folder ends the call. OK only reopens the picker, and
    // the copy is not retried here.
    if (dest.isEmpty() || !QFileInfo(dest).isDir()) {
        if (ask(QStringLiteral("SAVE to specified file path does not exist, choose another"), QStringLiteral("IMPORT LOG"),
                QMessageBox::Ok | QMessageBox::Cancel)
                == QMessageBox::Ok
            && links_.showFolderPicker)
            links_.showFolderPicker();
        return;
    }
    // A destination whose path does not contain the program's name needs the operator's Yes before
    // going on.
    if (!dest.contains(QLatin1String("Quorvane"), Qt::CaseInsensitive)
        && ask(QStringLiteral("Does not appear to be a valid Quorvane folder") + kCrLf
                   + QStringLiteral("Do you wish to proceed anyway?"),
               QString(), QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes) {
        say(QStringLiteral("COPY FILE ABORTED"));
        return;
    }
    // A destination that is not already a Logs folder gets its Logs subfolder, found without case.
    // 'E:/Q' becomes 'E:/Q/Logs', or an existing 'E:/Q/logs'.
    if (!dest.endsWith(QLatin1String("/LOGS"), Qt::CaseInsensitive))
        dest = below(dest, QStringLiteral("Logs"));
    const QString source = ProgramFolder::path(QStringLiteral("Logs/") + name);
    const QString target = dest + QLatin1Char('/') + name;
    // An empty name would make source the Logs folder itself, which is why the name is tested
    // separately from the file check.
    if (name.isEmpty() || !QFileInfo(source).isFile()) {
        failure(QStringLiteral("_Sub_BackUpLogDB"), 53, QStringLiteral("No log database is open"));
        return;
    }
    // A copy of the live file onto itself is refused before any folder is made.
    if (sameFile(source, target)) {
        say(QStringLiteral("Source and destination can not be the same - Unable to continue"));
        return;
    }
    // mkpath makes the Logs folder and any missing parents, and it also succeeds when they already
    // exist.
    if (!QDir().mkpath(dest)) {
        failure(QStringLiteral("_Sub_BackUpLogDB"), 76, QDir::toNativeSeparators(dest) + QStringLiteral(" cannot be made"));
        return;
    }
    FileCopier copier(QStringLiteral("Transfer LOG Database"), QStringLiteral("frmRestoreBackup_Sub_BackUpLogDB"), false);
    // Turns a copier result into the operator's message and says whether to go on. Only Copied
    // returns true, so a failed database copy also skips the station-location file.
    auto report = [&](FileCopier::Result r, const QString& done) {
        switch (r) {
        case FileCopier::Result::Failed:
            say(QStringLiteral("File NOT COPIED ") + QString::number(copier.systemError()) + kCrLf + copier.error(),
                QMessageBox::Critical);
            return false;
        case FileCopier::Result::Aborted:
        case FileCopier::Result::Declined:
            say(QStringLiteral("Operation Failed"));
            return false;
        case FileCopier::Result::Copied:
            say(done);
            return true;
        }
        // Reached only by a value outside the listed results, which is treated as not copied.
        return false;
    };
    if (!report(copier.copyFile(source, target), QStringLiteral("Files Copied")))
        return;
    // The loaded log's station-location file goes with it.
    if (links_.logTableName.isEmpty())
        return;
    // The name joins the log's base name and the loaded log's table name. 'Home.LOG' with table
    // 'HF' gives 'Logs/Home_HF.slf'.
    const QString slf = ProgramFolder::path(QStringLiteral("Logs/") + baseNameOf(name) + QLatin1Char('_')
                                            + links_.logTableName + QStringLiteral(".slf"));
    // A missing .slf is no error. When it is present it goes into dest, the same folder that
    // received the database.
    if (QFileInfo(slf).isFile())
        report(copier.copyInto(slf, dest), QStringLiteral("FILE COPIED"));
}

void Transfers::backupAncillaries(const QString& destination)
{
    QString dest = cleaned(destination);
    // An empty destination returns without any message.
    if (dest.isEmpty())
        return;
    const QString folder = baseNameOf(links_.logDatabaseName);
    const QString source = ProgramFolder::path(QStringLiteral("Logs/") + folder);
    // The source is Logs/<base name of the open log>. With no open log, or no such folder, the
    // call stops with a report.
    if (folder.isEmpty() || !QFileInfo(source).isDir()) {
        failure(QStringLiteral("_Sub_BackUpAncillaries"), 76, QDir::toNativeSeparators(source) + QStringLiteral(" not found"));
        return;
    }
    // Same Logs rule as the log backup: 'E:/Q/LOGS' gives 'E:/Q/LOGS/Home', and 'E:/Q' gives the
    // Logs folder below it plus '/Home'.
    const QString target = dest.endsWith(QLatin1String("/LOGS"), Qt::CaseInsensitive)
        ? dest + QLatin1Char('/') + folder
        : below(dest, QStringLiteral("Logs")) + QLatin1Char('/') + folder;
    if (sameFile(source, target)) {
        say(QStringLiteral("Source and destination can not be the same - Unable to continue"));
        return;
    }
    // One level only: the destination's Logs folder must be there.
    if (!QFileInfo(target).isDir() && !QDir().mkdir(target)) {
        failure(QStringLiteral("_Sub_BackUpAncillaries"), 76,
                QStringLiteral("Path not found: ") + QDir::toNativeSeparators(target));
        return;
    }
    FileCopier copier(QStringLiteral("Transfer Ancillary Database"), QStringLiteral("frmRestoreBackup_Sub_BackUpAncillaries"),
                      false);
    // Every .MDB file in the source folder is copied, not only the nine ancillary names. Copied
    // and Declined both pass without a message.
    switch (copier.copyAllInto(filesEndingIn(source, QStringLiteral(".MDB")), target)) {
    case FileCopier::Result::Aborted:
        say(QStringLiteral("Operation Failed"));
        break;
    case FileCopier::Result::Failed:
        failure(QStringLiteral("_Sub_BackUpAncillaries"), copier.systemError(), copier.error());
        break;
    default:
        break;
    }
}

void Transfers::backupOtherFiles(const QString& destination)
{
    QString dest = cleaned(destination);
    if (dest.isEmpty())
        return;
    auto unable = [] { say(QStringLiteral("Unable to continue")); };
    // Same check as the log backup. Here a No only prints 'Unable to continue'.
    if (!dest.contains(QLatin1String("Quorvane"), Qt::CaseInsensitive)
        && ask(QStringLiteral("The Destination does NOT appear to be a valid Quorvane folder ") + kCrLf
                   + QStringLiteral("Do you wish to proceed anyway?"),
               QString(), QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes) {
        unable();
        return;
    }
    // Compared with the program's own root, because the files below are copied out of it into the
    // matching subfolders of dest.
    if (sameFile(dest, ProgramFolder::root())) {
        say(QStringLiteral("Source and destination can not be the same"));
        return;
    }
    FileCopier copier(QStringLiteral("Transfer Essential Files"), QStringLiteral("frmRestoreBackup_Sub_BackUpOtherFiles"),
                      false);
    // Each copy is reported on its own; the next one still runs.
    auto copyAll = [&](const QStringList& files, const QString& folder) {
        switch (copier.copyAllInto(files, folder)) {
        case FileCopier::Result::Aborted:
            say(QStringLiteral("Operation Failed"));
            break;
        case FileCopier::Result::Failed:
            failure(QStringLiteral("_Sub_BackUpOtherFiles"), copier.systemError(), copier.error());
            break;
        default:
            break;
        }
    };
    // Returns dest's Data or Logs folder, found without case, or makes it one level deep after a
    // Yes. An empty result means the operator declined or mkdir failed, and the caller stops
    // there.
    auto folderThere = [&](const QString& name) {
        const QString f = below(dest, name);
        if (QFileInfo(f).isDir())
            return f;
        const QString question = QStringLiteral("The Destination folder ") + QDir::toNativeSeparators(f)
            + QStringLiteral(" does not exist");
        if (ask(question + kCrLf + QStringLiteral("Do you wish make this folder and proceed anyway?"), QString(),
                QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes) {
            unable();
            return QString();
        }
        if (!QDir().mkdir(f)) {
            failure(QStringLiteral("_Sub_BackUpOtherFiles"), 76, QStringLiteral("Path not found: ") + QDir::toNativeSeparators(f));
            return QString();
        }
        return f;
    };
    // Checked before folderThere runs, so the operator is never asked to make a subfolder of a
    // destination that does not exist.
    if (!QFileInfo(dest).isDir()) {
        failure(QStringLiteral("_Sub_BackUpOtherFiles"), 76, QStringLiteral("Path not found: ") + QDir::toNativeSeparators(dest));
        return;
    }
    const QString data = folderThere(QStringLiteral("Data"));
    if (data.isEmpty())
        return;
    QStringList dataFiles;
    // Only the files that exist are listed. When neither exists, copyAll is still called, with an
    // empty list.
    for (const char* f : {"Data/Cluster.MDB", "Data/RIG.MDB"})
        if (QFileInfo(ProgramFolder::path(QString::fromLatin1(f))).isFile())
            dataFiles << ProgramFolder::path(QString::fromLatin1(f));
    copyAll(dataFiles, data);
    // The Logs folder is looked for only after the Data copy has been tried, whatever that copy's
    // result.
    const QString logs = folderThere(QStringLiteral("Logs"));
    if (logs.isEmpty())
        return;
    const QString notepad = ProgramFolder::path(QStringLiteral("Logs/Notepad.MDB"));
    if (QFileInfo(notepad).isFile())
        copyAll({notepad}, logs);
    // The settings file goes into dest itself, not a subfolder.
    const QString ini = ProgramFolder::path(QStringLiteral("Quorvane.ini"));
    if (QFileInfo(ini).isFile())
        copyAll({ini}, dest);
}

void Transfers::getLogDatabase()
{
    // Two confirmations in turn. Cancel on either ends the call before the file dialog opens.
    if (ask(QStringLiteral("Use this option to import a log into a NEW installation"), QStringLiteral("IMPORT LOG"),
            QMessageBox::Ok | QMessageBox::Cancel)
            != QMessageBox::Ok
        || ask(QStringLiteral("Select the Log Database from the remote media (e.g. flash drive)"),
               QStringLiteral("SELECT LOG FILE"), QMessageBox::Ok | QMessageBox::Cancel)
            != QMessageBox::Ok)
        return;
    const QString chosen = links_.chooseFile
        ? links_.chooseFile(QStringLiteral("Select Log Database ready to import into new installation"),
                            QStringLiteral("Log Database (*.LOG *.log)"))
        : QString();
    if (chosen.isEmpty())
        return;
    // The file keeps its own name in this installation: 'F:/backup/Home.LOG' lands at
    // Logs/Home.LOG.
    const QString t = QFileInfo(chosen).fileName();
    const QString here = ProgramFolder::path(QStringLiteral("Logs/") + t);
    // Only a sound log replaces anything.
    if (const QString why = unsoundDatabase(chosen); !why.isEmpty()) {
        say(QStringLiteral("File Copy Error: ") + QString::number(3343) + QLatin1Char(' ') + QDir::toNativeSeparators(chosen)
                + QStringLiteral(" is not a sound log database: ") + why,
            QMessageBox::Critical);
        return;
    }
    if (sameFile(chosen, here)) {
        say(QStringLiteral("Source and destination can not be the same - Unable to continue"));
        return;
    }
    // Whether the file was already here decides which warning is shown, and it is also passed,
    // inverted, to the slf copier below.
    const bool existed = QFileInfo::exists(here);
    if (existed) {
        if (ask(t + QStringLiteral(" already exists in the current installation") + kCrLf
                    + QStringLiteral("IF QSO HAVE ALREADY BEEN ADDED TO THE CURRENT LOG DATABASE IN THIS INSTALLATION, THESE QSO WILL BE LOST")
                    + kCrLf
                    + QStringLiteral("DO NOT CHOOSE THIS OPTION IF YOU WISH TO RETAIN THE CURRENT LOGGED QSO - USE THE EXPORT/IMPORT ADIF OPTIONS")
                    + kCrLf + QStringLiteral("W A R N I N G - There in  NO 'undo' option") + kCrLf
                    + QStringLiteral("Do you wish to continue replacing the existing file with the file selected?"),
                QStringLiteral("W A R N I N G - OVERWRITE EXISTING LOG DATABASE FILE"), QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
        // The open log is closed only when the incoming name matches its name, without case, and
        // this happens before its file is overwritten.
        if (t.compare(links_.logDatabaseName, Qt::CaseInsensitive) == 0) {
            say(QStringLiteral("The current Log database is already open and will be closed") + kCrLf
                + QStringLiteral("You will have to select and re-load your log database after the procedure is complete"));
            if (links_.closeOpenLog)
                links_.closeOpenLog();
        }
    } else {
        say(QStringLiteral("To use the imported log") + kCrLf + QStringLiteral("You will have to select and re-load the ") + t
            + QStringLiteral(" log database after the procedure is complete"));
    }
    FileCopier copier(QStringLiteral("Get LOG Database"), QStringLiteral("frmRestoreBackup_Get_LOG"), true);
    if (copier.copyFile(chosen, here) != FileCopier::Result::Copied) {
        // A system error of EACCES picks the first of the two report numbers; any other error
        // picks the second.
        say(QStringLiteral("File Copy Error: ") + QString::number(copier.systemError() == EACCES ? 70 : 75) + QLatin1Char(' ')
                + copier.error(),
            QMessageBox::Critical);
        return;
    }
    // The station-location files of that database come with it.
    const QString base = QFileInfo(chosen).completeBaseName();
    QStringList slfs;
    for (const QString& f : filesEndingIn(QFileInfo(chosen).absolutePath(), QStringLiteral(".SLF")))
        if (QFileInfo(f).fileName().startsWith(base, Qt::CaseInsensitive))
            slfs << f;
    FileCopier slfCopier(QStringLiteral("Get LOG Database"), QStringLiteral("frmRestoreBackup_Get_LOG"), !existed);
    const FileCopier::Result r = slfCopier.copyAllInto(slfs, ProgramFolder::path(QStringLiteral("Logs")));
    // A failed copy is always reported as such. An abort is reported as a failure only for a log
    // that was not here before; otherwise it just says the operation failed.
    if (r == FileCopier::Result::Failed || (r == FileCopier::Result::Aborted && !existed))
        say(QStringLiteral("copy Station Location failed: ") + QString::number(slfCopier.systemError()) + kCrLf
                + slfCopier.error(),
            QMessageBox::Critical);
    else if (r == FileCopier::Result::Aborted)
        say(QStringLiteral("Operation Failed"));
    // The log copy has already succeeded by this point, so this message is shown whatever the slf
    // result was.
    say(t + QStringLiteral(" Log Database file successfully transferred to this installation") + kCrLf
        + QStringLiteral("Use 'Change/Select Database' button to select and LOAD your Log Database"));
}

void Transfers::getAncillaryDatabases()
{
    if (ask(QStringLiteral("Use this option to copy Ancillary Databases (DXCC/IOTA/WAZ etc) from the back-up media into the current installation")
                + kCrLf + QStringLiteral("THIS WILL OVERWRITE ANY EXISTING DATA IN THE CURRENT INSTALLATION"),
            QStringLiteral("COPY DATABASES"), QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    say(QStringLiteral("Select folder for ancillary database files: '****.MDB' from back-up source AND SELECT ANY FILE"));
    // The operator picks any one file, and only its folder is used.
    const QString chosen = links_.chooseFile
        ? links_.chooseFile(QStringLiteral("Select Source of a Database file e.g. 'DXCC.MDB' to copy ALL Database files to the new installation"),
                            QStringLiteral("(DXCC.MDB) (") + ancillaryNames().join(QLatin1Char(' ')) + QLatin1Char(')'))
        : QString();
    if (chosen.isEmpty()) {
        say(QStringLiteral("NO .MDB file selected, can not continue"));
        return;
    }
    // The target folder is named for the open log, so with no open log nothing is copied.
    const QString folder = baseNameOf(links_.logDatabaseName);
    if (folder.isEmpty()) {
        say(QStringLiteral("COPY DATABASES ABORTED!"));
        return;
    }
    const QString sourceDir = QFileInfo(chosen).absolutePath();
    QStringList sources;
    // Each of the nine names is looked up in the chosen folder without case, and absent ones are
    // skipped. The first unsound file aborts before anything is copied.
    for (const QString& name : ancillaryNames()) {
        const QString f = ProgramFolder::findCaseInsensitive(sourceDir, name);
        if (!QFileInfo(f).isFile())
            continue;
        // A file that is no sound database never replaces a live one.
        if (const QString why = unsoundDatabase(f); !why.isEmpty()) {
            say(QStringLiteral("ERROR: ") + QDir::toNativeSeparators(f) + QStringLiteral(" - ") + why + kCrLf
                    + QStringLiteral("COPY DATABASES ABORTED!"),
                QMessageBox::Critical);
            return;
        }
        sources << f;
    }
    const QString target = ProgramFolder::path(QStringLiteral("Logs/") + folder);
    // Makes Logs/<base name> and any missing parents, and succeeds when they already exist.
    if (!QDir().mkpath(target)) {
        say(QStringLiteral("ERROR: 76 / ") + QDir::toNativeSeparators(target) + kCrLf + QStringLiteral("COPY DATABASES ABORTED!"),
            QMessageBox::Critical);
        return;
    }
    FileCopier copier(QStringLiteral("COPY DATABASES"), QStringLiteral("frmRestoreBackup_Get_Ancillary"), false);
    switch (copier.copyAllInto(sources, target)) {
    case FileCopier::Result::Failed:
        say(QStringLiteral("ERROR: 75 / ") + QString::number(copier.systemError()) + kCrLf + copier.error(),
            QMessageBox::Critical);
        break;
    case FileCopier::Result::Aborted:
        say(QStringLiteral("Operation Failed"));
        break;
    // Copied and Declined both report completion.
    default:
        say(QStringLiteral("FILE COPY COMPLETE"));
        break;
    }
}

void Transfers::getUserSettingsFile()
{
    const QString aborted = QStringLiteral("PROCEDURE ABORTED");
    if (ask(QStringLiteral("Use this option to import your user settings from another place into this installation")
                + QStringLiteral(" YOU WILL NEED TO RESTART QUORVANE WHEN YOU HAVE COMPLETED THIS PROCEDURE"),
            QStringLiteral("IMPORT ESSENTIAL FILES"), QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    say(QStringLiteral("Select USER SETTINGS file: 'quorvane.ini' from back-up source"));
    const QString chosen = links_.chooseFile
        ? links_.chooseFile(QStringLiteral("Select Source of User Settings file 'quorvane.ini' to copy to new installation"),
                            QStringLiteral("Settings file (quorvane.ini Quorvane.ini QUORVANE.INI)"))
        : QString();
    if (chosen.isEmpty()) {
        say(QStringLiteral("NO settings file selected, can not continue"));
        return;
    }
    // The live settings file sits at the program root, and a chosen file that is this same file is
    // refused.
    const QString live = ProgramFolder::path(QStringLiteral("Quorvane.ini"));
    if (sameFile(chosen, live)) {
        say(QStringLiteral("Source and destination can not be the same") + kCrLf + aborted);
        return;
    }
    // Copied beside the live file first; the live one is replaced only after the question.
    const QString staged = live + QStringLiteral(".import");
    // A leftover staged file is removed first, so the copy starts from nothing.
    QFile::remove(staged);
    FileCopier copier(QStringLiteral("IMPORT ESSENTIAL FILES"), QStringLiteral("frmRestoreBackup_Get_Settings"), true);
    if (copier.copyFile(chosen, staged) != FileCopier::Result::Copied) {
        say(QString::number(75) + QStringLiteral(" / ") + QString::number(copier.systemError()) + kCrLf + copier.error()
                + kCrLf + aborted,
            QMessageBox::Critical);
        return;
    }
    if (ask(QStringLiteral("Ovewrite Current User Settrings on this installation"), QStringLiteral("ARE YOU SURE"),
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        QFile::remove(staged);
        say(aborted);
        return;
    }
    // One step: the live file is the old one or the new one, never none.
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(live).constData()) != 0) {
        // When the rename fails, the staged copy is removed and the live file stays as it was.
        QFile::remove(staged);
        say(QDir::toNativeSeparators(live) + QStringLiteral(" cannot be replaced") + kCrLf + aborted, QMessageBox::Critical);
        return;
    }
    // From now on nothing of this run is written over the file taken in.
    setSettingsFrozen(true);
    say(QStringLiteral("Completed, IMPORTANT - Close Quorvane and RESTART Quorvane, otherwise subsequent settings will NOT be saved and the new settings may be lost "));
    // With no quit callback, or when the operator declines to quit, 'PROCEDURE ABORTED' is shown.
    // The replaced file stays in place and settings stay frozen.
    if (!links_.quitProgram || !links_.quitProgram())
        say(aborted);
}

} // namespace qv

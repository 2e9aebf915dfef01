// The repair and award-set commands of the File Maintenance window.
#include "logdb/ui/FileMaintenanceWindow.h"

#include "logdb/AwardSet.h"
#include "logdb/DatabaseRepair.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "settings/BusyCursor.h"
#include "settings/UserConfig.h"
#include "platform/LineEnds.h"

#include <QDir>

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace qv {

void FileMaintenanceWindow::repair()
{
    Prompter& prompt = Prompter::instance();
    // The three questions must get Yes, Ok and Yes in turn. The first other answer returns before
    // any file is chosen or the log is closed.
    if (prompt.message(QStringLiteral("Do you Wish to repair Log or ancillary Database?"), QStringLiteral("Repair Database"),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes
        || prompt.message(QStringLiteral("Use this option ONLY if your Log database or ancillary database is known to be damaged?"),
                          QStringLiteral("Restore Previous Log Backup"), QMessageBox::Ok | QMessageBox::Cancel,
                          QMessageBox::Question)
            != QMessageBox::Ok
        || prompt.message(QStringLiteral("You are about to attempt a repair on a database") + kCrLf
                              + QStringLiteral("A repair usually works if a database has been corrupted by system power failure during a hard drive write cycle")
                              + kCrLf
                              + QStringLiteral("Some loss of data is possible after a repair but usually no loss will occur")
                              + kCrLf + QStringLiteral("DO YOU WISH TO CONTINUE?"),
                          QStringLiteral("Attempt Repair"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes)
        return;
    // The dialog opens in the program's Logs folder and offers both log and ancillary files.
    // Cancelling gives an empty path, which returns with nothing changed.
    const QString chosen = chooseFile(QString(), ProgramFolder::path(QStringLiteral("Logs")),
                                      QStringLiteral("Log Database (*.log *.LOG);;Ancillary Database (*.mdb *.MDB)"));
    if (chosen.isEmpty())
        return;
    // With no log configured, open stays empty, so no chosen file can count as the open log.
    const QString open = userConfig().LogDatabaseName.isEmpty()
        ? QString()
        : ProgramFolder::path(QStringLiteral("Logs/") + userConfig().LogDatabaseName);
    // The table of the open log, when the file chosen is the open log's.
    QString openTable;
    // Both paths are made absolute and compared ignoring case, so logs/mycall.log matches
    // Logs/MYCALL.LOG.
    if (!open.isEmpty()
        && QFileInfo(chosen).absoluteFilePath().compare(QFileInfo(open).absoluteFilePath(), Qt::CaseInsensitive) == 0) {
        // The table name is read while the log is still loaded, before closeOpenLog runs.
        openTable = links_.loadedLog ? links_.loadedLog() : QString();
        prompt.message(QStringLiteral("The Log database is already in use and will be closed") + kCrLf
                       + QStringLiteral("You will have to select and re-load your log database after repair"));
        if (links_.closeOpenLog)
            links_.closeOpenLog();
    }
    // The status bar no longer tells the count of the open log as it was loaded,
    // whether the file is repaired or not.
    auto showRecords = [&] {
        // This runs only for the open log's file with the link set. When TableRowCount gives no
        // value, the status bar is left as it is.
        if (!openTable.isEmpty() && links_.showLogRecords)
            if (const std::optional<qint64> n = TableRowCount(chosen, openTable))
                links_.showLogRecords(*n);
    };
    const QString name = QFileInfo(chosen).fileName();
    if (prompt.message(QStringLiteral("Would you like to try to repair the database ") + name + QStringLiteral("?"),
                       QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes) {
        // The open log was already closed above, so the count is refreshed even when the repair is
        // declined.
        showRecords();
        return;
    }
    RepairOutcome r;
    {
        BusyCursor busy;
        // The busy cursor ends with this block, before the status bar and the result box are
        // updated.
        r = RepairDatabase(chosen);
    }
    showRecords();
    switch (r.kind) {
    case RepairOutcome::Kind::Sound:
        prompt.message(QStringLiteral("Repair to ") + name + QStringLiteral(" appears to have been sucessful or was not damaaged"));
        break;
    // The icon becomes Warning when any table's kept count differs from its count before the
    // repair, e.g. before 120 and kept 118. Equal counts in every table give Information.
    case RepairOutcome::Kind::Repaired:
        // Rebuilt from what could be read: the operator learns how much that was.
        prompt.message(QStringLiteral("Repair to ") + name
                           + QStringLiteral(" rebuilt the damaged file from what could be read:") + kCr
                           + RepairRowLines(r).join(kCr) + kCr
                           + QStringLiteral("The damaged file is kept as ") + QFileInfo(r.keptAs).fileName(),
                       QString(), QMessageBox::Ok,
                       std::any_of(r.tables.begin(), r.tables.end(),
                                   [](const RepairOutcome::TableRows& t) { return t.before != t.kept; })
                           ? QMessageBox::Warning
                           : QMessageBox::Information);
        break;
    case RepairOutcome::Kind::Failed:
        // A failure shows the outcome's error number and description under a Critical icon.
        prompt.message(QStringLiteral("Repair to ") + name + QStringLiteral(" unsuccessful!") + kCr
                           + QStringLiteral("Error number: ") + QString::number(r.errorNumber) + kCr + r.description,
                       QString(), QMessageBox::Ok, QMessageBox::Critical);
        break;
    }
}

void FileMaintenanceWindow::createAncillarySet()
{
    // The set's folder is the log file name without a .LOG ending, matched in any case: MYCALL.log
    // gives MYCALL. Any other ending stays in the name.
    QString folder = userConfig().LogDatabaseName;
    if (folder.endsWith(QLatin1String(".LOG"), Qt::CaseInsensitive))
        folder.chop(4);
    // With no log configured, nothing is made or announced, yet checkValidDatabase still runs
    // below.
    if (!folder.isEmpty()) {
        // mkpath also makes any missing parent folders and succeeds when the folder is already
        // there.
        QDir().mkpath(ProgramFolder::path(QStringLiteral("Logs/") + folder));
        // The finished notice appears only when ReplaceMissingAncillaries reports true.
        if (ReplaceMissingAncillaries(folder))
            Prompter::instance().message(QStringLiteral("FINISHED, Created Ancillary database set"));
    }
    // The award menus and boxes follow the set at once.
    if (links_.checkValidDatabase)
        links_.checkValidDatabase();
}

} // namespace qv

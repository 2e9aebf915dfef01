/*
 * Makes or completes a log's award folder by copying the nine award databases in from their TPL
 * templates. MakeAwardSet asks the operator unless silent, hands a folder that already exists to
 * ReplaceMissingAncillaries, and otherwise creates the folder and copies each file in the order
 * awardDatabaseSet gives. It stops at the first missing template, file in the way or failed copy,
 * and files copied before that stay in the folder. Both paths copy through copyIn, which stages
 * each file under its .TPL name and then renames it.
 */
#include "logdb/AwardSet.h"

#include "logdb/LogLayout.h"
#include "platform/LineEnds.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"
#include "platform/Prompter.h"
#include "platform/db/JetErrors.h"
#include "platform/Say.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

// For the DXCC entry this gives <program folder>/TPL/DXCC.TPL.
QString templatePath(const AwardDatabaseFile& f)
{
    return ProgramFolder::path(QStringLiteral("TPL/") + QString::fromLatin1(f.baseName) + QStringLiteral(".TPL"));
}

// Copies the template in under its own name, then gives it the .MDB name, so a
// copy cut short never stands as a database. Returns the VB error number, 0 on success.
int copyIn(const QString& tpl, const QString& folder, const AwardDatabaseFile& f)
{
    const QString base = folder + QLatin1Char('/') + QString::fromLatin1(f.baseName);
    const QString staged = base + QStringLiteral(".TPL");
    const QString target = base + QStringLiteral(".MDB");
    // QFile::copy never overwrites, so a staged .TPL left in the folder makes this fail; the
    // callers either stop on such a file or remove it first.
    if (!QFile::copy(tpl, staged))
        return JetError::VbPermissionDenied;
    // Placed only where no register is: a log left by a register that is gone
    // would be replayed into the new one.
    if (!QFileInfo::exists(target))
        Database::removeSideFiles(target);
    if (!QFile::rename(staged, target)) {
        QFile::remove(staged);
        // rename never replaces an existing file, so a .MDB that appeared in the meantime is
        // reported as VbFileExists. Any other failure counts as permission denied, and the staged
        // copy is removed in both cases.
        return QFileInfo::exists(target) ? JetError::VbFileExists : JetError::VbPermissionDenied;
    }
    // Adds owner read and write, so the new database can be opened for writing whatever
    // permissions the copy carried over.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    return 0;
}

// Shown when the folder cannot be made, a copy fails, or after the message about a missing
// template.
const QString kCannotContinue = QStringLiteral("Can not continue making extension because Database exists, or "
                                               "Template (TPL) file missing")
    + kCr + QStringLiteral("You will have to move or delete existing database from extension ") + kCr
    + QStringLiteral("deleting will also delete existing data from this database");

bool existsCaseBlind(const QString& folder, const QString& name)
{
    return QFileInfo::exists(ProgramFolder::findCaseInsensitive(folder, name));
}

} // namespace

const std::array<AwardDatabaseFile, 9>& awardDatabaseSet()
{
    // Built once, on the first call; its order is the order of copying, so it decides which files
    // exist after an early stop.
    static const std::array<AwardDatabaseFile, 9> set = {{
        {"DXCC", "DXCC"},
        {"IOTA", "IOTA"},
        {"VHF", "VHF"},
        {"USA", "USA"},
        {"WAZ", "WAZ"},
        {"WAE", "WAE"},
        {"QSL", "QSL"},
        {"WAB", "WAB"},
        {"ISLANDS", "ISLANDS"},
    }};
    return set;
}

AwardSetResult MakeAwardSet(const QString& name, bool silent)
{
    if (!silent) {
        const auto answer = Prompter::instance().message(
            QStringLiteral("DO YOU WANT UNIQUE DATABASES FOR THIS LOG? (recommended)") + kCr
                + QStringLiteral("Or you will not be able to use the external databases with this log)"),
            QStringLiteral("CREATE DATABASE EXTENSION"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
        // Any answer other than Yes declines, and nothing is created.
        if (answer != QMessageBox::Yes) {
            say(QStringLiteral("YOU HAVE CHOSEN NOT TO MAKE A DATABASE EXTENSION") + kCr
                + QStringLiteral("YOU WILL NOT BE ABLE TO USE THE EXTERNAL DATABASES (DXCC, IOTA etc.) ") + kCr
                + QStringLiteral("THE LOG DATABASE ") + name + QStringLiteral(" IS READY") + kCr
                + QStringLiteral("NOW SELECT ") + name + QStringLiteral(" DATABASE AND MAKE A LOG"));
            return AwardSetResult::Declined;
        }
    }

    const QString folder = LogFolderPath(name);
    // An existing folder is completed rather than rejected. ExistingFolder is returned even when
    // the replacement fails.
    if (QFileInfo(folder).isDir()) {
        say(QStringLiteral("EXTENSION ALREADY EXISTS") + kCr
            + QStringLiteral("WILL CHECK AND REPLACE ANY MISSING ANCILLARY DATABASES"));
        ReplaceMissingAncillaries(QFileInfo(folder).fileName());
        return AwardSetResult::ExistingFolder;
    }
    // mkpath also creates a missing parent Logs folder.
    if (!QDir().mkpath(folder)) {
        say(kCannotContinue, QMessageBox::Critical);
        return AwardSetResult::Stopped;
    }

    for (const AwardDatabaseFile& f : awardDatabaseSet()) {
        const QString tpl = templatePath(f);
        const QString shortName = QString::fromLatin1(f.shortName);
        // Checked per file inside the loop: with no WAE template, the five files before it are
        // already copied when this stops.
        if (!QFileInfo(tpl).isFile()) {
            if (shortName == QLatin1String("DXCC"))
                say(QStringLiteral(" MAKING EXTENSION WAS NOT SUCCESFUL - (NO TEMPLATE FOR DXCC database)"),
                    QMessageBox::Critical);
            else
                say(QStringLiteral(" MAKING EXTENSION WAS NOT SUCCESFUL (NO TEMPLATE FOR ") + shortName
                        + QStringLiteral(" database)"),
                    QMessageBox::Critical);
            say(kCannotContinue, QMessageBox::Critical);
            return AwardSetResult::Stopped;
        }
        const QString base = QString::fromLatin1(f.baseName);
        // A staged .TPL counts as in the way too, because copyIn could not stage over it.
        if (existsCaseBlind(folder, base + QStringLiteral(".TPL")) || existsCaseBlind(folder, base + QStringLiteral(".MDB"))) {
            say(QStringLiteral("THERE ARE DATABASE FILES ALREADY IN THE EXTENSION!? - THESE MUST BE MOVED OR DELETED"),
                QMessageBox::Critical);
            return AwardSetResult::Stopped;
        }
        if (copyIn(tpl, folder, f) != 0) {
            say(kCannotContinue, QMessageBox::Critical);
            return AwardSetResult::Stopped;
        }
    }

    // silent suppresses only the question and this success message; the failure messages still
    // show.
    if (!silent)
        say(QStringLiteral(" DATABASE AND EXTENSION IS READY") + kCr + QStringLiteral("SELECT ") + name
            + QStringLiteral(" DATABASE AND MAKE A LOG"));
    return AwardSetResult::Made;
}

bool ReplaceMissingAncillaries(const QString& folderName)
{
    // An empty name means the log has no award folder, which counts as success.
    if (folderName.isEmpty())
        return true;
    const QString folder = LogFolderPath(folderName);
    for (const AwardDatabaseFile& f : awardDatabaseSet()) {
        const QString tpl = templatePath(f);
        if (!QFileInfo(tpl).isFile())
            continue; // a missing template skips its file
        const QString base = QString::fromLatin1(f.baseName);
        // Drops a staged copy that an earlier copyIn left when it was cut short, so the staging
        // step can succeed.
        QFile::remove(folder + QLatin1Char('/') + base + QStringLiteral(".TPL"));
        if (existsCaseBlind(folder, base + QStringLiteral(".MDB")))
            continue;
        // The first failure ends the loop; files replaced before it stay in place.
        if (const int err = copyIn(tpl, folder, f)) {
            say(QString::number(err) + QStringLiteral("  ") + JetErrorText(err), QMessageBox::Critical);
            return false;
        }
    }
    return true;
}

} // namespace qv

/*
 * Builds the prefix manager's working copy. Any earlier pending-release file and its side files
 * are deleted first. When the live prefix database is missing, it is installed from the template.
 * The live file is then copied to the pending-release path. Each failing step returns its own
 * error text, and success returns "File Ready".
 */
#include "callsign/release/WorkingCopy.h"

#include "callsign/PrefixFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QFileInfo>

namespace qv {

QString prefixUpdateReportPath() { return ProgramFolder::path(QStringLiteral("PrefixUpdateReport.txt")); }

QString createPrefixTPL()
{
    QString status = QStringLiteral("File Not Ready");
    const QString copy = pendingReleasePath();
    if (QFileInfo::exists(copy)) {
        // The status of the delete is only kept locally; the text returned depends on the steps
        // below.
        status = QFile::remove(copy) ? QStringLiteral("tpl Deleted") : QStringLiteral("tpl Not Deleted: ") + QFile(copy).errorString();
        Database::removeSideFiles(copy);
    }
    QString live = livePrefixPath();
    if (!QFileInfo(live).isFile()) {
        if (!QFileInfo(prefixTemplatePath()).isFile())
            return QStringLiteral("Error: No prefix template found - re-install Quorvane");
        if (!installPrefixTemplate())
            return QStringLiteral("Error: Ctreating Prefix database  - re-install Quorvane");
        status = QStringLiteral("New Prefix Database created");
        // The live path is asked for again after the template is installed, rather than reusing
        // the value read before it.
        live = livePrefixPath();
    }
    if (!QFileInfo(live).isFile())
        return QStringLiteral("ERROR: Prefix.MDB not found");
    QString why;
    if (!Database::copyFile(live, copy, &why))
        return QStringLiteral("ERROR: File Copy Failed");
    if (!QFileInfo(copy).isFile())
        return QStringLiteral("ERROR: PrefixData.TPL NOT CREATED");
    Q_UNUSED(status);
    return QStringLiteral("File Ready");
}

} // namespace qv

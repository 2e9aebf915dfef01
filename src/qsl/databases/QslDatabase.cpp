/*
 * Finds the open log's QSL.MDB through the award register path and builds the message shown when
 * it is missing.
 */
#include "qsl/databases/QslDatabase.h"

#include "awards/AwardRegister.h"
#include "entry/EntryContext.h"
#include "platform/ProgramFolder.h"

namespace qv {

QString qslDatabasePath()
{
    // With no log open there is no path.
    if (logContext().LogFolderName.isEmpty())
        return {};
    return awardRegisterPath(QStringLiteral("QSL.MDB"));
}

QString qslDatabaseMissingText()
{
    return QStringLiteral("QSL.MDB database file not available in path ")
        + ProgramFolder::path(QStringLiteral("Logs/")) + logContext().LogFolderName;
}

} // namespace qv

#include "awards/AwardRegister.h"

#include "entry/EntryContext.h"
#include "logdb/LogLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/QvError.h"
#include "platform/db/JetErrors.h"

#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {
const QStringList kWorked = {"Country", "Callsign", "Date", "Band", "Mode", "Confirmed", "eConfirmed", "Code"};
}

QString awardRegisterPath(const QString& fileName)
{
    const QString folder = logContext().LogFolderName;
    if (folder.isEmpty())
        return QString();
    const QString path = ProgramFolder::findCaseInsensitive(LogFolderPath(folder), fileName);
    return QFileInfo(path).isFile() ? path : QString();
}

const RegisterLayout& dxccLayout()
{
    static const RegisterLayout l{"DXCC.MDB", "TPL/DXCC.TPL", "Worked", kWorked};
    return l;
}

const RegisterLayout& waeLayout()
{
    static const RegisterLayout l{"WAE.MDB", "TPL/WAE.TPL", "Worked", kWorked};
    return l;
}

const RegisterLayout& wazLayout()
{
    static const RegisterLayout l{"WAZ.MDB", "TPL/WAZ.TPL", "WAZWorked",
                                  {"Zone", "Callsign", "Date", "Band", "Mode", "Confirmed", "eConfirmed"}};
    return l;
}

bool hasLayout(Database& db, const RegisterLayout& layout)
{
    if (!db.tableExists(QString::fromLatin1(layout.table)))
        return false;
    const QStringList cols = db.columnNames(QString::fromLatin1(layout.table));
    if (cols.size() < layout.columns.size())
        return false;
    for (int i = 0; i < layout.columns.size(); ++i)
        if (cols.at(i).compare(layout.columns.at(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

DatabasePtr openAwardRegister(const QString& path, const RegisterLayout& layout)
{
    auto db = Database::open(path);
    if (hasLayout(*db, layout))
        return db;
    const QString table = QString::fromLatin1(layout.table);
    const bool empty = !db->tableExists(table)
        || db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + Database::quoteIdentifier(db->tableName(table)))
                   .toLongLong() == 0;
    const QString tpl = ProgramFolder::path(QString::fromLatin1(layout.templateName));
    if (!empty || !QFileInfo(tpl).isFile())
        throw QvError(JetError::TooFewParameters,
                      QStringLiteral("Too few parameters. The award register %1 has an older layout.")
                          .arg(QString::fromLatin1(layout.fileName)));
    db.reset();
    // The template goes in under a staging name first, so a failed copy keeps the old file.
    const QString staging = path + QStringLiteral(".new");
    QFile::remove(staging);
    Database::createFromTemplate(tpl, staging).reset();
    const bool removed = QFile::remove(path);
    // The old file's log and index would be replayed into the new one.
    if (removed)
        Database::removeSideFiles(path);
    if (!removed || !QFile::rename(staging, path)) {
        QFile::remove(staging);
        throw QvError(JetError::CouldNotOpen, QStringLiteral("The award register %1 could not be replaced.")
                                                  .arg(QString::fromLatin1(layout.fileName)));
    }
    return Database::open(path);
}

} // namespace qv

#include "awards/AwardRegister.h"

#include "awards/RegisterConnections.h"

#include "entry/EntryContext.h"
#include "logdb/LogLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/QvError.h"
#include "platform/db/JetErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <sys/stat.h>

namespace qv {

namespace {
const QStringList kWorked = {"Country", "Callsign", "Date", "Band", "Mode", "Confirmed", "eConfirmed", "Code"};

// A register found in its folder, kept while it is still there: every award
// update of every QSO asks for its register, and finding it afresh reads the
// folder (a whole listing when its name's letter case differs).
// No register is kept as none while the folder lists the same files: its
// modification time unchanged, and read a quarter of a second or more after
// the folder's last change (a change within the same tick of the file
// system's clock would keep the time).
struct FoundRegister {
    QString path;    // none: the folder has no such register
    QString exact;   // the name as asked for, when the file found is spelt otherwise
    QString dir;
    qint64 dirInode = 0;
    qint64 dirModified = 0;   // nanoseconds
};

struct FoundRegisters {
    QMutex lock;
    QHash<QString, FoundRegister> byName;
};

FoundRegisters& foundRegisters()
{
    static auto* found = new FoundRegisters;
    return *found;
}

bool nonEmptyFile(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool exists(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// The folder's identity and modification time; false when it cannot be read.
bool folderStamp(const QString& dir, qint64& inode, qint64& modified)
{
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    inode = qint64(st.st_ino);
    modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// Whether a kept answer is the one a search would give now.
bool stillSo(const FoundRegister& f)
{
    if (!f.path.isEmpty())
        return nonEmptyFile(f.path) && (f.exact.isEmpty() || !exists(f.exact));
    qint64 inode = 0, modified = 0;
    return folderStamp(f.dir, inode, modified) && inode == f.dirInode && modified == f.dirModified;
}

QString findRegister(const QString& dir, const QString& fileName)
{
    const QString path = ProgramFolder::findCaseInsensitive(dir, fileName);
    // An empty file is no register: when the folder also holds the register
    // under another spelling ("USER.MDB" empty beside "User.MDB"), that is the one.
    if (QFileInfo(path).isFile() && QFileInfo(path).size() == 0)
        for (const QString& entry : QDir(dir).entryList(QDir::Files | QDir::Hidden))
            if (entry.compare(fileName, Qt::CaseInsensitive) == 0 && QFileInfo(QDir(dir).filePath(entry)).size() > 0)
                return QDir(dir).filePath(entry);
    return QFileInfo(path).isFile() ? path : QString();
}
} // namespace

QString awardRegisterPath(const QString& fileName)
{
    const QString folder = logContext().LogFolderName;
    if (folder.isEmpty())
        return QString();
    FoundRegisters& found = foundRegisters();
    const QString key = ProgramFolder::root() + QChar(0x1f) + folder + QChar(0x1f) + fileName;
    {
        QMutexLocker hold(&found.lock);
        const auto it = found.byName.constFind(key);
        // The file found is still a register, and none has come under the
        // name asked for: a search would find it again.
        if (it != found.byName.constEnd() && stillSo(*it))
            return it->path;
    }
    const QString dir = LogFolderPath(folder);
    qint64 inode = 0, modified = 0;
    const bool stamped = folderStamp(dir, inode, modified);
    const QString path = findRegister(dir, fileName);
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000000;
    if (!path.isEmpty() && path == ProgramFolder::findCaseInsensitive(dir, fileName) && nonEmptyFile(path)) {
        const QString exact = dir + QLatin1Char('/') + fileName;
        QMutexLocker hold(&found.lock);
        found.byName.insert(key, FoundRegister{path, path == exact ? QString() : exact, dir, 0, 0});
    } else if (path.isEmpty() && stamped && now - modified > qint64(250) * 1000000) {
        QMutexLocker hold(&found.lock);
        found.byName.insert(key, FoundRegister{QString(), QString(), dir, inode, modified});
    } else {
        QMutexLocker hold(&found.lock);
        found.byName.remove(key);
    }
    return path;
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

const RegisterLayout* registerLayout(const QString& fileName)
{
    for (const RegisterLayout* l : {&dxccLayout(), &waeLayout(), &wazLayout()})
        if (fileName.compare(QLatin1String(l->fileName), Qt::CaseInsensitive) == 0)
            return l;
    return nullptr;
}

bool widenModeColumn(Database& db, const QString& tableName)
{
    if (!db.tableExists(tableName))
        return false;
    const QString table = db.tableName(tableName);
    int width = 0;
    for (const Database::Column& c : db.columns(table))
        if (c.name.compare(QLatin1String("Mode"), Qt::CaseInsensitive) == 0)
            width = c.width;
    if (width <= 0 || width >= RegisterModeWidth)
        return false;
    const QString create = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
                               .toString();
    static const QRegularExpression modeType(QStringLiteral("(\\bMode\"?\\s+)VARCHAR\\s*\\(\\s*\\d+\\s*\\)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString widened = create;
    widened.replace(modeType, QStringLiteral("\\1VARCHAR(%1)").arg(RegisterModeWidth));
    if (widened == create)
        return false;
    // The new table under a staging name, the rows copied with their rowids,
    // the old one dropped and the new one renamed, its indexes made again:
    // all or nothing.
    const QString staging = table + QStringLiteral("_widened");
    const qsizetype open = widened.indexOf(QLatin1Char('('));
    widened = QStringLiteral("CREATE TABLE ") + Database::quoteIdentifier(staging) + QLatin1Char(' ') + widened.mid(open);
    QStringList indexes;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
                              {table});
        while (q.next())
            indexes << q.value(0).toString();
    }
    QStringList cols;
    for (const QString& c : db.columnNames(table))
        cols << Database::quoteIdentifier(c);
    const QString list = cols.join(QStringLiteral(", "));
    Database::Transaction tx(db);
    db.exec(widened);
    db.exec(QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %2 FROM %3")
                .arg(Database::quoteIdentifier(staging), list, Database::quoteIdentifier(table)));
    db.exec(QStringLiteral("DROP TABLE %1").arg(Database::quoteIdentifier(table)));
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Database::quoteIdentifier(staging), Database::quoteIdentifier(table)));
    for (const QString& index : indexes)
        db.exec(index);
    tx.commit();
    return true;
}

DatabasePtr openAwardRegister(const QString& path, const RegisterLayout& layout)
{
    auto db = Database::open(path);
    if (hasLayout(*db, layout)) {
        // A register from before the wider Mode column takes the longest modes after this.
        widenModeColumn(*db, QString::fromLatin1(layout.table));
        return db;
    }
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

DatabasePtr keptAwardRegister(const QString& path, const RegisterLayout& layout)
{
    const QString table = QString::fromLatin1(layout.table);
    bool older = false;
    const auto prepare = [&](Database& db) {
        if (!hasLayout(db, layout)) {
            older = true;
            throw QvError(JetError::TooFewParameters,
                          QStringLiteral("Too few parameters. The award register %1 has an older layout.")
                              .arg(QString::fromLatin1(layout.fileName)));
        }
        // A register from before the wider Mode column takes the longest modes after this.
        widenModeColumn(db, table);
    };
    try {
        return RegisterConnections::forUpdate(path, prepare);
    } catch (const QvError&) {
        if (!older)
            throw;
    }
    // Replaced by its template when that loses nothing (else 3061 goes to the
    // caller); the new file is then the one kept.
    openAwardRegister(path, layout).reset();
    older = false;
    return RegisterConnections::forUpdate(path, prepare);
}

bool firstTellingOfDamage(const QString& path)
{
    static QSet<QString> told;
    const QFileInfo info(path);
    const QString file = info.absoluteFilePath() + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
        + QString::number(info.lastModified().toMSecsSinceEpoch());
    if (told.contains(file))
        return false;
    told.insert(file);
    return true;
}

QString registerDamagedWords(const QString& path)
{
    return QStringLiteral("the file ") + QDir::toNativeSeparators(path)
        + QStringLiteral(" is damaged: it cannot be read as a database. Repair it with File > Maintenance > "
                         "File Maintenance - REPAIR, or restore it from a back-up.");
}

QString registerCorruptText(const QString& name)
{
    return name.toUpper() + QStringLiteral(" DATABASE MAY BE CORRUPT - REPAIR\r\n"
                                           "Menu/File/Maintenance/File Maintenance - REPAIR");
}

} // namespace qv

#include "platform/db/Database.h"

#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/SingleValue.h"
#include "platform/db/SqliteErrors.h"
#include "platform/QvError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <sqlite3.h>

#include <sys/vfs.h>

#include <atomic>
#include <cmath>
#include <mutex>

namespace qv {

namespace {

std::atomic<int> busyTimeoutMs{5000};

// The connections of this process each file has open. SQLite folds a
// write-ahead log into its file, and removes it, when the last connection to
// the file closes; but a read-only connection cannot. When one is the last to
// go (the search page read the log after the entry window let it go), a
// writing connection is opened and closed in its place, so the file alone
// holds every commit once the program has let it go. Only a file the program
// had open for writing meanwhile is folded so, or one whose empty log and
// index only its readers made (a register in write-ahead mode that was only
// read); one it found with its log beside it and only read (a damaged log, a
// log on another installation's disk) is never written to.
struct OpenFile {
    int connections = 0;
    bool written = false;   // a read-write connection was among them
    bool sidesFound = true; // its write-ahead log or index was there at the first open
};

struct OpenFiles {
    std::mutex lock;
    QHash<QString, OpenFile> byPath;
};

OpenFiles& openFiles()
{
    static auto* files = new OpenFiles;   // outlives every connection closed at the process's end
    return *files;
}

bool hasSideFiles(const QString& path)
{
    return QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-shm"));
}

void countOpened(const QString& path, bool readOnly, bool sidesFound)
{
    OpenFiles& f = openFiles();
    std::lock_guard<std::mutex> hold(f.lock);
    const bool first = !f.byPath.contains(path);
    OpenFile& file = f.byPath[path];
    if (first)
        file.sidesFound = sidesFound;
    ++file.connections;
    file.written = file.written || !readOnly;
}

// True when the connection closed was the last of the file's, and the files
// SQLite keeps beside it are this program's to fold: one of the connections
// could write to it, or the readers made them (a register in write-ahead
// mode that was only read leaves an empty log and an index otherwise).
bool lastOfFoldableFile(const QString& path)
{
    OpenFiles& f = openFiles();
    std::lock_guard<std::mutex> hold(f.lock);
    auto it = f.byPath.find(path);
    if (it == f.byPath.end() || --it->connections > 0)
        return false;
    const bool written = it->written;
    const bool madeByReaders = !it->sidesFound && QFileInfo(path + QStringLiteral("-wal")).size() == 0;
    f.byPath.erase(it);
    return written || madeByReaders;
}

void foldWriteAheadLog(const QString& path)
{
    // An empty write-ahead log and its index go as well: a log read after the
    // program's last write (the search page's look-up of a call outlives the
    // entry window's connection at the quit) leaves both behind otherwise.
    if (!hasSideFiles(path))
        return;
    sqlite3* h = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // The log is read in (a statement), so that the close folds it.
    if (sqlite3_open_v2(name.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

QString nextConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("qv_db_%1").arg(++counter);
}

// SQLite's URI form of a path: the characters that mean something in a URI
// ("?", "#", "%", and anything outside ASCII) are percent-encoded.
QString sqliteUri(const QString& absolutePath, bool readOnly)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(absolutePath, "/"))
        + (readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw"));
}

QVariant literalDefault(const QVariant& declared)
{
    if (declared.isNull())
        return {};
    const QString s = declared.toString().trimmed();
    if (s.size() >= 2 && s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\'')))
        return s.mid(1, s.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    bool ok = false;
    const qlonglong i = s.toLongLong(&ok);
    if (ok)
        return i;
    const double d = s.toDouble(&ok);
    if (ok)
        return d;
    return {}; // NULL, CURRENT_TIMESTAMP, expressions: left to SQLite
}

int declaredWidth(const QString& type)
{
    static const QRegularExpression rx(QStringLiteral("^\\s*\\w*(CHAR|TEXT)\\w*\\s*\\(\\s*(\\d+)\\s*\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = rx.match(type);
    return m.hasMatch() ? m.captured(2).toInt() : 0;
}

QString baseType(const QString& type)
{
    QString t = type.trimmed().toUpper();
    const qsizetype paren = t.indexOf(QLatin1Char('('));
    if (paren >= 0)
        t.truncate(paren);
    return t.trimmed();
}

// A date typed as text, read as the engine reads one: month first when that
// makes a date, else day first (14/12/2026); nothing else.
QString storedDate(const QString& text)
{
    // The stored form itself needs no parsing (every QSO an import writes):
    // "yyyy-MM-dd" of a real day stands as it is.
    if (text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')) {
        auto digits = [&text](int from, int count) {
            int n = 0;
            for (int i = from; i < from + count; ++i) {
                const QChar c = text.at(i);
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return -1;
                n = n * 10 + (c.unicode() - '0');
            }
            return n;
        };
        const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
        if (y > 0 && m > 0 && d > 0 && QDate::isValid(y, m, d))
            return text;
    }
    bool hasDate = true, hasTime = false;
    if (auto dt = jet::parseDate(text, false, &hasDate, &hasTime))
        return jet::dateText(*dt, hasDate, hasTime);
    for (const char* f : {"d/M/yyyy", "d-M-yyyy"}) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(f));
        if (d.isValid())
            return jet::dateText(QDateTime(d, QTime(0, 0)), true, false);
    }
    for (const char* f : {"d/M/yyyy H:mm:ss", "d/M/yyyy H:mm"}) {
        const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(f));
        if (dt.isValid())
            return jet::dateText(dt, true, true);
    }
    throwJetError(JetError::ConversionError);
}

// The file at path, or the one file of its folder whose name differs from
// it only in letter case; path itself when there is none.
QString existingSpelling(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() || !info.dir().exists())
        return path;
    const QString name = info.fileName();
    for (const QString& entry : info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return info.dir().filePath(entry);
    return path;
}

} // namespace

struct Database::Impl {
    QString path;
    bool readOnly = false;
    QString connectionName;
    QSqlDatabase db;
    sqlite3* handle = nullptr;
    bool counted = false;

    ~Impl()
    {
        if (db.isValid()) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
        }
        if (counted && lastOfFoldableFile(path) && readOnly)
            foldWriteAheadLog(path);
    }
};

Database::Database() : d(std::make_unique<Impl>()) {}

Database::~Database() = default;

std::shared_ptr<Database> Database::open(const QString& given, Mode mode)
{
    // The program's files keep the letter case they were shipped or made
    // with: "USER.MDB" opens an existing "User.MDB" rather than failing.
    const QString path = existingSpelling(given);
    const QFileInfo info(path);
    if (!info.dir().exists())
        throwJetError(JetError::NotValidPath, QDir::toNativeSeparators(info.absolutePath()));
    if (!info.exists())
        throwJetError(JetError::FileNotFound, path);
    if (!info.isFile())
        throwJetError(JetError::CouldNotOpen, path);
    // SQLite takes an empty file for an empty database; Jet never did.
    if (info.size() == 0)
        throwJetError(JetError::UnrecognizedFormat, path);

    std::shared_ptr<Database> self(new Database);
    Impl& d = *self->d;
    d.path = info.absoluteFilePath();
    d.readOnly = mode == Mode::ReadOnly;
    d.connectionName = nextConnectionName();
    d.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d.connectionName);
    d.db.setDatabaseName(sqliteUri(d.path, d.readOnly));
    QString options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs.load());
    if (d.readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    d.db.setConnectOptions(options);
    const bool sidesFound = hasSideFiles(d.path);
    if (!d.db.open())
        throwJetError(JetError::CouldNotOpen, path);

    const QVariant h = d.db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throwJetError(JetError::CouldNotOpen, path);
    d.handle = *static_cast<sqlite3* const*>(h.constData());
    jet::registerFunctions(d.handle);

    // SQLite reads the file only now: a file that is no database fails here.
    const int rc = sqlite3_exec(d.handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(d.handle) & 0xff;
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            throwJetError(JetError::UnrecognizedFormat, path);
        throwJetError(JetError::CouldNotOpen, path);
    }
    countOpened(d.path, d.readOnly, sidesFound);
    d.counted = true;
    return self;
}

std::shared_ptr<Database> Database::createFromTemplate(const QString& templatePath, const QString& path)
{
    const QFileInfo source(templatePath);
    if (!source.isFile())
        throwJetError(JetError::FileNotFound, templatePath);
    const QFileInfo target(path);
    if (target.exists())
        throw QvError(JetError::VbFileExists, JetErrorText(JetError::VbFileExists));
    if (!target.dir().exists())
        throw QvError(JetError::VbPathNotFound, JetErrorText(JetError::VbPathNotFound));
    removeSideFiles(path);
    if (!QFile::copy(templatePath, path))
        throw QvError(JetError::VbPermissionDenied, JetErrorText(JetError::VbPermissionDenied));
    // A template may come from a read-only seed; the copy is the user's.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner);
    try {
        return open(path);
    } catch (const QvError&) {
        QFile::remove(path); // no half-made database is left behind
        throw;
    }
}

void Database::setBusyTimeout(int milliseconds) { busyTimeoutMs = std::max(0, milliseconds); }
int Database::busyTimeout() { return busyTimeoutMs; }

QString Database::path() const { return d->path; }
bool Database::readOnly() const { return d->readOnly; }
QSqlDatabase& Database::connection() { return d->db; }
sqlite3* Database::handle() const { return d->handle; }
qint64 Database::totalChanges() const { return sqlite3_total_changes64(d->handle); }
qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(d->handle); }

QSqlQuery Database::exec(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(d->db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throwSqlError(q.lastError(), d->path);
    for (const QVariant& v : binds)
        q.addBindValue(toStorage(v));
    if (!q.exec())
        throwSqlError(q.lastError(), d->path);
    return q;
}

QVariant Database::scalar(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = exec(sql, binds);
    QVariant v;
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

QStringList Database::tableNames() const
{
    QStringList names;
    QSqlQuery q(d->db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")))
        throwSqlError(q.lastError(), d->path);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

bool Database::tableExists(const QString& name) const
{
    return tableNames().contains(name, Qt::CaseInsensitive);
}

QString Database::tableName(const QString& name) const
{
    for (const QString& t : tableNames())
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    throwJetError(JetError::TableNotFound, name);
}

QList<Database::Column> Database::columns(const QString& table) const
{
    const QString stored = tableName(table);
    QSqlQuery q(d->db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"));
    q.addBindValue(stored);
    if (!q.exec())
        throwSqlError(q.lastError(), d->path);
    QList<Column> cols;
    while (q.next()) {
        Column c;
        c.name = q.value(0).toString();
        c.type = q.value(1).toString();
        c.width = declaredWidth(c.type);
        c.notNull = q.value(2).toInt() != 0;
        c.defaultValue = literalDefault(q.value(3));
        c.primaryKey = q.value(4).toInt() != 0;
        cols << c;
    }
    return cols;
}

QStringList Database::columnNames(const QString& table) const
{
    QStringList names;
    for (const Column& c : columns(table))
        names << c.name;
    return names;
}

int Database::columnWidth(const QString& table, const QString& column) const
{
    for (const Column& c : columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.width;
    throwJetError(JetError::ItemNotFound);
}

bool Database::Column::isSingle() const
{
    const QString t = baseType(type);
    return t == QLatin1String("SINGLE") || t == QLatin1String("FLOAT");
}

bool Database::Column::isNumber() const
{
    static const QStringList numbers{QStringLiteral("INTEGER"), QStringLiteral("INT"), QStringLiteral("LONG"),
        QStringLiteral("SHORT"), QStringLiteral("BYTE"), QStringLiteral("SMALLINT"), QStringLiteral("TINYINT"),
        QStringLiteral("BIGINT"), QStringLiteral("COUNTER"), QStringLiteral("SINGLE"), QStringLiteral("FLOAT"),
        QStringLiteral("DOUBLE"), QStringLiteral("REAL"), QStringLiteral("NUMERIC"), QStringLiteral("DECIMAL"),
        QStringLiteral("CURRENCY"), QStringLiteral("MONEY")};
    return numbers.contains(baseType(type));
}

bool Database::Column::isWholeNumber() const
{
    static const QStringList whole{QStringLiteral("INTEGER"), QStringLiteral("INT"), QStringLiteral("LONG"),
        QStringLiteral("SHORT"), QStringLiteral("BYTE"), QStringLiteral("SMALLINT"), QStringLiteral("TINYINT"),
        QStringLiteral("BIGINT"), QStringLiteral("COUNTER")};
    return whole.contains(baseType(type));
}

bool Database::Column::isDate() const
{
    const QString t = baseType(type);
    return t == QLatin1String("DATETIME") || t == QLatin1String("DATE") || t == QLatin1String("TIMESTAMP");
}

bool Database::Column::isYesNo() const
{
    const QString t = baseType(type);
    return t == QLatin1String("YESNO") || t == QLatin1String("BIT") || t == QLatin1String("BOOL")
        || t == QLatin1String("BOOLEAN");
}

QVariant Database::toStorage(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return qlonglong(value.toBool() ? -1 : 0);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Float:
        return singleValue(value.toFloat());
    case QMetaType::Double:
        return boundDouble(value.toDouble());
    default:
        return value;
    }
}

QVariant Database::storageValue(const Column& column, const QVariant& value)
{
    QVariant v = toStorage(value);
    if (v.isNull())
        return v;
    if (column.width > 0 && v.typeId() != QMetaType::QByteArray && v.toString().size() > column.width)
        throwJetError(JetError::FieldTooSmall);
    // Text for a Number or Date field must read as one; what does not is refused
    // before anything is written ("fourteen" is no band, 31/02 no day).
    if (v.typeId() == QMetaType::QString && (column.isNumber() || column.isDate())) {
        const QString text = v.toString().trimmed();
        if (text.isEmpty())
            return {};
        if (column.isNumber()) {
            bool ok = false;
            double d = QLocale::c().toDouble(text, &ok);
            if (!ok)
                d = QLocale::system().toDouble(text, &ok);
            if (!ok)
                throwJetError(JetError::ConversionError);
            v = column.isWholeNumber() ? QVariant(qlonglong(std::llround(d))) : QVariant(d);
        } else {
            v = storedDate(text);
        }
    }
    const bool numeric = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
        || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::ULongLong;
    if (column.isSingle() && numeric)
        return singleValue(v.toDouble());
    if (column.isYesNo() && numeric)
        return qlonglong(v.toDouble() != 0 ? -1 : 0);
    return v;
}

void Database::attach(const QString& path, const QString& alias)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(alias).hasMatch())
        throwJetError(JetError::SyntaxError, alias);
    const QFileInfo info(path);
    if (!info.isFile())
        throwJetError(JetError::FileNotFound, path);
    // The URI form keeps ATTACH from making a file that is not there.
    exec(QStringLiteral("ATTACH DATABASE ? AS ") + quoteIdentifier(alias),
         {sqliteUri(info.absoluteFilePath(), d->readOnly)});
}

void Database::detach(const QString& alias)
{
    exec(QStringLiteral("DETACH DATABASE ") + quoteIdentifier(alias));
}

// File systems whose shared memory a write-ahead log can rely on (the log's
// index is a memory-mapped file shared by every connection).
bool Database::writeAheadLogFits(const QString& path)
{
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:       // ext2, ext3, ext4
    case 0x58465342UL:   // xfs
    case 0x9123683EUL:   // btrfs
    case 0x01021994UL:   // tmpfs
    case 0x794C7630UL:   // overlayfs
    case 0x2FC12FC1UL:   // zfs
    case 0xF2F52010UL:   // f2fs
    case 0x3153464AUL:   // jfs
    case 0x52654973UL:   // reiserfs
        return true;
    default:
        return false;   // nfs, cifs/smb, fuse and the unknown: keep the journal
    }
}

bool Database::useWriteAheadLog()
{
    if (d->readOnly || !writeAheadLogFits(d->path))
        return false;
    // FULL is what makes a write-ahead commit durable; it is set before the
    // switch so no commit is made without it.
    if (sqlite3_exec(d->handle, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d->handle, "PRAGMA journal_mode = WAL", -1, &st, nullptr) != SQLITE_OK)
        return false;
    bool on = false;
    if (sqlite3_step(st) == SQLITE_ROW) {
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        on = mode && qstricmp(mode, "wal") == 0;
    }
    sqlite3_finalize(st);
    return on;
}

void Database::checkWriteLockFree()
{
    if (d->readOnly)
        return;
    const int rc = sqlite3_exec(d->handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_exec(d->handle, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throwSqliteError(rc, QString::fromUtf8(sqlite3_errmsg(d->handle)), d->path);
}

bool Database::copyTo(const QString& target, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (QFileInfo::exists(target))
        return fail(JetErrorText(JetError::VbFileExists));
    sqlite3* out = nullptr;
    const QByteArray name = QFile::encodeName(target);
    if (sqlite3_open_v2(name.constData(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(out));
        sqlite3_close(out);
        QFile::remove(target);
        return fail(why);
    }
    sqlite3_backup* b = sqlite3_backup_init(out, "main", d->handle, "main");
    int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(out);
    if (b)
        sqlite3_backup_finish(b);
    QString why;
    if (rc != SQLITE_DONE)
        why = QString::fromUtf8(sqlite3_errmsg(out));
    // The copy stands on its own: its pages are folded in and no log is left beside it.
    if (rc == SQLITE_DONE && sqlite3_exec(out, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        why = QString::fromUtf8(sqlite3_errmsg(out));
    if (sqlite3_close(out) != SQLITE_OK && why.isEmpty())
        why = QStringLiteral("the copy could not be closed");
    if (!why.isEmpty()) {
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
        QFile::remove(target + QStringLiteral("-wal"));
        QFile::remove(target + QStringLiteral("-shm"));
        return fail(why);
    }
    return true;
}

bool Database::isDatabaseFile(const QString& path)
{
    // A file this process holds open as a database is one, and its bytes are
    // never read here: closing a descriptor of our own on it would drop every
    // lock the program's connections hold on it (see copyFile).
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    {
        OpenFiles& files = openFiles();
        std::lock_guard<std::mutex> hold(files.lock);
        for (auto it = files.byPath.cbegin(); it != files.byPath.cend(); ++it)
            if (QFileInfo(it.key()).canonicalFilePath() == canonical)
                return true;
    }
    static const QByteArray header("SQLite format 3\0", 16);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(header.size()) == header;
}

bool Database::copyFile(const QString& source, const QString& target, QString* error)
{
    // SQLite is asked first, not the file's bytes: closing a descriptor of our
    // own on a file drops every lock this process holds on it, and a database
    // the program has open in write-ahead mode then has its log folded and
    // removed by the next reader outside, while its connection writes on into
    // the removed log.
    std::shared_ptr<Database> db;
    try {
        db = open(source, Mode::ReadOnly);
    } catch (const QvError&) {
        // No database, damaged or locked: its bytes are still worth a copy.
    }
    if (db)
        return db->copyTo(target, error);
    if (QFileInfo::exists(target)) {
        if (error)
            *error = JetErrorText(JetError::VbFileExists);
        return false;
    }
    QFile in(source);
    if (in.copy(target))
        return true;
    if (error)
        *error = in.errorString();
    return false;
}

void Database::removeSideFiles(const QString& path)
{
    for (const char* side : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(side));
}

Database::Transaction::Transaction(Database& db) : db_(db)
{
    db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Database::Transaction::~Transaction()
{
    if (open_) // a failure on the way: the old data stays
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Transaction::commit()
{
    db_.exec(QStringLiteral("COMMIT"));
    open_ = false;
}

QString Database::quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace qv

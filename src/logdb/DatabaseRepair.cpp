#include "logdb/DatabaseRepair.h"

#include "logdb/DamagedRead.h"

#include "platform/Clock.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <algorithm>

namespace qv {

namespace {

// The engine's verdict on a file, "ok" when sound; throws when it cannot be read at all.
QString integrityOf(const QString& path)
{
    auto db = Database::open(path, Database::Mode::ReadOnly);
    QSqlQuery q = db->exec(QStringLiteral("PRAGMA integrity_check"));
    QStringList lines;
    while (q.next())
        lines << q.value(0).toString();
    return lines.join(QLatin1Char('\n'));
}

// The tables the damaged file still names, when its schema can be read.
QSet<QString> tablesNamed(const QString& path)
{
    QSet<QString> names;
    try {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        for (const QString& t : db->tableNames())
            names.insert(t.toLower());
    } catch (const QvError&) {
        // A schema that cannot be read names nothing; the recovery must then hold some table.
    }
    return names;
}

// The rows of every table of a file; a table that cannot be counted (its
// tree damaged) gives -1, and its highest row number where that can be read.
QList<RepairOutcome::TableRows> repairRowCounts(const QString& path)
{
    QList<RepairOutcome::TableRows> out;
    try {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        for (const QString& t : db->tableNames()) {
            RepairOutcome::TableRows r;
            r.table = t;
            const QString quoted = Database::quoteIdentifier(t);
            try {
                r.before = db->scalar(QStringLiteral("SELECT count(*) FROM ") + quoted).toLongLong();
            } catch (const QvError&) {
                try {
                    const QVariant top = db->scalar(QStringLiteral("SELECT max(rowid) FROM ") + quoted);
                    if (top.isValid() && !top.isNull())
                        r.highest = top.toLongLong();
                } catch (const QvError&) {
                }
                // A tree too damaged for that still leaves the number the
                // table's counter last gave out.
                if (r.highest < 0)
                    try {
                        const QVariant top = db->scalar(
                            QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {t});
                        if (top.isValid() && !top.isNull())
                            r.highest = top.toLongLong();
                    } catch (const QvError&) {
                    }
            }
            out << r;
        }
    } catch (const QvError&) {
        // Nothing of the damaged file could be counted.
    }
    return out;
}

// Side files left empty beside a file nobody has open: an empty write-ahead
// log holds nothing, and its index is of no use without it.
void dropEmptySideFiles(const QString& path)
{
    const QFileInfo wal(path + QStringLiteral("-wal"));
    if (wal.exists() && wal.size() > 0)
        return;
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    const QFileInfo journal(path + QStringLiteral("-journal"));
    if (journal.exists() && journal.size() == 0)
        QFile::remove(journal.filePath());
}

RepairOutcome failed(int number, const QString& description)
{
    RepairOutcome r;
    r.errorNumber = number;
    r.description = description;
    return r;
}

// Runs the sqlite3 shell; false with the reason when it could not run or failed.
bool runShell(const QStringList& args, const QByteArray& input, QByteArray* output, QString* why)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), args);
    if (!p.waitForStarted(10000)) {
        *why = QStringLiteral("sqlite3 cannot be run: ") + p.errorString();
        return false;
    }
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    QByteArray out;
    while (!p.waitForFinished(100))
        out += p.readAllStandardOutput();
    out += p.readAllStandardOutput();
    const QByteArray err = p.readAllStandardError();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = QStringLiteral("sqlite3 failed: ") + QString::fromLocal8Bit(err).trimmed();
        return false;
    }
    if (output)
        *output = out;
    return true;
}

// Where the damaged file's list of tables cannot be read, the sqlite3 shell's
// recovery finds what it can page by page; rows that lost their table land in
// a table the program does not list as a log.
bool recoverWithShell(const QString& path, const QString& rebuilt, QString* why)
{
    QFile::remove(rebuilt);
    Database::removeSideFiles(rebuilt);
    QByteArray sql;
    if (!runShell({QStringLiteral("-readonly"), path, QStringLiteral(".recover --lost-and-found MSysRecovered")}, {},
                  &sql, why)) {
        // Where the shell's recovery is not available, its dump reads every
        // table it can and rebuilds the indexes.
        if (!runShell({QStringLiteral("-readonly"), path, QStringLiteral(".dump")}, {}, &sql, why))
            return false;
        static const QByteArray kGaveUp = "ROLLBACK; -- due to errors";
        const int at = sql.lastIndexOf(kGaveUp);
        if (at >= 0)
            sql.replace(at, kGaveUp.size(), "COMMIT;");
    }
    return runShell({rebuilt}, sql, nullptr, why);
}

} // namespace

RepairOutcome RepairDatabase(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return failed(JetError::FileNotFound, JetErrorText(JetError::FileNotFound, path));

    QString verdict;
    bool readableHeader = true;
    try {
        verdict = integrityOf(path);
        if (verdict == QLatin1String("ok")) {
            RepairOutcome r;
            r.kind = RepairOutcome::Kind::Sound;
            return r;
        }
    } catch (const QvError& e) {
        if (int(e.number()) != JetError::UnrecognizedFormat)
            return failed(int(e.number()), e.description());
        verdict = e.description();
        readableHeader = false;
    }

    // A file another program is writing is left to it (a file whose header is
    // gone cannot be opened by anyone).
    if (readableHeader)
        try {
            auto db = Database::open(path);
            db->exec(QStringLiteral("BEGIN IMMEDIATE"));
            db->exec(QStringLiteral("ROLLBACK"));
        } catch (const QvError& e) {
            if (int(e.number()) == JetError::RecordLocked || int(e.number()) == JetError::CouldNotOpen)
                return failed(int(e.number()),
                              e.description() + QStringLiteral(" (the file is in use by another program)"));
        }

    // What the damaged file still holds, counted before anything moves.
    const QList<RepairOutcome::TableRows> before = repairRowCounts(path);

    const QString stamp = Clock::nowLocal().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString rebuilt = path + QStringLiteral(".recovered-") + stamp;
    const QString kept = path + QStringLiteral(".damaged-") + stamp;
    QFile::remove(rebuilt);
    Database::removeSideFiles(rebuilt);

    // What can still be read goes into a new file, read around the damage.
    QString why;
    const DamagedRead read = ReadAroundDamage(path, rebuilt);
    if (!read.done && !recoverWithShell(path, rebuilt, &why)) {
        QFile::remove(rebuilt);
        return failed(JetError::UnrecognizedFormat, verdict + QLatin1Char('\n') + read.why + QLatin1Char('\n') + why);
    }
    // The new file must be sound and hold the damaged file's tables.
    try {
        if (integrityOf(rebuilt) != QLatin1String("ok"))
            throw QvError(JetError::UnrecognizedFormat, QStringLiteral("the recovered file is damaged too"));
        const QSet<QString> before = tablesNamed(path);
        const QSet<QString> after = tablesNamed(rebuilt);
        QSet<QString> missing = before;
        missing.subtract(after);
        if (!missing.isEmpty() || after.isEmpty())
            throw QvError(JetError::UnrecognizedFormat, QStringLiteral("the recovered file lacks tables of the damaged one"));
    } catch (const QvError& e) {
        QFile::remove(rebuilt);
        Database::removeSideFiles(rebuilt);
        return failed(int(e.number()), verdict + QLatin1Char('\n') + e.description());
    }
    // The rows of the new file, told against the damaged file's.
    QList<RepairOutcome::TableRows> tables;
    qint64 unplaced = 0;
    for (const DamagedRead::Table& t : read.tables)
        tables << RepairOutcome::TableRows{t.table, t.kept, t.before, t.before >= 0 ? -1 : t.highest, t.unread};
    for (RepairOutcome::TableRows r : read.done ? QList<RepairOutcome::TableRows>() : repairRowCounts(rebuilt)) {
        r.kept = std::max<qint64>(0, r.before);
        r.before = -1;
        if (r.table.compare(QLatin1String("MSysRecovered"), Qt::CaseInsensitive) == 0) {
            unplaced = r.kept;
            continue;
        }
        for (const RepairOutcome::TableRows& b : before)
            if (b.table.compare(r.table, Qt::CaseInsensitive) == 0) {
                r.before = b.before;
                r.highest = b.highest;
            }
        tables << r;
    }
    Database::removeSideFiles(rebuilt);

    // The damaged file and its write-ahead log move aside together, so nothing
    // of it is replayed into the new one.
    if (!QFile::rename(path, kept)) {
        QFile::remove(rebuilt);
        return failed(JetError::VbPermissionDenied, path + QStringLiteral(" cannot be renamed"));
    }
    for (const char* side : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(path + QLatin1String(side)))
            QFile::rename(path + QLatin1String(side), kept + QLatin1String(side));
    if (!QFile::rename(rebuilt, path)) {
        QFile::rename(kept, path);
        QFile::remove(rebuilt);
        return failed(JetError::VbPermissionDenied, path + QStringLiteral(" cannot be replaced"));
    }
    dropEmptySideFiles(kept);
    RepairOutcome r;
    r.kind = RepairOutcome::Kind::Repaired;
    r.keptAs = kept;
    r.tables = tables;
    r.unplaced = unplaced;
    return r;
}

QStringList RepairRowLines(const RepairOutcome& r)
{
    QStringList lines;
    for (const RepairOutcome::TableRows& t : r.tables) {
        QString line = t.table + QStringLiteral(": ") + QString::number(t.kept);
        if (t.before >= 0) {
            line += QStringLiteral(" of ") + QString::number(t.before) + QStringLiteral(" rows kept");
            if (t.before > t.kept)
                line += QStringLiteral(", ") + QString::number(t.before - t.kept) + QStringLiteral(" lost");
        } else if (t.unread >= 0) {
            line += QStringLiteral(" kept, up to ") + QString::number(t.unread)
                + QStringLiteral(" lost (the damaged table could not be counted; ") + QString::number(t.unread)
                + QStringLiteral(" of its row numbers up to ") + QString::number(t.highest)
                + QStringLiteral(" could not be read)");
        } else if (t.highest > 0) {
            // Rows are numbered from 1: the damaged table held at most its
            // highest row number of them.
            line += QStringLiteral(" kept, up to ") + QString::number(std::max<qint64>(0, t.highest - t.kept))
                + QStringLiteral(" lost (the damaged table could not be counted; its highest row number was ")
                + QString::number(t.highest) + QLatin1Char(')');
        } else {
            line += QStringLiteral(" rows kept; the damaged table could not be counted");
        }
        lines << line;
    }
    if (r.unplaced > 0)
        lines << QString::number(r.unplaced)
                + QStringLiteral(" rows whose table could not be told are kept in the table MSysRecovered");
    return lines;
}

std::optional<qint64> TableRowCount(const QString& path, const QString& table)
{
    try {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        const QVariant n = db->scalar(QStringLiteral("SELECT count(*) FROM ") + Database::quoteIdentifier(db->tableName(table)));
        if (n.isValid())
            return n.toLongLong();
    } catch (const QvError&) {
        // A file or table that cannot be read has no count to tell.
    }
    return std::nullopt;
}

} // namespace qv

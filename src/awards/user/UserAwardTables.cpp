/*
 * Reads and changes the award tables of a user award register, a database file opened through
 * Database. tablesOf lists a file's award tables. Every other function resolves names through
 * listedTable, so a name that does not match an existing table raises instead of reaching SQL.
 * Adding a table copies its definition and rows from the template through an attached database.
 * Refreshing matches template rows to log rows by the first field and copies in the reference
 * columns. The five QSO fields are never copied.
 */
#include "awards/user/UserAwardTables.h"

#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "settings/ErrorTrap.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

namespace {

bool isAwardTable(const QString& name)
{
    // Names starting with "MSys" and the Configure table are bookkeeping, not awards; both tests
    // ignore case.
    return !name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)
        && name.compare(QLatin1String("Configure"), Qt::CaseInsensitive) != 0;
}

QStringList tablesOf(Database& db)
{
    QStringList out;
    // Ordering by rowid keeps the order in which the tables were listed in sqlite_master, which is
    // the file's own order.
    QSqlQuery q = db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (q.next())
        if (isAwardTable(q.value(0).toString()) && !q.value(0).toString().startsWith(QLatin1String("sqlite_")))
            out << q.value(0).toString();
    return out;
}

// The stored name of a table the register lists itself; raises when it has none such.
QString listedTable(Database& db, const QString& table)
{
    // Returns the stored spelling of the name, so "wab" resolves to "WAB" when that is how the
    // table was created.
    for (const QString& t : tablesOf(db))
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    throw QvError(JetError::TableNotFound, QStringLiteral("No table ") + table);
}

// Fields that hold the user's own QSO data; a refresh from the template never writes to these.
const QStringList kQsoFields = {"Callsign", "Date", "Band", "Mode", "Confirmed"};

} // namespace

QStringList userAwardTables(const QString& path)
{
    // A missing file gives an empty list instead of an error from opening it.
    if (!QFileInfo(path).isFile())
        return {};
    auto db = Database::open(path, Database::Mode::ReadOnly);
    return tablesOf(*db);
}

QStringList AddUserTables(const QString& userDbPath)
{
    QStringList tables;
    ErrorTrap trap(QStringLiteral("Sub_AddUserTables"));
    trap.run([&] {
        if (!QFileInfo(userDbPath).isFile())
            return;
        auto db = Database::open(userDbPath);
        // Only the first 30 award tables are kept. The same list fills Configure and is returned.
        tables = tablesOf(*db).mid(0, 30);
        // An existing Configure table is left as it is, so the rows and settings a user has saved
        // survive.
        if (!db->tableExists(QStringLiteral("Configure"))) {
            Database::Transaction t(*db);
            db->exec(QStringLiteral("CREATE TABLE Configure (Table_Name VARCHAR(50), Compare_Field VARCHAR(50),"
                                    " Compare_Criteria VARCHAR(255), Allow_Checking YESNO DEFAULT 0)"));
            for (const QString& table : tables)
                db->exec(QStringLiteral("INSERT INTO Configure (Table_Name, Compare_Field, Compare_Criteria, Allow_Checking)"
                                        " VALUES (?, '', '', 0)"),
                         {table});
            t.commit();
        }
    });
    return tables;
}

void addUserTableFromTemplate(const QString& userDbPath, const QString& templatePath, const QString& table)
{
    auto db = Database::open(userDbPath);
    const QString name = listedTable(*Database::open(templatePath, Database::Mode::ReadOnly), table);
    // Raises TableExists on a match that ignores case, so a template "WAB" is not added beside a
    // log "wab".
    for (const QString& t : tablesOf(*db))
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            throw QvError(JetError::TableExists, QStringLiteral("Table ") + name + QStringLiteral(" already exists"));
    // The template is reached by its file, never made by the attaching; its
    // table's own definition (types and widths) is made again in the log's register.
    db->attach(templatePath, QStringLiteral("tpl"));
    // The guard is declared before the transaction, so it is destroyed after it. The commit or
    // rollback therefore finishes before DETACH runs, which SQLite refuses inside a transaction.
    // The guard runs on a throw as well.
    const auto detach = qScopeGuard([&] { db->exec(QStringLiteral("DETACH tpl")); });
    const QString create = db->scalar(QStringLiteral("SELECT sql FROM tpl.sqlite_master WHERE type = 'table' AND name = ?"),
                                      {name})
                               .toString();
    // The text from the first "(" onward holds the column definitions. "CREATE TABLE WAB (Square
    // VARCHAR(4), ...)" becomes "CREATE TABLE main."WAB" (Square VARCHAR(4), ...)".
    const qsizetype open = create.indexOf(QLatin1Char('('));
    if (open < 0)
        throw QvError(JetError::TableNotFound, QStringLiteral("No table ") + name);
    Database::Transaction t(*db);
    db->exec(QStringLiteral("CREATE TABLE main.%1 ").arg(Database::quoteIdentifier(name)) + create.mid(open));
    // SELECT * copies the template's rows by column position into the table just built from the
    // same definition.
    db->exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM tpl.%1").arg(Database::quoteIdentifier(name)));
    t.commit();
}

void dropUserTable(const QString& userDbPath, const QString& table)
{
    auto db = Database::open(userDbPath);
    const QString name = listedTable(*db, table);
    db->exec(QStringLiteral("DROP TABLE %1").arg(Database::quoteIdentifier(name)));
}

UserTableRefresh refreshUserTable(const QString& userDbPath, const QString& templatePath, const QString& table)
{
    UserTableRefresh r;
    auto db = Database::open(userDbPath);
    auto tpl = Database::open(templatePath, Database::Mode::ReadOnly);
    const QString mine = listedTable(*db, table);
    const QString theirs = listedTable(*tpl, table);
    const QStringList myFields = db->columnNames(mine);
    const QStringList tplFields = tpl->columnNames(theirs);
    // Fields are paired by position, not by name, and only up to the shorter of the two column
    // lists.
    const int n = int(qMin(myFields.size(), tplFields.size()));
    const QString myKey = Database::quoteIdentifier(myFields.value(0));
    const QString quoted = Database::quoteIdentifier(mine);
    QSqlQuery rows = tpl->exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                   .arg(Database::quoteIdentifier(theirs), Database::quoteIdentifier(tplFields.value(0))));
    Database::Transaction t(*db);
    while (rows.next()) {
        ++r.checked;
        // The first template column is the match key. Rows with an empty key are counted as
        // checked but are otherwise skipped.
        const QVariant key = rows.value(0);
        if (key.toString().isEmpty())
            continue;
        // rowid comes first, so column i of the log row is read at i + 1 while the template row is
        // read at i.
        QSqlQuery found = db->exec(QStringLiteral("SELECT rowid, * FROM %1 WHERE jet_like(%2, ?) LIMIT 1").arg(quoted, myKey),
                                   {key.toString()});
        if (!found.next()) {
            QStringList cols;
            QVariantList binds;
            for (int i = 0; i < n; ++i) {
                if (kQsoFields.contains(myFields.at(i), Qt::CaseInsensitive))
                    continue;
                cols << Database::quoteIdentifier(myFields.at(i));
                binds << rows.value(i);
            }
            // Builds one "?" for each column kept. For three reference columns the text is "VALUES
            // (?, ?, ?)". The QSO fields of a new row are left at their defaults.
            db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                         .arg(quoted, cols.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(int(cols.size()) - 1)),
                     binds);
            ++r.added;
            continue;
        }
        bool changed = false;
        bool same = false;
        for (int i = 0; i < n; ++i) {
            if (kQsoFields.contains(myFields.at(i), Qt::CaseInsensitive))
                continue;
            // Values are compared as text, ignoring case. A row counts as unchanged when at least
            // one compared field already matched, and as updated when at least one field was
            // rewritten. A single row can therefore count as both.
            if (found.value(i + 1).toString().compare(rows.value(i).toString(), Qt::CaseInsensitive) == 0) {
                same = true;
                continue;
            }
            db->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(quoted, Database::quoteIdentifier(myFields.at(i))),
                     {rows.value(i), found.value(0)});
            changed = true;
        }
        r.updated += changed ? 1 : 0;
        r.unchanged += same ? 1 : 0;
    }
    t.commit();
    return r;
}

} // namespace qv

/*
 * Replaces reference tables of a working database with those of a shipped database file, and
 * drives the DXCC and IOTA updates of the open log. referenceFileFault vets the shipped file
 * first. takeInReference then builds a plan for every table (a CREATE from the shipped columns, an
 * INSERT ... SELECT, and the indexes to make again) on a separate read-only connection. After that
 * it attaches the shipped file as "shipped" and runs all the plans in one transaction, committed
 * only at the end. DXCCUpdater2 and IOTAUpdater2 find the two files in the open log's award folder
 * and the program folder, and turn a QvError into an error-log entry and the caller's failure
 * text.
 */
#include "logdb/ReferenceIntake.h"

#include "logdb/LogLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

namespace qv {

namespace {

// A declared column type as the shipped file gives it, taken over only when it
// is a plain type name with an optional width: "VARCHAR(30)", "INTEGER",
// "SINGLE". Anything else (a file made to carry SQL) gives no type.
QString plainType(const QString& declared)
{
    // One to 30 letters and spaces, then optionally a width in parentheses of up to five digits,
    // with an optional second number of up to three digits: "DECIMAL(10, 2)" passes, while "INT;"
    // or "TEXT DEFAULT 1" gives an empty type and the column is made without one.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z ]{1,30}(\\(\\s*\\d{1,5}\\s*(,\\s*\\d{1,3}\\s*)?\\))?$"));
    const QString t = declared.trimmed();
    return re.match(t).hasMatch() ? t : QString();
}

// The shipped table's columns as a CREATE TABLE for the working database.
QString createStatement(Database& shipped, const QString& shippedTable, const QString& workingTable,
                        QStringList* columnNames)
{
    QStringList defs;
    // Each shipped column gives one definition and one quoted name in columnNames, in the same
    // order, so the INSERT's column list matches the CREATE.
    for (const Database::Column& c : shipped.columns(shippedTable)) {
        QString def = Database::quoteIdentifier(c.name);
        const QString type = plainType(c.type);
        if (!type.isEmpty())
            def += QLatin1Char(' ') + type;
        // A plain default as a bound-free literal: a number as such, text quoted.
        bool number = false;
        // A default whose text reads as a number is written with 17 significant digits so the
        // double keeps its value; any other default goes in single quotes with each quote doubled,
        // so O'Hara becomes 'O''Hara'.
        const double n = c.defaultValue.toString().toDouble(&number);
        if (c.defaultValue.isValid() && number)
            def += QStringLiteral(" DEFAULT ") + QString::number(n, 'g', 17);
        else if (c.defaultValue.isValid())
            def += QStringLiteral(" DEFAULT '") + c.defaultValue.toString().replace(QLatin1Char('\''), QStringLiteral("''"))
                + QLatin1Char('\'');
        defs << def;
        *columnNames << Database::quoteIdentifier(c.name);
    }
    // A table with no columns yields no statement and is raised as a table not found.
    if (defs.isEmpty())
        throw QvError(JetError::TableNotFound, QStringLiteral("The table %1 of the shipped file has no column").arg(shippedTable));
    return QStringLiteral("CREATE TABLE main.%1 (%2)").arg(Database::quoteIdentifier(workingTable), defs.join(QStringLiteral(", ")));
}

} // namespace

QString referenceFileFault(const QString& shipped, const QStringList& tables)
{
    // The checks run from cheapest to dearest (the file, its database format, then opening it
    // read-only), and the first one that fails gives the reason.
    if (!QFileInfo(shipped).isFile())
        return QStringLiteral("the file is missing");
    if (!Database::isDatabaseFile(shipped))
        return QStringLiteral("not a database file");
    try {
        auto db = Database::open(shipped, Database::Mode::ReadOnly);
        // SQLite then keeps the file's schema-defined functions and views from running while the
        // file is checked.
        db->exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
        // integrity_check gives the single value "ok" for a sound file; otherwise the value read
        // is returned as the reason.
        const QString verdict = db->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (verdict != QLatin1String("ok"))
            return QStringLiteral("the database is damaged: ") + verdict;
        for (const QString& t : tables)
            if (!db->tableExists(t))
                return QStringLiteral("the file has no table %1").arg(t);
    } catch (const QvError& e) {
        // A file that cannot be opened or read yields the error's description as the reason rather
        // than an exception.
        return e.description();
    }
    return {};
}

void takeInReference(const ReferenceIntake& intake)
{
    QStringList names;
    for (const ReferenceTable& t : intake.tables)
        names << t.table;
    // Every table is vetted before anything is written, and a fault is raised with the file name
    // in front of it.
    const QString fault = referenceFileFault(intake.shipped, names);
    if (!fault.isEmpty())
        throw QvError(JetError::UnrecognizedFormat, QFileInfo(intake.shipped).fileName() + QStringLiteral(": ") + fault);

    // The shipped columns are read on a connection of their own, read-only.
    struct Plan {
        // The statements for one table, built while the shipped file is open on its own connection
        // and run later against the attached copy.
        QString create;
        QString insert;
        QStringList indexes;
        QStringList ownIndexes; // the working table's own, made again where they still fit
        QString dropName; // the working table's stored spelling, empty when absent
    };
    std::vector<Plan> plans;
    // The working connection outlives the block below, whose shipped connection closes before the
    // attach.
    auto db = Database::open(intake.working);
    {
        auto shipped = Database::open(intake.shipped, Database::Mode::ReadOnly);
        shipped->exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
        for (const ReferenceTable& t : intake.tables) {
            // Each name is taken in its stored spelling on each side; a table new to the working
            // database keeps the requested name.
            const QString from = shipped->tableName(t.table);
            const QString into = db->tableExists(t.table) ? db->tableName(t.table) : t.table;
            Plan p;
            QStringList columns;
            p.create = createStatement(*shipped, from, into, &columns);
            // ORDER BY is added only when the sort key names a shipped column; otherwise the rows
            // go in in whatever order the SELECT yields them.
            const QString order = t.sortKey.isEmpty() || !shipped->columnNames(from).contains(t.sortKey, Qt::CaseInsensitive)
                ? QString()
                : QStringLiteral(" ORDER BY ") + Database::quoteIdentifier(t.sortKey);
            // The same quoted column list serves both sides, for example INSERT INTO main.X (a, b)
            // SELECT a, b FROM shipped.Y ORDER BY Country, with the names quoted.
            p.insert = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM shipped.%3%4")
                           .arg(Database::quoteIdentifier(into), columns.join(QStringLiteral(", ")),
                                Database::quoteIdentifier(from), order);
            p.indexes = t.indexSql;
            // The existing table's index statements are read now because the DROP removes them;
            // indexes SQLite makes itself have no sql and are left out.
            if (db->tableExists(t.table)) {
                p.dropName = db->tableName(t.table);
                QSqlQuery own = db->exec(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'index' "
                                                        "AND tbl_name = ? AND sql IS NOT NULL"),
                                         {p.dropName});
                while (own.next())
                    p.ownIndexes << own.value(0).toString();
            }
            plans.push_back(std::move(p));
        }
    }
    // The INSERT statements read from this schema name; the Detach guard is declared before the
    // transaction, so it detaches only after the transaction object is gone, whichever way the
    // function leaves.
    db->attach(intake.shipped, QStringLiteral("shipped"));
    struct Detach {
        Database& db;
        ~Detach()
        {
            try {
                db.detach(QStringLiteral("shipped"));
            } catch (const QvError&) {
                // The connection closes with the object; nothing stays attached.
            }
        }
    } detach{*db};
    // commit is reached only when every plan has run; a statement that throws leaves the
    // transaction without it, for the drops and creates of all tables alike.
    Database::Transaction t(*db);
    for (const Plan& p : plans) {
        // The table is dropped and made anew rather than emptied, so its columns follow the
        // shipped list.
        if (!p.dropName.isEmpty())
            db->exec(QStringLiteral("DROP TABLE main.%1").arg(Database::quoteIdentifier(p.dropName)));
        db->exec(p.create);
        db->exec(p.insert);
        // The old indexes run one by one, and one that fails is skipped; the intake's own indexSql
        // runs after them, and any failure there raises.
        for (const QString& index : p.ownIndexes) {
            try {
                db->exec(index);
            } catch (const QvError&) {
                // An index on a column the new list no longer has is left out;
                // a failed statement leaves the transaction as it was.
            }
        }
        for (const QString& index : p.indexes)
            db->exec(index);
    }
    t.commit();
}

QString openLogAwardFolder()
{
    const QString folder = LogFolderName(userConfig().LogDatabaseName);
    // Empty when LogFolderName gives no folder for the configured log database name; the updaters
    // then do nothing.
    return folder.isEmpty() ? QString() : LogFolderPath(folder);
}

namespace {

// A file of the award folder or the program folder, found without regard to case.
QString existing(const QString& base, const QString& rel)
{
    const QString path = ProgramFolder::findCaseInsensitive(base, rel);
    // A path that names no regular file comes back empty, which the updaters treat as a missing
    // file.
    return QFileInfo(path).isFile() ? path : QString();
}

void tellFailure(const char* label, const QvError& e)
{
    // The entry is written only when error logging is on, and the description gets a trailing
    // space.
    if (ErrorLoggingOn())
        ErrorLog(QString::fromLatin1(label), e.number(), e.description() + QLatin1Char(' '));
}

} // namespace

bool DXCCUpdater2(QString* failure)
{
    const QString folder = openLogAwardFolder();
    // A missing folder or a missing file returns false with no message and no failure text.
    if (folder.isEmpty())
        return false;
    const QString working = existing(folder, QStringLiteral("DXCC.mdb"));
    const QString shipped = existing(ProgramFolder::root(), QStringLiteral("TPL/DXCC.tpl"));
    if (working.isEmpty() || shipped.isEmpty())
        return false;
    try {
        // One table, DXCC, sorted by Country and with no extra index.
        takeInReference({working, shipped, {{QStringLiteral("DXCC"), QStringLiteral("Country"), {}}}});
    } catch (const QvError& e) {
        tellFailure("Sub_DXCCUpdater2", e);
        if (failure)
            *failure = QString::number(e.number()) + QStringLiteral("\r\n") + e.description();
        return false;
    }
    Prompter::instance().message(QStringLiteral("DXCC Update Complete"));
    return true;
}

bool IOTAUpdater2(bool force, QString* failure)
{
    const QString folder = openLogAwardFolder();
    if (folder.isEmpty())
        return false;
    const QString working = existing(folder, QStringLiteral("IOTA.mdb"));
    const QString shipped = existing(ProgramFolder::root(), QStringLiteral("TPL/IOTA.tpl"));
    if (working.isEmpty() || shipped.isEmpty())
        return false;
    // Without force, the intake runs only when the template was modified later than the register;
    // equal times count as up to date.
    if (!force && QFileInfo(shipped).lastModified() <= QFileInfo(working).lastModified())
        return false;
    try {
        // Two tables in one transaction: IOTA sorted by Ref, with its REF index made after the
        // rows, and VERSION sorted by DatabaseVersion.
        takeInReference({working, shipped,
                         {{QStringLiteral("IOTA"), QStringLiteral("Ref"), {QStringLiteral("CREATE INDEX IF NOT EXISTS main.REF ON IOTA (REF)")}},
                          {QStringLiteral("VERSION"), QStringLiteral("DatabaseVersion"), {}}}});
    } catch (const QvError& e) {
        tellFailure("Sub_IOTAUpdater2", e);
        if (failure)
            *failure = QString::number(e.number()) + QLatin1Char(' ') + e.description();
        return false;
    }
    return true;
}

} // namespace qv

/*
 * Opens and, where needed, rebuilds a grid-square register in place so that it has the Worked
 * table with its two indexes, the fields table and the ALLFields view. upgradeVhfRegister first
 * checks whether the layout and the field list are already there; if both are, it only makes sure
 * of the indexes. Otherwise it copies the old Worked rows into a staging table of the present
 * layout and renames that table to Worked. It then fills in the field list, all in one transaction
 * that commits only after the last step. openVhfRegister calls it on every open and then widens
 * the Mode column.
 */
#include "awards/VhfRegister.h"

#include "awards/AwardRegister.h"
#include "awards/GridAwardUpdate.h"

#include <QSqlQuery>

namespace qv {

namespace {

// The present layout of Worked, with %1 as the table name; the upgrade creates the staging table
// from it and then renames that table to Worked.
const char* const kCreateWorked =
    "CREATE TABLE %1 (Locator VARCHAR(4), Callsign VARCHAR(15), \"Date\" DATETIME, Band DOUBLE, Mode VARCHAR(12),"
    " Prop VARCHAR(6), Confirmed YESNO DEFAULT 0, Field VARCHAR(2), eConfirmed YESNO DEFAULT 0)";

// Returns the stored spelling of the first of the names that the columns hold, ignoring case, so
// an earlier name wins: with both Locator and Square present, Locator is used. The result is empty
// when none of the names is there.
QString findColumn(const QStringList& columns, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        for (const QString& c : columns)
            if (c.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return c;
    return QString();
}

// The source expression of each column of the new table, from the old one.
QString copyList(const QStringList& old)
{
    // The square may be stored as Locator or Square; with neither, every copied square is NULL.
    const QString square = findColumn(old, {"Locator", "Square"});
    const QString sq = square.isEmpty() ? QStringLiteral("NULL") : Database::quoteIdentifier(square);
    // A column the old table lacks is filled with the given fallback: NULL for text and numbers, 0
    // for the two confirmation flags.
    auto col = [&](const char* name, const QString& otherwise) {
        const QString c = findColumn(old, {name});
        return c.isEmpty() ? otherwise : Database::quoteIdentifier(c);
    };
    const QString field = findColumn(old, {"Field"});
    // With no Field column, the field is the square's first two letters in upper case: "jo62"
    // gives "JO". An existing Field that is NULL falls back the same way through coalesce.
    const QString fieldExpr = field.isEmpty() ? QStringLiteral("upper(substr(%1, 1, 2))").arg(sq)
                                              : QStringLiteral("coalesce(%1, upper(substr(%2, 1, 2)))")
                                                    .arg(Database::quoteIdentifier(field), sq);
    // The order must match the column list of the INSERT in upgradeVhfRegister, because the values
    // are matched by position and not by name.
    return QStringList{sq, col("Callsign", QStringLiteral("NULL")), col("Date", QStringLiteral("NULL")),
                       col("Band", QStringLiteral("NULL")), col("Mode", QStringLiteral("NULL")),
                       col("Prop", QStringLiteral("NULL")), col("Confirmed", QStringLiteral("0")), fieldExpr,
                       col("eConfirmed", QStringLiteral("0"))}
        .join(QStringLiteral(", "));
}

bool hasFieldList(Database& db)
{
    // True only when the fields table exists, something named ALLFields exists in any case of
    // letters, and fields holds exactly 18 × 18 rows, the count that makeFieldList's AA to RR
    // loops produce.
    return db.tableExists(QStringLiteral("fields"))
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('view', 'table')"
                                    " AND name = 'ALLFields' COLLATE NOCASE"))
                   .toInt()
            > 0
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM fields")).toInt() == 18 * 18;
}

void makeFieldList(Database& db)
{
    if (!db.tableExists(QStringLiteral("fields")))
        db.exec(QStringLiteral("CREATE TABLE fields (field VARCHAR(2) PRIMARY KEY)"));
    const QString table = db.tableName(QStringLiteral("fields"));
    const QString fieldColumn = findColumn(db.columnNames(table), {"field"});
    // A fields table without a field column gets no rows and no view.
    if (fieldColumn.isEmpty())
        return;
    const QString have = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                             .arg(Database::quoteIdentifier(table), Database::quoteIdentifier(fieldColumn));
    const QString add = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                            .arg(Database::quoteIdentifier(table), Database::quoteIdentifier(fieldColumn));
    // Each pair is inserted only when it is absent, so existing rows stay and a rerun adds
    // nothing.
    for (char a = 'A'; a <= 'R'; ++a)
        for (char b = 'A'; b <= 'R'; ++b) {
            const QString name = QString(QLatin1Char(a)) + QLatin1Char(b);
            if (db.scalar(have, {name}).toInt() == 0)
                db.exec(add, {name});
        }
    // The view is made only when no view or table of that name exists, so an existing ALLFields is
    // kept as it is.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('view', 'table')"
                                 " AND name = 'ALLFields' COLLATE NOCASE"))
            .toInt()
        == 0)
        db.exec(QStringLiteral("CREATE VIEW ALLFields AS SELECT %2 AS field FROM %1 ORDER BY %2")
                    .arg(Database::quoteIdentifier(table), Database::quoteIdentifier(fieldColumn)));
}

} // namespace

bool upgradeVhfRegister(Database& db)
{
    const bool layoutOk = hasLayout(db, vhfLayout());
    // This path runs in no transaction and returns false even when it has just created an index.
    if (layoutOk && hasFieldList(db)) {
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS Worked_Locator ON Worked (Locator)"));
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS Worked_Field ON Worked (Field)"));
        return false;
    }
    Database::Transaction tx(db);
    if (!layoutOk) {
        const QString staging = QStringLiteral("Worked_upgraded");
        // Any staging table left over is dropped first, so that the CREATE below cannot fail on
        // it.
        db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + Database::quoteIdentifier(staging));
        db.exec(QString::fromLatin1(kCreateWorked).arg(Database::quoteIdentifier(staging)));
        if (db.tableExists(QStringLiteral("Worked"))) {
            const QString old = db.tableName(QStringLiteral("Worked"));
            // Views over the old table would stop the drop; they are made again from the layout.
            QStringList views;
            {
                // The names are all read inside this scope, so the query is finished before any
                // DROP VIEW runs.
                QSqlQuery q = db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"));
                while (q.next())
                    views << q.value(0).toString();
            }
            for (const QString& v : views)
                if (v.compare(QLatin1String("ALLFields"), Qt::CaseInsensitive) != 0)
                    db.exec(QStringLiteral("DROP VIEW ") + Database::quoteIdentifier(v));
            // The rowid is copied along, so every row keeps the rowid it had.
            db.exec(QStringLiteral("INSERT INTO %1 (rowid, Locator, Callsign, \"Date\", Band, Mode, Prop, Confirmed,"
                                   " Field, eConfirmed) SELECT rowid, %2 FROM %3")
                        .arg(Database::quoteIdentifier(staging), copyList(db.columnNames(old)),
                             Database::quoteIdentifier(old)));
            db.exec(QStringLiteral("DROP TABLE ") + Database::quoteIdentifier(old));
        }
        db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO Worked").arg(Database::quoteIdentifier(staging)));
    }
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS Worked_Locator ON Worked (Locator)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS Worked_Field ON Worked (Field)"));
    // This runs on both the rebuilt and the kept layout, because either part may be missing on its
    // own.
    makeFieldList(db);
    tx.commit();
    return true;
}

DatabasePtr openVhfRegister(const QString& path)
{
    auto db = Database::open(path);
    // The upgrade's result is not used here; the Mode column is widened after the upgrade on every
    // open.
    upgradeVhfRegister(*db);
    widenModeColumn(*db, QStringLiteral("Worked"));
    return db;
}

} // namespace qv

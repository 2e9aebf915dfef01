/*
 * Opens a log's DXCC award database and keeps the connection in db_, so that problems, entities
 * and correct all work on the same open file until close or the next open replaces it. A problem
 * is a Worked row whose Code is not among the DXCC table's non-null codes; the listing can also
 * take in every row with code 0. A listed entry is shown as text, countryOf turns it back into its
 * country, and correct rewrites the first problem row whose Country matches that country.
 */
#include "logdb/DxccCodeCheck.h"

#include "logdb/LogDatabase.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"

#include <QFileInfo>

namespace qv {

namespace {
// The IS NOT NULL filter matters: a single NULL in the list would make NOT IN give null for every
// unmatched code, and no row would be listed. A Worked row whose own Code is NULL is never listed
// either.
const QString kProblems = QStringLiteral(
    "SELECT rowid, Country, Callsign, Code FROM Worked WHERE Code NOT IN (SELECT Code FROM DXCC WHERE Code IS NOT NULL)");
}

QString DxccCodeCheck::Problem::entry() const
{
    return country + QStringLiteral("  [ ") + callsign + QStringLiteral(" ]") + QStringLiteral(" Code [")
        + QString::number(code) + QStringLiteral("]");
}

DxccCodeCheck::DxccCodeCheck() = default;
DxccCodeCheck::~DxccCodeCheck() = default;

DxccCodeCheck::Opened DxccCodeCheck::open(const QString& logFolderName)
{
    close();
    const QString path = ProgramFolder::path(QStringLiteral("Logs/") + logFolderName + QStringLiteral("/DXCC.MDB"));
    if (logFolderName.isEmpty() || !QFileInfo(path).isFile())
        return Opened::NoDatabase;
    db_ = Database::open(path);
    // NeedsUpdate leaves db_ open, so isOpen() is true even though the tables are not usable.
    if (!db_->tableExists(QStringLiteral("Worked")) || !db_->tableExists(QStringLiteral("DXCC"))
        || !FieldExists(path, QStringLiteral("Worked"), QStringLiteral("Code")))
        return Opened::NeedsUpdate;
    return Opened::Ok;
}

void DxccCodeCheck::close()
{
    db_.reset();
}

QList<DxccCodeCheck::Problem> DxccCodeCheck::problems(bool withZeroCodes)
{
    QList<Problem> out;
    if (!db_)
        return out;
    // The zero-code clause is ORed after the NOT IN test, so rows with code 0 are listed even when
    // 0 is on the DXCC list.
    QSqlQuery q = db_->exec(kProblems + (withZeroCodes ? QStringLiteral(" OR Code = 0") : QString())
                            + QStringLiteral(" ORDER BY rowid"));
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
    return out;
}

QList<DxccCodeCheck::Entity> DxccCodeCheck::entities()
{
    QList<Entity> out;
    if (!db_)
        return out;
    QSqlQuery q = db_->exec(QStringLiteral("SELECT Country, Code FROM DXCC ORDER BY rowid"));
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toDouble()});
    return out;
}

QString DxccCodeCheck::countryOf(const QString& entry)
{
    const int at = entry.indexOf(QLatin1Char('['));
    // "Spain  [ EA1ABC ] Code [0]" gives "Spain"; text with no "[" is only trimmed.
    return (at < 0 ? entry : entry.left(at)).trimmed();
}

bool DxccCodeCheck::correct(const QString& country, const Entity& entity)
{
    if (!db_ || country.isEmpty())
        return false;
    // The country is taken as the pattern it always was, bound, never pasted in.
    const QVariant row = db_->scalar(QStringLiteral("SELECT rowid FROM (") + kProblems
                                         + QStringLiteral(" OR Code = 0) WHERE jet_like(Country, ?) ORDER BY rowid LIMIT 1"),
                                     {country});
    if (!row.isValid())
        return false;
    // Updating by rowid changes only the one row found, even when other rows match the same
    // country.
    db_->exec(QStringLiteral("UPDATE Worked SET Country = ?, Code = ? WHERE rowid = ?"), {entity.country, entity.code, row});
    return true;
}

} // namespace qv

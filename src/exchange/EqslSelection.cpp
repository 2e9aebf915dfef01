#include "exchange/EqslSelection.h"

#include "exchange/ExportTable.h"
#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

std::unique_ptr<ExportTable> eqslSelection(Database& db, const QString& table, bool taggedOnly)
{
    const QString t = Database::quoteIdentifier(db.tableName(table));
    const QString sql = taggedOnly
        ? QStringLiteral("SELECT * FROM %1 WHERE jet_like(QSLOut, ?) ORDER BY QSONo").arg(t)
        : QStringLiteral("SELECT * FROM %1 WHERE NOT jet_like(Callsign, ?) AND NOT jet_like(Callsign, ?)"
                         " AND NOT jet_like(Callsign, ?) ORDER BY QSONo")
              .arg(t);
    const QVariantList binds = taggedOnly ? QVariantList{QStringLiteral("*E")}
                                          : QVariantList{QStringLiteral("CQ"), QStringLiteral("*TEST*"),
                                                         QStringLiteral("*[?]*")};
    QSqlQuery q = db.exec(sql, binds);
    q.setForwardOnly(true);
    QStringList fields;
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c)
        fields << rec.fieldName(c);
    std::vector<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            row << q.value(c);
        rows.push_back(std::move(row));
    }
    return ExportTable::copyOf(fields, std::move(rows));
}

int markEqslSent(Database& db, const QString& table, const QVariantList& qsoNumbers, const QDate& day)
{
    if (qsoNumbers.isEmpty())
        return 0;
    const QString t = Database::quoteIdentifier(db.tableName(table));
    const QString mark = QStringLiteral("E ") + day.toString(QStringLiteral("dd/MM/yy"));
    int changed = 0;
    Database::Transaction tx(db);
    for (const QVariant& no : qsoNumbers) {
        QSqlQuery q = db.exec(QStringLiteral("UPDATE %1 SET QSLOut = ? WHERE QSONo = ? AND QSLOut IS NOT NULL"
                                             " AND QSLOut <> ''")
                                  .arg(t),
                              {mark, no});
        changed += q.numRowsAffected() > 0 ? q.numRowsAffected() : 0;
    }
    tx.commit();
    return changed;
}

} // namespace qv

#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace qv {

// One SQL text with its bound values.
struct GridSql {
    QString text;
    QVariantList binds;
};

// The register-grid windows (frmIslands, frmUSCH, frmWAB) are one window over
// one of these: what the register's main grid shows for the window's filter
// state, the count line under it, how a typed cell is stored and how the row's
// QSO is found in the log. Values are always bound; table and column names are
// the register's own, checked against its lists before they reach SQL.
class RegisterGridLogic {
public:
    virtual ~RegisterGridLogic() = default;

    // The columns of the main table, read from the file when the window opens;
    // sort fields are taken only from this list.
    QStringList columns;

    virtual QString mainTable() const = 0;
    // The main grid's query; its first column is the rowid.
    virtual GridSql mainSql() const = 0;
    virtual QString countLine(int count) const = 0;
    // A typed cell as stored: a value, a Null (invalid QVariant), or the old
    // value when the cell is refused.
    virtual QVariant cell(const QString& field, const QString& text, const QVariant& old) const = 0;
    // A header click on a field of the main grid; false when it sorts nothing.
    virtual bool sortBy(const QString& field) = 0;
    // The search of the log for a row's QSO (field name -> text): criteria
    // tried in turn; empty when the row names no QSO to look for.
    virtual QVector<GridSql> findCriteria(const QMap<QString, QString>& row) const = 0;

protected:
    // "primary, secondary ..." as a checked ORDER BY list: only fields of the
    // table, each once, quoted; rowid when none is left.
    QString orderBy(const QString& keys) const;
};

// A date as the operator types it into a register (DD/MM/YYYY and a few other
// forms, ISO included); invalid when it is none.
QDate typedRegisterDate(const QString& text);

// "YES" (any case) is true, anything else false: how the registers store a
// typed Yes/No cell.
bool registerYes(const QString& text);

} // namespace qv

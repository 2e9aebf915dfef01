#pragma once

#include "awards/registers/RegisterGridLogic.h"

namespace qv {

// frmUSCH: the US counties of USA.MDB with the QSO that counts for each, by
// state and status.
class CountyRegisterLogic : public RegisterGridLogic {
public:
    // 0 the selected state's counties, 1 worked, 2 confirmed, 3 worked but not
    // confirmed, 4 wanted, 9 every county of every state.
    int mode = 9;
    QString sort = QStringLiteral("Stab, County");
    QString stateCode;   // lblSTAB
    QString stateName;   // lblSTATE

    // A row of the state list picked (before its query): the sort starts
    // again; before the window has loaded, the mode becomes 9.
    void pickState(const QString& code, const QString& name, bool loaded);
    // After a state pick's query: a mode of 9 serves once.
    void afterStatePick();
    // After the "All" button's query (with the current mode): after a filter
    // the first press repeats it, then the presses alternate between the
    // state's counties and every county.
    void afterAllButton();
    // Before each query: mode 9 lists every state ("*").
    void beforeQuery();

    QString mainTable() const override { return QStringLiteral("Counties"); }
    GridSql mainSql() const override;
    QString countLine(int count) const override;
    QVariant cell(const QString& field, const QString& text, const QVariant& old) const override;
    bool sortBy(const QString& field) override;
    QVector<GridSql> findCriteria(const QMap<QString, QString>& row) const override;

    // The result line's text before the count; empty for a mode that is none.
    QString resultText() const;
};

// The columns of the county grid, in their order.
QStringList countyGridColumns();

} // namespace qv

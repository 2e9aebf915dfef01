#pragma once

#include <QAbstractTableModel>

#include <functional>

namespace qv {

class RegisterStore;

// The grid of frmQSL and frmManager over the rows a RegisterStore read. Dates
// show as dd/MM/yyyy and Yes/No fields as "Yes"/"No"; a cell edited in the grid
// goes to the window's cell writer, which stores it or refuses it.
class QslRegisterModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QslRegisterModel(RegisterStore& store, QObject* parent = nullptr);

    // The store read its rows again.
    void reset();
    // Returns false when the value was not stored (the writer told the operator).
    std::function<bool(int row, int column, const QString& text)> writeCell;
    // Columns shown as Yes/No and as dates.
    QList<int> yesNoColumns, dateColumns;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // A cell as the grid shows it.
    QString text(int row, int column) const;

private:
    RegisterStore& store_;
};

} // namespace qv

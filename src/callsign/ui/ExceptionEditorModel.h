#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace qv {

class Database;

// The rows of UserCallsigns of the prefix manager's working copy whose PX is
// like a pattern (Jet's wildcards, bound), in the table's field order, sorted
// by PX and Date: the manual editor's grid (DBGrid1). A changed cell is tested
// by its field's rule (checkExceptionCell) and stored at once; a cell the rule
// restores, or one whose store fails, keeps its old value, and a failure is
// told through storeFailed.
class ExceptionEditorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ExceptionEditorModel(QObject* parent = nullptr);
    ~ExceptionEditorModel() override;

    // Opens the working copy and shows the rows like pattern ("*" when empty).
    // Raises QvError when the file cannot be opened or read.
    void load(const QString& workingCopy, const QString& pattern);
    // Lets the working copy go (the grid is empty after).
    void release();
    bool isLoaded() const;

    // Deletes the record shown in row; false (told) when the delete fails.
    bool deleteRecord(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

Q_SIGNALS:
    void storeFailed(const QString& why);

private:
    void reload();

    std::shared_ptr<Database> db_;
    QString pattern_;
    QStringList columns_;
    struct Row {
        qlonglong rowid = 0;
        QVariantList values;
    };
    std::vector<Row> rows_;
};

} // namespace qv

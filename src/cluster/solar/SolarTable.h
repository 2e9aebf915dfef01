#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

class Database;

// The period boxes as the solar window opens: the newest year in both year
// boxes, the oldest and newest rows' months, the dates of both ends. Empty
// texts (and months 1 and 12) when the table has no row.
struct SolarDateRange {
    bool any = false;
    QString lowYear, highYear;
    QString lowDate, highDate;   // as the grid shows dates
    int lowMonth = 1;
    int highMonth = 12;
};
// oldest and newest are the DATE fields of the first and last of the table's
// rows in date order.
SolarDateRange solarDateRange(int rows, const QVariant& oldest, const QVariant& newest, const QDate& today);

// A stored or typed date; an invalid QDate when it is none. Takes the stored
// ISO form (a time after it allowed) and the typed DD/MM/YYYY.
QDate solarDate(const QVariant& value);
// A date as the grid shows it: DD/MM/YYYY.
QString solarDateText(const QDate& day);

// The rows of table WWV, oldest first, as grid WWVGrid shows and edits them:
// DATE, SFI, AIndex, KIndex, REMARKS. An edit is written at once, by the row's
// key; a date that is no date or a reading that is no number is refused and the
// old value stays (an old date that is no date either becomes today's).
class SolarTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SolarTableModel(std::shared_ptr<Database> db, QObject* parent = nullptr);
    ~SolarTableModel() override;

    // Reads the table again.
    void reload();
    // Called when a write fails (the file locked, read-only): the operator is told.
    void setWriteFailed(std::function<void(const QString& why)> told) { writeFailed_ = std::move(told); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The stored DATE of a row (for the date range).
    QVariant storedDate(int row) const;
    // The row's cells as the export writes them: the date as shown, numbers as
    // digits, an empty field as nothing.
    QStringList exportCells(int row) const;

private:
    struct Row {
        qint64 key = 0;
        std::array<QVariant, 5> values;
    };
    bool write(Row& row, int column, const QVariant& value);

    std::shared_ptr<Database> db_;
    std::vector<Row> rows_;
    std::function<void(const QString&)> writeFailed_;
};

// The export line of one row: each cell in double quotes (quotes inside
// doubled) followed by a comma.
QString solarExportLine(const QStringList& cells);

} // namespace qv

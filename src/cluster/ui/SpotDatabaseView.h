#pragma once

#include <QString>
#include <QVariantList>
#include <QWidget>

class QLabel;
class QModelIndex;
class QSqlQueryModel;
class QTableView;

namespace qv {

class ClusterDatabase;
struct ClusterOptions;

// Cluster-1's view of the spot database (table Cluster of Cluster.MDB): the
// listing line Label7, EXPORT and DELETE, and the grid Clustergrid. A header
// click sorts by that column (the previous order breaks ties); queries from the
// spot grid's double-clicks list a band, a call, a day or a spotter.
class SpotDatabaseView : public QWidget {
    Q_OBJECT
public:
    SpotDatabaseView(ClusterDatabase* db, QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    // All spots in the current order ("ALL").
    void Getdata(const QString& which);
    // The spots matching a condition (values bound) in an order.
    void loadSpots(const QString& where, const QVariantList& binds, const QString& order);
    // The current listing again, as the table now stands (after a burst).
    void refresh();
    // The columns as the window's widths and "Show Date" say.
    void applyColumns(const ClusterOptions& o);

    void exportDatabase();
    void printDatabase();

Q_SIGNALS:
    // A double-click on an INFO cell: the window looks the text up.
    void infoDoubleClicked(const QString& text);
    // A double-click on a CALL cell: the stored spot's call, info, spotter and kHz.
    void callDoubleClicked(const QString& call, const QString& info, const QString& spotter, const QString& kHz);

private:
    void doubleClicked(const QModelIndex& index);
    void deleteAll();

    ClusterDatabase* db_;
    QLabel* listing_ = nullptr;
    QTableView* grid_ = nullptr;
    QSqlQueryModel* model_ = nullptr;
    QString sortField_ = QStringLiteral("Date");
    QString tieBreak_ = QStringLiteral(", Time");
    QString where_;
    QVariantList binds_;
    QString order_;
};

} // namespace qv

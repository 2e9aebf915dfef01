#pragma once

#include "cluster/SpotTuning.h"
#include "cluster/beacons/BeaconDatabase.h"

#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace qv {

class Database;
class LogMdi;

// The beacon list frmBeacons ("BEACON DATABASE"): the beacons of Data/BEACON.MDB
// by service and continent, the operator's heard marks by a right click, a
// double-click that tunes a rig in CW (or shows the beacon's details), and for
// the administrator the master file TPL/BeaconData.tpl.
class BeaconsWindow : public QWidget {
    Q_OBJECT
public:
    explicit BeaconsWindow(LogMdi* frame, QWidget* parent = nullptr);
    ~BeaconsWindow() override;

    // False when the database was missing: the window must not open.
    bool loaded() const { return loaded_; }

    // Shows the beacons of the band holding mhz (setButton).
    void setButton(double mhz);
    // Runs the grid's query from the window's state (getsql).
    void getsql();
    // The current row as one clipboard line (clipBCNgrid).
    void clipBCNgrid();

    QTableView* DBGrid1() const { return grid_; }
    QLabel* infolabel() const { return info_; }
    const BeaconFilter& filter() const { return filter_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool SetBeaconDatabase(bool useTemplate);
    void serviceChosen(int button);
    void continentChosen(int button);
    void showEverything();
    void printList();
    void headerClicked(int column);
    void currentCellMoved(const QModelIndex& current, const QModelIndex& previous);
    void rightClicked(const QModelIndex& index, const QPoint& globalPos);
    void doubleClicked();
    void setcolumns();
    void updateLabel();
    void boldService(int button);
    void boldContinent(int button);
    bool administrator() const;
    qint64 rowId(int row) const;
    QString cell(int row, int column) const;

    LogMdi* frame_;
    std::shared_ptr<Database> db_;
    bool template_ = false;
    bool loaded_ = false;
    BeaconFilter filter_;
    QString serviceLabel_;
    int serviceButton_ = 6;
    QString continentName_;
    QString filterWord_ = QStringLiteral(" Active");
    int sortColumn_ = -1;

    QTableView* grid_;
    QSqlQueryModel* model_;
    QLabel* info_;
    QLineEdit* text1_;
    std::vector<QPushButton*> services_;
    std::vector<QPushButton*> continents_;
    QPushButton* switchButton_;
    QAction* heard_;
    QAction* active_;
};

// The beacon text pop-up frmPopBeacons, shown modally over owner.
void showBeaconText(QWidget* owner, const QString& text);

// Opens the beacon list in the frame (or brings it forward).
void showBeaconsWindow(LogMdi& frame);

} // namespace qv

#pragma once

#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QToolBar;

namespace qv {

class ChartControl;
class Database;
class LogMdi;
class SolarTableModel;
enum class SolarChartKind;

// The solar database WWVForm ("SOLAR DATABASE"): the WWV and WCY reports the
// cluster stored in Data/Cluster.MDB, as an editable grid or as a chart of the
// flux, A and K averages per year, month or day of the period boxes; exported
// as Output/Solar.TXT and printed.
class SolarWindow : public QWidget {
    Q_OBJECT
public:
    explicit SolarWindow(QWidget* parent = nullptr);
    ~SolarWindow() override;

    // Opens Cluster.MDB and shows its reports. False when it is missing (the
    // window is then not shown; no message) or cannot be read (told).
    bool open();

    // The toolbar's buttons by number (1 Switch ... 9 Print).
    void Toolbar1_ButtonClick(int button);

    // Binds the grid to the table, sets the period boxes and draws the flux chart.
    void LoadSolarData();
    // The grid's rows from its current row on, to Output/Solar.TXT after a
    // question; the number of lines written (-1 declined or failed).
    int PrinttoCSV();

    QTableView* WWVGrid() const { return grid_; }
    ChartControl* MSChart1() const { return chart_; }
    int chartType() const { return chartType_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void setcolumns();
    void SetSolarDateRange();
    void drawChart(SolarChartKind kind);
    void showChart(bool chart);
    void applyChartType();
    void printGrid();

    std::shared_ptr<Database> db_;
    SolarTableModel* model_ = nullptr;
    int chartType_ = 3;

    QToolBar* toolbar_;
    QStackedWidget* stack_;
    QTableView* grid_;
    ChartControl* chart_;
    QLineEdit* lowYear_;
    QLineEdit* highYear_;
    QSpinBox* lowMonth_;
    QSpinBox* highMonth_;
    QLineEdit* lowDate_;
    QLineEdit* highDate_;
    QLabel* chartTypeLabel_;
};

// Opens the solar database in the frame (or brings it forward); nothing opens
// when Data/Cluster.MDB is missing.
void showSolarWindow(LogMdi& frame);

} // namespace qv

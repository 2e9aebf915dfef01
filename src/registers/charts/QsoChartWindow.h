#pragma once

#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolBar;

namespace qv {

class ChartControl;
class Database;
struct ChartFigures;

// frmGraph, "GRAPHS": five one-series charts of the open log (QSOs per month,
// QSL cards, bands on a fixed plan, the operator's own bands, modes), each for
// all time or one calendar year. Reads the log through a connection of its own.
class QsoChartWindow : public QWidget {
    Q_OBJECT
public:
    enum class Shown { None, Month, Qsl, Band, Mode };

    // The log database file, its name as the status line gives it, the table.
    QsoChartWindow(const QString& logDatabasePath, const QString& logDatabaseName, const QString& logTable,
                   QWidget* parent = nullptr);
    ~QsoChartWindow() override;

    // Opens the log and draws the month chart; false (message shown) when the
    // log file is missing or cannot be read.
    bool open();

    ChartControl* MSChart1() const { return chart_; }
    QLabel* Label1() const { return status_; }
    QComboBox* txtTextYear() const { return year_; }
    QPushButton* Command1() const { return values_; }
    QAction* button(int n) const;
    Shown shown() const { return shown_; }

    void GetdataQSOMonth();
    void getDataQSLINOUT();
    void GetdataBandUse();
    void GetdataBandUse2();
    void GetdataModeUse();
    void ShowValues(bool show);

Q_SIGNALS:
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void Toolbar1_ButtonClick(int button);
    void yearPicked(int index);
    void draw(Shown kind, bool myBands = false);
    void showFigures(const ChartFigures& figures);
    QString statusText() const;

    QString path_;
    QString databaseName_;
    QString table_;
    std::shared_ptr<Database> db_;
    int restriction_ = 0;
    Shown shown_ = Shown::None;
    QToolBar* toolbar_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* values_ = nullptr;
    QComboBox* year_ = nullptr;
    ChartControl* chart_ = nullptr;
    QList<QAction*> buttons_;
};

} // namespace qv

#pragma once

#include "registers/band/BandReport.h"
#include "registers/band/BandReportKind.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStandardItemModel;
class QTableView;
class QTimer;
class QToolBar;

namespace qv {

// frmDXCCBandDisplay and frmWAZBandDisplay: reference rows (DXCC entities or
// CQ zones) against the bands of the operator's band list, marked "W", "C"
// or "V", with the number of rows worked in all and per band; exported as
// text. Nothing is computed until the first toolbar button is pressed.
class BandReportWindow : public QWidget {
    Q_OBJECT
public:
    struct Links {
        QString logDatabasePath;                   // the open log (DXCC report)
        QString logTable;
        std::function<QString()> registerPath;     // WAZ.MDB of the log (WAZ report)
        std::function<void()> openFileMaintenance;
        std::function<QRect()> entryBoxes;        // the entry window's boxes on the screen
    };

    BandReportWindow(const BandReportKind& kind, Links links, QWidget* owner);
    ~BandReportWindow() override;

    QTableView* MSFlexGrid1() const { return grid_; }
    QStandardItemModel* gridModel() const { return model_; }
    QAction* button(int n) const;
    QAction* modeButton(const QString& mode) const;
    QLineEdit* txtLowerDate() const { return lower_; }
    QLineEdit* txtHigherdate() const { return higher_; }
    QComboBox* cmbYear() const { return year_; }
    const BandReport& report() const { return report_; }

    // The model row of an entity or zone row (-1 when none).
    int rowOfKey(const QString& key) const;

    void Toolbar1_ButtonClick(int n);
    void GetDates();

Q_SIGNALS:
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QString registerFile() const;
    void setcolumns();
    bool GetCountryData();
    void generate(const QString& statusFilter, const QString& heading);
    void showReport();
    void exportText();
    void gridClicked(const QModelIndex& index);
    void openChart(int modelRow);
    void standClearLater();
    void standClearOfListedQsos();
    void placeChartClearOfListedQsos();
    QStringList pressedModes() const;
    void failed(double number, const QString& description, const QString& label);

    const BandReportKind& kind_;
    Links links_;
    QString statusFilter_ = QStringLiteral("DXCC");
    std::vector<BandReportColumn> columns_;
    BandReport report_;
    bool generated_ = false;
    QToolBar* toolbar_ = nullptr;
    QToolBar* modes_ = nullptr;
    QList<QAction*> buttons_;
    QLineEdit* lower_ = nullptr;
    QLineEdit* higher_ = nullptr;
    QComboBox* year_ = nullptr;
    QLabel* label_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTableView* grid_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QTimer* clearOfList_ = nullptr;
    bool chartToPlace_ = false;
};

} // namespace qv

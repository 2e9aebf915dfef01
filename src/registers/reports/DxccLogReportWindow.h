#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QToolBar;

namespace qv {

// frmDXCCDisplay, "DXCC REPORT": the DXCC entities of the log's DXCC.MDB,
// then on request those worked, confirmed or not worked in the open log in a
// date range on chosen bands and modes; printed through the grid printing.
class DxccLogReportWindow : public QWidget {
    Q_OBJECT
public:
    struct Links {
        QString logDatabasePath;
        QString logTable;
        std::function<QString()> registerPath;   // the log's DXCC.MDB
        std::function<void()> openFileMaintenance;
    };

    DxccLogReportWindow(Links links, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~DxccLogReportWindow() override;

    QTableView* DBGrid1() const { return grid_; }
    QStandardItemModel* gridModel() const { return model_; }
    QAction* button(int n) const;
    QAction* bandButton(const QString& caption) const;
    QAction* modeButton(const QString& mode) const;
    QLineEdit* txtLowerDate() const { return lower_; }
    QLineEdit* txtHigherdate() const { return higher_; }
    QComboBox* cmbYear() const { return year_; }
    QToolBar* Toolbar4() const { return vhf_; }

    void GetdataBandDisplay(int code);
    void Getdata(const QString& kind);
    void Toolbar1_ButtonClick(int n);

Q_SIGNALS:
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void showRows(const QString& sql, const QVariantList& binds, bool attachLog);
    void failed(double number, const QString& description);
    QList<struct BandRange> chosenBands() const;
    QStringList chosenModes() const;
    void gridClicked(const QModelIndex& index);
    void print();

    Links links_;
    QString status_ = QStringLiteral("DXCC");
    QString sortField_ = QStringLiteral("Country");
    int code_ = 0;
    QToolBar* toolbar_ = nullptr;
    QToolBar* bands_ = nullptr;
    QToolBar* vhf_ = nullptr;
    QToolBar* modes_ = nullptr;
    QList<QAction*> buttons_;
    QLineEdit* lower_ = nullptr;
    QLineEdit* higher_ = nullptr;
    QComboBox* year_ = nullptr;
    QTableView* grid_ = nullptr;
    QStandardItemModel* model_ = nullptr;
};

} // namespace qv

#pragma once

#include "exchange/ExportDataSet.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace qv {

class Recordset;

// What the ADIF export window needs of the open log.
struct ExportServices {
    std::function<const Recordset*()> source;  // the source record set (the open log), nullptr when none
    std::function<QString()> databasePath;     // "File: " of the header
    std::function<int()> currentPosition;      // the log's current record, -1 when none
    std::function<void(const QVariant& qsoNo)> showQso; // make a QSO the log's current record
};

// The export file's folder error as the window reports it: "ERROR " + number + " " + path.
QString ExportFileErrorText(int number, const QString& path);
// The program's error number for a file that could not be written.
int ExportFileErrorNumber(const QString& path);

// frmADIFExport: the open log (or a range of it) as an ADIF file.
class AdifExportForm : public QWidget {
    Q_OBJECT
public:
    explicit AdifExportForm(ExportServices services, bool fromSearch, QWidget* parent = nullptr);

    // getDataset: takes the copy and sets the whole range.
    void getDataset();
    void GetFirstRecord(int position);
    void GetLastRecord(int position);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void readPaths();
    void Command2_Click();
    void writefile(int first, int last);
    void showRange();

    ExportServices s_;
    bool fromSearch_;
    ExportDataSet data_;
    bool exporting_ = false;
    bool stop_ = false;
    int slot_ = 1;
    std::array<QString, 4> tofile_;

    QLineEdit* tofile_0 = nullptr;
    QListWidget* lstPaths = nullptr;
    QPushButton* Command5 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* lblTable = nullptr;
    QLabel* lblFile = nullptr;
    QLineEdit* LowNumber = nullptr;
    QLineEdit* HighNumber = nullptr;
    std::array<QLineEdit*, 4> txtFirstQSO{};
    std::array<QLineEdit*, 4> txtLastQSO{};
    QLabel* lblExport = nullptr;
    QLabel* DoneLabel = nullptr;
    QCheckBox* chkExpeditedADIF = nullptr;
    QCheckBox* chkincludeEmptyReports = nullptr;
    QGroupBox* skippedFrame = nullptr;
    QListWidget* lstSkipped = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* cmdRESET = nullptr;
    QPushButton* Command3 = nullptr;
};

} // namespace qv

#pragma once

#include "exchange/AdifExport.h"
#include "exchange/ExportDataSet.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSaveFile;

namespace qv {

// ExportForm: a range of the open log as delimited text (LOGFILE.TXT) or as the
// "search my log" web page (logfile.html); htmlMode is the menu's choice.
class TextExportForm : public QWidget {
    Q_OBJECT
public:
    TextExportForm(ExportServices services, QString logName, bool htmlMode, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void getDataset();
    void exportClicked();
    void ExportAsText(int low, int high);
    void exportHTML(int low, int high);
    void rangeText();
    // Puts the written file in place, or drops it when the pass was stopped or
    // a write failed; the status text of a failure, empty on success.
    QString finishFile(QSaveFile& f, const QString& where);
    static QString doneText(int replaced);
    // Tells the operator of the rows left out as not whole, in the rule's words.
    void tellSkipped(const std::vector<SkippedQso>& skipped);

    ExportServices s_;
    QString logName_;
    bool html_;
    ExportDataSet data_;
    bool ExportInProgress = false;
    bool stop_ = false;

    QLineEdit* TOFILE = nullptr;
    QComboBox* cmbDelimiter = nullptr;
    QComboBox* cmbHTMLDelimiter = nullptr;
    QCheckBox* chkIncludeJS = nullptr;
    QLineEdit* QSOHIGHNO = nullptr;
    QLineEdit* LowNumber = nullptr;
    QLineEdit* HighNumber = nullptr;
    QLabel* lblFile = nullptr;
    QLabel* lblTable = nullptr;
    QLabel* lblExport = nullptr;
    QLabel* DoneLabel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdClose = nullptr;
};

} // namespace qv

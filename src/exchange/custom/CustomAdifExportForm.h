#pragma once

#include "exchange/AdifExportForm.h"
#include "exchange/ExportDataSet.h"
#include "exchange/custom/CustomAdifExport.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace qv {

// frmExportCustomADIF: a range of the open log as an ADIF file whose fields,
// constant tags, tags cut out of remarks and header the operator composes.
class CustomAdifExportForm : public QWidget {
    Q_OBJECT
public:
    explicit CustomAdifExportForm(ExportServices services, bool fromSearch, QWidget* parent = nullptr);

    void getDataset();
    void GetFirstRecord(int position);
    void GetLastRecord(int position);
    QString GetHeader(int records);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void loadADIFTags();
    void showComposition(const CustomAdifComposition& c);
    CustomAdifComposition composition() const;
    void showHeaderFrame(bool shown);
    void exportClicked();
    void writefile(int first, int last);
    void showRange();

    ExportServices s_;
    bool fromSearch_;
    ExportDataSet data_;
    bool exporting_ = false;
    bool stop_ = false;
    QString defaultPath_;

    std::array<QCheckBox*, IncludeCount> chkInclude{};
    std::array<QComboBox*, 5> cmbADIFTag{};
    std::array<QLineEdit*, 5> txtFixedData{};
    std::array<QComboBox*, 4> cmbADIFDynamicTag{};
    std::array<QLineEdit*, 4> txtDynamicData{};
    std::array<QComboBox*, 4> cmbFields{};
    std::array<QLineEdit*, 4> txtPos{};
    QGroupBox* fraFixed = nullptr;
    QGroupBox* fraHeader = nullptr;
    QPlainTextEdit* txtheader_0 = nullptr;
    QPlainTextEdit* txtheader_1 = nullptr;
    QComboBox* cmbCustomHeader_0 = nullptr;
    QLineEdit* ToFile = nullptr;
    QCheckBox* chkExpeditedADIF = nullptr;
    QLineEdit* LowNumber = nullptr;
    QLineEdit* HighNumber = nullptr;
    QLabel* lblFile = nullptr;
    QLabel* lblExport = nullptr;
    QLabel* DoneLabel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox* skippedFrame = nullptr;
    QListWidget* lstSkipped = nullptr;
    QLabel* lblSkippedInvalidCallsign = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command8 = nullptr;
};

} // namespace qv

#pragma once

#include "exchange/ExportRangeForm.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

// frmADIFExport: the open log or the search result (or a range of either) as an ADIF file.
class AdifExportForm : public ExportRangeForm {
    Q_OBJECT
public:
    explicit AdifExportForm(ExportServices services, bool fromSearch, QWidget* parent = nullptr);

    // getDataset: takes the copy and sets the whole range.
    void getDataset();

protected:
    void rangeChanged() override;
    QString helpPage() const override;
    void saveOnClose() override;

private:
    void build();
    void readPaths();
    void Command2_Click();
    void writefile(int first, int last);

    int slot_ = 1;
    std::array<QString, 4> tofile_;

    QLineEdit* tofile_0 = nullptr;
    QListWidget* lstPaths = nullptr;
    QPushButton* Command5 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* lblTable = nullptr;
    QLabel* lblFile = nullptr;
    std::array<QLineEdit*, 4> txtFirstQSO{};
    std::array<QLineEdit*, 4> txtLastQSO{};
    QCheckBox* chkExpeditedADIF = nullptr;
    QCheckBox* chkincludeEmptyReports = nullptr;
    QPushButton* cmdRESET = nullptr;
};

} // namespace qv

/*
 * Declares the custom ADIF export window, an ExportRangeForm whose widgets hold one editor for
 * each part of a CustomAdifComposition. It overrides the range hooks so that the header follows
 * the chosen range, and it overrides saveOnClose so that the composition is stored.
 */
#pragma once

#include "exchange/ExportRangeForm.h"
#include "exchange/custom/CustomAdifExport.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

// frmExportCustomADIF: a range of the open log or of the search result as an
// ADIF file whose fields, constant tags, tags cut out of remarks and header
// the operator composes.
class CustomAdifExportForm : public ExportRangeForm {
    Q_OBJECT
public:
    explicit CustomAdifExportForm(ExportServices services, bool fromSearch, QWidget* parent = nullptr);

    void getDataset();
    QString GetHeader(int records);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void rangeChanged() override;
    void rangeRefused(const QString& text) override;
    QString helpPage() const override;
    void saveOnClose() override;

private:
    void build();
    void loadADIFTags();
    void showComposition(const CustomAdifComposition& c);
    CustomAdifComposition composition() const;
    void showHeaderFrame(bool shown);
    void exportClicked();
    void writefile(int first, int last);

    // The program folder's Output path, used when the file name box is blank.
    QString defaultPath_;

    // Indexed by CustomInclude, in the same order as composition.include.
    std::array<QCheckBox*, IncludeCount> chkInclude{};
    std::array<QComboBox*, 5> cmbADIFTag{};
    std::array<QLineEdit*, 5> txtFixedData{};
    std::array<QComboBox*, 4> cmbADIFDynamicTag{};
    std::array<QLineEdit*, 4> txtDynamicData{};
    std::array<QComboBox*, 4> cmbFields{};
    std::array<QLineEdit*, 4> txtPos{};
    // This frame and fraHeader share one layout cell; only one is visible at a time.
    QGroupBox* fraFixed = nullptr;
    QGroupBox* fraHeader = nullptr;
    QPlainTextEdit* txtheader_0 = nullptr;
    QPlainTextEdit* txtheader_1 = nullptr;
    QComboBox* cmbCustomHeader_0 = nullptr;
    QLineEdit* ToFile = nullptr;
    QCheckBox* chkExpeditedADIF = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblFile = nullptr;
    QLabel* lblSkippedInvalidCallsign = nullptr;
    QPushButton* Command8 = nullptr;
};

} // namespace qv

#pragma once

#include "exchange/ExportRangeForm.h"
#include "exchange/OnlineAdifWriters.h"

#include <memory>

class QCheckBox;

namespace qv {

class Database;

// The export kind the main window's export entries set before they show the
// eQSL and Club Log export window (3 eQSL, 4 eQSL tagged, 7 Club Log; the full
// ADIF entry leaves 1). The window reads it when it selects and at EXPORT.
int& ExportADIFMode();

// What the window needs beyond the shared export services.
struct OnlineExportServices {
    ExportServices base;
    std::function<std::shared_ptr<Database>()> logDatabase; // the open log's database, nullptr when none
    std::function<QString()> logTableName;
    std::function<void()> refreshLog;                        // after QSOs were marked sent
    std::function<QString(const QString& path)> clubLogUpload; // UPLOAD: the text shown in Label2
    std::function<bool()> eqslStationAccounts;
    std::function<QString()> stationCallsign, operatorCallsign, stationLocator, operatorName;
};

// EXP_ADIF: a range of the open log as an ADIF file shaped for eQSL (every
// eligible QSO, or the QSOs tagged for eQSL) or for Club Log, with the skipped
// QSOs listed, the upload of a Club Log file and the marking of tagged QSOs.
class ExpAdifForm : public ExportRangeForm {
    Q_OBJECT
public:
    explicit ExpAdifForm(OnlineExportServices services, QWidget* parent = nullptr);

    // Selects the QSOs for the current kind and sets the boxes.
    void getDataset();
    // The kind the window selected for.
    int selectedKind() const { return selectedKind_; }
    bool exporting() const { return exporting_; }

    // The file call of the Club Log file name ("CL_" + it + ".ADI").
    static QString fileCall(const QString& station, const QString& operatorCall);

protected:
    QString helpPage() const override;
    void rangeChanged() override;

private:
    void build();
    void lowChanged();
    void highChanged();
    void countText();
    void Command2_Click();
    bool writeKind(int kind, int first, int last);
    void markTagged(const QVariantList& written);
    void selectAgainAfterMarking();

    OnlineExportServices o_;
    int selectedKind_ = 0;
    bool selecting_ = false;
    QString helpPage_ = QStringLiteral("hlp_export_overview.aspx");

    QLineEdit* ToFile = nullptr;
    QLineEdit* QSOHIGHNO = nullptr;
    QLabel* lblFile = nullptr;
    QLabel* lblTable = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* chkExportALL = nullptr;
    QCheckBox* chkExportChunks = nullptr;
    QCheckBox* chkincludeEmptyReports = nullptr;
    QCheckBox* chkIncludeEntitycodes = nullptr;
    QCheckBox* chkExpeditedADIF = nullptr;
    QPushButton* Command5 = nullptr; // "UPLOAD"
};

} // namespace qv

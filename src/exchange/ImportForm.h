#pragma once

#include "exchange/ImportMapping.h"
#include "exchange/ImportPass.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeView;
class QGroupBox;

namespace qv {

// What the import window needs of the open log (the log-entry window's Data1).
struct ImportFormServices {
    std::function<QString()> logDatabasePath; // the open log database file, empty when none
    std::function<QString()> logTableName;    // the loaded log table, empty when none
    std::function<int()> logRecordCount;
    std::function<void()> reloadLog;          // the entry window's LOAD
    ImportMapping::EntityCodeFn entityCode;
    ImportMapping::DistanceFn distance;
};

// frmImport, "IMPORT ADIF FILE": choose a file in the folder and file lists, a
// check pass shows its header and first record's fields, IMPORT adds its QSOs
// to the loaded log.
class ImportForm : public QWidget {
    Q_OBJECT
public:
    explicit ImportForm(ImportFormServices services, QWidget* parent = nullptr);
    ~ImportForm() override;

    bool passRunning() const { return passRunning_; }
    const ImportPassResult& lastResult() const { return last_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void showFolder(const QString& folder);
    QString chosenPath() const;
    void FileInput_Change();
    void Command1_Click();
    void readFile(const QString& path, bool checkOnly);
    ImportOptions options() const;
    void showCounts(const ImportPassResult& r, bool checkOnly);

    // What a running pass and its window share. The pass runs on the window's
    // call stack and lets events run, so the window may be taken down inside
    // it (the frame unloads every window when the program quits): the pass
    // then stops after the record in hand and tells the operator itself.
    struct PassControl {
        bool cancel = false;
        bool windowGone = false;
    };

    ImportFormServices s_;
    QString folder_;
    QString lastImportPath_;
    bool passRunning_ = false;
    std::shared_ptr<PassControl> control_;
    bool closeAfterPass_ = false;
    bool ownFile_ = false;
    ImportPassResult last_;

    QFileSystemModel* dirModel_ = nullptr;
    QTreeView* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QLineEdit* FileInput = nullptr;
    QPlainTextEdit* txtHeader = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* lblImportFile = nullptr;
    QLabel* lblFileSize = nullptr;
    QLabel* infoLabel = nullptr;
    QLabel* lblProblems = nullptr;
    QLabel* lblQSOCount = nullptr;
    QLabel* lblRejected = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox* QRZFrame = nullptr;
    QCheckBox* chkIncludeName = nullptr;
    QCheckBox* chkIncludeQTH = nullptr;
    QCheckBox* chkIncludeStateCounty = nullptr;
    QCheckBox* chkEntityCode = nullptr;
    QCheckBox* chkNormaltoIARU = nullptr;
    QCheckBox* chkIARUConvert = nullptr;
    QCheckBox* chkIncludeVHF = nullptr;
    QCheckBox* chkImportAddNameQTH = nullptr;
    QCheckBox* chkLogDuplicates = nullptr;
    QCheckBox* chkAddComment = nullptr;
    QLineEdit* txtAddComment = nullptr;
    QCheckBox* chkAddpower = nullptr;
    QLineEdit* txtAddPower = nullptr;
    QCheckBox* chkExcludeSerialNumbers = nullptr;
    QCheckBox* chkAddDistance = nullptr;
    QRadioButton* optaddRemarksUse_0 = nullptr;
    QRadioButton* optaddRemarksUse_1 = nullptr;
    QPushButton* OptKmMiles = nullptr;
};

} // namespace qv

/*
 * Declares one widget that stacks a numbered toolbar and eight group-box panels, built once by the
 * build functions and shown one at a time through showOnly. The export code reads its range from
 * LowNumber and HighNumber, writes the file and, while automatedMode_ is set, calls sign(true).
 * Signing, upload and report methods carry the chain on through their result handlers. The steps
 * share state through the plain flags and numbers below rather than through arguments. The export
 * steps clear automatedMode_ whenever they stop, so a later handler does not continue a cycle that
 * has ended.
 */
#pragma once

#include "online/lotw/LoTWExport.h"
#include "online/lotw/LoTWLogUpdate.h"
#include "online/lotw/LoTWSettings.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolBar;

namespace qv {

class Database;
class LogMdi;
class LoTWWeb;
class TqslRun;
enum class ReportCheck;

// frmLoTWManager, "LoTW Manager": the road of the open log's QSOs to LoTW and
// of its confirmations back: export, signing by TQSL, upload, report download
// and log update, one panel each, and the automated cycle that runs them in a
// row. TQSL and the web requests run without blocking the window; each step of
// the cycle starts from the end signal of the one before.
class LoTWManager : public QWidget {
    Q_OBJECT
public:
    // frame_ is kept as a reference, so the LogMdi passed here has to outlive this window;
    // grabFromLog reads the current log row through it.
    explicit LoTWManager(LogMdi& frame, QWidget* parent = nullptr);
    ~LoTWManager() override;

    // Set while a manager window is open (the entry window's award boxes ask).
    static bool LoTWManagerOpen();
    static bool LoTWManagerLoaded();

    // The toolbar's buttons 1 to 12.
    void Toolbar1_ButtonClick(int button);
    void GetcheckList();
    bool automatedMode() const { return automatedMode_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Installed on LowNumber and HighNumber by buildExport.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building (LoTWManagerPanels.cpp).
    void build();
    QGroupBox* buildInfo();
    QGroupBox* buildExport();
    QGroupBox* buildSign();
    QGroupBox* buildUpload();
    QGroupBox* buildRequest();
    QGroupBox* buildImport();
    QGroupBox* buildSettings();
    QGroupBox* buildAutomated();

    // The window (LoTWManager.cpp).
    void load();
    void Getsettings();
    void savesettings();
    void showOnly(QGroupBox* panel);
    void fitToPanels();
    void refreshList(QListWidget* list, const QString& pattern);
    void listRightClick(QListWidget* list);
    void log(const QString& text);
    QString outputPath(const QString& name) const;
    QString tqslPath() const;
    bool tqslThere();
    void runTqslTool(int button);
    QString stationLocation() const;

    // Export (LoTWManagerExport.cpp).
    void exportPanel();
    void getDataset();
    LoTWRange range() const;
    void lowNumberReleased();
    void highNumberReleased();
    void grabFromLog(bool low);
    void Command2_Click();
    std::shared_ptr<Database> exportDatabase();
    void setStartPointBack();

    // Signing and upload (LoTWManagerSign.cpp).
    void sign(bool automated);
    void Command3_Click();
    void signedByButton(int status);
    void signedInCycle(int status);
    void afterCycleSigning();
    void upload();
    void Command8_Click();
    void uploaded(const QString& verdict);
    void uploadFailed(const QString& why);

    // Report and update (LoTWManagerReport.cpp).
    void request();
    void Command4_Click();
    void startDownload(bool automated);
    void downloaded(ReportCheck check, const QString& detail);
    void downloadFailed(const QString& why);
    void Update();
    void Command1_Click();
    void endCycle();

    LogMdi& frame_;
    LoTWSettings settings_;
    TqslRun* tqsl_ = nullptr;
    LoTWWeb* web_ = nullptr;
    // Cached read-only handle to the log named in lblFile. exportDatabase reopens it only when
    // that path changes, so getDataset and the export share one connection.
    std::shared_ptr<Database> exportDb_;

    // Cleared while chkLoTWAutoUpdate is checked and set again when it is unchecked.
    bool askBeforeAwardUpdate_ = true;
    // True only for the span of the writefile2 call in Command2_Click, while that call's progress
    // callback pumps events.
    bool exportRunning_ = false;
    bool downloadRunning_ = false;
    bool automatedMode_ = false;
    // Reset to false as each export starts. The export's progress callback returns its inverse, so
    // setting it during an export makes the callback answer false.
    bool stopExport_ = false;
    bool downloadInCycle_ = false;
    bool fitted_ = false;
    // Old HighNumber value, saved when the high end is grabbed from the log. While it is above
    // zero getDataset leaves HighNumber alone. After an export it may be written back as the last
    // exported QSONo and then zeroed.
    qint64 previousHighNumber_ = 0;
    // LowNumber as read at the start of the last export; setStartPointBack writes one less than
    // it.
    qint64 exportLowNumber_ = 1;
    int cycleStatus_ = -1;
    QString cycleFile_;
    QString CheckListText;
    QString ReportURL;

    QToolBar* Toolbar1 = nullptr;
    QGroupBox* FrameManagerInfo = nullptr;
    QGroupBox* frameExport = nullptr;
    QGroupBox* frameSign = nullptr;
    QGroupBox* frameUpload = nullptr;
    QGroupBox* frameRequestReport = nullptr;
    QGroupBox* FrameImport = nullptr;
    QGroupBox* frameSettings = nullptr;
    QGroupBox* frAutomated = nullptr;

    QLineEdit* txtStationLocation = nullptr;
    // Starts the automated cycle; its handler is set up in buildInfo.
    QPushButton* cmdLoTWAutomate = nullptr;
    QCheckBox* chkLoTWAutoExcludeUpdate = nullptr;

    QLineEdit* LowNumber = nullptr;
    QLineEdit* HighNumber = nullptr;
    // Despite its name this label holds a count: the number of selected QSOs, then the number
    // handled during export, which also sizes ProgressBar1.
    QLabel* QSOHIGHNO = nullptr;
    QLineEdit* ToFile = nullptr;
    QLabel* lblFile = nullptr;
    QLabel* lblTable = nullptr;
    QLabel* lblLastQSO = nullptr;
    QLabel* lblNextQSO = nullptr;
    // Its text doubles as state: Command2_Click refuses to run when it starts with "NO RECORDS",
    // which is how getDataset leaves it after an empty selection.
    QLabel* DoneLabel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Command2 = nullptr;
    QCheckBox* chkExportEmptyReports = nullptr;
    QCheckBox* chkIncludeExactFrequency = nullptr;
    QLineEdit* txtLastQSONoExported = nullptr;

    QListWidget* File2 = nullptr;
    QLineEdit* SignFilename = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* cmdViewADIFFile = nullptr;
    QCheckBox* chkSuppressDateRange = nullptr;
    QLabel* lblSignMessage = nullptr;
    QPushButton* Command5 = nullptr;

    QListWidget* File1 = nullptr;
    QLineEdit* txtUploadTQ8 = nullptr;
    QLabel* txtBytesSent = nullptr;
    QPushButton* Command8 = nullptr;
    QLabel* txtMessage = nullptr;

    QLineEdit* txtRetrieveCall = nullptr;
    QCheckBox* chkLastQSL = nullptr;
    QLineEdit* txtLastQSL = nullptr;
    QPushButton* Command4 = nullptr;
    QLabel* lblDownload = nullptr;

    QListWidget* File3 = nullptr;
    QLineEdit* UpdateFile = nullptr;
    QPushButton* Command1 = nullptr;
    QPlainTextEdit* txtHeader = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QLabel* Label11 = nullptr;
    QCheckBox* chkImportIOTA = nullptr;
    QCheckBox* chkImportGrid = nullptr;
    QCheckBox* chkImportUSCH = nullptr;
    QCheckBox* chkLoTWAutoUpdate = nullptr;
    QCheckBox* chkForceUpdate = nullptr;
    QPushButton* cmdViewFile2 = nullptr;
    QPushButton* cmdClose2 = nullptr;

    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtTQSLPassword = nullptr;
    QLineEdit* TQSLFileLocation = nullptr;
    QLineEdit* txtlogonURL = nullptr;
    QLineEdit* txtDownloadURL = nullptr;
    QLineEdit* txtUploadURL = nullptr;

    // Report of the automated cycle; the Automate button resets it with the start time.
    QPlainTextEdit* txtResult = nullptr;
    QPushButton* cmdviewfile1 = nullptr;
    QPushButton* cmdClose1 = nullptr;
};

} // namespace qv

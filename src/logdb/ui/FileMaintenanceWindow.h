#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

class DxccCodeCheck;
struct TransferLinks;

// The File Maintenance window (frmRestoreBackup), File > Maintenance > "File
// Maintenance": the transfers between installations, the repair of a log or
// award database, the log's award set, the error-log switch and the page view.
// The logic runs in Transfers and RepairDatabase; the window asks and shows.
class FileMaintenanceWindow : public QWidget {
    Q_OBJECT
public:
    // What the window needs of the running program (unset: the step does nothing).
    struct Links {
        // The open log database is about to be replaced or repaired.
        std::function<void()> closeOpenLog;
        // The award menus follow the log's award set (CheckValidDatabase).
        std::function<void()> checkValidDatabase;
        // Default window places and log-grid columns.
        std::function<void()> restoreDefaults;
        // Unloads the main window with its quit question; false when declined.
        std::function<bool()> quitProgram;
        // Closes the frame's window of that name (frmDXCC, frmIOTA); true when
        // it was open.
        std::function<bool(const QString& name)> closeWindow;
        // The loaded log (LogTableName).
        std::function<QString()> loadedLog;
        // The status bar's record count ("Records: N") after the open log's
        // file was repaired: the rows its table holds now.
        std::function<void(qint64 records)> showLogRecords;
        // A file-open dialog: the path chosen, "" when cancelled (tests give their own).
        std::function<QString(QWidget* parent, const QString& title, const QString& folder, const QString& filter)>
            chooseFile;
    };
    explicit FileMaintenanceWindow(Links links = {}, QWidget* parent = nullptr);
    ~FileMaintenanceWindow() override;

    static QString helpPage() { return QStringLiteral("hlp_maintenance_overview.aspx"); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* buildTransferFrame();
    QGroupBox* buildFolderPicker();
    QGroupBox* buildRepairFrame();
    QGroupBox* buildAwardSetFrame();
    QGroupBox* buildListUpdateFrame(const char* name, const QString& title, const char* button);
    QGroupBox* buildDebugFrame();
    QGroupBox* buildRestoreFrame();
    QGroupBox* buildDxccFrame();

    TransferLinks transferLinks();
    void showFolderPicker(bool show);
    void pickDrive(int index);
    void listFolders(const QString& path);
    QString chooseFile(const QString& title, const QString& folder, const QString& filter);

    void repair();
    void createAncillarySet();
    void viewErrorLog();
    // The DXCC and IOTA list updates (FileMaintenanceLists.cpp).
    void updateDxccList();
    void updateIotaList();
    // The DXCC code check (FileMaintenanceDxcc.cpp).
    void checkDxccCodes();
    void chooseProblem();
    void chooseEntity();
    void closeDxccCheck();

    Links links_;
    QLineEdit* txtTransferPath_ = nullptr;
    QLineEdit* DBaseNametext_ = nullptr;
    QGroupBox* framePickFolder_ = nullptr;
    QComboBox* Drive1_ = nullptr;
    QListWidget* Dir1_ = nullptr;
    QString Dir1Path_;
    int lastDrive_ = 0;
    QCheckBox* chkDebug_ = nullptr;
    QGroupBox* dxccFrame_ = nullptr;
    QListWidget* List1_ = nullptr;
    QListWidget* List2_ = nullptr;
    QLabel* Label3_ = nullptr;
    std::unique_ptr<DxccCodeCheck> dxcc_;
};

} // namespace qv

#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace qv {

// The File Maintenance window (frmRestoreBackup), File > Maintenance > "File
// Maintenance". It holds the program-wide error-log switch: the "Debug" box
// shows ErrorLoggingOn when the window opens and sets it when the window
// closes; "VIEW" shows Errorlog.txt. The transfers between installations and
// the repairs are not part of it yet.
class FileMaintenanceWindow : public QWidget {
    Q_OBJECT
public:
    explicit FileMaintenanceWindow(QWidget* parent = nullptr);

    static QString helpPage() { return QStringLiteral("hlp_maintenance_overview.aspx"); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void viewErrorLog();

    QLineEdit* DBaseNametext_ = nullptr;
    QCheckBox* chkDebug_ = nullptr;
};

} // namespace qv

#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

// The new-database window (NEWDB), File > "&New LOG" and the start-up when no
// log database is named: makes a new log database with its award folder, adds
// a log to any log database of the Logs folder and deletes a log. Database
// files themselves are never deleted here.
class NewDatabaseWindow : public QWidget {
    Q_OBJECT
public:
    struct Links {
        // The log loaded in the entry window (its logs cannot be deleted here).
        std::function<QString()> loadedLog;
        // The entry window lists the logs of its open database afresh.
        std::function<void()> refreshEntryLogs;
        // The window closed: the focus goes back to the entry window.
        std::function<void()> closed;
    };
    explicit NewDatabaseWindow(Links links, QWidget* parent = nullptr);

    static QString helpPage() { return QStringLiteral("hlp_log_newlog.aspx"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillFileList();
    void makeNewDatabase();
    void proceed();
    void chooseFile(const QString& fileName);
    void chooseLog();
    void addLog();
    void deleteLog();
    void updateAddLog();
    void listLogs();
    QString chosenPath() const;
    // A failure that unloads the window: the operator is told, the error logged.
    void failAndClose(const QString& label, const QString& title, double number, const QString& description);

    Links links_;
    QString chosenFile_;
    QListWidget* File1_ = nullptr;
    QListWidget* List1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QPushButton* Command4_ = nullptr; // ADD LOG
    QPushButton* Command5_ = nullptr; // DELETE LOG
    QPushButton* Command2_ = nullptr; // Make New Database
    QLineEdit* NameDB_ = nullptr;
    QPushButton* Command3_ = nullptr; // PROCEED
    QPushButton* Command1_ = nullptr; // CLOSE
    QLabel* Label2_ = nullptr;
};

} // namespace qv

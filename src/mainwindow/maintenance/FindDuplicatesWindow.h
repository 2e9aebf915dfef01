#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class QFrame;

namespace qv {

class Database;
class DuplicateFinder;
class RowsModel;

// "Find Duplicates": lists QSOs of the open log equal in callsign, date, start
// time and mode and deletes the surplus copies, on its own connection to the
// log (the entry window sees the change after the log is loaded again).
class FindDuplicatesWindow : public QWidget {
    Q_OBJECT
public:
    // logPath: the open log database; logTable: the loaded log. A log that
    // cannot be opened leaves every button but the notice's OK disabled.
    FindDuplicatesWindow(const QString& logPath, const QString& logTable, QWidget* parent = nullptr);
    ~FindDuplicatesWindow() override;

    static QString helpPage() { return QStringLiteral("hlp_maintenance_duplicates.aspx"); }

    void Command6_Click();   // the notice's OK
    void Command5_Click();   // Check Duplicates
    void Command1_Click();   // Select Duplicates
    void Command2_Click();   // Remove Selected
    void Command3_Click();   // Remove All
    void Command4_Click();   // ABORT / STOPPED

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void rebind();
    void setStatus(const QString& text);
    void tellFailure(const QString& what, double number, const QString& description);

    std::shared_ptr<Database> db_;
    std::unique_ptr<DuplicateFinder> finder_;
    RowsModel* model_;
    bool selection_ = false;
    bool busy_ = false;
    int qsoNoColumn_ = -1;
    QFrame* notice_;
    QPushButton* Command1_;
    QPushButton* Command2_;
    QPushButton* Command3_;
    QPushButton* Command4_;
    QPushButton* Command5_;
    QTableView* DBGrid1_;
    QLabel* lblRecordCount_;
};

} // namespace qv

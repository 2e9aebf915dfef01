#pragma once

#include "mainwindow/maintenance/LogChecks.h"

#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qv {

class EntityResolver;
class FoundQsosModel;

// "Log Maintenance": one field of the log checked at a time (a toolbar button
// per field), the QSOs that fail listed with an error and a remedy text, a
// DELETE button and the bulk repairs some fields offer. Works on its own
// connection to the log; the operator re-loads the log afterwards.
class LogMaintenanceWindow : public QWidget {
    Q_OBJECT
public:
    // entities: what Command7 fills the QSOs' missing entity codes from
    // (the button is hidden without it).
    LogMaintenanceWindow(const QString& logPath, const QString& logTable, std::shared_ptr<EntityResolver> entities = {},
                         QWidget* parent = nullptr);
    ~LogMaintenanceWindow() override;

    static QString helpPage() { return QStringLiteral("hlp_maintenance_log.aspx"); }

    void checklog(const QString& field);
    void Command1_Click();   // ETime from STime + minutes
    void Command2_Click();   // DELETE
    void Command3_Click();   // bulk Mode
    void Command4_Click();   // bulk Pwr
    void Command5_Click();   // repair QSLIn
    void Command6_Click();   // repair QSLOut
    void Command7_Click();   // fill the entity codes

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setDefaultDisplay();
    void rowChanged();
    void showResult(const LogChecks::Result& r);
    // Runs a repair; a failure is told and logged, and nothing of it lands
    // (false).
    bool repair(const QString& label, const std::function<void()>& body);
    // After a bulk repair of a field: how many QSOs it changed, and the rows it
    // left as they were because they would not be whole.
    // heading: a line said before the count.
    void tellChanged(const QString& field, int changed, const QStringList& refused, const QString& heading = {});
    bool confirm(const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton yes);

    std::unique_ptr<LogChecks> checks_;
    std::shared_ptr<EntityResolver> entities_;
    QString field_ = QStringLiteral("Callsign");
    int fieldColumn_ = -1;
    // Why each QSO listed is listed, in the log's rule's words (the checks of its parts).
    QStringList reasons_;
    FoundQsosModel* model_;
    QTableView* DBGrid1_;
    QLineEdit* txtTotal_;
    QLineEdit* txtErrorsdetected_;
    QLabel* lblInfo_;
    QLabel* lblError_;
    QLabel* lblRemedy_;
    QLineEdit* rText_;
    QPushButton* Command1_;
    QPushButton* Command2_;
    QPushButton* Command3_;
    QPushButton* Command4_;
    QPushButton* Command5_;
    QPushButton* Command6_;
    QPushButton* Command7_;
    QLineEdit* txtMin_;
    QLabel* lblMin_;
    QLabel* lblMode_;
    QLabel* lblPWR_;
    QLineEdit* txtMode_;
    QLineEdit* txtPWR_;
};

} // namespace qv

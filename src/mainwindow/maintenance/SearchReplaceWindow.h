#pragma once

#include <QWidget>

class QAbstractItemModel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qv {

class LogEntryLink;
class SearchPage;

// "LOG SEARCH AND REPLACE": finds QSOs of the open log, or of the search
// page's result, by one field's value and replaces it in one QSO or in all
// found. Every change is written to the log at once, through the log's own
// connection, and shows in the log page and the search page.
class SearchReplaceWindow : public QWidget {
    Q_OBJECT
public:
    SearchReplaceWindow(LogEntryLink* entry, SearchPage* search, QWidget* parent = nullptr);

    static QString helpPage() { return QStringLiteral("hlp_maintenance_searchreplace.aspx"); }

    void getDataset(int which);   // 0 the log, 1 the search page's result
    void Command1_Click();        // SEARCH (and replace)
    void Command2_Click();        // Toggle Dataset
    void Combo1_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The checks and questions before anything is written; false stops.
    bool confirmRun(const QString& field, const QString& search, const QString& replacement);
    // Runs the replacement; the message it ends with.
    QString run(const QString& field, const QString& search, const QString& replacement);
    QAbstractItemModel* model() const;
    int column(const QString& field) const;

    LogEntryLink* entry_;
    SearchPage* search_;
    int dataset_ = 0;
    QComboBox* Combo1_;
    QLineEdit* txtSearchFor_;
    QLineEdit* txtReplaceWith_;
    QTableView* DBGrid1_;
};

} // namespace qv

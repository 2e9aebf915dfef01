#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace qv {

// frmUpdateUserDatabase: the log's user award tables beside the template's;
// a click on one of the log's deletes it, a click on one of the template's
// adds it to the log or refreshes the log's reference rows from it.
class UpdateUserDatabaseWindow : public QWidget {
    Q_OBJECT
public:
    UpdateUserDatabaseWindow(QString userDbPath, QString templatePath, QWidget* parent = nullptr);

    QListWidget* existing() const { return existing_; }
    QListWidget* fresh() const { return new_; }
    QLabel* progress() const { return progress_; }

Q_SIGNALS:
    void unloaded();

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    void fill();
    void existingClicked(QListWidgetItem* item);
    void newClicked(QListWidgetItem* item);
    void setCounts(int checked, int updated, int added, int unchanged);

    QString userDb_;
    QString template_;
    QListWidget* existing_;
    QListWidget* new_;
    QLabel* progress_;
    QLabel* counts_[4];
};

// mnuUserEdit0: the manager, or the replacement of a missing USER.MDB (then
// nothing opens). Returns the window to show, or nullptr.
UpdateUserDatabaseWindow* openUserDatabaseManager();

} // namespace qv

#pragma once

#include "awards/AwardGridModel.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTableView;

namespace qv {

class EntryCore;

// frmUser: one user award table of the log's USER.MDB in a grid with its
// filters, and its configuration (the compare field and whether QSOs may
// update it), checked against the fields the award update writes.
class UserAwardWindow : public QWidget {
    Q_OBJECT
public:
    UserAwardWindow(QString table, EntryCore* entry, QWidget* parent = nullptr);

    // The opening; false when USER.MDB or the table is missing (message shown).
    bool open();

    AwardGridModel* model() const { return model_; }
    QAction* button(int n) const;
    void Toolbar1_ButtonClick(int n);
    void getData(const QString& filter);
    // APPLY: true when the configuration was saved.
    bool apply();

Q_SIGNALS:
    void unloaded();

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    void loadConfiguration();
    // The width that shows the Configure frame whole (its field names known).
    int widthShowingConfigure() const;
    void widenForConfigure();
    void enableFilters();

    QString table_;
    EntryCore* entry_;
    QString path_;
    QString filter_ = QStringLiteral("ALL");
    QString sortField_;
    QStringList fields_;
    AwardGridModel* model_;
    QTableView* grid_;
    QList<QAction*> buttons_;
    QGroupBox* frame2_;
    QComboBox* searchField_;
    QCheckBox* allow_;
    QLabel* status_;
};

// The faults that keep a user award table from being updated by QSOs (empty:
// none): the field types and widths the award update needs.
QString userTableFaults(const QString& path, const QString& table);

} // namespace qv

#pragma once

#include "qsl/databases/CardPrefill.h"
#include "qsl/databases/RegisterKind.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;

namespace qv {

class QslRegisterModel;
class RegisterStore;

// What frmQSL and frmManager reach in the rest of the program.
struct QslRegisterServices {
    // The log-entry window's QSO on show (getQSLInfo).
    std::function<CardPrefill()> entryQso;
    // The country picker; gives the country caption it leaves (empty: none).
    std::function<QString()> pickCountry;
    // Shows the first QSO of the open log matching an SQLite criterion with
    // bound values in the log-entry window; false when none matches.
    std::function<bool(const QString& where, const QVariantList& binds)> showLogQso;
    // The manager last taken from a QSO's "QSL Via" remark.
    std::function<QString()> managerFromRemarks;
};

// frmQSL ("QSL DATABASE") and frmManager ("QSL Manager Database"): a grid over
// one table of the log's QSL.MDB beside boxes that add and edit its records,
// with a toolbar to find the QSO in the log, start a new record, export and
// print; the manager window adds a search builder. The kind row says which.
class QslRegisterWindow : public QWidget {
    Q_OBJECT
public:
    QslRegisterWindow(const RegisterKind& kind, QslRegisterServices services, QWidget* parent = nullptr);
    ~QslRegisterWindow() override;

    // Loads the list; false (the message shown) when the log has no QSL.MDB.
    // fromMenu: the menu opened it (boxes empty), else the entry window did.
    bool open(bool fromMenu);

    void getQSLInfo();
    void Getstatus(const QString& operatorSql, const QString& firstKey, const QString& secondKey);
    void Toolbar1_ButtonClick(int button);
    void ClearText();
    void generateSql();
    void execute();

    QTableView* DBGrid1() const { return grid_; }
    QPushButton* addButton() const { return add_; }
    QLabel* countLabel() const { return count_; }
    QString firstKey() const { return first_; }
    QString secondKey() const { return second_; }

Q_SIGNALS:
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildSearchPanel();
    void setColumns();
    void rowChanged(int row);
    void headingClicked(int column);
    void offerAdd(bool add);
    void addNew();
    void edit();
    void updateFromLog();
    void findQso();
    void exportList();
    void printList();
    bool writeCell(int row, int column, const QString& text);
    void deleteCurrentRow();
    QStringList boxTexts() const;
    QList<bool> boxChecks() const;
    void showRow(int row);
    void failed(const QString& label, double number, const QString& description);

    const RegisterKind& kind_;
    QslRegisterServices s_;
    std::unique_ptr<RegisterStore> store_;
    QslRegisterModel* model_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QLabel* count_ = nullptr;
    QTableView* grid_ = nullptr;
    QList<QLineEdit*> texts_;
    QList<QCheckBox*> checks_;
    QHash<QWidget*, QWidget*> labelOf_;
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* fromLog_ = nullptr;
    QWidget* search_ = nullptr;
    QComboBox* fieldBox_[3] = {};
    QLineEdit* valueBox_[3] = {};
    QPushButton* join_[3] = {};
    QLabel* hint_[3] = {};
    QLineEdit* sqlText_ = nullptr;
    QString first_, second_, source_;
    bool rowChangeSeen_ = false;
};

} // namespace qv

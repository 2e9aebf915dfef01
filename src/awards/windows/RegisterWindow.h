#pragma once

#include "awards/AwardGridModel.h"
#include "awards/windows/RegisterViews.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;

namespace qv {

class EntryCore;

// frmIOTA, frmWAZ and frmWAS: a reference list (islands, zones, states) beside
// the worked slots of one award register, both rebuilt by SQL from the
// window's filter state at every change. The kind row says how they differ.
class RegisterWindow : public QWidget {
    Q_OBJECT
public:
    RegisterWindow(const RegisterWindowKind& kind, EntryCore* entry, QWidget* parent = nullptr);
    ~RegisterWindow() override;

    // The opening; false when the register is missing (message shown).
    bool open();

    RegisterViewState& state() { return state_; }
    AwardGridModel* listModel() const { return list_; }
    AwardGridModel* workedModel() const { return worked_; }
    QTableView* DBGrid1() const { return grid1_; }
    QTableView* DBGrid2() const { return grid2_; }
    QLabel* listLabel() const { return listInfo_; }
    QLabel* workedLabel() const { return workedInfo_; }
    QAction* button(int n) const;

    void Toolbar1_ButtonClick(int button);
    void getList(const QString& view);
    void Getdata(const QString& view);

Q_SIGNALS:
    // The window is closing: the frame hands the focus back to the entry window.
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DatabasePtr db();
    void build();
    void buildZonePanel(class QBoxLayout* into);
    void refresh();
    void listRowChanged(int row);
    void workedRowChanged(int row);
    void findQso();
    void exportText();
    void exportUpf();
    void printGrid();
    void deleteSlot();
    void clearPanel();
    void writePanel(bool add);

    const RegisterWindowKind& kind_;
    EntryCore* entry_;
    RegisterViewState state_;
    AwardGridModel* list_;
    AwardGridModel* worked_;
    QToolBar* toolbar_ = nullptr;
    QList<QAction*> buttons_;
    QComboBox* continent_ = nullptr;
    QComboBox* band_ = nullptr;
    QComboBox* mode_ = nullptr;
    QTableView* grid1_ = nullptr;
    QTableView* grid2_ = nullptr;
    QLabel* listInfo_ = nullptr;
    QLabel* workedInfo_ = nullptr;
    // WAZ: the zone's labels and the edit panel.
    QLabel* zoneLabels_[3] = {nullptr, nullptr, nullptr};
    QGroupBox* panel_ = nullptr;
    QLineEdit* text_[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    QCheckBox* check_[2] = {nullptr, nullptr};
    QPushButton* edit_ = nullptr;
    QPushButton* add_ = nullptr;
    bool guard_ = false;
    QString path_;
};

// A cell typed into a worked grid, as stored (or the old value when refused).
QVariant registerWorkedCell(const RegisterWindowKind& kind, const QString& field, const QString& text, const QVariant& old);

} // namespace qv

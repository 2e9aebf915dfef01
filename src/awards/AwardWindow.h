#pragma once

#include "awards/AwardGridModel.h"
#include "awards/AwardView.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QTableView;
class QToolBar;
class QAction;

namespace qv {

class EntryCore;

// frmDXCC and frmWAE: the entity list beside the worked slots of one award
// register, rebuilt by SQL from the filter state at every change.
class AwardWindow : public QWidget {
    Q_OBJECT
public:
    AwardWindow(const AwardWindowKind& kind, EntryCore* entry, QWidget* parent = nullptr);
    ~AwardWindow() override;

    // The opening; false when the register is missing (message shown).
    bool open();

    AwardViewState& state() { return state_; }
    AwardGridModel* listModel() const { return list_; }
    AwardGridModel* workedModel() const { return worked_; }
    QTableView* DBGrid1() const { return grid1_; }
    QTableView* DBGrid2() const { return grid2_; }
    QLabel* lblinfo() const { return info_; }
    QLabel* lblinfo2() const { return info2_; }
    QComboBox* ComboBand() const { return band_; }
    QComboBox* ComboMode() const { return mode_; }
    QAction* button(int n) const;

    void Toolbar1_ButtonClick(int button);
    void getcountries(const QString& filter);
    void Getdata(const QString& filter);
    void writeCounts();

    // The worked grid's column of the cell last clicked or entered.
    int currentColumn() const { return currentColumn_; }
    // The right button on a grid at a point of its viewport: fills the shared
    // pop-up menu for the cell there and pops it up. False when no menu opens.
    bool popUpAt(QTableView* grid, const QPoint& pos);
    // A data error of a grid (the codes the grids report).
    void DBGrid_Error(bool entityList, int code, const QString& description, const QModelIndex& cell);

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // The window is closing: the frame hands the focus back to the entry window.
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    DatabasePtr db();
    void build();
    void listRowChanged(int row);
    // With "Auto-Display" ticked: the band display shows the entity (true).
    bool refillBandDisplay(int code);
    void findQso();
    void exportAdif();
    void exportText(const QString& title);
    void printGrids();
    void deleteSlot();
    void updateList();

    const AwardWindowKind& kind_;
    EntryCore* entry_;
    AwardViewState state_;
    AwardGridModel* list_;
    AwardGridModel* worked_;
    QTableView* grid1_ = nullptr;
    QTableView* grid2_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* info2_ = nullptr;
    QComboBox* band_ = nullptr;
    QComboBox* mode_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QList<QAction*> buttons_;
    bool guard_ = false;
    int currentColumn_ = 0;
    QString path_;
};

} // namespace qv

#pragma once

#include "awards/AwardGridModel.h"
#include "awards/AwardView.h"
#include "awards/AwardWindowKind.h"
#include "awards/windows/RegisterViews.h"

#include <QSet>
#include <QWidget>

#include <memory>

class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace qv {

class EntryCore;

// frmDXCC, frmWAE, frmIOTA, frmWAZ and frmWAS: a list (entities, islands,
// zones, states) beside the worked slots of one award register, both rebuilt
// by SQL from the window's filter state at every change. The kind row says
// how they differ, and which filter state the window keeps.
class AwardWindow : public QWidget {
    Q_OBJECT
public:
    AwardWindow(const AwardWindowKind& kind, EntryCore* entry, QWidget* parent = nullptr);
    ~AwardWindow() override;

    // The opening; false when the register is missing (message shown).
    bool open();

    AwardGridModel* listModel() const { return list_; }
    AwardGridModel* workedModel() const { return worked_; }
    QTableView* DBGrid1() const { return grid1_; }
    QTableView* DBGrid2() const { return grid2_; }
    // The count lines under the list and the worked grid.
    QLabel* listLabel() const { return listInfo_; }
    QLabel* workedLabel() const { return workedInfo_; }
    QLabel* lblinfo() const { return listInfo_; }
    QLabel* lblinfo2() const { return workedInfo_; }
    QComboBox* ComboBand() const { return band_; }
    QComboBox* ComboMode() const { return mode_; }
    QAction* button(int n) const;
    // The button the operator clicks for that action.
    QToolButton* buttonWidget(int n) const;

    void Toolbar1_ButtonClick(int button);
    // The entity lists: the list and the worked grid for a filter, and their count lines.
    void getcountries(const QString& filter);
    void Getdata(const QString& filter);
    void writeCounts();
    // The reference lists: the list for a view.
    // The reference list for a view; false when it could not be read.
    bool getList(const QString& view);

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
    bool entities() const { return kind_.listing == AwardWindowKind::Listing::Entities; }
    DatabasePtr db();
    // The kind's own filter state: the entity lists' or the reference lists'.
    AwardViewState& entityState() { return static_cast<AwardViewState&>(*filter_); }
    RegisterViewState& referenceState() { return static_cast<RegisterViewState&>(*filter_); }
    // The list rebuilt for a view.
    void showList(const QString& view);
    void build();
    void buildToolbar();
    void buildZonePanel(QBoxLayout* into);
    void fillBoxes();
    // The band or mode chosen: both grids rebuilt.
    void filtersChanged();
    void runTool(AwardWindowKind::Tool tool);
    void findQso();
    void exportText();
    void printGrids();
    // A grid that could not be read: the register's old layout (3061) or its
    // damaged file (3343) is told once for the window, however many of its
    // grids and views meet it.
    void tellGridError(int number);
    // What the worked grid's label says of a failed rebuild.
    QString workedErrorText(int number) const;
    // What the list's label says of a failed read: a damaged file is named
    // and what is wrong with it said in words.
    QString listErrorText(int number, const QString& description) const;
    void deleteSlot();

    // The entity lists (AwardWindowEntities.cpp).
    void connectEntityGrids();
    void openEntities();
    void entitySlots(const QString& filter);
    void entityView(int button);
    void entityRowChanged(int row);
    bool refillBandDisplay(int code);
    void exportAdif();
    void deleteEntitySlot();
    void updateList();

    // The reference lists (AwardWindowReferences.cpp).
    void connectReferenceGrids();
    void openReferences();
    void referenceSlots(const QString& view);
    void referenceView(int button);
    void refresh();
    void referenceRowChanged(int row);
    void workedRowChanged(int row);
    void exportUpf();
    void deleteReferenceSlot();
    void startAdding();
    void clearPanel();
    void writePanel(bool add);

    const AwardWindowKind& kind_;
    EntryCore* entry_;
    std::unique_ptr<AwardFilter> filter_;
    AwardGridModel* list_;
    AwardGridModel* worked_;
    QWidget* toolbar_ = nullptr;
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
    QSet<int> toldGridErrors_;
    int currentColumn_ = 0;
    QString path_;
};

// A cell typed into a reference list's worked grid, as stored (or the old
// value when refused).
QVariant registerWorkedCell(const AwardWindowKind& kind, const QString& field, const QString& text, const QVariant& old);

} // namespace qv

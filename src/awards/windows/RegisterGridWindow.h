#pragma once

#include "awards/AwardGridModel.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QTableView;
class QToolBar;

namespace qv {

class EntryCore;
class RegisterGridLogic;
class IslandRegisterLogic;
class CountyRegisterLogic;
class WabRegisterLogic;
class WabEntryFrame;
struct IslandProgrammeRow;

// How the register-grid windows differ; the window itself is one design
// (RegisterGridWindow) over these rows and the register's logic.
struct RegisterGridKind {
    enum class Register { Islands, Counties, Wab };
    enum class Action { Find, View, Export, Print, AddQso, ListAll, NotYet, Nothing };
    struct Button {
        int number;
        const char* tip;
        const char* text;
        Action action;
        const char* view = nullptr; // the filter a View button chooses
    };
    Register which;
    QString objectName;     // "frmIslands"
    QString file;           // "ISLANDS.MDB"
    QVector<Button> buttons;
    QVector<int> separators; // buttons drawn as separators
    QString gridName;       // the main grid's name
    QString sideName;       // the side list's name (empty: a region box)
    QString labelName;
    QString helpPage;
    // %1 stands for the register's table (the island programme).
    QString exportQuestionTitle, exportFileTitle, printWhat, printHeading;
    int widthTwips, heightTwips;
};
const RegisterGridKind& islandsGridKind();
const RegisterGridKind& countiesGridKind();
const RegisterGridKind& wabGridKind();

// frmIslands, frmUSCH and frmWAB: a register's rows in an editable grid beside
// a side list (regions, states or area prefixes), filtered by the toolbar's
// status buttons, with a count line, Find QSO in Log, export and print.
class RegisterGridWindow : public QWidget {
    Q_OBJECT
public:
    // Islands take the programme; the others pass nullptr.
    RegisterGridWindow(const RegisterGridKind& kind, EntryCore* entry, const IslandProgrammeRow* programme = nullptr,
                       QWidget* parent = nullptr);
    ~RegisterGridWindow() override;

    // The opening; false when the register is missing (message shown).
    bool open();
    // Islands: another programme picked while the window is open runs the
    // set-up again (caption, regions, formats) and shows its references.
    void setProgramme(const IslandProgrammeRow& programme);

    AwardGridModel* model() const { return model_; }
    AwardGridModel* sideModel() const { return side_; }
    QTableView* grid() const { return grid_; }
    QTableView* sideGrid() const { return sideGrid_; }
    QComboBox* regionBox() const { return regions_; }
    QLabel* countLabel() const { return label_; }
    // Islands: the note that the programme's list is still the shipped sample.
    QLabel* listNote() const { return listNote_; }
    QAction* button(int n) const;
    RegisterGridLogic& logic() const { return *logic_; }
    WabEntryFrame* entryFrame() const { return entryFrame_; }

    // The callsign in the entry window (WAB shows its books at opening).
    std::function<QString()> entryCallsign;

    void Toolbar1_ButtonClick(int n);
    // Runs the register's query and writes the count line.
    void query();

Q_SIGNALS:
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildToolbar(class QBoxLayout* into);
    void setUpProgramme();
    void loadSide();
    void sideRowChanged(int row);
    void mainRowChanged(int row);
    void gridError(int code, const QModelIndex& cell);
    void fitColumns();
    QMap<QString, QString> currentRow() const;
    QString titled(const QString& text) const;

    const RegisterGridKind& kind_;
    EntryCore* entry_;
    std::unique_ptr<RegisterGridLogic> logic_;
    IslandRegisterLogic* islands_ = nullptr;
    CountyRegisterLogic* counties_ = nullptr;
    WabRegisterLogic* wab_ = nullptr;
    AwardGridModel* model_;
    AwardGridModel* side_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QList<QAction*> buttons_;
    QTableView* grid_ = nullptr;
    QTableView* sideGrid_ = nullptr;
    QComboBox* regions_ = nullptr;
    QLabel* label_ = nullptr;
    QLabel* listNote_ = nullptr;
    WabEntryFrame* entryFrame_ = nullptr;
    QString path_;
    bool loaded_ = false;
};

// Opens the island register on a programme code; a code that is none of the
// sixteen is refused with a message.
const IslandProgrammeRow* islandProgrammeToOpen(const QString& code);

} // namespace qv

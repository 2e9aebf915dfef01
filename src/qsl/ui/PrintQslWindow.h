#pragma once

#include "qsl/labels/LabelPrint.h"
#include "qsl/labels/LabelQueue.h"
#include "qsl/labels/LabelSettings.h"
#include "qsl/labels/LabelSheet.h"

#include "platform/db/Database.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QTableWidget;
class QToolBar;
class QStandardItem;
class QStandardItemModel;

namespace qv {

class CardDesignWindow;
class LabelDesignEditor;
struct CardRemote;

// What the label window reaches in the rest of the program.
struct PrintQslServices {
    std::function<DatabasePtr()> logDatabase;            // the open log database
    std::function<QString()> logTable;                   // the open log table
    std::function<bool(const QVariant& qsoNo)> showQso;  // the entry window shows it
    std::function<QString()> managerFromRemarks;
    std::function<void()> clearManagerFromRemarks;
    // "QSL Card" pressed: the card designer and its Toolbox shown, the queue
    // attached as the QSOs the card is filled from (nullptr: not opened).
    std::function<CardDesignWindow*(const CardRemote& queue)> showCardDesigner;
    // Released: both hidden, the queue detached.
    std::function<void()> hideCardDesigner;
    // The Toolbox's print of the card (its "Print QSL Design").
    std::function<void()> printCard;
};

// frmPrintQSL ("QSL Labels"): the label queue, the sheet and its preview, the
// print run and its marking, the export for an outside printing program, and
// the eight label designs with their options on the tabs behind "Options".
class PrintQslWindow : public QWidget {
    Q_OBJECT
public:
    explicit PrintQslWindow(PrintQslServices services, QWidget* parent = nullptr);
    ~PrintQslWindow() override;

    // The window's load; false (told) when no log is open.
    bool open();

    void getQSLLabels();
    void getMultiQSO();
    void AddtoGrid();
    void Toolbar1_ButtonClick(int button);
    void updateDatabase();

    LabelSettings& settings() { return settings_; }
    const LabelQueue& queue() const { return queue_; }
    int startRow() const { return startRow_; }
    int startCol() const { return startCol_; }
    bool exportRunning() const { return exportRunning_; }

Q_SIGNALS:
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildSheetBoxes();
    void buildOptions();
    QWidget* tabSelectLabel();
    QWidget* tabAdvanced();
    QWidget* tabSheetSize();
    QWidget* tabFonts();
    QWidget* tabOptions();
    QWidget* tabFormat();
    QWidget* tabSortSet();
    QWidget* tabQslVia();
    QCheckBox* check(const char* name, const QString& caption, bool& value);
    QLineEdit* textBox(const char* name, QString& value);
    void fillQueueGrid(QList<QList<QStandardItem*>> cells);
    void sheetBoxChanged(QLineEdit* box);
    void SetSheetSize();
    void setlabelsize();
    void previewClicked(int row, int col);
    void printRun();
    void updateWithoutPrinting();
    void exportList();
    void findInLog();
    void GetlabelData();
    void queueRowChanged();
    void cardButtonToggled(bool pressed);
    CardRemote queueRemote();
    void applyFontsEverywhere();
    void setModeLabel();
    QueueSelection selection() const;
    WalkOptions walkOptions(bool printing) const;
    LabelMode mode() const;
    void tell(const QString& text);

    PrintQslServices s_;
    LabelSettings settings_;
    LabelQueue queue_;
    std::vector<MultiCall> multi_;
    SheetLayout layout_;
    bool multiMode_ = false;
    bool labelsPrinted_ = false;
    bool printerChosen_ = false;
    bool suppressSheetChange_ = false;
    bool exportRunning_ = false;
    int startRow_ = 1, startCol_ = 1;
    int queueCount_ = 0;
    QString sortExpression_;
    std::vector<qint64> printed_;

    QToolBar* toolbar_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* modeLabel_ = nullptr;
    QLabel* sheetCaption_ = nullptr;
    QTableView* queueGrid_ = nullptr;
    QTableView* multiGrid_ = nullptr;
    QStandardItemModel* queueModel_ = nullptr;
    QStandardItemModel* multiModel_ = nullptr;
    QTableWidget* sheetGrid_ = nullptr;
    QWidget* sheetColumn_ = nullptr;
    QTabWidget* optionsTab_ = nullptr;
    QTabWidget* labelTabs_ = nullptr;   // the eight label designs, one page of optionsTab_
    QCheckBox* singleAndMulti_ = nullptr;
    QComboBox* sheetSize_ = nullptr;
    QHash<QString, QLineEdit*> sheetBoxes_;
    QList<LabelDesignEditor*> editors_;
    QAction* cardButton_ = nullptr;   // "QSL Card", two-state
    QPointer<CardDesignWindow> card_;
};

} // namespace qv

#pragma once

#include "entry/search/LogQuery.h"
#include "mainwindow/GridColumnDelegate.h"

#include <QPointer>
#include <QTableView>
#include <QWidget>

#include <functional>

class QGroupBox;
class QListWidget;
class QPushButton;

namespace qv {

class LogEntryLink;
class SearchSet;

// The search page: the one result window of log queries. The frame loads it
// after the log page and it registers itself as the program's SearchLogFast
// (entry/search/LogQuery.h), so every look-up that lists QSOs lands here. The operator can sort by a column (header click), jump the log to
// a found QSO (double-click), and flag the QSL fields of all found QSOs at once
// (right-click). The operator cannot close it; every close attempt stores its
// geometry in [LOGPAGEVIEW].
class SearchPage : public QWidget {
    Q_OBJECT
public:
    explicit SearchPage(LogEntryLink* entry, QWidget* parent = nullptr);
    ~SearchPage() override;

    QTableView* SearchGrid() const { return grid_; }
    SearchSet* searchSet() const { return set_; }

    // ---- SearchLogFast --------------------------------------------------------
    // Both doors show the rows and the caption "SEARCH [ " + title + " ] FOUND  "
    // + count, or with no row "SEARCH [ " + title + " ] " + notFoundText (an
    // empty notFoundText becomes "NOT FOUND" and is written back). With noCopy
    // false and a QSO being entered, the found QSO's remarks may be copied into
    // it. A query that fails leaves the page empty, captioned "SQL ERROR: " and
    // why ("only one read-only query" for what the page refuses to run).
    //
    // The program's own query (SQLite text, values bound); its title is query.title.
    void SearchLogFast(const LogQuery& query, QString& notFoundText, bool noCopy);
    // SQL the operator wrote, in Jet's dialect (query builder, EXECUTE, plug-in
    // searches): translated and run as one read-only statement.
    void SearchLogFastSql(const QString& jetSql, const QString& title, QString& notFoundText, bool noCopy);
    int searchCount() const;

    // Sorts the result by one field, then by Date.
    void SortSearchPage(const QString& field);
    // Applies the flag code held by the frame's Tag to every found QSO whose
    // QSLOut is empty, writing each into the log table. Returns how many changed.
    int updateQSLField();
    // Formats and the shared column layout applied to the search grid.
    void AlignSearchGrid();
    void setFormats(const GridFormats& formats);

    // The QSL flag menu and its confirmation frame (code in the frame's Tag).
    QListWidget* listSelectMenu() const { return list_; }
    QGroupBox* frUpdateYesNo() const { return frame_; }
    QString flagCode() const { return flagCode_; }
    bool promptOff() const { return promptOff_; }

    // Shut-down: the program's close proceeds.
    void setProgramClosing(bool on) { programClosing_ = on; }

    // Services of later subsystems (unset: nothing happens).
    std::function<bool()> keyerWindowOpen;
    std::function<void(int memory)> sendKeyerMemory;
    std::function<void()> rotate;
    // The ADIF export window re-takes its data set after a sort (when loaded).
    std::function<void()> searchResultReordered;

Q_SIGNALS:
    // A column layout change to pass on to the log grid.
    void layoutChanged();
    // A search has filled (or emptied) the page.
    void searched();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Asked from a window of the frame's own (a report, the band display):
    // brings the page in front of the frame's other children, and moves that
    // window clear of the answer's caption and first columns where the screen
    // has room, once a double click on it would have come. Asked from the
    // frame (the entry window's look-ups), every window stays where it stands.
    void keepOwnWindowsOffThePage();
    // The page's caption and its first columns (Callsign, Date, STime) on the
    // screen: what the operator reads of an answer first.
    QRect answerHead() const;

    // pip: a search that finds plays its sound.
    void runSearch(const std::function<void()>& run, const QString& title, QString& notFoundText, bool noCopy,
                   bool pip = true);
    // The last search again, on the log as it now stands (a QSO was saved).
    void searchAgain();
    void copyRemarks();
    void onDoubleClicked();
    void onHeaderClicked(int column);
    void onColumnResized(int column, int oldSize, int newSize);
    void gridMousePress(QMouseEvent* event);
    void listMousePress(QMouseEvent* event);
    void storeGeometry();
    bool keyForWindow(QKeyEvent* event);

    LogEntryLink* entry_;
    SearchSet* set_ = nullptr;
    QTableView* grid_ = nullptr;
    GridColumnDelegate* delegate_ = nullptr;
    QListWidget* list_ = nullptr;
    QGroupBox* frame_ = nullptr;
    QPushButton* yes_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QString flagCode_;
    QString searchedTable_;   // the log table the result came from (QSL flags write there)
    bool promptOff_ = false;
    bool mousePressed_ = false;
    bool programClosing_ = false;
    bool applyingLayout_ = false;
    // The operator's mouse on the page's frame, and whether it moved or
    // sized the page: only a place the operator chose is stored.
    bool framePressed_ = false;
    bool operatorPlaced_ = false;
    // What the page shows, to be run again when the log gains a QSO.
    struct LastSearch {
        std::function<void()> run;
        QString title;
        QString notFoundText;
    } last_;
};

} // namespace qv

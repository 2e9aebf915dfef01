#pragma once

#include "cluster/needed/SpotNeededChecks.h"
#include "cluster/options/ClusterOptions.h"
#include "cluster/spots/SpotClassifier.h"
#include "cluster/spots/SpotLine.h"
#include "cluster/ui/ClusterTraits.h"
#include "cluster/ui/SpotMenu.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QModelIndex;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTableView;
class QToolBar;

namespace qv {

class ClusterDatabase;
class ClusterOptionsPanel;
class CountryLookup;
class EmailAlerts;
class LogMdi;
class SpotDatabaseView;
class SpotGridModel;

// One cluster window (cluster-1 frmDXCluster or cluster-2 frmDXClusterD): the
// spot grid, the talk box, the options panel and, in cluster-1, the spot
// database view. The twins differ only by their ClusterTraits row.
//
// The class is kept in three files by job: ClusterWindow.cpp (the window, its
// layout, menus and keys), ClusterWindowSpots.cpp (the parser hand-off: a
// received line to a spot row, the spot database writes), and the options
// panel and database view in classes of their own.
class ClusterWindow : public QWidget {
    Q_OBJECT
public:
    ClusterWindow(ClusterWindowId id, LogMdi* frame, QWidget* parent = nullptr);
    ~ClusterWindow() override;

    const ClusterTraits& traits() const { return traits_; }
    ClusterOptions& options() { return opts_; }

    // The parser: one received line, to its end (sounds included).
    void stripspot(const QString& line);
    // A burst of lines is over: the spots waiting are written to the spot
    // database (or wait on while another program locks it) and the database
    // view follows.
    void burstDone();
    // While held, spot rows made are shown together when the hold ends.
    void holdNewRows(bool hold);
    void refreshCaption();
    void setStatusText(const QString& text);

    QTableView* spotGrid() const { return grid_; }
    SpotGridModel* spotModel() const { return model_; }
    QTableView* databaseGrid() const;
    ClusterOptionsPanel* optionsPanel() const { return optionsTabs_; }
    // Cluster-1's e-mail alerts; nullptr in cluster-2.
    EmailAlerts* mail() const { return mail_; }
    // Cluster-1: the spot database listing, all spots in the current order.
    void Getdata(const QString& which);
    // The selected spot into the log-entry window with the call of the pop-up
    // menu's copy item, as Enter in its callsign box.
    void CopyToLog();
    // The pop-up menu's hand-back: the copy item or "Return Rig to Previous Freq.".
    void popUpChosen(const QString& item);
    // The shared pop-up menu filled for the current row and the column last
    // clicked; false when that cell offers none.
    bool fillPopUp(bool modifierHeld);
    // The database view to a file in Output and to the printer.
    void exportDatabase();
    void printDatabase();
    // Places the window in the frame's window area: at the given spot, or
    // (with no stored position) at the top, right of the entry window.
    void placeInFrame();

    // The running number of a window (kept for the whole run).
    static qint16& runningNumber(ClusterWindowId id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // ClusterWindow.cpp
    void build();
    // The status label beside the toolbar, or under it where it has not the room.
    void placeStatus();
    void applyLayout();
    void applyColumns();
    void widenFor(int column, const QString& text, bool bold);
    int drawnWidth(const QString& text, bool bold) const;
    void toggleOptions(bool show);
    void followLotwList();
    void gridClicked(const QModelIndex& index);
    void gridDoubleClicked(const QModelIndex& index);
    void purgeWarning();
    // The country of the call; its worked slots beside the spot's row, where
    // a spot of the grid was double-clicked.
    void lookUpCall(const QString& call, const QModelIndex& spot);
    void lookUpInfo(const QString& text);
    // A CALL double-click in the spot database while "BCN" is ticked: the
    // stored spot checked against the beacon database, step by step with the
    // operator.
    void checkStoredBeacon(const QString& call, const QString& info, const QString& spotter, const QString& kHz);
    void sound(int kind);
    void saveSettings();

    // ClusterWindowSpots.cpp
    void addSolar(const QString& line, bool wcy);
    void showTalk(const QString& line, bool personal);
    bool resolveAndFilter(ParsedSpot& spot, const QDateTime& now);
    void storeWaitingSpots();
    QDateTime localNow();
    // The DATE cell of a day ("DD/MM/YYYY"), worked out once a day.
    QString dateText(const QDate& day);
    // lasting: stays until the spots are stored; else it goes after a while.
    void showStoreNotice(const QString& text, bool lasting);

    const ClusterTraits& traits_;
    QPointer<LogMdi> frame_;
    ClusterOptions opts_;
    std::unique_ptr<SpotNeededChecks> checks_;
    std::unique_ptr<SpotClassifier> classifier_;
    std::unique_ptr<ClusterDatabase> db_;
    std::unique_ptr<CountryLookup> countries_;
    SpotGridModel* model_ = nullptr;
    QToolBar* bar_ = nullptr;
    QAction* optionsButton_ = nullptr;
    QAction* soundButton_ = nullptr;
    QSplitter* split_ = nullptr;
    QTableView* grid_ = nullptr;
    QPlainTextEdit* talk_ = nullptr;
    ClusterOptionsPanel* optionsTabs_ = nullptr;
    EmailAlerts* mail_ = nullptr;
    QLabel* status_ = nullptr;
    QGridLayout* top_ = nullptr;   // the toolbar, the status beside it or under it
    QLabel* storeNotice_ = nullptr;
    SpotDatabaseView* dbView_ = nullptr;
    // The widest value seen per spot grid column, measured in the font it is
    // drawn in (a new entity's cells are bold): a column is widened only when
    // a wider one arrives.
    struct Widest {
        QString text;
        bool bold = false;
    };
    std::array<Widest, 9> longest_;
    // Retries the spot database writes while another program locks the file.
    QTimer storeRetry_;
    QTimer viewRefresh_;
    QTimer noticeHide_;
    QDateTime lastNow_;
    QElapsedTimer clockRead_;
    QDate shownDay_;
    QString shownDayText_;
    // The beacon and telnet-log administrator ([CLUSTER] AdminCallsign), read
    // as the window opens rather than for every spot.
    QString adminCall_;
    int waitingSince_ = 0;
    std::optional<SelectedSpot> selected_;
    int clickedRow_ = -1;
    int clickedColumn_ = -1;
    bool closing_ = false;
    int settingsHook_ = 0;
};

} // namespace qv

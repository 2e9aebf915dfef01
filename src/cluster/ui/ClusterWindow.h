#pragma once

#include "cluster/needed/SpotNeededChecks.h"
#include "cluster/options/ClusterOptions.h"
#include "cluster/spots/SpotClassifier.h"
#include "cluster/spots/SpotLine.h"
#include "cluster/ui/ClusterTraits.h"
#include "cluster/ui/SpotMenu.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QDateTime;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSqlQueryModel;
class QTabWidget;
class QTableView;

namespace qv {

class ClusterDatabase;
class CountryLookup;
class LogMdi;
class SpotGridModel;

// One cluster window (cluster-1 frmDXCluster or cluster-2 frmDXClusterD): the
// spot grid, the talk box, the options panel and, in cluster-1, the spot
// database view. The twins differ only by their ClusterTraits row.
class ClusterWindow : public QWidget {
    Q_OBJECT
public:
    ClusterWindow(ClusterWindowId id, LogMdi* frame, QWidget* parent = nullptr);
    ~ClusterWindow() override;

    const ClusterTraits& traits() const { return traits_; }
    ClusterOptions& options() { return opts_; }

    // The parser: one received line, to its end (sounds included).
    void stripspot(const QString& line);
    // A burst of lines is over: stored spots are committed and the view refreshed.
    void burstDone();
    void refreshCaption();
    void setStatusText(const QString& text);

    QTableView* spotGrid() const { return grid_; }
    SpotGridModel* spotModel() const { return model_; }
    QTableView* databaseGrid() const { return dbGrid_; }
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

    // The running number of a window (kept for the whole run).
    static qint16& runningNumber(ClusterWindowId id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    QWidget* buildOptions();
    QWidget* buildDatabaseView();
    void applyColumns();
    void addSolar(const QString& line, bool wcy);
    void showTalk(const QString& line, bool personal);
    bool resolveAndFilter(ParsedSpot& spot, const QDateTime& now);
    void gridClicked(const QModelIndex& index);
    void gridDoubleClicked(const QModelIndex& index);
    void databaseDoubleClicked(const QModelIndex& index);
    void loadSpots(const QString& where, const QVariantList& binds, const QString& order);
    void purgeWarning();
    void lookUpCall(const QString& call);
    void lookUpInfo(const QString& text);
    void sound(int kind);
    void saveSettings();

    const ClusterTraits& traits_;
    QPointer<LogMdi> frame_;
    ClusterOptions opts_;
    std::unique_ptr<SpotNeededChecks> checks_;
    std::unique_ptr<SpotClassifier> classifier_;
    std::unique_ptr<ClusterDatabase> db_;
    std::unique_ptr<CountryLookup> countries_;
    SpotGridModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QPlainTextEdit* talk_ = nullptr;
    QTabWidget* optionsTabs_ = nullptr;
    QLabel* status_ = nullptr;
    QTableView* dbGrid_ = nullptr;
    QSqlQueryModel* dbModel_ = nullptr;
    QLabel* listing_ = nullptr;
    std::optional<SelectedSpot> selected_;
    int clickedRow_ = -1;
    int clickedColumn_ = -1;
    QString sortField_ = QStringLiteral("Date");
    QString tieBreak_ = QStringLiteral(", Time");
    bool closing_ = false;
    int settingsHook_ = 0;
};

} // namespace qv

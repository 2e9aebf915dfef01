#pragma once

#include "cluster/needed/SpotNeededChecks.h"
#include "cluster/options/ClusterOptions.h"
#include "cluster/spots/SpotClassifier.h"
#include "cluster/spots/SpotLine.h"
#include "cluster/ui/ClusterTraits.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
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
    // Cluster-1: the spot database listing ("ALL" or a query of ours).
    void Getdata(const QString& which);
    // The spot of a grid row into the log-entry window, as Enter in its callsign box.
    void CopyToLog(int gridRow);
    // The pop-up menu of a grid cell (mnuPop), built for that row and column.
    QMenu* popupFor(int gridRow, int column);

    // The running number of a window (kept for the whole run).
    static qint16& runningNumber(ClusterWindowId id);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    QWidget* buildOptions();
    QWidget* buildDatabaseView();
    void applyColumns();
    void addSolar(const QString& line, bool wcy);
    void showTalk(const QString& line, bool personal);
    bool resolveAndFilter(ParsedSpot& spot);
    void gridClicked(const QModelIndex& index);
    void gridMenu(const QPoint& pos);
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
    QMenu* popup_ = nullptr;
    bool storedSinceRefresh_ = false;
    bool closing_ = false;
    int settingsHook_ = 0;
};

} // namespace qv

#pragma once

#include "cluster/link/SiteList.h"
#include "cluster/link/TelnetLink.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolBar;

namespace qv {

class Database;

// The telnet window frmTelnet ("Internet DXCluster"): the terminal, the command
// line, the eight command buttons, the site list and the link options. Every
// received line goes to the open cluster windows through the cluster session.
class TelnetWindow : public QWidget {
    Q_OBJECT
public:
    explicit TelnetWindow(QWidget* parent = nullptr);
    ~TelnetWindow() override;

    TelnetLink& link() { return link_; }
    QTableWidget* siteGrid() const { return sites_; }
    QPlainTextEdit* terminal() const { return terminal_; }

    // Connects to the chosen site (the site grid's double-click does it too).
    void ConnectToCluster();
    // Rebuilds the site list from a site list file ("Admin. Update").
    void UpdateFile(const QString& path);
    // Shows the sites of net.mdb sorted by a column.
    void loadDefaults(const QString& orderBy = {});
    // A received line: into the cluster windows, then onto the terminal.
    void forwardLine(const QString& line);
    // Text for the terminal only (never parsed).
    void showOnTerminal(const QString& text);
    // Grows the window (to the right and down, within the frame) to what its
    // shown panels need.
    void fitToPanels();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void chooseSite(int row);
    void sendCommand();
    void apply();
    void toolbarCommand(int n);
    void setCaption(const QString& caption);
    void flushTerminal();
    // A panel of the window (site list, options, admin frame) shown or
    // hidden; a shown one gets the room it needs where the frame has it.
    void showPanel(QWidget* panel, bool on);

    TelnetLink link_;
    std::shared_ptr<Database> net_;
    QToolBar* bar_ = nullptr;
    QToolBar* setupBar_ = nullptr;
    QToolBar* commandBar_ = nullptr;
    QPlainTextEdit* terminal_ = nullptr;
    QLineEdit* command_ = nullptr;
    QLabel* lineNr_ = nullptr;
    QTableWidget* sites_ = nullptr;
    QFrame* options_ = nullptr;
    QFrame* admin_ = nullptr;
    QLineEdit* logOnCall_ = nullptr;
    QLineEdit* cmdBoxes_[8] = {};
    QAction* cmdButtons_[8] = {};
    QCheckBox* keepAlive_ = nullptr;
    QLineEdit* keepAlivePeriod_ = nullptr;
    QCheckBox* getSpots_ = nullptr;
    QLineEdit* lastSpots_ = nullptr;
    QComboBox* lastSpotsBand_ = nullptr;
    QLineEdit* text4_ = nullptr;
    QLineEdit* text5_ = nullptr;
    QPlainTextEdit* text6_ = nullptr;
    QPushButton* update_ = nullptr;
    // The site file last read by UPDATE and the outcome shown in its box.
    QString updatedFile_;
    QString updateStatus_;
    int receivedLines_ = 0;
    QStringList pendingTerminal_;
    bool terminalFlushScheduled_ = false;
    int settingsHook_ = 0;
};

} // namespace qv

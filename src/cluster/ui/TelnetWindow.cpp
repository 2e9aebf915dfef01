/*
 * Runs the telnet window of the DXCluster link: it builds the toolbars, terminal, command line and
 * three hideable panels, then connects to the stored site or asks for one. A `TelnetLink` member
 * holds the socket and the settings; its callbacks route each parsed line through the cluster
 * session to the cluster windows and onto the terminal. Unparsed text goes to the terminal only.
 * Terminal output is batched by a single-shot timer and capped in size. The site list comes from
 * net.mdb, whose stored passwords are moved into the secret store on each load. The settings are
 * written when the window closes, or by a user-settings hook if the program quits with the window
 * still open.
 */
#include "cluster/ui/TelnetWindow.h"

#include "cluster/spots/SpotLine.h"
#include "cluster/ui/ClusterSession.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/SecretStore.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

// The terminal keeps at most this many characters before it starts again.
constexpr int kTerminalLimit = 40000;
// Lines reach the terminal at most this often: during a burst each layout of
// the text takes many lines at once.
constexpr int kTerminalFlushMs = 50;

QString sitePasswordKey(const QString& site)
{
    // Each site's password sits under its own key, so changing sites changes the secret that is
    // looked up.
    return QStringLiteral("QVNET/Site/") + site;
}

} // namespace

TelnetWindow::TelnetWindow(QWidget* parent) : QWidget(parent)
{
    // The object names follow the form's control names, and `build()` looks its toolbar actions up
    // by these names.
    setObjectName(QStringLiteral("frmTelnet"));
    setAttribute(Qt::WA_DeleteOnClose);
    ClusterSession& s = ClusterSession::instance();
    s.ClusterLinkState = QStringLiteral("Disconnected ");
    s.ClusterLinkKind = QStringLiteral("QVNet ");
    // The settings are read before `build()`, because `build()` fills every option box from
    // `link_.settings`.
    link_.settings = QvnetSettings::read(userConfig().identity.OperatorCallsign);
    s.ClusterLogOnCall = link_.settings.logOnCallsign;
    s.ClusterSiteName = link_.settings.site;
    build();
    // These callbacks are set after `build()`, since both end on the terminal that `build()`
    // creates.
    link_.lineReceived = [this](const QString& line) { forwardLine(line); };
    link_.unparsedText = [this](const QString& text) { showOnTerminal(text); };
    connect(&link_, &TelnetLink::stateTextChanged, this, [this](const QString& caption, const QString& status, bool restore) {
        setCaption(caption);
        ClusterSession& session = ClusterSession::instance();
        session.ClusterLinkState = link_.linkState();
        session.setStatusText(status);
        session.refreshCaptions();
        if (restore && parentWidget())
            parentWidget()->showNormal();
    });
    connect(&link_, &TelnetLink::connected, this, [] {
        ClusterSession& session = ClusterSession::instance();
        session.ClusterLinkKind = QStringLiteral("QVNET ");
        session.ClusterLinkState = QStringLiteral("Connected ");
        session.refreshCaptions();
    });
    s.refreshCaptions();
    // Still open when the program quits: the link settings are kept all the same.
    settingsHook_ = addUserSettingsHook({{}, {}, [this] { link_.settings.write(); }});
    loadDefaults();
    const QString datFile = ProgramFolder::path(QStringLiteral("Data/DXClusters.dat"));
    const bool haveFile = QFileInfo::exists(datFile);
    // The update button and its path box are only usable when the site list file exists in the
    // program's Data folder.
    if (QAction* b16 = setupBar_->findChild<QAction*>(QStringLiteral("Toolbar1_Button16")))
        b16->setVisible(haveFile);
    text4_->setEnabled(haveFile);
    if (haveFile)
        text4_->setText(QFileInfo(datFile).absoluteFilePath());
    // With no stored address there is nothing to connect to, so the site list is shown for a
    // double-click instead.
    if (link_.settings.address.isEmpty()) {
        showPanel(sites_, true);
        setCaption(QStringLiteral("QVNET: 'Double-click' preferred Cluster from list to select"));
    } else {
        ConnectToCluster();
    }
}

TelnetWindow::~TelnetWindow()
{
    // `closeEvent` already removes the hook and zeroes the id, so the hook is never removed twice.
    if (settingsHook_)
        removeUserSettingsHook(settingsHook_);
}

void TelnetWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
    // The parent is the MDI sub-window frame, whose title is the one the operator sees.
    if (parentWidget())
        parentWidget()->setWindowTitle(caption);
}

void TelnetWindow::build()
{
    setWindowTitle(QStringLiteral("Internet DXCluster"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    bar_ = new QToolBar(this);
    bar_->setObjectName(QStringLiteral("Toolbar1"));
    // The helper always adds to whatever `bar_` points at. Below, `bar_` is pointed at each of the
    // three rows in turn and then restored, so one helper fills all of them.
    auto button = [this](int n, const QString& tip, const std::function<void()>& f) {
        QAction* a = bar_->addAction(tip);
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(n));
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, f);
        return a;
    };
    button(1, QStringLiteral("Connect"), [this] { ConnectToCluster(); });
    button(2, QStringLiteral("Disconnect"), [this] { link_.disconnectFromCluster(); });
    button(3, QStringLiteral("Site Manager"), [this] { showPanel(sites_, !sites_->isVisible()); });
    button(4, QStringLiteral("Close Socket"), [this] { link_.closeSocket(); });
    // The buttons in three rows: every one stays in view in a window as
    // narrow as the room beside the entry window, none behind the "»".
    QToolBar* const first = bar_;
    setupBar_ = new QToolBar(this);
    setupBar_->setObjectName(QStringLiteral("Toolbar1_Setup"));
    bar_ = setupBar_;
    button(5, QStringLiteral("Options"), [this] { showPanel(options_, !options_->isVisible()); });
    button(16, QStringLiteral("Update QVNET Site Manager"), [this] { showPanel(admin_, !admin_->isVisible()); });
    commandBar_ = new QToolBar(this);
    commandBar_->setObjectName(QStringLiteral("Toolbar1_Commands"));
    bar_ = commandBar_;
    // Commands #1 to #8 become actions Toolbar1_Button7 to Toolbar1_Button14. `cmdButtons_` must
    // be filled here, before the options panel below sets their tooltips.
    for (int n = 0; n < 8; ++n)
        cmdButtons_[n] = button(7 + n, QStringLiteral("#%1").arg(n + 1), [this, n] { toolbarCommand(n); });
    // From here on `bar_` means the first row again, as `fitToPanels` and the constructor expect.
    bar_ = first;
    for (QToolBar* row : {bar_, setupBar_, commandBar_}) {
        // Each row's minimum width is its natural width, so the layout cannot squeeze a row and
        // push buttons into its overflow.
        row->setMinimumWidth(row->sizeHint().width());
        v->addWidget(row);
    }

    terminal_ = new QPlainTextEdit(this);
    terminal_->setObjectName(QStringLiteral("Text1"));
    terminal_->setReadOnly(true);
    v->addWidget(terminal_, 1);
    auto* cmdRow = new QHBoxLayout;
    command_ = new QLineEdit(this);
    command_->setObjectName(QStringLiteral("Text2"));
    auto* send = new QPushButton(QStringLiteral("SEND CMD"), this);
    send->setObjectName(QStringLiteral("CMD1"));
    lineNr_ = new QLabel(this);
    lineNr_->setObjectName(QStringLiteral("txtLineNr"));
    cmdRow->addWidget(command_, 1);
    cmdRow->addWidget(send);
    cmdRow->addWidget(lineNr_);
    v->addLayout(cmdRow);
    connect(send, &QPushButton::clicked, this, &TelnetWindow::sendCommand);
    connect(command_, &QLineEdit::returnPressed, this, &TelnetWindow::sendCommand);

    sites_ = new QTableWidget(0, 6, this);
    sites_->setObjectName(QStringLiteral("DBGrid1"));
    sites_->setHorizontalHeaderLabels({"Site", "Address", "Port", "Location", "Cont", "Comments"});
    sites_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sites_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sites_->verticalHeader()->hide();
    sites_->setWordWrap(false);
    // Too wide for the window, the list scrolls sideways, the site, its
    // address and port first.
    sites_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sites_->hide();
    v->addWidget(sites_, 1);
    // Only column 0 is needed to find the site; `chooseSite` reads the rest of the row itself.
    connect(sites_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { chooseSite(row); });
    connect(sites_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // A header click reloads the list, passing that column's header text as the sort order,
        // such as "Location".
        loadDefaults(sites_->horizontalHeaderItem(c)->text());
    });

    options_ = new QFrame(this);
    options_->setObjectName(QStringLiteral("Frame1"));
    // The log-on call, the keep-alive and the retro spots one below the
    // other, the eight command texts in two rows of four beneath them.
    auto* g = new QGridLayout(options_);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(2);
    g->addWidget(new QLabel(QStringLiteral("Change Log-On Callsign"), options_), 0, 0);
    logOnCall_ = new QLineEdit(link_.settings.logOnCallsign, options_);
    logOnCall_->setObjectName(QStringLiteral("txtLogOnCall"));
    g->addWidget(logOnCall_, 0, 1);
    auto* applyButton = new QPushButton(QStringLiteral("&APPLY"), options_);
    applyButton->setObjectName(QStringLiteral("cmdApply"));
    g->addWidget(applyButton, 0, 2);
    connect(applyButton, &QPushButton::clicked, this, &TelnetWindow::apply);
    keepAlive_ = new QCheckBox(QStringLiteral("Enable"), options_);
    keepAlive_->setObjectName(QStringLiteral("chkKeepAlive"));
    keepAlive_->setChecked(link_.settings.keepAlive);
    keepAlivePeriod_ = new QLineEdit(link_.settings.keepAlivePeriod, options_);
    keepAlivePeriod_->setObjectName(QStringLiteral("txtKeepAlive"));
    g->addWidget(new QLabel(QStringLiteral("   Conn 'Keep Alive'"), options_), 1, 0);
    g->addWidget(keepAlive_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Period (min)"), options_), 2, 0);
    g->addWidget(keepAlivePeriod_, 2, 1);
    // Keep-alive goes through the link so it can act on the change; the other option edits below
    // only write into the settings.
    connect(keepAlive_, &QCheckBox::toggled, this, [this](bool on) { link_.setKeepAlive(on); });
    connect(keepAlivePeriod_, &QLineEdit::textChanged, this, [this](const QString& t) { link_.settings.keepAlivePeriod = t; });
    getSpots_ = new QCheckBox(QStringLiteral("Fetch last               Spots for band"), options_);
    getSpots_->setObjectName(QStringLiteral("chkGetSpots"));
    getSpots_->setChecked(link_.settings.retroFetch);
    lastSpots_ = new QLineEdit(link_.settings.numRetroSpots, options_);
    lastSpots_->setObjectName(QStringLiteral("txtLastSpots"));
    lastSpots_->setToolTip(QStringLiteral("Number of retro spots to fetch"));
    lastSpotsBand_ = new QComboBox(options_);
    lastSpotsBand_->setObjectName(QStringLiteral("txtlastspotsband"));
    lastSpotsBand_->setEditable(true);
    lastSpotsBand_->addItems({"", "160", "80", "40", "30", "20", "17", "15", "12", "10", "6", "4", "2"});
    lastSpotsBand_->setCurrentText(link_.settings.retroSpotsBand);
    lastSpotsBand_->setToolTip(QStringLiteral("Leave blank for all bands"));
    // The caption whole on its row, the count and the band beneath it: the
    // panel fits the narrow room beside the entry window.
    g->addWidget(getSpots_, 3, 0, 1, 3);
    g->addWidget(lastSpots_, 4, 1);
    g->addWidget(lastSpotsBand_, 4, 2);
    connect(getSpots_, &QCheckBox::toggled, this, [this](bool on) { link_.settings.retroFetch = on; });
    connect(lastSpots_, &QLineEdit::textChanged, this, [this](const QString& t) { link_.settings.numRetroSpots = t; });
    connect(lastSpotsBand_, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { link_.settings.retroSpotsBand = t; });
    auto* commands = new QGridLayout;
    commands->setHorizontalSpacing(4);
    commands->setVerticalSpacing(2);
    for (int n = 0; n < 8; ++n) {
        // Command n goes in row n/4, with its label in column (n%4)*2 and its box just right of
        // it. For example, n = 5 lands in row 1, with the label in column 2 and the box in column
        // 3.
        commands->addWidget(new QLabel(QStringLiteral("#%1").arg(n + 1), options_), n / 4, (n % 4) * 2);
        cmdBoxes_[n] = new QLineEdit(link_.settings.commands[n], options_);
        cmdBoxes_[n]->setObjectName(QStringLiteral("cmdButton_%1").arg(n));
        commands->addWidget(cmdBoxes_[n], n / 4, (n % 4) * 2 + 1);
        commands->setColumnStretch((n % 4) * 2 + 1, 1);
        cmdButtons_[n]->setToolTip(link_.settings.commands[n]);
        // Editing a command box changes both the stored command and the tooltip of its toolbar
        // button, so the two never differ.
        connect(cmdBoxes_[n], &QLineEdit::textChanged, this, [this, n](const QString& t) {
            link_.settings.commands[n] = t;
            cmdButtons_[n]->setToolTip(t);
        });
    }
    g->addLayout(commands, 5, 0, 1, 4);
    g->setColumnStretch(3, 1);
    options_->hide();
    v->addWidget(options_);

    admin_ = new QFrame(this);
    admin_->setObjectName(QStringLiteral("FrameAdmin"));
    auto* f = new QFormLayout(admin_);
    f->addRow(new QLabel(QStringLiteral("Update DXcluster Site database from 'DXClusters.dat' file"), admin_));
    text4_ = new QLineEdit(admin_);
    text4_->setObjectName(QStringLiteral("Text4"));
    text5_ = new QLineEdit(admin_);
    text5_->setObjectName(QStringLiteral("Text5"));
    text5_->setReadOnly(true);
    text6_ = new QPlainTextEdit(admin_);
    text6_->setObjectName(QStringLiteral("Text6"));
    text6_->setReadOnly(true);
    text6_->hide();
    update_ = new QPushButton(QStringLiteral("UPDATE"), admin_);
    update_->setObjectName(QStringLiteral("Command3"));
    f->addRow(text4_);
    f->addRow(QStringLiteral("Current entries"), text5_);
    f->addRow(text6_);
    f->addRow(update_);
    // The path is read from the box when the button is clicked, so whatever the operator typed
    // there is used.
    connect(update_, &QPushButton::clicked, this, [this] { UpdateFile(text4_->text()); });
    admin_->hide();
    v->addWidget(admin_);
}

void TelnetWindow::loadDefaults(const QString& orderBy)
{
    try {
        // The database is opened once and kept; later calls, such as header sorts or an update,
        // reuse it.
        if (!net_)
            net_ = Database::open(ProgramFolder::path(QStringLiteral("Data/net.mdb")));
        // A password still kept in the site table moves to the secret store.
        QSqlQuery q = net_->exec(QStringLiteral("SELECT Site, LoginPass FROM Sites WHERE LoginPass <> ''"));
        QStringList moved;
        // Only sites whose password the store accepted are collected, so a password the store
        // refused stays in the table.
        while (q.next())
            if (SecretStore::instance().set(sitePasswordKey(q.value(0).toString()), q.value(1).toString()))
                moved << q.value(0).toString();
        // The SELECT is finished before the UPDATEs change the rows it read.
        q.finish();
        for (const QString& site : moved)
            net_->exec(QStringLiteral("UPDATE Sites SET LoginPass = '' WHERE Site = ?"), {site});
        const auto list = loadSites(*net_, orderBy);
        // The grid is rebuilt from scratch on every load, so rows from an earlier list never
        // remain.
        sites_->setRowCount(int(list.size()));
        for (int r = 0; r < int(list.size()); ++r) {
            const ClusterSite& s = list[size_t(r)];
            const QString cells[6] = {s.site, s.address, QString::number(s.port), s.location, s.cont, s.comments};
            for (int c = 0; c < 6; ++c)
                sites_->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
        text5_->setText(QString::number(list.size()));
        // Every name, address and location whole.
        sites_->resizeColumnsToContents();
        if (sites_->isVisible())
            fitToPanels();
        // A site chosen earlier without a cluster type takes it from the Comments column of its
        // row, just as `chooseSite` does.
        if (!link_.settings.site.isEmpty() && link_.settings.clusterType.isEmpty())
            if (auto s = findSite(*net_, link_.settings.site))
                link_.settings.clusterType = s->comments.trimmed();
    } catch (const QvError& e) {
        // Database errors never leave this method; they are only logged, and only when error
        // logging is on.
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmTelnet_LoadDefaults/1"), e.number(), e.description());
    }
}

void TelnetWindow::showPanel(QWidget* panel, bool on)
{
    panel->setVisible(on);
    // Hiding a panel never shrinks the window; only showing one can grow it.
    if (on)
        fitToPanels();
}

void TelnetWindow::fitToPanels()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // A window that is not a normal MDI sub-window, or is maximized or minimized, keeps its
    // geometry.
    if (!sub || !sub->mdiArea() || sub->isMaximized() || sub->isMinimized())
        return;
    const QSize room = sub->mdiArea()->viewport()->size();
    if (room.width() < 100 || room.height() < 100)
        return;
    if (layout())
        layout()->activate();
    // The frame size is the sub-window's decoration around this widget, added back when the
    // sub-window is sized.
    const QSize frame = sub->size() - size();
    // Wide enough for the site list's columns and the toolbar's buttons,
    // high enough for the panels shown and a few lines of the terminal.
    int width = std::max({bar_->sizeHint().width(), setupBar_->sizeHint().width(), commandBar_->sizeHint().width()}) + 8;
    if (sites_->isVisible()) {
        // The site columns need their summed widths plus the grid border, a vertical scroll bar
        // and a small margin.
        int columns = 2 * sites_->frameWidth() + sites_->verticalScrollBar()->sizeHint().width() + 4;
        for (int c = 0; c < sites_->columnCount(); ++c)
            columns += sites_->columnWidth(c);
        width = qMax(width, columns);
    }
    width = qMax(width, minimumSizeHint().width());
    const int lines = terminal_->fontMetrics().lineSpacing() * 4 + 2 * terminal_->frameWidth() + 8;
    // The terminal's own minimum height is swapped for four text lines, so the panels decide most
    // of the height.
    int height = minimumSizeHint().height() - terminal_->minimumSizeHint().height() + lines;
    if (sites_->isVisible())
        height += qMax(0, sites_->verticalHeader()->defaultSectionSize() * 6 - sites_->minimumSizeHint().height());
    // It grows to the right and down only, so that what stands to its left
    // (the entry window) stays in view; short of height it moves up.
    QRect r = sub->geometry();
    // The width grows only up to the right edge of the area. For example, with an area 1000 wide,
    // x at 600, a current width of 350 and 510 needed, the new width is min(400, 510) = 400.
    r.setWidth(qMax(r.width(), qMin(room.width() - r.x(), width + frame.width())));
    r.setHeight(qMin(room.height(), qMax(r.height(), height + frame.height())));
    // If the new height would run past the bottom, the window moves up. For example, with an area
    // 700 high, y at 500 and a height of 400, the top becomes min(500, 300) = 300.
    r.moveTop(qMax(0, qMin(r.y(), room.height() - r.height())));
    sub->setGeometry(r);
}

void TelnetWindow::UpdateFile(const QString& path)
{
    // The box shows the outcome after a rebuild; UPDATE clicked again reads
    // the same file once more (the operator edits it and updates again).
    const QString file = (path == updateStatus_ && !updatedFile_.isEmpty()) ? updatedFile_ : path;
    updatedFile_ = file;
    // Without an open database nothing is read. The error text goes in the box, so a second click
    // falls back to `updatedFile_` as above.
    if (!net_) {
        updateStatus_ = QStringLiteral("An Error Occured During Update");
        text4_->setText(updateStatus_);
        return;
    }
    // The wait cursor covers only the rebuild itself, and is restored before any widget is
    // touched.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SiteUpdateResult r = qv::UpdateFile(*net_, file);
    QApplication::restoreOverrideCursor();
    updateStatus_ = r.status;
    text4_->setText(r.status);
    text6_->setVisible(!r.report.isEmpty());
    text5_->setText(QString::number(r.count));
    if (!r.report.isEmpty())
        text6_->setPlainText(r.report);
    // The list is reloaded sorted by site name, whatever order was shown before.
    loadDefaults(QStringLiteral("Site"));
    if (!r.report.isEmpty())
        fitToPanels();
}

void TelnetWindow::chooseSite(int row)
{
    // The site is taken from the grid row before the prompt, and nothing changes if the operator
    // cancels.
    const QString site = sites_->item(row, 0)->text();
    if (Prompter::instance().message(QStringLiteral("New Site Selected: ") + site, QStringLiteral("QVNET"),
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question)
        != QMessageBox::Ok)
        return;
    link_.settings.site = site;
    link_.settings.address = sites_->item(row, 1)->text();
    // A port cell that is not a number gives 0, and `ConnectToCluster` then shows the site list
    // again instead of connecting.
    link_.settings.port = sites_->item(row, 2)->text().toInt();
    link_.settings.clusterType = sites_->item(row, 5)->text().trimmed();
    // The password comes only from the secret store, which `loadDefaults` has filled from the old
    // table column.
    link_.settings.password = SecretStore::instance().value(sitePasswordKey(site));
    ClusterSession::instance().ClusterSiteName = site;
    sites_->hide();
    ConnectToCluster();
}

void TelnetWindow::ConnectToCluster()
{
    ClusterSession& s = ClusterSession::instance();
    // The session names are refreshed even when no connect follows, so other windows show the
    // current site and call.
    s.ClusterSiteName = link_.settings.site;
    s.ClusterLogOnCall = link_.settings.logOnCallsign;
    if (link_.settings.address.isEmpty() || link_.settings.port < 1) {
        // Nothing to connect to yet: say what to do instead of a connect that
        // never starts.
        const QString choose = QStringLiteral("QVNET: 'Double-click' preferred Cluster from list to select");
        setCaption(choose);
        s.setStatusText(choose);
        showPanel(sites_, true);
        if (parentWidget())
            parentWidget()->showNormal();
        return;
    }
    setCaption(link_.settings.logOnCallsign + QStringLiteral(" DXCluster trying to connect with ") + s.ClusterSiteName);
    link_.connectToCluster();
}

void TelnetWindow::forwardLine(const QString& line)
{
    // The cluster windows get the raw line; only the terminal copy is cleaned later in
    // `flushTerminal`.
    ClusterSession::instance().deliver(line);
    showOnTerminal(line);
}

void TelnetWindow::showOnTerminal(const QString& text)
{
    // Control characters from the network never reach the terminal. The lines
    // of a burst are shown together, not one layout per line.
    pendingTerminal_ << text.left(kTerminalLimit);
    // Only the first text of a burst starts the timer; later texts just queue until it fires.
    if (!terminalFlushScheduled_) {
        terminalFlushScheduled_ = true;
        QTimer::singleShot(kTerminalFlushMs, this, &TelnetWindow::flushTerminal);
    }
}

void TelnetWindow::flushTerminal()
{
    // The flag is cleared first, so text arriving after this flush schedules a new one.
    terminalFlushScheduled_ = false;
    if (pendingTerminal_.isEmpty())
        return;
    QStringList lines;
    lines.swap(pendingTerminal_);
    // Of a long burst only the lines the terminal keeps are laid out.
    qsizetype size = 0;
    qsizetype first = lines.size();
    // Lines are counted back from the newest while they fit, one newline each. For example, three
    // lines of 15000 characters give 15001 and then 30002, while the third, 45003, does not fit.
    // So first = 1, and only the last two are shown.
    while (first > 0 && size + lines[first - 1].size() + 1 <= kTerminalLimit) {
        --first;
        size += lines[first].size() + 1;
    }
    if (first == lines.size())
        first = lines.size() - 1;
    // When lines were dropped, or the old text plus the new would pass the limit, the terminal
    // restarts with a notice and the line count restarts with it.
    if (first > 0 || terminal_->document()->characterCount() + size > kTerminalLimit) {
        terminal_->setPlainText(QStringLiteral("Text overun 60K chr. max. previous text Cleared"));
        receivedLines_ = 0;
    }
    // Only the lines kept are cleaned of control characters.
    QStringList kept = lines.mid(first);
    for (QString& l : kept)
        l = cleanClusterLine(l);
    terminal_->appendPlainText(kept.join(u'\n'));
    // Dropped lines are not counted, so the count matches the lines since the last restart.
    receivedLines_ += int(lines.size() - first);
    // The label shows the lines received and the characters now held by the terminal.
    lineNr_->setText(QStringLiteral("%1 / %2").arg(receivedLines_).arg(terminal_->document()->characterCount()));
}

void TelnetWindow::sendCommand()
{
    const QString cmd = command_->text();
    // Text typed while disconnected stays in the box, since it is only cleared after a send.
    if (!link_.isConnected() || cmd.isEmpty())
        return;
    link_.sendLine(cmd);
    command_->clear();
}

void TelnetWindow::toolbarCommand(int n)
{
    const QString cmd = link_.settings.commands[n];
    // Empty commands are skipped. There is no connection check here, unlike `sendCommand`.
    if (!cmd.isEmpty())
        link_.sendLine(cmd);
}

void TelnetWindow::apply()
{
    // The log-on call is sent when the link logs on, so it only changes while disconnected.
    if (link_.isConnected()) {
        Prompter::instance().message(QStringLiteral("Sorry - you can not change Log-On Callsign while connected"),
                                     QStringLiteral("QVNET"));
        return;
    }
    const QString call = logOnCall_->text().trimmed().toUpper();
    // A blank entry keeps the current call.
    if (call.isEmpty())
        return;
    QString caption = windowTitle();
    // The old call in the caption is swapped for the new one in any case, so the caption stays
    // current without being rebuilt.
    caption.replace(link_.settings.logOnCallsign, call, Qt::CaseInsensitive);
    setCaption(caption);
    link_.settings.logOnCallsign = call;
    ClusterSession::instance().ClusterLogOnCall = call;
}

void TelnetWindow::closeEvent(QCloseEvent* event)
{
    if (settingsHook_) {
        // The settings are written directly below, so the quit hook is no longer needed; zeroing
        // the id stops the destructor from removing it again.
        removeUserSettingsHook(settingsHook_);
        settingsHook_ = 0;
    }
    link_.settings.write();
    ClusterSession& s = ClusterSession::instance();
    s.ClusterLinkState = QStringLiteral("Disconnected ");
    // The session drops its pointer before the socket closes, since `WA_DeleteOnClose` destroys
    // this window after the close.
    s.telnet = nullptr;
    link_.closeSocket();
    s.refreshCaptions();
    event->accept();
}

} // namespace qv

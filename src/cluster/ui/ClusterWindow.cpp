/*
 * Builds and runs one cluster window. It holds the spot grid with its talk pane, the database grid
 * under a splitter when the traits ask for one, a toolbar whose status label moves between the
 * toolbar's row and a row of its own, and a hidden options panel that writes straight into the
 * window's options. The constructor loads options and needed-spot checks, opens the spot database,
 * builds the widgets and registers a settings hook so the options are saved on quit. Closing
 * clears the session's slot, unhooks, saves and shuts the mail, packet link and database writes.
 * Column widths follow stored twips but never drop below the caption or the widest value seen.
 */
#include "cluster/ui/ClusterWindow.h"
#include "convert/WindowWheel.h"

#include "awards/PopDXCC.h"
#include "cluster/link/PacketLink.h"
#include "cluster/mail/EmailAlerts.h"

#include "cluster/options/ClusterSettings.h"
#include "cluster/spots/Alarms.h"
#include "cluster/spots/SpotRules.h"
#include "cluster/store/ClusterDatabase.h"
#include "cluster/ui/BandMatrixWindow.h"
#include "cluster/ui/ClusterOptionsPanel.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterStart.h"
#include "cluster/ui/SpotDatabaseView.h"
#include "cluster/ui/SpotGridModel.h"
#include "cluster/ui/TelnetWindow.h"
#include "convert/SpotFrequency.h"
#include "convert/SystemHelp.h"
#include "convert/SystemLaunch.h"
#include "convert/WebLookups.h"
#include "convert/WindowGrid.h"
#include "cluster/beacons/BeaconDatabase.h"
#include "cluster/ui/BeaconsWindow.h"
#include "entry/lotw/LoTWUserList.h"
#include "entry/BoundRecord.h"
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/EntryServices.h"
#include "entry/LogForm.h"
#include "entry/LookupServices.h"
#include "entry/popups/PopMenu.h"
#include "entry/popups/PopWindows.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuSwitches.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {
// Room a grid cell keeps around its text.
constexpr int kCellPadding = 12;
}

// One counter per window id in a function-local static, so it lasts for the whole run and a
// reopened window goes on from the last number.
qint16& ClusterWindow::runningNumber(ClusterWindowId id)
{
    static qint16 numbers[2] = {0, 0};
    return numbers[id == ClusterWindowId::One ? 0 : 1];
}

// The options start from the defaults for this id and are then overwritten by the stored settings.
ClusterWindow::ClusterWindow(ClusterWindowId id, LogMdi* frame, QWidget* parent)
    : QWidget(parent), traits_(clusterTraits(id)), frame_(frame), opts_(ClusterOptions::defaults(id))
{
    setObjectName(QLatin1String(traits_.objectName));
    setAttribute(Qt::WA_DeleteOnClose);
    // The settings are read before build(), so every widget starts from the stored values.
    readClusterSettings(opts_);
    adminCall_ = clusterAdministratorCallsign();
    SetModeList(opts_, userConfig().lists.ModeList.items);
    checks_ = std::make_unique<SpotNeededChecks>();
    checks_->warmUp();
    // The classifier keeps a reference to *checks_, which is warmed up first.
    classifier_ = std::make_unique<SpotClassifier>(*checks_, [](const QString& call) { return SearchLoTWTextList(call); });
    countries_ = std::make_unique<CountryLookup>();
    if (traits_.spotDatabase) {
        QString why;
        // When the database cannot be opened, db_ stays null: spots are still shown, and the
        // database view is built over a null store.
        db_ = ClusterDatabase::open(ClusterDatabase::defaultPath(), &why);
        if (!db_)
            Prompter::instance().message(QStringLiteral("The spot database Data/Cluster.MDB cannot be opened: ") + why
                                             + QStringLiteral("\r\nSpots are shown but not stored."),
                                         QStringLiteral("DX CLUSTER"), QMessageBox::Ok, QMessageBox::Warning);
    }
    // All three timers are single-shot: a retry of waiting spot writes, hiding of the store
    // notice, and a deferred database-view refresh.
    storeRetry_.setSingleShot(true);
    connect(&storeRetry_, &QTimer::timeout, this, &ClusterWindow::storeWaitingSpots);
    noticeHide_.setSingleShot(true);
    connect(&noticeHide_, &QTimer::timeout, this, [this] { storeNotice_->hide(); });
    viewRefresh_.setSingleShot(true);
    connect(&viewRefresh_, &QTimer::timeout, this, [this] {
        if (dbView_)
            dbView_->refresh();
    });
    // build() comes before followLotwList and refreshCaption because both need optionsTabs_ and
    // the widgets.
    build();
    followLotwList();
    refreshCaption();
    if (traits_.spotDatabase)
        purgeWarning();
    // A window still open when the program quits keeps its options too.
    settingsHook_ = addUserSettingsHook({{}, {}, [this] { saveSettings(); }});
}

ClusterWindow::~ClusterWindow()
{
    // closeEvent removes the hook and zeroes it, so the hook is removed here only when the window
    // is destroyed without a close.
    if (settingsHook_)
        removeUserSettingsHook(settingsHook_);
}

QTableView* ClusterWindow::databaseGrid() const
{
    // Null when the traits give the window no spot database (cluster-2).
    return dbView_ ? dbView_->grid() : nullptr;
}

void ClusterWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    bar_ = new QToolBar(this);
    bar_->setObjectName(QStringLiteral("Toolbar1"));
    // Actions are named Toolbar1_ButtonN; N is the number passed in.
    auto button = [&](int n, const QString& caption) {
        QAction* a = bar_->addAction(caption);
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(n));
        return a;
    };
    optionsButton_ = button(4, QStringLiteral("Options"));
    // Checking the button shows the options panel and unchecking hides it, through toggleOptions.
    optionsButton_->setCheckable(true);
    connect(optionsButton_, &QAction::toggled, this, &ClusterWindow::toggleOptions);
    // Only a window with a spot database (cluster-1) gets the sound, All, QVNet, Band View, Export
    // and Print buttons.
    if (traits_.spotDatabase) {
        soundButton_ = button(5, QStringLiteral("Alert Sound on/off"));
        soundButton_->setCheckable(true);
        soundButton_->setChecked(opts_.soundOn);
        // "All" reloads the database grid, then re-fits the columns.
        connect(button(6, QStringLiteral("All")), &QAction::triggered, this, [this] {
            Getdata(QStringLiteral("ALL"));
            applyColumns();
        });
        connect(button(9, QStringLiteral("QVNet")), &QAction::triggered, this, [this] {
            if (frame_)
                showTelnetWindow(*frame_);
        });
        connect(button(10, QStringLiteral("Band View")), &QAction::triggered, this, [this] {
            if (frame_)
                showBandMatrix(*frame_);
        });
        connect(button(11, QStringLiteral("Export")), &QAction::triggered, this, [this] { exportDatabase(); });
        connect(button(12, QStringLiteral("Print")), &QAction::triggered, this, [this] { printDatabase(); });
    }
    // Every button in view (none behind the "»"), the status beside them.
    bar_->setMinimumWidth(bar_->sizeHint().width());
    // The label may shrink below its text (Ignored policy) but never narrower than "Disconnected
    // QVNET"; longer text wraps.
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusText"));
    status_->setWordWrap(true);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_->setMinimumWidth(status_->fontMetrics().horizontalAdvance(QStringLiteral("Disconnected QVNET")));
    // Row 0 holds the toolbar and the stretching status column. placeStatus moves the status to
    // row 1 when it no longer fits beside the toolbar.
    top_ = new QGridLayout;
    top_->setHorizontalSpacing(6);
    top_->setVerticalSpacing(0);
    top_->addWidget(bar_, 0, 0);
    top_->addWidget(status_, 0, 1);
    top_->setColumnStretch(1, 1);
    layout->addLayout(top_);

    // What the operator must know about the spot database (a lock held by
    // another program) stands above the grids while it lasts.
    storeNotice_ = new QLabel(this);
    storeNotice_->setObjectName(QStringLiteral("lblStoreNotice"));
    storeNotice_->setWordWrap(true);
    storeNotice_->setAutoFillBackground(true);
    QPalette warn = storeNotice_->palette();
    // Pale yellow background marks the notice as a warning.
    warn.setColor(QPalette::Window, QColor(255, 255, 192));
    storeNotice_->setPalette(warn);
    storeNotice_->hide();
    layout->addWidget(storeNotice_);

    // Neither pane may collapse to nothing; each keeps a 60 px minimum height.
    split_ = new QSplitter(Qt::Vertical, this);
    split_->setObjectName(QStringLiteral("VScroll1"));
    split_->setChildrenCollapsible(false);
    auto* spots = new QWidget(split_);
    auto* spotsLayout = new QVBoxLayout(spots);
    spotsLayout->setContentsMargins(0, 0, 0, 0);
    spotsLayout->setSpacing(2);
    // With firstSpotRow 1 the model carries its own header row, so the view's horizontal header is
    // hidden.
    model_ = new SpotGridModel(QLatin1String(traits_.formatString), traits_.firstSpotRow == 1,
                               traits_.gridBackColour, this);
    grid_ = new QTableView(spots);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setVisible(traits_.firstSpotRow == 0);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    grid_->setTextElideMode(Qt::ElideRight);
    grid_->setMinimumHeight(60);
    connect(grid_, &QTableView::clicked, this, &ClusterWindow::gridClicked);
    connect(grid_, &QTableView::doubleClicked, this, &ClusterWindow::gridDoubleClicked);
    // The viewport filter takes over the right button so the pop-up menu describes the
    // left-clicked cell.
    grid_->viewport()->installEventFilter(this);
    WheelOneRowPerNotch(grid_);
    spotsLayout->addWidget(grid_, 1);

    talk_ = new QPlainTextEdit(spots);
    talk_->setObjectName(QStringLiteral("list2"));
    talk_->setReadOnly(true);
    talk_->setMaximumBlockCount(2000);   // "Show All Talks" keeps the last 2000 lines
    talk_->hide();
    // A double-click on the talk pane hides it (see eventFilter).
    talk_->viewport()->installEventFilter(this);
    spotsLayout->addWidget(talk_);
    split_->addWidget(spots);
    if (traits_.spotDatabase) {
        // db_.get() may be null when the database failed to open.
        dbView_ = new SpotDatabaseView(db_.get(), split_);
        dbView_->setMinimumHeight(60);
        connect(dbView_, &SpotDatabaseView::infoDoubleClicked, this, &ClusterWindow::lookUpInfo);
        connect(dbView_, &SpotDatabaseView::callDoubleClicked, this, &ClusterWindow::checkStoredBeacon);
        split_->addWidget(dbView_);
    }
    layout->addWidget(split_, 1);

    // The panel edits opts_ in place; its layoutChanged signal re-lays the window.
    optionsTabs_ = new ClusterOptionsPanel(opts_, this);
    optionsTabs_->hide();
    optionsTabs_->setOwnContinent(ownContinent());
    layout->addWidget(optionsTabs_);
    if (traits_.id == ClusterWindowId::One) {
        // Only cluster-1 has mail alerts. The lambda reads the tab's contents each time it is
        // called, so alerts use the current values.
        mail_ = new EmailAlerts([this] { return optionsTabs_->mailOptions(); }, this);
        optionsTabs_->attachMail(mail_);
    }
    connect(optionsTabs_, &ClusterOptionsPanel::layoutChanged, this, &ClusterWindow::applyLayout);
    // Sound state flows both ways: the panel's box checks the toolbar button, and the button's
    // toggle sets the panel's box.
    connect(optionsTabs_, &ClusterOptionsPanel::soundToggled, this, [this](bool on) {
        if (soundButton_)
            soundButton_->setChecked(on);
    });
    if (soundButton_)
        connect(soundButton_, &QAction::toggled, optionsTabs_, &ClusterOptionsPanel::setSoundOn);
    // A double-click on the panel's free space closes it.
    optionsTabs_->installEventFilter(this);
    // Applied once at build so font, row height and columns match the loaded options.
    applyLayout();
}

void ClusterWindow::applyLayout()
{
    // Hide Toolbar is ignored while the window is maximised, so the bar then always shows.
    QWidget* outer = parentWidget() ? parentWidget() : this;
    bar_->setVisible(!opts_.hideToolbar || outer->isMaximized());
    if (dbView_)
        dbView_->setVisible(opts_.showDatabase);
    // The display font size: the grid's font and its row height together.
    bool numeric = false;
    // Only 8 to 16 points are accepted: "12" gives 12, while "20", "" or "abc" give 8.
    const int points = opts_.fontSize.toInt(&numeric);
    QFont f = font();
    f.setPointSize(numeric && points >= 8 && points <= 16 ? points : 8);
    grid_->setFont(f);
    // The row is the taller of the stored twips height for this size and the font's height plus 4
    // px.
    const int rowHeight = qMax(Twips::toPixels(FontSizeToRowHeight(opts_.fontSize)), QFontMetrics(f).height() + 4);
    // A minimum section size of 1 stops Qt from raising small row heights to its own minimum.
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
    applyColumns();
}

int ClusterWindow::drawnWidth(const QString& text, bool bold) const
{
    QFont f = grid_->font();
    f.setBold(bold);
    return QFontMetrics(f).horizontalAdvance(text);
}

// Remembers the widest text per column and only ever widens. Example: a value drawn 80 px wide
// needs 92 px, and a 70 px column becomes 92 px; a narrower value changes nothing.
void ClusterWindow::widenFor(int column, const QString& text, bool bold)
{
    Widest& widest = longest_[size_t(column)];
    if (drawnWidth(text, bold) <= drawnWidth(widest.text, widest.bold))
        return;
    widest = {text, bold};
    const int needed = drawnWidth(text, bold) + kCellPadding;
    if (grid_->columnWidth(column) < needed)
        grid_->setColumnWidth(column, needed);
}

// Fits the spot grid's columns to the options, and the database view's columns too.
void ClusterWindow::applyColumns()
{
    const bool one = traits_.id == ClusterWindowId::One;
    const QFontMetrics fm = grid_->fontMetrics();
    const QStringList captions = model_->captions();
    auto whole = [&](int c, int width) {
        // The caption and the longest value shown stay whole.
        int needed = fm.horizontalAdvance(captions.value(c)) + kCellPadding;
        // Each column is at least its caption's width or its widest recorded value's width, plus
        // padding, whichever is larger.
        needed = qMax(needed, drawnWidth(longest_[size_t(c)].text, longest_[size_t(c)].bold) + kCellPadding);
        return qMax(width, needed);
    };
    // Shown or hidden first: a hidden column keeps no width.
    if (one) {
        // Columns are shown or hidden first, because a hidden column keeps no width.
        grid_->setColumnHidden(5, !opts_.showDate);
        grid_->setColumnHidden(7, !opts_.showSpotterQth);
    }
    // The number column starts at 540 twips.
    grid_->setColumnWidth(0, whole(0, Twips::toPixels(540)));
    for (int c = 1; c <= 7; ++c) {
        // Cluster-1 stores columns 1-7 at indexes 0-6 and cluster-2 at 1-7; each is at least 30
        // twips. Example: cluster-1's column 3 reads columnWidths[2].
        int width = Twips::toPixels(qMax(30.0, opts_.columnWidths[size_t(one ? c - 1 : c)]));
        // The date column is at least 500 twips while it is shown.
        if (one && c == 5)
            width = qMax(width, Twips::toPixels(500));
        grid_->setColumnWidth(c, whole(c, width));
    }
    // The last column (DXCC) is always hidden in the spot grid.
    grid_->setColumnHidden(8, true);
    if (dbView_)
        dbView_->applyColumns(opts_);
}

void ClusterWindow::toggleOptions(bool show)
{
    if (!show) {
        // On hiding, the continent filters are refreshed and the layout re-applied, since the
        // panel may have changed options.
        optionsTabs_->hide();
        optionsTabs_->setOwnContinent(ownContinent());
        applyLayout();
        return;
    }
    // The LoTW box is re-checked before showing, since the list may have appeared or gone
    // meanwhile.
    followLotwList();
    optionsTabs_->show();
    // The window grows to hold the panel whole (the grids keep a few rows),
    // as far as the frame's window area allows.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // A maximised window or one outside an MDI sub-window is not resized.
    if (!sub || sub->isMaximized())
        return;
    // What the window needs with the panel shown, and a few more grid rows.
    layout()->activate();
    const QSize need = layout()->minimumSize();
    const QSize panel = optionsTabs_->sizeHint();
    const int chromeH = sub->height() - height();
    const int chromeW = sub->width() - width();
    // Example: a 500 px minimum, 20 px rows and 30 px of frame give 500 + 80 + 30 = 610 px, unless
    // the window is already taller.
    int wantH = qMax(sub->height(), need.height() + 4 * grid_->verticalHeader()->defaultSectionSize() + chromeH);
    int wantW = qMax(sub->width(), qMax(need.width(), panel.width()) + chromeW);
    QRect r = sub->geometry();
    if (QMdiArea* area = sub->mdiArea()) {
        const QSize room = area->viewport()->size();
        wantW = qMin(wantW, room.width());
        // The size is clamped to the MDI area, then the window is moved up or left so it fits
        // whole.
        wantH = qMin(qMax(wantH, r.height()), room.height());
        if (r.x() + wantW > room.width())
            r.moveLeft(qMax(0, room.width() - wantW));
        if (r.y() + wantH > room.height())
            r.moveTop(qMax(0, room.height() - wantH));
    }
    r.setSize(QSize(wantW, wantH));
    sub->setGeometry(r);
}

void ClusterWindow::placeInFrame()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub)
        return;
    // The geometry array holds height, width, top and left in twips. A zero or negative size falls
    // back to 420 x 760 px.
    const int height = opts_.geometry[0] > 0 ? Twips::toPixels(opts_.geometry[0]) : 420;
    const int width = opts_.geometry[1] > 0 ? Twips::toPixels(opts_.geometry[1]) : 760;
    QRect r(0, 0, width, height);
    // A stored position is used only when both top and left are non-negative.
    if (opts_.geometry[2] >= 0 && opts_.geometry[3] >= 0) {
        r.moveTo(Twips::toPixels(opts_.geometry[3]), Twips::toPixels(opts_.geometry[2]));
    } else if (traits_.id == ClusterWindowId::One) {
        // Cluster-1 opens at the top, right of the log-entry window.
        int left = 0;
        if (frame_ && frame_->logEntry() && frame_->logEntry()->window()) {
            QWidget* entry = frame_->logEntry()->window();
            QWidget* entryOuter = qobject_cast<QMdiSubWindow*>(entry->parentWidget()) ? entry->parentWidget() : entry;
            // Cluster-1 starts at x equal to the entry window's outer width, at the top.
            left = entryOuter->width();
        }
        r.moveTo(left, 0);
    } else {
        // Cluster-2 with no stored position keeps its current x and goes to the top.
        r.moveTo(sub->x(), 0);
    }
    // Whole inside the frame's window area: narrowed first, then moved left.
    if (QMdiArea* area = sub->mdiArea()) {
        const QSize room = area->viewport()->size();
        // The fit is skipped while the area is 100 px or smaller in either direction.
        if (room.width() > 100 && room.height() > 100) {
            const int least = sub->minimumSizeHint().width();
            // Example: a 1000 px area, x 600 and width 760 give width max(least, 400); with least
            // 500 the right edge is still past 1000, so the window moves left to x 500.
            if (r.right() >= room.width())
                r.setWidth(qMax(least, room.width() - r.x()));
            if (r.right() >= room.width())
                r.moveLeft(qMax(0, room.width() - r.width()));
            // Height is cut to fit, never below the minimum hint, and the window is not moved up.
            if (r.bottom() >= room.height())
                r.setHeight(qMax(sub->minimumSizeHint().height(), room.height() - r.y()));
        }
    }
    sub->setGeometry(r);
    // The split between the spot grid and the database grid as stored.
    if (dbView_ && opts_.windowSplit > 0) {
        const int top = Twips::toPixels(opts_.windowSplit);
        const int total = split_->height();
        // The stored split is used only when each pane keeps more than 60 px.
        if (top > 60 && top < total - 60)
            split_->setSizes({top, total - top});
    }
}

void ClusterWindow::followLotwList()
{
    optionsTabs_->setLotwListPresent(LoTWUserListPresent());
}

void ClusterWindow::refreshCaption()
{
    ClusterSession& s = ClusterSession::instance();
    QString word = QLatin1String(traits_.captionWord);
    if (traits_.id == ClusterWindowId::Two && !s.telnet)
        word = QStringLiteral("DXCluster-2");
    // With no link words set yet, cluster-1 reads "DXCluster Disconnected ". Cluster-2 without a
    // telnet window uses its word with no trailing space.
    const QString caption = word + s.ClusterLinkKind + s.ClusterLinkState + s.ClusterSiteName + s.ClusterCaptionPrefix;
    setWindowTitle(caption);
    // Both the widget and its MDI sub-window carry the caption.
    if (parentWidget())
        parentWidget()->setWindowTitle(caption);
}

void ClusterWindow::setStatusText(const QString& text)
{
    status_->setText(text);
    // New text can change the needed width, so the status may change rows.
    placeStatus();
}

void ClusterWindow::placeStatus()
{
    // The status stands on the toolbar's line where its text has the room
    // there, else on a line of its own under the buttons: squeezed beside
    // them it wrapped a link's state ("QVNET Connected MYNODE") onto two
    // lines the height of one.
    const QMargins m = layout()->contentsMargins();
    // The room is the window width less the margins, the toolbar's minimum width and the spacing.
    // The need is the text's width plus the label's margins, frame and 2 px.
    const int room = width() - m.left() - m.right() - bar_->minimumWidth() - top_->horizontalSpacing();
    const int need = status_->fontMetrics().horizontalAdvance(status_->text()) + 2 * status_->margin()
                     + 2 * status_->frameWidth() + 2;
    const bool beside = need <= room;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    top_->getItemPosition(top_->indexOf(status_), &row, &column, &rowSpan, &columnSpan);
    // Row 0 means the status is already beside the toolbar, so nothing moves when that matches.
    if (beside == (row == 0))
        return;
    top_->removeWidget(status_);
    // Beside the toolbar it takes column 1; otherwise it takes row 1 across both columns.
    if (beside)
        top_->addWidget(status_, 0, 1);
    else
        top_->addWidget(status_, 1, 0, 1, 2);
}

void ClusterWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize changes the room, so the status may have to move.
    placeStatus();
}

void ClusterWindow::sound(int kind)
{
    // The second argument is true when Sound On is cleared.
    Alarms(kind, !opts_.soundOn);
}

void ClusterWindow::purgeWarning()
{
    if (!db_ || !frame_)
        return;
    try {
        const qint64 n = db_->spotCount();
        bool numeric = false;
        qint64 t = GetINIValue(QStringLiteral("Purge"), QStringLiteral("CLUSTER")).trimmed().toLongLong(&numeric);
        if (!numeric)
            t = 0;
        // The warning needs more than 9999 spots and more than the stored Purge count. A missing
        // or non-numeric Purge counts as 0.
        if (n <= 9999 || n <= t)
            return;
        auto* w = new WarningWindow(frame_);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWarning(QStringLiteral("DXCluster Database contains %1 entries, this will slow performace. \r\n"
                                     "Suggest you purge the database -DXCluster - menu/Options/Tab -'Add to Cluster "
                                     "Database'")
                          .arg(n));
        w->show();
        // The next warning waits for 5000 more spots. Example: 12000 spots warn and store 17000;
        // 15000 at a later opening stay silent.
        SetINIValue(QString::number(n + 5000), QStringLiteral("Purge"), QStringLiteral("CLUSTER"));
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_LOAD"), e.number(), e.description());
    }
}

bool ClusterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport()) {
        // The right button does not move the current cell: the menu describes
        // the cell last clicked with the left button.
        if (event->type() == QEvent::ContextMenu)
            return true;
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Left and middle clicks reach the grid as usual.
            if (mouse->button() != Qt::RightButton)
                return false;
            // A right press with any modifier held asks fillPopUp for its other form. The menu
            // opens only when fillPopUp returns true, and a right double-click is swallowed.
            if (event->type() == QEvent::MouseButtonPress && fillPopUp(mouse->modifiers() != Qt::NoModifier))
                PopMenu::frmPop().mnuPop()->popup(mouse->globalPosition().toPoint());
            return true;
        }
        // The right release is swallowed too, so the view never sees half a right click.
        if (event->type() == QEvent::MouseButtonRelease)
            return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    } else if (watched == talk_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        talk_->hide();
        return true;
    } else if (watched == optionsTabs_ && event->type() == QEvent::MouseButtonDblClick) {
        // Unchecking the Options button hides the panel through toggleOptions.
        optionsButton_->setChecked(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ClusterWindow::keyPressEvent(QKeyEvent* event)
{
    LogEntryLink* entry = frame_ ? frame_->logEntry() : nullptr;
    // Every lookup key works on the callsign typed in the entry window, trimmed.
    const QString call = entry ? entry->callsignText().trimmed() : QString();
    switch (event->key()) {
    case Qt::Key_F1:
        getHelp(QStringLiteral("hlp_dxc_overview.aspx"));
        return;
    case Qt::Key_Escape:
        if (entry)
            entry->focusCallsign();
        return;
    case Qt::Key_F11: {
        // The service comes from DefaultF11Lookup, QRZ when it is blank. With no callsign the QRZ
        // page is always used.
        QString service = GetINIValue(QStringLiteral("DefaultF11Lookup"), QStringLiteral("LOGOPTIONS")).trimmed();
        if (service.isEmpty())
            service = QStringLiteral("QRZ");
        const LookupServices& services = lookupServices();
        const bool browser = MenuSwitches::shared().isChecked(QStringLiteral("mnuInternetLookupUseDefaultBrowser"));
        // The browser opens when its menu switch is on or no in-program callbook lookup is
        // provided.
        if (browser || !services.webCallbookLookup)
            ShellOpen(this, callbookPageUrl(call.isEmpty() ? QStringLiteral("QRZ") : service, call)
                                .toString(QUrl::FullyEncoded));
        else
            services.webCallbookLookup(call.isEmpty() ? QStringLiteral("QRZ") : service, call);
        return;
    }
    case Qt::Key_F4:
        ShellOpen(this, managerPageUrl(call).toString(QUrl::FullyEncoded));
        return;
    default:
        break;
    }
    // Ctrl+A and Ctrl+R run the pop-up menu's rotate item for the callsign. Focus returns here
    // even when no rotator or call is present.
    if ((event->key() == Qt::Key_A || event->key() == Qt::Key_R) && event->modifiers() & Qt::ControlModifier) {
        // The antenna to the bearing the entry window shows, then back here.
        const LookupServices& services = lookupServices();
        if (services.rotateAntenna && !call.isEmpty()) {
            PopMenu& pop = PopMenu::frmPop();
            pop.item(QStringLiteral("mnuPopRotateTo"))->setText(QStringLiteral("Rotate To ") + call);
            pop.setTag(QStringLiteral("mnuPopRotateTo"), call);
            pop.run(QStringLiteral("mnuPopRotateTo"));
        }
        setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ClusterWindow::Getdata(const QString& which)
{
    // This call and the next two do nothing in a window without a database view.
    if (dbView_)
        dbView_->Getdata(which);
}

void ClusterWindow::exportDatabase()
{
    if (dbView_)
        dbView_->exportDatabase();
}

void ClusterWindow::printDatabase()
{
    if (dbView_)
        dbView_->printDatabase();
}

void ClusterWindow::saveSettings()
{
    const bool one = traits_.id == ClusterWindowId::One;
    // Only shown columns are saved, in twips, at the same indexes applyColumns reads.
    for (int c = 1; c <= 7; ++c)
        if (!grid_->isColumnHidden(c))
            opts_.columnWidths[size_t(one ? c - 1 : c)] = Twips::fromPixels(grid_->columnWidth(c));
    QWidget* outer = parentWidget() ? parentWidget() : this;
    // Position and size are kept only while the window is neither minimised nor maximised.
    if (!outer->isMinimized() && !outer->isMaximized()) {
        opts_.geometry[0] = int(Twips::fromPixels(outer->height()));
        opts_.geometry[1] = int(Twips::fromPixels(outer->width()));
        opts_.geometry[2] = int(Twips::fromPixels(outer->y()));
        opts_.geometry[3] = int(Twips::fromPixels(outer->x()));
    }
    // The split is saved only while the database grid is visible.
    if (dbView_ && dbView_->isVisible())
        opts_.windowSplit = int(Twips::fromPixels(split_->sizes().value(0)));
    writeClusterSettings(opts_);
}

void ClusterWindow::closeEvent(QCloseEvent* event)
{
    closing_ = true;
    ClusterSession& s = ClusterSession::instance();
    // The slot is cleared first, so the telnet test below sees this window as gone.
    if (traits_.id == ClusterWindowId::One)
        s.clusterOne = nullptr;
    else
        s.clusterTwo = nullptr;
    // The hook is removed and zeroed, so the options are saved once here and the destructor does
    // not remove it again.
    if (settingsHook_) {
        removeUserSettingsHook(settingsHook_);
        settingsHook_ = 0;
    }
    saveSettings();
    if (mail_)
        mail_->closeConnection();
    // The packet link is closed only when this window owns it.
    if (s.packet && s.packet->parent() == this)
        s.packet->closeLink();
    storeRetry_.stop();
    viewRefresh_.stop();
    // Timers are stopped first, then spots still waiting are written.
    if (db_)
        db_->storeWaiting();
    if (frame_) {
        // The frame's status panels 3 and 4 are cleared.
        frame_->setStatusPanel(3, QString());
        frame_->setStatusPanel(4, QString());
    }
    // The telnet window goes with the last cluster window.
    if (!s.clusterOne && !s.clusterTwo && s.telnet) {
        QWidget* telnet = s.telnet;
        if (telnet->parentWidget())
            telnet->parentWidget()->close();
        else
            telnet->close();
    }
    event->accept();
}

} // namespace qv

/*
 * Shows the results of log look-ups in a grid fed by a SearchSet and lets the operator set QSL
 * flags on the rows found. Every look-up enters through SearchLogFast or SearchLogFastSql, which
 * keep the search in last_ so that saved, deleted or changed QSOs rerun it through runSearch.
 * runSearch titles the page, aligns the columns and may copy remarks into the entry window. A
 * right press on the grid opens a flag list; a choice there arms frame_, or applies at once when
 * the prompt is off, and updateQSLField writes the rows. applyingLayout_ keeps program-made column
 * sizes out of the shared layout, and operatorPlaced_ decides whether the geometry is stored.
 */
#include "mainwindow/SearchPage.h"

#include "platform/PlaceBeside.h"

#include "callsign/Locator.h"
#include "convert/IotaText.h"
#include "convert/QslMarks.h"
#include "convert/SystemHelp.h"
#include "convert/SystemLaunch.h"
#include "convert/SystemSound.h"
#include "entry/EntryContext.h"
#include "mainwindow/GridLayout.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogGridView.h"
#include "mainwindow/FloatingWindows.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/PageRotate.h"
#include "mainwindow/SearchSet.h"
#include "mainwindow/WebLookups.h"
#include "platform/PlaceBeside.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace qv {

namespace {

// One entry of the right-click flag list: the text shown, the code that updateQSLField splits into
// marks, and the confirmation frame's title.
struct FlagItem {
    const char* item;
    const char* code;
    const char* caption;
};
// A two-letter code sets QSLIn from its first letter and QSLOut from its second; a one-letter code
// sets only QSLOut.
constexpr FlagItem flagItems[] = {
    {"Flag QSLIN & QSLOUT 'B'", "BB", "UPDATE QSLIN/OUT FIELDS"},
    {"Flag QSLIN & QSLOUT 'D'", "DD", "UPDATE QSLIN/OUT FIELDS"},
    {"Flag QSLIN 'D' & QSLOUT 'B'", "DB", "UPDATE QSLIN/OUT FIELDS"},
    {"Flag QSLOUT = 'B'", "B", "UPDATE QSLOUT FIELD"},
    {"Flag QSLOUT = 'D'", "D", "UPDATE QSLOUT FIELD"},
};

// The one table an operator's SELECT reads, when it names exactly one.
QString singleTableOf(const QString& sql)
{
    // The name after FROM may be bracketed, double-quoted or bare, and must be followed only by
    // the end of the text, a ";", WHERE, ORDER or GROUP. So "SELECT * FROM log, other" does not
    // match, because a comma follows the name.
    static const QRegularExpression rx(QStringLiteral("\\bFROM\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|[A-Za-z_][\\w$]*)\\s*"
                                                      "(?:$|;|\\bWHERE\\b|\\bORDER\\b|\\bGROUP\\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = rx.match(sql);
    // Queries with JOIN or UNION anywhere give no table. updateQSLField then falls back to the
    // loaded log's table.
    if (!m.hasMatch() || sql.contains(QRegularExpression(QStringLiteral("\\bJOIN\\b|\\bUNION\\b"),
                                                         QRegularExpression::CaseInsensitiveOption)))
        return {};
    QString t = m.captured(1);
    // Drops the delimiters: "SELECT * FROM [Log 1] WHERE x" gives "Log 1".
    if (t.startsWith(QLatin1Char('[')) || t.startsWith(QLatin1Char('"')))
        t = t.mid(1, t.size() - 2);
    return t;
}

// Why a query did not run, in the operator's words: what the page refuses to
// run (writes, a second statement, attaching or pragmas) is one reason.
QString sqlErrorReason(const QString& description)
{
    // Any of these phrases in the database's error text is reported as the one refusal. For
    // example, "...: not authorized" becomes "only one read-only query".
    static const char* const refusals[] = {"more than one statement", "not a read-only query", "no statement",
                                           "not authorized"};
    for (const char* r : refusals)
        if (description.contains(QLatin1String(r), Qt::CaseInsensitive))
            return QStringLiteral("only one read-only query");
    // Any other error text is passed on with its whitespace collapsed to single spaces.
    return description.simplified();
}

} // namespace

SearchPage::SearchPage(LogEntryLink* entry, QWidget* parent)
    : QWidget(parent), entry_(entry)
{
    setObjectName(QStringLiteral("SearchPage"));
    setWindowTitle(QStringLiteral("Search Page"));

    set_ = new SearchSet(this);
    set_->setObjectName(QStringLiteral("SearchSet"));
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("SearchGrid"));
    grid_->setModel(set_);
    delegate_ = new GridColumnDelegate(GridColumnDelegate::Grid::Search, grid_);
    setUpLogGrid(grid_, delegate_);
    // std::exchange saves the flag and the next line restores it, so widths changed by fitting are
    // not taken as an operator's resize even when this runs inside another layout pass.
    keepRowsOnViewWhole(grid_, [this] {
        const bool was = std::exchange(applyingLayout_, true);
        const bool wider = fitColumnsToRowsOnView(grid_);
        applyingLayout_ = was;
        // The log grid shows the widened columns as wide.
        if (wider)
            Q_EMIT layoutChanged();
    });
    fitAgainForNewValues(grid_);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    // Tag holds the record count as text; runSearch keeps it current.
    grid_->setProperty("Tag", QStringLiteral("0"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("listSelectMenu"));
    list_->hide();
    list_->viewport()->installEventFilter(this);

    frame_ = new QGroupBox(this);
    frame_->setObjectName(QStringLiteral("frUpdateYesNo"));
    // It stands over the grid: the rows must not show through it.
    frame_->setAutoFillBackground(true);
    yes_ = new QPushButton(QStringLiteral("YES"), frame_);
    yes_->setObjectName(QStringLiteral("Command1"));
    cancel_ = new QPushButton(QStringLiteral("CANCEL"), frame_);
    cancel_->setObjectName(QStringLiteral("Command2"));
    auto* fl = new QHBoxLayout(frame_);
    fl->addWidget(yes_);
    fl->addWidget(cancel_);
    frame_->adjustSize();
    frame_->hide();
    frame_->installEventFilter(this);
    // The button ignores updateQSLField's count. On failure the frame stays shown, so YES can be
    // pressed again.
    connect(yes_, &QPushButton::clicked, this, [this] { updateQSLField(); });
    connect(cancel_, &QPushButton::clicked, frame_, &QWidget::hide);

    // A new result makes the header size its columns afresh: that is no
    // operator's resize and must not reach the shared layout.
    connect(set_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { applyingLayout_ = true; });
    connect(set_, &QAbstractItemModel::modelReset, this, [this] { applyingLayout_ = false; });
    connect(grid_, &QTableView::doubleClicked, this, &SearchPage::onDoubleClicked);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &SearchPage::onHeaderClicked);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, &SearchPage::onColumnResized);
    // A saved QSO changes what the last search finds ("NOT FOUND" of the call
    // just worked): the page shows the log as it now stands.
    // A deleted QSO likewise: the page never lists, nor counts in its title,
    // a QSO the log no longer holds; nor a corrected one as it was before.
    if (entry_) {
        // Queued, so the search runs from the event loop after the entry window has finished
        // handling the save, delete or change.
        connect(entry_, &LogEntryLink::qsoAdded, this, &SearchPage::searchAgain, Qt::QueuedConnection);
        connect(entry_, &LogEntryLink::qsoDeleted, this, &SearchPage::searchAgain, Qt::QueuedConnection);
        connect(entry_, &LogEntryLink::qsoChanged, this, &SearchPage::searchAgain, Qt::QueuedConnection);
    }

    // True when the operator has turned off the YES/CANCEL prompt. Flags then apply at once, and a
    // right press on the frame can set this later.
    promptOff_ = TextToBoolean(GetINIValue(QStringLiteral("SearchPagePopUp"), QStringLiteral("LOGOPTIONS")));
    // Every look-up of the windows below the frame lands here from now on.
    QPointer<SearchPage> self(this);
    // The QPointer lets a call that arrives while the page is being destroyed do nothing. The
    // destructor also unregisters the callback.
    setSearchLogFast([self](const LogQuery& query, const QString& notFoundText, bool noCopy) {
        if (!self)
            return;
        QString text = notFoundText;
        self->SearchLogFast(query, text, noCopy);
        // The window that asked (a report, the band display) floats above the
        // frame: it steps aside where it would hide the answer's head.
        self->keepOwnWindowsOffThePage();
    });
}

// Moves a window of the frame's own that asked for a look-up, if it would cover the first columns
// of the answer. Before any check it needs the page, or its MDI subwindow, to be visible.
void SearchPage::keepOwnWindowsOffThePage()
{
    QWidget* frame = window();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QWidget* placed = sub ? static_cast<QWidget*>(sub) : this;
    if (!frame || !placed->isVisible())
        return;
    // Only a window of the frame's own asks from outside the frame; a look-up
    // of the entry window (the call typed, Enter) leaves the keyboard and
    // every window where they are.
    QWidget* asking = QApplication::activeWindow();
    // A top-level window has no parent widget, and a window owned elsewhere has a parent in
    // another frame; both are left alone.
    if (!asking || asking == frame || asking->parentWidget() == nullptr || asking->parentWidget()->window() != frame)
        return;
    // Brings the page's subwindow to the front of its MDI area, found by the page's object name.
    if (sub && sub->mdiArea())
        activateOpenChild(sub->mdiArea(), objectName());
    // Minimized, maximized and frameless windows are never moved.
    if (asking->isMinimized() || asking->isMaximized() || asking->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    // It stays under the pointer while a double click may still come (its
    // second click charts the row the first one listed), then steps aside.
    QPointer<QWidget> window(asking);
    QPointer<SearchPage> self(this);
    // The move waits the platform's double-click interval plus 50 ms, and every condition is
    // checked again then, because the window may have closed or moved meanwhile.
    QTimer::singleShot(QApplication::doubleClickInterval() + 50, this, [self, window] {
        if (!self || !window || !window->isVisible() || window->isMinimized())
            return;
        const QRect head = self->answerHead();
        if (!head.isValid() || !covers(window, head))
            return;
        const QRect screen = window->screen() ? window->screen()->availableGeometry() : QRect();
        // placeClearOf may find no position on the available screen area; the window then stays
        // where it is.
        if (const std::optional<QPoint> at = placeClearOf(outerRect(window), head, screen))
            moveFrameTo(window, *at);
    });
}

// The screen area of the page from its left edge to the right edge of the third visible column, in
// the order the header shows the columns.
QRect SearchPage::answerHead() const
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    const QWidget* placed = sub ? static_cast<const QWidget*>(sub) : this;
    if (!placed->isVisible())
        return {};
    const QRect page = screenRect(placed);
    // The first three columns shown, from the page's left edge.
    int right = page.left() + page.width() / 3;
    const QHeaderView* header = grid_->horizontalHeader();
    int shown = 0;
    for (int v = 0; v < header->count() && shown < 3; ++v) {
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c))
            continue;
        ++shown;
        right = grid_->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(c) + header->sectionSize(c), 0)).x();
    }
    // Columns scrolled partly off the page are cut back to the page's edges.
    right = std::clamp(right, page.left(), page.right());
    return QRect(page.topLeft(), QPoint(right, page.bottom()));
}

SearchPage::~SearchPage()
{
    // Look-ups asked for after this point reach no page.
    setSearchLogFast(nullptr);
}

int SearchPage::searchCount() const
{
    return set_->recordCount();
}

void SearchPage::SearchLogFast(const LogQuery& query, QString& notFoundText, bool noCopy)
{
    // notFoundText is an in/out argument: an empty text comes back as "NOT FOUND", and the caller
    // sees the change.
    if (notFoundText.isEmpty())
        notFoundText = QStringLiteral("NOT FOUND");
    // A blank query leaves the grid, the title and last_ as they were.
    if (query.sql.trimmed().isEmpty())
        return;
    // The query is captured by value, so searchAgain can rerun it after the caller's object is
    // gone. The run also records which single table the query read, for updateQSLField.
    last_ = {[this, query] {
                 set_->run(query);
                 searchedTable_ = singleTableOf(query.sql);
             },
             query.title, notFoundText};
    runSearch(last_.run, query.title, notFoundText, noCopy);
}

// Does the same as SearchLogFast, but for SQL in the Jet dialect, which the set runs through
// runJet.
void SearchPage::SearchLogFastSql(const QString& jetSql, const QString& title, QString& notFoundText, bool noCopy)
{
    if (notFoundText.isEmpty())
        notFoundText = QStringLiteral("NOT FOUND");
    if (jetSql.trimmed().isEmpty())
        return;
    last_ = {[this, jetSql] {
                 set_->runJet(jetSql);
                 searchedTable_ = singleTableOf(jetSql);
             },
             title, notFoundText};
    runSearch(last_.run, title, notFoundText, noCopy);
}

void SearchPage::searchAgain()
{
    if (!last_.run)
        return;
    // The copy of remarks belongs to a QSO being typed: none is now. Nobody
    // asked for this search: it finds without a sound.
    const LastSearch search = last_;
    // runSearch takes the closure by reference. Running from a copy keeps it alive even if last_
    // is replaced while the search runs.
    QString notFoundText = search.notFoundText;
    runSearch(search.run, search.title, notFoundText, true, false);
}

void SearchPage::runSearch(const std::function<void()>& run, const QString& title, QString& notFoundText, bool noCopy,
                           bool pip)
{
    // Any error thrown inside the lambda is caught by the trap and turns ok false;
    // trap.errorDescription() gives the text.
    ErrorTrap trap(QStringLiteral("Sub_SearchLogFast"));
    const bool ok = trap.run([&] {
        frame_->hide();
        list_->hide();
        // Cleared before the run, so a failed query leaves no table for updateQSLField to write
        // to.
        searchedTable_.clear();
        // The database is set again on each run, so a search follows the log the entry window has
        // loaded now.
        set_->setDatabaseName(entry_ ? entry_->logDatabasePath() : QString());
        run();
        grid_->setProperty("Tag", QString::number(set_->recordCount()));
        if (set_->recordCount() == 0) {
            // For example, title "W1AW" and no rows give "SEARCH [ W1AW ] NOT FOUND".
            setWindowTitle(QStringLiteral("SEARCH [ ") + title + QStringLiteral(" ] ") + notFoundText);
            AlignSearchGrid();
            return;
        }
        setWindowTitle(QStringLiteral("SEARCH [ ") + title + QStringLiteral(" ] FOUND  ")
                       + QString::number(set_->recordCount()));
        if (pip)
            PlaySoundFile(QStringLiteral("pip"));
        // The first QSO current, then the log grid's columns: made current
        // after, the Callsign cell would scroll the grid back to its left.
        grid_->setCurrentIndex(set_->index(0, 0));
        AlignSearchGrid();
    });
    if (!ok) {
        const QString reason = sqlErrorReason(trap.errorDescription());
        setWindowTitle(reason.isEmpty() ? QStringLiteral("SQL ERROR") : QStringLiteral("SQL ERROR: ") + reason);
        // A failed query leaves an empty grid and a count of zero, so no rows from the last search
        // stay on view under an error title.
        set_->clear();
        grid_->setProperty("Tag", QStringLiteral("0"));
        AlignSearchGrid();
        // searched() is emitted on both paths, failed or not.
        Q_EMIT searched();
        return;
    }
    Q_EMIT searched();
    // Remarks are copied only for a look-up the caller allows and only when rows were found.
    if (!noCopy && set_->recordCount() > 0) {
        // From here on a failure ends the copy silently.
        try {
            copyRemarks();
        } catch (...) {
        }
    }
}

// Fills the entry window's remarks from one found QSO, but only while a new QSO is pending entry.
// The QSO comes from row 0 when LookupSortDirection is "DESC" and from the last row otherwise;
// with 5 rows in ASC order, that is row 4.
void SearchPage::copyRemarks()
{
    if (!entry_ || !entry_->addNewPending())
        return;
    const QString call = entry_->callsignText();
    const bool desc = userConfig().options.LookupSortDirection.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    const int row = desc ? 0 : set_->recordCount() - 1;
    const QString found = set_->value(row, QStringLiteral("Remarks")).toString();
    if (found.isEmpty() || call.isEmpty())
        return;
    const LogOptions& o = userConfig().options;
    // Every option below applies only when the found row's callsign equals the typed call,
    // ignoring case.
    const bool same = call.compare(set_->value(row, QStringLiteral("Callsign")).toString(), Qt::CaseInsensitive) == 0;
    // This option replaces the remarks wholesale and ends the copy, so IOTA and locator are not
    // added too.
    if (o.AddAllFromRemarksSetting && same) {
        entry_->setRemarksText(found);
        return;
    }
    if (o.AddIOTAFromRemarksSetting && same) {
        const QString ref = CheckValidIOTA(found);
        if (!ref.isEmpty())
            entry_->setRemarksText(QString(entry_->remarksText() + QStringLiteral(" IOTA ") + ref).trimmed());
    }
    // While the UDP label shows, the locator is not copied.
    if (entry_->udpLabelVisible())
        return;
    if (o.AddLocatorFromRemarksSetting && same) {
        const QString locator = CheckValidLocator(found);
        const QString mine = entry_->remarksText();
        // The locator is prepended only when the first four characters of the current remarks are
        // not a valid locator already, so running the copy twice does not stack locators.
        if (!locator.isEmpty() && CheckValidLocator(mine.left(4)).isEmpty())
            entry_->setRemarksText(QString(locator + QLatin1Char(0x20) + mine).trimmed());
    }
}

void SearchPage::setFormats(const GridFormats& formats)
{
    delegate_->setFormats(formats);
    AlignSearchGrid();
}

void SearchPage::AlignSearchGrid()
{
    ErrorTrap trap(QStringLiteral("Sub_Align SearchGrid"));
    trap.run([&] {
        // While the flag is set, onColumnResized ignores the header's resize signals, so the
        // layout being applied does not feed back as an operator's change.
        applyingLayout_ = true;
        applyGridLayout(grid_, delegate_->formats().bold);
        applyingLayout_ = false;
    });
}

void SearchPage::onColumnResized(int column, int, int newSize)
{
    if (applyingLayout_)
        return;
    ErrorTrap trap(objectName() + QStringLiteral("_SearchGrid_ColRS"));
    trap.run([&] {
        // takeColumnResize returns true when the shared layout changed; only then does the log
        // grid hear of it.
        if (takeColumnResize(grid_, column, newSize))
            Q_EMIT layoutChanged();
    });
}

void SearchPage::SortSearchPage(const QString& field)
{
    ErrorTrap trap(QStringLiteral("SearchPage_Sort"));
    trap.run([&] { set_->sortByField(field); });
    AlignSearchGrid();
}

void SearchPage::onHeaderClicked(int column)
{
    // Out-of-range columns are ignored; a valid column sorts by the field name at that position.
    if (column < 0 || column >= set_->columnCount())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SortSearchPage(set_->fields().at(column));
    if (searchResultReordered) {
        ErrorTrap trap(QStringLiteral("SearchPage_ColumnHeader"));
        // The optional hook runs after the sort and its alignment, under its own trap, so an error
        // in it still lets the cursor be restored.
        trap.run(searchResultReordered);
    }
    QGuiApplication::restoreOverrideCursor();
}

void SearchPage::onDoubleClicked()
{
    const QModelIndex current = grid_->currentIndex();
    // An invalid index or an empty cell neither copies nor opens anything.
    if (!current.isValid() || current.data().toString().isEmpty())
        return;
    CopyGridRow(grid_);
    // Only a double click that follows a press seen by gridMousePress goes on to open the QSO. The
    // flag is cleared here, so it serves one double click.
    if (!mousePressed_)
        return;
    mousePressed_ = false;
    // The QSO number is read from column 15, so results with fewer than 16 columns are only
    // copied.
    if (set_->columnCount() < 16 || !entry_)
        return;
    logContext().BandDisplayAutoAllowed = false;
    bool ok = false;
    // A number that does not parse, or one the loaded log does not hold, gives the same message.
    const qlonglong qsoNo = set_->value(current.row(), 15).toString().trimmed().toLongLong(&ok);
    if (!ok || !entry_->showQsoNo(qsoNo))
        Prompter::instance().message(QStringLiteral("NOT IN THIS (LOADED) LOG"));
}

void SearchPage::gridMousePress(QMouseEvent* event)
{
    // Set before any check, so onDoubleClicked sees the press even when no menu is allowed.
    mousePressed_ = true;
    // The flag menu needs an open database, a successful query with rows, and more than 14
    // columns, since updateQSLField needs QSLIn, QSLOut and QSONo in the result.
    if (set_->DatabaseName().isEmpty() || windowTitle().contains(QLatin1String("SQL ERROR"))
        || set_->recordCount() == 0 || set_->columnCount() <= 14)
        return;
    // A left press only closes a menu that is open.
    if (event->button() != Qt::RightButton) {
        list_->hide();
        return;
    }
    list_->clear();
    for (const FlagItem& f : flagItems)
        list_->addItem(QString::fromLatin1(f.item));
    // The list opens just below and to the right of the press point, in page coordinates.
    const QPoint at = grid_->viewport()->mapTo(this, event->position().toPoint())
                      + QPoint(Twips::toPixels(100), Twips::toPixels(100));
    list_->resize(list_->sizeHintForColumn(0) + 2 * list_->frameWidth() + 8,
                  list_->sizeHintForRow(0) * (int(std::size(flagItems)) + 1) + 2 * list_->frameWidth());
    list_->move(at);
    list_->raise();
    list_->show();
}

void SearchPage::listMousePress(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return;
    // A press below the last item chooses nothing, so nothing is flagged.
    QListWidgetItem* item = list_->itemAt(event->position().toPoint());
    if (!item)
        return;
    const int index = list_->row(item);
    // Maps the row back to the flag entry that has the same position in flagItems.
    if (index < 0 || index >= int(std::size(flagItems)))
        return;
    flagCode_ = QString::fromLatin1(flagItems[index].code);
    frame_->setProperty("Tag", flagCode_);
    frame_->setTitle(QString::fromLatin1(flagItems[index].caption));
    // The frame takes the list's place before the list hides, so YES appears where the operator
    // chose.
    frame_->move(list_->pos());
    list_->hide();
    if (promptOff_) {
        updateQSLField();
        return;
    }
    frame_->adjustSize();
    // Keeps the frame inside the page. For example, with a page 400 wide and a frame 150 wide, x
    // 300 becomes 250.
    frame_->move(qBound(0, frame_->x(), qMax(0, width() - frame_->width())),
                 qBound(0, frame_->y(), qMax(0, height() - frame_->height())));
    frame_->raise();
    frame_->show();
}

// Writes the flag code's marks to every result row whose QSLOut is empty and returns how many QSOs
// changed. For code "DB", QSLIn gets "D" merged in and QSLOut becomes "B"; for code "B", only
// QSLOut is set and QSLIn is written back as it is.
int SearchPage::updateQSLField()
{
    int changed = 0;
    const QString code = flagCode_;
    try {
        if (!entry_)
            throw QvError(0, QStringLiteral("no log"));
        std::shared_ptr<Database> db = entry_->logDatabase();
        if (!db)
            throw QvError(0, QStringLiteral("no log open"));
        // The table the search read, when it named a single one, otherwise the loaded log's table.
        const QString table = db->tableName(searchedTable_.isEmpty() ? entry_->logTableName() : searchedTable_);
        int inWidth = 0, outWidth = 0;
        // The field widths let an overlong value stop the walk before it reaches the database. A
        // width of 0 means no limit was found.
        for (const Database::Column& c : db->columns(table)) {
            if (c.name.compare(QLatin1String("QSLIn"), Qt::CaseInsensitive) == 0)
                inWidth = c.width;
            if (c.name.compare(QLatin1String("QSLOut"), Qt::CaseInsensitive) == 0)
                outWidth = c.width;
        }
        const int cOut = set_->fieldIndex(QStringLiteral("QSLOut"));
        const int cIn = set_->fieldIndex(QStringLiteral("QSLIn"));
        const int cNo = set_->fieldIndex(QStringLiteral("QSONo"));
        if (cOut < 0 || cIn < 0 || cNo < 0)
            throw QvError(3265, QStringLiteral("the result has no QSLIn, QSLOut or QSONo"));
        const QString outMark = code.right(1);
        const QString inMark = code.size() == 2 ? code.left(1) : QString();
        const QString sql = QStringLiteral("UPDATE ") + Database::quoteIdentifier(table)
                            + QStringLiteral(" SET QSLOut = ?, QSLIn = ? WHERE QSONo = ?");
        for (int row = 0; row < set_->recordCount(); ++row) {
            // Rows that already have a QSLOut are left as they are.
            if (!set_->value(row, cOut).toString().isEmpty())
                continue;
            QString qslIn = set_->value(row, cIn).toString();
            if (!inMark.isEmpty()) {
                QString field = qslIn;
                const QString merged = MergeQSLMark(inMark, field);
                // An empty merge result keeps QSLIn as it was.
                if (!merged.isEmpty())
                    qslIn = merged;
            }
            // Rows written before the throw stay written; the message reports how many.
            if ((inWidth > 0 && qslIn.size() > inWidth) || (outWidth > 0 && outMark.size() > outWidth))
                throw QvError(3163, QStringLiteral("QSLIn too long for its field: ") + qslIn);
            db->exec(sql, {outMark, qslIn, set_->value(row, cNo)});
            // The grid's copy of the row is updated to match what was just written, so the results
            // show the new marks without running the search again.
            set_->setStoredValue(row, cOut, outMark);
            set_->setStoredValue(row, cIn, qslIn);
            ++changed;
        }
        frame_->hide();
    } catch (const std::exception& e) {
        // The frame stays shown; the operator learns how far the walk came.
        ErrorLog(QStringLiteral("SearchPage_updateQSLField"), 0, QString::fromUtf8(e.what()));
        Prompter::instance().message(QStringLiteral("QSL FLAGS NOT ALL SET - QSOs CHANGED: ") + QString::number(changed),
                                     QStringLiteral("UPDATE QSL FIELDS"), QMessageBox::Ok, QMessageBox::Warning);
    }
    // Runs after a partial failure too, so the log grid learns of the rows that did change.
    if (changed > 0 && entry_)
        entry_->logRowsChanged();
    return changed;
}

bool SearchPage::keyForWindow(QKeyEvent* event)
{
    // The window's keys; true when the key is consumed.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_F1:
        getHelp(QStringLiteral("hlp_newuser_searchpage.aspx"));
        return true;
    case Qt::Key_Escape:
        if (entry_ && entry_->callsignEnabled())
            entry_->focusCallsign();
        return true;
    case Qt::Key_F11: {
        const QString call = entry_ ? entry_->callsignText() : QString();
        // With no default service configured, QRZ is used.
        QString service = GetINIValue(QStringLiteral("DefaultF11Lookup"), QStringLiteral("LOGOPTIONS")).trimmed();
        if (service.isEmpty())
            service = QStringLiteral("QRZ");
        // The page opens only when the default-browser switch is on or no call is typed. An empty
        // call always opens QRZ.
        if (MenuSwitches::shared().isChecked(QStringLiteral("mnuInternetLookupUseDefaultBrowser")) || call.isEmpty())
            ShellOpen(this, callbookPageUrl(call.isEmpty() ? QStringLiteral("QRZ") : service, call).toString(QUrl::FullyEncoded));
        return true;
    }
    case Qt::Key_F4:
        ShellOpen(this, managerPageUrl(entry_ ? entry_->callsignText() : QString()).toString(QUrl::FullyEncoded));
        // F4 is not consumed, so in the grid's filter it still reaches the F2 to F7 keyer branch.
        return false;
    case Qt::Key_A:
    case Qt::Key_R:
        if (ctrl) {
            rotateFromPage(this, rotate);
            // The focus comes back to the page after the rotator acts.
            setFocus();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void SearchPage::keyPressEvent(QKeyEvent* event)
{
    if (keyForWindow(event))
        return;
    // Typed characters never reach the grid.
    if (!event->text().isEmpty() && event->text().at(0).isPrint())
        return;
    QWidget::keyPressEvent(event);
}

bool SearchPage::eventFilter(QObject* watched, QEvent* event)
{
    // Applies only when the filter sits on the page's MDI subwindow. A move or resize counts as
    // the operator's only while a press on that subwindow is held, and storeGeometry keeps only
    // such placements.
    if (watched == parentWidget() && watched->inherits("QMdiSubWindow")) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            framePressed_ = true;
            break;
        case QEvent::MouseButtonRelease:
            framePressed_ = false;
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (framePressed_)
                operatorPlaced_ = true;
            break;
        default:
            break;
        }
        return false;
    }
    if (!grid_ || !list_ || !frame_)   // still being built
        return QWidget::eventFilter(watched, event);
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        const int k = key->key();
        // Keys the window handles are consumed here, before the grid sees them.
        if (keyForWindow(key) && k != Qt::Key_F4)
            return true;
        if (ctrl && (k == Qt::Key_Left || k == Qt::Key_Right)) {
            if (entry_ && entry_->window())
                entry_->focusCallsign();
            return true;
        }
        // With the keyer window open, F2 to F7 send keyer memories 2 to 7 (k - F1 + 1). Without
        // it, the grid gets the key.
        if (k >= Qt::Key_F2 && k <= Qt::Key_F7) {
            if (keyerWindowOpen && keyerWindowOpen()) {
                if (sendKeyerMemory)
                    sendKeyerMemory(k - Qt::Key_F1 + 1);
                return true;
            }
            return false;
        }
        // Printable keys without Ctrl never reach the grid's keyboard search or editing.
        if (!ctrl && !key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
    }
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress) {
        ErrorTrap trap(objectName() + QStringLiteral("_MD"));
        // The press is not consumed, so the grid still moves its current cell.
        trap.run([&] { gridMousePress(static_cast<QMouseEvent*>(event)); });
    }
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
        listMousePress(static_cast<QMouseEvent*>(event));
        return true;
    }
    if (watched == frame_ && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const auto answer = Prompter::instance().message(QStringLiteral("Do you want to turn off prompt?"), QString(),
                                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
        // Saved to the settings, so the prompt stays off after a restart.
        if (answer == QMessageBox::Yes) {
            SetINIValue(QStringLiteral("1"), QStringLiteral("SearchPagePopUp"), QStringLiteral("LOGOPTIONS"));
            promptOff_ = true;
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SearchPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

void SearchPage::storeGeometry()
{
    QWidget* w = parentWidget() && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : this;
    // A place the program gave it (for this frame and screen) is not kept:
    // the next start places it again for the screen it finds.
    if (w->isMinimized() || SettingsFrozen() || !operatorPlaced_)
        return;
    // Pixels are converted to twips and rounded before being stored under LOGPAGEVIEW.
    auto put = [](int px, const char* key) {
        SetINIValue(QString::number(qRound(Twips::fromPixels(px))), QString::fromLatin1(key), QStringLiteral("LOGPAGEVIEW"));
    };
    put(w->height(), "SPageHeight");
    put(w->y(), "SPagetop");
    put(w->width(), "SPageWidth");
    put(w->x(), "SPageLeft");
}

void SearchPage::closeEvent(QCloseEvent* event)
{
    storeGeometry();
    // Every close attempt stores the geometry, but only the program's own shutdown lets the page
    // close.
    if (programClosing_)
        event->accept();
    else
        event->ignore();
}

} // namespace qv

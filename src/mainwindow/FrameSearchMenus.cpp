// The frame's search, print and search-export commands, and the search page's
// place beside the log page.
#include "callsign/Wpx.h"
#include "convert/SystemHelp.h"
#include "entry/EntryContext.h"
#include "entry/search/LogQuery.h"
#include "entry/search/SearchPanels.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/SearchForm.h"
#include "mainwindow/SearchPage.h"
#include "mainwindow/SearchSet.h"
#include "mainwindow/StartupTexts.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QMdiSubWindow>
#include <QScreen>
#include <QTableView>

namespace qv {

namespace {

// A screen more than 8000 twips high.
bool tallScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && Twips::fromPixels(screen->geometry().height()) > 8000;
}

// Reads the LOGPAGEVIEW key, trimmed, as a number. An empty, unparsable, zero or negative value
// gives the fallback, so "0" and "-5" both come back as the fallback.
double twipsSetting(const QString& key, double fallback)
{
    bool ok = false;
    const double v = GetINIValue(key, QStringLiteral("LOGPAGEVIEW")).trimmed().toDouble(&ok);
    return ok && v > 0 ? v : fallback;
}

// The search panels of the entry window, by the Search menu's index.
struct PanelEntry {
    int index;
    const char* frame;
    const char* box;
    const char* help;
    bool tallMovesLeft;   // on a tall screen the panel stands at 165, 5845
    bool tallMovesTop;    // on a tall screen only its top moves to 5845
};
// Covers Search menu indexes 2, 3, 4, 5 and 7; 0 and 6 get their own commands in
// installSearchCommands. On a tall screen, entries 3 and 7 move to 165, 5845. Entry 5 keeps its
// left of 2445 and moves its top to 5845.
constexpr PanelEntry panelEntries[] = {
    {2, "frameSearchDates", "SearchDateFrom", "hlp_search_date.aspx", false, false},
    {3, "SearchCallsignFrame", "SearchCallsignTEXT", "hlp_search_callsign.aspx", true, false},
    {4, "countryFrame", "CountryText", "hlp_search_country.aspx", false, false},
    {5, "SearchPrefixFrame", "SearchPrefixText", "hlp_search_prefix.aspx", false, true},
    {7, "SearchIOTAFrame", "SearchIOTAtext", "hlp_search_iota.aspx", true, false},
};

} // namespace

void LogMdi::loadSearchPage()
{
    // Made once: a second call keeps the page and its connections instead of adding another child
    // window.
    if (search_)
        return;
    search_ = new SearchPage(entry_, nullptr);
    searchSub_ = addChild(search_);
    // The search page gets the events of its MDI sub-window, not only those of its own widget.
    searchSub_->installEventFilter(search_);
    // Its place: under the log page, as stored at the last close attempt.
    const double left = GetINIValue(QStringLiteral("SPageLeft"), QStringLiteral("LOGPAGEVIEW")).trimmed().isEmpty()
                            ? -1 : twipsSetting(QStringLiteral("SPageLeft"), 0);
    // Missing or unusable sizes fall back to 12000 by 2500 twips. The top falls back to 3250.
    searchSub_->resize(Twips::toPixels(twipsSetting(QStringLiteral("SPageWidth"), 12000)),
                       Twips::toPixels(twipsSetting(QStringLiteral("SPageHeight"), 2500)));
    // An empty SPageLeft gives -1 here, so the page takes the log page's x, or 0 without a log
    // page. A stored "0" or unusable left gives 0.
    searchSub_->move(left >= 0 ? Twips::toPixels(left) : (pageSub_ ? pageSub_->x() : 0),
                     Twips::toPixels(twipsSetting(QStringLiteral("SPagetop"), 3250)));
    // The two grids keep one column layout.
    connect(search_, &SearchPage::layoutChanged, page_, &PageForm::AlignPageGrid);
    // The connections run both ways, so a column change in either grid is copied to the other.
    connect(page_, &PageForm::layoutChanged, search_, &SearchPage::AlignSearchGrid);
    // The log page's double-click lists the QSOs with that callsign.
    connect(page_, &PageForm::workedBeforeSearch, search_, [this](const QString& call) {
        const QString from = selectFromLog();
        // An empty FROM clause means there is no log to query, so the double-click does nothing.
        if (from.isEmpty())
            return;
        // The pattern is bound as a parameter rather than written into the SQL, and it also serves
        // as the result's title.
        const QString pattern = GetBaseCall(call, true, userConfig().options.SimilarCallsOn);
        LogQuery q;
        // Ordered by date in the lookup's direction, then by start time and QSO number, both
        // ascending.
        q.sql = from + QStringLiteral(" WHERE jet_like(Callsign, ?) ORDER BY Date ") + lookupSortDirection()
                + QStringLiteral(", STime ASC, QSONo ASC");
        q.binds = {pattern};
        q.title = pattern;
        QString notFound;
        // The not-found text is filled but not used here.
        search_->SearchLogFast(q, notFound, false);
    });
}

void LogMdi::installSearchPanelCommands()
{
    QWidget* form = entry_ ? entry_->window() : nullptr;
    // With no entry window, no panel command is installed at all.
    if (!form)
        return;
    // Only panels the entry window has get their entry: the menu never offers
    // a panel that is not there.
    for (const PanelEntry& p : panelEntries) {
        // Checked when installing, and looked up again when the command runs, since the panel may
        // be gone by then.
        QWidget* panel = form->findChild<QWidget*>(QString::fromLatin1(p.frame));
        if (!panel)
            continue;
        const QString name = QStringLiteral("mnuSearch") + QString::number(p.index);
        setCommand(name, [form, p] {
            QWidget* panel = form->findChild<QWidget*>(QString::fromLatin1(p.frame));
            if (!panel)
                return;
            // Prefix and IOTA set the help page before placing, the others after.
            const bool helpFirst = p.index == 5 || p.index == 7;
            if (helpFirst)
                setHelpPage(QString::fromLatin1(p.help));
            const bool tall = tallScreen();
            // The default place is 2445, 4090 twips; a tall screen is the primary screen at over
            // 8000 twips high.
            int left = 2445, top = 4090;
            if (tall && p.tallMovesLeft) {
                left = 165;
                top = 5845;
            } else if (tall && p.tallMovesTop) {
                top = 5845;
            }
            // The entry window's panels place themselves clear of its labels
            // and of each other, at their layout size, and take the focus.
            if (auto* panels = form->findChild<SearchPanels*>()) {
                // Without a SearchPanels helper, the panel is moved, shown and raised by hand, and
                // its input box takes the focus.
                panels->showPanel(QString::fromLatin1(p.frame), left, top, true);
            } else {
                panel->move(Twips::toPixels(left), Twips::toPixels(top));
                panel->setVisible(true);
                panel->raise();
                if (QWidget* box = form->findChild<QWidget*>(QString::fromLatin1(p.box)))
                    box->setFocus();
            }
            if (!helpFirst)
                setHelpPage(QString::fromLatin1(p.help));
        });
    }
}

void LogMdi::installSearchCommands()
{
    setCommand(QStringLiteral("mnuSearch0"), [this] {
        setHelpPage(QStringLiteral("hlp_search_log.aspx"));
        // An open search form is brought forward rather than a second one made.
        for (QMdiSubWindow* sub : mdi_->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("SearchForm")) {
                sub->show();
                mdi_->setActiveSubWindow(sub);
                return;
            }
        // The form's SQL goes to the search page's fast search. Nothing runs while the search page
        // is not loaded. The table name is empty with no entry window.
        auto* form = new SearchForm(entry_ ? entry_->logTableName() : QString(), [this](const QString& sql) {
            QString notFound;
            if (search_)
                search_->SearchLogFastSql(sql, QString(), notFound, false);
        });
        connect(form, &SearchForm::focusBackToEntry, this, [this] {
            if (entry_)
                entry_->focusCallsign();
        });
        QMdiSubWindow* sub = addChild(form);
        sub->move(0, 0);
        // The form stands in the area's top-left corner, 4275 by 6400 twips.
        sub->resize(Twips::toPixels(4275), Twips::toPixels(6400));
        sub->show();
        mdi_->setActiveSubWindow(sub);
    });
    setCommand(QStringLiteral("mnuSearch6"), [this] {
        setHelpPage(QStringLiteral("hlp_search_gridlocator.aspx"));
        // The help page changes even with no entry window; the VHF frame needs one.
        if (!entry_)
            return;
        entry_->ShowVHFFrame(true);
        // Clear of the labels and the open panels, as the other panels stand.
        if (QWidget* form = entry_->window())
            if (auto* panels = form->findChild<SearchPanels*>())
                panels->showPanel(QStringLiteral("VHFFrame"), 2445, 4090, true);
    });

    setCommand(QStringLiteral("FilePrintSearch"), [this] {
        // Every step runs inside the error trap under this name.
        ErrorTrap trap(QStringLiteral("FilePrintSearch_Click"));
        trap.run([&] {
            const auto answer = Prompter::instance().message(startupValues().PrintPromptText + QStringLiteral("PRINT SEARCH "),
                QStringLiteral("PRINTING"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
            // A "No", or a search page not yet loaded, ends the command before any print job
            // starts.
            if (answer != QMessageBox::Yes || !search_)
                return;
            QTableView* grid = search_->SearchGrid();
            // The tag takes the search set's record count, not the grid model's row count.
            setGridTag(grid, search_->searchSet()->recordCount());
            QString title = QStringLiteral("Quorvane Search from Log ") + userConfig().identity.OperatorCallsign;
            GridPrint job(QStringLiteral("SEARCH"));
            // A print job that does not begin ends the search print with no message; the log print
            // below tells the operator it was cancelled.
            if (!job.begin(this, false))
                return;
            job.PrintHeader(grid, title);
            job.PrintGrid(grid);
        });
    });

    setCommand(QStringLiteral("Toolbar1_Button7"), [this] {
        ErrorTrap trap(QStringLiteral("LOGMDI_toolbarXclick_7"));
        trap.run([&] {
            const auto answer = Prompter::instance().message(startupValues().PrintPromptText + QStringLiteral("PRINT LOG "),
                QStringLiteral("PRINTING"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
            // The log print needs the page and a model on its grid before it can ask for a job.
            if (answer != QMessageBox::Yes || !page_ || !page_->PageGrid()->model())
                return;
            GridPrint job(QStringLiteral("LOG"));
            if (!job.begin(this, true)) {
                Prompter::instance().message(QStringLiteral("Printing Cancelled"));
                return;
            }
            QTableView* grid = page_->PageGrid();
            // Here the tag takes the grid model's row count.
            setGridTag(grid, grid->model()->rowCount());
            QString title = QStringLiteral("Quorvane LOG of ") + userConfig().identity.OperatorCallsign;
            job.PrintHeader(grid, title);
            job.PrintGrid(grid);
        });
    });

    setCommand(QStringLiteral("mnuexporttextSearch"), [this] {
        ErrorTrap trap(QStringLiteral("mnuexporttextSearch_Click"));
        trap.run([&] {
            const auto answer = Prompter::instance().message(QStringLiteral("EXPORT SEARCH"), QStringLiteral("EXPORT AS TEXT"),
                                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
            if (answer != QMessageBox::Yes)
                return;
            // No search page or no records gives "NOTHING TO EXPORT" and no file.
            if (!search_ || search_->searchSet()->recordCount() <= 0) {
                Prompter::instance().message(QStringLiteral("NOTHING TO EXPORT"));
                return;
            }
            QTableView* grid = search_->SearchGrid();
            // The export starts from the first cell of the grid.
            grid->setCurrentIndex(grid->model()->index(0, 0));
            setGridTag(grid, search_->searchSet()->recordCount());
            QString title = QStringLiteral("SEARCH");
            PrintToFile(grid, title);
        });
    });
}

} // namespace qv

/*
 * Wires the import and export menu entries to their windows. Each window gets a struct of lambdas
 * that reach the open log through the frame's entry form at call time. The frame is held by
 * QPointer, so after it is destroyed the lambdas return empty, zero or -1 values. Exports copy
 * either the open log's recordset or the search page's set. showSingle and showOnlineExport keep
 * one window per kind, reusing or replacing an open one. Shared log-context fields such as HTML
 * mode, export source, Cabrillo-from-search and ADIF mode are set before the window is found or
 * built.
 */
#include "app/SubsystemWiring.h"

#include "callsign/PathCosine.h"
#include "entry/EntryCore.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "exchange/AdifExportForm.h"
#include "exchange/ImportForm.h"
#include "exchange/TextExportForm.h"
#include "exchange/cabrillo/CabrilloExportForm.h"
#include "exchange/custom/CustomAdifExportForm.h"
#include "exchange/ExportTable.h"
#include "exchange/ExpAdifForm.h"
#include "callsign/LocatorStation.h"
#include "online/clublog/ClubLogLogUpload.h"
#include "online/uploads/OnlineSettings.h"
#include "settings/UserConfig.h"
#include "platform/db/Database.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/OpenWindow.h"
#include "mainwindow/SearchPage.h"
#include "mainwindow/SearchSet.h"
#include "platform/db/Recordset.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>

namespace qv {

namespace {

// The entry window's logic, where the import and the exports find the open log.
EntryCore* entryCore(LogMdi& frame)
{
    // Null when there is no entry link or its window is not a LogForm.
    LogEntryLink* link = frame.logEntry();
    auto* form = link ? qobject_cast<LogForm*>(link->window()) : nullptr;
    return form ? &form->core() : nullptr;
}

ImportFormServices importServices(LogMdi& frame)
{
    ImportFormServices s;
    // Every stored lambda checks this guarded pointer first, so an import form outliving the frame
    // gets empty answers instead of a dangling reference.
    QPointer<LogMdi> f(&frame);
    auto core = [f]() -> EntryCore* { return f ? entryCore(*f) : nullptr; };
    // Empty string without an entry core or an open database.
    s.logDatabasePath = [core] {
        EntryCore* c = core();
        return c && c->Data1().database() ? c->Data1().database()->path() : QString();
    };
    s.logTableName = [] { return logContext().LogTableName; };
    // 0 when no recordset is open.
    s.logRecordCount = [core] {
        EntryCore* c = core();
        return c && c->Data1().recordset() ? c->Data1().recordset()->recordCount() : 0;
    };
    s.reloadLog = [core, f] {
        // The reload gives the entry window the focus, which brings it to the
        // front; the import window the operator works in stays in front of it.
        QPointer<QMdiSubWindow> front = f ? f->mdiArea()->activeSubWindow() : nullptr;
        // The frame's own record of its focused box: the frame may be
        // inactive here (a progress box was in front), and it gives the
        // keyboard back to that box when it is activated again.
        QPointer<QWidget> focused = f ? f->focusWidget() : nullptr;
        // LOAD moves focus to the entry window, hence the saved front window and focused box
        // around it.
        if (EntryCore* c = core())
            c->LOAD();
        // The import window is re-activated only if it is still visible and the load actually
        // changed the active subwindow.
        if (f && front && front->isVisible() && f->mdiArea()->activeSubWindow() != front)
            f->mdiArea()->setActiveSubWindow(front);
        // Focus returns only to a box inside that front window; a box elsewhere is left alone.
        if (focused && front && front->isAncestorOf(focused))
            focused->setFocus(Qt::OtherFocusReason);
    };
    s.entityCode = [core](const QString& call, const QDate& date, const QString& time) {
        EntryCore* c = core();
        if (!c)
            return 0;
        // Only the first four characters are read as HHmm, so "1432" and "143215" both give 14:32.
        // An empty or impossible time such as "2561" falls back to midnight.
        const QTime t = QTime::fromString(time.left(4), QStringLiteral("HHmm"));
        return int(c->countries().resolve(call, QDateTime(date, t.isValid() ? t : QTime(0, 0)), 0, false, {}).Code);
    };
    // Kilometres and miles are truncated to whole numbers next to the validity flag.
    s.distance = [](const QString& locator) {
        const PathInfo p = QRAData(locator);
        return ImportMapping::Distance{p.Valid, int(p.Km), int(p.Miles)};
    };
    return s;
}

// Where an export window takes its copy from: the open log, or the search
// page's last result as the search export entries ask.
enum class Source { Log, Search };

// Copies every cell of every row by index, taking the column count from the set's field list.
std::unique_ptr<ExportTable> copyOfSearch(const SearchSet& set)
{
    std::vector<QVariantList> rows;
    rows.reserve(size_t(set.recordCount()));
    const int columns = int(set.fields().size());
    for (int r = 0; r < set.recordCount(); ++r) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << set.value(r, c);
        rows.push_back(std::move(row));
    }
    return ExportTable::copyOf(set.fields(), std::move(rows));
}

// Returns a factory, not a copy: each call copies afresh, yielding null when the frame is gone,
// there is no search page, or the log has no recordset.
std::function<std::unique_ptr<ExportTable>()> sourceCopy(LogMdi& frame, Source source)
{
    QPointer<LogMdi> f(&frame);
    return [f, source]() -> std::unique_ptr<ExportTable> {
        if (!f)
            return nullptr;
        if (source == Source::Search) {
            SearchPage* page = f->searchPage();
            return page ? copyOfSearch(*page->searchSet()) : nullptr;
        }
        EntryCore* c = entryCore(*f);
        const Recordset* rs = c ? c->Data1().recordset() : nullptr;
        return rs ? ExportTable::cloneOf(*rs) : nullptr;
    };
}

// Takes the raw pointer the QPointer converts to, so a destroyed frame gives an empty path.
QString logDatabasePath(LogMdi* frame)
{
    EntryCore* c = frame ? entryCore(*frame) : nullptr;
    return c && c->Data1().database() ? c->Data1().database()->path() : QString();
}

ExportServices exportServices(LogMdi& frame, Source source = Source::Log)
{
    ExportServices s;
    QPointer<LogMdi> f(&frame);
    s.source = sourceCopy(frame, source);
    s.databasePath = [f] { return logDatabasePath(f); };
    // The search source reports the grid's current row, the log source the recordset's absolute
    // position; -1 when neither is available.
    s.currentPosition = [f, source] {
        if (!f)
            return -1;
        if (source == Source::Search) {
            SearchPage* page = f->searchPage();
            return page ? page->SearchGrid()->currentIndex().row() : -1;
        }
        EntryCore* c = entryCore(*f);
        return c ? c->Data1().absolutePosition() : -1;
    };
    // The QSO is always found in the log's recordset by bookmark, whichever source the export
    // copied.
    s.showQso = [f](const QVariant& qsoNo) {
        if (EntryCore* c = f ? entryCore(*f) : nullptr)
            c->Data1().moveToBookmark(qsoNo);
    };
    return s;
}

CabrilloServices cabrilloServices(LogMdi& frame, Source source)
{
    CabrilloServices s;
    QPointer<LogMdi> f(&frame);
    s.source = sourceCopy(frame, source);
    s.databasePath = [f] { return logDatabasePath(f); };
    s.logTableName = [] { return logContext().LogTableName; };
    // True only with an entry core whose contest-data lock is set.
    s.lockExchange = [f] {
        EntryCore* c = f ? entryCore(*f) : nullptr;
        return c && c->chkLockContestData;
    };
    return s;
}

// One window of a kind at a time: a second menu click shows the open one. A
// window opened for another source (log or search, text or web page) makes
// way, so the entry clicked always gets what it names.
template <typename Make>
void showSingle(LogMdi& frame, const QString& objectName, const QString& variant, Make make)
{
    // Windows are matched by object name, one kind at a time.
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
        QWidget* w = sub->widget();
        if (!w || w->objectName() != objectName)
            continue;
        // A window for another variant is closed and the search goes on; if it refuses to close it
        // is shown instead. For example, with a Text export open, clicking HTML closes it and
        // builds a new one.
        if (w->property("exportVariant").toString() != variant && sub->close())
            continue; // (a window mid-export that the operator keeps open is shown instead)
        frame.mdiArea()->setActiveSubWindow(sub);
        sub->showNormal();
        return;
    }
    // The variant is stored on the widget so the next click can compare against it.
    QWidget* w = make();
    w->setProperty("exportVariant", variant);
    QMdiSubWindow* sub = frame.addChild(w);
    // Deleted on close, so a closed window is never found by the loop above.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    frame.mdiArea()->setActiveSubWindow(sub);
}

QString variantOf(Source source)
{
    return source == Source::Search ? QStringLiteral("Search") : QStringLiteral("Log");
}

void showTextExport(LogMdi& frame, bool html)
{
    // Set even when an open window is reused.
    logContext().HTMLExportMode = html;
    showSingle(frame, QStringLiteral("ExportForm"), html ? QStringLiteral("HTML") : QStringLiteral("Text"), [&frame, html] {
        return new TextExportForm(exportServices(frame), logContext().LogTableName, html);
    });
}

void showAdifExport(LogMdi& frame, Source source)
{
    // Set before the window is looked up or built.
    logContext().ADIFExportSource = variantOf(source);
    showSingle(frame, QStringLiteral("frmADIFExport"), variantOf(source),
               [&frame, source] { return new AdifExportForm(exportServices(frame, source), source == Source::Search); });
    // A re-sorted search result is taken again by the open ADIF export window.
    if (SearchPage* page = frame.searchPage()) {
        QPointer<LogMdi> f(&frame);
        // Replaced each time an ADIF export is shown, from either source; it only acts while a
        // window named frmADIFExport exists.
        page->searchResultReordered = [f] {
            if (auto* w = f ? f->findChild<AdifExportForm*>(QStringLiteral("frmADIFExport")) : nullptr)
                w->getDataset();
        };
    }
}

void showCustomExport(LogMdi& frame, Source source)
{
    logContext().CustomExportSource = variantOf(source);
    showSingle(frame, QStringLiteral("frmExportCustomADIF"), variantOf(source), [&frame, source] {
        return new CustomAdifExportForm(exportServices(frame, source), source == Source::Search);
    });
}

void showCabrilloExport(LogMdi& frame, Source source)
{
    // 1 for the search source, 0 for the log.
    logContext().CabrilloFromSearch = source == Source::Search ? 1 : 0;
    showSingle(frame, QStringLiteral("frmCabrilloExport"), variantOf(source),
               [&frame, source] { return new CabrilloExportForm(cabrilloServices(frame, source)); });
}

OnlineExportServices onlineExportServices(LogMdi& frame)
{
    OnlineExportServices s;
    s.base = exportServices(frame);
    QPointer<LogMdi> f(&frame);
    // Null when no recordset is open, even if a database is.
    s.logDatabase = [f]() -> std::shared_ptr<Database> {
        EntryCore* c = f ? entryCore(*f) : nullptr;
        return c && c->Data1().recordset() ? c->Data1().database() : nullptr;
    };
    s.logTableName = [] { return logContext().LogTableName; };
    s.refreshLog = [f] {
        if (EntryCore* c = f ? entryCore(*f) : nullptr)
            c->Data1().refresh();
    };
    // The upload window's hooks look up EXP_ADIF by name at each call and do nothing if it is
    // gone.
    s.clubLogUpload = [f](const QString& path) {
        ClubLogUploadWindow w;
        auto form = [f]() -> QWidget* { return f ? f->findChild<QWidget*>(QStringLiteral("EXP_ADIF")) : nullptr; };
        w.hideUploadButton = [form] {
            if (QWidget* x = form())
                if (auto* b = x->findChild<QWidget*>(QStringLiteral("Command5"))) {
                    // Repainted at once rather than waiting for the event loop.
                    b->hide();
                    b->repaint();
                }
        };
        w.setDoneLabel = [form](const QString& t) {
            if (QWidget* x = form())
                if (auto* l = x->findChild<QLabel*>(QStringLiteral("DoneLabel")))
                    l->setText(t);
        };
        return ClublogUpload(path, w);
    };
    s.eqslStationAccounts = [] { return onlineSwitch(onlinekeys::EqslUseStation); };
    s.stationCallsign = [] { return logContext().StationCallsign; };
    s.operatorCallsign = [] { return userConfig().identity.OperatorCallsign; };
    s.stationLocator = [] { return stationPosition().StationLocator; };
    s.operatorName = [] { return userConfig().identity.OperatorName; };
    return s;
}

// The eQSL and Club Log export entries set the kind and show the one window;
// a window open for another kind selects again for the kind clicked (unless it
// is writing a file).
void showOnlineExport(LogMdi& frame, int kind)
{
    // The kind is stored first, before an open window is reselected or a new one built.
    ExportADIFMode() = kind;
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
        auto* w = qobject_cast<ExpAdifForm*>(sub->widget());
        if (!w)
            continue;
        // Any ExpAdifForm is reused whatever its kind. It selects again only for a different kind
        // and when it is not exporting, and is brought forward either way.
        if (w->selectedKind() != kind && !w->exporting())
            w->getDataset();
        frame.mdiArea()->setActiveSubWindow(sub);
        sub->showNormal();
        return;
    }
    auto* w = new ExpAdifForm(onlineExportServices(frame));
    QMdiSubWindow* sub = frame.addChild(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    frame.mdiArea()->setActiveSubWindow(sub);
}

} // namespace

// Without a frame, nothing is installed.
void wireExchange(SubsystemWiring& w)
{
    if (!w.frame)
        return;
    w.frame->installCommands.push_back([](LogMdi& frame) {
        frame.setCommand(QStringLiteral("Import"), [&frame] {
            // Sized to the frame's area, however small the frame is: its
            // lists shrink, its options scroll, IMPORT stays in sight.
            ChildOpening how;
            // Asks openChild to size the import window to the frame's area.
            how.areaPlaces = true;
            openChild<ImportForm>(frame, QStringLiteral("frmImport"), [&frame] { return new ImportForm(importServices(frame)); }, how);
        });
        frame.setCommand(QStringLiteral("mnuexportLOGADIF"), [&frame] {
            // The log ADIF entry sets mode 1; the search ADIF entry leaves the mode as it was.
            ExportADIFMode() = 1;
            showAdifExport(frame, Source::Log);
        });
        frame.setCommand(QStringLiteral("mnuexportLogEQSL"), [&frame] { showOnlineExport(frame, 3); });
        frame.setCommand(QStringLiteral("mnuexportLogEQSLtagged"), [&frame] { showOnlineExport(frame, 4); });
        frame.setCommand(QStringLiteral("mnuExportADIFClubLog"), [&frame] { showOnlineExport(frame, 7); });
        frame.setCommand(QStringLiteral("mnuExportADIFSearch"), [&frame] { showAdifExport(frame, Source::Search); });
        frame.setCommand(QStringLiteral("mnuExportADIFCustom"), [&frame] { showCustomExport(frame, Source::Log); });
        frame.setCommand(QStringLiteral("mnuExportSearchCustom"), [&frame] { showCustomExport(frame, Source::Search); });
        frame.setCommand(QStringLiteral("mnuCabrilloexport"), [&frame] { showCabrilloExport(frame, Source::Log); });
        frame.setCommand(QStringLiteral("menuExportSearchCabrillo"), [&frame] { showCabrilloExport(frame, Source::Search); });
        frame.setCommand(QStringLiteral("mnuExportLOGtext"), [&frame] { showTextExport(frame, false); });
        frame.setCommand(QStringLiteral("htmlonline"), [&frame] { showTextExport(frame, true); });
    });
}

} // namespace qv

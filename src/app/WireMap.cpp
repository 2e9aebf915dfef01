// The dynamic map, part of the registers' wiring (wireRegisters calls
// installMap): the window owned by the frame, "Enable", toolbar button 11, the
// save's great-circle line, the pop-up menu's map items and the map link the
// other windows use.
#include "app/ProgramFollowUps.h"
#include "app/SubsystemWiring.h"

#include "awards/updates/SlotUpdates.h"
#include "entry/EntryBoxesArea.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/LookupServices.h"
#include "mainwindow/FloatingWindows.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/SearchPage.h"
#include "platform/PlaceBeside.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"
#include "registers/map/MapActions.h"
#include "registers/map/MapLink.h"
#include "registers/map/MapPage.h"
#include "registers/map/MapWindow.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QHeaderView>
#include <QPointer>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

namespace qv {

namespace {

QPointer<MapWindow>& mapWindow()
{
    static QPointer<MapWindow> window;
    return window;
}

bool pageLoaded()
{
    return mapWindow() && mapWindow()->MapPageLoaded();
}

void setMapButton(LogMdi& frame, bool visible)
{
    if (QAction* b = frame.toolbarButton(11))
        b->setVisible(visible);
}

QString logPath(LogMdi& frame)
{
    LogEntryLink* entry = frame.logEntry();
    QString path = entry ? entry->logDatabasePath() : QString();
    if (path.isEmpty() && !userConfig().LogDatabaseName.isEmpty())
        path = ProgramFolder::path(QStringLiteral("Logs/") + userConfig().LogDatabaseName);
    return path;
}

QDate dateOf(const QString& text)
{
    for (const char* f : {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy", "MM/dd/yyyy"}) {
        const QDate d = QDate::fromString(text.trimmed().left(10), QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// The log's QSOs newest first, read one at a time.
std::function<std::optional<RecentQso>()> recentQsos(LogMdi& frame, bool today, const QDate& date)
{
    const QString path = logPath(frame);
    if (path.isEmpty() || logContext().LogTableName.isEmpty())
        return {};
    auto query = std::make_shared<QSqlQuery>();
    auto db = std::make_shared<DatabasePtr>();
    ErrorTrap trap(QStringLiteral("frmMapDynamic_GetLastFew"));
    const bool ok = trap.run([&] {
        *db = Database::open(path, Database::Mode::ReadOnly);
        // Only a table the log has.
        const QString table = Database::quoteIdentifier((*db)->tableName(logContext().LogTableName));
        *query = (*db)->exec(lastFewSql(table, today),
                             today ? QVariantList{date.toString(QStringLiteral("yyyy-MM-dd"))} : QVariantList{});
    });
    if (!ok)
        return {};
    return [query, db]() -> std::optional<RecentQso> {
        if (!query->next())
            return std::nullopt;
        return RecentQso{query->value(0).toString(), query->value(1).toString(), query->value(2).toString(),
                         query->value(3).toString()};
    };
}

void closeMap(LogMdi& frame)
{
    if (mapWindow())
        mapWindow()->close();
    setMapButton(frame, false);
}

// What the map keeps in sight of the frame's pages: the log page's caption
// and its columns up to Mode (the QSOs as the operator reads them), and the
// whole search page.
QList<QRect> framePagesInSight(LogMdi& frame)
{
    QList<QRect> out;
    if (PageForm* page = frame.pageForm(); page && page->isVisible() && page->parentWidget()) {
        const QRect r = screenRect(page->parentWidget());
        const QTableView* grid = page->PageGrid();
        const QHeaderView* header = grid->horizontalHeader();
        int right = r.right();
        for (int c = 0; grid->model() && c < grid->model()->columnCount(); ++c)
            if (!header->isSectionHidden(c)
                && grid->model()->headerData(c, Qt::Horizontal).toString().trimmed().compare(QLatin1String("Mode"), Qt::CaseInsensitive) == 0)
                right = grid->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(c) + header->sectionSize(c), 0)).x();
        out << QRect(r.topLeft(), QPoint(std::min(right, r.right()), r.bottom()));
    }
    if (SearchPage* search = frame.searchPage(); search && search->isVisible() && search->parentWidget())
        out << screenRect(search->parentWidget());
    return out;
}

// Opens the map window (loaded once); false when its page files are missing,
// which unticks "Enable" and hides the map button.
bool openMap(LogMdi& frame)
{
    if (mapWindow())
        return true;
    MapWindow::Links links;
    links.recentQsos = [&frame](bool today, const QDate& date) { return recentQsos(frame, today, date); };
    links.place = [](const RecentQso& q, const QDate& date) { return recentQsoPlace(q, date, QDate::currentDate()); };
    links.today = [] { return QDate::currentDate(); };
    links.keepClearOf = [&frame] {
        return entryBoxesArea(frame.logEntry() ? qobject_cast<LogForm*>(frame.logEntry()->window()) : nullptr);
    };
    links.keepInSight = [&frame] { return framePagesInSight(frame); };
    auto* w = new MapWindow(std::move(links), &frame);
    if (!w->open()) {
        delete w;
        MenuSwitches::shared().setChecked(QStringLiteral("mnuMapDynamicEnable"), false);
        setMapButton(frame, false);
        return false;
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    mapWindow() = w;
    // The button waits for the page.
    setMapButton(frame, false);
    w->onPageLoaded = [&frame] {
        setMapButton(frame, true);
        Q_EMIT mapLinkEvents().pageLoadedChanged(true);
    };
    w->onUnloaded = [&frame] {
        setMapButton(frame, false);
        Q_EMIT mapLinkEvents().pageLoadedChanged(false);
    };
    frame.registerLoaded(w);
    w->show();
    if (w->optionsPanel() && MapSettings::read().HideMap)
        w->hide();
    return true;
}

// The save's great-circle line.
class MapFollowUps : public QsoFollowUps {
public:
    bool mapPageLoaded() const override { return pageLoaded(); }
    void mapLine(const QsoValues& q, QString& dxLocator) override
    {
        if (pageLoaded())
            mapSavedQso(*mapWindow(), q.Callsign, q.Remarks, dateOf(q.Date), dxLocator);
    }
};

} // namespace

void installMap(SubsystemWiring& w)
{
    static MapFollowUps followUps;
    if (w.followUps)
        w.followUps->map = &followUps;
    w.frame->installCommands.push_back([](LogMdi& frame) {
        MapLink& link = mapLink();
        link.pageLoaded = [] { return pageLoaded(); };
        link.call = [](const QString& name, const QJsonArray& args) {
            if (mapWindow())
                mapWindow()->calls({{name, args}});
        };
        link.calls = [](const MapCalls& list) {
            if (mapWindow())
                mapWindow()->calls(list);
        };
        link.show = [] {
            if (mapWindow()) {
                mapWindow()->show();
                mapWindow()->raise();
            }
        };
        link.setCaption = [](const QString& caption) {
            if (mapWindow())
                mapWindow()->setWindowTitle(caption);
        };
        link.autoShow = [] { return mapWindow() && mapWindow()->options().autoShow; };
        LookupServices& s = lookupServices();
        s.mapPageLoaded = [] { return pageLoaded(); };
        s.mapCall = [](const QString& tag) {
            if (pageLoaded())
                mapLookUpCall(*mapWindow(), tag);
        };
        s.mapIota = [](const QString& tag) {
            if (pageLoaded())
                mapLookUpIota(*mapWindow(), tag);
        };
        s.mapGrid = [](const QString& tag) {
            if (pageLoaded())
                mapLookUpGrid(*mapWindow(), tag);
        };
        // An island's position from the log's IOTA register.
        s.islandPosition = [](const QString& reference) -> std::optional<std::pair<double, double>> {
            IOTAInfo info;
            ErrorTrap trap(QStringLiteral("frmMapDynamic_IOTA"));
            if (!trap.run([&] { info = IOTACheck(reference); }) || !info.found)
                return std::nullopt;
            return std::make_pair(info.latitude, info.longitude);
        };
        s.mapPan = [](double lat, double lon, int zoom) {
            if (pageLoaded())
                mapPanTo(*mapWindow(), lat, lon, zoom);
        };
        // "Enable": the switch flips first (its own handler was connected when
        // the menus were made); the window follows it.
        if (QAction* a = frame.menuEntry(QStringLiteral("mnuMapDynamicEnable")))
            QObject::connect(a, &QAction::triggered, &frame, [&frame] {
                if (MenuSwitches::shared().isChecked(QStringLiteral("mnuMapDynamicEnable")))
                    openMap(frame);
                else
                    closeMap(frame);
            });
        // Button 11 shows the loaded map, or brings it in front of a window
        // that covers it; only a map in full view is hidden.
        frame.setCommand(QStringLiteral("Toolbar1_Button11"), [] {
            if (pageLoaded())
                toggleWindow(mapWindow());
        });
        setMapButton(frame, false);
        // Ticked from an earlier session: the map loads with the entry window.
        s.mapStartup = [&frame] { openMap(frame); };
    });
}

} // namespace qv

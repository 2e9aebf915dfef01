#include "app/SubsystemWiring.h"
#include "app/FrameWindows.h"

#include "awards/AwardWindow.h"
#include "awards/EntryAwardChecks.h"
#include "awards/SlotTakeBack.h"
#include "awards/RobotRegisterCalls.h"
#include "awards/PopDXCC.h"
#include "awards/user/UpdateUserDatabaseWindow.h"
#include "awards/user/UserAwardTables.h"
#include "awards/user/UserAwardWindow.h"
#include "awards/AwardRegister.h"
#include "awards/registers/IslandRegister.h"
#include "awards/windows/RegisterGridWindow.h"
#include "entry/QsoFields.h"
#include "entry/EntryBoxesArea.h"
#include "entry/LogForm.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/OpenWindow.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QMenu>
#include <QMdiSubWindow>
#include <QTableView>

#include <algorithm>

namespace qv {

namespace {
EntryCore* entryCore(LogMdi& frame)
{
    auto* form = frame.logEntry() ? qobject_cast<LogForm*>(frame.logEntry()->window()) : nullptr;
    return form ? &form->core() : nullptr;
}

// An award window at its design size where the frame's window area allows,
// moved left as far as it must to stand wholly inside it; on a smaller area
// it takes the whole width, its grids scrolling with their first columns in
// view.
void openAtDesignSize(LogMdi& frame, QMdiSubWindow* sub, const QSize& design)
{
    const QSize area = frame.mdiArea()->viewport()->size();
    const QSize border = sub->size() - sub->widget()->size();
    const QSize want = (design + border).boundedTo(area).expandedTo(sub->minimumSizeHint().boundedTo(area));
    if (sub->isMaximized() || want.width() <= 0 || want.height() <= 0)
        return;
    if (sub->width() < want.width() || sub->height() < want.height())
        sub->resize(sub->size().expandedTo(want));
    // Wider still, where the area allows, until no grid hides a column
    // (the worked list's Mode and Confirmed come last).
    for (int pass = 0; pass < 3 && sub->width() < area.width(); ++pass) {
        int short_ = 0;
        for (QTableView* grid : sub->widget()->findChildren<QTableView*>()) {
            if (!grid->isVisible() || !grid->model())
                continue;
            int columns = 0;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    columns += grid->columnWidth(c);
            short_ = std::max(short_, columns - grid->viewport()->width());
        }
        if (short_ <= 0)
            break;
        sub->resize(std::min(area.width(), sub->width() + short_ + 2), sub->height());
    }
    sub->move(placeInsideArea(frame.mdiArea(), sub, sub->pos()));
}

// Shows a new award window, or drops it when it did not open.
template <typename Window>
void showAwardWindow(LogMdi& frame, Window* w)
{
    if (!w->open()) {
        delete w;
        return;
    }
    focusEntryWhenClosed(frame, w);
    // The window's own design size, which the frame's window area would
    // otherwise trade for the layout's least one.
    const QSize design = w->size();
    QMdiSubWindow* sub = frame.addChild(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    openAtDesignSize(frame, sub, design);
}

// The award windows: one window each, brought to the front when open.
void openAwardWindow(LogMdi& frame, const AwardWindowKind& kind)
{
    if (!activateOpenWindow(frame, kind.objectName))
        showAwardWindow(frame, new AwardWindow(kind, entryCore(frame)));
}

// The register-grid windows; WAB shows the books of the entry window's station.
void openRegisterGrid(LogMdi& frame, const RegisterGridKind& kind)
{
    if (activateOpenWindow(frame, kind.objectName))
        return;
    auto* w = new RegisterGridWindow(kind, entryCore(frame));
    w->entryCallsign = [&frame] {
        auto* form = frame.logEntry() ? qobject_cast<LogForm*>(frame.logEntry()->window()) : nullptr;
        return form ? form->box(QsoField::Callsign)->text() : QString();
    };
    showAwardWindow(frame, w);
}

// An island programme's "View": the register on that programme; another
// programme picked while it is open runs its set-up again.
void openIslands(LogMdi& frame, const QString& code)
{
    IslandProgramme() = code;
    const IslandProgrammeRow* programme = islandProgrammeToOpen(code);
    if (!programme)
        return;
    if (auto* open = qobject_cast<RegisterGridWindow*>(activateOpenWindow(frame, QStringLiteral("frmIslands")))) {
        open->setProgramme(*programme);
        return;
    }
    showAwardWindow(frame, new RegisterGridWindow(islandsGridKind(), entryCore(frame), programme));
}

// The user award windows go where the frame's area puts them, at the size they were made.
ChildOpening userAwardOpening()
{
    ChildOpening how;
    how.areaPlaces = true;
    how.size = ChildOpening::Size::AsMade;
    return how;
}

// Closing a user award window gives the focus back to the log-entry window.
template <typename Window>
void focusEntryFormWhenClosed(LogMdi& frame, Window* w)
{
    QObject::connect(w, &Window::unloaded, &frame, [&frame] {
        LogEntryLink* entry = frame.logEntry();
        if (QWidget* form = entry ? entry->window() : nullptr)
            form->setFocus();
    });
}

// The user award manager: one window, or only the replacement of a missing register.
void openUserManager(LogMdi& frame)
{
    ChildOpening how = userAwardOpening();
    how.restoreMinimised = false;
    openChild<UpdateUserDatabaseWindow>(frame, QStringLiteral("frmUpdateUserDatabase"), [&frame] {
        UpdateUserDatabaseWindow* w = openUserDatabaseManager();
        if (w)
            focusEntryFormWhenClosed(frame, w);
        return w;
    }, how);
}
// frmUser for one award table, opened anew for each table.
void openUserAward(LogMdi& frame, const QString& table)
{
    ChildOpening how = userAwardOpening();
    how.reopen = true;
    openChild<UserAwardWindow>(frame, QStringLiteral("frmUser"), [&frame, &table]() -> UserAwardWindow* {
        auto* w = new UserAwardWindow(table, entryCore(frame));
        if (!w->open()) {
            delete w;
            return nullptr;
        }
        focusEntryFormWhenClosed(frame, w);
        return w;
    }, how);
}

// The USER menu lists the log's award tables (mnuUserEdit1 to 30), read from
// its USER.MDB each time the menu opens.
void addUserTables(LogMdi& frame, QMenu* menu)
{
    const QString path = awardRegisterPath(QStringLiteral("USER.MDB"));
    const QStringList tables = path.isEmpty() ? QStringList() : AddUserTables(path);
    QList<QAction*> listed;
    QStringList shown;
    for (QAction* a : menu->actions())
        if (a->objectName().startsWith(QLatin1String("mnuUserEdit")) && a->objectName() != QLatin1String("mnuUserEdit0")) {
            listed << a;
            shown << a->text();
        }
    // The same tables keep their entries (a menu being opened by the mouse
    // keeps the entry under it).
    if (shown == tables)
        return;
    for (QAction* a : listed) {
        menu->removeAction(a);
        a->deleteLater();
    }
    int n = 0;
    for (const QString& table : tables) {
        QAction* a = menu->addAction(table);
        a->setObjectName(QStringLiteral("mnuUserEdit%1").arg(++n));
        QObject::connect(a, &QAction::triggered, &frame, [&frame, table] { openUserAward(frame, table); });
    }
}
} // namespace

void wireAwards(SubsystemWiring& w)
{
    if (!w.frame)
        return;
    // The award checks the entry window runs on Enter in Remarks.
    static EntryAwardChecks checks;
    w.frame->awardChecks = &checks;
    // The Log Check Robot records its QSOs through the same updates.
    installRobotRegisterCalls();
    // A QSO deleted from the log takes back the register slots only it backed.
    setQsoRemovalListener(takeBackSlots);
    w.frame->installCommands.push_back([](LogMdi& frame) {
        // A bulk edit of stored QSOs counts each as it stands now, through
        // the entry window's checks, as the window's own edit does.
        QPointer<LogMdi> edited(&frame);
        setQsoEditListener([edited](Database& log, const QString& table, const QList<qint64>& rowids) {
            if (EntryCore* core = edited ? entryCore(*edited) : nullptr)
                checks.storedEdited(*core, log, table, rowids);
        });
        checks.dxccSummary = [&frame](int code, const QString& country, const QString& caller) {
            PopDxccWindow::shared(&frame)->keepClearOf = [&frame] {
                return entryBoxesArea(frame.logEntry() ? qobject_cast<LogForm*>(frame.logEntry()->window()) : nullptr);
            };
            DXCCheckall2(code, country, caller, &frame);
            // The shut-down closes it, so its place is stored before the settings are written.
            frame.registerLoaded(PopDxccWindow::shared(&frame));
        };
        frame.setCommand(QStringLiteral("mnuDXCCEdit"), [&frame] { openAwardWindow(frame, dxccWindowKind()); });
        frame.setCommand(QStringLiteral("mnuWAEEdit"), [&frame] { openAwardWindow(frame, waeWindowKind()); });
        frame.setCommand(QStringLiteral("mnuIOTAEdit"), [&frame] { openAwardWindow(frame, iotaWindowKind()); });
        frame.setCommand(QStringLiteral("mnuWAZEdit"), [&frame] { openAwardWindow(frame, wazWindowKind()); });
        // The USER menu is the one that holds "Update User Databases"; it lists
        // the tables again after the manager ran (a replaced USER.MDB brings its own).
        QMenu* userMenu = nullptr;
        if (QAction* manager = frame.menuEntry(QStringLiteral("mnuUserEdit0")))
            for (QObject* o : manager->associatedObjects())
                if (auto* menu = qobject_cast<QMenu*>(o))
                    userMenu = menu;
        frame.setCommand(QStringLiteral("mnuUserEdit0"), [&frame, userMenu] {
            openUserManager(frame);
            if (userMenu)
                addUserTables(frame, userMenu);
        });
        if (userMenu)
            QObject::connect(userMenu, &QMenu::aboutToShow, &frame, [&frame, userMenu] { addUserTables(frame, userMenu); });
        frame.setCommand(QStringLiteral("mnuWASEdit"), [&frame] { openAwardWindow(frame, wasWindowKind()); });
        frame.setCommand(QStringLiteral("mnuUSCHEdit"), [&frame] { openRegisterGrid(frame, countiesGridKind()); });
        frame.setCommand(QStringLiteral("mnuWABEdit"), [&frame] { openRegisterGrid(frame, wabGridKind()); });
        for (const IslandProgrammeRow& p : islandProgrammes()) {
            const QString code = QString::fromLatin1(p.code);
            frame.setCommand(QStringLiteral("mnu") + code + QStringLiteral("Edit"), [&frame, code] { openIslands(frame, code); });
        }
    });
}

} // namespace qv

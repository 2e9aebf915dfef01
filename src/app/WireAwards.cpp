#include "app/SubsystemWiring.h"
#include "app/FrameWindows.h"

#include "awards/AwardWindow.h"
#include "awards/EntryAwardChecks.h"
#include "awards/RobotRegisterCalls.h"
#include "awards/PopDXCC.h"
#include "awards/user/UpdateUserDatabaseWindow.h"
#include "awards/user/UserAwardTables.h"
#include "awards/user/UserAwardWindow.h"
#include "awards/AwardRegister.h"
#include "awards/registers/IslandRegister.h"
#include "awards/windows/RegisterGridWindow.h"
#include "awards/windows/RegisterWindow.h"
#include "entry/QsoFields.h"
#include "entry/EntryBoxesArea.h"
#include "entry/LogForm.h"
#include "mainwindow/LogEntryLink.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>

namespace qv {

namespace {
EntryCore* entryCore(LogMdi& frame)
{
    auto* form = frame.logEntry() ? qobject_cast<LogForm*>(frame.logEntry()->window()) : nullptr;
    return form ? &form->core() : nullptr;
}

// Shows a new award window, or drops it when it did not open.
template <typename Window>
void showAwardWindow(LogMdi& frame, Window* w)
{
    if (!w->open()) {
        delete w;
        return;
    }
    // Closing gives the focus back to the log-entry window.
    QObject::connect(w, &Window::unloaded, &frame, [&frame] {
        LogEntryLink* entry = frame.logEntry();
        QWidget* form = entry ? entry->window() : nullptr;
        if (!form)
            return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
            frame.mdiArea()->setActiveSubWindow(sub);
        form->setFocus();
    });
    QMdiSubWindow* sub = frame.addChild(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
}

// The award windows: one window each, brought to the front when open.
template <typename Window, typename Kind>
void openAwardWindow(LogMdi& frame, const Kind& kind)
{
    if (!activateOpenWindow(frame, kind.objectName))
        showAwardWindow(frame, new Window(kind, entryCore(frame)));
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

// The user award manager: one window, or only the replacement of a missing register.
void openUserManager(LogMdi& frame)
{
    if (activateOpenWindow(frame, QStringLiteral("frmUpdateUserDatabase"), false))
        return;
    UpdateUserDatabaseWindow* w = openUserDatabaseManager();
    if (!w)
        return;
    QObject::connect(w, &UpdateUserDatabaseWindow::unloaded, &frame, [&frame] {
        LogEntryLink* entry = frame.logEntry();
        if (QWidget* form = entry ? entry->window() : nullptr)
            form->setFocus();
    });
    QMdiSubWindow* sub = frame.addChild(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
}
// frmUser for one award table.
void openUserAward(LogMdi& frame, const QString& table)
{
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmUser"))
            sub->close();
    auto* w = new UserAwardWindow(table, entryCore(frame));
    if (!w->open()) {
        delete w;
        return;
    }
    QObject::connect(w, &UserAwardWindow::unloaded, &frame, [&frame] {
        LogEntryLink* entry = frame.logEntry();
        if (QWidget* form = entry ? entry->window() : nullptr)
            form->setFocus();
    });
    QMdiSubWindow* sub = frame.addChild(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
}

// The USER menu lists the log's award tables (mnuUserEdit1 to 30), read from
// its USER.MDB each time the menu opens.
void addUserTables(LogMdi& frame, QMenu* menu)
{
    for (QAction* a : menu->actions())
        if (a->objectName().startsWith(QLatin1String("mnuUserEdit")) && a->objectName() != QLatin1String("mnuUserEdit0")) {
            menu->removeAction(a);
            a->deleteLater();
        }
    const QString path = awardRegisterPath(QStringLiteral("USER.MDB"));
    if (path.isEmpty())
        return;
    int n = 0;
    for (const QString& table : AddUserTables(path)) {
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
    w.frame->installCommands.push_back([](LogMdi& frame) {
        checks.dxccSummary = [&frame](int code, const QString& country, const QString& caller) {
            PopDxccWindow::shared(&frame)->keepClearOf = [&frame] {
                return entryBoxesArea(frame.logEntry() ? qobject_cast<LogForm*>(frame.logEntry()->window()) : nullptr);
            };
            DXCCheckall2(code, country, caller, &frame);
            // The shut-down closes it, so its place is stored before the settings are written.
            frame.registerLoaded(PopDxccWindow::shared(&frame));
        };
        frame.setCommand(QStringLiteral("mnuDXCCEdit"), [&frame] { openAwardWindow<AwardWindow>(frame, dxccWindowKind()); });
        frame.setCommand(QStringLiteral("mnuWAEEdit"), [&frame] { openAwardWindow<AwardWindow>(frame, waeWindowKind()); });
        frame.setCommand(QStringLiteral("mnuIOTAEdit"), [&frame] { openAwardWindow<RegisterWindow>(frame, iotaWindowKind()); });
        frame.setCommand(QStringLiteral("mnuWAZEdit"), [&frame] { openAwardWindow<RegisterWindow>(frame, wazWindowKind()); });
        frame.setCommand(QStringLiteral("mnuUserEdit0"), [&frame] { openUserManager(frame); });
        // The USER menu is the one that holds "Update User Databases".
        if (QAction* manager = frame.menuEntry(QStringLiteral("mnuUserEdit0")))
            for (QObject* o : manager->associatedObjects())
                if (auto* menu = qobject_cast<QMenu*>(o))
                    QObject::connect(menu, &QMenu::aboutToShow, &frame, [&frame, menu] { addUserTables(frame, menu); });
        frame.setCommand(QStringLiteral("mnuWASEdit"), [&frame] { openAwardWindow<RegisterWindow>(frame, wasWindowKind()); });
        frame.setCommand(QStringLiteral("mnuUSCHEdit"), [&frame] { openRegisterGrid(frame, countiesGridKind()); });
        frame.setCommand(QStringLiteral("mnuWABEdit"), [&frame] { openRegisterGrid(frame, wabGridKind()); });
        for (const IslandProgrammeRow& p : islandProgrammes()) {
            const QString code = QString::fromLatin1(p.code);
            frame.setCommand(QStringLiteral("mnu") + code + QStringLiteral("Edit"), [&frame, code] { openIslands(frame, code); });
        }
    });
}

} // namespace qv

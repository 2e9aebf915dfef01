// The frame's menu bar, built from the menu tree; check marks mirror MenuSwitches.
#include "mainwindow/FloatingWindows.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/MenuTree.h"

#include <QEvent>
#include <QMenuBar>

namespace qv {

namespace {
// Switches with nothing behind them yet: offered once they switch something.
bool switchesNothingYet(const QString& name)
{
    return name == QLatin1String("mnuDXAtlasON");
}
} // namespace

void LogMdi::buildMenus()
{
    MenuSwitches& marks = MenuSwitches::shared();
    for (const MenuTreeEntry& e : menuTree()) {
        const QString name = QString::fromLatin1(e.name);
        QMenu* parentMenu = e.parent ? menus_.value(QString::fromLatin1(e.parent)) : nullptr;
        switch (e.kind) {
        case MenuTreeEntry::Menu: {
            QMenu* m = parentMenu ? parentMenu->addMenu(QString::fromUtf8(e.caption))
                                  : menuBar()->addMenu(QString::fromUtf8(e.caption));
            m->setObjectName(name);
            m->menuAction()->setObjectName(name);
            menus_.insert(name, m);
            break;
        }
        case MenuTreeEntry::Separator:
            if (parentMenu)
                parentMenu->addSeparator()->setObjectName(name);
            break;
        case MenuTreeEntry::Command:
        case MenuTreeEntry::Check: {
            QAction* a = parentMenu ? parentMenu->addAction(QString::fromUtf8(e.caption)) : menuBar()->addAction(QString::fromUtf8(e.caption));
            a->setObjectName(name);
            actions_.insert(name, a);
            if (e.kind == MenuTreeEntry::Check) {
                a->setCheckable(true);
                a->setChecked(marks.isChecked(name));
                a->setEnabled(marks.isEnabled(name) && !switchesNothingYet(name));
                // The switch flips in MenuSwitches; the action follows it.
                connect(a, &QAction::triggered, this, [name, a] {
                    MenuSwitches& m = MenuSwitches::shared();
                    m.click(name);
                    a->setChecked(m.isChecked(name));
                });
            } else {
                // Windows that are not part of the program yet: present, disabled.
                a->setEnabled(false);
                connect(a, &QAction::triggered, this, [this, name] {
                    if (auto it = commands_.find(name); it != commands_.end() && *it)
                        runChosen(*it, mdiArea());
                });
            }
            break;
        }
        }
    }
    // A submenu that nothing has filled yet (the export formats come with their
    // windows) stays disabled until its first entry arrives.
    for (QMenu* m : std::as_const(menus_)) {
        if (!m->isEmpty())
            continue;
        m->menuAction()->setEnabled(false);
        m->installEventFilter(this);
    }
    // The "DXAtlas" menu is hidden until the frame's load.
    if (QMenu* atlas = menus_.value(QStringLiteral("mnuDXAtlas")))
        atlas->menuAction()->setVisible(false);

    connect(&marks, &MenuSwitches::markChanged, this, &LogMdi::syncMark);
    connect(&marks, &MenuSwitches::enabledChanged, this, &LogMdi::syncEnabled);

    setCommand(QStringLiteral("FileExit"), [this] { close(); });
    setCommand(QStringLiteral("mnuWindowsLost"), [this] { mnuWindowsLost_Click(); });
    // Printing the log is toolbar button 7's command, once the grid printing gives it one.
    if (services_.backupLogFiles)
        setCommand(QStringLiteral("mnuBackuplog"), [this] { services_.backupLogFiles(false, QString()); });
}

void LogMdi::setCommand(const QString& name, std::function<void()> handler)
{
    commands_.insert(name, std::move(handler));
    if (QAction* a = entryAction(name))
        a->setEnabled(true);
    // The menu's "Print Log" is the toolbar's print button.
    if (name == QLatin1String("Toolbar1_Button7"))
        setCommand(QStringLiteral("FilePrintlog"), [this] { Toolbar1_ButtonClick(7); });
}

QAction* LogMdi::entryAction(const QString& name) const
{
    if (QAction* a = actions_.value(name))
        return a;
    if (QMenu* m = menus_.value(name))
        return m->menuAction();
    for (QAction* b : buttons_)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

bool LogMdi::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ActionAdded)
        if (auto* m = qobject_cast<QMenu*>(watched))
            m->menuAction()->setEnabled(true);
    return QMainWindow::eventFilter(watched, event);
}

void LogMdi::syncMark(const QString& name, bool checked)
{
    if (QAction* a = actions_.value(name); a && a->isChecked() != checked)
        a->setChecked(checked);
}

void LogMdi::syncEnabled(const QString& name, bool enabled)
{
    // A command entry without a command stays disabled whatever is switched on.
    if (QAction* a = actions_.value(name))
        a->setEnabled(enabled && (a->isCheckable() ? !switchesNothingYet(name) : hasCommand(name)));
}

} // namespace qv

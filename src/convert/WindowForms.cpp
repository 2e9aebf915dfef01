/*
 * Window helpers for the main MDI frame. They centre a window, look up forms by object name,
 * flatten toolbar buttons, and hide or show menus and toolbar buttons while a child is maximised.
 * CenterForm and TBar97 run their work inside an ErrorTrap, so a failure becomes a numbered error.
 * SetMaximisedMenus(bool) finds the top-level LOGMDI window and the map window's loaded flag, then
 * hands both to the three-argument overload.
 */
#include "convert/WindowForms.h"

#include "settings/ErrorTrap.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace qv {

namespace {

// These menus are hidden while a child is maximised; Help is handled separately and stays visible.
const char* const kMaximisedMenus[] = {"mnuFile", "Window", "Searchoption", "Options", "Graph", "Database",
    "mnuCallbook", "mnuDXClux", "mnuRigs", "Toolbox"};

constexpr int ToolbarButtonCount = 12;

// Prefers an action named Toolbar1_ButtonN, and otherwise takes the Nth action counting from 1
// (n=3 gives actions[2]). It returns null when n is out of range.
QAction* toolbarButton(QToolBar* bar, int n)
{
    if (QAction* a = bar->findChild<QAction*>(QStringLiteral("Toolbar1_Button") + QString::number(n)))
        return a;
    const auto actions = bar->actions();
    return n >= 1 && n <= actions.size() ? actions.at(n - 1) : nullptr;
}

bool tagIsOne(const QAction* a)
{
    return a->property("Tag").toString() == QLatin1String("1");
}

// Hides the menu's entry in the menu bar; a name with no matching menu is ignored.
void setMenuVisible(QWidget* mainWindow, const QString& name, bool visible)
{
    if (QMenu* m = mainWindow->findChild<QMenu*>(name))
        m->menuAction()->setVisible(visible);
}

} // namespace

void CenterForm(QWidget* window)
{
    ErrorTrap trap(QStringLiteral("Func_CenterForm"));
    trap.run([&] {
        // A null window raises error 91 through the trap instead of crashing.
        if (!window)
            throw QvError(91, QStringLiteral("Object variable or With block variable not set"));
        // An MDI child moves its frame inside the MDI area.
        QWidget* w = window;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            w = sub;
        QRect area;
        // A top-level window is centred on its screen, falling back to the primary one. An
        // embedded widget is centred in its parent's client area, counted from 0,0.
        if (w->isWindow() || !w->parentWidget()) {
            QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
            if (!screen)
                throw QvError(5, QStringLiteral("Invalid procedure call or argument"));
            area = screen->geometry();
        } else {
            area = QRect(QPoint(0, 0), w->parentWidget()->size());
        }
        const QSize size = w->frameGeometry().size();
        // For example, a 1920-pixel-wide screen and an 800-pixel frame give x = 960 - 400 = 560.
        w->move(area.left() + area.width() / 2 - size.width() / 2, area.top() + area.height() / 2 - size.height() / 2);
    });
}

bool IsFormLoaded(const QString& windowName)
{
    if (windowName.isEmpty())
        return false;
    const auto widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
        // Menus and tool tips are windows to Qt, but no forms.
        const Qt::WindowType type = w->windowType();
        // A form is a real top-level window or the content of an MDI child. Names are compared
        // ignoring case, so "frmmain" finds "frmMain".
        const bool isForm = (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip)
            || qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (isForm && w->objectName().compare(windowName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void TBar97(QObject* toolbar)
{
    auto* bar = qobject_cast<QToolBar*>(toolbar);
    if (!bar)
        return;
    ErrorTrap trap(QStringLiteral("Sub_TBar97"));
    trap.run([&] {
        // Every tool button under the bar is set to auto-raise, including buttons nested deeper
        // down.
        const auto buttons = bar->findChildren<QToolButton*>();
        for (QToolButton* b : buttons)
            b->setAutoRaise(true);
        bar->update();
    });
}

bool MapPageLoaded()
{
    // The map window says so on itself once its page has loaded.
    const auto all = QApplication::allWidgets();
    for (QWidget* w : all)
        if (w->objectName().compare(QLatin1String("frmMapDynamic"), Qt::CaseInsensitive) == 0
            && w->property("MapPageLoaded").toBool())
            return true;
    return false;
}

void SetMaximisedMenus(bool maximised)
{
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        if (w->objectName() == QLatin1String("LOGMDI")) {
            SetMaximisedMenus(w, maximised, MapPageLoaded());
            return;
        }
    }
}

void SetMaximisedMenus(QWidget* mainWindow, bool maximised, bool mapPageLoaded)
{
    if (!mainWindow)
        return;
    if (auto* bar = mainWindow->findChild<QToolBar*>(QStringLiteral("Toolbar1"))) {
        for (int n = 1; n <= ToolbarButtonCount; ++n) {
            QAction* a = toolbarButton(bar, n);
            if (!a)
                continue;
            // While maximised, every button is hidden. Otherwise buttons 10 and 12 show only when
            // their Tag is "1", and button 11 only once the map page has loaded.
            bool visible = !maximised;
            if (visible && (n == 10 || n == 12))
                visible = tagIsOne(a);
            if (visible && n == 11)
                visible = mapPageLoaded;
            a->setVisible(visible);
        }
    }
    for (const char* name : kMaximisedMenus)
        setMenuVisible(mainWindow, QString::fromLatin1(name), !maximised);
    // Help stays visible whatever the state.
    setMenuVisible(mainWindow, QStringLiteral("Help"), true);
}

} // namespace qv

/*
 * Checks the main-window helpers: SetMaximisedMenus hides or restores toolbar buttons and
 * top-level menus, IsFormLoaded and CenterForm handle top-level and MDI windows, TBar97 makes
 * toolbar buttons flat, and the wheel helpers move a grid one row per message. Frame builds a
 * window named LOGMDI with twelve named toolbar actions and the program's menus, which the helpers
 * find by object name.
 */
#include "convert/WindowForms.h"
#include "convert/WindowWheel.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The maximised case expects every menu here but Help to be hidden.
const char* const kMenus[] = {"mnuFile", "Window", "Searchoption", "Options", "Graph", "Database",
    "mnuCallbook", "mnuDXClux", "mnuRigs", "Toolbox", "Help"};

// A main window laid out like the program's: twelve toolbar buttons and the
// top-level menus by name.
struct Frame {
    Frame()
    {
        window.setObjectName(QStringLiteral("LOGMDI"));
        bar = window.addToolBar(QStringLiteral("Toolbar1"));
        bar->setObjectName(QStringLiteral("Toolbar1"));
        for (int i = 1; i <= 12; ++i) {
            QAction* a = bar->addAction(QString::number(i));
            a->setObjectName(QStringLiteral("Toolbar1_Button") + QString::number(i));
        }
        for (const char* name : kMenus) {
            QMenu* m = window.menuBar()->addMenu(QString::fromLatin1(name));
            m->setObjectName(QString::fromLatin1(name));
        }
    }
    QAction* button(int n) const { return bar->findChild<QAction*>(QStringLiteral("Toolbar1_Button") + QString::number(n)); }
    bool menuVisible(const char* name) const
    {
        return window.findChild<QMenu*>(QString::fromLatin1(name))->menuAction()->isVisible();
    }

    QMainWindow window;
    QToolBar* bar = nullptr;
};

} // namespace

TEST(SetMaximisedMenus, HidesEverythingButHelpWhileMaximised)
{
    Frame frame;
    // The third argument is true, yet while maximised every button, 10 to 12 included, is hidden.
    SetMaximisedMenus(&frame.window, true, true);
    for (int n = 1; n <= 12; ++n)
        EXPECT_FALSE(frame.button(n)->isVisible()) << n;
    for (const char* name : kMenus)
        EXPECT_EQ(frame.menuVisible(name), QByteArray(name) == "Help") << name;
}

TEST(SetMaximisedMenus, RestoresButKeepsUnusedButtonsHidden)
{
    Frame frame;
    SetMaximisedMenus(&frame.window, true, false);
    // Restoring with false shows buttons 1 to 9 and all menus. Buttons 10 and 12 stay hidden until
    // their Tag property is "1", and button 11 follows the third argument.
    SetMaximisedMenus(&frame.window, false, false);
    for (int n = 1; n <= 9; ++n)
        EXPECT_TRUE(frame.button(n)->isVisible()) << n;
    EXPECT_FALSE(frame.button(10)->isVisible());
    EXPECT_FALSE(frame.button(11)->isVisible()); // the map page has not loaded
    EXPECT_FALSE(frame.button(12)->isVisible());
    for (const char* name : kMenus)
        EXPECT_TRUE(frame.menuVisible(name)) << name;

    frame.button(10)->setProperty("Tag", QStringLiteral("1"));
    frame.button(12)->setProperty("Tag", QStringLiteral("1"));
    SetMaximisedMenus(&frame.window, false, true);
    EXPECT_TRUE(frame.button(10)->isVisible());
    EXPECT_TRUE(frame.button(11)->isVisible());
    EXPECT_TRUE(frame.button(12)->isVisible());
}

TEST(SetMaximisedMenus, FindsTheMainWindowAndAsksTheMapWindow)
{
    Frame frame;
    // The one-argument form finds the window named LOGMDI itself. It takes the map state from the
    // widget named frmMapDynamic: if that widget is missing or lacks a true MapPageLoaded
    // property, button 11 stays hidden.
    SetMaximisedMenus(false);
    EXPECT_FALSE(frame.button(11)->isVisible()); // no map window
    QWidget map;
    map.setObjectName(QStringLiteral("frmMapDynamic"));
    SetMaximisedMenus(false);
    EXPECT_FALSE(frame.button(11)->isVisible()); // its page still loading
    map.setProperty("MapPageLoaded", true);
    SetMaximisedMenus(false);
    EXPECT_TRUE(frame.button(11)->isVisible());
}

TEST(WindowForms, IsFormLoadedFindsTopLevelAndMdiWindows)
{
    QMainWindow main;
    main.setObjectName(QStringLiteral("LOGMDI"));
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("frmDXCC"));
    area->addSubWindow(form);
    auto* control = new QLabel(&main);
    control->setObjectName(QStringLiteral("Label1"));

    // Names match without regard to case, and both top-level windows and widgets inside an MDI
    // sub-window count; plain child controls and menus do not.
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("logmdi")));
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("FRMDXCC")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("Label1"))); // a control is no window
    QMenu* menu = main.menuBar()->addMenu(QStringLiteral("&File"));
    menu->setObjectName(QStringLiteral("mnuFile"));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("mnuFile"))); // nor is a menu
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmIOTA")));
    EXPECT_FALSE(IsFormLoaded(QString()));
}

TEST(WindowForms, CenterFormCentresOnTheScreenAndInTheMdiArea)
{
    QWidget top;
    top.resize(300, 200);
    CenterForm(&top);
    const QRect screen = top.screen()->geometry();
    const QRect frame = top.frameGeometry();
    // The frame geometry, not just the client area, is centred, to within 2 pixels.
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 2);

    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1000, 800);
    auto* form = new QWidget;
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->resize(200, 100);
    main.show();
    // For a widget inside an MDI area, the sub-window holding it is moved so its centre sits near
    // the middle of the area's viewport.
    CenterForm(form);
    const QRect inArea = sub->geometry();
    EXPECT_LE(std::abs(inArea.center().x() - area->viewport()->width() / 2), 3);
    EXPECT_LE(std::abs(inArea.center().y() - area->viewport()->height() / 2), 3);

    CenterForm(nullptr); // ignored
}

TEST(WindowForms, TBar97MakesToolbarButtonsFlat)
{
    QMainWindow main;
    QToolBar* bar = main.addToolBar(QStringLiteral("Toolbar1"));
    bar->addAction(QStringLiteral("A"));
    bar->addAction(QStringLiteral("B"));
    auto buttons = bar->findChildren<QToolButton*>();
    for (QToolButton* b : buttons)
        b->setAutoRaise(false);
    // Every QToolButton inside the toolbar gets autoRaise; a widget that is not a toolbar, and
    // null, are ignored.
    TBar97(bar);
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        EXPECT_TRUE(b->autoRaise());
    QLabel notABar;
    TBar97(&notABar);
    TBar97(nullptr);
}

TEST(MouseWheel, OneRowPerMessageWithinTheGrid)
{
    struct Case {
        int top, rows, rotation;
        bool nextVisible;
        int expected;
    };
    // A positive rotation moves the top row up one, and any other value, zero included, moves it
    // down one. The result stays between 1 and, for 20 rows, 19. It does not change when the next
    // row is hidden or there are no rows.
    const Case cases[] = {
        {5, 20, 120, true, 4},   // away from the user: up one row
        {5, 20, 360, true, 4},   // whatever the rotation
        {5, 20, -120, true, 6},
        {1, 20, 120, true, 1},   // never above row 1
        {19, 20, -120, true, 19}, // the last row stays
        {5, 20, 0, true, 6},
        {5, 20, 120, false, 5},  // next row not visible: the grid does not move
        {5, 0, -120, true, 5},   // no rows: left alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(wheelTopRow(c.top, c.rows, c.rotation, c.nextVisible), c.expected) << c.top << " " << c.rotation;
    EXPECT_EQ(wheelDirectionText(-120), QStringLiteral("MouseWheel Down"));
    EXPECT_EQ(wheelDirectionText(120), QStringLiteral("MouseWheel Up"));
    // Zero rotation is reported as up.
    EXPECT_EQ(wheelDirectionText(0), QStringLiteral("MouseWheel Up"));
    QLabel picture;
    PrintWheelDirection(&picture, 0, -120, 0, 0);
    EXPECT_EQ(picture.text(), QStringLiteral("MouseWheel Down"));
}

TEST(MouseWheel, ScrollsATableViewByOneRow)
{
    QStandardItemModel model(50, 2);
    for (int r = 0; r < 50; ++r)
        model.setItem(r, 0, new QStandardItem(QString::number(r)));
    QTableView grid;
    grid.setModel(&model);
    grid.resize(300, 200);
    grid.show();
    grid.scrollTo(model.index(10, 0), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(grid.rowAt(0), 10);
    // Here rows count from 0. A rotation of -120 moves the top row from 10 to 11, and 240 still
    // moves only one row, back to 10. At row 0 an upward message leaves the top row at 0.
    WheelScrollGrid(&grid, 0, -120, 0, 0);
    EXPECT_EQ(grid.rowAt(0), 11);
    WheelScrollGrid(&grid, 0, 240, 0, 0);
    EXPECT_EQ(grid.rowAt(0), 10);
    grid.scrollTo(model.index(0, 0), QAbstractItemView::PositionAtTop);
    WheelScrollGrid(&grid, 0, 120, 0, 0);
    EXPECT_EQ(grid.rowAt(0), 0);

    const QPoint origin = grid.mapToGlobal(QPoint(0, 0));
    // The far corner at width and height from the origin counts as inside, while one pixel left of
    // the origin or below the bottom edge is outside.
    EXPECT_TRUE(PointInWindow(&grid, origin.x(), origin.y()));
    EXPECT_TRUE(PointInWindow(&grid, origin.x() + grid.width(), origin.y() + grid.height()));
    EXPECT_FALSE(PointInWindow(&grid, origin.x() - 1, origin.y()));
    EXPECT_FALSE(PointInWindow(&grid, origin.x(), origin.y() + grid.height() + 1));
}

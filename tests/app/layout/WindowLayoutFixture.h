#pragma once

// The window layout gate's fixture: one row on the shared program (started
// afresh where the row needs it, put back as it started after the row), the
// checks of each control and of each window the row opens, and the faults
// found, reported against the row's allowances. Its members are defined by
// concern in WindowLayoutRun.cpp, WindowLayoutControls.cpp and
// WindowLayoutWindows.cpp.
#include "GateProgram.h"
#include "GateRows.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstddef>

class QComboBox;
class QGraphicsView;
class QLineEdit;
class QStatusBar;
class QTabBar;
class QTableView;
class QToolBar;
class QWidget;

namespace qv::gate {

class WindowLayout : public test::SeededLogTest, public ::testing::WithParamInterface<GateCase> {
protected:
    // The row's program, its folder and the frame's state: started or taken
    // over from the row before, and put back as it started after the row.
    void SetUp() override;
    void TearDown() override;

    // The row's setting as the program must have started with it.
    QString withSetting() const;

    // Why the row cannot go on with the program the row before left; empty
    // when it can.
    QString whyANewProgram() const;

    // What the operator would find different from the frame as it started:
    // the windows shown, each control shown in them and where, the boxes'
    // texts, the grids' rows, the frame's switches and entries, the
    // settings, and the log's files.
    QString frameState() const;

    // The frame's state once it has stood still for 300 ms (or reached
    // `wanted`), awaited for at most 5 s.
    QString settledFrameState(const QString& wanted = {}) const;

    // The frame put back as the row found it: every window the row opened
    // closed as the operator closes it, the frame active again. Empty when it
    // is as it started; else what differs.
    QString putBack();

    // What the operator lost between two states of the frame without asking
    // for it: an entry or toolbar button hidden or disabled, a column of a
    // grid narrowed or hidden.
    static QStringList lossesSince(const QString& was, const QString& is);

    // The program folder of a station with a filled log: made once per test
    // program (the wizard answered, the log and its award registers filled as
    // an operator's would be after some years), copied for each program the
    // rows start.
    void fillProgramFolder();

    // Every cluster window open lists the node's burst: its grid is looked
    // at with the spots in, not as it opened.
    void waitForClusterSpots();

    void fillLog(const QString& logFolder);
    QString where() const;
    QString screenSize() const;

    // A fault found: the check that found it and what the operator sees.
    void fault(const QString& check, const QString& text);

    // Every fault found, as failures of the row, save those its table row allows.
    void report();

    // Each control of a window: not cut off, covering none of the others,
    // its text whole.
    // Everything an operator would see wrong in one window, on each of its tab pages.
    void lookAt(QWidget* window);

    void lookInside(QWidget* w, bool scrolls);
    void checkText(QWidget* c, const QString& check);

    // The panels of a status bar show their whole text.
    void checkStatusBar(QStatusBar* bar);

    // A tab bar shows every tab whole: none waits behind its arrows, no
    // caption is cut short.
    void checkTabBar(QTabBar* bar);

    // A toolbar shows all its buttons: none waits behind its "»".
    void checkToolBar(QToolBar* bar);

    // The choice a combo box shows fits its box.
    void checkCombo(QComboBox* box);

    // The text a box shows fits it (a box's own editor in a combo or spin box
    // is the combo's or spin box's).
    void checkEdit(QLineEdit* edit);

    // Texts drawn in a picture (a chart's title, axis labels and legend): none
    // is cut short with an ellipsis.
    void checkDrawnText(QGraphicsView* view);

    // A register's grid of worked slots opens with its Mode and Confirmed
    // columns in view, without scrolling.
    void checkKeyColumns(QTableView* grid);

    void checkGrid(QTableView* grid);

    // Each window the row opens: its place, on top and active, staying in
    // sight over the frame, the message boxes, the printed words, the
    // windows of the start and their places over restarts.
    // Its place on the screen: the whole window with the window manager's
    // frame inside the free area, and the frame's menu bar and toolbar left in sight.
    void lookAtPlace(QWidget* outer, bool framed = true);

    // Every program window shown now: its own top-level windows and the
    // frame's child windows.
    QSet<QWidget*> shownWindows() const;

    // The windows the row opened beside the one it names: every program
    // window shown now that was not shown before the row, or that the row
    // showed again (a Toolbox, a site list, a chart, search results), whoever
    // opened it and at which step of the row.
    QSet<QWidget*> openedBeside(const QSet<QWidget*>& before, const QList<QPointer<QWidget>>& shownDuringRow) const;

    // How long until the soonest of the program's pending single-shot timers
    // (QTimer::singleShot, kept by the event dispatcher) runs; -1 when none is.
    static int soonestSingleShot();

    // The windows a row opens beside its own come up a moment after it, and
    // the program puts its own windows clear of the frame's bars once framed
    // (timers after the show and after the frame comes): awaited until every
    // window of its own shown is framed (a loaded machine's window manager
    // frames one seconds late) and the program's placing of each has ended,
    // then until the single-shot timers due within 400 ms have run and the
    // shown windows have stood still for 150 ms (at most 3 s), each window
    // shown meanwhile framed and placed as well. A fixed floor instead cost
    // every row its time and still let a window that came late be looked at
    // before the program had put it clear of the toolbar.
    void awaitWindowsStill() const;

    // Looks at each window the row opened beside the one already looked at;
    // they come up a moment after it, as the operator sees them.
    void lookAtOpenedBeside(const QWidget* looked, const QSet<QWidget*>& before,
                            const QList<QPointer<QWidget>>& shownDuringRow);

    // The window the row opened is the one the operator works in: the active
    // window, its child window the active child, and no window that was open
    // before stands over it.
    void lookAtTop(QWidget* window, const QSet<QWidget*>& opened);

    // Blank places of the frame's menu bar, right of its last menu (the far
    // right holds a maximised child's buttons).
    QList<QPoint> menuBarBlanks() const;

    // A click on the frame's menu bar and one on the entry window, as the
    // operator goes back to logging: every floating window the row opened
    // stays in sight over the frame.
    void lookAtFloatingAfterClicks(const QList<QWidget*>& floating);

    // The message boxes the row raised, as the program would show them: the
    // whole text, the box on the screen.
    void lookAtMessages(size_t from);

    // The printed document's words, two by two: none stands over another.
    void lookAtPrint(const QString& pdf, bool wholeLog);

    // A row about the start with "after <entry>": the row of that entry,
    // chosen once the start is over, looking at the window the row names.
    static test::ReachRow chosenAfterStart(const test::ReachRow& startRow);

    // The names of the controls a window shows now (those its own clicks
    // show and hide), in order.
    static QStringList controlsShown(const QWidget* window);

    // The frame's windows of their own shown now (not the message boxes).
    QList<QWidget*> floatingShown() const;

    // A window the row opened covers none of the title bars of the windows of
    // its own open before: the operator still reaches each of them.
    void lookAtTitleBarsOf(const QList<QWidget*>& openBefore, QWidget* opened);

    // The window the start opened for this operator: framed, inside the
    // screen, above the frame in the window manager's stack with nothing of
    // the program over it, its controls whole, and still above the frame
    // after the operator clicks the frame.
    void lookAtStartWindow(const QString& name);

    // The frame and its windows of their own as they stand, title bars and
    // borders included, once the program's placing of each has ended (it
    // places them again once the window manager has framed them) and the
    // window manager has held them there for 300 ms.
    QMap<QString, QRect> settledPlaces() const;

    // Where each stands on one start: inside the screen, the frame's status
    // bar in sight, and where it stood the start before.
    void lookAtPlaces(int run, const QMap<QString, QRect>& places, const QMap<QString, QRect>& before);

    // A child window of the frame's area on one start: the entry window
    // within the area's width, the log and search pages in sight.
    void lookAtChildPlace(int run, const QString& name, const QRect& r, const QRect& area,
                          const QMap<QString, QRect>& places);

    static QRect screenRectOf(const QWidget* w);

    // The frame's place as the row's settings store it, in pixels; invalid
    // when they store none.
    QRect storedFramePlace() const;

    // The program quit and started again, `restarts` times, as the operator
    // does day by day (after the row's entry, when it names one): the frame
    // and each window of its own stand where they stood, whole on the screen,
    // the first time where the settings put the frame.
    void restartAndLook(int restarts);

    QList<QPair<QString, QString>> faults_;
};

} // namespace qv::gate

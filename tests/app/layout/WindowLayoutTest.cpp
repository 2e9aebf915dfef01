// Every window of the reachability table, opened by mouse on the real frame on
// an operator's desktop (run_on_desktop.sh: a 1600x1000 or 1280x800 X screen
// with openbox; the screen is the run's parameter) over a filled program
// folder, once as the program starts and once with another child window
// maximised, looked at as an operator looks at it: it opens on top and active,
// its frame with title bar lies inside the screen's free area, a floating
// window stays in sight when the operator clicks the frame, no control is cut
// off by its container or covers another, no caption, panel, list or box text
// is cut short, the first rows and headers of its grids fit their columns, on
// every tab page and in every window the row opens beside it; the message
// boxes it raises show their whole text, and a printed grid's words stand apart.
//
// The rows and their cases are in GateRows.h, what the rows share besides the
// frame in GateProgram.h, and the fixture's look at the program, its
// controls and its windows in WindowLayoutFixture.h.
#include "WindowLayoutFixture.h"

#include "../ReachClicks.h"
#include "support/desktop/Desktop.h"

#include "platform/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace qv::gate {

namespace {

// The last row's program ends before the application object does.
class EndSharedProgram : public ::testing::Environment {
public:
    void TearDown() override
    {
        endSharedProgram();
        gateNodeSlot().reset();
    }
};
[[maybe_unused]] ::testing::Environment* const kEndSharedProgram =
    ::testing::AddGlobalTestEnvironment(new EndSharedProgram);

} // namespace

TEST_P(WindowLayout, OpensWhereTheOperatorCanReadIt)
{
    const test::ReachRow& param = GetParam().row;
    SCOPED_TRACE("menu_built.txt:" + std::to_string(param.line) + " " + param.entry().toStdString() + " on "
                 + where().toStdString());
    if (isFrameRow(param)) {
        if (!GetParam().maximisedChild && test::desktop::onDesktop() && !frame_->isMaximized())
            fault(QStringLiteral("frame"), QStringLiteral("the frame does not start maximised"));
        lookAt(frame_);
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget())
                lookAt(sub->widget());
        report();
        return;
    }
    if (const int restarts = restartsOf(param); restarts > 0) {
        ASSERT_NO_FATAL_FAILURE(restartAndLook(restarts));
        report();
        return;
    }
    if (isStartRow(param) && param.after.isEmpty()) {
        ASSERT_NO_FATAL_FAILURE(lookAtStartWindow(param.target));
        report();
        return;
    }
    // A row about the start with an entry chosen after it: that entry's row,
    // over the windows the start opened.
    const test::ReachRow row = isStartRow(param) ? chosenAfterStart(param) : param;
    const QList<QWidget*> openBefore = isStartRow(param) ? floatingShown() : QList<QWidget*>();
    // Watched from the row's first click: a window an earlier step of the row
    // opened beside the one it names is checked as well.
    const WindowsShownDuringRow shownDuringRow;
    const QSet<QWidget*> beforeRow = shownWindows();
    QAction* a = frame_->entryAction(row.entry());
    if (!a && !row.after.isEmpty())   // made by the entry it comes after
        a = frame_->findChild<QAction*>(row.entry());
    ASSERT_TRUE(a != nullptr || !row.after.isEmpty()) << row.entry().toStdString();
    if (!row.after.isEmpty() && !row.afterItself()) {
        // Shown once the other entry is chosen.
        bool clicked = row.afterClicks.isEmpty();
        ASSERT_NO_FATAL_FAILURE(chooseEntry(frame_->entryAction(row.after), [&](QWidget* window) {
            if (clicked)
                return;
            clicked = true;
            test::clickControls(window, row.afterClicks);
        }));
        ASSERT_TRUE(clicked) << row.after.toStdString() << " opened no window to click";
        // A toolbar button is laid out once its action shows.
        auto* toolbar = frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (!a)
                    a = frame_->findChild<QAction*>(row.entry());
                QWidget* button = toolbar && a ? toolbar->widgetForAction(a) : nullptr;
                return a && a->isVisible() && a->isEnabled() && (!button || button->isVisible());
            },
            60000))
            << row.entry().toStdString() << " is not shown after " << row.after.toStdString();
        waitForClusterSpots();
    }
    // The operator's last real click is on the frame (the window manager
    // gives a window opened now the keyboard, as after the operator's click).
    if (test::desktop::onDesktop() && !menuBarBlanks().isEmpty())
        test::desktop::realClick(menuBarBlanks().first());
    const QSet<QWidget*> before = shownWindows();
    const size_t messagesBefore = prompter_->shown().size();
    bool seen = false;
    if (row.afterItself()) {
        // Chosen once, then its window's controls clicked or the entry chosen again.
        bool clicked = row.afterClicks.isEmpty();
        ASSERT_NO_FATAL_FAILURE(chooseEntry(a, [&](QWidget* modal) {
            if (clicked)
                return;
            clicked = true;
            test::clickControls(modal, row.afterClicks);
        }));
        if (!clicked) {
            QList<QWidget*> opened;
            for (QWidget* w : shownWindows())
                if (!before.contains(w))
                    opened << w;
            QWidget* first = test::windowToClick(opened, row.afterClicks, row.target);
            ASSERT_NE(first, nullptr) << row.entry().toStdString() << " opened no window to click";
            awaitWindowsStill();
            const QPointer<QWidget> outer = outerOf(first);
            const QSize sizeBefore = outer->size();
            const QStringList shownBefore = controlsShown(first);
            ASSERT_NO_FATAL_FAILURE(test::clickControls(first, row.afterClicks));
            QTest::qWait(50);
            // Clicks that bring the window back to the controls it opened
            // with (settings shown, then closed) bring it back to its size.
            awaitWindowsStill();
            if (first && outer && controlsShown(first) == shownBefore && outer->size() != sizeBefore)
                fault(QStringLiteral("place"), QStringLiteral("window %1 is %2x%3 after its clicks brought back the controls "
                                                              "it opened with; it opened %4x%5")
                              .arg(nameOf(first)).arg(outer->width()).arg(outer->height())
                              .arg(sizeBefore.width()).arg(sizeBefore.height()));
        } else if (row.afterClicks.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(chooseEntry(a));
        }
    } else {
        ASSERT_NO_FATAL_FAILURE(chooseEntry(a, [&](QWidget* modal) {
            lookAtTop(modal, {modal});
            if (modal->objectName() == row.target) {
                seen = true;
                lookAt(modal);
            }
        }));
    }
    if (row.proof == QLatin1String("print")) {
        const QString pdf = ProgramFolder::root() + QStringLiteral("/Output/") + row.target + QStringLiteral(".pdf");
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        lookAtPrint(pdf, row.target == QLatin1String("LOG"));
        lookAtOpenedBeside(nullptr, beforeRow, shownDuringRow.windows());
        lookAtMessages(messagesBefore);
        report();
        return;
    }
    if (row.proof == QLatin1String("panel")) {
        QWidget* panel = form()->findChild<QWidget*>(row.target);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        lookAt(form());
        lookAtOpenedBeside(form(), beforeRow, shownDuringRow.windows());
        lookAtMessages(messagesBefore);
        report();
        return;
    }
    if (seen) {
        lookAtOpenedBeside(nullptr, beforeRow, shownDuringRow.windows());
        lookAtMessages(messagesBefore);
        report();
        return;
    }
    if (row.proof == QLatin1String("toggles")) {
        // The window the entry hid is looked at once the entry shows it again.
        QWidget* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == row.target)
                w = top;
        ASSERT_NE(w, nullptr) << "no window " << row.target.toStdString();
        if (!w->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(chooseEntry(a));
        }
        ASSERT_TRUE(w->isVisible()) << row.target.toStdString();
    }
    QWidget* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == row.target)
            opened = w;
    for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
        if (sub->isVisible() && sub->widget() && sub->widget()->objectName() == row.target)
            opened = sub->widget();
    ASSERT_NE(opened, nullptr) << "no window " << row.target.toStdString() << " opened";
    waitForClusterSpots();
    // The windows the row opened beside it (a site list, a Toolbox, a chart):
    // they come up a moment after the window itself, as the operator sees them.
    awaitWindowsStill();
    QSet<QWidget*> opens = openedBeside(beforeRow, shownDuringRow.windows());
    opens.insert(opened);
    lookAtTop(opened, opens);
    if (GetParam().maximisedChild)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(outerOf(opened)); sub && sub->isMaximized())
            fault(QStringLiteral("maximised"), QStringLiteral("window %1 opens maximised as the maximised child was, "
                                                              "not in its own normal state").arg(nameOf(opened)));
    lookAt(opened);
    QList<QWidget*> floating;
    for (QWidget* w : opens) {
        if (w != opened)
            lookAt(w);
        if (w->isWindow() && w != frame_)
            floating << w;
    }
    lookAtTitleBarsOf(openBefore, opened);
    if (row.behind.isEmpty())
        lookAtFloatingAfterClicks(floating);
    // Last: the boxes shown take the keyboard while they are up.
    lookAtMessages(messagesBefore);
    report();
}

INSTANTIATE_TEST_SUITE_P(Table, WindowLayout, ::testing::ValuesIn(layoutCases()), rowName);

} // namespace qv::gate

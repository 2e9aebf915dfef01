// The window layout gate's fixture, its look at each window a row opens: its
// place on the screen, on top and active, still in sight over the frame after
// the operator's clicks, covering no title bar of the windows open before;
// the message boxes the row raised, the printed document's words; the
// windows the start opens and the places of the frame and its windows over
// restarts.
#include "WindowLayoutFixture.h"

#include "support/desktop/Desktop.h"

#include "mainwindow/PageForm.h"
#include "platform/MessageBoxFit.h"
#include "platform/PlaceBeside.h"
#include "platform/Twips.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QHeaderView>
#include <QTableView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>

namespace qv::gate {

namespace {
// The key a child window of the frame's area goes by among the places.
const QString kChildKey = QStringLiteral("child ");
} // namespace

// Measures the window's outer rectangle and reports under "place" when it leaves the free area of
// its own screen or, for any window but the frame, when it overlaps the frame's menu bar or its
// Toolbar1 tool bar while the frame is visible.
void WindowLayout::lookAtPlace(QWidget* outer, bool framed)
{
    const QRect screen = outer->screen()->availableGeometry();
    // geometry() is the client area without the window manager's border; it is replaced by the
    // outer rectangle only when a frame is found below.
    QRect placed = outer->geometry();
    // A border is expected only when framing is asked for, a desktop runs, and the window is
    // neither frameless nor a popup; otherwise the client area is what gets measured.
    if (framed && test::desktop::onDesktop() && !(outer->windowFlags() & Qt::FramelessWindowHint)
        && (outer->windowFlags() & Qt::WindowType_Mask) != Qt::Popup) {
        // When no frame arrives, only a visible window is reported; a hidden one is measured by
        // its client area without a report.
        if (test::desktop::waitForFrame(outer))
            placed = test::desktop::outerGeometry(outer);
        else if (outer->isVisible())
            fault(QStringLiteral("frame"), QStringLiteral("window %1 has no title bar or border from the window manager").arg(nameOf(outer)));
    }
    // contains() needs the whole rectangle inside: with a free area of (0,0 1920x1040), a window
    // at (1800,100 200x300) ends at x 1999 and is reported.
    if (!screen.contains(placed))
        fault(QStringLiteral("place"), QStringLiteral("window %1 with its frame at (%2,%3 %4x%5) off the screen's free area (%6,%7 %8x%9)")
                      .arg(nameOf(outer)).arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())
                      .arg(screen.x()).arg(screen.y()).arg(screen.width()).arg(screen.height()));
    // The tool bar is sought among the frame's direct children only and may be absent, which is
    // why each bar is null-checked before its global rectangle is built from its origin and size.
    if (outer != frame_ && frame_->isVisible())
        for (QWidget* bar : {static_cast<QWidget*>(frame_->menuBar()),
                             static_cast<QWidget*>(frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1"), Qt::FindDirectChildrenOnly))})
            if (bar && bar->isVisible() && placed.intersects(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())))
                fault(QStringLiteral("place"), QStringLiteral("window %1 at (%2,%3 %4x%5) covers the frame's %6")
                              .arg(nameOf(outer)).arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())
                              .arg(nameOf(bar)));
}

// Collects the visible top-level windows other than the frame, popups, tool tips and menus, plus
// the inner widget (not the QMdiSubWindow wrapper) of each visible child window of the frame's
// area.
QSet<QWidget*> WindowLayout::shownWindows() const
{
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != frame_ && (w->windowFlags() & Qt::WindowType_Mask) != Qt::Popup
            && (w->windowFlags() & Qt::WindowType_Mask) != Qt::ToolTip && !qobject_cast<QMenu*>(w))
            out.insert(w);
    // The first loop compares against frame_ even when it is null; the child windows can be read
    // only when a frame exists.
    if (frame_)
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget())
                out.insert(sub->widget());
    return out;
}

// Takes the windows shown now but not in before, then adds back each window seen during the row
// that is still shown. A window already in before, hidden and shown again during the row, is
// therefore counted; deleted windows drop out because their QPointer is null.
QSet<QWidget*> WindowLayout::openedBeside(const QSet<QWidget*>& before, const QList<QPointer<QWidget>>& shownDuringRow) const
{
    const QSet<QWidget*> now = shownWindows();
    QSet<QWidget*> out = now - before;
    for (const QPointer<QWidget>& w : shownDuringRow)
        if (w && now.contains(w))
            out.insert(w);
    return out;
}

// Returns the smallest remaining time in ms among the timers registered for the event dispatcher's
// child objects, or -1 when none report one.
int WindowLayout::soonestSingleShot()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    int soonest = -1;
    for (QObject* timer : dispatcher->children())
        for (const QAbstractEventDispatcher::TimerInfo& t : dispatcher->registeredTimers(timer))
            if (const int left = dispatcher->remainingTime(t.timerId); left >= 0 && (soonest < 0 || left < soonest))
                soonest = left;
    return soonest;
}

void WindowLayout::awaitWindowsStill() const
{
    // Every program window shown is framed (where a window manager frames),
    // and the program's placing of each has ended: its watch over a window
    // ends once the window has stood framed where it stays.
    // A window found framed is not asked again (each asking runs xprop).
    QSet<const QWidget*> framedSeen;
    // True when every shown window has its border (always so off the desktop) and neither the
    // frame nor any shown window is still being placed according to placingWhenFramed. framedSeen
    // persists across calls, so each window is asked for its frame only until it has one.
    const auto placed = [&] {
        const QSet<QWidget*> shown = shownWindows();
        // all_of stops at the first window without a frame, so the windows after it are not asked
        // in that round.
        const bool framed = !test::desktop::onDesktop() || std::all_of(shown.cbegin(), shown.cend(), [&](const QWidget* w) {
            if (!w->isWindow() || !w->isVisible() || (w->windowFlags() & Qt::FramelessWindowHint) || framedSeen.contains(w))
                return true;
            if (test::desktop::frameExtents(w).isNull())
                return false;
            framedSeen.insert(w);
            return true;
        });
        return framed && !placingWhenFramed(frame_)
               && std::none_of(shown.cbegin(), shown.cend(), [](const QWidget* w) { return placingWhenFramed(w); });
    };
    // A loaded machine's window manager frames a window seconds late, and
    // the program places it again once it has learnt its frame.
    (void)QTest::qWaitFor(placed, 60000);
    // Then until the single-shot timers due within 400 ms have run (the
    // windows a row opens beside its own come a moment after it), the shown
    // windows have stood still for 150 ms (at most 3 s), and every window
    // shown meanwhile is placed in its turn: each wait ends on what it waits
    // for, not on a fixed time.
    QSet<QWidget*> seen = shownWindows();
    // still counts from the last change in the set of shown windows; all counts from the start of
    // this loop.
    QElapsedTimer still;
    still.start();
    QElapsedTimer all;
    all.start();
    // Due means firing within 400 ms of the loop's start: at 100 ms elapsed with 250 ms left, 350
    // ≤ 400 keeps waiting; with 350 ms left, 450 > 400 does not.
    const auto timerDue = [&] {
        const int soonest = soonestSingleShot();
        return soonest >= 0 && all.elapsed() + soonest <= 400;
    };
    while (all.elapsed() < 60000) {
        // Quiet comes after 150 ms without change and with no timer due, or after 3 s in any case;
        // even then the loop ends only once placed() holds.
        const bool quiet = (still.elapsed() >= 150 && !timerDue()) || all.elapsed() >= 3000;
        if (quiet && placed())
            break;
        // qWait runs the event loop, so windows can open, be framed and move in the meantime.
        QTest::qWait(20);
        const QSet<QWidget*> now = shownWindows();
        // Set comparison sees only which windows are shown: a window moving does not restart the
        // stillness count.
        if (now != seen) {
            seen = now;
            still.restart();
        }
    }
}

// Waits for the windows to settle, then checks each window the row opened except the one already
// checked and any window that contains it.
void WindowLayout::lookAtOpenedBeside(const QWidget* looked, const QSet<QWidget*>& before,
                                      const QList<QPointer<QWidget>>& shownDuringRow)
{
    awaitWindowsStill();
    for (QWidget* w : openedBeside(before, shownDuringRow))
        if (w != looked && !w->isAncestorOf(looked))
            lookAt(w);
}

// Checks that the window is in front. As a child window it must be the area's active one and must
// not be overlapped by a later child the row did not open. On a desktop, one of the program's
// windows for this row must become active within 20 s, and no other visible window above it in the
// window manager's stacking may overlap it.
void WindowLayout::lookAtTop(QWidget* window, const QSet<QWidget*>& opened)
{
    QWidget* top = window->window();
    // The window manager's outer rectangle is used when the window is its own outer widget and a
    // real window; otherwise the outer widget's rectangle is mapped to the screen, which for a
    // child window is its QMdiSubWindow.
    const QRect mine = outerOf(window) == window && window->isWindow()
        ? test::desktop::outerGeometry(window)
        : QRect(outerOf(window)->mapToGlobal(QPoint(0, 0)), outerOf(window)->size());
    if (auto* sub = qobject_cast<QMdiSubWindow*>(outerOf(window)); sub && sub->mdiArea()) {
        if (sub->mdiArea()->activeSubWindow() != sub)
            fault(QStringLiteral("top"), QStringLiteral("window %1 is not the active child window (%2 is)")
                          .arg(nameOf(window), sub->mdiArea()->activeSubWindow() && sub->mdiArea()->activeSubWindow()->widget()
                                                     ? nameOf(sub->mdiArea()->activeSubWindow()->widget()) : QStringLiteral("none")));
        // StackingOrder lists the children bottom to top, so each entry after sub stands above it.
        const QList<QMdiSubWindow*> order = sub->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        for (qsizetype i = order.indexOf(sub) + 1; i < order.size(); ++i)
            if (order[i]->isVisible() && order[i]->widget() && !opened.contains(order[i]->widget())
                && order[i]->geometry().intersects(sub->geometry()))
                fault(QStringLiteral("top"), QStringLiteral("window %1 is covered by child window %2")
                              .arg(nameOf(window), nameOf(order[i]->widget())));
    }
    if (!test::desktop::onDesktop())
        return;
    // A window counts as the row's own when it is the top window, one the row opened, or a window
    // whose parent was opened.
    const auto isOurs = [&](QWidget* w) {
        return w && (w == top || opened.contains(w) || (w->parentWidget() && opened.contains(w->parentWidget())));
    };
    if (!QTest::qWaitFor([&] { return isOurs(QApplication::activeWindow()); }, 20000))
        fault(QStringLiteral("top"), QStringLiteral("window %1 is not the active window (%2 is)")
                      .arg(nameOf(window), QApplication::activeWindow() ? nameOf(QApplication::activeWindow()) : QStringLiteral("none")));
    const QList<WId> stack = test::desktop::stackingOrder();
    // A top window missing from the window manager's stacking cannot be compared, so the check
    // stops there.
    const int at = test::desktop::stackIndex(stack, top);
    if (at < 0)
        return;
    for (int i = at + 1; i < stack.size(); ++i) {
        QWidget* over = test::desktop::widgetOf(stack[i]);
        // Only windows that map back to a widget are considered, and each must be visible, not the
        // row's own, and overlap the measured rectangle.
        if (over && over->isVisible() && !isOurs(over) && test::desktop::outerGeometry(over).intersects(mine))
            fault(QStringLiteral("top"), QStringLiteral("window %1 is covered by window %2").arg(nameOf(window), nameOf(over)));
    }
}

// Gives screen points along the middle of the menu bar's empty stretch: from 20 px right of the
// last visible menu title, every 40 px, ending 150 px short of the bar's end. With the last title
// ending at 300 and a 1000 px bar, that is x 320, 360 … 840, fourteen points; a bar too narrow
// gives none.
QList<QPoint> WindowLayout::menuBarBlanks() const
{
    QMenuBar* bar = frame_->menuBar();
    int right = 0;
    for (QAction* a : bar->actions())
        if (a->isVisible())
            right = std::max(right, bar->actionGeometry(a).right());
    QList<QPoint> out;
    for (int x = right + 20; x < bar->width() - 150; x += 40)
        out << bar->mapToGlobal(QPoint(x, bar->height() / 2));
    return out;
}

// Clicks the frame's menu bar and the entry window's title bar with real clicks, then requires
// each floating window to remain visible and not to sink beneath the frame where the two overlap.
void WindowLayout::lookAtFloatingAfterClicks(const QList<QWidget*>& floating)
{
    if (!test::desktop::onDesktop() || floating.isEmpty())
        return;
    // Clear of every window over the frame, the row's and those the start
    // opened: a click on another's title bar icon opens the window
    // manager's menu, which takes the next clicks.
    QList<QRect> taken;
    // Each window's rectangle is grown by 2 px on every side, so a point at a window's very edge
    // is not counted as free.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != frame_ && w->isVisible() && !w->isMinimized() && w->isWindow())
            taken << test::desktop::outerGeometry(w).adjusted(-2, -2, 2, 2);
    const auto free = [&](const QPoint& p) {
        return std::none_of(taken.cbegin(), taken.cend(), [&](const QRect& r) { return r.contains(p); });
    };
    // Only the first free point is clicked; when every point lies under a window, no click is made
    // on the menu bar.
    for (const QPoint& p : menuBarBlanks())
        if (free(p)) {
            test::desktop::realClick(p);
            break;
        }
    // Points run from a third of the entry window's width along the middle of its title bar, every
    // 40 px, stopping 60 px before its right edge; the first free one is clicked.
    if (auto* entry = qobject_cast<QMdiSubWindow*>(outerOf(form()))) {
        const int title = entry->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, entry);
        for (int x = entry->width() / 3; x < entry->width() - 60; x += 40)
            if (const QPoint p = entry->mapToGlobal(QPoint(x, title / 2)); free(p)) {
                test::desktop::realClick(p);
                break;
            }
    }
    // The stacking order is read after the clicks so it reflects the frame being raised.
    const QList<WId> stack = test::desktop::stackingOrder();
    const int frameAt = test::desktop::stackIndex(stack, frame_);
    for (QWidget* w : floating) {
        if (!w->isVisible()) {
            fault(QStringLiteral("behind"), QStringLiteral("window %1 is gone after a click on the frame").arg(nameOf(w)));
            continue;
        }
        const int at = test::desktop::stackIndex(stack, w);
        // A lower stacking index means further back; the window is reported only when both are
        // found in the stacking and the two rectangles overlap, so a window lying beside the frame
        // is left alone.
        if (at >= 0 && frameAt >= 0 && at < frameAt && test::desktop::outerGeometry(w).intersects(test::desktop::outerGeometry(frame_)))
            fault(QStringLiteral("behind"), QStringLiteral("window %1 goes behind the frame after a click on the frame "
                                                           "(it is not owned by the frame)").arg(nameOf(w)));
    }
}

// For each message the program showed since index from, input prompts aside, this builds the
// test's own fitted box from the same text and title, then checks that the text is whole, the
// label fits the box, the window manager shows the title whole, and the box is placed on screen.
void WindowLayout::lookAtMessages(size_t from)
{
    const auto& shown = prompter_->shown();
    for (size_t i = from; i < shown.size(); ++i) {
        if (shown[i].isInput)
            continue;
        QString whole = shown[i].text;
        // "\r\n" is replaced first so it becomes one newline, then any lone "\r": "a\r\nb\rc"
        // becomes "a\nb\nc", the form the box's text is compared against.
        whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // The box is given the raw text, so the comparison below shows whether fitting it kept
        // every character.
        const std::unique_ptr<QMessageBox> box = fittedMessageBox(shown[i].text, shown[i].title,
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, frame_);
        // The first 50 characters with whitespace collapsed name the message in every report.
        const QString first = whole.left(50).simplified();
        if (box->text() != whole)
            fault(QStringLiteral("message"), QStringLiteral("the message \"%1...\" (%2 characters) is cut to \"%3\"")
                          .arg(first).arg(whole.size()).arg(box->text().right(60).simplified()));
        box->setWindowModality(Qt::NonModal);
        box->show();
        // A box not exposed within 3 s gets no size, title or place checks.
        if (!QTest::qWaitForWindowExposed(box.get(), 3000))
            continue;
        // qt_msgbox_label is the object name QMessageBox gives its text label.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            // A wrapping label needs the height it takes at its current width, one that does not
            // wrap needs its size hint; both checks allow 1 px of slack. For example, a wrapping
            // label of 300x40 with heightForWidth(300) of 60 is reported, since 60 > 41.
            const int need = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            if ((label->wordWrap() ? 0 : label->sizeHint().width()) > label->width() + 1 || need > label->height() + 1
                || !box->rect().contains(label->geometry()))
                fault(QStringLiteral("message"), QStringLiteral("the message \"%1...\" does not fit its box (%2x%3, the text needs %4x%5)")
                              .arg(first).arg(label->width()).arg(label->height())
                              .arg(label->wordWrap() ? label->width() : label->sizeHint().width()).arg(need));
        }
        // The window manager's title bar shows the box's title whole.
        if (test::desktop::onDesktop() && test::desktop::waitForFrame(box.get(), 5000))
            if (const int short_ = test::desktop::titleShortBy(box.get()); short_ > 0)
                fault(QStringLiteral("message"), QStringLiteral("the title \"%1\" of the message \"%2...\" is cut: "
                                                                "its box is %3 px too narrow for it")
                              .arg(shown[i].title, first).arg(short_));
        // The box is this test's copy of the program's, shown for a
        // moment: its place counts, the window manager's frame on it not.
        lookAtPlace(box.get(), false);
        // Each copy is hidden before the next message is examined.
        box->hide();
    }
}

// Reads the words of the printed PDF and reports any two words on one line closer than 2 pt, and
// any heading or, with wholeLog, any value of the log that is not a word on its own; fewer than 11
// words stops the check.
void WindowLayout::lookAtPrint(const QString& pdf, bool wholeLog)
{
    const QList<Word> words = pdfWords(pdf);
    ASSERT_GT(words.size(), 10) << pdf.toStdString();
    QStringList faults;
    for (int i = 0; i < words.size(); ++i)
        for (int j = i + 1; j < words.size() && words[j].page == words[i].page; ++j) {
            const Word& a = words[i];
            const Word& b = words[j];
            // A word's box takes the line's full height: only side by side
            // on one line do two words meet.
            if (a.box.bottom() <= b.box.top() + 0.5 || b.box.bottom() <= a.box.top() + 0.5)
                continue;
            // The gap between the nearer edges goes negative when the words overlap: a word
            // spanning 10–40 next to one spanning 41–60 gives 41 − 40 = 1 and is reported; 10–40
            // next to 30–60 gives −10.
            const double gap = qMax(a.box.left(), b.box.left()) - qMin(a.box.right(), b.box.right());
            if (gap < 2.0)
                faults << QStringLiteral("\"%1\" and \"%2\" on page %3 stand %4 pt apart")
                              .arg(a.text, b.text).arg(a.page).arg(gap, 0, 'f', 1);
        }
    // Two values printed without room between them read as one word: each
    // heading and each value of the log must stand as a word of its own.
    QSet<QString> texts;
    for (const Word& w : words)
        texts.insert(w.text);
    QStringList expected{QStringLiteral("Callsign"), QStringLiteral("STime"), QStringLiteral("ETime"),
                         QStringLiteral("Band"),     QStringLiteral("Mode"),  QStringLiteral("ReportOut"),
                         QStringLiteral("ReportIn")};
    // The band goes through float and is printed with 7 significant digits, so 7.1 reads "7.1" and
    // 14 reads "14".
    for (const test::SeedQso& q : kLog)
        if (wholeLog)
            expected << QString::fromUtf8(q.time) << QString::fromUtf8(q.mode)
                 << QString::number(double(float(q.band)), 'g', 7);
    for (const QString& e : expected)
        if (!texts.contains(e))
            faults << QStringLiteral("\"%1\" is not printed as a word of its own").arg(e);
    // All findings go into one expectation, so a single run lists every one of them.
    EXPECT_TRUE(faults.isEmpty()) << where().toStdString() << faults.join(QLatin1Char('\n')).toStdString();
}

// Turns a row that chooses an entry after the start into one whose path is the start followed by
// that entry, with nothing left to do after it.
test::ReachRow WindowLayout::chosenAfterStart(const test::ReachRow& startRow)
{
    test::ReachRow row = startRow;
    row.path = {QStringLiteral("start"), startRow.after};
    row.after.clear();
    row.afterClicks.clear();
    return row;
}

// Returns the names of the named descendants that would be visible when the window is shown,
// sorted so the list does not depend on child order.
QStringList WindowLayout::controlsShown(const QWidget* window)
{
    QStringList out;
    for (const QWidget* c : window->findChildren<QWidget*>())
        if (!c->objectName().isEmpty() && c->isVisibleTo(window))
            out << c->objectName();
    out.sort();
    return out;
}

// Keeps the shown windows that are real windows, leaving out the frame, message boxes and the
// inner widgets of the area's child windows.
QList<QWidget*> WindowLayout::floatingShown() const
{
    QList<QWidget*> out;
    for (QWidget* w : shownWindows())
        if (w->isWindow() && w != frame_ && !qobject_cast<QMessageBox*>(w))
            out << w;
    return out;
}

// Reports when the opened window's outer rectangle overlaps the title strip of any earlier
// visible, non-minimised window. The strip is the top of the outer rectangle, as tall as the top
// border and at least 1 px: an outer rectangle of (100,50 400x300) with a 28 px top border gives a
// strip of (100,50 400x28).
void WindowLayout::lookAtTitleBarsOf(const QList<QWidget*>& openBefore, QWidget* opened)
{
    if (!test::desktop::onDesktop() || !opened || !opened->isWindow())
        return;
    const QRect mine = test::desktop::outerGeometry(opened);
    for (QWidget* w : openBefore) {
        if (w == opened || !w->isVisible() || w->isMinimized())
            continue;
        const QMargins m = test::desktop::frameExtents(w);
        const QRect outer = test::desktop::outerGeometry(w);
        const QRect title(outer.topLeft(), QSize(outer.width(), std::max(m.top(), 1)));
        if (mine.intersects(title))
            fault(QStringLiteral("top"), QStringLiteral("window %1 at (%2,%3 %4x%5) covers the title bar of window %6 at (%7,%8)")
                          .arg(nameOf(opened)).arg(mine.x()).arg(mine.y()).arg(mine.width()).arg(mine.height())
                          .arg(nameOf(w)).arg(outer.x()).arg(outer.y()));
    }
}

// Finds the floating window with the given name (the last one when several match), waits for the
// windows to settle, and requires it to stand above the frame and be overlapped by no visible
// window above it, before the usual checks and the clicks.
void WindowLayout::lookAtStartWindow(const QString& name)
{
    QWidget* w = nullptr;
    for (QWidget* shown : floatingShown())
        if (shown->objectName() == name)
            w = shown;
    ASSERT_NE(w, nullptr) << "the start opened no window " << name.toStdString();
    awaitWindowsStill();
    if (test::desktop::onDesktop()) {
        const QList<WId> stack = test::desktop::stackingOrder();
        const int at = test::desktop::stackIndex(stack, w);
        const int frameAt = test::desktop::stackIndex(stack, frame_);
        // Missing from the stacking, or further back than the frame, counts as standing under it;
        // the overlap loop runs only when the window was found.
        if (at < 0 || at < frameAt)
            fault(QStringLiteral("top"), QStringLiteral("window %1, opened by the start, stands under the frame").arg(nameOf(w)));
        for (int i = at + 1; at >= 0 && i < stack.size(); ++i)
            if (QWidget* over = test::desktop::widgetOf(stack[i]); over && over->isVisible()
                && test::desktop::outerGeometry(over).intersects(test::desktop::outerGeometry(w)))
                fault(QStringLiteral("top"), QStringLiteral("window %1 is covered by window %2").arg(nameOf(w), nameOf(over)));
    }
    lookAt(w);
    lookAtFloatingAfterClicks({w});
}

// Maps each window to where it has settled: the frame and each framed floating window by object
// name with their outer rectangle, and each child window under "child " plus its name with its
// rectangle inside the area. Windows sharing a name keep the last rectangle read.
QMap<QString, QRect> WindowLayout::settledPlaces() const
{
    const auto places = [this] {
        QMap<QString, QRect> out;
        out.insert(frame_->objectName(), test::desktop::outerGeometry(frame_));
        for (QWidget* w : floatingShown())
            if (!(w->windowFlags() & Qt::FramelessWindowHint))
                out.insert(w->objectName(), test::desktop::outerGeometry(w));
        // The frame's child windows (the entry window, the log and search
        // pages) where they stand in its area, each at its size.
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget())
                out.insert(kChildKey + sub->widget()->objectName(), sub->geometry());
        return out;
    };
    (void)test::desktop::waitForFrame(frame_);
    awaitWindowsStill();
    QMap<QString, QRect> now = places();
    QElapsedTimer still;
    still.start();
    QElapsedTimer all;
    all.start();
    // Reads again every 50 ms until nothing has changed for 300 ms, or at most for 20 s.
    while (still.elapsed() < 300 && all.elapsed() < 20000) {
        QTest::qWait(50);
        const QMap<QString, QRect> again = places();
        if (again != now) {
            now = again;
            still.restart();
        }
    }
    return now;
}

// Checks one start's places: child windows against the area, the others against the screen's free
// area, and each window found in before against where it stood then. Run 0 is the first look, and
// an empty before skips the comparison.
void WindowLayout::lookAtPlaces(int run, const QMap<QString, QRect>& places, const QMap<QString, QRect>& before)
{
    const QRect screen = frame_->screen()->availableGeometry();
    const auto text = [](const QRect& r) {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    const QRect area = frame_->mdiArea()->viewport()->rect();
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        if (it.key().startsWith(kChildKey))
            lookAtChildPlace(run, it.key().mid(kChildKey.size()), it.value(), area, places);
        else if (!screen.contains(it.value()))
            fault(QStringLiteral("place"), QStringLiteral("start %1: window %2 with its frame at %3 off the screen's free area %4")
                          .arg(run).arg(it.key(), text(it.value()), text(screen)));
        const QRect was = before.value(it.key());
        // A move of more than 1 px in x and y together, or a change of more than 1 px in either
        // size, is reported: from (100,100) to (101,101) makes 2 and is reported, while (101,100)
        // makes 1 and is not.
        if (!before.isEmpty() && before.contains(it.key())
            && ((it.value().topLeft() - was.topLeft()).manhattanLength() > 1 || std::abs(it.value().width() - was.width()) > 1
                || std::abs(it.value().height() - was.height()) > 1))
            fault(QStringLiteral("place"), QStringLiteral("start %1: window %2 stands at %3, the start before at %4")
                          .arg(run).arg(it.key(), text(it.value()), text(was)));
    }
    // The status bar's rectangle on the screen has to lie in the free area too.
    if (QStatusBar* bar = frame_->statusBar(); bar && bar->isVisible() && !screen.contains(screenRectOf(bar)))
        fault(QStringLiteral("place"), QStringLiteral("start %1: the frame's status bar at %2 is off the screen's free area %3")
                      .arg(run).arg(text(screenRectOf(bar)), text(screen)));
}

// The rectangle r and the area are both in the area's viewport coordinates, and places supplies
// the entry window's rectangle.
void WindowLayout::lookAtChildPlace(int run, const QString& name, const QRect& r, const QRect& area,
                                    const QMap<QString, QRect>& places)
{
    const auto text = [](const QRect& g) {
        return QStringLiteral("(%1,%2 %3x%4)").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
    };
    // The entry window keeps to the frame's width: its buttons and boxes
    // are never beyond the frame's right edge.
    if (name == QLatin1String("LOGFORM") && (r.left() < 0 || r.right() > area.right()))
        fault(QStringLiteral("place"), QStringLiteral("start %1: the entry window at %2 is wider than the frame's area %3")
                      .arg(run).arg(text(r), text(area)));
    if (name != QLatin1String("PageForm") && name != QLatin1String("SearchPage"))
        return;
    // A page stands where the operator sees it: inside the area, and at least
    // half of its title bar (which brings it forward) clear of the entry
    // window, which stands in front of it.
    const int title = frame_->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // The title strip is clipped to the area first, so a part lying outside it cannot count as
    // clear.
    const QRect bar = QRect(r.topLeft(), QSize(r.width(), title)).intersected(area);
    const QRect entry = places.value(kChildKey + QStringLiteral("LOGFORM"));
    // The clear part is the strip's width minus whatever the entry window covers: with a 600 px
    // page and 350 px covered, 250 px stays clear, 2 × 250 < 600, and the page is reported.
    int clear = bar.width();
    if (entry.isValid() && entry.intersects(bar))
        clear -= bar.intersected(entry).width();
    if (!area.contains(r.topLeft()) || 2 * clear < r.width())
        fault(QStringLiteral("place"), QStringLiteral("start %1: window %2 at %3 is out of sight in the frame's area %4 "
                                                      "(the entry window at %5)")
                      .arg(run).arg(name, text(r), text(area), text(entry)));
    // The log page shows a QSO's call up to its reports whole where the
    // area has room for that beside the entry window at its least width.
    QTableView* grid = name == QLatin1String("PageForm") ? frame_->pageForm()->PageGrid() : nullptr;
    auto* entrySub = form() ? qobject_cast<QMdiSubWindow*>(form()->parentWidget()) : nullptr;
    if (!grid || !entrySub || !grid->model())
        return;
    // shownTo is the right end of the rightmost visible column among those up to ReportIn, in the
    // header's coordinates.
    int shownTo = 0;
    for (int c = 0; c <= int(QsoField::ReportIn) && c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            shownTo = std::max(shownTo, grid->horizontalHeader()->sectionPosition(c) + grid->columnWidth(c));
    // The page's width beyond the grid's viewport (borders, vertical header, scroll bar) is added
    // to that end: a 700 px page with a 640 px viewport and shownTo of 800 needs 860. It is
    // reported only when the area, less the entry window's least width, has those 860 px.
    const int needs = r.width() - grid->viewport()->width() + shownTo;
    if (r.width() < needs && area.width() - entrySub->minimumSizeHint().width() >= needs)
        fault(QStringLiteral("place"), QStringLiteral("start %1: the log page at %2 cuts its columns up to Report In "
                                                      "(%3 px wide needed), with room for them beside the entry window (%4 px at least) in the area %5")
                      .arg(run).arg(text(r)).arg(needs).arg(entrySub->minimumSizeHint().width()).arg(text(area)));
}

// The widget's own rectangle on the screen, without any window manager border.
QRect WindowLayout::screenRectOf(const QWidget* w)
{
return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Reads the frame's stored place, in twips, from the row's LOGPAGEVIEW settings and converts it to
// pixels. Without appLeft or appHeight it returns a null rectangle, which is not valid; a missing
// appTop or appWidth is read as 0.
QRect WindowLayout::storedFramePlace() const
{
    QMap<QString, double> twips;
    for (const test::ReachRow::Setting& s : GetParam().row.with)
        if (s.section == QLatin1String("LOGPAGEVIEW"))
            twips.insert(s.key, s.value.toDouble());
    if (!twips.contains(QStringLiteral("appLeft")) || !twips.contains(QStringLiteral("appHeight")))
        return {};
    return QRect(Twips::toPixels(twips.value(QStringLiteral("appLeft"))), Twips::toPixels(twips.value(QStringLiteral("appTop"))),
                 Twips::toPixels(twips.value(QStringLiteral("appWidth"))), Twips::toPixels(twips.value(QStringLiteral("appHeight"))));
}

// Optionally chooses the row's entry, records the settled places as run 0, then quits and restarts
// the requested number of times. Each run is compared with the one just before it, not with run 0.
void WindowLayout::restartAndLook(int restarts)
{
    const test::ReachRow& row = GetParam().row;
    if (!row.after.isEmpty()) {
        QAction* a = frame_->entryAction(row.after);
        ASSERT_NE(a, nullptr) << row.after.toStdString();
        // The Yes answer is queued before the entry is chosen so that a question the entry raises
        // is answered.
        prompter_->answer(QMessageBox::Yes);
        ASSERT_NO_FATAL_FAILURE(chooseEntry(a));
    }
    QMap<QString, QRect> before = settledPlaces();
    // The stored place is checked only when no entry was chosen, and only for the frame's key,
    // since that is the only key in the map it is compared with.
    if (const QRect stored = storedFramePlace(); stored.isValid() && row.after.isEmpty())
        lookAtPlaces(0, before, {{frame_->objectName(), stored}});
    else
        lookAtPlaces(0, before, {});
    for (int run = 1; run <= restarts; ++run) {
        ASSERT_NO_FATAL_FAILURE(quit());
        ASSERT_TRUE(start());
        awaitWindowsStill();
        // The program is activated only after its windows have settled, before the places are
        // read.
        ASSERT_NO_FATAL_FAILURE(activate());
        const QMap<QString, QRect> now = settledPlaces();
        lookAtPlaces(run, now, before);
        before = now;
    }
}

} // namespace qv::gate

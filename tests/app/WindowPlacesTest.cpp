// Where the frame's windows stand on an operator's desktop (openbox under
// xvfb-run at 1280x800 and 1600x1000, see CMakeLists.txt), as an operator
// drives them with the X server's mouse and keyboard: the windows the start or
// the operator opens stand clear of the entry window's boxes, and a window
// the operator left somewhere stays there while the program works.
#include "FloatingWindowsFixture.h"

#include "cluster/ui/BandMatrixWindow.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "entry/EntryBoxesArea.h"
#include "entry/LogForm.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/SearchPage.h"
#include "platform/Twips.h"
#include "registers/band/BandReportWindow.h"
#include "support/program/TitleBar.h"

#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>


#include <QStandardItemModel>
#include <QStyle>
#include <QToolBar>

using namespace qv;
using namespace qv::test::floating;

namespace {

QString text(const QRect& r) { return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// Text typed through the X server: it goes where the keyboard is.
void xType(const QString& text)
{
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
    QTest::qWait(300);
}

class WindowPlaces : public FloatingWindows {
protected:
    // The entry window's QSO boxes on the screen, once they stand still.
    QRect entryBoxes() const
    {
        QRect now;
        QElapsedTimer still;
        still.start();
        (void)QTest::qWaitFor(
            [&] {
                const QRect boxes = entryBoxesArea(form());
                if (boxes != now) {
                    now = boxes;
                    still.restart();
                }
                return now.isValid() && still.elapsed() > 1000;
            },
            30000);
        return now;
    }

    // The search page's caption and its first three columns shown
    // (Callsign, Date, STime), as the X server has them.
    QRect searchPageHead() const
    {
        SearchPage* page = frame_->searchPage();
        auto* sub = qobject_cast<QMdiSubWindow*>(page->parentWidget());
        const QRect r(sub->mapToGlobal(QPoint(0, 0)), sub->size());
        const QTableView* grid = page->SearchGrid();
        const QHeaderView* header = grid->horizontalHeader();
        int right = r.right(), shown = 0;
        for (int v = 0; v < header->count() && shown < 3; ++v)
            if (const int c = header->logicalIndex(v); !header->isSectionHidden(c)) {
                ++shown;
                right = grid->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(c) + header->sectionSize(c), 0)).x();
            }
        return QRect(r.topLeft(), QPoint(std::min(right, r.right()), r.bottom()));
    }

    // An export window opened from its menu entry, once it stands.
    void openExport(const char* entry, const char* window, QMdiSubWindow*& sub)
    {
        ASSERT_NO_FATAL_FAILURE(chooseMenu(entry));
        ASSERT_TRUE(QTest::qWaitFor([&] { return (sub = openSub(frame_->mdiArea(), window)) != nullptr; }, 10000));
        QTest::qWait(300);
    }

    // A click through the X server on what starts the export, and the export's
    // message to the operator.
    void exportAndWaitForItsMessage(QWidget* start)
    {
        ASSERT_NE(start, nullptr);
        const size_t messages = prompter_->shown().size();
        xClick(start, start->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompter_->shown().size() > messages; }, 30000)) << "the export said nothing";
    }

    void expectInsideTheArea(const QMdiSubWindow* sub) const
    {
        const QRect area = frame_->mdiArea()->viewport()->rect();
        EXPECT_TRUE(area.contains(sub->geometry())) << text(sub->geometry()).toStdString() << " in " << text(area).toStdString();
    }

    // The window of that name, framed and still, stands clear of the boxes
    // where the screen has room for it beside them.
    void expectClearOfTheBoxes(const char* name, const char* when)
    {
        SCOPED_TRACE(when);
        const QRect outer = standingStill(name);
        ASSERT_TRUE(outer.isValid()) << name << " is not framed";
        const QRect boxes = entryBoxes();
        ASSERT_TRUE(boxes.isValid()) << "the entry window's boxes are not shown";
        const QRect screen = frame_->screen()->availableGeometry();
        ASSERT_TRUE(screen.right() - boxes.right() >= outer.width() || boxes.top() - screen.top() >= outer.height()
                    || screen.bottom() - boxes.bottom() >= outer.height())
            << "no room beside the boxes " << text(boxes).toStdString() << " for " << text(outer).toStdString();
        EXPECT_FALSE(outer.intersects(boxes)) << name << " at " << text(outer).toStdString()
                                              << " covers the entry window's boxes at " << text(boxes).toStdString();
    }
};

} // namespace

// The map, enabled from its menu and opened again by the next start, stands
// beside the entry window's boxes (Date, STime, Band MHz, Mode...), not over
// them: the operator types the QSO while it shows.
TEST_F(WindowPlaces, TheMapStandsClearOfTheEntryBoxesOnEnableAndAtTheNextStart)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kOneQso));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuMapDynamicEnable"));
    ASSERT_NO_FATAL_FAILURE(expectClearOfTheBoxes("frmMapDynamic", "enabled from the menu"));
    quit();
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(expectClearOfTheBoxes("frmMapDynamic", "opened by the next start"));
}

// With Auto-Display ticked, a call typed into the entry window (through the
// X server, where the keyboard is) and looked up with Enter refills the band
// display:
// it stays where it stood, at its size.
TEST_F(WindowPlaces, TheBandDisplayStaysWhereItStoodAfterACallLookUp)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({{"MENUOPTIONS", "MenuBandDisplayAuto", "1"},
                                       {"WINDOWPOSITION", "BandDisp_Left", "9000"},
                                       {"WINDOWPOSITION", "BandDisp_Top", "3000"}},
                                      kOneQso));
    const QRect before = standingStill("frmBandDisplay");
    ASSERT_TRUE(before.isValid()) << "the band display is not framed";
    QWidget* band = floating("frmBandDisplay");
    const QString caption = band->windowTitle();

    QLineEdit* call = form()->box(QsoField::Callsign);
    xClick(call, call->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == call; }, 10000));
    // Another entity than the log's one QSO, whose entity the display shows.
    xType(QStringLiteral("JA1XYZ"));
    xKey("Return");
    ASSERT_TRUE(QTest::qWaitFor([&] { return band->windowTitle() != caption; }, 20000))
        << "the look-up left the band display at \"" << caption.toStdString() << "\"";
    const QRect after = standingStill("frmBandDisplay");
    EXPECT_EQ(after.topLeft(), before.topLeft()) << "at " << text(after).toStdString() << " after the look-up, "
                                                 << text(before).toStdString() << " before";
    EXPECT_EQ(after.height(), before.height());
}

// A cell of the DXCC band report clicked through the X server lists its QSOs
// on the search page; the report, once a double click could no longer come,
// stands clear of the page's caption and its Callsign, Date and STime
// columns.
TEST_F(WindowPlaces, TheDxccBandReportStandsClearOfTheQsosItListed)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kOneQso));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXCCBandDisplay"));
    auto* report = qobject_cast<BandReportWindow*>(shownFloating("frmDXCCBandDisplay"));
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(standingStill("frmDXCCBandDisplay").isValid()) << "the report is not framed";
    auto* generate = report->findChild<QAction*>(QStringLiteral("Toolbar1_Button1"));
    ASSERT_NE(generate, nullptr);
    QWidget* button = report->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->widgetForAction(generate);
    ASSERT_NE(button, nullptr);
    xClick(button, button->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return report->windowTitle() == QLatin1String("Report Generated"); }, 30000))
        << report->windowTitle().toStdString();

    // Germany's 20 m cell: the log's one QSO.
    QStandardItemModel* m = report->gridModel();
    const int row = report->rowOfKey(QStringLiteral("230"));
    int column = -1;
    for (int c = 4; c < m->columnCount(); ++c)
        if (m->horizontalHeaderItem(c)->text() == QLatin1String("20m"))
            column = c;
    ASSERT_GT(row, 1);
    ASSERT_GT(column, 3);
    QTableView* grid = report->MSFlexGrid1();
    grid->scrollTo(m->index(row, column));
    QTest::qWait(200);
    xClick(grid->viewport(), grid->visualRect(m->index(row, column)).center());
    QTableView* found = frame_->searchPage()->SearchGrid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return found->model() && found->model()->rowCount() == 1; }, 20000))
        << "the click listed no QSO";

    // At either screen size, shrunk where it must be to stand beside them.
    QTest::qWait(QApplication::doubleClickInterval());
    const QRect outer = standingStill("frmDXCCBandDisplay");
    const QRect head = searchPageHead();
    EXPECT_FALSE(outer.intersects(head)) << "the report at " << text(outer).toStdString()
                                         << " covers the search page's caption and first columns at " << text(head).toStdString();
    // The list comes in front of the frame's other children either way.
    auto* page = qobject_cast<QMdiSubWindow*>(frame_->searchPage()->parentWidget());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mdiArea()->activeSubWindow(), page);
    EXPECT_EQ(page->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), page);
}

namespace {

// Two QSOs that no ADIF export may write ("CQ" is no station's callsign)
// among whole ones.
const test::SeedQso kTwoUnexportable[] = {
    {"DL1ABC", "2024-01-01", "1200", 14.0, "SSB", ""}, {"CQ", "2024-01-01", "1201", 14.0, "SSB", ""},
    {"G3ABC", "2024-01-01", "1202", 7.0, "CW", ""},    {"CQ", "2024-01-01", "1203", 7.0, "CW", ""},
};

} // namespace

// File > Export > LOG > ADIF - Full of a log with two QSOs it cannot write:
// the window grows to show its list of them, downward where the frame's area
// has room below it, so it covers no more of the log page than it did.
TEST_F(WindowPlaces, TheExportWindowGrowsDownwardForItsSkippedList)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kTwoUnexportable));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuexportLOGADIF"));
    QMdiSubWindow* sub = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sub = openSub(frame_->mdiArea(), "frmADIFExport")) != nullptr; }, 10000));
    QTest::qWait(300);
    const QRect before = sub->geometry();
    auto* page = qobject_cast<QMdiSubWindow*>(frame_->pageForm()->parentWidget());
    ASSERT_NE(page, nullptr);
    const QRect log = page->geometry();
    auto* exportButton = sub->widget()->findChild<QPushButton*>(QStringLiteral("Command2"));
    ASSERT_NE(exportButton, nullptr);
    const size_t messages = prompter_->shown().size();
    xClick(exportButton, exportButton->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter_->shown().size() > messages; }, 30000)) << "the export said nothing";
    auto* list = sub->widget()->findChild<QListWidget*>(QStringLiteral("lstSkipped"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible() && list->count() == 2; }, 10000))
        << list->count() << " listed; " << prompter_->shown().back().text.toStdString();
    QTest::qWait(300);
    const QRect after = sub->geometry();
    const QRect area = frame_->mdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(after)) << text(after).toStdString() << " in " << text(area).toStdString();
    EXPECT_GE(list->height(), list->sizeHintForRow(0) * 2) << "the list shows not both QSOs";
    // Grown downward where there is room below: its top stays.
    if (before.top() + after.height() <= area.bottom() + 1)
        EXPECT_EQ(after.top(), before.top()) << "grew upward to " << text(after).toStdString() << " from " << text(before).toStdString();
    // Where the area has room below the log page for the window at its least,
    // it stays off the log page's rows.
    const int least = std::max(before.height(), sub->minimumSizeHint().height());
    if (!before.intersects(log) && area.bottom() - log.bottom() >= least)
        EXPECT_FALSE(after.intersects(log)) << "at " << text(after).toStdString() << " over the log page at " << text(log).toStdString()
                                            << ", " << least << " px high at least, from " << text(before).toStdString();
}

namespace {
// A log whose stored rows the rule refuses in two ways: a start time that is
// no time and a frequency in no band.
const test::SeedQso kTwoNotWhole[] = {
    {"DL1ABC", "2024-01-01", "1200", 14.0, "SSB", ""},
    {"G3ABC", "2024-01-01", "2460", 7.0, "CW", ""},
    {"F5ABC", "2024-01-01", "1202", 20.0, "CW", ""},
    {"OK1ABC", "2024-01-01", "1203", 7.0, "CW", ""},
};

// A label's text, as the label wraps it (or not), fits inside the label.
bool shownWhole(const QLabel* label)
{
    const QFontMetrics fm(label->font());
    const QRect need = label->wordWrap()
        ? fm.boundingRect(QRect(0, 0, label->contentsRect().width(), 100000), Qt::TextWordWrap, label->text())
        : fm.boundingRect(label->text());
    return label->isVisible() && need.width() <= label->contentsRect().width()
        && need.height() <= label->contentsRect().height();
}

} // namespace

// File > Export > LOG > Text of a log with two QSOs that are not whole: the
// done line says so whole inside the window, and the record-range boxes keep
// the width they had before the export.
TEST_F(WindowPlaces, TheTextExportsDoneLineShowsWholeAndItsBoxesKeepTheirWidth)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kTwoNotWhole));
    QMdiSubWindow* sub = nullptr;
    ASSERT_NO_FATAL_FAILURE(openExport("mnuExportLOGtext", "ExportForm", sub));
    QWidget* form = sub->widget();
    auto* low = form->findChild<QLineEdit*>(QStringLiteral("LowNumber"));
    auto* high = form->findChild<QLineEdit*>(QStringLiteral("HighNumber"));
    auto* done = form->findChild<QLabel*>(QStringLiteral("DoneLabel"));
    ASSERT_TRUE(low && high && done);
    const int lowWidth = low->width(), highWidth = high->width();
    ASSERT_NO_FATAL_FAILURE(exportAndWaitForItsMessage(form->findChild<QPushButton*>(QStringLiteral("cmdExport"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done->text().contains(QLatin1String("2 QSO(s) not whole")); }, 10000))
        << done->text().toStdString();
    QTest::qWait(300);
    EXPECT_TRUE(shownWhole(done)) << "\"" << done->text().toStdString() << "\" in " << text(done->contentsRect()).toStdString();
    EXPECT_EQ(low->width(), lowWidth);
    EXPECT_EQ(high->width(), highWidth);
    expectInsideTheArea(sub);
}

// File > Export > LOG > Cabrillo of the same log: what the export did (the
// file and the QSOs left out) shows whole in the window, and the window's
// title stays one its title bar shows whole.
TEST_F(WindowPlaces, TheCabrilloExportSaysWholeWhatItDid)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kTwoNotWhole));
    QMdiSubWindow* sub = nullptr;
    ASSERT_NO_FATAL_FAILURE(openExport("mnuCabrilloexport", "frmCabrilloExport", sub));
    QWidget* form = sub->widget();
    auto* toolbar = form->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(toolbar, nullptr);
    QWidget* write = nullptr;
    for (QAction* a : toolbar->actions())
        if (a->objectName() == QLatin1String("Toolbar1_Button4"))
            write = toolbar->widgetForAction(a);
    ASSERT_NO_FATAL_FAILURE(exportAndWaitForItsMessage(write));
    auto* done = form->findChild<QLabel*>(QStringLiteral("lblDone"));
    ASSERT_NE(done, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done->isVisible() && done->text().startsWith(QLatin1String("DONE")); }, 10000))
        << done->text().toStdString();
    QTest::qWait(300);
    EXPECT_TRUE(done->text().contains(QLatin1String("2 QSO(s) not whole, not exported"))) << done->text().toStdString();
    EXPECT_TRUE(done->text().contains(QLatin1String("File:"))) << done->text().toStdString();
    EXPECT_TRUE(shownWhole(done)) << "\"" << done->text().toStdString() << "\" in " << text(done->contentsRect()).toStdString();
    EXPECT_EQ(test::mdiTitleShortBy(sub), 0) << "the title \"" << sub->windowTitle().toStdString() << "\" is cut in a "
                                             << sub->width() << " px wide frame";
    expectInsideTheArea(sub);
}

// File > Export > LOG > ADIF for Club Log of that log: each skipped QSO's line
// in the list shows the rule's words whole.
TEST_F(WindowPlaces, TheClubLogExportsSkippedListShowsEachReasonWhole)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kTwoNotWhole));
    QMdiSubWindow* sub = nullptr;
    ASSERT_NO_FATAL_FAILURE(openExport("mnuExportADIFClubLog", "EXP_ADIF", sub));
    QWidget* form = sub->widget();
    auto* exportButton = form->findChild<QPushButton*>(QStringLiteral("Command2"));
    ASSERT_NE(exportButton, nullptr);
    prompter_->answer(QMessageBox::Ok);
    xClick(exportButton, exportButton->rect().center());
    auto* list = form->findChild<QListWidget*>(QStringLiteral("lstBadQSO"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible() && list->count() >= 2; }, 30000)) << list->count() << " listed";
    QTest::qWait(500);
    const QFontMetrics fm(list->font());
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        list->scrollToItem(item);
        const QRect shown = list->visualItemRect(item);
        const QRect need = fm.boundingRect(QRect(0, 0, shown.width(), 100000), Qt::TextWordWrap, item->text());
        EXPECT_LE(shown.right(), list->viewport()->width()) << item->text().toStdString();
        EXPECT_LE(need.width(), shown.width()) << item->text().toStdString();
        EXPECT_LE(need.height(), shown.height()) << item->text().toStdString() << " in " << text(shown).toStdString();
    }
}

// The keyer with no port mapped (its port panel open over the frame) and the
// amplifier window open, then Options > Logging interface > UDP Test Window:
// the operator can take the UDP test window by its title bar. Where they hide
// it in the frame's area (1280x800), it comes up over them as a window of its
// own, whole, and a click on its title bar (through the X server) brings it
// in front of the keyer again.
TEST_F(WindowPlaces, TheUdpTestWindowComesUpWholeOverTheKeyerAndTheAmplifier)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kOneQso));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWinkey"));
    ASSERT_TRUE(standingStill("frmWinkey").isValid()) << "the keyer is not framed";
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuAmpControl"));
    ASSERT_TRUE(standingStill("frmAmpControl").isValid()) << "the amplifier window is not framed";
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuUDPTestWindow"));
    // Where it stands once it has come up (a child of the area, or a window).
    QWidget* udp = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == QLatin1String("frmUDP") && w->isVisible())
                    udp = w;
            return udp != nullptr;
        },
        20000));
    if (udp->isWindow())
        ASSERT_TRUE(standingStill("frmUDP").isValid()) << "the UDP test window is not framed";
    // Whole on the screen and over every window of the program it meets: a
    // child of the frame's area lies under all the frame's windows of their own.
    const auto outerOfUdp = [&] {
        return udp->isWindow() ? test::desktop::outerGeometry(udp)
                               : QRect(udp->parentWidget()->mapToGlobal(QPoint(0, 0)), udp->parentWidget()->size());
    };
    const auto coveredBy = [&] {
        QStringList over;
        const QList<quint64> order = stacking();
        const QRect mine = outerOfUdp();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != udp && w != frame_.data() && w->isVisible() && !w->isMinimized() && w->windowType() != Qt::Popup
                && (!udp->isWindow() || order.indexOf(quint64(w->winId())) > order.indexOf(quint64(udp->winId())))
                && test::desktop::outerGeometry(w).intersects(mine))
                over << w->objectName();
        return over;
    };
    // Its title bar, as the window manager or the frame's area draws it.
    const auto titleCoveredBy = [&] {
        QStringList over;
        const QRect mine = outerOfUdp();
        const int height = udp->isWindow() ? test::desktop::frameExtents(udp).top()
                                           : udp->parentWidget()->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const QRect title(mine.topLeft(), QSize(mine.width(), height));
        const QList<quint64> order = stacking();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != udp && w != frame_.data() && w->isVisible() && !w->isMinimized() && w->windowType() != Qt::Popup
                && (!udp->isWindow() || order.indexOf(quint64(w->winId())) > order.indexOf(quint64(udp->winId())))) {
                const QRect i = test::desktop::outerGeometry(w).intersected(title);
                if (i.isValid() && 2 * i.width() > title.width())
                    over << w->objectName();
            }
        return over;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return titleCoveredBy().isEmpty(); }, 20000))
        << "its title bar is under " << titleCoveredBy().join(QStringLiteral(", ")).toStdString();
    if (!udp->isWindow())
        return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return coveredBy().isEmpty(); }, 20000))
        << "covered by " << coveredBy().join(QStringLiteral(", ")).toStdString();
    expectOnScreen(udp);
    // The keyer clicked (its title bar), then the UDP test window's title bar:
    // it comes in front again.
    QWidget* keyer = floating("frmWinkey");
    ASSERT_NE(keyer, nullptr);
    const QRect keyerOuter = test::desktop::outerGeometry(keyer);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(keyerOuter.right() - 60),
                                                  QString::number(keyerOuter.top() + test::desktop::frameExtents(keyer).top() / 2),
                                                  QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !coveredBy().isEmpty(); }, 20000)) << "a click on the keyer's title left it under";
    // Where its title bar shows beside the keyer, as the operator sees it.
    const QRect udpOuter = outerOfUdp();
    const int titleY = udpOuter.top() + test::desktop::frameExtents(udp).top() / 2;
    int titleX = -1;
    for (int x = udpOuter.left() + 30; x < udpOuter.right() - 90 && titleX < 0; x += 10) {
        bool hidden = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != udp && w != frame_.data() && w->isVisible() && test::desktop::outerGeometry(w).contains(QPoint(x, titleY)))
                hidden = true;
        if (!hidden)
            titleX = x;
    }
    ASSERT_GE(titleX, 0) << "no part of its title bar at " << text(udpOuter).toStdString() << " shows";
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(titleX), QString::number(titleY),
                                                  QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return coveredBy().isEmpty(); }, 20000))
        << "a click on its title left it under " << coveredBy().join(QStringLiteral(", ")).toStdString();
}

namespace {

// A command of xdotool's, its steps in one run (a press, moves, a release).
void xdotool(const QStringList& steps)
{
    QProcess::execute(QStringLiteral("xdotool"), steps);
    QTest::qWait(300);
}

} // namespace

// A program folder whose frame was left maximised over the operator's normal
// measures (100,60 1000x600 px): the window manager's maximise toggle (a
// double click on the frame's title bar, through the X server) gives the
// frame those measures, wholly on the screen; the operator drags it by its
// title bar, and File > Exit stores the place it was dragged to, its normal
// size and the normal state.
TEST_F(WindowPlaces, TheFrameLeftMaximisedComesBackToItsStoredNormalMeasures)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    QRect maximised;
    ASSERT_NO_FATAL_FAILURE(startMaximisedOver("15000", "9000", &maximised));
    const QRect screen = frame_->screen()->availableGeometry();
    QRect normal;
    ASSERT_NO_FATAL_FAILURE(unmaximiseByTitleBar(maximised, &normal));
    EXPECT_EQ(normal, QRect(100, 60, 1000, 600)) << "the normal frame at " << text(normal).toStdString();
    ASSERT_TRUE(screen.contains(normal)) << text(normal).toStdString() << " is not wholly on " << text(screen).toStdString();

    // Dragged by its title bar 40 px right and 30 px down.
    const int titleY = normal.top() + test::desktop::frameExtents(frame_).top() / 2;
    const int x = normal.center().x();
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(titleY), QStringLiteral("mousedown"),
             QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousemove"),
             QString::number(x + 20), QString::number(titleY + 15), QStringLiteral("sleep"), QStringLiteral("0.2"),
             QStringLiteral("mousemove"), QString::number(x + 40), QString::number(titleY + 30), QStringLiteral("sleep"),
             QStringLiteral("0.2"), QStringLiteral("mouseup"), QStringLiteral("1")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::desktop::outerGeometry(frame_).topLeft() != normal.topLeft(); }, 20000))
        << "a drag by its title bar left the frame at " << text(normal).toStdString();
    const QRect dragged = frameStandingStill(frame_, false);
    EXPECT_EQ(dragged, QRect(140, 90, 1000, 600)) << "dragged to " << text(dragged).toStdString();

    quit();
    EXPECT_EQ(ini(QStringLiteral("LOGPAGEVIEW"), QStringLiteral("appWindow")), QStringLiteral("0"));
    EXPECT_EQ(ini(QStringLiteral("LOGPAGEVIEW"), QStringLiteral("appLeft")), QStringLiteral("2100"));
    EXPECT_EQ(ini(QStringLiteral("LOGPAGEVIEW"), QStringLiteral("appTop")), QStringLiteral("1350"));
    EXPECT_EQ(ini(QStringLiteral("LOGPAGEVIEW"), QStringLiteral("appWidth")), QStringLiteral("15000"));
    EXPECT_EQ(ini(QStringLiteral("LOGPAGEVIEW"), QStringLiteral("appHeight")), QStringLiteral("9000"));
}

// The frame of the start above, maximised over those stored measures: Window,
// Show Missing Windows chosen with the mouse and answered Yes brings every
// window inside the frame and leaves the frame as it was, maximised for the
// window manager and over the whole screen; the title bar's double click
// still gives it the stored normal measures.
TEST_F(WindowPlaces, ShowMissingWindowsLeavesAMaximisedFrameMaximised)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    QRect maximised;
    ASSERT_NO_FATAL_FAILURE(startMaximisedOver("15000", "9000", &maximised));
    ASSERT_TRUE(test::desktop::maximisedByTheWindowManager(frame_));
    ASSERT_NO_FATAL_FAILURE(activate());

    prompter_->answer(QMessageBox::Yes);   // "Do You wish to restore ALL OPEN Windows?"
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWindowsLost"));
    // The frame as the window manager leaves it, once it has stood still a while.
    QRect after;
    bool wasMaximised = true;
    QElapsedTimer still;
    still.start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QRect outer = test::desktop::outerGeometry(frame_);
            if (outer != after || frame_->isMaximized() != wasMaximised) {
                after = outer;
                wasMaximised = frame_->isMaximized();
                still.restart();
            }
            return still.elapsed() > 2500;
        },
        60000));
    EXPECT_TRUE(test::desktop::maximisedByTheWindowManager(frame_)) << "the window manager took it out of its maximised state";
    EXPECT_TRUE(frame_->isMaximized());
    EXPECT_EQ(after, maximised) << "the frame at " << text(after).toStdString() << ", maximised it stood at "
                                << text(maximised).toStdString();
    const QRect area = frame_->mdiArea()->viewport()->rect();
    EXPECT_EQ(form()->parentWidget()->pos(), QPoint(0, 0));
    for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList()) {
        if (sub->isVisible() && sub->widget()) {
            EXPECT_TRUE(area.contains(sub->geometry()))
                << sub->widget()->objectName().toStdString() << " at " << text(sub->geometry()).toStdString() << " in "
                << text(area).toStdString();
        }
    }

    // The window manager's toggle still gives the stored normal measures.
    const QRect screen = frame_->screen()->availableGeometry();
    const QMargins extents = test::desktop::frameExtents(frame_);
    const QPoint title(maximised.center().x(), std::max(screen.top(), maximised.top()) + extents.top() / 2);
    xdotool({QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y()), QStringLiteral("click"),
             QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    const QRect normal = frameStandingStill(frame_, false);
    ASSERT_TRUE(normal.isValid()) << "the double click on the title bar left the frame maximised";
    EXPECT_EQ(normal, QRect(100, 60, 1000, 600)) << "the normal frame at " << text(normal).toStdString();
}

namespace {

// Five QSOs with Germany: three on 20 m, two on 40 m.
const test::SeedQso kFiveWithGermany[] = {
    {"DL1ABC", "2024-01-01", "1200", 14.0, "SSB", ""}, {"DL2ABC", "2024-01-02", "1210", 14.0, "CW", ""},
    {"DL3ABC", "2024-01-03", "1220", 14.0, "SSB", ""}, {"DL4ABC", "2024-01-04", "1230", 7.0, "CW", ""},
    {"DL5ABC", "2024-01-05", "1240", 7.0, "SSB", ""},
};

} // namespace

// Reports > LOG DXCC Band Report, Current pressed through the X server: the
// report stays where it stood, off the frame's menu bar and toolbar. Germany's
// 20 m cell clicked, then Germany double-clicked: the search page lists 3,
// then 5 QSOs, and the report, once no double click can follow, stands clear
// of the page's caption and its Callsign, Date and STime columns at either
// screen size, whole on the screen and off the frame's bars: the operator sees
// what was found without moving a window. The country chart that double click
// opens stands clear of them too, and of the entry window's boxes.
TEST_F(WindowPlaces, TheDxccBandReportLeavesItsListInSightAtEitherScreenSize)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kFiveWithGermany));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXCCBandDisplay"));
    auto* report = qobject_cast<BandReportWindow*>(shownFloating("frmDXCCBandDisplay"));
    ASSERT_NE(report, nullptr);
    const QRect opened = standingStill("frmDXCCBandDisplay");
    ASSERT_TRUE(opened.isValid()) << "the report is not framed";
    QList<QRect> bars;
    for (const QWidget* bar : frame_->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (bar->isVisible())
            bars << QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    bars << QRect(frame_->menuBar()->mapToGlobal(QPoint(0, 0)), frame_->menuBar()->size());
    const auto overBars = [&](const QRect& outer) {
        return std::any_of(bars.begin(), bars.end(), [&](const QRect& b) { return outer.intersects(b); });
    };
    EXPECT_FALSE(overBars(opened)) << "opened over the frame's bars at " << text(opened).toStdString();

    QWidget* current = report->findChild<QToolBar*>(QStringLiteral("Toolbar1"))
                           ->widgetForAction(report->findChild<QAction*>(QStringLiteral("Toolbar1_Button1")));
    ASSERT_NE(current, nullptr);
    xClick(current, current->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return report->windowTitle() == QLatin1String("Report Generated"); }, 30000))
        << report->windowTitle().toStdString();
    const QRect generated = standingStill("frmDXCCBandDisplay");
    EXPECT_EQ(generated, opened) << "Current moved the report from " << text(opened).toStdString() << " to "
                                 << text(generated).toStdString();

    QStandardItemModel* m = report->gridModel();
    const int row = report->rowOfKey(QStringLiteral("230"));
    int column = -1;
    for (int c = 4; c < m->columnCount(); ++c)
        if (m->horizontalHeaderItem(c)->text() == QLatin1String("20m"))
            column = c;
    ASSERT_GT(row, 1);
    ASSERT_GT(column, 3);
    QTableView* grid = report->MSFlexGrid1();
    grid->scrollTo(m->index(row, column));
    QTest::qWait(200);
    QTableView* found = frame_->searchPage()->SearchGrid();
    xClick(grid->viewport(), grid->visualRect(m->index(row, column)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return found->model() && found->model()->rowCount() == 3; }, 20000))
        << "the 20 m cell listed not its three QSOs";
    // Germany's name, double-clicked where the report stands now.
    const QPoint name = grid->viewport()->mapToGlobal(grid->visualRect(m->index(row, 1)).center());
    xdotool({QStringLiteral("mousemove"), QString::number(name.x()), QString::number(name.y()), QStringLiteral("click"),
             QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return found->model() && found->model()->rowCount() == 5; }, 20000))
        << "a double click on Germany listed not its five QSOs";

    // The report, once it stands still after the double click could come.
    QTest::qWait(QApplication::doubleClickInterval());
    const QRect outer = standingStill("frmDXCCBandDisplay");
    ASSERT_TRUE(outer.isValid());
    QRect head;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(head = searchPageHead()).intersects(outer); }, 10000))
        << "the report at " << text(outer).toStdString() << " covers the search page's caption and first columns at "
        << text(head).toStdString();
    EXPECT_TRUE(frame_->screen()->availableGeometry().contains(outer)) << text(outer).toStdString();
    EXPECT_FALSE(overBars(outer)) << "over the frame's bars at " << text(outer).toStdString();

    // The country chart the double click opened: once it stands still, clear
    // of the same caption and columns and of the entry window's boxes, whole
    // inside the frame's area, no smaller than its least size.
    QWidget* chart = shownFloating("frmDXCCGraph");
    ASSERT_NE(chart, nullptr) << "the double click opened no country chart";
    const QRect boxes = entryBoxes();
    ASSERT_TRUE(boxes.isValid());
    QRect charted;
    (void)QTest::qWaitFor(
        [&] {
            charted = standingStill("frmDXCCGraph");
            head = searchPageHead();
            return charted.isValid() && !charted.intersects(head) && !charted.intersects(boxes);
        },
        20000);
    ASSERT_TRUE(charted.isValid()) << "the country chart is not framed";
    EXPECT_FALSE(charted.intersects(head)) << "the chart at " << text(charted).toStdString()
                                           << " covers the search page's caption and first columns at "
                                           << text(head).toStdString();
    EXPECT_FALSE(charted.intersects(boxes)) << "the chart at " << text(charted).toStdString()
                                            << " covers the entry window's boxes at " << text(boxes).toStdString();
    const QWidget* client = frame_->mdiArea();
    const QRect area(client->mapToGlobal(QPoint(0, 0)), client->size());
    EXPECT_TRUE(area.contains(charted)) << text(charted).toStdString() << " outside the frame's area " << text(area).toStdString();
    EXPECT_GE(chart->width(), chart->minimumSizeHint().width());
    EXPECT_GE(chart->height(), chart->minimumSizeHint().height());
}

// DX Cluster's first window, then its Band View button clicked through the X
// server: the band view opens beside the entry window's QSO boxes (Callsign,
// Date...), not over them, where the frame's area has room for it there.
TEST_F(WindowPlaces, TheClustersBandViewOpensClearOfTheEntryBoxes)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kOneQso));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXClusterOpen"));
    ClusterWindow* cluster = ClusterSession::instance().clusterOne;
    ASSERT_NE(cluster, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cluster->isVisible(); }, 20000));
    ASSERT_EQ(openBandMatrix(), nullptr);
    QAction* bandView = cluster->findChild<QAction*>(QStringLiteral("Toolbar1_Button10"));
    ASSERT_NE(bandView, nullptr);
    auto* bar = cluster->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    QWidget* button = bar->widgetForAction(bandView);
    ASSERT_TRUE(button && button->isVisible()) << "Band View is not on the cluster window's toolbar";
    const QRect boxes = entryBoxes();
    ASSERT_TRUE(boxes.isValid()) << "the entry window's boxes are not shown";
    xClick(button, button->rect().center());
    BandMatrixWindow* view = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (view = openBandMatrix()) && view->isVisible(); }, 20000)) << "no band view";
    auto* sub = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    ASSERT_NE(sub, nullptr);
    QTest::qWait(300);
    const QRect placed(sub->mapToGlobal(QPoint(0, 0)), sub->size());
    const QRect area(frame_->mdiArea()->viewport()->mapToGlobal(QPoint(0, 0)), frame_->mdiArea()->viewport()->size());
    ASSERT_TRUE(area.right() - boxes.right() >= sub->width() || boxes.left() - area.left() >= sub->width())
        << "no room beside the boxes " << text(boxes).toStdString() << " for " << text(placed).toStdString();
    EXPECT_FALSE(placed.intersects(boxes)) << "the band view at " << text(placed).toStdString()
                                           << " covers the entry window's boxes at " << text(boxes).toStdString();
    EXPECT_TRUE(area.contains(placed)) << text(placed).toStdString() << " outside the area " << text(area).toStdString();
}

namespace {

// The log page's caption and its columns up to Mode (Callsign, Date, STime,
// ETime, Band, Mode), as the X server has them.
QRect logPageHead(const PageForm* page)
{
    const QWidget* sub = page->parentWidget();
    const QRect r(sub->mapToGlobal(QPoint(0, 0)), sub->size());
    const QTableView* grid = page->PageGrid();
    const QHeaderView* header = grid->horizontalHeader();
    int right = -1;
    for (int c = 0; grid->model() && c < grid->model()->columnCount(); ++c)
        if (!header->isSectionHidden(c) && grid->model()->headerData(c, Qt::Horizontal).toString().trimmed() == QLatin1String("Mode"))
            right = grid->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(c) + header->sectionSize(c), 0)).x();
    return right < 0 ? QRect() : QRect(r.topLeft(), QPoint(std::min(right, r.right()), r.bottom()));
}

} // namespace

// The map enabled from its menu, and opened again by the next start: beside
// the entry window's boxes, it leaves the log page's caption and its columns
// up to Mode in sight, and hides none of the search page, where the frame's
// area has room for it so (both screen sizes have).
TEST_F(WindowPlaces, TheMapLeavesTheLogPagesFirstColumnsAndTheSearchPageInSight)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kOneQso));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuMapDynamicEnable"));
    for (const char* when : {"enabled from the menu", "opened by the next start"}) {
        SCOPED_TRACE(when);
        const QRect outer = standingStill("frmMapDynamic");
        ASSERT_TRUE(outer.isValid()) << "the map is not framed";
        const QRect boxes = entryBoxes();
        ASSERT_TRUE(boxes.isValid());
        const QRect head = logPageHead(frame_->pageForm());
        ASSERT_TRUE(head.isValid()) << "the log page shows no Mode column";
        const QWidget* searchSub = frame_->searchPage()->parentWidget();
        const QRect search(searchSub->mapToGlobal(QPoint(0, 0)), searchSub->size());
        EXPECT_FALSE(outer.intersects(boxes)) << "the map at " << text(outer).toStdString() << " covers the boxes at "
                                              << text(boxes).toStdString();
        EXPECT_FALSE(outer.intersects(head)) << "the map at " << text(outer).toStdString()
                                             << " covers the log page's columns up to Mode at " << text(head).toStdString();
        EXPECT_FALSE(outer.intersects(search)) << "the map at " << text(outer).toStdString() << " covers the search page at "
                                               << text(search).toStdString();
        if (QLatin1String(when) == QLatin1String("enabled from the menu")) {
            quit();
            ASSERT_TRUE(start());
        }
    }
}

// The DXCC band report open over the frame, then Database > Grid Locator >
// View: the grid window's title bar and its Find QSO and Grid/List buttons
// come up clear of the report. The report then closed (Alt+F4 to the window
// manager): the grid window, which the operator opened last, stays in front
// of the entry window with its buttons in sight.
TEST_F(WindowPlaces, TheGridLocatorWindowStaysInSightBesideAndAfterTheBandReport)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kOneQso));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXCCBandDisplay"));
    const QRect report = standingStill("frmDXCCBandDisplay");
    ASSERT_TRUE(report.isValid()) << "the report is not framed";
    QWidget* reportWindow = floating("frmDXCCBandDisplay");
    ASSERT_NE(reportWindow, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuLocatorEdit"));
    // Where it came up: a child of the frame's area, or a window of its own
    // over the report where the area leaves it no room beside it.
    QWidget* grid = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == QLatin1String("frmVHF") && w->isVisible())
                    grid = w;
            return grid != nullptr;
        },
        20000))
        << "no grid locator window";
    if (grid->isWindow())
        ASSERT_TRUE(standingStill("frmVHF").isValid()) << "the grid locator window is not framed";
    QList<QWidget*> parts{grid};
    for (const char* name : {"Toolbar1_Button2", "Toolbar1_Button4"}) {
        auto* a = grid->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        QWidget* b = grid->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->widgetForAction(a);
        ASSERT_TRUE(b && b->isVisible()) << name << " is not on the grid window's toolbar";
        parts << b;
    }
    // The child's frame in the area, none once it stands as a window of its own.
    const auto sub = [&] { return qobject_cast<QMdiSubWindow*>(grid->parentWidget()); };
    // Its title bar (the child's frame's, or the window manager's) and buttons.
    const auto onScreen = [&](QWidget* w) {
        if (w != grid)
            return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (QMdiSubWindow* s = sub())
            return QRect(s->mapToGlobal(QPoint(0, 0)),
                         QSize(s->width(), s->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, s)));
        const QRect outer = test::desktop::outerGeometry(grid);
        return QRect(outer.topLeft(), QSize(outer.width(), test::desktop::frameExtents(grid).top()));
    };
    const auto name = [&](QWidget* w) {
        return w == grid ? std::string("its title bar") : w->toolTip().toStdString();
    };
    const auto underTheReport = [&] {
        std::string out;
        for (QWidget* w : parts)
            if (onScreen(w).intersects(report) && (sub() || !above(grid, reportWindow)))
                out += name(w) + " at " + text(onScreen(w)).toStdString() + "; ";
        return out;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return underTheReport().empty(); }, 10000))
        << underTheReport() << "under the report at " << text(report).toStdString();

    // The report closed by the window manager, as the operator closes it.
    QPointer<QWidget> closing(reportWindow);
    xClick(reportWindow, QPoint(reportWindow->width() / 2, -test::desktop::frameExtents(reportWindow).top() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == reportWindow; }, 20000))
        << "a click on its title bar did not activate the report";
    xKey("alt+F4");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closing || !closing->isVisible(); }, 20000)) << "the report stayed open";
    QTest::qWait(300);
    if (!sub())
        return;
    // The grid window the active child, and whatever child stands on top at
    // its title bar and at each of its buttons the grid window.
    const auto hiddenBy = [&] {
        std::string out;
        if (frame_->mdiArea()->activeSubWindow() != sub())
            out += "the active child is another; ";
        const QList<QMdiSubWindow*> order = frame_->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        for (QWidget* w : parts) {
            const QPoint at = onScreen(w).center();
            QMdiSubWindow* top = nullptr;
            for (QMdiSubWindow* s : order)
                if (s->isVisible() && QRect(s->mapToGlobal(QPoint(0, 0)), s->size()).contains(at))
                    top = s;
            if (top != sub())
                out += name(w) + " is under "
                       + (top && top->widget() ? top->widget()->objectName().toStdString() : std::string("nothing")) + "; ";
        }
        return out;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return hiddenBy().empty(); }, 10000)) << hiddenBy();
}

// The keyer (its port panel open) and the amplifier window open, then the UDP
// test window, which comes up over them at 1280x800, then Options > Logging
// interface > DDE Items Window: the DDE window comes up over the UDP test
// window, never under it, whatever it is (a child of the frame's area or a
// window of its own).
TEST_F(WindowPlaces, TheDdeWindowComesUpOverTheUdpTestWindowOpenedBeforeIt)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kOneQso));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWinkey"));
    ASSERT_TRUE(standingStill("frmWinkey").isValid()) << "the keyer is not framed";
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuAmpControl"));
    ASSERT_TRUE(standingStill("frmAmpControl").isValid()) << "the amplifier window is not framed";
    const auto shown = [](const char* name) {
        QWidget* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QWidget* w : QApplication::allWidgets())
                    if (w->objectName() == QLatin1String(name) && w->isVisible())
                        found = w;
                return found != nullptr;
            },
            20000);
        return found;
    };
    // Where a window stands on the screen, its frame included.
    const auto outerOf = [](QWidget* w) {
        return w->isWindow() ? test::desktop::outerGeometry(w)
                             : QRect(w->parentWidget()->mapToGlobal(QPoint(0, 0)), w->parentWidget()->size());
    };
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuUDPTestWindow"));
    QWidget* udp = shown("frmUDP");
    ASSERT_NE(udp, nullptr) << "no UDP test window";
    if (udp->isWindow())
        ASSERT_TRUE(standingStill("frmUDP").isValid()) << "the UDP test window is not framed";
    QTest::qWait(500);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDDEItemsWindow"));
    QWidget* dde = shown("frmDDE");
    ASSERT_NE(dde, nullptr) << "no DDE window";
    if (dde->isWindow())
        ASSERT_TRUE(standingStill("frmDDE").isValid()) << "the DDE window is not framed";
    QTest::qWait(500);
    // Under the UDP test window: a child of the area beneath it where they
    // meet, or a window of its own stacked below it.
    const auto under = [&] {
        if (!outerOf(dde).intersects(outerOf(udp)))
            return false;
        if (!dde->isWindow())
            return udp->isWindow();
        if (!udp->isWindow())
            return false;
        return above(udp, dde);
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !under(); }, 10000))
        << "the DDE window at " << text(outerOf(dde)).toStdString() << (dde->isWindow() ? " (a window)" : " (a child)")
        << " is under the UDP test window at " << text(outerOf(udp)).toStdString()
        << (udp->isWindow() ? " (a window)" : " (a child)");
}

// The keyer and the amplifier window open, the UDP test window over them as a
// window of its own, then Tools > QSLCard Designer: the designer, which the
// UDP test window would cover, comes up over it as a window of its own. Closed
// as the operator closes it, it takes its Toolbox with it and the program runs
// on; chosen again, it opens one designer.
TEST_F(WindowPlaces, TheCardDesignerThatCameUpOverTheUdpTestWindowClosesWithItsToolbox)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kOneQso));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWinkey"));
    ASSERT_TRUE(standingStill("frmWinkey").isValid()) << "the keyer is not framed";
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuAmpControl"));
    ASSERT_TRUE(standingStill("frmAmpControl").isValid()) << "the amplifier window is not framed";
    const auto named = [](const char* name) {
        QList<QWidget*> found;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                found << w;
        return found;
    };
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuUDPTestWindow"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !named("frmUDP").isEmpty(); }, 20000)) << "no UDP test window";
    if (named("frmUDP").first()->isWindow())
        ASSERT_TRUE(standingStill("frmUDP").isValid()) << "the UDP test window is not framed";
    QTest::qWait(500);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuToolsCarddesigner"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named("frmCardDesign").size() == 1 && named("frmToolbox").size() == 1; }, 20000))
        << "no designer with its Toolbox";
    QPointer<QWidget> card = named("frmCardDesign").first();
    QTest::qWait(500);
    // Closed as the operator closes it: by the window manager (Alt+F4) as a
    // window of its own, by its frame's close button as a child.
    if (card->isWindow()) {
        ASSERT_TRUE(standingStill("frmCardDesign").isValid());
        xClick(card, QPoint(card->width() / 2, -test::desktop::frameExtents(card).top() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == card; }, 20000))
            << "a click on its title bar did not activate the designer";
        xKey("alt+F4");
    } else {
        // A loaded machine can still be placing the child as the click
        // comes: the operator clicks its close button again.
        for (int click = 0; click < 3 && card && card->isVisible(); ++click) {
            ASSERT_NO_FATAL_FAILURE(test::clickMdiCloseButton(card));
            (void)QTest::qWaitFor([&] { return !card || !card->isVisible(); }, 5000);
        }
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return named("frmCardDesign").isEmpty() && named("frmToolbox").isEmpty(); }, 20000))
        << named("frmCardDesign").size() << " designer(s) and " << named("frmToolbox").size()
        << " Toolbox(es) stayed open";
    ASSERT_TRUE(frame_ && frame_->isVisible());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuToolsCarddesigner"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !named("frmCardDesign").isEmpty(); }, 20000)) << "no designer the second time";
    QTest::qWait(500);
    EXPECT_EQ(named("frmCardDesign").size(), 1);
    EXPECT_EQ(named("frmToolbox").size(), 1);
}

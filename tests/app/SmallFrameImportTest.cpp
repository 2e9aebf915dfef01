// The import window in a frame the operator has un-maximised to a laptop's
// normal size (openbox under Xvfb at 1280x800, see CMakeLists.txt): it opens
// inside the frame's area with its file box and IMPORT button in sight.
#include "FloatingWindowsFixture.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

using namespace qv;
using namespace qv::test::floating;

namespace {

QString text(const QRect& r) { return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// A control's rectangle in the frame's area (its viewport's co-ordinates).
QRect inArea(const QWidget* area, const QWidget* w) { return QRect(w->mapTo(area, QPoint(0, 0)), w->size()); }

class SmallFrame : public FloatingWindows {};

} // namespace

// The frame left maximised over the normal measures a tester's laptop gave it
// (100,60 1145x642 px), un-maximised by a double click on its title bar
// through the X server; File > Import chosen by mouse. The import window lies
// inside the frame's area, and its file box, progress bar and IMPORT button
// are inside the area and wholly shown (none clipped by the window or the
// area, none under the frame's status bar).
TEST_F(SmallFrame, TheImportWindowShowsItsFileBoxAndImportButtonInAnUnmaximisedFrame)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    QRect maximised;
    ASSERT_NO_FATAL_FAILURE(startMaximisedOver("17175", "9630", &maximised));
    QRect normal;
    ASSERT_NO_FATAL_FAILURE(unmaximiseByTitleBar(maximised, &normal));
    ASSERT_EQ(normal.size(), QSize(1145, 642)) << "the normal frame at " << text(normal).toStdString();

    ASSERT_NO_FATAL_FAILURE(chooseMenu("Import"));
    QMdiSubWindow* sub = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sub = openSub(frame_->mdiArea(), "frmImport")) && sub->isVisible(); }, 20000))
        << "File > Import opened no import window";
    // Once it has stood still a while in the area.
    QRect now;
    QElapsedTimer still;
    still.start();
    (void)QTest::qWaitFor(
        [&] {
            if (sub->geometry() != now) {
                now = sub->geometry();
                still.restart();
            }
            return still.elapsed() > 1000;
        },
        20000);

    QWidget* area = frame_->mdiArea()->viewport();
    const QRect room = area->rect();
    EXPECT_TRUE(room.contains(sub->geometry())) << "the import window at " << text(sub->geometry()).toStdString()
                                                << " in the frame's area " << text(room).toStdString();
    QWidget* window = sub->widget();
    const QRect statusBar(frame_->statusBar()->mapTo(frame_, QPoint(0, 0)), frame_->statusBar()->size());
    for (const char* name : {"FileInput", "File1", "ProgressBar1", "Command1"}) {
        SCOPED_TRACE(name);
        auto* w = window->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(room.contains(inArea(area, w))) << "at " << text(inArea(area, w)).toStdString() << " in the area "
                                                    << text(room).toStdString();
        EXPECT_EQ(w->visibleRegion().boundingRect(), w->rect()) << "shown " << text(w->visibleRegion().boundingRect()).toStdString()
                                                                << " of " << text(w->rect()).toStdString();
        const QRect onFrame(w->mapTo(frame_, QPoint(0, 0)), w->size());
        EXPECT_FALSE(onFrame.intersects(statusBar)) << "under the frame's status bar " << text(statusBar).toStdString();
    }
}

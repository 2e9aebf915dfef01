// Where the frame's windows stand on an operator's desktop (openbox under
// xvfb-run at 1280x800 and 1600x1000, see CMakeLists.txt), as an operator
// drives them with the X server's mouse and keyboard: the windows the start or
// the operator opens stand clear of the entry window's boxes, and a window
// the operator left somewhere stays there while the program works.
#include "FloatingWindowsFixture.h"

#include "entry/EntryBoxesArea.h"
#include "entry/LogForm.h"
#include "platform/Twips.h"

#include <QLineEdit>

using namespace qv;
using namespace qv::test::floating;

namespace {

QString text(const QRect& r) { return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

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

// A window's frame corner set and read back on a desktop with a window
// manager (openbox): the frame stands where it was put, whether the window
// existed on the screen yet or not, and reads back as that corner: a stored
// place comes back unchanged at the next start. Run on its own desktop by
// ctest (FramePlace.UnderOpenbox); skipped elsewhere.
#include "platform/PlaceBeside.h"

#include "support/desktop/Desktop.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace qv {
namespace {

// The corner of the window manager's frame as the X server has it: the
// window's inside where the server put it, less the frame the window manager
// states (Qt's own idea of the window's place lags behind the server's).
QPoint frameCornerOnServer(const QWidget* w)
{
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w->internalWinId())});
    if (!p.waitForFinished(10000))
        return {-1, -1};
    const QString out = QString::fromLatin1(p.readAllStandardOutput());
    static const QRegularExpression x(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)"));
    static const QRegularExpression y(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)"));
    const auto mx = x.match(out);
    const auto my = y.match(out);
    if (!mx.hasMatch() || !my.hasMatch())
        return {-1, -1};
    const QMargins m = test::desktop::frameExtents(w);
    return QPoint(mx.captured(1).toInt() - m.left(), my.captured(1).toInt() - m.top());
}

enum class When { BeforeItExists, ShownNotFramed, Framed };

struct PlaceCase {
    const char* name;
    When when;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class FramePlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FramePlace, TheFrameStandsOnTheCornerGivenAndReadsBackAsIt)
{
    if (!test::desktop::onDesktop())
        GTEST_SKIP() << "needs a desktop with a window manager";
    // The owner framed and moved first, as the program's frame is: a window
    // not framed yet takes its frame's size from it.
    QWidget owner;
    owner.setGeometry(60, 60, 500, 300);
    owner.show();
    ASSERT_TRUE(test::desktop::waitForFrame(&owner));
    owner.move(80, 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.frameGeometry() != owner.geometry(); }, 20000));

    auto* window = new QWidget(&owner, Qt::Window);
    window->setWindowTitle(QStringLiteral("Placed"));
    window->resize(300, 200);
    const QPoint at(420, 260);
    switch (GetParam().when) {
    case When::BeforeItExists:
        moveFrameTo(window, at);
        // A window never shown stores the corner it was given.
        EXPECT_EQ(framePlace(window), at);
        window->show();
        break;
    case When::ShownNotFramed:
        window->move(200, 150);
        window->show();
        moveFrameTo(window, at);
        break;
    case When::Framed:
        window->move(200, 150);
        window->show();
        ASSERT_TRUE(test::desktop::waitForFrame(window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return isFramed(window); }, 20000));
        moveFrameTo(window, at);
        break;
    }
    ASSERT_TRUE(test::desktop::waitForFrame(window));
    // The window manager's frame, as the X server has it, lands on the corner,
    // and Qt's reading of it catches up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frameCornerOnServer(window) == at && framePlace(window) == at; }, 20000))
        << "the frame stands at (" << frameCornerOnServer(window).x() << "," << frameCornerOnServer(window).y()
        << "), read as (" << framePlace(window).x() << "," << framePlace(window).y() << "), put at (" << at.x() << ","
        << at.y() << ")";
    EXPECT_EQ(window->size(), QSize(300, 200));
}

INSTANTIATE_TEST_SUITE_P(Corners, FramePlace,
                         ::testing::Values(PlaceCase{"BeforeTheWindowExists", When::BeforeItExists},
                                           PlaceCase{"ShownButNotFramedYet", When::ShownNotFramed},
                                           PlaceCase{"AlreadyFramed", When::Framed}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace qv

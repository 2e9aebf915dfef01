// The dynamic map's own page in Qt WebEngine (offscreen): it loads from the
// seeded program folder with Debian's Leaflet, takes the page calls with their
// arguments as JSON, and what it draws is counted in its DOM.
#include "registers/map/MapPage.h"
#include "registers/map/MapWindow.h"
#include "settings/SettingsStore.h"
#include "support/TempProgramFolder.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace qv;

namespace {

class MapPageInBrowser : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.seed());
        // The settings held in memory may come from an earlier test.
        for (const char* key : {"IncludeGrids", "DrawLine"})
            SetINIValue(QStringLiteral("1"), QString::fromLatin1(key), QStringLiteral("MAP"));
        for (const char* key : {"LoadLast", "ShowGreyLine", "PanToDX", "AutoShow", "DrawDXCountry"})
            SetINIValue(QStringLiteral("0"), QString::fromLatin1(key), QStringLiteral("MAP"));
        SetINIValue(QStringLiteral("5"), QStringLiteral("DeleteLines"), QStringLiteral("MAP"));
        SetINIValue(QStringLiteral("1"), QStringLiteral("DrawDXCall"), QStringLiteral("MAP"));
        SetINIValue(QStringLiteral("1"), QStringLiteral("HighlightGrids"), QStringLiteral("MAP"));
    }
    // A value the page computes.
    QVariant evaluate(MapWindow& w, const QString& script)
    {
        QVariant out;
        bool done = false;
        w.page()->evaluate(script, [&](const QVariant& v) {
            out = v;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000)) << script.toStdString();
        return out;
    }
    int count(MapWindow& w, const char* selector)
    {
        return evaluate(w, QStringLiteral("document.querySelectorAll('%1').length").arg(QLatin1String(selector))).toInt();
    }
    test::TempProgramFolder home;
};

TEST_F(MapPageInBrowser, LoadsDrawsLinesWithinTheLimitAndShowsLabelsAsText)
{
    MapWindow w({});
    QStringList captions;
    // A call before the page has loaded is told, not lost in silence.
    w.calls({{QStringLiteral("ClearLines"), {}}});
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Quorvane Mapping: error "))) << w.windowTitle().toStdString();
    ASSERT_TRUE(w.open());
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.MapPageLoaded(); }, 60000)) << w.windowTitle().toStdString();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvane: Map Loaded"));
    // The grid drawn at load, the base marker placed once the page is there.
    QTRY_VERIFY_WITH_TIMEOUT(count(w, "path.qv-grid") > 0, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(count(w, "path.qv-base"), 1, 20000);

    // Six saves with a limit of five leave one line.
    for (int i = 0; i < 6; ++i)
        w.CreateGCLines(51.5, -0.12, 40 + i, -74, QStringLiteral("blue"), QStringLiteral("W1AW"), QStringLiteral("FN31pr"),
                        QStringLiteral("United States"), false);
    QTRY_COMPARE_WITH_TIMEOUT(count(w, "path.qv-line"), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(count(w, ".qv-square"), 6, 20000);

    // A label with quotes and a script end tag is text on the page.
    const QString label = QStringLiteral("K1\"X'</script><img src=x onerror=alert(1)>");
    w.CreateGCLines(51.5, -0.12, 10, 10, QStringLiteral("red"), label, QString(), QString(), false);
    QTRY_COMPARE_WITH_TIMEOUT(count(w, "path.qv-line"), 2, 20000);
    EXPECT_EQ(evaluate(w, QStringLiteral("Array.from(document.querySelectorAll('.qv-label')).pop().textContent")).toString(), label);
    EXPECT_EQ(count(w, ".qv-label img"), 0);

    // A function the page lacks, and one that throws: the caption says so.
    w.calls({{QStringLiteral("noSuchFunction"), {}}});
    QTRY_VERIFY_WITH_TIMEOUT(w.windowTitle().contains(QStringLiteral("noSuchFunction")), 20000);
    w.calls({{QStringLiteral("HighlightSquare"), {QStringLiteral("XX99"), QStringLiteral("red"), 0.4, false}}});
    QTRY_VERIFY_WITH_TIMEOUT(w.windowTitle().contains(QStringLiteral("not a locator")), 20000);
    w.Toolbar1_ButtonClick(7);
    QTRY_COMPARE_WITH_TIMEOUT(count(w, "path.qv-line"), 0, 20000);
    w.Toolbar1_ButtonClick(8);
    QTRY_COMPARE_WITH_TIMEOUT(count(w, ".qv-square"), 0, 20000);
    w.close();
    EXPECT_FALSE(w.MapPageLoaded());
    EXPECT_EQ(GetINIValue(QStringLiteral("DeleteLines"), QStringLiteral("MAP")), QStringLiteral("5"));
}

// The squares are painted on their locators: after the first draw, after
// zooms with moves, after a small pan and in a window of another size, the
// canvas holds each square's colour at its centre and nothing just west of it.
TEST_F(MapPageInBrowser, SquaresArePaintedOnTheirLocatorsThroughZoomsAndPans)
{
    MapWindow w({});
    ASSERT_TRUE(w.open());
    w.resize(900, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.MapPageLoaded(); }, 60000)) << w.windowTitle().toStdString();
    w.calls({{QStringLiteral("HighlightSquare"), {QStringLiteral("JO01"), QStringLiteral("red"), 0.4, false}},
             {QStringLiteral("HighlightSquare"), {QStringLiteral("fn31"), QStringLiteral("Green"), 0.2, false}}});
    QTRY_COMPARE_WITH_TIMEOUT(count(w, ".qv-square"), 2, 20000);
    EXPECT_EQ(count(w, ".qv-square[data-locator=\"FN31\"][data-colour=\"green\"][data-opacity=\"0.2\"]"), 1);
    // The land is drawn under the squares, the grid and the lines over them.
    EXPECT_GT(count(w, ".leaflet-qvWorld-pane path"), 0);
    EXPECT_EQ(evaluate(w, QStringLiteral("['qvWorld', 'qvSquares', 'overlayPane'].map(function (p) {"
                                         "  return Number(getComputedStyle(map.getPane(p)).zIndex); }).join(' ')"))
                  .toString(),
              QStringLiteral("350 380 400"));
    // "<squares in view> <faults>": a square in view whose centre lacks its
    // colour, or whose west neighbour is painted, is a fault.
    auto painted = [&] {
        return evaluate(w, QStringLiteral(
            "(function () {"
            "  var canvas = document.querySelector('canvas.qv-square-canvas');"
            "  if (!canvas) return 'no canvas';"
            "  var ctx = canvas.getContext('2d'), cr = canvas.getBoundingClientRect(), ratio = canvas.width / cr.width;"
            "  var mr = map.getContainer().getBoundingClientRect(), size = map.getSize();"
            "  function pixel(p) {"
            "    return ctx.getImageData(Math.floor((p.x + mr.left - cr.left) * ratio),"
            "                            Math.floor((p.y + mr.top - cr.top) * ratio), 1, 1).data;"
            "  }"
            "  var squares = { JO01: [255, 0, 0], FN31: [0, 128, 0] }, seen = 0, faults = [];"
            "  for (var loc in squares) {"
            "    var b = locatorBox(loc), want = squares[loc];"
            "    var c = map.latLngToContainerPoint([b.south + b.height / 2, b.west + b.width / 2]);"
            "    var west = map.latLngToContainerPoint([b.south + b.height / 2, b.west]).subtract([3, 0]);"
            "    if (west.x < 0 || c.y < 0 || c.x >= size.x || c.y >= size.y) continue;"
            "    ++seen;"
            "    var inside = pixel(c), outside = pixel(west);"
            "    if (inside[3] === 0 || [0, 1, 2].some(function (i) { return Math.abs(inside[i] - want[i]) > 8; }))"
            "      faults.push(loc + ' centre ' + Array.from(inside));"
            "    if (outside[3] !== 0) faults.push(loc + ' west ' + Array.from(outside));"
            "  }"
            "  return (seen + ' ' + faults.join('; ')).trim();"
            "})()")).toString();
    };
    const struct {
        const char* step;
        MapCalls calls;
        const char* expected;
    } steps[] = {
        {"first draw, over the station", {}, "1"},
        {"zoom 3 over the Atlantic", {{QStringLiteral("movemap"), {45.0, -35.0, 3}}}, "2"},
        {"zoom 4 west of the Atlantic", {{QStringLiteral("movemap"), {45.0, -50.0, 4}}}, "1"},
        // A pan of a third of the view brings JO01 in from beyond the canvas.
        {"pan east", {{QStringLiteral("movemap"), {45.0, -20.0}}}, "1"},
        {"zoom 6 over New England", {{QStringLiteral("movemap"), {42.0, -72.0, 6}}}, "1"},
        {"zoom 5 on JO01", {{QStringLiteral("maidenheadToLatLon"), {QStringLiteral("JO01"), 5}}}, "1"},
    };
    for (const auto& s : steps) {
        if (!s.calls.isEmpty())
            w.calls(s.calls);
        EXPECT_EQ(painted(), QString::fromLatin1(s.expected)) << s.step;
    }
    // The page follows its window's size on its own, a moment later.
    w.resize(700, 800);
    QString after;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (after = painted()) == QLatin1String("1"); }, 20000))
        << "resized: " << after.toStdString();
    // Cleared, nothing is left on the canvas.
    w.calls({{QStringLiteral("clearhighlights"), {}}});
    EXPECT_EQ(painted(), QStringLiteral("1 JO01 centre 0,0,0,0"));
    EXPECT_EQ(count(w, ".qv-square"), 0);
    w.close();
}

} // namespace

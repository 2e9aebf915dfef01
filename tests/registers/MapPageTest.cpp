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
    QTRY_COMPARE_WITH_TIMEOUT(count(w, "path.qv-square"), 6, 20000);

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
    QTRY_COMPARE_WITH_TIMEOUT(count(w, "path.qv-square"), 0, 20000);
    w.close();
    EXPECT_FALSE(w.MapPageLoaded());
    EXPECT_EQ(GetINIValue(QStringLiteral("DeleteLines"), QStringLiteral("MAP")), QStringLiteral("5"));
}

} // namespace

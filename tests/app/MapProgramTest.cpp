// The dynamic map in the running program: Options > Map > Enable loads the real
// page (Qt WebEngine, Debian's Leaflet), saved QSOs draw their great-circle
// lines and squares, counted in the page's DOM, and a blocked page file is told.
#include "ProgramFixture.h"

#include "cluster/locator/ClocWindow.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuSwitches.h"
#include "registers/map/MapPage.h"
#include "registers/map/MapWindow.h"
#include "settings/SettingsStore.h"
#include "support/ListKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

using namespace qv;

namespace {

class MapProgram : public test::ProgramTest {
protected:
    MapWindow* map() const
    {
        QWidget* w = frame_ ? frame_->findChild<QWidget*>(QStringLiteral("frmMapDynamic"), Qt::FindDirectChildrenOnly) : nullptr;
        return static_cast<MapWindow*>(w);
    }
    int count(const char* selector)
    {
        QVariant out;
        bool done = false;
        map()->page()->evaluate(QStringLiteral("document.querySelectorAll('%1').length").arg(QLatin1String(selector)),
                                [&](const QVariant& v) {
                                    out = v;
                                    done = true;
                                });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
        return out.toInt();
    }
    QWidget* Toolbar1Widget(int n) const
    {
        return frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->widgetForAction(frame_->toolbarButton(n));
    }
    void clickMapButton(int n)
    {
        auto* bar = map()->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QWidget* b = bar->widgetForAction(map()->button(n));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
    void expectInsideClientArea()
    {
        const QRect map = this->map()->frameGeometry();
        EXPECT_TRUE(onScreen(frame_->centralWidget()).contains(map))
            << map.x() << "," << map.y() << " " << map.width() << "x" << map.height();
        EXPECT_FALSE(map.intersects(onScreen(frame_->menuBar())));
        EXPECT_FALSE(map.intersects(onScreen(frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1")))));
    }
    void saveQso(const QString& call, const QString& time, const QString& remarks)
    {
        retype(form()->box(QsoField::Callsign), call);
        QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_Return);
        retype(form()->box(QsoField::Date), QStringLiteral("14/12/2026"));
        retype(form()->box(QsoField::STime), time);
        ASSERT_TRUE(test::pickByArrows(child<QComboBox>("BandList"), QStringLiteral("14")));
        ASSERT_TRUE(test::pickByArrows(child<QComboBox>("ModeList"), QStringLiteral("J3E")));
        retype(form()->box(QsoField::Remarks), remarks);
        QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    }
};

TEST_F(MapProgram, EnableLoadsThePageAndSavedQsosDrawWithinTheLineLimit)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    QAction* button11 = frame_->toolbarButton(11);
    ASSERT_NE(button11, nullptr);
    EXPECT_FALSE(button11->isVisible());
    chooseMenu("mnuMapDynamicEnable");
    ASSERT_NE(map(), nullptr) << shownTexts().join('|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return map()->MapPageLoaded(); }, 60000)) << map()->windowTitle().toStdString();
    EXPECT_EQ(map()->windowTitle(), QStringLiteral("Quorvane: Map Loaded"));
    EXPECT_TRUE(button11->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(count("path.qv-base"), 1, 20000);
    // A window of its own, yet inside the frame's client area: the frame's
    // menu bar and toolbar stay in sight.
    ASSERT_NO_FATAL_FAILURE(expectInsideClientArea());

    // The options by mouse: lines deleted after 5 QSOs, squares highlighted.
    clickMapButton(4);
    ASSERT_TRUE(map()->optionsPanel()->isVisible());
    ASSERT_TRUE(test::pickByArrows(map()->findChild<QComboBox*>(QStringLiteral("cmbDeleteLines")), QStringLiteral("5")));
    auto* highlight = map()->findChild<QCheckBox*>(QStringLiteral("chkHighlightGrids"));
    QTest::mouseClick(highlight, Qt::LeftButton, {}, QPoint(8, highlight->height() / 2));
    ASSERT_TRUE(highlight->isChecked());
    QTest::mouseClick(map()->findChild<QPushButton*>(QStringLiteral("cmdClose_0")), Qt::LeftButton);
    EXPECT_FALSE(map()->optionsPanel()->isVisible());

    // A QSO saved with a locator in Remarks: one line and one square.
    saveQso(QStringLiteral("W1AW"), QStringLiteral("0930"), QStringLiteral("FN31pr"));
    QTRY_COMPARE_WITH_TIMEOUT(count("path.qv-line"), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(count(".qv-square"), 1, 20000);
    EXPECT_TRUE(map()->windowTitle().startsWith(QStringLiteral("Quorvane Mapping: W1AW  QTF: "))) << map()->windowTitle().toStdString();
    // Five more: the sixth starts a fresh map.
    const char* calls[] = {"K1ABC", "W2XYZ", "VE3AA", "DL1ABC", "JA1ABC"};
    for (int i = 0; i < 5; ++i)
        saveQso(QString::fromLatin1(calls[i]), QStringLiteral("094%1").arg(i), QString());
    QTRY_COMPARE_WITH_TIMEOUT(count("path.qv-line"), 1, 20000);
    EXPECT_EQ(logRows(QStringLiteral("SELECT COUNT(*) FROM LOG")).value(0).value(0), QStringLiteral("6"));

    // Button 11 hides and shows the loaded map.
    ASSERT_TRUE(map()->isVisible());
    QTest::mouseClick(Toolbar1Widget(11), Qt::LeftButton);
    EXPECT_FALSE(map()->isVisible());
    QTest::mouseClick(Toolbar1Widget(11), Qt::LeftButton);
    EXPECT_TRUE(map()->isVisible());

    // Enable unticked: the map closes, [MAP] keeps the options, the button goes.
    chooseMenu("mnuMapDynamicEnable");
    QTRY_VERIFY_WITH_TIMEOUT(map() == nullptr, 10000);
    EXPECT_FALSE(button11->isVisible());
    EXPECT_EQ(GetINIValue(QStringLiteral("DeleteLines"), QStringLiteral("MAP")), QStringLiteral("5"));
    EXPECT_EQ(GetINIValue(QStringLiteral("HighlightGrids"), QStringLiteral("MAP")), QStringLiteral("1"));
}

// The locator calculator's "Show on Map" on the loaded page: the station's
// red marker gives way to a black one at the typed position, its square
// highlighted green.
// Reports > Charts and Database > SOLAR show the frame's bars again as they
// open: the map's button stays with them, and a map hidden by it is shown
// again by it.
TEST_F(MapProgram, TheMapButtonStaysWhenTheChartsOrTheSolarWindowOpen)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    QAction* button11 = frame_->toolbarButton(11);
    ASSERT_NE(button11, nullptr);
    chooseMenu("mnuMapDynamicEnable");
    ASSERT_NE(map(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return map()->MapPageLoaded(); }, 60000)) << map()->windowTitle().toStdString();
    ASSERT_TRUE(button11->isVisible());
    for (const char* entry : {"mnuCharts", "mnuSolar"}) {
        SCOPED_TRACE(entry);
        chooseMenu(entry);
        QApplication::processEvents();
        EXPECT_TRUE(button11->isVisible()) << "the map button is gone";
    }
    // Hidden by its button, the map comes back by it.
    for (int click = 0; click < 2 && map()->isVisible(); ++click)
        QTest::mouseClick(Toolbar1Widget(11), Qt::LeftButton);
    ASSERT_FALSE(map()->isVisible()) << "the map button does not hide the map";
    QTest::mouseClick(Toolbar1Widget(11), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return map()->isVisible(); }, 20000));
}

TEST_F(MapProgram, TheLocatorCalculatorShowsItsPositionWithABlackMarker)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    chooseMenu("mnuMapDynamicEnable");
    ASSERT_NE(map(), nullptr) << shownTexts().join('|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return map()->MapPageLoaded(); }, 60000)) << map()->windowTitle().toStdString();
    QTRY_COMPARE_WITH_TIMEOUT(count("path.qv-base[stroke=\"red\"]"), 1, 20000);

    chooseMenu("mnuCloc");
    auto* cloc = frame_->findChild<ClocWindow*>(QStringLiteral("frmCloc"));
    ASSERT_NE(cloc, nullptr);
    ASSERT_TRUE(cloc->mapButton()->isVisible());
    retype(cloc->latitudeBox(), QStringLiteral("51.5"));
    retype(cloc->longitudeBox(), QStringLiteral("-0.12"));
    ASSERT_EQ(cloc->locatorBox()->text(), QStringLiteral("IO91WM"));
    QTest::mouseClick(cloc->mapButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(count("path.qv-base[stroke=\"black\"]"), 1, 20000);
    EXPECT_EQ(count("path.qv-base"), 1);
    EXPECT_EQ(count(".qv-square[data-colour=\"green\"]"), 1);
}

TEST_F(MapProgram, ABlockedPageFileIsToldAndEnableStaysUnticked)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    // Another program left a folder where leaflet.js belongs.
    ASSERT_TRUE(QFile::remove(folder_.file(QStringLiteral("mapping/leaflet.js"))));
    ASSERT_TRUE(QDir().mkpath(folder_.file(QStringLiteral("mapping/leaflet.js"))));
    prompter_->clear();
    chooseMenu("mnuMapDynamicEnable");
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("file(s) missing or blockedl eaflet.js\r\n"
                                                       "You can not use this option (restore files)")});
    EXPECT_EQ(map(), nullptr);
    EXPECT_FALSE(MenuSwitches::shared().isChecked(QStringLiteral("mnuMapDynamicEnable")));
    EXPECT_FALSE(frame_->menuEntry(QStringLiteral("mnuMapDynamicEnable"))->isChecked());
    EXPECT_FALSE(frame_->toolbarButton(11)->isVisible());
}

} // namespace

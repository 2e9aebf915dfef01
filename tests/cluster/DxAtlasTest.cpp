// The DX Atlas link window: its logic driven through a recording link, and on
// the real frame, where DX Atlas cannot run: the window stays open without a
// link and "DXAtlas ON" is cleared.
#include "callsign/LocatorStation.h"
#include "cluster/dxatlas/DxAtlasLink.h"
#include "cluster/dxatlas/DxAtlasSession.h"
#include "cluster/dxatlas/DxAtlasWindow.h"
#include "mainwindow/LogMdi.h"
#include "support/TempProgramFolder.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/FirstStart.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// DX Atlas as a list of what was asked of it.
class RecordingAtlas : public DxAtlasLink {
public:
    // The log list is not owned; the fixture that creates both keeps it alive for the link's
    // lifetime, and installed alone decides whether connect succeeds.
    explicit RecordingAtlas(QStringList* log, bool installed = true) : log_(log), installed_(installed) {}
    // Records "connect" before deciding, so even a refused connection leaves exactly one entry;
    // the reason text is written only when refused and a place for it was given.
    bool connect(QString* why) override
    {
        *log_ << QStringLiteral("connect");
        if (!installed_ && why)
            *why = QStringLiteral("refused");
        return installed_;
    }
    // Only the part after the last '/' is recorded, so a settings file in the temporary folder
    // logs as "load DXATLAS.INI" whatever that folder's path is.
    void loadSettings(const QString& path) override { *log_ << QStringLiteral("load ") + path.section(QLatin1Char('/'), -1); }
    void saveSettings(const QString& path) override { *log_ << QStringLiteral("save ") + path.section(QLatin1Char('/'), -1); }
    void setVisible(bool v) override { *log_ << QStringLiteral("visible %1").arg(v); }
    void redraw() override { *log_ << QStringLiteral("redraw"); }
    void takeCustomLayers() override { *log_ << QStringLiteral("layers"); }
    void setMapMode(int m) override { *log_ << QStringLiteral("mode %1").arg(m); }
    void setUpdating(bool on) override { *log_ << QStringLiteral("updating %1").arg(on); }
    void setZoomStep(int s) override { *log_ << QStringLiteral("zoom %1").arg(s); }
    // Returns the stored home, which starts at 40, -75; a session that never calls setHome
    // therefore centres on those values, as the test without a locator expects.
    double homeLatitude() const override { return homeLat_; }
    double homeLongitude() const override { return homeLon_; }
    // Stores the new home before logging it, so later reads of homeLatitude and homeLongitude
    // return it and the session centres on the station.
    void setHome(double lat, double lon) override
    {
        homeLat_ = lat;
        homeLon_ = lon;
        *log_ << QStringLiteral("home %1 %2").arg(lat).arg(lon);
    }
    void setCentreLatitude(double v) override { *log_ << QStringLiteral("centre lat %1").arg(v); }
    void setCentreLongitude(double v) override { *log_ << QStringLiteral("centre lon %1").arg(v); }
    void setDxLatitude(double v) override { *log_ << QStringLiteral("dx lat %1").arg(v); }
    void setDxLongitude(double v) override { *log_ << QStringLiteral("dx lon %1").arg(v); }
    void showDx() override { *log_ << QStringLiteral("show dx"); }

private:
    QStringList* log_;
    bool installed_;
    double homeLat_ = 40;
    double homeLon_ = -75;
};

// Each test builds sessions over a RecordingAtlas in a fresh program folder; log gathers every
// call made on the link and linkOffs counts the times the session switched the link off.
class DxAtlasLogic : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.seed()); }
    // Locator and frequency are captured by value and read back when the session asks for them;
    // linkOff captures the fixture, so a session must not outlive its test.
    std::unique_ptr<DxAtlasSession> session(const QString& locator, double mhz, bool installed = true)
    {
        DxAtlasSession::Links links;
        links.programFolder = home.path();
        links.stationLocator = [locator] { return locator; };
        links.logFrequencyMHz = [mhz] { return mhz; };
        links.linkOff = [this] { ++linkOffs; };
        return std::make_unique<DxAtlasSession>(std::make_unique<RecordingAtlas>(&log, installed), std::move(links));
    }
    test::TempProgramFolder home;
    QStringList log;
    int linkOffs = 0;
};

TEST_F(DxAtlasLogic, SetUpPutsTheStationHomeAndCentresThere)
{
    // With DXATLAS.INI present, setatlas loads it straight after connecting; without it, no load
    // entry appears, as in the next test.
    home.write(QStringLiteral("DXATLAS.INI"), "[Map]\n");
    auto s = session(QStringLiteral("IO91"), 14);
    const auto p = s->setatlas();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->locator, QStringLiteral("IO91"));
    EXPECT_EQ(log, (QStringList{"connect", "load DXATLAS.INI", "layers", "mode 0", "updating 1", "home 51.5 -1",
                                "updating 0", "centre lat 51.5", "centre lon -1", "visible 1", "redraw"}));
    EXPECT_EQ(linkOffs, 0);
    // Closing saves DX Atlas's settings and switches the link off.
    log.clear();
    s->close();
    EXPECT_EQ(log, QStringList{"save DXATLAS.INI"});
    EXPECT_EQ(linkOffs, 1);
}

TEST_F(DxAtlasLogic, WithoutAStationLocatorDxAtlasKeepsItsHome)
{
    // An empty locator makes setatlas return nothing and send no home, so centring falls back to
    // the recording link's starting home of 40, -75.
    auto s = session(QString(), 14);
    EXPECT_FALSE(s->setatlas());
    EXPECT_EQ(log, (QStringList{"connect", "layers", "mode 0", "updating 1", "updating 0", "centre lat 40", "centre lon -75",
                                "visible 1", "redraw"}));
}

TEST_F(DxAtlasLogic, TypedHomeAndDxPositions)
{
    home.write(QStringLiteral("QV_DXATLAS.INI"), "[Map]\n");
    // The same steps run once at 14 MHz and once at 144 MHz so that the HF and VHF paths can be
    // compared entry by entry.
    for (double mhz : {14.0, 144.0}) {
        auto s = session(QString(), mhz);
        s->setatlas();
        log.clear();
        // A three-character locator and one the session refuses return nothing and send no call to
        // DX Atlas.
        EXPECT_FALSE(s->homeLocatorTyped(QStringLiteral("IO9")));
        EXPECT_FALSE(s->homeLocatorTyped(QStringLiteral("XX99")));
        EXPECT_TRUE(log.isEmpty());
        const auto p = s->homeLocatorTyped(QStringLiteral("IO91"));
        ASSERT_TRUE(p);
        EXPECT_EQ(log, (QStringList{"home 51.5 -1", "centre lat 51.5", "centre lon -1", "redraw"}));
        log.clear();
        // "0", "abc" and an empty box are each ignored on both axes, leaving the log empty.
        for (const char* ignored : {"0", "abc", ""}) {
            s->dxLatitudeChanged(QString::fromLatin1(ignored));
            s->dxLongitudeChanged(QString::fromLatin1(ignored));
        }
        EXPECT_TRUE(log.isEmpty());
        s->dxLatitudeChanged(QStringLiteral("35.5"));
        s->dxLongitudeChanged(QStringLiteral("139.7"));
        // Each axis sends its value, centres there, shows the DX and redraws; at 144 MHz the VHF
        // settings load and zoom come between the latitude's redraw and the longitude's steps.
        QStringList expected{"dx lat 35.5", "centre lat 35.5", "show dx", "redraw"};
        // Above 30 MHz DX Atlas reloads the program's VHF settings.
        if (mhz > 30)
            expected << "load QV_DXATLAS.INI" << "zoom 10";
        expected << "dx lon 139.7" << "centre lon 139.7" << "show dx" << "redraw";
        EXPECT_EQ(log, expected) << mhz;
        log.clear();
    }
}

TEST_F(DxAtlasLogic, ARefusedConnectionSwitchesTheLinkOff)
{
    // The recording link is told it is not installed, so connect fails on the first call.
    auto s = session(QStringLiteral("IO91"), 14, false);
    EXPECT_FALSE(s->setatlas());
    EXPECT_FALSE(s->connected());
    EXPECT_EQ(linkOffs, 1);
    EXPECT_EQ(log, QStringList{"connect"});
    // Typing then moves nothing in DX Atlas.
    log.clear();
    // The typed locator is still accepted and returned, but no call reaches DX Atlas because the
    // session is not connected.
    EXPECT_TRUE(s->homeLocatorTyped(QStringLiteral("IO91")));
    s->dxLatitudeChanged(QStringLiteral("10"));
    EXPECT_TRUE(log.isEmpty());
}

TEST(DxAtlasOnTheFrame, NotInstalledLeavesTheWindowOpenAndTheLinkOff)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    // A first start is run and closed before the program starts again, so the frame opens on an
    // already set-up folder.
    ASSERT_NO_FATAL_FAILURE(test::firstStartAndClose());
    auto frame = test::startProgram();
    QAction* on = frame->menuEntry(QStringLiteral("mnuDXAtlasON"));
    ASSERT_NE(on, nullptr);
    test::chooseMenu(*frame, "mnuDXAtlasOptions");
    auto* w = frame->findChild<DxAtlasWindow*>(QStringLiteral("frmDXAtlas"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DX ATLAS INTERFACE AND OPTIONS"));
    EXPECT_FALSE(on->isChecked());
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("DX Atlas is not installed: no link"));
    // The design values stay in the home boxes.
    EXPECT_EQ(w->box("txtHomeLatitude")->text(), QStringLiteral("-2"));
    EXPECT_EQ(w->box("txtHomeLongitude")->text(), QStringLiteral("52"));
    w->close();
    test::closeFrame(*frame);
}

} // namespace

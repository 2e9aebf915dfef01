// HamCap: the link against a recording stand-in for HamCap's automation
// members, and the running program on a system without HamCap.
#include "../app/ProgramFixture.h"

#include "station/hamcap/HamCapLink.h"

#include <QCheckBox>

using namespace qv;
using namespace qv::hamcap;

namespace {

// Stands in for HamCap by writing each automation call as a line of text into a list the test
// owns, and reports a fixed version number. The list is held by reference, so it must outlive the
// object. A bool prints as 1 or 0, as the expected lists show.
class RecordedHamCap : public HamCapApp {
public:
    explicit RecordedHamCap(QStringList& calls, int version) : calls_(calls), version_(version) {}
    // The link's version check reads this. The test shows 65545 accepted and 65544 refused.
    int version() const override { return version_; }
    void setShow(bool on) override { calls_ << QStringLiteral("show %1").arg(on); }
    void setDisplay(int s) override { calls_ << QStringLiteral("display %1").arg(s); }
    void setHome(double la, double lo) override { calls_ << QStringLiteral("home %1 %2").arg(la).arg(lo); }
    void setMapResolution(int r) override { calls_ << QStringLiteral("res %1").arg(r); }
    void setMuf(bool on) override { calls_ << QStringLiteral("muf %1").arg(on); }
    void setSun(bool on) override { calls_ << QStringLiteral("sun %1").arg(on); }
    void setPath(bool on) override { calls_ << QStringLiteral("path %1").arg(on); }
    void setDx(const QString& t) override { calls_ << QStringLiteral("dx ") + t; }
    void setKp(bool on) override { calls_ << QStringLiteral("kp %1").arg(on); }
    void showChart() override { calls_ << QStringLiteral("chart"); }
    void showMap() override { calls_ << QStringLiteral("map"); }
    void apply() override { calls_ << QStringLiteral("apply"); }

private:
    QStringList& calls_;
    int version_;
};

TEST(HamCapLinkTest, MapOrChartAndTheVersionCheck)
{
    QStringList calls;
    // Each link gets a factory that makes a fresh recorder on demand. The int* argument is ignored
    // here.
    HamCapLink link([&](int*) { return std::make_unique<RecordedHamCap>(calls, 65545); });
    HamCapOptions o;
    o.showMap = true;
    o.showPath = true;
    EXPECT_TRUE(link.enableHamCap(o, true, 51.5, -0.1).message.isEmpty());
    // With the map on, the home position comes first and the map next, then the display settings.
    // apply comes before show 1, which is the last call.
    EXPECT_EQ(calls, (QStringList{"home 51.5 -0.1", "map", "display 2", "res 1", "path 1", "sun 0", "muf 0", "kp 0", "apply", "show 1"}));
    calls.clear();
    o.showMap = false;
    link.LookupHamcap(QStringLiteral("JA1XYZ"), o);
    // Looking up a call with the map off starts with dx and the call. It shows the chart where the
    // map was, and sends no home or resolution.
    EXPECT_EQ(calls, (QStringList{"dx JA1XYZ", "display 2", "chart", "path 1", "sun 0", "muf 0", "kp 0", "apply", "show 1"}));

    QStringList old;
    HamCapLink refused([&](int*) { return std::make_unique<RecordedHamCap>(old, 65544); });
    const HamCapLink::Outcome r = refused.enableHamCap(o, false, 0, 0);
    EXPECT_EQ(r.message, QStringLiteral("HamCap wrong version"));
    EXPECT_TRUE(r.untick);
    // The old version is refused before any member is set, so nothing is recorded. The refusal
    // also asks for the menu tick to be cleared.
    EXPECT_TRUE(old.isEmpty());

    // Without any HamCap, both enabling and lookup report error 429, with different wording.
    HamCapLink missing(noHamCap());
    const HamCapLink::Outcome m = missing.enableHamCap(o, false, 0, 0);
    EXPECT_EQ(m.message, QStringLiteral("Error: 429 HamCap is not installed of wrong version"));
    EXPECT_TRUE(m.untick);
    EXPECT_EQ(missing.LookupHamcap(QStringLiteral("G4ABC"), o).message, QStringLiteral("Error: 429 HamCap is not installed"));
}

class HamCapProgramTest : public test::ProgramTest {};

TEST_F(HamCapProgramTest, ANewUserWithoutHamCapIsToldAndEnabledGoesOff)
{
    ASSERT_TRUE(firstStart());
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuHamCapEnabled"));
    ASSERT_FALSE(prompter_->shown().empty());
    EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("Error: 429 HamCap is not installed of wrong version"));
    EXPECT_FALSE(frame_->menuEntry(QStringLiteral("mnuHamCapEnabled"))->isChecked());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuHamCapOptions"));
    QWidget* w = frame_->findChild<QWidget*>(QStringLiteral("frmHamCap"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("HamCap Interface - Options"));
    // The options are kept when the window goes.
    auto* path = w->findChild<QCheckBox*>(QStringLiteral("chkHamCapShowPath"));
    // The click is 8 pixels in from the left at half height, so it lands on the box's indicator in
    // a left-to-right layout.
    QTest::mouseClick(path, Qt::LeftButton, {}, QPoint(8, path->height() / 2));
    w->close();
    // The value is read after close, so the tick is saved by the time the window goes.
    EXPECT_EQ(GetINIValue(QStringLiteral("HamCapShowPath"), QStringLiteral("MENUOPTIONS")), QStringLiteral("1"));
}

} // namespace

// Settings read at start-up, from the settings file, as the program finds them.
#include "ProgramFixture.h"

#include <QDir>

#include "mainwindow/PageForm.h"

#include <QCheckBox>

using namespace qv;

namespace {
// No members of its own: each test drives the program through ProgramTest's firstStart, start,
// quit and editSetting, and reads the settings file back through folder_.
class StartupSettings : public test::ProgramTest {};
} // namespace

TEST_F(StartupSettings, TheMapSwitchGoesOffWithoutItsPage)
{
    ASSERT_TRUE(firstStart());
    quit();
    // The first start and quit leave a settings file to edit, and the edit is read only at the
    // next start. In this file "-1" is how the settings file writes a switch that is on.
    editSetting(QStringLiteral("MapDynamicOn"), QStringLiteral("-1"));
    // The page blocked: a folder of another program where map.html belongs.
    ASSERT_TRUE(QFile::remove(folder_.file(QStringLiteral("mapping/map.html"))));
    // mkpath makes a folder under the page's own name, so map.html is there by name but cannot be
    // read as a file.
    ASSERT_TRUE(QDir().mkpath(folder_.file(QStringLiteral("mapping/map.html"))));
    ASSERT_TRUE(start());
    // QTRY polls for up to 10 s, because the switch may go off only after the start has finished.
    QTRY_VERIFY_WITH_TIMEOUT(!frame_->menuEntry(QStringLiteral("mnuMapDynamicEnable"))->isChecked(), 10000);
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("file(s) missing or blocked map.html\r\n"
                                                     "You can not use this option (restore files)")))
        << shownTexts().join(QLatin1Char('|')).toStdString();
    quit();
    // The switch turned off at start is also written back at quit, as 0.
    EXPECT_TRUE(folder_.read(QStringLiteral("Quorvane.ini")).contains("MapDynamicOn=0"));
}

TEST_F(StartupSettings, AutodatePressesTheAutoDateButtonAndLightsItsLamp)
{
    ASSERT_TRUE(firstStart());   // the wizard switches it on
    // Toolbar button 2 and the page's lamp follow the same setting, so they are checked together
    // each time.
    EXPECT_TRUE(frame_->toolbarButton(2)->isChecked());
    EXPECT_TRUE(form()->autoDateLamp());
    quit();
    editSetting(QStringLiteral("Autodate"), QStringLiteral("0"));
    ASSERT_TRUE(start());
    EXPECT_FALSE(frame_->toolbarButton(2)->isChecked());
    EXPECT_FALSE(form()->autoDateLamp());
    // Pressing the button again lights the lamp, and the quit then stores Autodate=1.
    ASSERT_NO_FATAL_FAILURE(chooseEntry(frame_->toolbarButton(2)));
    EXPECT_TRUE(form()->autoDateLamp());
    quit();
    EXPECT_TRUE(folder_.read(QStringLiteral("Quorvane.ini")).contains("Autodate=1"));
}

TEST_F(StartupSettings, TheEntryWindowsSwitchesInTheMenuSectionAreReadAndWritten)
{
    ASSERT_TRUE(firstStart());
    quit();
    const QByteArray first = folder_.read(QStringLiteral("Quorvane.ini"));
    // After the first quit all three switches are written, each as 0.
    EXPECT_TRUE(first.contains("KeepCurrentDate=0")) << first.constData();
    EXPECT_TRUE(first.contains("LocWindow=0"));
    EXPECT_TRUE(first.contains("Ignore0report=0"));
    editSetting(QStringLiteral("KeepCurrentDate"), QStringLiteral("-1"));
    editSetting(QStringLiteral("LocWindow"), QStringLiteral("-1"));
    // Ignore0report takes 1 for on, where the other two take -1.
    editSetting(QStringLiteral("Ignore0report"), QStringLiteral("1"));
    ASSERT_TRUE(start());
    auto* box = form()->findChild<QCheckBox*>(QStringLiteral("chkIgnorezeroreport"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Ignore Empty Report"));
    EXPECT_TRUE(box->isChecked());
    // LocWindow on shows VHFFrame, and KeepCurrentDate on reaches the options as KeepDateCurrent.
    EXPECT_TRUE(form()->findChild<QWidget*>(QStringLiteral("VHFFrame"))->isVisible());
    EXPECT_TRUE(userConfig().options.KeepDateCurrent);
    // The click unticks the box. At quit, Ignore0report goes back to 0, while the two switches
    // left alone keep -1.
    QTest::mouseClick(box, Qt::LeftButton);
    quit();
    const QByteArray second = folder_.read(QStringLiteral("Quorvane.ini"));
    EXPECT_TRUE(second.contains("KeepCurrentDate=-1"));
    EXPECT_TRUE(second.contains("LocWindow=-1"));
    EXPECT_TRUE(second.contains("Ignore0report=0"));
}

TEST_F(StartupSettings, TheLogPageOpensInsideTheFrame)
{
    ASSERT_TRUE(firstStart());
    QWidget* page = frame_->pageForm()->parentWidget();
    ASSERT_NE(page, nullptr);
    // Where the entry window leaves room beside it, the page stays inside the frame.
    if (page->geometry().left() + 200 >= frame_->mdiArea()->viewport()->width())
        return;
    // When there are fewer than 200 px between the page's left edge and the viewport's width, the
    // check above returns early. Otherwise the page's right edge must not pass that width.
    EXPECT_LE(page->geometry().right(), frame_->mdiArea()->viewport()->width())
        << "page " << page->geometry().right() << ", area " << frame_->mdiArea()->viewport()->width();
}

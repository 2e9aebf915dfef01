/*
 * Opens the About window twice. Over a seeded program folder it shows its title, version text,
 * years text and logo and logs nothing. Over a bare folder without the logo file, the logo label
 * is hidden and an error naming frmAbout-load goes to Errorlog.txt. The inner scope ends the
 * seeded folder before the bare one is made.
 */
#include "mainwindow/viewers/AboutWindow.h"
#include "support/TempProgramFolder.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(About, ShowsVersionAndLogoAndOpensWithoutTheLogoToo)
{
    {
        test::TempProgramFolder folder;
        ASSERT_TRUE(folder.seed());
        AboutWindow about;
        EXPECT_EQ(about.windowTitle(), QStringLiteral("About  Quorvane..........."));
        EXPECT_TRUE(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text().startsWith(QStringLiteral("Quorvane v ")));
        EXPECT_TRUE(about.findChild<QLabel*>(QStringLiteral("Label1"))->text().endsWith(QStringLiteral(" Years   ~")));
        EXPECT_FALSE(about.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
        EXPECT_TRUE(folder.read(QStringLiteral("Errorlog.txt")).isEmpty());
    }
    test::TempProgramFolder bare;   // no PicSnd/qLogo.jpg
    AboutWindow about;
    EXPECT_TRUE(about.findChild<QLabel*>(QStringLiteral("Image1"))->isHidden());
    EXPECT_TRUE(bare.read(QStringLiteral("Errorlog.txt")).contains("frmAbout-load"));
}

} // namespace
} // namespace qv

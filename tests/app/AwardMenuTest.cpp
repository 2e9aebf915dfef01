// The award "&Auto Check" marks follow their settings keys and their databases.
#include "ProgramFixture.h"

#include <QFile>
#include <QMenu>

using namespace qv;

namespace {
class AwardMenus : public test::ProgramTest {
protected:
    QAction* entry(const char* name) const { return frame_->menuEntry(QString::fromLatin1(name)); }
    QAction* menu(const char* name) const { return frame_->menu(QString::fromLatin1(name))->menuAction(); }
};
} // namespace

TEST_F(AwardMenus, AutoCheckMarksFollowTheirKeysAndTheirDatabases)
{
    ASSERT_TRUE(firstStart());
    quit();
    editSetting(QStringLiteral("DXCCOn"), QStringLiteral("-1"));
    editSetting(QStringLiteral("IOTAOn"), QStringLiteral("-1"));
    editSetting(QStringLiteral("WAZOn"), QStringLiteral("0"));
    ASSERT_TRUE(start());
    EXPECT_TRUE(menu("mnuDXCC")->isEnabled());
    EXPECT_TRUE(entry("mnuDXCCAuto")->isEnabled());
    EXPECT_TRUE(entry("mnuDXCCAuto")->isChecked());
    EXPECT_TRUE(entry("mnuIOTAAuto")->isChecked());
    EXPECT_FALSE(entry("mnuWAZAuto")->isChecked());
    quit();

    // The log's DXCC and IOTA databases gone: their entries go off and their marks with them.
    ASSERT_TRUE(QFile::remove(folder_.file(QStringLiteral("Logs/G4ABC/DXCC.MDB"))));
    ASSERT_TRUE(QFile::remove(folder_.file(QStringLiteral("Logs/G4ABC/IOTA.MDB"))));
    ASSERT_TRUE(start());
    EXPECT_FALSE(menu("mnuDXCC")->isEnabled());
    EXPECT_FALSE(entry("mnuDXCCAuto")->isEnabled());
    EXPECT_FALSE(menu("mnuIOTA")->isEnabled());
    EXPECT_FALSE(entry("mnuIOTAAuto")->isChecked());
    EXPECT_TRUE(menu("mnuWAZ")->isEnabled());
}

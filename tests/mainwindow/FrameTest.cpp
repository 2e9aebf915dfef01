#include "support/program/ChooseMenu.h"
#include "support/TempProgramFolder.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/MenuTree.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A fresh program folder, settings store and configuration for one frame.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::make_unique<test::TempProgramFolder>();
        ASSERT_TRUE(folder_->seed());
        settingsStore().reset();
        resetUserConfig();
        prompter_ = std::make_shared<ScriptedPrompter>();
        Prompter::install(prompter_);
    }
    void TearDown() override
    {
        Prompter::install(nullptr);
        Clock::setSource({});
        settingsStore().reset();
    }
    // A new user declines the first-run wizard unless a test answers it.
    std::unique_ptr<LogMdi> startFrame(bool declineWizard = true)
    {
        EXPECT_TRUE(loadOrCreateSettings().ok);
        if (declineWizard && settingsStartState().NewUser)
            prompter_->answer(QMessageBox::No);
        auto frame = std::make_unique<LogMdi>();
        EXPECT_TRUE(frame->MDIForm_Load());
        return frame;
    }
    // Opens the entry's menus with the keyboard-free way a user does: a click on each.
    static void clickEntry(LogMdi& frame, const QString& name)
    {
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(frame, name.toLatin1().constData()));
    }

    std::unique_ptr<test::TempProgramFolder> folder_;
    std::shared_ptr<ScriptedPrompter> prompter_;
};

} // namespace

TEST_F(FrameFixture, EveryMenuEntryExistsUnderItsName)
{
    auto frame = startFrame();
    EXPECT_EQ(frame->objectName(), QStringLiteral("LOGMDI"));
    for (const MenuTreeEntry& e : menuTree()) {
        if (e.kind == MenuTreeEntry::Separator)
            continue;
        QObject* found = frame->findChild<QObject*>(QString::fromLatin1(e.name));
        EXPECT_NE(found, nullptr) << e.name;
    }
    // Check marks are switches and enabled; commands without their window wait disabled.
    EXPECT_TRUE(frame->menuEntry(QStringLiteral("SpeedLog"))->isCheckable());
    EXPECT_TRUE(frame->menuEntry(QStringLiteral("FileExit"))->isEnabled());
    EXPECT_FALSE(frame->menuEntry(QStringLiteral("mnuCharts"))->isEnabled());
    EXPECT_EQ(frame->menuEntry(QStringLiteral("AutoReports"))->text(), QStringLiteral("Auto &Reports 59(9)"));
    EXPECT_TRUE(frame->menu(QStringLiteral("mnuDXAtlas"))->menuAction()->isVisible());
    // The menu bar reads left to right as the program's table of contents.
    QStringList top;
    for (QAction* a : frame->menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, (QStringList{"&File", "&Window", "&Search", "&Options", "Reports", "&Database", "&Callbooks",
                                "D&XCluster", "&Rigs", "&Tools", "&Help"}));
}

// A literal "&" in a caption is written "&&": a single one takes the next
// character as its access key and drops itself from the menu ("Cluster _Band").
TEST_F(FrameFixture, EveryCaptionShowsItsAmpersandsAndEachAccessKeyIsALetter)
{
    auto frame = startFrame();
    QStringList checked;
    const auto check = [&](const QAction* a) {
        const QString t = a->text();
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t.at(i) != QLatin1Char('&'))
                continue;
            if (i + 1 < t.size() && t.at(i + 1) == QLatin1Char('&')) {
                ++i;
                continue;
            }
            EXPECT_TRUE(i + 1 < t.size() && t.at(i + 1).isLetterOrNumber())
                << a->objectName().toStdString() << ": " << t.toStdString();
        }
        checked << t;
    };
    QList<QMenu*> menus = frame->findChildren<QMenu*>();
    for (QAction* a : frame->menuBar()->actions())
        check(a);
    for (QMenu* m : menus)
        for (QAction* a : m->actions())
            if (!a->isSeparator())
                check(a);
    EXPECT_GT(checked.size(), 200);
    EXPECT_EQ(frame->menuEntry(QStringLiteral("mnuDXClusterBandViewAuto"))->text(),
              QStringLiteral("Auto Run Cluster && Band View at Start-up"));
}

TEST_F(FrameFixture, MenuMarksAreStoredInMenuOptionsAndReadBack)
{
    {
        auto frame = startFrame();
        EXPECT_TRUE(frame->menuEntry(QStringLiteral("mnuPrefixAuto"))->isChecked());
        clickEntry(*frame, QStringLiteral("SpeedLog"));
        clickEntry(*frame, QStringLiteral("mnuDXClusterAuto"));
        clickEntry(*frame, QStringLiteral("mnuDXClusterBandViewAuto"));   // clears cluster-1
        clickEntry(*frame, QStringLiteral("mnuPrefixAuto"));               // off
        clickEntry(*frame, QStringLiteral("mnuMapDynamicEnable"));
        clickEntry(*frame, QStringLiteral("mnuBandDisplayOption3"));
        EXPECT_FALSE(frame->menuEntry(QStringLiteral("mnuDXClusterAuto"))->isChecked());
        EXPECT_TRUE(MenuSwitches::shared().isChecked(QStringLiteral("SpeedLog")));
        frame->setQuitWithoutAsking(true);
        EXPECT_TRUE(frame->close());
    }
    const QByteArray ini = folder_->read(QStringLiteral("Quorvane.ini"));
    EXPECT_TRUE(ini.contains("[MENUOPTIONS]"));
    EXPECT_TRUE(ini.contains("[USER]"));

    // A second run reads the marks back from the file.
    settingsStore().reset();
    resetUserConfig();
    auto frame = startFrame();
    EXPECT_EQ(GetINIValue(QStringLiteral("SpeedLog"), QStringLiteral("MENUOPTIONS")), QStringLiteral("-1"));
    EXPECT_EQ(GetINIValue(QStringLiteral("PXOn"), QStringLiteral("MENUOPTIONS")), QStringLiteral("0"));
    EXPECT_EQ(GetINIValue(QStringLiteral("DXClusterAuto"), QStringLiteral("MENUOPTIONS")), QStringLiteral("0"));
    EXPECT_EQ(GetINIValue(QStringLiteral("MapDynamicOn"), QStringLiteral("MAP")), QStringLiteral("-1"));
    EXPECT_EQ(GetINIValue(QStringLiteral("BandDisplayOption"), QStringLiteral("LOGOPTIONS")), QStringLiteral("3"));
    EXPECT_TRUE(frame->menuEntry(QStringLiteral("SpeedLog"))->isChecked());
    EXPECT_TRUE(frame->menuEntry(QStringLiteral("mnuDXClusterBandViewAuto"))->isChecked());
    EXPECT_FALSE(frame->menuEntry(QStringLiteral("mnuDXClusterAuto"))->isChecked());
    EXPECT_FALSE(frame->menuEntry(QStringLiteral("mnuPrefixAuto"))->isChecked());
    EXPECT_TRUE(frame->menuEntry(QStringLiteral("mnuBandDisplayOption3"))->isChecked());
    frame->setQuitWithoutAsking(true);
    frame->close();
}

TEST_F(FrameFixture, ClockLabelsShowTheFixedClock)
{
    const QDateTime utc(QDate(2030, 1, 2), QTime(23, 59, 40), Qt::UTC);
    Clock::setSource([utc] { return utc; });
    auto frame = startFrame();
    EXPECT_EQ(frame->UTCTime()->objectName(), QStringLiteral("UTCTime"));
    EXPECT_EQ(frame->UTCTime()->text(), QStringLiteral("23:59"));
    EXPECT_EQ(frame->UTCDate()->text(), QLocale::system().toString(QDate(2030, 1, 2), QLocale::ShortFormat));
    EXPECT_FALSE(frame->localtime()->isVisible());
    // The clock moves on with the 500 ms tick.
    const QDateTime later = utc.addSecs(30);
    Clock::setSource([later] { return later; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->UTCTime()->text() == QLatin1String("00:00"); }, 10000))
        << frame->UTCTime()->text().toStdString();
    EXPECT_EQ(frame->UTCDate()->text(), QLocale::system().toString(QDate(2030, 1, 3), QLocale::ShortFormat));
    frame->showDXLocalTime(60);
    EXPECT_TRUE(frame->localtime()->isVisible());
    EXPECT_EQ(frame->localtime()->text(), QStringLiteral("1:00 AM"));
    frame->setQuitWithoutAsking(true);
    frame->close();
}

TEST_F(FrameFixture, AnsweringNoToTheQuitQuestionKeepsEverything)
{
    auto frame = startFrame();
    prompter_->answer(QMessageBox::No);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    ASSERT_FALSE(prompter_->shown().empty());
    EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("    QUIT QUORVANE? "));
    EXPECT_EQ(prompter_->shown().back().title, QStringLiteral("END QUORVANE SESSION"));
    // The file on disk still holds the single blank line of a new settings file.
    EXPECT_EQ(folder_->read(QStringLiteral("Quorvane.ini")).trimmed(), QByteArray());
    prompter_->answer(QMessageBox::Yes);
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(folder_->read(QStringLiteral("Quorvane.ini")).trimmed().isEmpty());
}

TEST_F(FrameFixture, ExitMenuEndsLikeTheCloseBox)
{
    auto frame = startFrame();
    bool finished = false;
    QObject::connect(frame.get(), &LogMdi::shutDownFinished, [&] { finished = true; });
    prompter_->answer(QMessageBox::Yes);
    clickEntry(*frame, QStringLiteral("FileExit"));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(folder_->read(QStringLiteral("Quorvane.ini")).contains("INICreated"));
}

TEST_F(FrameFixture, StatusBarHasFourPanelsWithTheirTips)
{
    auto frame = startFrame();
    const char* tips[] = {"Log File & Path", "Total and Current Record", "DXCluster Frequency", "DXCluster Spot"};
    for (int i = 1; i <= 4; ++i) {
        auto* panel = frame->findChild<QLabel*>(QStringLiteral("StatusBarPanel%1").arg(i));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->toolTip(), QString::fromLatin1(tips[i - 1]));
    }
    frame->setStatusPanel(1, QStringLiteral("NO LOG DATABASE"));
    EXPECT_EQ(frame->statusPanel(1), QStringLiteral("NO LOG DATABASE"));
    EXPECT_EQ(frame->toolbarButton(2)->toolTip(), QStringLiteral("Auto Date/Time"));
    EXPECT_TRUE(frame->toolbarButton(2)->isCheckable());
    EXPECT_FALSE(frame->toolbarButton(10)->isVisible());
    frame->setQuitWithoutAsking(true);
    frame->close();
}

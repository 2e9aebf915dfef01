// The prefix information window and the call tester as an operator reaches
// them: through the frame's PREFIX menu, with real clicks and keys.
#include "support/program/Hands.h"
#include "support/program/ChooseMenu.h"
#include "callsign/ClubLogCountryFile.h"
#include "callsign/PrefixInformation.h"
#include "callsign/PrefixState.h"
#include "callsign/PrefixUpdater.h"
#include "convert/SystemLaunch.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "entry/StandardCountryLookup.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/PageForm.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "support/program/FirstRun.h"

#include <QScreen>

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;

namespace {

QWidget* visibleTopLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    }
    return nullptr;
}

class CallsignWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.seeded);
        QFile cty(QStringLiteral(QV_TESTS_DIR "/callsign/resolve/data/cty.xml"));
        ASSERT_TRUE(cty.open(QIODevice::ReadOnly));
        folder.write(QStringLiteral("Data/cty.xml"), cty.readAll());
        DesktopLauncher::install(launcher);
    }
    void start()
    {
        services.countries = &countries;
        frame = test::startFrame(services);
        ASSERT_FALSE(HasFailure());
    }
    void TearDown() override
    {
        if (frame)
            frame->setQuitWithoutAsking(true);
        frame.reset();
        releaseCountryFile();
        DesktopLauncher::install(nullptr);
        Prompter::install(nullptr);
        prefixState().display = CountryDisplay();
    }

    test::FirstRun run;
    test::TempProgramFolder& folder = run.folder;
    std::shared_ptr<ScriptedPrompter>& prompter = run.prompter;
    std::shared_ptr<RecordingDesktopLauncher> launcher = std::make_shared<RecordingDesktopLauncher>();
    StandardCountryLookup countries;
    LogMdi::Services services;
    std::unique_ptr<LogMdi> frame;
};

} // namespace

TEST_F(CallsignWindowsTest, PrefixMenuOpensTheInformationWindowAndTheCallTester)
{
    start();
    // The resolver's effect on the frame is wired: the database opened.
    EXPECT_TRUE(frame->menuEntry(QStringLiteral("mnuPrefixAuto"))->isEnabled());

    QAction* info = frame->menuEntry(QStringLiteral("PrefixUpdate"));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->isEnabled());
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "PrefixUpdate"));
    QWidget* window = visibleTopLevel("frmPrefixInformation");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Prefix Database Information"));
    auto* lblInfo = window->findChild<QLabel*>(QStringLiteral("lblInfo"));
    auto* chk = window->findChild<QCheckBox*>(QStringLiteral("chkUsePrefixXML"));
    auto* tester = window->findChild<QPushButton*>(QStringLiteral("Command2"));
    ASSERT_TRUE(lblInfo && chk && tester);
    EXPECT_EQ(lblInfo->text(), QStringLiteral("CTY.XML Not Enabled"));
    EXPECT_FALSE(tester->isEnabled());
    // Where the Club Log file goes: this program folder's Data folder, by its path.
    auto* where = window->findChild<QLabel*>(QStringLiteral("Label7"));
    ASSERT_NE(where, nullptr);
    EXPECT_TRUE(where->text().endsWith(QStringLiteral("unzip the CTY.XML file into the ") + folder.file(QStringLiteral("Data"))
                                       + QStringLiteral(" folder.")))
        << where->text().toStdString();

    // F1 opens the window's help page.
    QTest::keyClick(window, Qt::Key_F1);
    ASSERT_FALSE(launcher->urls.empty());
    EXPECT_TRUE(launcher->urls.back().toString().endsWith(QStringLiteral("hlp_prefix_overview.aspx")));

    // Ticking the switch takes the Club Log file.
    // On its box, where the operator clicks: the switch's row is wider than
    // the switch, and a click right of its caption ticks nothing.
    QStyleOptionButton tickBox;
    tickBox.initFrom(chk);
    const QPoint onTheBox = chk->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &tickBox, chk).center();
    QTest::mouseClick(chk, Qt::LeftButton, {}, onTheBox);
    EXPECT_TRUE(chk->isChecked());
    EXPECT_TRUE(CountryFileInUse());
    EXPECT_EQ(lblInfo->text(), QStringLiteral("CTY.XML Enabled"));
    EXPECT_FALSE(frame->localtime()->isVisible());
    EXPECT_EQ(GetINIValue(QStringLiteral("UsePrefixXML"), QStringLiteral("LOGOPTIONS")), QStringLiteral("1"));
    ASSERT_TRUE(tester->isEnabled());

    // A QSO being typed in the entry window.
    auto* form = qobject_cast<LogForm*>(frame->logEntry()->window());
    ASSERT_NE(form, nullptr);
    QLineEdit* call = form->box(QsoField::Callsign);
    ASSERT_NO_FATAL_FAILURE(test::retype(call, QStringLiteral("VE3ZZZ")));
    ASSERT_NO_FATAL_FAILURE(test::retype(form->box(QsoField::Date), QStringLiteral("14/12/2026")));
    ASSERT_NO_FATAL_FAILURE(test::retype(form->box(QsoField::STime), QStringLiteral("0930")));

    QTest::mouseClick(tester, Qt::LeftButton);
    QWidget* search = visibleTopLevel("PrefixSearch");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->windowTitle(), QStringLiteral("CALL TESTER Utility"));
    // Beside the log page: 1500 twips right of its left edge, or as far
    // right as the screen has room for it.
    QWidget* page = frame->pageForm()->parentWidget() && frame->pageForm()->parentWidget()->inherits("QMdiSubWindow")
        ? frame->pageForm()->parentWidget()
        : frame->pageForm();
    const int screenRight = search->screen()->availableGeometry().right() + 1;
    EXPECT_EQ(search->x(), std::min(page->mapToGlobal(QPoint(0, 0)).x() + Twips::toPixels(1500),
                                    screenRight - search->frameGeometry().width()));

    // A double click in the callsign box takes the QSO from the entry window.
    auto* text2 = search->findChild<QLineEdit*>(QStringLiteral("Text2"));
    auto* text3 = search->findChild<QLineEdit*>(QStringLiteral("Text3"));
    auto* text1 = search->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_TRUE(text2 && text3 && text1);
    QTest::mouseDClick(text2, Qt::LeftButton);
    EXPECT_EQ(text2->text(), QStringLiteral("VE3ZZZ"));
    EXPECT_EQ(text3->text(), QStringLiteral("2026-12-14 09:30:00"));
    EXPECT_TRUE(text1->toPlainText().contains(QStringLiteral("Entity: \t\tCanada")));
    EXPECT_TRUE(text1->toPlainText().contains(QStringLiteral("Zone Exeption: \t2")));

    // A date without a time is taken as that day.
    text3->clear();
    QTest::keyClicks(text3, QStringLiteral("2013-03-31"));
    QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(text3->text(), QStringLiteral("2013-03-31 00:00:00"));
    EXPECT_FALSE(text1->toPlainText().contains(QStringLiteral("NOT VALID")));

    // F1 in the tester.
    const size_t before = launcher->urls.size();
    QTest::keyClick(search, Qt::Key_F1);
    EXPECT_EQ(launcher->urls.size(), before + 1);

    // Unticking the switch closes the tester and brings the DX local time back
    // (the prefix database has time offsets); ticking it again hides it.
    QTest::mouseClick(chk, Qt::LeftButton, {}, onTheBox);
    EXPECT_FALSE(CountryFileInUse());
    EXPECT_EQ(visibleTopLevel("PrefixSearch"), nullptr);
    EXPECT_TRUE(frame->localtime()->isVisible());
    QTest::mouseClick(chk, Qt::LeftButton, {}, onTheBox);
    EXPECT_TRUE(CountryFileInUse());
    EXPECT_FALSE(frame->localtime()->isVisible());
}

// Without a prefix database (and no template to make one from) the frame's
// PREFIX "&Auto Check" entry is switched off by the database opening.
TEST_F(CallsignWindowsTest, AutoCheckEntryIsOffWithoutAPrefixDatabase)
{
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Data/Prefix.MDB"))));
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("TPL/PFX.TPL"))));
    start();
    EXPECT_FALSE(frame->menuEntry(QStringLiteral("mnuPrefixAuto"))->isEnabled());
}

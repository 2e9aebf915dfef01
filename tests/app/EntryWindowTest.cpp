// The log-entry window's activation, its function keys, the hidden path check,
// the callbook's box and the F11 look-up in the running program.
#include "ProgramFixture.h"
#include "support/DesktopOpener.h"

#include "entry/SmallButtons.h"
#include "mainwindow/PageForm.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace qv;

namespace {

class EntryWindow : public test::ProgramTest {
protected:
    void startActive()
    {
        ASSERT_TRUE(firstStart());
        ASSERT_NO_FATAL_FAILURE(activate());
    }
    QLineEdit* box(int field) const { return form()->box(field); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
    QWidget* logGrid() const { return frame_->pageForm()->PageGrid()->viewport(); }
    QStringList newTexts(qsizetype before) const { return shownTexts().mid(before); }
};

} // namespace

TEST_F(EntryWindow, FunctionKeysActOnlyWhileTheWindowIsTheActiveOne)
{
    startActive();
    click(box(QsoField::Callsign));
    EXPECT_TRUE(logContext().LogFormActive);
    EXPECT_EQ(QApplication::focusWidget(), box(QsoField::Callsign));

    // The log page clicked: the entry window is no longer the active one.
    click(logGrid());
    auto* pageFrame = qobject_cast<QMdiSubWindow*>(frame_->pageForm()->parentWidget());
    ASSERT_NE(pageFrame, nullptr);
    EXPECT_EQ(pageFrame->mdiArea()->activeSubWindow(), pageFrame);
    EXPECT_FALSE(logContext().LogFormActive);
    // A stray F9 reaching its callsign box opens nothing and tells nothing.
    qsizetype before = prompter_->shown().size();
    QTest::keyClick(box(QsoField::Callsign), Qt::Key_F9);
    EXPECT_TRUE(newTexts(before).isEmpty()) << newTexts(before).join(u'|').toStdString();

    // Back in the entry window, F9 is its own key again.
    click(box(QsoField::Callsign));
    EXPECT_TRUE(logContext().LogFormActive);
    QTest::keyClick(box(QsoField::Callsign), Qt::Key_F9);
    QWidget* spot = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("DXSPOTFORM") && w->isVisible())
                spot = w;
        return spot != nullptr;
    }, 5000)) << "F9 opens the spot window";
    QTest::keyClick(spot, Qt::Key_Escape);
}

TEST_F(EntryWindow, TheHiddenTestButtonShowsThePathFromLondon)
{
    startActive();
    auto* test = form()->findChild<QPushButton*>(QStringLiteral("Command27"));
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->text(), QStringLiteral("Test"));
    EXPECT_FALSE(test->isVisible());
    const qsizetype before = prompter_->shown().size();
    click(test);
    const QStringList shown = newTexts(before);
    ASSERT_EQ(shown.size(), 1);
    QStringList heads;
    for (const QString& line : shown[0].split(QStringLiteral("\r\n")))
        heads << line.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(heads, (QStringList{"km", "miles", "deg", "recip", "el", "to", "from"}));
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("to  FN31PR\r\nfrom  IO91WM"))) << shown[0].toStdString();
}

TEST_F(EntryWindow, TheCallbooksBoxEmptiesAndHidesOnADoubleClick)
{
    startActive();
    auto* text1 = form()->findChild<QLineEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(text1, nullptr);
    EXPECT_FALSE(text1->isVisible());
    QAction* open = frame_->menuEntry(QStringLiteral("mnuCallbookOpen"));
    ASSERT_TRUE(open && open->isEnabled());
    ASSERT_NO_FATAL_FAILURE(chooseEntry(open));
    ASSERT_TRUE(text1->isVisible());
    click(text1);
    QTest::keyClicks(text1, QStringLiteral("note"));
    EXPECT_EQ(text1->text(), QStringLiteral("note"));
    QTest::mouseDClick(text1, Qt::LeftButton, {}, QPoint(text1->width() / 2, text1->height() / 2));
    EXPECT_TRUE(text1->text().isEmpty());
    EXPECT_FALSE(text1->isVisible());
}

TEST_F(EntryWindow, MapDynamicLeavesAMapThatHasNotLoadedAlone)
{
    startActive();
    click(box(QsoField::Callsign));
    QTest::keyClicks(box(QsoField::Callsign), QStringLiteral("GM3ABC"));
    click(box(QsoField::Remarks));
    QTest::keyClicks(box(QsoField::Remarks), QStringLiteral("IOTA EU-123 IO85"));
    MapDynamic(form()->core());
    // The program's map answers "not loaded": no position is taken over.
    EXPECT_EQ(form()->core().MapDXLatitude, 0);
    EXPECT_EQ(form()->core().MapDXLongitude, 0);
    EXPECT_EQ(box(QsoField::Remarks)->text(), QStringLiteral("IOTA EU-123 IO85"));
}

TEST_F(EntryWindow, F11OpensTheCallbookPagePercentEncoded)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "the desktop's opener needs a display; run on an X server (its own ctest entry)";
    // A stand-in for the desktop's opener records the address it is handed.
    const test::DesktopOpener opener;

    startActive();
    // "Use Default Browser" sends F11's page to the desktop's browser (without
    // it the page shows in the program's browser window).
    QAction* useBrowser = frame_->menuEntry(QStringLiteral("mnuInternetLookupUseDefaultBrowser"));
    if (!useBrowser->isChecked()) {
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuInternetLookupUseDefaultBrowser"));
    }
    click(box(QsoField::Callsign));
    QTest::keyClicks(box(QsoField::Callsign), QStringLiteral("ea8/dl1abc"));
    QTest::keyClick(box(QsoField::Callsign), Qt::Key_F11);
    EXPECT_EQ(opener.opened(), QByteArray("https://www.qrz.com/db/EA8%2FDL1ABC"));
}

TEST_F(EntryWindow, TheRemoteLoggingLabelStaysHiddenWhileNothingIsCopied)
{
    startActive();
    auto* remote = form()->findChild<QLabel*>(QStringLiteral("txtRemoteLogActive"));
    ASSERT_NE(remote, nullptr);
    EXPECT_FALSE(remote->isVisible());
    click(box(QsoField::Callsign));
    QTest::keyClicks(box(QsoField::Callsign), QStringLiteral("dl1abc"));
    QTest::keyClick(box(QsoField::Callsign), Qt::Key_Return);
    // Enter marks the label, but copying to a remote database is off: the operator sees none of it.
    EXPECT_EQ(remote->text(), QStringLiteral("REMOTE LOGGING"));
    EXPECT_FALSE(remote->isVisible());
}

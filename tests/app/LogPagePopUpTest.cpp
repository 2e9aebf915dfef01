// The shared pop-up menu from the log page of the running program: right
// button on a logged callsign, an item picked with the mouse, and what the
// operator sees (or what the desktop is handed).
#include "ProgramFixture.h"
#include "support/DesktopOpener.h"

#include "awards/PopDXCC.h"
#include "entry/popups/PopMenu.h"
#include "mainwindow/PageForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace qv;

namespace {

// Fixture for the log page's pop-up menu: it enters QSOs through the entry form, finds their grid
// rows and reads or drives the right-button menu from a timer armed before the click.
class LogPagePopUp : public test::ProgramTest {
protected:
    // Each retype is wrapped in ASSERT_NO_FATAL_FAILURE, so a field that cannot be typed stops the
    // helper; the date is always 14/12/2026, which the Club Log tag check expects back as
    // 2026-12-14.
    void saveQso(const QString& call, const QString& time, const QString& remarks = QString())
    {
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), call));
        QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Date), QStringLiteral("14/12/2026")));
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::STime), time));
        // Typing into a combo box selects the first item starting with those characters, so "14"
        // and "J" pick the band and mode without opening the lists.
        QTest::keyClicks(child<QComboBox>("BandList"), QStringLiteral("14"));
        QTest::keyClicks(child<QComboBox>("ModeList"), QStringLiteral("J"));
        // An empty remarks argument leaves the Remarks box as the form left it after the callsign.
        if (!remarks.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Remarks), remarks));
        }
        QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    }

    QTableView* grid() const { return frame_->pageForm()->PageGrid(); }

    // The grid row of a logged callsign.
    int rowOf(const QString& call) const
    {
        // Column 0 is compared by exact displayed text and the first match wins; -1 means the call
        // is not in the grid, which callers check with ASSERT_GE before using the row.
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            if (grid()->model()->index(r, 0).data().toString() == call)
                return r;
        return -1;
    }

    // Right button on a cell; the menu that comes up is read, and the item whose
    // caption is given is clicked (nothing is clicked for an empty caption).
    QStringList rightClick(int row, int column, const QString& pick)
    {
        // The timer callback fills captions while the menu is up, before rightClick returns, so
        // capturing it by reference is sound.
        QStringList captions;
        // The 50 ms timer is armed before the press so it fires while the menu is showing; it
        // records the visible captions, then clicks the item named pick or closes the menu so the
        // test can go on.
        QTimer::singleShot(50, [&captions, pick] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions())
                if (a->isVisible()) {
                    captions << a->text();
                    if (a->text() == pick)
                        chosen = a;
                }
            // The click lands at the centre of the item's rectangle, as a mouse would; with no
            // match (an empty pick, for instance) the menu is closed and nothing is chosen.
            if (chosen)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            else
                menu->close();
        });
        const QModelIndex at = grid()->model()->index(row, column);
        // scrollTo runs first so visualRect gives a rectangle inside the viewport; for a row out
        // of view the press would miss the cell.
        grid()->scrollTo(at);
        const QPoint p = grid()->visualRect(at).center();
        QTest::mousePress(grid()->viewport(), Qt::RightButton, {}, p);
        QTest::mouseRelease(grid()->viewport(), Qt::RightButton, {}, p);
        return captions;
    }

    // Returns the first visible top-level window with that object name, or nullptr; a hidden
    // window with the same name is passed over.
    QWidget* topLevel(const char* name) const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return w;
        return nullptr;
    }
};

} // namespace

TEST_F(LogPagePopUp, CallsignCellOffersTheLookUpsForThatCall)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    saveQso(QStringLiteral("DL1ABC/P"), QStringLiteral("0930"), QStringLiteral("JO31 IOTA EU-005"));
    QApplication::processEvents();
    const int row = rowOf(QStringLiteral("DL1ABC/P"));
    ASSERT_GE(row, 0);
    // An empty pick only reads the captions and closes the menu.
    const QStringList captions = rightClick(row, 0, QString());
    EXPECT_TRUE(captions.contains(QStringLiteral("Look Up DL1ABC/P in Log")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Look Up DL1ABC/P for DXCC")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Look Up Country for DL1ABC/P")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Look Up Country for DL1ABC/P at Club Log")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Look Up DL1ABC/P at QRZ.COM!")));
    // Remarks here hold an IOTA reference, yet the callsign cell offers no IOTA item; that look-up
    // belongs to the remarks cell, checked below.
    EXPECT_FALSE(captions.contains(QStringLiteral("Look Up IOTA")));
    // The services that know the home call get it without "/P".
    EXPECT_EQ(PopMenu::frmPop().tag(QStringLiteral("mnuPopLookupQRZCom")), QStringLiteral("DL1ABC"));
    EXPECT_EQ(PopMenu::frmPop().tag(QStringLiteral("mnuPopLookupDXCC")), QStringLiteral("230"));
    // The Club Log tag joins the full call, "/P" kept, and the QSO date in year-month-day form
    // with '|'.
    EXPECT_EQ(PopMenu::frmPop().tag(QStringLiteral("mnuPopLookupClubLog")), QStringLiteral("DL1ABC/P|2026-12-14"));

    // The remarks cell offers the IOTA and grid look-ups instead.
    const QStringList remarks = rightClick(row, 9, QString());
    EXPECT_TRUE(remarks.contains(QStringLiteral("Look Up IOTA")));
    EXPECT_TRUE(remarks.contains(QStringLiteral("Look up Grid")));
    EXPECT_FALSE(remarks.contains(QStringLiteral("Look Up Country for DL1ABC/P")));
    // A cell of another column shows no menu.
    QTimer::singleShot(50, [] { EXPECT_EQ(QApplication::activePopupWidget(), nullptr); });
    const QPoint other = grid()->visualRect(grid()->model()->index(row, 1)).center();
    QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, other);
    QTest::qWait(100);
}

TEST_F(LogPagePopUp, CountryWindowShowsTheEntityAndClosesWhenLeft)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    saveQso(QStringLiteral("DL1ABC"), QStringLiteral("0930"));
    QApplication::processEvents();
    rightClick(rowOf(QStringLiteral("DL1ABC")), 0, QStringLiteral("Look Up Country for DL1ABC"));
    QWidget* pop = topLevel("frmPopUp");
    ASSERT_NE(pop, nullptr);
    // A QPointer becomes null when its window is deleted, which is how the close on leaving is
    // seen.
    QPointer<QWidget> alive(pop);
    EXPECT_EQ(pop->findChild<QLabel*>(QStringLiteral("lblInfo"))->text(), QStringLiteral("DL1ABC"));
    EXPECT_EQ(pop->findChild<QLabel*>(QStringLiteral("dataCountry"))->text(), QStringLiteral("Fed. Rep. of Germany"));
    // "-" stands for no distance, so any other text means one was worked out from the two
    // stations.
    EXPECT_NE(pop->findChild<QLabel*>(QStringLiteral("dataKM"))->text(), QStringLiteral("-"));
    // The pop-up must be active before the frame is clicked, or the click would not count as
    // leaving it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pop));
    ASSERT_NO_FATAL_FAILURE(test::clickWindow(frame_));
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 2000));
}

TEST_F(LogPagePopUp, DxccItemShowsTheWorkedBeforeWindow)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    saveQso(QStringLiteral("DL1ABC"), QStringLiteral("0930"));
    QApplication::processEvents();
    rightClick(rowOf(QStringLiteral("DL1ABC")), 0, QStringLiteral("Look Up DL1ABC for DXCC"));
    QWidget* pop = topLevel("frmPopDXCC");
    ASSERT_NE(pop, nullptr);
    // Either title is accepted: the check is that the worked-before window opens for the call,
    // whichever status it reports.
    EXPECT_TRUE(pop->windowTitle().contains(QStringLiteral("NOT BEEN WORKED"))
                || pop->windowTitle().startsWith(QStringLiteral("WORKED ")))
        << pop->windowTitle().toStdString();
    pop->close();
}

TEST_F(LogPagePopUp, QrzPageGoesToTheDesktopPercentEncoded)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "the desktop's opener needs a display; run on an X server (its own ctest entry)";
    // A stand-in for the desktop's opener records the address it is handed.
    const test::DesktopOpener opener;

    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    saveQso(QStringLiteral("EA8/DL1ABC/QRP"), QStringLiteral("0930"));
    QApplication::processEvents();
    // chooseMenu toggles the entry, so it is chosen only when the default-browser option is still
    // unticked; this routes the QRZ look-up to the desktop opener.
    QAction* useBrowser = frame_->menuEntry(QStringLiteral("mnuInternetLookupUseDefaultBrowser"));
    if (!useBrowser->isChecked()) {
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuInternetLookupUseDefaultBrowser"));
    }
    ASSERT_GE(rowOf(QStringLiteral("EA8/DL1ABC/QRP")), 0);
    const QStringList captions =
        rightClick(rowOf(QStringLiteral("EA8/DL1ABC/QRP")), 0, QStringLiteral("Look Up EA8/DL1ABC/QRP at QRZ.COM!"));
    ASSERT_TRUE(captions.contains(QStringLiteral("Look Up EA8/DL1ABC/QRP at QRZ.COM!"))) << captions.join(QLatin1Char('|')).toStdString();
    // The address keeps the EA8 prefix, drops the "/QRP" suffix and carries the remaining slash
    // encoded as %2F.
    EXPECT_EQ(opener.opened(), QByteArray("https://www.qrz.com/db/EA8%2FDL1ABC"));
}

// The entry window offscreen, driven by real key and mouse events.
#include "EntryFixture.h"

#include "callsign/CountryInfo.h"
#include "callsign/PathInfo.h"
#include "entry/CountryPanel.h"
#include "entry/LogForm.h"
#include "entry/LogTableModel.h"
#include "support/ListKeys.h"
#include "support/program/TypeKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

namespace qv::test {
namespace {

// Builds a fresh log file and a settings file for each test, then opens the entry window on a core
// of its own, so every test starts from an empty log and a blank record.
class LogFormTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // The returned path is the file the tests later read back with readRows to see what was
        // really stored.
        logPath = makeLog();
        // The settings set UserDateFormat to dd/mm/yyyy, which is why the tests type 14/12/2026
        // and expect 2026-12-14 in the log.
        folder.write(QStringLiteral("Quorvane.ini"),
                     "[USER]\r\nNewUser=0\r\nUserCall=DL1ABC\r\n[FILENAME]\r\nLogDBName=G4TST.LOG\r\n"
                     "[LOGOPTIONS]\r\nAutoLoad=1\r\nUserDateFormat=dd/mm/yyyy\r\n");
        // A failed load is fatal here, so no core or form is built and the test body does not run.
        ASSERT_TRUE(LoadINIFile(folder.file(QStringLiteral("Quorvane.ini"))));
        // The core is owned by this fixture and uses the fixture's frame. The form only receives
        // the raw pointer, so the form must be destroyed before the core.
        core = std::make_unique<EntryCore>(nullptr, &frame);
        form = std::make_unique<LogForm>(core.get());
        form->show();
        form->Form_Load();
    }
    void TearDown() override
    {
        // The form goes first because it holds the core's pointer. Both go before the fixture's
        // own teardown removes what it set up.
        form.reset();
        core.reset();
        EntryFixture::TearDown();
    }
    template <typename T>
    T* child(const char* name)
    {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Declared before core, so as a member it is destroyed after core, which uses it.
    EntryFrame frame;
    std::unique_ptr<EntryCore> core;
    std::unique_ptr<LogForm> form;
    QString logPath;
};

TEST_F(LogFormTest, ControlsCarryTheirNamesAndCaptions)
{
    for (const char* name : {"CallsignText", "DateText", "STimeText", "ETimeText", "BandText", "Modetext",
                             "Powertext", "ROUTText", "RINText", "RemarksText", "Usertext", "QSLInText",
                             "QSLOuttext", "Proptext", "CodeText"})
        EXPECT_NE(form->findChild<QLineEdit*>(QString::fromLatin1(name)), nullptr) << name;
    // The ampersand marks the Alt shortcut letter, so the caption text itself keeps it.
    EXPECT_EQ(child<QPushButton>("Command1")->text(), QStringLiteral("&LOAD"));
    EXPECT_EQ(child<QPushButton>("ENDButton")->text(), QStringLiteral("&END"));
    EXPECT_EQ(child<QLabel>("Loglabel_4")->text(), QStringLiteral("Band MHz"));
    EXPECT_NE(form->findChild<QWidget*>(QStringLiteral("Data1")), nullptr);
    EXPECT_EQ(form->objectName(), QStringLiteral("LOGFORM"));
    // The boxes take what the log table can hold, the QSL boxes at most 12.
    EXPECT_EQ(child<QLineEdit>("CallsignText")->maxLength(), 15);
    EXPECT_EQ(child<QLineEdit>("QSLInText")->maxLength(), 12);
    EXPECT_EQ(child<QLineEdit>("RemarksText")->maxLength(), 64);
}

TEST_F(LogFormTest, TypingAQsoAndSavingItWithTheKeyboardAndEnd)
{
    auto* call = child<QLineEdit>("CallsignText");
    ASSERT_TRUE(call->isEnabled());
    // keyClicks sends one real key event per character, so the box's maxLength of 15 cuts the text
    // exactly as it would for a user.
    QTest::keyClicks(call, QStringLiteral("F5XYZABCDEFGHIJKLMN"));   // 19 characters typed
    EXPECT_EQ(call->text(), QStringLiteral("F5XYZABCDEFGHIJ"));       // 15 taken
    call->clear();
    // The record's callsign is emptied along with the box, so record and box agree before the real
    // call is typed.
    core->Data1().setText(QsoField::Callsign, QString());
    QTest::keyClicks(call, QStringLiteral("DL1ABC"));
    QTest::keyClick(call, Qt::Key_Return);
    QTest::keyClicks(child<QLineEdit>("DateText"), QStringLiteral("14/12/2026"));
    QTest::keyClicks(child<QLineEdit>("STimeText"), QStringLiteral("1205"));
    // The list is driven by arrow keys. The checks that follow show that choosing an entry fills
    // the matching text box.
    ASSERT_TRUE(test::pickByArrows(child<QComboBox>("BandList"), QStringLiteral("14")));
    ASSERT_TRUE(test::pickByArrows(child<QComboBox>("ModeList"), QStringLiteral("FT8")));
    EXPECT_EQ(child<QLineEdit>("BandText")->text(), QStringLiteral("14"));
    EXPECT_EQ(child<QLineEdit>("Modetext")->text(), QStringLiteral("FT8"));
    QTest::keyClicks(child<QLineEdit>("ROUTText"), QStringLiteral("-10"));
    QTest::keyClicks(child<QLineEdit>("RINText"), QStringLiteral("-15"));
    QTest::keyClicks(child<QLineEdit>("RemarksText"), QStringLiteral("first QSO"));
    // Clicking END with the mouse saves the typed record to the log.
    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);

    // No prompt may appear. If one does, every shown text is joined with | into the failure
    // message.
    EXPECT_TRUE(prompter->shown().empty()) << shownTexts().join(QLatin1Char('|')).toStdString();
    const auto rows = readRows(logPath, QStringLiteral("SELECT Callsign, Date, STime, Band, Mode, ReportOut, "
                                                       "ReportIn, Remarks FROM LOG"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], QStringLiteral("DL1ABC"));
    // Only the first ten characters are compared, so a time part stored after the date does not
    // matter.
    EXPECT_EQ(rows[0][1].left(10), QStringLiteral("2026-12-14"));
    EXPECT_EQ(rows[0][2], QStringLiteral("1205"));
    // Compared as a number, so 14 and 14.0 both pass.
    EXPECT_EQ(rows[0][3].toDouble(), 14.0);
    EXPECT_EQ(rows[0][4], QStringLiteral("FT8"));
    EXPECT_EQ(rows[0][5], QStringLiteral("-10"));
    EXPECT_EQ(rows[0][6], QStringLiteral("-15"));
    EXPECT_EQ(rows[0][7], QStringLiteral("first QSO"));
    // A blank record waits, and the boxes show it.
    EXPECT_TRUE(call->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>("RemarksText")->text().isEmpty());
    // The log page's model now holds the one saved QSO.
    EXPECT_EQ(form->logModel()->rowCount(), 1);
}

TEST_F(LogFormTest, ADateThatIsNoDateIsRefused)
{
    QTest::keyClicks(child<QLineEdit>("CallsignText"), QStringLiteral("DL1ABC"));
    // In dd/mm/yyyy, 32 is no day and 13 is no month, so the save must stop with a message.
    QTest::keyClicks(child<QLineEdit>("DateText"), QStringLiteral("32/13/2026"));
    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts()[0].startsWith(QStringLiteral("QSO NOT SAVED: \"32/13/2026\" is not a date.")))
        << shownTexts()[0].toStdString();
    // Nothing reached the log, and the typed call is still in its box.
    EXPECT_TRUE(readRows(logPath, QStringLiteral("SELECT * FROM LOG")).isEmpty());
    EXPECT_EQ(child<QLineEdit>("CallsignText")->text(), QStringLiteral("DL1ABC"));
}

TEST_F(LogFormTest, WithoutALogTheEntryBoxesAreOff)
{
    // DisableInput puts the window in the no-log state. The QSO boxes and END go off, while the
    // band and mode boxes stay usable.
    core->DisableInput();
    EXPECT_FALSE(child<QLineEdit>("CallsignText")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>("RemarksText")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>("BandText")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>("Modetext")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("ENDButton")->isEnabled());
}

// At the width a 1280x800 frame leaves it beside the log page's key columns
// (and wider), the window shows a short remark, the longest entity name, a
// station note, a capital and a long path whole, none over another, all
// inside the window.
TEST_F(LogFormTest, ANarrowWindowShowsARemarkAndALongEntityNameWhole)
{
    for (const int width : {620, 900}) {
        // Failures inside the loop are tagged with the width they happened at.
        SCOPED_TRACE(width);
        form->resize(width, form->height());
        QLineEdit* remarks = child<QLineEdit>("RemarksText");
        typeOver(remarks, QStringLiteral("QSL via bureau"));
        CountryInfo info;
        info.Country = QStringLiteral("Tristan da Cunha & Gough Islands");
        info.Continent = QStringLiteral("AF");
        info.Status = QStringLiteral("DXCC");
        info.CQZone = QStringLiteral("38");
        info.ITUZone = QStringLiteral("66");
        info.StationRemark = QStringLiteral("Maritime Mobile Station");
        info.Capital = QStringLiteral("Edinburgh of the Seven Seas");
        info.Code = 274;
        // The panel is filled through the core, the way a look-up would fill it.
        core->panel().ShowCountryInfo(info, true, true);
        PathInfo path;
        path.Km = 13500;
        path.Miles = 8388;
        path.Bearing = 190;
        path.LongPathBearing = 10;
        path.LongPathKm = 26500;
        core->panel().ShowPathInfo(path, true);
        // Lets the pending resize and layout run before any geometry is read.
        QApplication::processEvents();
        // Makes sure the window really took the width rather than being held at some minimum.
        ASSERT_EQ(form->width(), width);

        // The remark with the two pixels the box keeps clear either side.
        QStyleOptionFrame option;
        option.initFrom(remarks);
        // The frame width comes from the style, so subElementRect gives the same contents
        // rectangle the line edit uses to draw.
        option.lineWidth = remarks->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, remarks);
        // For example, a 200 pixel contents rectangle with no text margins leaves room for 196
        // pixels of text.
        const int room = remarks->style()->subElementRect(QStyle::SE_LineEditContents, &option, remarks)
                             .marginsRemoved(remarks->textMargins()).width() - 4;
        EXPECT_EQ(remarks->text(), QStringLiteral("QSL via bureau"));
        EXPECT_GE(room, remarks->fontMetrics().horizontalAdvance(remarks->text()));

        QList<QLabel*> panel;
        // Only direct children that are visible, hold text and start at or below CTYLABEL's top
        // count as panel labels.
        for (QLabel* l : form->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (l->isVisible() && !l->text().isEmpty() && l->geometry().top() >= child<QLabel>("CTYLABEL")->geometry().top())
                panel << l;
        ASSERT_GE(panel.size(), 14);
        for (QLabel* l : panel) {
            // A label counts as cut when its size hint is more than one pixel wider than the
            // label. The one pixel is slack.
            EXPECT_LE(l->sizeHint().width(), l->width() + 1) << l->objectName().toStdString() << " cut";
            EXPECT_TRUE(form->rect().contains(l->geometry())) << l->objectName().toStdString() << " outside";
            // Every pair is checked, each in both orders. A label is never compared with itself.
            for (QLabel* other : panel)
                EXPECT_TRUE(l == other || !l->geometry().intersects(other->geometry()))
                    << l->objectName().toStdString() << " over " << other->objectName().toStdString();
        }
    }
}

} // namespace
} // namespace qv::test

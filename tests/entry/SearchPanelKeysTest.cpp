// The keys and mouse of the search panels' boxes: upper case, the fresh start
// after a pause (on the program's clock), Delete, and the date double-clicks.
#include "EntryFixture.h"

#include "entry/LogForm.h"
#include "entry/search/SearchPanels.h"
#include "platform/Clock.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qv::test {
namespace {

// Replaces the program's clock with a time the test moves by hand, so pauses cost no real waiting.
// The form here is built without a core.
class SearchPanelKeys : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        now = QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC);
        // The source reads this fixture's now, so TearDown must reset it before the fixture is
        // gone.
        Clock::setSource([this] { return now; });
        form = std::make_unique<LogForm>();
        form->resize(900, 700);
        form->show();
        panels = form->findChild<SearchPanels*>(QStringLiteral("SearchPanels"));
        ASSERT_NE(panels, nullptr);
    }
    void TearDown() override
    {
        form.reset();
        // An empty function gives the clock back its normal source, so later tests do not read
        // this fixture's time.
        Clock::setSource({});
        EntryFixture::TearDown();
    }
    // Returns null when no box of that name exists.
    QLineEdit* box(const char* name) const { return form->findChild<QLineEdit*>(QString::fromLatin1(name)); }

    QDateTime now;
    std::unique_ptr<LogForm> form;
    SearchPanels* panels = nullptr;
};

TEST_F(SearchPanelKeys, APauseStartsTheTextAfreshAndDeleteEmptiesIt)
{
    const struct {
        const char* frame;
        const char* box;
        int pauseSeconds;   // longer than this starts afresh
    } cases[] = {{"SearchCallsignFrame", "SearchCallsignTEXT", 20},
                 {"SearchIOTAFrame", "SearchIOTAtext", 10},
                 {"VHFFrame", "VHFTEXT", 15}};
    for (const auto& c : cases) {
        panels->showPanel(QString::fromLatin1(c.frame), 2445, 4090);
        QLineEdit* b = box(c.box);
        b->setFocus();
        QTest::keyClicks(b, QStringLiteral("ab"));
        // Lower-case keys show up in upper case.
        EXPECT_EQ(b->text(), QStringLiteral("AB")) << c.box;
        // A pause of exactly the limit keeps the text. One second more, below, starts it afresh
        // with only D.
        now = now.addSecs(c.pauseSeconds);
        QTest::keyClicks(b, QStringLiteral("c"));
        EXPECT_EQ(b->text(), QStringLiteral("ABC")) << c.box;
        now = now.addSecs(c.pauseSeconds + 1);
        QTest::keyClicks(b, QStringLiteral("d"));
        EXPECT_EQ(b->text(), QStringLiteral("D")) << c.box;
        // Backspace after a pause edits the text; Delete always empties it.
        now = now.addSecs(c.pauseSeconds + 1);
        QTest::keyClick(b, Qt::Key_Backspace);
        EXPECT_EQ(b->text(), QString()) << c.box;
        QTest::keyClicks(b, QStringLiteral("xy"));
        QTest::keyClick(b, Qt::Key_Delete);
        EXPECT_EQ(b->text(), QString()) << c.box;
    }
}

TEST_F(SearchPanelKeys, DateBoxesTakeADateOnADoubleClick)
{
    panels->showPanel(QStringLiteral("frameSearchDates"), 2445, 4090);
    QLineEdit* to = box("SearchDateTo");
    QTest::mouseDClick(to, Qt::LeftButton);
    // The clock's date, 14 December 2026, is written month first as 12/14/2026.
    EXPECT_EQ(to->text(), QStringLiteral("12/14/2026"));
    // From: only while the entry window's date box holds a date.
    QLineEdit* from = box("SearchDateFrom");
    QTest::mouseDClick(from, Qt::LeftButton);
    // The entry window's date box is empty here, so From stays empty.
    EXPECT_EQ(from->text(), QString());
}

TEST_F(SearchPanelKeys, PanelsCloseWithTheirXAndEmptyTheirBox)
{
    panels->showPanel(QStringLiteral("SearchCallsignFrame"), 2445, 4090);
    auto* frame = form->findChild<QFrame*>(QStringLiteral("SearchCallsignFrame"));
    ASSERT_TRUE(frame->isVisible());
    QTest::keyClicks(box("SearchCallsignTEXT"), QStringLiteral("G4"));
    // Command13 is the panel's X. Closing the panel also empties its search box.
    QTest::mouseClick(frame->findChild<QPushButton*>(QStringLiteral("Command13")), Qt::LeftButton);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(box("SearchCallsignTEXT")->text(), QString());
}

} // namespace
} // namespace qv::test

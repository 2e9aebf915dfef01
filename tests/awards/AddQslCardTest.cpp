// The robot's card records: added or refreshed for a QSO's callsign, day, band
// and mode; asked unless the robot writes alone; nothing outside a robot run.
#include "AwardFixture.h"

#include "awards/RobotState.h"
#include "awards/updates/WabQslUpdates.h"

#include <QDate>

using namespace qv;

namespace {

const QslCardQso kCard{"W1AW", QDate(2024, 3, 1), 14, "CW", "FN31AB Kings CTY NY IOTA NA-026", "United States", "5", "8"};

class AddQslCard : public test::AwardFixture {
protected:
    QString cards() const
    {
        return rows("QSL.MDB", "SELECT Country, Callsign, Band, Mode, Locator, State, County, IOTA, CQZ, ITUZ FROM QSLCards"
                               " ORDER BY rowid");
    }
    RobotState robot;
};

TEST_F(AddQslCard, OnlyARunningRobotRecordsCards)
{
    QuickAddQSL(kCard, {}, robot);
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(cards(), QString());
}

TEST_F(AddQslCard, AddsThenRefreshesTheSameQsosCard)
{
    struct Case {
        bool autoRobot, page1, page2;
        QMessageBox::StandardButton answer;
        const char* prompt;   // nullptr: written without asking
        const char* after;
    } cases[] = {
        // The first frame without "Auto": asked; No leaves nothing, and stops nothing.
        {false, true, false, QMessageBox::No, "W1AW QSL NOT FOUND - ADD TO THE QSL DATABASE?", ""},
        {false, true, false, QMessageBox::Yes, "W1AW QSL NOT FOUND - ADD TO THE QSL DATABASE?",
         "United States,W1AW,14,CW,FN31AB,NY,KINGS,NA026,5,8"},
        {false, true, false, QMessageBox::Yes, "W1AW QSL ALREADY EXISTS - UPDATE THE QSL DATABASE?",
         "United States,W1AW,14,CW,FN31AB,NY,KINGS,NA026,5,8"},
        // "Auto" on the first frame: silent, the same record refreshed.
        {true, true, false, QMessageBox::NoButton, nullptr, "United States,W1AW,14,CW,FN31AB,NY,KINGS,NA026,5,8"},
    };
    for (const Case& c : cases) {
        robot = RobotState{};
        robot.autoRobot = c.autoRobot;
        robot.page1Visible = c.page1;
        robot.page2Visible = c.page2;
        robot.command5Caption = QStringLiteral("STOP");   // a walk runs
        prompter->clear();
        if (c.answer != QMessageBox::NoButton)
            prompter->answer(c.answer);
        QuickAddQSL(kCard, {}, robot);
        EXPECT_EQ(prompts(), c.prompt ? QStringList{QString::fromLatin1(c.prompt)} : QStringList()) << c.after;
        EXPECT_EQ(cards(), QString::fromLatin1(c.after));
        EXPECT_EQ(robot.command5Caption, QStringLiteral("STOP"));
    }
}

TEST_F(AddQslCard, AQsoWithoutCountryAsksForOne)
{
    RobotState running;
    running.autoRobot = true;
    running.page1Visible = true;
    QslCardQso card = kCard;
    card.country.clear();
    card.remarks = QStringLiteral("O'Brien's island");
    int asked = 0;
    QuickAddQSL(card, [&] {
        ++asked;
        return QStringLiteral("United States");
    }, running);
    EXPECT_EQ(asked, 1);
    // A quote in the remarks is only text.
    EXPECT_EQ(cards(), QStringLiteral("United States,W1AW,14,CW,,,,,5,8"));
}

} // namespace

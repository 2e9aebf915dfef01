// Turning the antenna through the outside rotator programs, against a fake of
// the program links that records every poke and link and answers with the
// azimuth the program reports.
#include "station/DdeLinks.h"
#include "station/rotator/AntennaTurning.h"
#include "station/rotator/RotatorState.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::rotator;

namespace {

// Records each link and poke in log, and both succeed only while running is true. report passes an
// azimuth into itemChanged as the linked program would, if a handler is set.
class FakeRotatorProgram : public DdeClientLinks {
public:
    bool linkItems(const QString& topic, const QStringList& items) override
    {
        log << QStringLiteral("link %1 %2").arg(topic, items.join(QLatin1Char(',')));
        return running;
    }
    void unlinkItems(const QString&) override {}
    QString lastError() const override { return QStringLiteral("not running"); }
    bool poke(const QString& topic, const QString& item, const QString& text) override
    {
        log << QStringLiteral("poke %1 %2 %3").arg(topic, item, text);
        return running;
    }
    // The program reports an azimuth in its linked item.
    void report(const QString& topic, const QString& item, const QString& value)
    {
        if (itemChanged)
            itemChanged(topic, item, value);
    }
    QStringList log;
    bool running = true;
};

// Resets the program-wide rotatorState for each test, since AntennaTurning reads and writes it. It
// also feeds the rotator type, bearing label and rig frequency through the lambdas, and collects
// the topics of failures.
struct Turning {
    explicit Turning(int type) : turning(dde)
    {
        rotatorState() = RotatorState();
        turning.rotatorType = [type] { return type; };
        turning.bearingLabel = [this] { return label; };
        turning.rigFreq = [this] { return mhz; };
        turning.failed = [this](const QString& topic, const QString&) { failures << topic; };
    }
    FakeRotatorProgram dde;
    AntennaTurning turning;
    QString label;
    double mhz = 0;
    QStringList failures;
};

TEST(AntennaTurning, PstRotatorAzGetsTheRigFrequencyBeforeTheBearing)
{
    // Type 5 pokes the rig frequency in kHz (14.074 MHz gives 14074) before the bearing, then
    // links text4 to hear the azimuth.
    Turning t(5);
    t.label = QStringLiteral("123");
    t.mhz = 14.074;
    t.turning.rotate();
    EXPECT_EQ(t.dde.log, (QStringList{"poke PstRotatorAZ|PST pst_freq 14074", "poke PstRotatorAZ|PST pst_qv 123",
                                      "link PstRotatorAZ|PST text4"}));
    EXPECT_TRUE(rotatorState().RotatorTurnPending);
    EXPECT_EQ(rotatorState().picture, kPictureTurning);
    // 120 is within 5 degrees: the turn has arrived.
    t.dde.report(QStringLiteral("PstRotatorAZ|PST"), QStringLiteral("text4"), QStringLiteral("120"));
    EXPECT_FALSE(rotatorState().RotatorTurnPending);
    EXPECT_EQ(rotatorState().picture, kPictureStill);
}

TEST(AntennaTurning, ASecondPressStopsAndASpotElsewhereTurnsAnew)
{
    // With type 4, a second rotate while a turn is pending only pokes STOP and clears the pending
    // state.
    Turning t(4);
    t.label = QStringLiteral("90");
    t.turning.rotate();
    t.dde.log.clear();
    t.turning.rotate();
    EXPECT_EQ(t.dde.log, (QStringList{"poke PstRotator|PST pst_stop STOP"}));
    EXPECT_FALSE(rotatorState().RotatorTurnPending);
    // A spot's "Rotate To" during a turn to another bearing stops and turns.
    t.turning.RotateAntenna(4, QStringLiteral("90"), QStringLiteral("90"));
    t.dde.log.clear();
    t.turning.RotateAntenna(4, QStringLiteral("200"), QStringLiteral("200"));
    EXPECT_EQ(t.dde.log, (QStringList{"poke PstRotator|PST pst_stop STOP", "poke PstRotator|PST pst_qv 200",
                                      "link PstRotator|PST text4"}));
    // To the same bearing it only stops.
    t.dde.log.clear();
    t.turning.RotateAntenna(4, QStringLiteral("200"), QStringLiteral("200"));
    EXPECT_EQ(t.dde.log, (QStringList{"poke PstRotator|PST pst_stop STOP"}));
}

TEST(AntennaTurning, ArrivalIsJudgedAcrossNorth)
{
    Turning t(4);
    // Target 2 and report 357 are 355 degrees apart as raw numbers but only 5 across north, and
    // that counts as arrived.
    t.turning.RotateAntenna(4, QStringLiteral("2"), QString());
    t.dde.report(QStringLiteral("PstRotator|PST"), QStringLiteral("text4"), QStringLiteral("357"));
    EXPECT_FALSE(rotatorState().RotatorTurnPending);
}

TEST(AntennaTurning, ArswinPokesGaThenRaAndItsReplyEndsTheTurn)
{
    // Type 2 pokes GA with the bearing, links AZIMUTH, then pokes RA: to ask for the azimuth. tag
    // holds the reply that ends the turn. A reply with another azimuth sets mixedLook; the
    // matching reply clears both tag and mixedLook.
    Turning t(2);
    t.label = QStringLiteral("123");
    t.turning.rotate();
    EXPECT_EQ(t.dde.log, (QStringList{"poke ARSWIN|RCI AZIMUTH GA:123", "link ARSWIN|RCI AZIMUTH", "poke ARSWIN|RCI AZIMUTH RA:"}));
    EXPECT_EQ(t.turning.tag(), QStringLiteral("RA:123"));
    t.dde.report(QStringLiteral("ARSWIN|RCI"), QStringLiteral("AZIMUTH"), QStringLiteral("RA:100"));
    EXPECT_TRUE(rotatorState().mixedLook);
    t.dde.report(QStringLiteral("ARSWIN|RCI"), QStringLiteral("AZIMUTH"), QStringLiteral("RA:123"));
    EXPECT_TRUE(t.turning.tag().isEmpty());
    EXPECT_FALSE(rotatorState().mixedLook);
}

TEST(AntennaTurning, LabelsThatAreNoNumberTurnNothingAndAMissingProgramIsReported)
{
    // A label that is empty, carries a degree sign or is not a number gives no poke and no link.
    for (const char* label : {"", "45\u00b0", "abc"}) {
        Turning t(4);
        t.label = QString::fromUtf8(label);
        t.turning.rotate();
        EXPECT_TRUE(t.dde.log.isEmpty()) << label;
    }
    Turning t(4);
    // When the program is not running, failed gets the topic and no turn stays pending.
    t.dde.running = false;
    t.label = QStringLiteral("45");
    t.turning.rotate();
    EXPECT_EQ(t.failures, (QStringList{"PstRotator|PST"}));
    EXPECT_FALSE(rotatorState().RotatorTurnPending);
    // The internal window gets three digits, the degree sign dropped.
    Turning w(1);
    QString sent;
    w.turning.windowTarget = [&](const QString& b) { sent = b; };
    w.turning.RotateAntenna(1, QString::fromUtf8("45\u00b0"), QString::fromUtf8("45\u00b0"));
    EXPECT_EQ(sent, QStringLiteral("045"));
}

} // namespace

// Characters handed to the keyer's line ahead of time: each leaves the moment
// the keyer reports idle, one for each report and in order, after anything
// written before; a break-in drops them; what has not left can be taken back.
#include "RawPty.h"

#include "settings/SettingsStore.h"
#include "station/winkey/WinkeyLink.h"

#include <QTest>

#include <gtest/gtest.h>


using namespace qv;
using namespace qv::winkey;

namespace {

class KeyerAhead : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        SetINIValue(pty.device(), QStringLiteral("COM4"), QStringLiteral("COMPORTS"));
        QObject::connect(&link, &WinkeyLink::status, [this](const Status& s) { statuses.push_back(s); });
        link.setCommport(4, WinkeySetup{});
        // The keyer answers host open with its version.
        QByteArray opening;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (opening += pty.read(0)).contains(QByteArray("\x00\x02", 2)); }, 10000));
        ASSERT_TRUE(pty.write("\x17", 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return link.active(); }, 10000));
        // The activation is on the wire: what the keyer heard of it is put aside.
        while (!pty.read(0).isEmpty()) {
        }
    }
    void TearDown() override { SetINIValue(QString(), QStringLiteral("COM4"), QStringLiteral("COMPORTS")); }

    // The keyer says `bytes`; what the link wrote back by the time the window
    // hears of them (held characters leave before that).
    QByteArray say(const char* bytes)
    {
        const size_t before = statuses.size();
        pty.write(bytes, qstrlen(bytes));
        EXPECT_TRUE(QTest::qWaitFor([&] { return statuses.size() > before; }, 10000)) << "no status for " << bytes;
        QByteArray heard;
        for (QByteArray b = pty.read(0); !b.isEmpty(); b = pty.read(0))
            heard += b;
        return heard;
    }
    // The idle reports seen so far, as 'k' (one left on it) or '.' (none did).
    QString idles() const
    {
        QString out;
        for (const Status& s : statuses)
            if (s.kind == Status::Kind::Idle)
                out += s.keyedAhead ? QLatin1Char('k') : QLatin1Char('.');
        return out;
    }

    test::RawPty pty;
    WinkeyLink link;
    std::vector<Status> statuses;
};

TEST_F(KeyerAhead, EachIdleReportLetsOneGoInOrder)
{
    link.keyAhead("CQ");
    EXPECT_EQ(link.ahead(), 2);
    EXPECT_EQ(say("\xC0"), QByteArray("C"));
    EXPECT_EQ(say("\xC4\xC0"), QByteArray("Q"));
    EXPECT_EQ(link.ahead(), 0);
    // Nothing is held now: the report passes to the window, which keys itself.
    EXPECT_EQ(say("\xC0"), QByteArray());
    EXPECT_EQ(idles(), QStringLiteral("kk."));
}

TEST_F(KeyerAhead, TakenBackTheFirstLeavesNowAndTheRestStillWaits)
{
    link.keyAhead("TEST");
    // A tick of the window: the first character goes now, the others wait.
    QByteArray held = link.takeBack();
    ASSERT_EQ(held, QByteArray("TEST"));
    link.write(held.left(1));
    link.keyAhead(held.mid(1));
    QByteArray heard;
    for (int i = 0; i < 200 && heard.isEmpty(); ++i)
        heard += pty.read(25);
    EXPECT_EQ(heard, QByteArray("T"));
    EXPECT_EQ(say("\xC0"), QByteArray("E"));
    EXPECT_EQ(link.takeBack(), QByteArray("ST"));
    EXPECT_EQ(link.ahead(), 0);
}

TEST_F(KeyerAhead, ABreakInDropsWhatWaits)
{
    link.keyAhead("DE G4ABC");
    EXPECT_EQ(say("\xC6\xC0"), QByteArray());
    EXPECT_EQ(link.ahead(), 0);
    EXPECT_TRUE(link.takeBack().isEmpty());
    // A close lets nothing held go with the farewell.
    link.keyAhead("K");
    link.close();
    QByteArray farewell;
    for (int i = 0; i < 200 && !farewell.contains('\x03'); ++i)
        farewell += pty.read(25);
    EXPECT_EQ(farewell.toHex(' '), QByteArray("0a 00 03"));
}

} // namespace

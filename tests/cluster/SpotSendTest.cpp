// The spot window: its texts as a table, and in the running program F9 after
// a typed call and frequency sends the spot and a query to the scripted node.
#include "ClusterDriving.h"
#include "ScriptedNode.h"

#include "callsign/LocatorStation.h"
#include "cluster/link/SpotSending.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// spotFrequencyText turns MHz into kHz text with one decimal and at least three digits before the
// point. For example, 14.025 MHz becomes 14025.0 and 0.05 MHz becomes 050.0. 144.3001 MHz shows
// the tenth-of-a-kHz rounding as 144300.1. The German default locale uses a comma, so any point in
// the results shows that the locale is ignored.
TEST(SpotSending, FrequencyTextHasOneDecimalWithAPoint)
{
    struct Case {
        double mhz;
        const char* text;
    } cases[] = {{14.025, "14025.0"}, {1.84, "1840.0"}, {0.136, "136.0"}, {0.05, "050.0"}, {144.3001, "144300.1"}};
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    for (const Case& c : cases)
        EXPECT_EQ(spotFrequencyText(c.mhz), QLatin1String(c.text)) << c.mhz;
    QLocale::setDefault(before);
}

// vhfRemark builds a remark from the own locator, the second argument and the remarks text, but
// only when the remarks are a single locator on a band where the remark applies. Otherwise it
// returns an empty optional.
TEST(SpotSending, VhfRemarkByDistanceAndBand)
{
    // JO01 to JO22 is under 500 km, JO01 to KN05 over it.
    struct Case {
        const char* remarks;
        double mhz;
        // A null expected value means vhfRemark must return no value, so the prefix and suffix
        // checks are skipped.
        const char* expected;   // nullptr: the remark stays
    } cases[] = {
        {"JO22AB", 144.3, "JO01AA<ES>JO22AB"},
        {"JO22AB", 14.2, nullptr},
        {"KN05AB", 144.3, "JO01AA<ES>KN05AB 1"},
        {"KN05AB", 50.1, "JO01AA<ES>KN05AB"},
        {"JO22AB QSB", 144.3, nullptr},
        {"QSB", 144.3, nullptr},
    };
    for (const Case& c : cases) {
        const auto r = vhfRemark(QStringLiteral("JO01AA"), QStringLiteral("ES"), QLatin1String(c.remarks), c.mhz);
        if (!c.expected) {
            EXPECT_FALSE(r.has_value()) << c.remarks;
            continue;
        }
        ASSERT_TRUE(r.has_value()) << c.remarks;
        // Only the prefix is fixed here, because any text after it depends on the distance between
        // the two locators.
        EXPECT_TRUE(r->startsWith(QLatin1String(c.expected))) << r->toStdString();
        // The result must end in km only for the far locator at 144 MHz and above. The far case on
        // 50.1 MHz gets the prefix without the km ending, and the near case gets neither.
        EXPECT_EQ(r->endsWith(QLatin1String("km")), c.mhz >= 144 && QLatin1String(c.remarks).startsWith(QLatin1String("KN")))
            << r->toStdString();
    }
    // An empty own locator gives no remark, even for a VHF frequency with a locator in the
    // remarks.
    EXPECT_FALSE(vhfRemark(QString(), QStringLiteral("ES"), QStringLiteral("JO22AB"), 144.3).has_value());
}

// spotCommand trims the frequency and the remarks and joins the parts with single spaces. Each CR
// and LF in the remarks becomes a space, so "bye\r\nset/password x" turns into "bye  set/password
// x" and the node gets one line.
TEST(SpotSending, CommandStaysOnOneLine)
{
    EXPECT_EQ(spotCommand(QStringLiteral("dx"), QStringLiteral(" 14025.0 "), QStringLiteral("3B8CF"), QStringLiteral(" up 2 ")),
              QStringLiteral("dx 14025.0 3B8CF up 2"));
    EXPECT_EQ(spotCommand(QStringLiteral("dx"), QStringLiteral("14025.0"), QStringLiteral("3B8CF'--"),
                          QStringLiteral("bye\r\nset/password x")),
              QStringLiteral("dx 14025.0 3B8CF'-- bye  set/password x"));
    EXPECT_EQ(clusterHostOf(QStringLiteral("qvnet")), ClusterHost::QvNet);
    EXPECT_EQ(clusterHostOf(QStringLiteral("AGWPE")), ClusterHost::Agw);
    // An empty type name maps to ClusterHost::None.
    EXPECT_EQ(clusterHostOf(QString()), ClusterHost::None);
}

QWidget* spotWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("DXSPOTFORM") && w->isVisible())
            return w;
    return nullptr;
}

// This test seeds a first run, starts a scripted node, opens cluster one and connects. It then
// fills the log form and opens the spot window with F9. Finally it checks the boxes and captions,
// sends the spot and a query, and cancels the window.
TEST(SpotSendWindow, F9SendsTheSpotAndTheQueryToTheNode)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    // The script names the two lines that the later waits look for in node.received().
    test::ScriptedNode node({"EXPECT dx 14025.0 3B8CF", "SEND ok", "EXPECT sh/dx 10", "SEND done", "HOLD"});
    ASSERT_GT(node.port(), 0);
    test::ClusterDrive drive(run, node);
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    ASSERT_NO_FATAL_FAILURE(drive.connect());

    auto* form = qobject_cast<LogForm*>(drive.frame->logEntry()->window());
    ASSERT_NE(form, nullptr);
    // Each box is clicked, then Home followed by Shift+End selects any old text, so the typed text
    // replaces it. The callsign is typed in lower case and the frequency in MHz.
    for (auto [field, text] : {std::pair{int(QsoField::Callsign), "3b8cf"}, std::pair{int(QsoField::Band), "14.025"}}) {
        QLineEdit* box = form->box(field);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(box, QLatin1String(text));
    }
    QLineEdit* call = form->box(QsoField::Callsign);
    QTest::mouseClick(call, Qt::LeftButton, {}, call->rect().center());
    // F9 is pressed while the callsign box has focus.
    QTest::keyClick(call, Qt::Key_F9);
    QWidget* spot = nullptr;
    // spot is assigned inside the predicate, so the window found is still at hand after the wait.
    ASSERT_TRUE(test::waitFor([&] { return (spot = spotWindow()) != nullptr; }, 5000));
    EXPECT_EQ(spot->findChild<QLineEdit*>(QStringLiteral("SpotText2"))->text(), QStringLiteral("14025.0"));
    // The spot window shows the typed callsign in upper case, and the MHz entry as kHz text.
    EXPECT_EQ(spot->findChild<QLineEdit*>(QStringLiteral("SpotText3"))->text(), QStringLiteral("3B8CF"));
    // Each caption stands over its own box, whole.
    for (auto [boxName, caption] : {std::pair{"SpotText1", "Command"}, std::pair{"SpotText2", "Frequency"},
                                    std::pair{"SpotText3", "Callsign"}, std::pair{"SpotText4", "Remarks"}}) {
        auto* box = spot->findChild<QLineEdit*>(QLatin1String(boxName));
        QLabel* over = nullptr;
        // The last visible label whose text equals the caption exactly is taken as the caption.
        for (QLabel* l : spot->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == QLatin1String(caption))
                over = l;
        ASSERT_NE(over, nullptr) << caption;
        EXPECT_EQ(over->buddy(), box) << caption;
        const QRect b = box->geometry();
        const QRect l = over->geometry();
        // The label must end at or above the top of its box. It must start no more than 2 px left
        // of the box and before the box's right edge. It must also be at least as wide as its size
        // hint, so that its text is not clipped.
        EXPECT_LE(l.bottom(), b.top()) << caption << " not above its box";
        EXPECT_TRUE(l.left() >= b.left() - 2 && l.left() < b.right()) << caption << " not over its box";
        EXPECT_GE(l.width(), over->sizeHint().width()) << caption << " cut";
    }
    auto* send = spot->findChild<QPushButton*>(QStringLiteral("cmdSend"));
    QTest::mouseClick(send, Qt::LeftButton, {}, send->rect().center());
    // On failure, the message lists everything the node received, joined with " | ".
    ASSERT_TRUE(test::waitFor([&] { return node.received().contains(QStringLiteral("dx 14025.0 3B8CF")); }, 10000))
        << node.received().join(QStringLiteral(" | ")).toStdString();

    auto* query = spot->findChild<QLineEdit*>(QStringLiteral("txtQuery"));
    QTest::mouseClick(query, Qt::LeftButton, {}, query->rect().center());
    // End moves the cursor behind any text already in the query box, so " 10" is added to it
    // rather than replacing it.
    QTest::keyClick(query, Qt::Key_End);
    QTest::keyClicks(query, QStringLiteral(" 10"));
    QTest::keyClick(query, Qt::Key_Return);
    ASSERT_TRUE(test::waitFor([&] { return node.received().contains(QStringLiteral("sh/dx 10")); }, 10000))
        << node.received().join(QStringLiteral(" | ")).toStdString();
    auto* cancel = spot->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    // The window must disappear within 3 s after Cancel.
    EXPECT_TRUE(test::waitFor([&] { return spotWindow() == nullptr; }, 3000));
}

} // namespace

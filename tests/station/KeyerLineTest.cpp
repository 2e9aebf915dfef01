// The keyer with its line pulled: a keyer whose line goes away mid-send is
// named in the caption, the status says Not Active and the window stays usable.
#include "KeyerWindowFixture.h"

#include <QPushButton>

using namespace qv;
using qv::test::WinkeyScript;

namespace {

class KeyerLine : public test::KeyerWindowTest {};

TEST_F(KeyerLine, AKeyerPulledMidSendIsNamedAndTheWindowStaysUsable)
{
    ASSERT_TRUE(firstStart());
    SetINIValue(line.rigEnd(), QStringLiteral("COM4"), QStringLiteral("COMPORTS"));
    WinkeyScript wk(line.radioEnd());
    ASSERT_NO_FATAL_FAILURE(openKeyer(wk));
    auto* send = in<QLineEdit>("txtSend");
    ASSERT_NO_FATAL_FAILURE(retype(send, QString()));
    QTest::keyClicks(send, QStringLiteral("cq test de g4abc g4abc test "));
    click(in<QPushButton>("Command1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wk.keyed().size() >= 3; }, 8000));

    line.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer()->windowTitle().startsWith(QLatin1String("WK Error 8002 on Port 4")); }, 8000))
        << keyer()->windowTitle().toStdString();
    EXPECT_EQ(in<QLabel>("lblStatus")->text(), QStringLiteral("Winkey Status: Not Active"));

    // The window still answers: more text, SEND, the settings panel; nothing is
    // written to a line that is gone and nothing hangs.
    QTest::keyClicks(send, QStringLiteral("tu "));
    EXPECT_TRUE(send->text().endsWith(QLatin1String("TU ")));
    click(in<QPushButton>("Command1"));
    EXPECT_TRUE(keyer()->windowTitle().startsWith(QLatin1String("WK Error")));
    // F1 in the log-entry window goes nowhere now, without a fault.
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
    QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_F1);
    keyer()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer() == nullptr; }, 5000));
}

} // namespace

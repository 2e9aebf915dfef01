// The keyer's line: active only once a keyer answered host open, a line where
// none answers is named and let go; a keyer whose line goes away mid-send is
// named in the caption, the status says Not Active and the window stays usable;
// what the keyer said before the line went is all shown.
#include "KeyerWindowFixture.h"
#include "RawPty.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <future>
#include <thread>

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

// The set-up goes out whole, and the keyer is active only once it answered
// host open with its version byte (late, after the set-up, as well). A line
// where nothing answers, or another device answers, is named and let go:
// nothing the operator sends reaches it.
TEST_F(KeyerLine, ActiveOnlyOnceAKeyerAnsweredWithItsVersion)
{
    ASSERT_TRUE(firstStart());
    // Host close, host open, the set-up from the boxes as they stand.
    const QByteArray setup = QByteArray::fromHex("00 03 00 02 02 0F 0E C7 03 32 17 32 12 32 0D 00 01 0A 0E 54 09 05");
    struct Case {
        const char* what;
        QByteArray answer;
        bool active;
    };
    const Case cases[] = {
        {"nothing answers", QByteArray(), false},
        {"a rig answers", QByteArray("?;"), false},
        {"a keyer answers after the set-up", QByteArray("\x17", 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::RawPty pty;
        ASSERT_TRUE(pty.ok());
        SetINIValue(pty.device(), QStringLiteral("COM4"), QStringLiteral("COMPORTS"));
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWinkey"));
        QByteArray heard;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (heard += pty.read(0)).contains(setup); }, 8000)) << heard.toHex(' ').constData();
        EXPECT_NE(in<QLabel>("lblStatus")->text(), QStringLiteral("Winkey Status: Active"));
        if (!c.answer.isEmpty())
            ASSERT_TRUE(pty.write(c.answer.constData(), size_t(c.answer.size())));
        if (c.active) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>("lblStatus")->text() == QLatin1String("Winkey Status: Active"); }, 8000))
                << in<QLabel>("lblStatus")->text().toStdString();
            EXPECT_EQ(keyer()->windowTitle(), QStringLiteral("Winkey1 on Comm 4"));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return keyer()->windowTitle() == QLatin1String("WK: no keyer answered on COM4"); }, 15000))
                << keyer()->windowTitle().toStdString();
            EXPECT_EQ(in<QLabel>("lblStatus")->text(), QStringLiteral("Winkey Status: Not Active - no keyer answered on COM4"));
            // The Com Port tab, to choose another.
            auto* tabs = in<QTabWidget>("SSTab1");
            EXPECT_TRUE(tabs->isVisible());
            EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Com Port"));
        }
        // The operator's text reaches a keyer, and nothing else.
        auto* send = in<QLineEdit>("txtSend");
        ASSERT_NO_FATAL_FAILURE(retype(send, QString()));
        QTest::keyClicks(send, QStringLiteral("tu "));
        heard.clear();
        click(in<QPushButton>("Command1"));
        if (c.active) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return (heard += pty.read(0)).contains('T'); }, 8000)) << heard.toHex(' ').constData();
        } else {
            const QByteArray after = pty.read(1500);
            EXPECT_TRUE(after.isEmpty()) << after.toHex(' ').constData();
        }
        keyer()->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return keyer() == nullptr; }, 5000));
    }
}

// The program busy while the keyer speaks twice and its line is pulled right
// after: its line has read both (each time the keyer's idle report let a
// character handed ahead go, which only a read can do), the second not yet
// handed to the window when the line hangs up. Both are shown, the caption
// names the failure, and the window goes on answering the keyboard.
TEST_F(KeyerLine, WhatTheKeyerSaidBeforeItsLineWasPulledIsAllShown)
{
    ASSERT_TRUE(firstStart());
    test::RawPty pty;
    ASSERT_TRUE(pty.ok());
    SetINIValue(pty.device(), QStringLiteral("COM4"), QStringLiteral("COMPORTS"));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWinkey"));
    // The keyer answers host open with its version.
    QByteArray opening;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (opening += pty.read(0)).contains(QByteArray("\x00\x02", 2)); }, 8000));
    ASSERT_TRUE(pty.write("\x17", 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>("lblStatus")->text() == QLatin1String("Winkey Status: Active"); }, 8000));
    auto* receive = in<QPlainTextEdit>("txtReceive");
    ASSERT_NE(receive, nullptr);
    EXPECT_TRUE(receive->toPlainText().isEmpty());
    // The set-up as the keyer heard it, put aside.
    while (!pty.read(0).isEmpty()) {
    }
    // SEND: the first character leaves at the window's tick, the next ones
    // wait on the line for the keyer's idle reports.
    auto* send = in<QLineEdit>("txtSend");
    ASSERT_NO_FATAL_FAILURE(retype(send, QString()));
    QTest::keyClicks(send, QStringLiteral("test test "));
    click(in<QPushButton>("Command1"));
    QByteArray keyed;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(keyed += pty.read(0)).isEmpty(); }, 8000));
    EXPECT_EQ(keyed, QByteArray("T"));

    // The keyer's side on a thread of its own; this thread waits for it and
    // handles no event meanwhile, as a window busy drawing would.
    std::promise<QByteArray> spoke;
    std::future<QByteArray> heard = spoke.get_future();
    std::thread far([&] {
        QByteArray back;
        pty.write("CQ TEST \xC0", 9);
        back += pty.read(10000, 1);
        pty.write("DE G4ABC K\xC0", 11);
        back += pty.read(10000, 1);
        pty.hangUp();
        spoke.set_value(back);
    });
    ASSERT_EQ(heard.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    far.join();
    ASSERT_EQ(heard.get(), QByteArray("ES")) << "the program's line did not read what the keyer said";

    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer()->windowTitle().startsWith(QLatin1String("WK Error 8002 on Port 4")); }, 8000))
        << keyer()->windowTitle().toStdString();
    EXPECT_EQ(keyer()->windowTitle(), QStringLiteral("WK Error 8002 on Port 4 (the line hung up)"));
    EXPECT_EQ(receive->toPlainText(), QStringLiteral("CQ TEST DE G4ABC K"));
    EXPECT_EQ(in<QLabel>("lblStatus")->text(), QStringLiteral("Winkey Status: Not Active"));
    // Sending stopped with the line: the send box is the operator's again.
    EXPECT_EQ(in<QPushButton>("Command1")->text(), QStringLiteral("&S E N D"));
    ASSERT_NO_FATAL_FAILURE(retype(send, QString()));
    QTest::keyClicks(send, QStringLiteral("qrz? "));
    EXPECT_EQ(send->text(), QStringLiteral("QRZ? "));
    keyer()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer() == nullptr; }, 5000));
}

} // namespace

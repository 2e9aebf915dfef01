// The N1MM / ADIF socket in the running program, driven through its options
// window: a datagram of the kind the other option takes is told once on the
// entry window's line and in the error log, not once per datagram; a port
// typed into the options takes effect in the mode chosen there; a port that
// cannot be opened is named in the window's text under a title its title bar
// shows whole.
#include "StationFixture.h"

#include "entry/EntryCore.h"
#include "station/LoggingInterfaces.h"
#include "station/StationProgram.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>

using namespace qv;
using namespace qv::test;

namespace {

QByteArray kindContact(const QString& call, const QString& time = QStringLiteral("12:34:00"))
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><contactinfo><app>N1MM</app>"
                           "<contestname>DX</contestname><timestamp>2024-01-15 %1</timestamp>"
                           "<txfreq>1402500</txfreq><mode>CW</mode><call>%2</call><snt>599</snt><rcv>599</rcv>"
                           "</contactinfo>")
                .arg(time, call))
        .toUtf8();
}

QByteArray kindRecord(const QString& call, const QString& time = QStringLiteral("1234"))
{
    return QStringLiteral("<CALL:%1>%2<QSO_DATE:8>20240115<TIME_ON:4>%3<FREQ:6>14.025<MODE:2>CW<EOR>")
        .arg(call.size())
        .arg(call, time)
        .toUtf8();
}

class N1mmKinds : public StationFixture {
protected:
    // The program started with the socket on a free port in the given mode.
    void open(bool n1mm)
    {
        port = freeUdpPort();
        start([&] {
            const QString s = QStringLiteral("MixWOPTIONS");
            SetINIValue(QString::number(port), QStringLiteral("N1MMUDP_Port"), s);
            SetINIValue(n1mm ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("N1MM_ChkUDPN1MM"), s);
            SetINIValue(n1mm ? QStringLiteral("-1") : QStringLiteral("0"), QStringLiteral("N1MM"),
                        QStringLiteral("MENUOPTIONS"));
        });
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(clickWindow(frame.get()));
        EntryCore* core = &form()->core();
        QObject::connect(core, &EntryCore::notificationChanged, frame.get(),
                         [this, core] { notes << core->notificationText(); });
        ASSERT_TRUE(waitFor([&] { return links().n1mmBoundPort() == port; }));
    }
    LoggingInterfaces& links() const { return frame->findChild<StationProgram*>()->links(); }

    // A QSO the rule refuses, sent after the datagrams under test and told on
    // the line: the socket takes datagrams in order, so all before it are
    // handled by then.
    void marker(bool n1mm)
    {
        const QString call = QStringLiteral("K1-MARK%1").arg(++markers);
        send(n1mm ? kindContact(call) : kindRecord(call), port);
        const QString line = (n1mm ? QStringLiteral("N1MM") : QStringLiteral("ADIF")) +
                             QStringLiteral(" QSO refused: ") + call;
        ASSERT_TRUE(waitFor([&] { return told(line) > 0; }, 20000)) << notes.join(QLatin1Char('|')).toStdString();
    }
    int told(const QString& start) const
    {
        int n = 0;
        for (const QString& note : notes)
            n += note.startsWith(start) ? 1 : 0;
        return n;
    }
    int inErrorLog(const QString& text) const
    {
        return int(QString::fromUtf8(folder.read(QStringLiteral("Errorlog.txt"))).count(text));
    }

    quint16 port = 0;
    int markers = 0;
    QStringList notes;
};

} // namespace

TEST_F(N1mmKinds, ADatagramOfTheOtherKindIsToldOnceUntilTheKindSwitches)
{
    ASSERT_NO_FATAL_FAILURE(open(true));
    const QString adifTold = QStringLiteral("N1MM intake: an ADIF record (");
    const QString adifLogged = QStringLiteral("N1MM intake: an ADIF record");

    // A flood of ADIF records while "N1MM" is chosen: none logged, told once.
    for (int i = 0; i < 5; ++i)
        send(kindRecord(QStringLiteral("DL%1AD").arg(i)), port);
    ASSERT_NO_FATAL_FAILURE(marker(true));
    EXPECT_EQ(told(adifTold), 1) << notes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(told(adifTold + QStringLiteral("DL0AD) is not logged while \"N1MM\" is chosen")), 1);
    EXPECT_EQ(inErrorLog(adifLogged), 1);
    EXPECT_EQ(rows(), 0);

    // An N1MM contact comes and is logged; the ADIF records after it are a
    // new switch of kind, told again once.
    send(kindContact(QStringLiteral("OK1N")), port);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'OK1N'")) == 1; }, 20000));
    for (int i = 0; i < 3; ++i)
        send(kindRecord(QStringLiteral("DL%1BD").arg(i)), port);
    ASSERT_NO_FATAL_FAILURE(marker(true));
    EXPECT_EQ(told(adifTold), 2) << notes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(inErrorLog(adifLogged), 2);
    EXPECT_EQ(rows(), 1);

    // "ADIF UDP" chosen in the options with a click: the N1MM contacts are
    // now the other kind, told once; an ADIF record is logged.
    menu("mnuUDPN1MMOptions");
    ASSERT_NO_FATAL_FAILURE(click("optUDPN1MM_1"));
    ASSERT_TRUE(waitFor([&] { return links().n1mmBoundPort() == port && !links().settings().n1mmMode; }));
    for (int i = 0; i < 4; ++i)
        send(kindContact(QStringLiteral("OK%1C").arg(i)), port);
    ASSERT_NO_FATAL_FAILURE(marker(false));
    const QString n1mmTold = QStringLiteral("ADIF UDP intake: an N1MM contact (OK0C) is not logged while \"ADIF UDP\"");
    EXPECT_EQ(told(QStringLiteral("ADIF UDP intake: an N1MM contact (")), 1) << notes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(told(n1mmTold), 1);
    EXPECT_EQ(inErrorLog(QStringLiteral("ADIF UDP intake: an N1MM contact")), 1);
    send(kindRecord(QStringLiteral("DL9AD")), port);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'DL9AD'")) == 1; }, 20000));
    EXPECT_EQ(rows(), 2);
}

// The operator has "ADIF UDP" chosen and types another port into the options:
// the socket moves to it as the box is left, still taking ADIF records; the
// window keeps "ADIF UDP" chosen.
TEST_F(N1mmKinds, APortTypedIntoTheOptionsTakesEffectInTheChosenMode)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    menu("mnuUDPN1MMOptions");
    auto* adif = child<QRadioButton>("optUDPN1MM_1");
    ASSERT_NE(adif, nullptr);
    ASSERT_TRUE(adif->isChecked());
    quint16 moved = freeUdpPort();
    while (moved == port)
        moved = freeUdpPort();
    ASSERT_NO_FATAL_FAILURE(typeInto("txtUDPN1MMPort", QString::number(moved)));
    ASSERT_TRUE(waitFor([&] { return links().n1mmBoundPort() == moved; }))
        << "still on " << links().n1mmBoundPort();
    EXPECT_TRUE(adif->isChecked());
    EXPECT_FALSE(child<QRadioButton>("optUDPN1MM_0")->isChecked());
    EXPECT_FALSE(links().settings().n1mmMode);
    EXPECT_EQ(child<QLabel>("Label18")->text(), QStringLiteral("ADIF Connected"));
    port = moved;
    send(kindRecord(QStringLiteral("DL1MOV")), port);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'DL1MOV'")) == 1; }, 20000));
    EXPECT_TRUE(adif->isChecked());
}

// A port another program holds, typed into the options: the window's title is
// the short "Error on UDP", which its title bar has room for, and its text
// names the port and the reason whole.
TEST_F(N1mmKinds, APortThatCannotBeOpenedIsNamedInTheWindowUnderAWholeTitle)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    menu("mnuUDPN1MMOptions");
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0));
    const QString held = QString::number(holder.localPort());
    prompter->clear();
    ASSERT_NO_FATAL_FAILURE(typeInto("txtUDPN1MMPort", held));
    ASSERT_TRUE(waitFor([&] { return !prompter->shown().empty(); }));
    EXPECT_EQ(prompter->shown().front().text,
              QStringLiteral("UDP port ") + held + QStringLiteral(" (ADIF UDP) cannot be opened: another program holds it"));
    auto* options = child<QWidget>("frmUDPN1MMOptions");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->windowTitle(), QStringLiteral("Error on UDP"));
    QWidget* window = options->parentWidget() ? options->parentWidget() : options;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Error on UDP"));
    // No wider in the title bar's bold face than the window's own caption,
    // "UDP Interface", which its title bar shows whole.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    EXPECT_LE(title.horizontalAdvance(window->windowTitle()), title.horizontalAdvance(QStringLiteral("UDP Interface")))
        << "the title bar cuts \"" << window->windowTitle().toStdString() << "\"";
    auto* state = child<QLabel>("Label18");
    EXPECT_EQ(state->text(), QStringLiteral("Error on UDP port ") + held + QStringLiteral(": another program holds it"));
    EXPECT_TRUE(state->isVisible());
    EXPECT_TRUE(state->wordWrap());
}

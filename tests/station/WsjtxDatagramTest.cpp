// The WSJT-X datagram reader: tables of datagrams, Julian days and times, and
// the real udp_daemon of Debian's wsjtx decoding what the writer builds.
#include "station/WsjtxDatagram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

using namespace qv;

namespace {

WsjtxQsoLogged sampleQso()
{
    WsjtxQsoLogged q;
    q.id = QStringLiteral("WSJT-X");
    q.timeOff = {2460000, 45296000, 1, 0};
    q.dxCall = QStringLiteral("DL1ABC");
    q.dxGrid = QStringLiteral("JO62");
    q.txFrequencyHz = 14074000;
    q.mode = QStringLiteral("FT8");
    q.reportSent = QStringLiteral("-10");
    q.reportReceived = QStringLiteral("-12");
    q.txPower = QStringLiteral("100");
    q.comments = QStringLiteral("TNX");
    q.name = QStringLiteral("BOB");
    q.timeOn = {2460000, 45200000, 1, 0};
    return q;
}

// The type 5 up to the time on: the bytes the intake must read before it may
// change anything.
int lengthThroughTimeOn(const WsjtxQsoLogged& q)
{
    WsjtxDatagramWriter w(5);
    w.utf8(q.id).dateTime(q.timeOff).utf8(q.dxCall).utf8(q.dxGrid).u64(q.txFrequencyHz).utf8(q.mode);
    w.utf8(q.reportSent).utf8(q.reportReceived).utf8(q.txPower).utf8(q.comments).utf8(q.name).dateTime(q.timeOn);
    return int(w.bytes().size());
}

} // namespace

TEST(WsjtxDatagram, ReadsEveryFieldOfAQsoLogged)
{
    const WsjtxMessage m = readWsjtxDatagram(buildWsjtxQsoLogged(sampleQso()));
    ASSERT_TRUE(m.magicOk);
    EXPECT_EQ(m.type, 5u);
    ASSERT_TRUE(m.logged.has_value()) << m.error.toStdString();
    const WsjtxQsoLogged& q = *m.logged;
    EXPECT_EQ(q.id, QStringLiteral("WSJT-X"));
    EXPECT_EQ(q.dxCall, QStringLiteral("DL1ABC"));
    EXPECT_EQ(q.dxGrid, QStringLiteral("JO62"));
    EXPECT_EQ(q.txFrequencyHz, 14074000u);
    EXPECT_EQ(q.mode, QStringLiteral("FT8"));
    EXPECT_EQ(q.reportSent, QStringLiteral("-10"));
    EXPECT_EQ(q.reportReceived, QStringLiteral("-12"));
    EXPECT_EQ(q.txPower, QStringLiteral("100"));
    EXPECT_EQ(q.comments, QStringLiteral("TNX"));
    EXPECT_EQ(q.name, QStringLiteral("BOB"));
    EXPECT_EQ(q.timeOn.julianDay, 2460000);
    EXPECT_EQ(q.timeOn.msecs, 45200000u);
    EXPECT_EQ(q.timeOff.msecs, 45296000u);
}

TEST(WsjtxDatagram, ACutDatagramIsRefusedAtEveryLength)
{
    WsjtxQsoLogged q = sampleQso();
    q.operatorCall = QStringLiteral("G4ABC");
    q.exchangeSent = QStringLiteral("59 001");
    q.propagationMode = QStringLiteral("ES");
    const QByteArray full = buildWsjtxQsoLogged(q);
    // Whole messages end after the time on (older senders) or after one of the
    // later fields; a datagram cut anywhere else is not a message.
    QList<int> ends{lengthThroughTimeOn(q)};
    for (const QString& f : {q.operatorCall, QStringLiteral("G4ABC"), QStringLiteral("IO91"), q.exchangeSent,
                             q.exchangeReceived, q.propagationMode})
        ends << ends.back() + 4 + int(f.toUtf8().size());
    ASSERT_EQ(ends.back(), full.size());
    for (int len = 0; len <= full.size(); ++len) {
        const WsjtxMessage m = readWsjtxDatagram(full.left(len));
        EXPECT_EQ(m.logged.has_value(), ends.contains(len)) << "length " << len;
        EXPECT_EQ(m.magicOk, len >= 4) << "length " << len;
        if (m.logged && len == full.size()) {
            EXPECT_EQ(m.logged->exchangeSent, QStringLiteral("59 001"));
            EXPECT_EQ(m.logged->propagationMode, QStringLiteral("ES"));
        }
    }
    // Fields a newer sender adds after these are not looked at.
    EXPECT_TRUE(readWsjtxDatagram(full + QByteArray("\x00\x00\x00\x02", 4) + "AB").logged.has_value());
}

TEST(WsjtxDatagram, BadHeadersAndCountsAreRefused)
{
    struct Case {
        const char* what;
        QByteArray data;
        bool magicOk;
        bool logged;
    };
    QByteArray wrongMagic = buildWsjtxQsoLogged(sampleQso());
    wrongMagic[0] = char(0xAC);
    // A name of 0xFFFFFFFE bytes: far beyond what a datagram can hold.
    WsjtxDatagramWriter huge(5);
    huge.utf8(QStringLiteral("WSJT-X")).dateTime({2460000, 0, 1, 0}).u32(0xFFFFFFFEu);
    // A count just above the 16-bit limit with the bytes present.
    WsjtxDatagramWriter over(5);
    over.utf8(QStringLiteral("WSJT-X")).dateTime({2460000, 0, 1, 0}).utf8(QString(32768, QLatin1Char('A')));
    // A 64 KB datagram of 0xFF after a valid header: null strings, then a time
    // specification no sender writes.
    QByteArray big = WsjtxDatagramWriter(5).bytes() + QByteArray(65500, '\xff');
    // The null string stands for an empty text.
    WsjtxQsoLogged nulls = sampleQso();
    WsjtxDatagramWriter withNull(5);
    withNull.utf8(nulls.id).dateTime(nulls.timeOff).utf8(nulls.dxCall).utf8(nulls.dxGrid).u64(nulls.txFrequencyHz);
    withNull.utf8(nulls.mode).utf8(nulls.reportSent).utf8(nulls.reportReceived).utf8(nulls.txPower);
    withNull.nullString().nullString().dateTime(nulls.timeOn);
    const Case cases[] = {
        {"wrong magic", wrongMagic, false, false},
        {"count 0xFFFFFFFE", huge.bytes(), true, false},
        {"count 32768", over.bytes(), true, false},
        {"64 KB of 0xFF", big, true, false},
        {"null name and comments", withNull.bytes(), true, true},
    };
    for (const Case& c : cases) {
        const WsjtxMessage m = readWsjtxDatagram(c.data);
        EXPECT_EQ(m.magicOk, c.magicOk) << c.what;
        EXPECT_EQ(m.logged.has_value(), c.logged) << c.what;
    }
    const WsjtxMessage n = readWsjtxDatagram(withNull.bytes());
    ASSERT_TRUE(n.logged);
    EXPECT_TRUE(n.logged->name.isEmpty());
    EXPECT_TRUE(n.logged->comments.isEmpty());
}

TEST(WsjtxDatagram, OtherTypesAreNamedButNotRead)
{
    for (quint32 type : {0u, 2u, 6u, 12u}) {
        WsjtxDatagramWriter w(type);
        w.utf8(QStringLiteral("WSJT-X")).utf8(QStringLiteral("<adif_ver:5>3.1.0<eoh><call:6>DL1ABC<eor>"));
        const WsjtxMessage m = readWsjtxDatagram(w.bytes());
        EXPECT_TRUE(m.magicOk);
        EXPECT_EQ(m.type, type);
        EXPECT_FALSE(m.logged.has_value());
        EXPECT_FALSE(m.status.has_value());
    }
    const WsjtxMessage s = readWsjtxDatagram(buildWsjtxStatus(QStringLiteral("WSJT-X"), 14074000, QStringLiteral("FT8")));
    ASSERT_TRUE(s.status.has_value());
    EXPECT_EQ(s.status->dialFrequencyHz, 14074000u);
    EXPECT_EQ(s.status->mode, QStringLiteral("FT8"));
}

TEST(WsjtxDatagram, StringsAreUtf8AndBadBytesDoNotStopTheReader)
{
    WsjtxQsoLogged q = sampleQso();
    q.name = QStringLiteral("Jürgen");
    EXPECT_EQ(readWsjtxDatagram(buildWsjtxQsoLogged(q)).logged->name, QStringLiteral("Jürgen"));
    // An invalid UTF-8 sequence becomes replacement characters, not a failure.
    WsjtxDatagramWriter w(5);
    w.utf8(q.id).dateTime(q.timeOff).utf8(q.dxCall).utf8(q.dxGrid).u64(q.txFrequencyHz).utf8(q.mode);
    w.utf8(q.reportSent).utf8(q.reportReceived).utf8(q.txPower).utf8(q.comments);
    w.u32(3).u8(0xC3).u8(0x28).u8(0xFF).dateTime(q.timeOn);
    const WsjtxMessage m = readWsjtxDatagram(w.bytes());
    ASSERT_TRUE(m.logged);
    EXPECT_EQ(m.logged->dxCall, QStringLiteral("DL1ABC"));
}

TEST(WsjtxDatagram, TimesWithALocalSpecOrAnOffsetBecomeUtc)
{
    struct Case {
        WsjtxDateTime t;
        QDate date;
        const char* hhmm;
    };
    const Case cases[] = {
        {{2460000, 45296000, 1, 0}, QDate(2023, 2, 24), "1234"},
        // 00:30 at UTC+2 is 22:30 UTC the day before.
        {{2460000, 1800000, 2, 7200}, QDate(2023, 2, 23), "2230"},
        // 23:00 at UTC-5 is 04:00 UTC the next day.
        {{2460000, 82800000, 2, -18000}, QDate(2023, 2, 25), "0400"},
    };
    for (const Case& c : cases) {
        const UtcDayTime u = toUtc(c.t);
        EXPECT_EQ(u.date, c.date) << c.hhmm;
        EXPECT_EQ(convertUDPTime(u.msecs), QString::fromLatin1(c.hhmm));
    }
    // The offset is read, so the fields after it stay in place.
    WsjtxQsoLogged q = sampleQso();
    q.timeOff = {2460000, 1800000, 2, 7200};
    q.timeOn = {2460000, 1700000, 2, 7200};
    const WsjtxMessage m = readWsjtxDatagram(buildWsjtxQsoLogged(q));
    ASSERT_TRUE(m.logged);
    EXPECT_EQ(m.logged->dxCall, QStringLiteral("DL1ABC"));
    EXPECT_EQ(m.logged->timeOn.offsetSeconds, 7200);
    EXPECT_EQ(m.logged->name, QStringLiteral("BOB"));
}

// A time WSJT-X marks as local is local to this computer: taken in its zone.
TEST(WsjtxDatagram, ALocalTimeIsTakenInThisComputersZone)
{
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const QByteArray zone = qgetenv("TZ");
    struct Case {
        const char* tz;
        WsjtxDateTime t;
        QDate date;
        const char* hhmm;
    };
    const Case cases[] = {
        {"UTC0", {2460000, 45296000, 0, 0}, QDate(2023, 2, 24), "1234"},
        // Five hours behind UTC: 23:00 local is 04:00 UTC the next day.
        {"EST5", {2460000, 82800000, 0, 0}, QDate(2023, 2, 25), "0400"},
        // One hour ahead: 00:30 local is 23:30 UTC the day before.
        {"CET-1", {2460000, 1800000, 0, 0}, QDate(2023, 2, 23), "2330"},
    };
    for (const Case& c : cases) {
        qputenv("TZ", c.tz);
        tzset();
        const UtcDayTime u = toUtc(c.t);
        EXPECT_EQ(u.date, c.date) << c.tz;
        EXPECT_EQ(convertUDPTime(u.msecs), QString::fromLatin1(c.hhmm)) << c.tz;
    }
    if (hadZone)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
    tzset();
}

TEST(WsjtxDatagram, JulianDays)
{
    struct Case {
        double jd;
        QDate date;
    };
    const Case cases[] = {
        {2460000, QDate(2023, 2, 24)},   {2451545, QDate(2000, 1, 1)},  {2451604, QDate(2000, 2, 29)},
        {2451605, QDate(2000, 3, 1)},    {2415021, QDate(1900, 1, 1)},  {2299161, QDate(1582, 10, 15)},
        {2461024, QDate(2025, 12, 14)},  {2460310, QDate(2023, 12, 31)}, {2460311, QDate(2024, 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getJulianDate2(c.jd), c.date) << qint64(c.jd);
    // The writer's day numbers read back as the same dates.
    for (const QDate& d : {QDate(2024, 2, 29), QDate(1999, 12, 31), QDate(2026, 12, 14)})
        EXPECT_EQ(getJulianDate2(double(julianDayOf(d))), d);
}

TEST(WsjtxDatagram, MillisecondsToHhmm)
{
    struct Case {
        qint64 ms;
        const char* text;
    };
    const Case cases[] = {
        // Seconds round half to even: 45299.5 s goes up to 45300, 45298.5 down to 45298.
        {45296000, "1234"}, {45299600, "1235"}, {45299500, "1235"}, {45298500, "1234"},
        {0, "0000"},        {59500, "0001"},    {58500, "0000"},    {60500, "0001"},
        {86340000, "2359"}, {86399999, "2359"}, {86400000, "0000"}, {-1, "0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertUDPTime(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

TEST(WsjtxDatagram, ProgramNameFromTheId)
{
    struct Case {
        const char* id;
        const char* name;
    };
    const Case cases[] = {
        {"WSJT-X", "WSJT-X"},     {"wsjt-x - rig2", "WSJT-X"}, {"JTDX", "JTDX"},      {"MSHV_123", "MSHV"},
        {"JS8Call", "JS8CALL"},   {"FreeDV", "FREEDV"},        {"Logger", "? Logger"}, {"", "? "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wsjtxProgramName(QString::fromLatin1(c.id)), QString::fromLatin1(c.name)) << c.id;
}

namespace {

// Debian's wsjtx ships udp_daemon, WSJT-X's own message server: it prints what
// it decodes. Runs it on a free port and sends the datagrams until everything
// looked for shows (the daemon binds a moment after it starts); returns its output.
QString decodedByUdpDaemon(const QString& daemon, const QList<QByteArray>& datagrams, const QStringList& lookedFor)
{
    // A free port: bind, note it, release it for the daemon.
    quint16 port = 0;
    {
        QUdpSocket probe;
        if (!probe.bind(QHostAddress::LocalHost, 0))
            return QString();
        port = probe.localPort();
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(daemon, {QStringLiteral("-p"), QString::number(port)});
    if (!p.waitForStarted())
        return QString();
    QByteArray out;
    QUdpSocket sender;
    QElapsedTimer t;
    t.start();
    const auto allShown = [&] {
        const QString text = QString::fromUtf8(out);
        return std::all_of(lookedFor.begin(), lookedFor.end(), [&](const QString& s) { return text.contains(s); });
    };
    while (t.elapsed() < 15000 && !allShown()) {
        for (const QByteArray& d : datagrams)
            sender.writeDatagram(d, QHostAddress::LocalHost, port);
        p.waitForReadyRead(300);
        out += p.readAll();
    }
    p.kill();
    p.waitForFinished();
    out += p.readAll();
    return QString::fromUtf8(out);
}

} // namespace

// What udp_daemon decodes from our writer's datagrams proves the layout is the real one.
TEST(WsjtxDatagram, UdpDaemonDecodesWhatTheWriterBuilds)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("udp_daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "udp_daemon (Debian package wsjtx) is not installed";
    WsjtxQsoLogged q = sampleQso();
    q.name = QStringLiteral("Jürgen");
    q.timeOff = {2460000, 45296000, 1, 0};
    WsjtxQsoLogged off = sampleQso();
    off.dxCall = QStringLiteral("K1ABC");
    off.timeOn = {2460000, 1700000, 2, 7200};
    const QString text = decodedByUdpDaemon(
        daemon,
        {buildWsjtxQsoLogged(q), buildWsjtxQsoLogged(off),
         buildWsjtxStatus(QStringLiteral("WSJT-X"), 14074000, QStringLiteral("FT8"))},
        {QStringLiteral("DL1ABC"), QStringLiteral("K1ABC")});
    EXPECT_TRUE(text.contains(QStringLiteral("dx_call: \"DL1ABC\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("grid: \"JO62\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("freq: 14074000")));
    EXPECT_TRUE(text.contains(QStringLiteral("rpt_sent: \"-10\" rpt_rcvd: \"-12\" Tx_pwr: \"100\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("name: \"Jürgen\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("time_off: QDateTime(2023-02-24 12:34:56.000 UTC")));
    EXPECT_TRUE(text.contains(QStringLiteral("time_on: QDateTime(2023-02-24 12:33:20.000 UTC")));
    // The datagram with an offset time decodes with its fields in place.
    EXPECT_TRUE(text.contains(QStringLiteral("dx_call: \"K1ABC\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("2023-02-24 00:28:20.000 UTC+02:00")) ||
                text.contains(QStringLiteral("2023-02-24 00:28:20.000 UTC+2")))
        << text.toStdString();
}

// The other datagrams the tests send: the status the amplifier follows, the
// type 12 that must not log a second row, null strings and a local time.
TEST(WsjtxDatagram, UdpDaemonDecodesTheStatusTheAdifTwinNullsAndLocalTimes)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("udp_daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "udp_daemon (Debian package wsjtx) is not installed";
    const QString adif = QStringLiteral("<adif_ver:5>3.1.0<programid:6>WSJT-X<EOH><call:6>DL1ABC<gridsquare:4>JO62"
                                        "<mode:3>FT8<qso_date:8>20230224<time_on:6>123320<freq:9>14.074000<EOR>");
    WsjtxQsoLogged nulls = sampleQso();
    nulls.dxCall = QStringLiteral("G0NUL");
    WsjtxDatagramWriter withNull(5);
    withNull.utf8(nulls.id).dateTime(nulls.timeOff).utf8(nulls.dxCall).utf8(nulls.dxGrid).u64(nulls.txFrequencyHz);
    withNull.utf8(nulls.mode).utf8(nulls.reportSent).utf8(nulls.reportReceived).utf8(nulls.txPower);
    withNull.nullString().nullString().dateTime(nulls.timeOn);
    WsjtxQsoLogged local = sampleQso();
    local.dxCall = QStringLiteral("F5LOC");
    local.timeOn = {2460000, 45200000, 0, 0};
    const QString text = decodedByUdpDaemon(
        daemon,
        {buildWsjtxStatus(QStringLiteral("WSJT-X"), 14074000, QStringLiteral("FT8")),
         buildWsjtxLoggedAdif(QStringLiteral("WSJT-X"), adif), withNull.bytes(), buildWsjtxQsoLogged(local)},
        {QStringLiteral("Dial frequency changed"), QStringLiteral("ADIF:"), QStringLiteral("G0NUL"),
         QStringLiteral("F5LOC")});
    EXPECT_TRUE(text.contains(QStringLiteral("Dial frequency changed to 14074000"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Mode changed to FT8")));
    EXPECT_TRUE(text.contains(QStringLiteral("ADIF: \"") + adif + QLatin1Char('"'))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("dx_call: \"G0NUL\" grid: \"JO62\" freq: 14074000 mode: \"FT8\" "
                                             "rpt_sent: \"-10\" rpt_rcvd: \"-12\" Tx_pwr: \"100\" comments: \"\" "
                                             "name: \"\"")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("time_on: QDateTime(2023-02-24 12:33:20.000 ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Qt::LocalTime) time_off: QDateTime(2023-02-24 12:34:56.000 UTC Qt::UTC) "
                                             "dx_call: \"F5LOC\"")))
        << text.toStdString();
}

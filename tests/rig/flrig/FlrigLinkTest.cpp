// FLRig's XML-RPC calls: the documents as a table, then the link posting to
// a stand-in server on 127.0.0.1 that answers, faults, answers HTML, stays
// silent, sends 10 MB or is not there at all. A failure is never a value, and
// the caller's thread keeps its pulse while a call waits.
#include "FlrigServer.h"

#include "rig/links/flrig/FlrigLink.h"
#include "rig/links/flrig/FlrigXml.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace fx = qv::rig::flrig;
using qv::rig::FlrigLink;

TEST(FlrigXml, DocumentsParametersAndEscapes)
{
    EXPECT_EQ(fx::buildXMLRPCCall("rig.get_mode", fx::buildXMLRPCParams(QString())),
              QByteArray("<?xml version=\"1.0\"?>\r\n<methodCall>\r\n  <methodName>rig.get_mode</methodName>\r\n"
                         "  <params>  <param><value><string></string></value></param>\r\n</params>\r\n</methodCall>"));
    const struct {
        QVariant value;
        const char* line;
    } params[] = {
        {QVariant(14074000.0), "  <param><value><double>14074000</double></value></param>\r\n"},
        {QVariant(7074000.5), "  <param><value><double>7074000.500</double></value></param>\r\n"},
        {QVariant(QStringLiteral("USB")), "  <param><value><string>USB</string></value></param>\r\n"},
        {QVariant(QStringLiteral("A<B&C\"'>")),
         "  <param><value><string>A&lt;B&amp;C&quot;&apos;&gt;</string></value></param>\r\n"},
    };
    for (const auto& p : params)
        EXPECT_EQ(fx::buildXMLRPCParams(p.value).toStdString(), p.line);
    EXPECT_EQ(fx::buildXMLRPCCall("rig.swap", QString()),
              QByteArray("<?xml version=\"1.0\"?>\r\n<methodCall>\r\n  <methodName>rig.swap</methodName>\r\n</methodCall>"));
}

TEST(FlrigXml, AnswersGiveTheirValueAndFaultsGiveNone)
{
    const struct {
        const char* body;
        std::optional<const char*> value;
    } cases[] = {
        {"<?xml version=\"1.0\"?><methodResponse><params><param><value><double>14074000</double></value></param>"
         "</params></methodResponse>",
         "14074000"},
        {"<methodResponse><params><param><value>14074000</value></param></params></methodResponse>", "14074000"},
        {"<methodResponse><params><param><value><string>USB</string></value></param></params></methodResponse>", "USB"},
        {"<methodResponse><params><param><value><string></string></value></param></params></methodResponse>", ""},
        {"<methodResponse><fault><value><struct><member><name>faultString</name><value>x</value></member></struct>"
         "</value></fault></methodResponse>",
         std::nullopt},
        {"<html><body>It works!</body></html>", std::nullopt},
        {"<methodResponse><params><param><value>", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = fx::parseXMLRPCValue(QByteArray(c.body));
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.body;
        if (v) {
            EXPECT_EQ(v->toStdString(), *c.value) << c.body;
        }
    }
    EXPECT_FALSE(fx::parseXMLRPCValue(QByteArray(fx::kMaxAnswerBytes + 1, ' ')).has_value());
}

TEST(FlrigXml, AddressesMustBeWebAddresses)
{
    const struct {
        const char* url;
        const char* port;
        bool ok;
    } cases[] = {{"http://127.0.0.1", "12345", true}, {"http://localhost", "12346", true},
                 {"127.0.0.1/", "12345", false},      {"http://127.0.0.1", "abc", false},
                 {"http://127.0.0.1", "70000", false}, {"ftp://127.0.0.1", "21", false},
                 {"http://127.0.0.1/x", "12345", false}, {"", "12345", false},
                 {"http://127.0.0.1/", "12377", true},   {"http://127.0.0.1:80", "12345", false}};
    for (const auto& c : cases)
        EXPECT_EQ(FlrigLink::validAddress(c.url, c.port), c.ok) << c.url << " " << c.port;
    // A closing "/" does not keep the port out of the address posted to.
    EXPECT_EQ(FlrigLink::endpoint(QStringLiteral("http://127.0.0.1/"), QStringLiteral("12377")).toString(),
              QStringLiteral("http://127.0.0.1:12377"));
    // The operator reads back what was typed, address and port apart.
    QString why;
    EXPECT_FALSE(FlrigLink::validAddress(QStringLiteral("127.0.0.1/"), QStringLiteral("12377"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("\"127.0.0.1/\""))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("\"12377\""))) << why.toStdString();
    EXPECT_FALSE(why.contains(QStringLiteral("/:12377"))) << why.toStdString();
}

namespace {

struct Outcome {
    bool done = false;
    bool answered = false;
    std::optional<QString> value;
};

Outcome callOnce(FlrigLink& link, const QString& method, const QVariant& param = QString())
{
    Outcome out;
    link.call(method, param, [&out](bool answered, const std::optional<QString>& value) {
        out.done = true;
        out.answered = answered;
        out.value = value;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return out.done; }, 10000)) << method.toStdString();
    return out;
}

} // namespace

TEST(FlrigLinkOnLoopback, EachAnswerIsTakenForWhatItIs)
{
    FlrigServer server;
    FlrigLink link;
    link.setAddress("http://127.0.0.1", QString::number(server.port()));
    server.setValue("rig.get_vfo", "<double>14074000</double>");

    Outcome o = callOnce(link, "rig.get_vfo");
    EXPECT_TRUE(o.answered);
    EXPECT_EQ(o.value, QStringLiteral("14074000"));
    EXPECT_TRUE(link.FlrigConnected());

    // Answered, so connected, but none of these is a value.
    for (auto a : {FlrigServer::Answer::Fault, FlrigServer::Answer::Html, FlrigServer::Answer::Huge}) {
        server.setAnswer(a);
        o = callOnce(link, "rig.get_mode");
        EXPECT_TRUE(o.answered) << int(a);
        EXPECT_FALSE(o.value.has_value()) << int(a);
        EXPECT_TRUE(link.FlrigConnected()) << int(a);
    }

    // Silent or hanging up: not answered, not connected, and the caller's
    // thread kept ticking meanwhile.
    for (auto a : {FlrigServer::Answer::Silent, FlrigServer::Answer::Close}) {
        server.setAnswer(a);
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, longest = 0;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        beat.start(5);
        o = callOnce(link, "rig.get_vfo");
        EXPECT_FALSE(o.answered) << int(a);
        EXPECT_FALSE(o.value.has_value()) << int(a);
        EXPECT_FALSE(link.FlrigConnected()) << int(a);
        EXPECT_LT(longest, 500) << int(a);
    }
}

TEST(FlrigLinkOnLoopback, CallsLeaveInOrderOneAtATime)
{
    FlrigServer server;
    FlrigLink link;
    link.setAddress("http://127.0.0.1", QString::number(server.port()));
    int done = 0;
    link.call("rig.set_vfo", QVariant(14074000.0), [&](bool, const std::optional<QString>&) { ++done; });
    link.call("rig.set_mode", QStringLiteral("USB"), [&](bool, const std::optional<QString>&) { ++done; });
    link.call("rig.get_vfo", QString(), [&](bool, const std::optional<QString>&) { ++done; });
    EXPECT_TRUE(link.busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return done == 3; }, 10000));
    EXPECT_EQ(server.methods(), (QStringList{"rig.set_vfo", "rig.set_mode", "rig.get_vfo"}));
    EXPECT_TRUE(server.bodies().at(0).contains("<double>14074000</double>"));
    EXPECT_TRUE(server.bodies().at(1).contains("<string>USB</string>"));
}

// A newer tune or mode stands in for one of the same method still waiting its
// turn; anything else keeps its place.
TEST(FlrigLinkOnLoopback, ANewerSettingReplacesOneStillWaiting)
{
    FlrigServer server;
    FlrigLink link;
    link.setAddress("http://127.0.0.1", QString::number(server.port()));
    int done = 0;
    auto count = [&done](bool, const std::optional<QString>&) { ++done; };
    link.call("rig.get_vfo", QString(), count);
    link.call("rig.set_vfo", QVariant(7025000.0));
    link.call("rig.set_mode", QStringLiteral("CW"));
    link.call("rig.swap", QString(), count);
    link.call("rig.set_vfo", QVariant(7030000.0));
    link.call("rig.set_mode", QStringLiteral("USB"), count);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done == 3; }, 10000));
    EXPECT_EQ(server.methods(), (QStringList{"rig.get_vfo", "rig.swap", "rig.set_vfo", "rig.set_mode"}));
    EXPECT_TRUE(server.bodies().at(2).contains("<double>7030000</double>"));
    EXPECT_TRUE(server.bodies().at(3).contains("<string>USB</string>"));
}

TEST(FlrigLinkOnLoopback, NoServerOrNoAddressIsNotConnected)
{
    quint16 closedPort = 0;
    {
        FlrigServer gone;
        closedPort = gone.port();
    }
    FlrigLink link;
    link.setAddress("http://127.0.0.1", QString::number(closedPort));
    Outcome o = callOnce(link, "main.get_version");
    EXPECT_FALSE(o.answered);
    EXPECT_FALSE(link.FlrigConnected());

    link.setAddress("127.0.0.1/", "12345");
    o = callOnce(link, "main.get_version");
    EXPECT_FALSE(o.answered);
}

// FLRig too busy to take a connection: an enquiry fails at the short connect
// time-out and is not repeated, but a setting call keeps trying until it gets
// through; a newer one of the same method stands in for it meanwhile, so the
// radio ends on the newest value and nothing the operator set is lost.
TEST(FlrigLinkOnLoopback, SettingCallsOutlastAServerThatAcceptsLate)
{
    FlrigServer server(1);
    FlrigLink link;
    link.setAddress("http://127.0.0.1", QString::number(server.port()));
    QStringList trace;
    QObject::connect(&link, &FlrigLink::traffic, [&trace](const QString& t) { trace << t; });
    ASSERT_TRUE(server.holdNewConnections());

    Outcome poll, firstTune, tune, mode;
    auto into = [](Outcome& o) {
        return [&o](bool answered, const std::optional<QString>& value) {
            o.done = true;
            o.answered = answered;
            o.value = value;
        };
    };
    link.call("rig.get_vfo", QString(), into(poll));
    link.call("rig.set_vfo", QVariant(7025000.0), into(firstTune));
    ASSERT_TRUE(QTest::qWaitFor([&] { return poll.done; }, 10000));
    EXPECT_FALSE(poll.answered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !trace.filter("rig.set_vfo did not reach FLRig").isEmpty(); }, 10000))
        << trace.join(' ').toStdString() << " first tune done: " << firstTune.done << " answered: " << firstTune.answered
        << " server heard: " << server.methods().join(' ').toStdString();
    EXPECT_FALSE(firstTune.done);

    // The operator tunes again and picks a mode while FLRig still waits.
    link.call("rig.set_vfo", QVariant(7030000.0), into(tune));
    link.call("rig.set_mode", QStringLiteral("CW"), into(mode));
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tune.done && mode.done; }, 10000)) << trace.join(' ').toStdString();
    EXPECT_TRUE(tune.answered);
    EXPECT_TRUE(mode.answered);
    EXPECT_TRUE(link.FlrigConnected());

    QList<QByteArray> tunes;
    for (int i = 0; i < server.methods().size(); ++i)
        if (server.methods().at(i) == "rig.set_vfo")
            tunes << server.bodies().at(i);
    ASSERT_FALSE(tunes.isEmpty()) << server.methods().join(' ').toStdString();
    EXPECT_TRUE(tunes.last().contains("<double>7030000</double>"));
    EXPECT_EQ(server.methods().last(), "rig.set_mode");
    EXPECT_TRUE(server.bodies().last().contains("<string>CW</string>"));
}

// A server that never takes the connection: the setting call gives up, is
// reported unanswered and the link not connected (the window says so); once
// FLRig takes connections again the next call gets through, and the call that
// gave up never reaches it late. The next call may reach it twice: the request
// leaves from Qt's network thread, and one that left just as the connect time-out
// struck (a busy machine) is taken for one that did not and is sent again, which
// a setting allows.
TEST(FlrigLinkOnLoopback, ASettingCallThatNeverGetsOutIsReportedUnanswered)
{
    FlrigServer server(1);
    FlrigLink link;
    link.setAddress("http://127.0.0.1", QString::number(server.port()));
    QStringList trace;
    QObject::connect(&link, &FlrigLink::traffic, [&trace](const QString& t) { trace << t; });
    ASSERT_TRUE(server.holdNewConnections());

    Outcome o = callOnce(link, "rig.set_vfo", QVariant(14074000.0));
    EXPECT_FALSE(o.answered);
    EXPECT_FALSE(link.FlrigConnected());
    EXPECT_FALSE(trace.filter("rig.set_vfo did not reach FLRig in time: sent again").isEmpty());
    EXPECT_TRUE(server.methods().isEmpty());

    server.release();
    o = callOnce(link, "rig.set_vfo", QVariant(14075000.0));
    EXPECT_TRUE(o.answered);
    EXPECT_TRUE(link.FlrigConnected());
    ASSERT_FALSE(server.methods().isEmpty());
    for (int i = 0; i < server.methods().size(); ++i) {
        EXPECT_EQ(server.methods().at(i), "rig.set_vfo");
        EXPECT_TRUE(server.bodies().at(i).contains("<double>14075000</double>")) << server.bodies().at(i).constData();
    }
}

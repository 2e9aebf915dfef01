// Club Log's log search: the JSON reader, the reply as the grid shows it, the
// query address, and the window against the scripted server on loopback.
#include "LoopbackClubLog.h"
#include "OnlineDriver.h"
#include "ScriptedServer.h"

#include "online/clublog/ClubLogStatus.h"
#include "online/clublog/JsonReader.h"
#include "online/clublog/SyncHttp.h"
#include "online/ui/ClubLogForm.h"
#include "mainwindow/SearchPage.h"
#include "platform/SecretStore.h"
#include "platform/db/Database.h"
#include <QSqlQuery>
#include "settings/SettingsStore.h"
#include "support/WaitFor.h"
#include "support/program/FirstRun.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace qv;

namespace clublogtest {

struct JsonCase {
    const char* text;
    const char* error;  // what JSONErrorText begins with; "" when read
    const char* shape;  // "map", "list" or "none"
};

const JsonCase kJsonCases[] = {
    {"", "Invalid JSON", "none"},
    {"   ", "Invalid JSON", "none"},
    {"{", "Invalid JSON: ", "none"},
    {"[1,", "Invalid JSON: ", "none"},
    {"abc", "Invalid JSON", "none"},
    {"<html><body>Error</body></html>", "Invalid JSON", "none"},
    {"{\"20\":{\"C\":1,\"P\":0,\"D\":2}}", "", "map"},
    {"  {}", "", "map"},
    {"[]", "", "list"},
    {"{'20': 1}", "Invalid JSON: ", "none"},        // single quotes are not JSON
    {"{\"a\":tru}", "Invalid JSON: ", "none"},       // a broken literal ends the reading
    {"[nul]", "Invalid JSON: ", "none"},
    {"/* note */ {}", "Invalid JSON", "none"},       // comments are not JSON
    // A key given twice is refused, at any depth, escaped or not; the same key
    // in two objects, or inside a text, is no repeat.
    {"{\"20\":1,\"20\":2}", "Invalid JSON: duplicate key: 20 at position 9", "none"},
    {"{\"a\":{\"C\":1,\"P\":0,\"C\":2}}", "Invalid JSON: duplicate key: C", "none"},
    {"{\"A\":1,\"\\u0041\":2}", "Invalid JSON: duplicate key: A", "none"},
    {"[{\"C\":1},{\"C\":2}]", "", "list"},
    {"{\"a\":\"x,\\\"a\\\":\",\"b\":[\"a\",\"a\"]}", "", "map"},
};

} // namespace clublogtest

TEST(ClubLogJson, ReadsStandardJsonAndRefusesAnythingElseWithAReason)
{
    for (const auto& c : clublogtest::kJsonCases) {
        SCOPED_TRACE(c.text);
        const QVariant v = JSONParse(QString::fromUtf8(c.text));
        if (*c.error == 0)
            EXPECT_TRUE(JSONErrorText().isEmpty()) << JSONErrorText().toStdString();
        else
            EXPECT_TRUE(JSONErrorText().startsWith(QLatin1String(c.error))) << JSONErrorText().toStdString();
        const QString shape = v.typeId() == QMetaType::QVariantMap    ? QStringLiteral("map")
                              : v.typeId() == QMetaType::QVariantList ? QStringLiteral("list")
                                                                      : QStringLiteral("none");
        EXPECT_EQ(shape, QLatin1String(c.shape));
    }
    // The error text lives until the next parse.
    JSONParse(QStringLiteral("{"));
    EXPECT_FALSE(JSONErrorText().isEmpty());
    JSONParse(QStringLiteral("{}"));
    EXPECT_TRUE(JSONErrorText().isEmpty());
}

TEST(ClubLogJson, NestedValuesKeepTheirKeysWithCaseAndShowAsWritten)
{
    const QVariantMap m = JSONParse(QStringLiteral("{\"20\":{\"C\":1,\"P\":0,\"D\":2.5,\"c\":\"x\",\"n\":null,\"b\":true}}")).toMap();
    ASSERT_EQ(m.size(), 1);
    const QVariantMap band = m.value(QStringLiteral("20")).toMap();
    EXPECT_EQ(JSONValueText(band.value(QStringLiteral("C"))), QStringLiteral("1"));
    EXPECT_EQ(JSONValueText(band.value(QStringLiteral("P"))), QStringLiteral("0"));
    EXPECT_EQ(JSONValueText(band.value(QStringLiteral("D"))), QStringLiteral("2.5"));
    EXPECT_EQ(JSONValueText(band.value(QStringLiteral("c"))), QStringLiteral("x"));
    EXPECT_EQ(JSONValueText(band.value(QStringLiteral("n"))), QString());
    EXPECT_EQ(JSONValueText(band.value(QStringLiteral("b"))), QStringLiteral("true"));
    EXPECT_EQ(JSONValueText(band.value(QStringLiteral("missing"))), QString());
}

TEST(ClubLogStatus, TheReplyAsTheGridAndCaptionShowIt)
{
    struct Case {
        const char* reply;
        const char* caption;
        bool askEnabled;
    } cases[] = {
        {"The callsign 3Y0J is not registered with Club Log", "Club Log: 3Y0J is Not a Registered Clublog User", true},
        {"{}", "Club Log:  Not Matched on any Band or QSO not uploaded to Club Log", false},
        {"[]", "Club Log:  Not Matched on any Band or QSO not uploaded to Club Log", false},
        {"{\"20\":{\"C\":1}}", "Club Log: Worked  3Y0J on 1 Band", false},
        {"{\"20\":{\"C\":1},\"40\":{\"P\":2},\"11\":{\"D\":1}}", "Club Log:  Worked  3Y0J on 3 Bands", false},
        {"", "Club Log: Invalid JSON", false},
        {"{", "Club Log: Invalid JSON: ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const ClubLogStatusView v = clubLogStatusView(QString::fromUtf8(c.reply), QStringLiteral("3Y0J"));
        EXPECT_TRUE(v.caption.startsWith(QString::fromUtf8(c.caption))) << v.caption.toStdString();
        EXPECT_EQ(v.askEnabled, c.askEnabled);
    }
    // Cells by band column and mode row; a band outside the columns is counted, not shown.
    const ClubLogStatusView v = clubLogStatusView(
        QStringLiteral("{\"20\":{\"C\":1,\"P\":0,\"D\":2},\"160\":{\"P\":\"3\"},\"11\":{\"C\":9}}"), QStringLiteral("3Y0J"));
    EXPECT_EQ(v.cells[0][6], QStringLiteral("1"));  // CW, 20
    EXPECT_EQ(v.cells[1][6], QStringLiteral("0"));  // PHONE, 20
    EXPECT_EQ(v.cells[2][6], QStringLiteral("2"));  // DATA, 20
    EXPECT_EQ(v.cells[1][10], QStringLiteral("3")); // PHONE, 160
    EXPECT_EQ(v.cells[0][10], QString());
    for (const auto& row : v.cells)
        for (const QString& cell : row)
            EXPECT_NE(cell, QStringLiteral("9"));
    EXPECT_TRUE(ClubLogStatusView::marked(QStringLiteral("1")));
    EXPECT_FALSE(ClubLogStatusView::marked(QStringLiteral("0")));
    EXPECT_FALSE(ClubLogStatusView::marked(QString()));
    EXPECT_FALSE(ClubLogStatusView::marked(QStringLiteral("x")));
}

TEST(ClubLogStatus, TheQueryEncodesItsValues)
{
    const QUrl url = clubLogStatusUrl(QUrl(QStringLiteral("https://clublog.org")), QStringLiteral("G4ABC/P"),
                                      QStringLiteral("3Y0J&x=1"), QStringLiteral("k+ey"));
    EXPECT_EQ(url.path(), QStringLiteral("/logsearchjson.php"));
    const QUrlQuery q(url);
    EXPECT_EQ(q.queryItems(QUrl::FullyDecoded).size(), 3);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("call"), QUrl::FullyDecoded), QStringLiteral("G4ABC/P"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("log"), QUrl::FullyDecoded), QStringLiteral("3Y0J&x=1"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("api"), QUrl::FullyDecoded), QStringLiteral("k+ey"));
    EXPECT_TRUE(url.toEncoded().contains("k%2Bey"));
}

// The request waited for on the window thread, against a reply that starts
// with a short part and then pours 200 MB: cut off as soon as its limit is
// passed (not after the wait's time-out), and never taken in whole, though the
// window thread is held for two seconds once the request is out (a loaded machine).
TEST(SyncHttp, AReplyPouringPastTheLimitIsCutOffAtOnceAndNeverTakenInWhole)
{
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.setMode(QStringLiteral("clublogsearch"), QStringLiteral("pour")));
    SyncHttp http;
    http.timeoutMs = 30000;
    http.maxBytes = 256 * 1024;
    QTimer hold;
    hold.setInterval(5);
    QObject::connect(&hold, &QTimer::timeout, [&] {
        if (server.requestsOf(QStringLiteral("clublogsearch")).isEmpty())
            return;
        hold.stop();
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 2000) {
        }
    });
    hold.start();
    QElapsedTimer took;
    took.start();
    const SyncReply r = http.get(clubLogStatusUrl(QUrl(server.base()), QStringLiteral("G4ABC"), QStringLiteral("3Y0J"),
                                                  QStringLiteral("0123456789abcdef0123456789abcdef01234567")));
    EXPECT_LT(took.elapsed(), http.timeoutMs) << "the reply was given up only after " << took.elapsed() << " ms";
    EXPECT_FALSE(r.answered);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(r.error, QStringLiteral("the reply was longer than 256 KB and was cut off"));
    const QList<QJsonObject> streams = server.streamsAfter(0);
    ASSERT_FALSE(streams.isEmpty()) << "no stream ended";
    const qint64 sent = qint64(streams.back().value(QStringLiteral("sent")).toDouble());
    EXPECT_LT(sent, 100 << 20) << (sent >> 20) << " MB of a 200 MB reply cut off at 256 KB left the server";
}

TEST(ClubLogStatus, TheWindowAsksTheServerAndShowsItsAnswer)
{
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    const QUrl site(server.base());
    ClubLogForm form;
    form.request = [&](const QString& my, const QString& dx) {
        SyncHttp http;
        http.timeoutMs = 20000;
        return http.get(clubLogStatusUrl(site, my, dx, QStringLiteral("0123456789abcdef0123456789abcdef01234567")));
    };
    form.txtMyCallsign->setText(QStringLiteral("G4ABC"));
    form.txtDXCallsign->setText(QStringLiteral("3Y0J"));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Club Log:  Worked  3Y0J on 3 Bands"));
    EXPECT_EQ(form.MSFlexGrid1->item(1, 7)->text(), QStringLiteral("1"));   // CW on 20 m
    EXPECT_EQ(form.MSFlexGrid1->item(3, 7)->text(), QStringLiteral("2"));   // DATA on 20 m
    EXPECT_EQ(form.MSFlexGrid1->item(1, 9)->text(), QStringLiteral("3"));   // CW on 40 m
    EXPECT_EQ(form.MSFlexGrid1->item(1, 7)->background().color(), QColor(255, 192, 192));
    EXPECT_NE(form.MSFlexGrid1->item(2, 7)->background().color(), QColor(255, 192, 192));
    EXPECT_FALSE(form.Command1->isEnabled());
    const QList<QJsonObject> asked = server.requestsOf(QStringLiteral("clublogsearch"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
    EXPECT_TRUE(asked[0].value(QStringLiteral("query")).toString().startsWith(QStringLiteral("call=G4ABC&log=3Y0J&api=")));

    // Editing a box makes the button usable again; a cut reply is told, the grid stays empty.
    QTest::keyClick(form.txtDXCallsign, Qt::Key_End);
    QTest::keyClick(form.txtDXCallsign, Qt::Key_Backspace);
    QTest::keyClicks(form.txtDXCallsign, QStringLiteral("J"));
    EXPECT_TRUE(form.Command1->isEnabled());
    ASSERT_TRUE(server.setMode(QStringLiteral("clublogsearch"), QStringLiteral("junk")));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Club Log: Invalid JSON: "))) << form.windowTitle().toStdString();
    EXPECT_TRUE(form.MSFlexGrid1->item(1, 7)->text().isEmpty());
    ASSERT_TRUE(server.setMode(QStringLiteral("clublogsearch"), QStringLiteral("empty")));
    QTest::keyClicks(form.txtDXCallsign, QStringLiteral(" "));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Club Log: Invalid JSON"));

    // A server that has gone: no answer is no verdict, and the button stays usable.
    ASSERT_TRUE(server.setMode(QStringLiteral("clublogsearch"), QStringLiteral("ok")));
    server.stop();
    QTest::keyClicks(form.txtDXCallsign, QStringLiteral(" "));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Club Log: no answer - "))) << form.windowTitle().toStdString();
    EXPECT_TRUE(form.Command1->isEnabled());
}

namespace clublogtest {

ClubLogForm* statusWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<ClubLogForm*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// The status window chosen from the menu, asked for 3Y0J with G4ABC.
void askFromTheMenu(LogMdi& frame, ClubLogForm*& w)
{
    test::chooseMenu(frame, "mnuClubLogStatus");
    w = statusWindow();
    ASSERT_NE(w, nullptr);
    test::typeOver(w->txtDXCallsign, QStringLiteral("3Y0J"));
    test::typeOver(w->txtMyCallsign, QStringLiteral("G4ABC"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
}

} // namespace clublogtest

TEST(ClubLogStatus, FromTheMenuTheOperatorAsksAndListsTheirQsosWithTheStation)
{
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    std::unique_ptr<LogMdi> frame;
    ASSERT_NO_FATAL_FAILURE(test::startWithLoopbackClubLog(server, frame));
    // One QSO with the station in the log.
    LogForm* form = test::entryForm(*frame);
    test::typeQsoBoxes(form, QStringLiteral("3Y0J"));
    test::clickEnd(form);
    {
        auto db = Database::open(run.logPath(), Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(QStringLiteral("SELECT Callsign FROM LOG"));
        QStringList calls;
        while (q.next())
            calls << q.value(0).toString();
        ASSERT_EQ(calls, QStringList{QStringLiteral("3Y0J")});
    }

    test::chooseMenu(*frame, "mnuClubLogStatus");
    ClubLogForm* w = clublogtest::statusWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->txtDXCallsign->text().isEmpty());
    test::typeOver(w->txtDXCallsign, QStringLiteral("3Y0J"));
    test::typeOver(w->txtMyCallsign, QStringLiteral("G4ABC"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_TRUE(test::waitFor([&] { return w->windowTitle() == QStringLiteral("Club Log:  Worked  3Y0J on 3 Bands"); }))
        << w->windowTitle().toStdString();
    EXPECT_EQ(w->MSFlexGrid1->item(1, 7)->text(), QStringLiteral("1"));
    const QList<QJsonObject> asked = server.requestsOf(QStringLiteral("clublogsearch"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].value(QStringLiteral("query")).toString(),
              QStringLiteral("call=G4ABC&log=3Y0J&api=0123456789abcdef0123456789abcdef01234567"));

    // A double click on the grid lists the operator's QSOs with the station.
    QTableWidget* g = w->MSFlexGrid1;
    const QRect cell = g->visualItemRect(g->item(1, 7));
    // A double click as the hand makes it: press and release, then the second press.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(test::waitFor([&] {
        return frame->searchPage() && frame->searchPage()->windowTitle() == QStringLiteral("SEARCH [ 3Y0J ] FOUND  1");
    })) << (frame->searchPage() ? frame->searchPage()->windowTitle().toStdString() : std::string());

    // A station that is not registered, and a DX box emptied: the grid's double click does nothing.
    test::typeOver(w->txtDXCallsign, QStringLiteral("NOREG1"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_TRUE(test::waitFor([&] { return w->windowTitle() == QStringLiteral("Club Log: NOREG1 is Not a Registered Clublog User"); }))
        << w->windowTitle().toStdString();
    EXPECT_TRUE(w->Command1->isEnabled());
    test::typeOver(w->txtDXCallsign, QString());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(frame->searchPage()->windowTitle(), QStringLiteral("SEARCH [ 3Y0J ] FOUND  1"));
    test::closeFrame(*frame);
    SecretStore::install(nullptr);
}

// A slow Club Log and one that answers with an error page, asked from the
// menu's window: while the answer is awaited the program runs on (a heartbeat
// on the window thread), the last answer is gone and the wait is said; an
// HTTP 500 page is named by its status, not read as Club Log's JSON.
TEST(ClubLogStatus, TheWindowWaitsWithoutHoldingTheProgramAndNamesAServerError)
{
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    std::unique_ptr<LogMdi> frame;
    ASSERT_NO_FATAL_FAILURE(test::startWithLoopbackClubLog(server, frame));
    ClubLogForm* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(clublogtest::askFromTheMenu(*frame, w));
    ASSERT_TRUE(test::waitFor([&] { return w->MSFlexGrid1->item(1, 7)->text() == QLatin1String("1"); }));

    // Club Log takes three seconds: the wait is said at once, and the window thread beats on.
    ASSERT_TRUE(server.setMode(QStringLiteral("clublogsearch"), QStringLiteral("ok"), 3));
    test::typeOver(w->txtDXCallsign, QStringLiteral("3Y0J"));
    QElapsedTimer beat;
    qint64 longest = 0;
    QTimer heart;
    heart.setInterval(10);
    QObject::connect(&heart, &QTimer::timeout, [&] { longest = std::max(longest, beat.restart()); });
    QElapsedTimer click;
    click.start();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_LT(click.elapsed(), 1000) << "the click waited for Club Log";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Asking Club Log\u2026"));
    EXPECT_TRUE(w->MSFlexGrid1->item(1, 7)->text().isEmpty()) << "the last answer is still shown";
    EXPECT_FALSE(w->Command1->isEnabled());
    beat.start();
    heart.start();
    ASSERT_TRUE(test::waitFor([&] { return w->windowTitle().startsWith(QStringLiteral("Club Log:  Worked  3Y0J")); }, 20000))
        << w->windowTitle().toStdString();
    heart.stop();
    EXPECT_GE(click.elapsed(), 2500);
    EXPECT_LT(longest, 500) << "the window thread stood still for " << longest << " ms";
    EXPECT_EQ(w->MSFlexGrid1->item(1, 7)->text(), QStringLiteral("1"));

    // An error page: named by its HTTP status, the grid empty, the button usable.
    ASSERT_TRUE(server.setMode(QStringLiteral("clublogsearch"), QStringLiteral("500")));
    test::typeOver(w->txtDXCallsign, QStringLiteral("3Y0J"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_TRUE(test::waitFor([&] { return !w->windowTitle().startsWith(QStringLiteral("Asking")); }, 20000));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Club Log: no answer - HTTP status 500"));
    EXPECT_TRUE(w->MSFlexGrid1->item(1, 7)->text().isEmpty());
    EXPECT_TRUE(w->Command1->isEnabled());

    // A reply that starts with a short part and then pours far past the
    // limit: cut off as soon as the limit is passed (not after the 30 s wait,
    // and never taken in whole, though the window thread is held for two seconds
    // once the question is out), and said.
    ASSERT_TRUE(server.setMode(QStringLiteral("clublogsearch"), QStringLiteral("pour")));
    test::typeOver(w->txtDXCallsign, QStringLiteral("3Y0J"));
    const qsizetype asked = server.requestsOf(QStringLiteral("clublogsearch")).size();
    QElapsedTimer took;
    took.start();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_TRUE(test::waitFor([&] { return server.requestsOf(QStringLiteral("clublogsearch")).size() > asked; }, 30000));
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < 2000) {
    }
    ASSERT_TRUE(test::waitFor([&] { return !w->windowTitle().startsWith(QStringLiteral("Asking")); }, 90000));
    EXPECT_LT(took.elapsed(), 30000) << "the reply was given up only after " << took.elapsed() << " ms";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Club Log: no answer - the reply was longer than 256 KB and was cut off"));
    EXPECT_TRUE(w->MSFlexGrid1->item(1, 7)->text().isEmpty());
    EXPECT_TRUE(w->Command1->isEnabled());
    const QList<QJsonObject> streams = server.streamsAfter(0);
    ASSERT_FALSE(streams.isEmpty()) << "no stream ended";
    const qint64 sent = qint64(streams.back().value(QStringLiteral("sent")).toDouble());
    EXPECT_LT(sent, 100 << 20) << (sent >> 20) << " MB of a 200 MB reply cut off at 256 KB left the server";
    test::closeFrame(*frame);
    SecretStore::install(nullptr);
}

// No application key in the settings: the window asks nothing and says what
// is missing, rather than sending the search with an empty key.
TEST(ClubLogStatus, WithoutAnApplicationKeyNothingIsSentAndTheOperatorIsTold)
{
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    SecretStore::install(std::make_shared<FileSecretStore>());
    std::unique_ptr<LogMdi> frame = test::startProgram([&] {
        SetINIValue(server.base().replace(QLatin1Char('/'), QLatin1Char('\\')), QStringLiteral("ClubLogURL"),
                    QStringLiteral("USER"));
    });
    ASSERT_TRUE(frame);
    ClubLogForm* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(clublogtest::askFromTheMenu(*frame, w));
    EXPECT_TRUE(test::waitFor([&] { return !w->windowTitle().startsWith(QStringLiteral("Asking")); }));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Club Log: No Club Log application key set (Settings)"));
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_TRUE(server.requestsOf(QStringLiteral("clublogsearch")).isEmpty());
    test::closeFrame(*frame);
    SecretStore::install(nullptr);
}

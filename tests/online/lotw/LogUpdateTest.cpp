// The log update from a LoTW report on a real log database and its registers.
#include "online/lotw/LoTWLogUpdate.h"

#include "awards/AwardRegister.h"
#include "LogFixture.h"
#include "ReportText.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include <sqlite3.h>

namespace qv {
namespace {

// Writes each report to Output/lotwreport.adi in the program folder, supplies fixed options so
// runs repeat exactly, and counts rows in award registers.
class LoTWLogUpdate : public test::LogFixture {
protected:
    QString report(const QByteArray& text)
    {
        folder.write(QStringLiteral("Output/lotwreport.adi"), text);
        return folder.file(QStringLiteral("Output/lotwreport.adi"));
    }
    LoTWUpdateOptions options() const
    {
        // Auto and automated, so no question is asked unless a test turns them off. today is fixed
        // so marks read V 15/12/26, and oldLastQsl is the date a failed or partial run must hand
        // back.
        LoTWUpdateOptions o;
        o.autoUpdate = true;
        o.automated = true;
        o.today = QDate(2026, 12, 15);
        o.oldLastQsl = QStringLiteral("2026-10-01 00:00:00");
        return o;
    }
    int registerRows(const char* file, const char* table)
    {
        auto reg = Database::open(awardRegisterPath(QLatin1String(file)), Database::Mode::ReadOnly);
        // table goes straight into the SQL; the register is opened read-only by file name.
        return reg->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
    }
};

TEST_F(LoTWLogUpdate, ConfirmedQsosGetTheLoTWMark)
{
    add({"K1ABC", "2026-11-01", "1200", 14.074, "CW"});                                   // 1: empty QSLIn
    add({"K2ABC", "2026-11-02", "1300", 7.010, "CW", "599", "579", "B"});                 // 2: card queued
    add({"K3ABC", "2026-11-03", "1400", 14.074, "CW", "599", "579", "V 01/11/26"});       // 3: already V
    add({"K4ABC", "2026-11-04", "1500", 21.074, "CW"});                                   // 4: not in the report
    add({"K5ABC", "2026-11-05", "1600", 14.074, "CW"});                                   // 5: QSL_RCVD N
    const QString path = report(test::lotwReport({
        {"G4ABC", "K1ABC", "20M", "CW", "20261101", "120000", "Y", "291"},
        {"G4ABC", "K2ABC", "40M", "CW", "20261102", "130000", "Y", "291"},
        {"G4ABC", "K3ABC", "20M", "CW", "20261103", "140000", "Y", "291"},
        {"G4ABC", "K5ABC", "20M", "CW", "20261105", "160000", "N", "291"},
        {"G4ABC", "K6ABC", "20M", "CW", "20261106", "170000", "Y", "291"},
        {"G4ABC", "K1ABC", "40M", "CW", "20261101", "120000", "Y", "291"}, // another band: not this QSO
    }));
    // When ran is false, state holds the reason, which is printed if the assert fails.
    const LoTWUpdateOutcome out = Processfile2(*db, QStringLiteral("LOG"), path, options());
    ASSERT_TRUE(out.ran) << out.state.toStdString();
    // The mark is V, a space and today as dd/MM/yy, so 2026-12-15 gives V 15/12/26.
    EXPECT_EQ(value(1, "QSLIn").toString(), QStringLiteral("V 15/12/26"));
    EXPECT_TRUE(value(2, "QSLIn").toString().contains(QLatin1Char('V'))) << value(2, "QSLIn").toString().toStdString();
    // A QSLIn already holding B keeps the B in front and gains a V after it.
    EXPECT_TRUE(value(2, "QSLIn").toString().startsWith(QLatin1Char('B')));
    // An existing V mark keeps its own date and counts as already updated.
    EXPECT_EQ(value(3, "QSLIn").toString(), QStringLiteral("V 01/11/26"));
    EXPECT_EQ(value(4, "QSLIn").toString(), QString());
    // QSL_RCVD N leaves the row untouched even though the QSO matches.
    EXPECT_EQ(value(5, "QSLIn").toString(), QString());
    EXPECT_EQ(out.total, 5);
    EXPECT_EQ(out.checked, 5);
    EXPECT_EQ(out.updated, 2);
    EXPECT_EQ(out.alreadyUpdated, 1);
    EXPECT_EQ(out.notFound, 2);
    // Comes from the report's APP_LoTW_LASTQSL, which is lotwReport's default.
    EXPECT_EQ(out.lastQsl, QStringLiteral("2026-12-01 14:05:59"));
    EXPECT_TRUE(out.header.contains(QStringLiteral("QSO NOT FOUND for: G4ABC with K6ABC")));
    // Only checks that the DXCC register gained at least one Worked row.
    EXPECT_GE(registerRows("DXCC.MDB", "Worked"), 1) << "the DXCC register holds the confirmation";
    const QString summary = lotwUpdateSummary(out, options());
    // Summary lines end in CR LF, with two spaces after each colon.
    EXPECT_TRUE(summary.contains(QStringLiteral("Checked:  5 from total:  5\r\nUpdated:  2\r\n")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Last QSL downloaded 2026-12-01 14:05:59")));
}

TEST_F(LoTWLogUpdate, QuestionsDecideWhatIsWritten)
{
    add({"K1ABC", "2026-11-01", "1200", 14.074, "CW"});
    add({"K2ABC", "2026-11-02", "1300", 14.074, "CW"});
    add({"K3ABC", "2026-11-03", "1400", 14.074, "CW"});
    const QString path = report(test::lotwReport({
        {"G4ABC", "K1ABC", "20M", "CW", "20261101", "120000", "Y", "1"},   // entity differs
        {"G4ABC", "K2ABC", "20M", "CW", "20261102", "130000", "Y", "291"},
        {"G4ABC", "K3ABC", "20M", "CW", "20261103", "140000", "Y", "291"},
    }));
    LoTWUpdateOptions o = options();
    o.autoUpdate = false;
    o.automated = false;
    prompter->answer(QMessageBox::Yes);    // the right log
    prompter->answer(QMessageBox::Yes);    // K1ABC: change the entity to 1
    prompter->answer(QMessageBox::Yes);    // K1ABC: update
    prompter->answer(QMessageBox::No);     // K2ABC: not this one
    prompter->answer(QMessageBox::Cancel); // K3ABC: stop here
    // Cancel on K3ABC ends the run with cancelled set. K1ABC's writes, made earlier, stay, and
    // K2ABC's No leaves its row empty.
    const LoTWUpdateOutcome out = Processfile2(*db, QStringLiteral("LOG"), path, o);
    EXPECT_TRUE(out.cancelled);
    // The Yes to the entity question replaced the log's Code 291 with the report's DXCC 1.
    EXPECT_EQ(value(1, "Code").toInt(), 1);
    EXPECT_EQ(value(1, "QSLIn").toString(), QStringLiteral("V 15/12/26"));
    EXPECT_EQ(value(2, "QSLIn").toString(), QString());
    EXPECT_EQ(value(3, "QSLIn").toString(), QString());
    // The entity question is found by its text among everything the prompter showed.
    bool askedEntity = false;
    for (const auto& s : prompter->shown())
        askedEntity |= s.text.contains(QLatin1String("This is different from the QSO currently in the log..."));
    EXPECT_TRUE(askedEntity);
}

TEST_F(LoTWLogUpdate, GridTakenAbove30MHzOnly)
{
    add({"K1ABC", "2026-11-01", "1200", 14.074, "CW"});
    add({"K2ABC", "2026-11-02", "1300", 144.300, "CW"});
    // The positional fields leave QSLIn empty and fill Remarks with 60 characters, leaving no room
    // for a grid.
    add({"K3ABC", "2026-11-03", "1400", 144.300, "CW", "599", "579", QString(), QString(60, QLatin1Char('x'))});
    const QString path = report(test::lotwReport({
        {"G4ABC", "K1ABC", "20M", "CW", "20261101", "120000", "Y", "291", "FN31"},
        {"G4ABC", "K2ABC", "2M", "CW", "20261102", "130000", "Y", "291", "FN42"},
        {"G4ABC", "K3ABC", "2M", "CW", "20261103", "140000", "Y", "291", "FN43ab"},
    }));
    LoTWUpdateOptions o = options();
    o.importGrid = true;
    // With importGrid set, K1ABC on 14 MHz gets no grid, K2ABC on 144 MHz gets FN42 as its
    // Remarks, and K3ABC keeps its full Remarks while a notice is shown.
    const LoTWUpdateOutcome out = Processfile2(*db, QStringLiteral("LOG"), path, o);
    ASSERT_TRUE(out.ran);
    EXPECT_EQ(value(1, "Remarks").toString(), QString());
    EXPECT_EQ(value(2, "Remarks").toString(), QStringLiteral("FN42"));
    EXPECT_EQ(value(3, "Remarks").toString(), QString(60, QLatin1Char('x'))) << "no room for the grid";
    EXPECT_EQ(out.gridsAdded, 2);
    bool toldNoRoom = false;
    for (const auto& s : prompter->shown())
        toldNoRoom |= s.text == QLatin1String("Sorry, Can not fit this Grid Locator into Remarks field");
    EXPECT_TRUE(toldNoRoom);
    // The 2M QSOs go into the VHF register.
    EXPECT_GE(registerRows("VHF.MDB", "Worked"), 1);
}

// One bad report: a label for failure messages, the file bytes, and the state the run must return.
struct BadReportCase {
    const char* name;
    QByteArray text;
    const char* state;
};

TEST_F(LoTWLogUpdate, BadReportsChangeNothing)
{
    add({"K1ABC", "2026-11-01", "1200", 14.074, "CW"});
    const BadReportCase cases[] = {
        {"empty", "", "The update file is empty"},
        {"html", "<HTML><BODY>Log on</BODY></HTML>\n", "Incorrect Format - Username or Password Not Set?"},
        {"refused", "Username/password incorrect\r\n", "Incorrect Format - Username or Password Not Set?"},
        {"junk", QByteArray("\x01\x02\x03 junk\n\n\n", 12), "Incorrect Format - Username or Password Not Set?"},
        {"offline", "LoTW is Offline\n", "LoTW is Offline - try later"},
    };
    // Every case must leave ran false, keep the old last-QSL date and leave K1ABC's QSLIn empty.
    // HTML, a refusal line and junk all give the same format message.
    for (const BadReportCase& c : cases) {
        const LoTWUpdateOutcome out = Processfile2(*db, QStringLiteral("LOG"), report(c.text), options());
        EXPECT_FALSE(out.ran) << c.name;
        EXPECT_EQ(out.state, QString::fromLatin1(c.state)) << c.name;
        EXPECT_EQ(out.lastQsl, options().oldLastQsl) << c.name;
        EXPECT_EQ(value(1, "QSLIn").toString(), QString()) << c.name;
    }
    // A path with no file behind it gets its own state.
    EXPECT_EQ(Processfile2(*db, QStringLiteral("LOG"), folder.file(QStringLiteral("Output/none.adi")), options()).state,
              QStringLiteral("File does not Exist"));
}

TEST_F(LoTWLogUpdate, ATruncatedReportKeepsTheOldLastQslDate)
{
    add({"K1ABC", "2026-11-01", "1200", 14.074, "CW"});
    QByteArray text = test::lotwReport({{"G4ABC", "K1ABC", "20M", "CW", "20261101", "120000", "Y", "291"},
                                        {"G4ABC", "K2ABC", "20M", "CW", "20261102", "120000", "Y", "291"}});
    // Cuts at the second record's CALL field, leaving that record without CALL or eor and the
    // report without APP_LoTW_EOF.
    text.truncate(text.indexOf("<CALL:5>K2ABC"));
    const LoTWUpdateOutcome out = Processfile2(*db, QStringLiteral("LOG"), report(text), options());
    // The complete first record still updates K1ABC, but lastQsl stays at oldLastQsl and the
    // header opens with a warning.
    ASSERT_TRUE(out.ran);
    EXPECT_EQ(value(1, "QSLIn").toString(), QStringLiteral("V 15/12/26"));
    EXPECT_EQ(out.lastQsl, options().oldLastQsl);
    EXPECT_TRUE(out.header.startsWith(QStringLiteral("* * * W A R N I N G * * *\r\nThe Processed ADIF File may not be complete")));
}

TEST_F(LoTWLogUpdate, OtherOwnCallsAreListedUpToTwenty)
{
    add({"K1ABC", "2026-11-01", "1200", 14.074, "CW"});
    QList<test::ReportQso> qsos;
    for (int i = 0; i < 25; ++i)
        qsos.append({"G4XYZ", "K9" + QByteArray(1, char('A' + i)) + "AA", "20M", "CW", "20261101", "120000", "Y", "291"});
    qsos.append({"G4ABC", "K1ABC", "20M", "CW", "20261101", "120000", "Y", "291"});
    prompter->answer(QMessageBox::No);   // only the log's own call
    const LoTWUpdateOutcome out = Processfile2(*db, QStringLiteral("LOG"), report(test::lotwReport(qsos)), options());
    // All 25 are counted, but the header lists only 20 and the summary says not all can be listed.
    EXPECT_EQ(out.notMatching, 25);
    EXPECT_EQ(out.header.count(QStringLiteral("not matching: G4XYZ")), 20);
    EXPECT_TRUE(lotwUpdateSummary(out, options()).contains(QStringLiteral("'Not Matching' Errors:  25  Not all errors can be listed")));
    EXPECT_EQ(value(1, "QSLIn").toString(), QStringLiteral("V 15/12/26"));
    int asked = 0;
    for (const auto& s : prompter->shown())
        asked += s.text.contains(QLatin1String("ARE YOU SURE YOU WANT TO UPDATE THIS LOG WITH THESE QSOs?"));
    EXPECT_EQ(asked, 1);
}

TEST_F(LoTWLogUpdate, AnAutoRunLeavesTheLogFreeWhileEventsRunAndRegistersEverySlot)
{
    // A long report: 20M CW, 40M CW and 20M SSB QSOs of one entity, all confirmed.
    constexpr int kQsos = 4000;
    QList<test::ReportQso> qsos;
    {
        // One transaction for the 4000 inserts; its lock is released at commit, before the run
        // starts.
        Database::Transaction tx(*db);
        for (int i = 0; i < kQsos; ++i) {
            // 100 QSOs a day from 2026-01-01. Hour is 10 + i%100/60 and minute is i%60, so i=75
            // gives 1115 and times within a day never repeat.
            const QDate day = QDate(2026, 1, 1).addDays(i / 100);
            const QString time = QStringLiteral("%1%2").arg(i % 100 / 60 + 10).arg(i % 60, 2, 10, QLatin1Char('0'));
            // kind cycles 0, 1, 2 for 20M CW, 40M CW and 20M SSB, the three slots checked at the
            // end.
            const int kind = i % 3;
            const double band = kind == 1 ? 7.010 : 14.074;
            const QString mode = kind == 2 ? QStringLiteral("SSB") : QStringLiteral("CW");
            const QString call = QStringLiteral("K%1AB").arg(i);
            add({call, day.toString(QStringLiteral("yyyy-MM-dd")), time, band, mode});
            // Calls K0AB to K3999AB are all different, and the report time adds 00 seconds, so
            // each report row matches exactly one log QSO.
            qsos.append({"G4ABC", call.toLatin1(), kind == 1 ? "40M" : "20M", mode.toLatin1(),
                         day.toString(QStringLiteral("yyyyMMdd")).toLatin1(), time.toLatin1() + "00", "Y", "291"});
        }
        tx.commit();
    }
    const QString path = report(test::lotwReport(qsos));
    // Whenever the run lets window events in, another connection can write the
    // log at once, and what the run wrote so far is already there.
    auto other = Database::open(this->path);
    // A timeout of 0 makes BEGIN IMMEDIATE fail at once, without waiting, if the run's connection
    // holds a write lock.
    sqlite3_busy_timeout(other->handle(), 0);
    int calls = 0, lockedCalls = 0, callsWithWrites = 0;
    LoTWUpdateOptions o = options();
    // The run calls this where it lets window events in. The integer arguments are ignored.
    o.between = [&](int, int) {
        ++calls;
        if (sqlite3_exec(other->handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            ++lockedCalls;
        else
            sqlite3_exec(other->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        const int marked = other->scalar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE QSLIn LIKE 'V %'")).toInt();
        // A count strictly between 0 and kQsos shows the call came mid-run, with earlier marks
        // already committed.
        callsWithWrites += marked > 0 && marked < kQsos ? 1 : 0;
        // Runs the event loop for about a millisecond, as a waiting window would.
        QTest::qWait(1);
    };
    const LoTWUpdateOutcome out = Processfile2(*db, QStringLiteral("LOG"), path, o);
    ASSERT_TRUE(out.ran) << out.state.toStdString();
    EXPECT_EQ(out.updated, kQsos);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(lockedCalls, 0) << "the log was locked while window events ran";
    EXPECT_GT(callsWithWrites, 0) << "no window events ran while the run was writing";
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE QSLIn = 'V 15/12/26'")).toInt(), kQsos);
    // Each band and mode has its confirmed slot in the DXCC register.
    auto reg = Database::open(awardRegisterPath(QStringLiteral("DXCC.MDB")), Database::Mode::ReadOnly);
    // Band reads back as whole megahertz (7.010 as 7, 14.074 as 14), and Mode is trimmed before
    // comparing.
    QSqlQuery slots = reg->exec(QStringLiteral("SELECT Band, Mode, eConfirmed FROM Worked WHERE Code = 291 ORDER BY Band, Mode"));
    QStringList seen;
    while (slots.next())
        seen << slots.value(0).toString() + QLatin1Char(' ') + slots.value(1).toString().trimmed() + QLatin1Char(' ')
                + QString::number(slots.value(2).toInt() != 0);
    // Exactly three rows for entity 291, all confirmed, ordered by band and then mode.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("7 CW 1"), QStringLiteral("14 CW 1"), QStringLiteral("14 SSB 1")}))
        << seen.join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace qv

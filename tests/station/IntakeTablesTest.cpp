// The ADIF, N1MM and file-watch field rules on the entry window's logic over a
// real log file: each case fills the window from one record and saves it.
#include "IntakeLogFixture.h"

#include "station/AdifIntake.h"
#include "station/FileWatch.h"
#include "station/IntakeSettings.h"
#include "station/N1mmIntake.h"
#include "station/WsjtxIntake.h"

#include <QDir>
#include <QFile>

namespace qv::test {
namespace {

// The award updates the intakes asked for.
class SeenAwards : public IntakeAwards {
public:
    // Each entry is one award update flattened to a space-separated line, so a whole list of
    // updates can be compared as strings.
    QStringList dxcc, vhf;
    // Only the call, ISO date, band, mode and code are recorded; the country and the unnamed
    // argument are dropped. Any intake that reaches this update must pass ask false and flagNew
    // true, or the case running at that moment fails.
    void QuickDXCCUpdate(const QString& country, const QString& call, const QDate& date, double band,
                         const QString& mode, const QString&, bool ask, bool flagNew, int code) override
    {
        // For example, call DL1ABC, date 2024-01-15, band 14.074, mode FT8 and code 230 give
        // "DL1ABC 2024-01-15 14.074 FT8 230". The double is formatted with arg's default shortest
        // form.
        dxcc << QStringLiteral("%1 %2 %3 %4 %5").arg(call).arg(date.toString(Qt::ISODate)).arg(band).arg(mode).arg(code);
        EXPECT_FALSE(ask);
        EXPECT_TRUE(flagNew);
    }
    void QuickVHFUpdate(const QString& locator, const QString& call, const QDate&, const QString&, const QString&,
                        double band, const QString& mode, const QString& prop, bool, bool) override
    {
        // The two-argument arg fills %1 and %2 in one pass. Band then fills %3, and mode and prop
        // fill %4 and %5, so "JO62", "DL1ABC", 50.313, "FT8", "ES" become "JO62 DL1ABC 50.313 FT8
        // ES".
        vhf << QStringLiteral("%1 %2 %3 %4 %5").arg(locator, call).arg(band).arg(mode, prop);
    }
};

// The entry window, core, lastRow and count used below come from IntakeLog. This fixture adds the
// award recorder and the options that every intake call shares.
class IntakeTables : public IntakeLog {
protected:
    SeenAwards awards;
    // Default-constructed for each test. Table loops reset it per case, so a flag set by one case
    // cannot leak into the next.
    IntakeOptions options;
};

// One row of a field table. The record is appended to the shared base, and set may adjust the
// options (null keeps the defaults). The case then reads field from the saved row and expects the
// text given.
struct FieldCase {
    const char* what;
    const char* record;
    std::function<void(IntakeOptions&)> set;
    const char* field;
    const char* expected;
};

} // namespace

TEST_F(IntakeTables, AdifRecordsFromOtherPrograms)
{
    // Shared by every case: a six-digit TIME_ON and both reports. Each case adds its own FREQ or
    // BAND, since the base has neither.
    const QString base = QStringLiteral("<CALL:6>DL1ABC<QSO_DATE:8>20240115<TIME_ON:6>123456<TIME_OFF:4>1240"
                                        "<MODE:3>FT8<RST_SENT:3>-10<RST_RCVD:3>-12");
    // Worked values: TIME_ON 123456 loses its seconds and becomes 1234, and 20240115 becomes
    // 2024-01-15. "14,074" is read as 14.074, and a band of 20M with no frequency gives 14. The
    // ADIF length counts characters, so <QV_REMARKS:5>a<b c keeps its '<'.
    const FieldCase cases[] = {
        {"time on cut to four", "<FREQ:6>14.074", nullptr, "STime", "1234"},
        {"time off", "<FREQ:6>14.074", nullptr, "ETime", "1240"},
        {"date", "<FREQ:6>14.074", nullptr, "Date", "2024-01-15"},
        {"frequency", "<FREQ:6>14.074", nullptr, "Band", "14.074"},
        {"frequency with a comma", "<FREQ:6>14,074", nullptr, "Band", "14.074"},
        {"band only", "<FREQ:6>14.074", [](IntakeOptions& o) { o.addBandOnly = true; }, "Band", "14"},
        {"band name without frequency", "<BAND:3>20M", nullptr, "Band", "14"},
        {"power", "<FREQ:6>14.074<TX_PWR:3>100", nullptr, "Pwr", "100"},
        {"serial exchange sent", "<FREQ:6>14.074<STX_STRING:3>001",
         [](IntakeOptions& o) { o.n1mmAddExchange = true; }, "ReportOut", "-10 001"},
        {"serial exchange received", "<FREQ:6>14.074<SRX_STRING:3>023",
         [](IntakeOptions& o) { o.n1mmAddExchange = true; }, "ReportIn", "-12 023"},
        {"exchange not asked for", "<FREQ:6>14.074<SRX_STRING:3>023", nullptr, "ReportIn", "-12"},
        {"grid into remarks", "<FREQ:6>14.074<GRIDSQUARE:4>JO62", nullptr, "Remarks", "JO62"},
        {"comment to remarks", "<FREQ:6>14.074<GRIDSQUARE:4>JO62<COMMENT:3>TNX",
         [](IntakeOptions& o) { o.n1mmCommentToRemarks = true; }, "Remarks", "JO62 TNX"},
        {"own remarks win", "<FREQ:6>14.074<GRIDSQUARE:4>JO62<QV_REMARKS:6>JN58 x", nullptr, "Remarks", "JN58 x"},
        {"a value keeps its '<'", "<FREQ:6>14.074<QV_REMARKS:5>a<b c", nullptr, "Remarks", "a<b c"},
        {"name to user", "<FREQ:6>14.074<NAME:3>Bob", nullptr, "User", "Bob"},
        {"own user wins", "<FREQ:6>14.074<NAME:3>Bob<QV_USER:4>Mike", nullptr, "User", "Mike"},
        {"propagation", "<FREQ:6>50.313<PROP:2>ES", nullptr, "Prop", "ES"},
        {"submode", "<FREQ:6>14.074<SUBMODE:3>FT4", nullptr, "Mode", "FT4"},
    };
    for (const FieldCase& c : cases) {
        // Fresh options for each case, so an exchange or band-only flag from an earlier row is not
        // still set.
        options = IntakeOptions();
        if (c.set)
            c.set(options);
        // Every case is base, extra fields and <EOR>; the end-of-record tag is what lets the
        // record be taken.
        const QString text = base + QString::fromLatin1(c.record) + QStringLiteral("<EOR>");
        const AdifIntakeResult r = LogAddADIFQSOGeneral(*entry, options, awards, text, QStringLiteral("SHACK"));
        // Asserting stops at the first refused record, because reading lastRow after a refusal
        // would check some earlier case's row.
        ASSERT_TRUE(r.logged) << c.what;
        const QString got = lastRow().value(QString::fromLatin1(c.field));
        // Band is compared as a number within 1e-5, so "14" and "14.0" or "14.074" and "14.0740"
        // both pass; every other field must match exactly.
        if (QLatin1String(c.field) == QLatin1String("Band"))
            EXPECT_NEAR(got.toDouble(), QString::fromLatin1(c.expected).toDouble(), 1e-5) << c.what;
        else
            EXPECT_EQ(got, QString::fromLatin1(c.expected)) << c.what;
    }
}

TEST_F(IntakeTables, AdifRecordsThatAreNotTaken)
{
    struct Case {
        const char* what;
        const char* text;
    };
    // Each record lacks one thing the intake needs: EOR, the call, a real date (month 13), any
    // date, or a known band. The last is N1MM XML given to the ADIF path.
    const Case cases[] = {
        {"no end of record", "<CALL:6>DL1ABC<QSO_DATE:8>20240115<FREQ:6>14.074"},
        {"no callsign", "<QSO_DATE:8>20240115<FREQ:6>14.074<EOR>"},
        {"bad date", "<CALL:6>DL1ABC<QSO_DATE:8>20241345<FREQ:6>14.074<EOR>"},
        {"no date", "<CALL:6>DL1ABC<FREQ:6>14.074<EOR>"},
        {"unknown band", "<CALL:6>DL1ABC<QSO_DATE:8>20240115<BAND:4>99CM<EOR>"},
        {"N1MM XML", "<contactinfo><call>DL1ABC</call></contactinfo>"},
    };
    for (const Case& c : cases) {
        const AdifIntakeResult r =
            LogAddADIFQSOGeneral(*entry, options, awards, QString::fromLatin1(c.text), QStringLiteral("SHACK"));
        EXPECT_FALSE(r.logged) << c.what;
        // A refused record must leave nothing in the entry window, not even its callsign.
        EXPECT_TRUE(core->Data1().text(QsoField::Callsign).isEmpty()) << c.what;
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(IntakeTables, APendingQsoIsSavedBeforeARecordAndKeptWhenItCannotBe)
{
    // A complete QSO is left pending in the window, as if the operator were still typing it.
    core->Data1().setText(QsoField::Callsign, QStringLiteral("G3XYZ"));
    core->Data1().setText(QsoField::Date, QStringLiteral("14/12/2026"));
    core->Data1().setText(QsoField::STime, QStringLiteral("0930"));
    core->Data1().setText(QsoField::Band, QStringLiteral("7.01"));
    core->Data1().setText(QsoField::Mode, QStringLiteral("A1A"));
    // Even a record that is not taken saves the pending QSO first.
    LogAddADIFQSOGeneral(*entry, options, awards, QStringLiteral("<CALL:6>DL1ABC"), QStringLiteral("SHACK"));
    // The record has no EOR and is refused, yet the pending QSO was saved first, making one row.
    EXPECT_EQ(count(), 1);
    // A pending QSO the save refuses stays; the record does not overwrite it.
    core->Data1().setText(QsoField::Callsign, QStringLiteral("G4XYZ"));
    // An unreadable date makes the save of the pending QSO fail.
    core->Data1().setText(QsoField::Date, QStringLiteral("not a date"));
    // Primes the prompter with Ok for the message box the failed save raises, so the test does not
    // wait on it.
    prompter->answer(QMessageBox::Ok);
    const AdifIntakeResult r = LogAddADIFQSOGeneral(
        *entry, options, awards,
        QStringLiteral("<CALL:6>DL1ABC<QSO_DATE:8>20240115<TIME_ON:4>1234<FREQ:6>14.074<MODE:3>FT8<EOR>"),
        QStringLiteral("SHACK"));
    EXPECT_FALSE(r.logged);
    // Held means the record was set aside, not logged, because the window still holds a QSO that
    // could not be saved.
    EXPECT_EQ(r.outcome, IntakeOutcome::Held);
    EXPECT_EQ(core->Data1().text(QsoField::Callsign), QStringLiteral("G4XYZ"));
    EXPECT_EQ(count(), 1);
}

TEST_F(IntakeTables, RecordsFromCopies)
{
    // QV_ComputerName marks the record as logged on another computer. QV_Remarks:0 is an empty
    // value, and DXCC 230 is carried along.
    const QString record = QStringLiteral("<QV_ComputerName:5>OTHER<CALL:6>DL1ABC<QSO_DATE:8>20240115<TIME_ON:4>1234"
                                          "<TIME_OFF:4>1240<FREQ:6>14.074<MODE:3>FT8<QV_Remarks:0><QV_User:3>Bob"
                                          "<DXCC:3>230<EOR>");
    const AdifIntakeResult r = LogAddADIFQSO(*entry, options, awards, record, QStringLiteral("SHACK"));
    ASSERT_TRUE(r.logged);
    EXPECT_EQ(r.loggingComputer, QStringLiteral("OTHER"));
    EXPECT_EQ(lastRow().value(QStringLiteral("User")), QStringLiteral("Bob"));
    // Taking another computer's record is announced in the core's notification text.
    EXPECT_EQ(core->notificationText(), QStringLiteral("Log > OTHER"));
    // Our own record heard back is in the log already.
    QString own = record;
    // OTHER and SHACK are both five characters, so the length prefix stays right and only the
    // computer name changes.
    own.replace(QStringLiteral("OTHER"), QStringLiteral("SHACK"));
    // A record naming our own computer is refused, and the row count stays at the first record.
    EXPECT_FALSE(LogAddADIFQSO(*entry, options, awards, own, QStringLiteral("SHACK")).logged);
    EXPECT_EQ(count(), 1);
}

TEST_F(IntakeTables, N1mmContactRecords)
{
    // rxfreq and txfreq are in 10 Hz units: 1407400 × 10 Hz = 14.074 MHz. The timestamp 12:34:56
    // gives STime 1234.
    const QString base = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><contactinfo><app>N1MM</app><contestname>CQWWSSB</contestname>"
        "<timestamp>2024-01-15 12:34:56</timestamp><mycall>G4ABC</mycall><band>14</band><rxfreq>1407400</rxfreq>"
        "<txfreq>1407400</txfreq><operator></operator><mode>USB</mode><call>DL1ABC</call><snt>59</snt>"
        "<sntnr>12</sntnr><rcv>59</rcv><rcvnr>23</rcvnr><gridsquare>JN58</gridsquare><comment>TEST</comment>"
        "<power>100</power><ID>abc</ID></contactinfo>");
    // Every case sends the same contact, so the empty record texts are not used. Only the options
    // change what lands in the row.
    const FieldCase cases[] = {
        {"frequency in 10 Hz", "", nullptr, "Band", "14.074"},
        {"band only", "", [](IntakeOptions& o) { o.n1mmBandOnly = true; }, "Band", "14"},
        {"date", "", nullptr, "Date", "2024-01-15"},
        {"start time", "", nullptr, "STime", "1234"},
        {"report sent", "", nullptr, "ReportOut", "59"},
        {"serial sent", "", [](IntakeOptions& o) { o.n1mmAddExchange = true; }, "ReportOut", "59 12"},
        {"serial received", "", [](IntakeOptions& o) { o.n1mmAddExchange = true; }, "ReportIn", "59 23"},
        {"grid first", "", [](IntakeOptions& o) { o.n1mmCommentToRemarks = true; }, "Remarks", "JN58 TEST"},
        {"grid alone", "", nullptr, "Remarks", "JN58"},
        {"contest name", "", [](IntakeOptions& o) { o.n1mmContestToUser = true; }, "User", "CQWWSSB"},
    };
    for (const FieldCase& c : cases) {
        options = IntakeOptions();
        if (c.set)
            c.set(options);
        const N1mmResult r = N1MMlogAddQSO(*entry, options, awards, base, QStringLiteral("SHACK"));
        ASSERT_TRUE(r.logged) << c.what;
        const QString got = lastRow().value(QString::fromLatin1(c.field));
        if (QLatin1String(c.field) == QLatin1String("Band"))
            EXPECT_NEAR(got.toDouble(), QString::fromLatin1(c.expected).toDouble(), 1e-5) << c.what;
        else
            EXPECT_EQ(got, QString::fromLatin1(c.expected)) << c.what;
    }
}

TEST_F(IntakeTables, N1mmRecordsThatAreNotContacts)
{
    // Only a callsign is pending. The checks below show a non-contact message neither replaces it
    // nor saves it.
    core->Data1().setText(QsoField::Callsign, QStringLiteral("G3XYZ"));
    // Delete and replace messages, radio info, unclosed XML, XML with an entity declaration, and a
    // timestamp with no time all carry a call. None of them counts as a contact.
    const char* const texts[] = {
        "<contactdelete><call>DL1ABC</call><timestamp>2024-01-15 12:34:56</timestamp></contactdelete>",
        "<contactreplace><call>DL1ABC</call><timestamp>2024-01-15 12:34:56</timestamp></contactreplace>",
        "<RadioInfo><Freq>1407400</Freq></RadioInfo>",
        "<contactinfo><call>DL1ABC</call><timestamp>2024-01-15 12:34:56</timestamp>",   // not well formed
        "<!DOCTYPE x [<!ENTITY a \"DL1ABC\">]><contactinfo><call>&a;</call>"
        "<timestamp>2024-01-15 12:34:56</timestamp></contactinfo>",
        "<contactinfo><call>DL1ABC</call><timestamp>2024-01-15</timestamp></contactinfo>",   // no time
    };
    for (const char* t : texts) {
        EXPECT_FALSE(N1MMlogAddQSO(*entry, options, awards, QString::fromLatin1(t), QStringLiteral("SHACK")).logged) << t;
        EXPECT_EQ(core->Data1().text(QsoField::Callsign), QStringLiteral("G3XYZ")) << t;
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(IntakeTables, WsjtxFillRules)
{
    WsjtxQsoLogged q;
    q.id = QStringLiteral("JTDX");
    // 45296000 ms after midnight is 12:34:56, which gives STime 1234. Day 2460000 is 2023-02-24,
    // as the next test's first case expects.
    q.timeOff = {2460000, 45299600, 1, 0};
    q.timeOn = {2460000, 45296000, 1, 0};
    q.dxCall = QStringLiteral("DL1ABC");
    q.dxGrid = QStringLiteral("rr73");
    q.txFrequencyHz = 14074000;
    q.mode = QStringLiteral("FT8");
    q.txPower = QStringLiteral("100");
    q.name = QStringLiteral("BOB");
    q.comments = QStringLiteral("TNX");
    // For an id of JTDX the program name is the id itself.
    EXPECT_EQ(wsjtxProgramName(q.id), QStringLiteral("JTDX"));
    EXPECT_EQ(logWsjtxQso(*entry, options, awards, q, QStringLiteral("SHACK")), IntakeOutcome::Logged);
    auto row = lastRow();
    EXPECT_EQ(row.value(QStringLiteral("Remarks")), QString());   // RR73 is no grid
    EXPECT_EQ(row.value(QStringLiteral("STime")), QStringLiteral("1234"));
    EXPECT_EQ(row.value(QStringLiteral("ETime")), QStringLiteral("1235"));
    EXPECT_EQ(row.value(QStringLiteral("Pwr")), QStringLiteral("100"));

    q.dxGrid = QStringLiteral("JO01");
    options.addInfoToRemarks = true;
    logWsjtxQso(*entry, options, awards, q, QStringLiteral("SHACK"));
    // With addInfoToRemarks, the grid, name and comments are joined by spaces.
    EXPECT_EQ(lastRow().value(QStringLiteral("Remarks")), QStringLiteral("JO01 BOB TNX"));

    // Reset so addInfoToRemarks no longer applies and only the user and band-only flags do.
    options = IntakeOptions();
    options.addInfoToUser = true;
    options.addBandOnly = true;
    logWsjtxQso(*entry, options, awards, q, QStringLiteral("SHACK"));
    row = lastRow();
    EXPECT_EQ(row.value(QStringLiteral("User")), QStringLiteral("BOB TNX"));
    EXPECT_NEAR(row.value(QStringLiteral("Band")).toDouble(), 14, 1e-6);
    // The same contact logged three times makes three rows; no duplicate check refused the
    // repeats.
    EXPECT_EQ(count(), 3);
}

// WSJT-X's times carry their time specification: a time with a UTC offset is
// logged in UTC, on the UTC date.
TEST_F(IntakeTables, WsjtxTimesAreLoggedInUtc)
{
    struct Case {
        WsjtxDateTime on, off;
        const char* date;
        const char* stime;
        const char* etime;
    };
    // In the last case, on is 12:34:56 at UTC+1, giving 11:34:56 UTC. Off, 41756000 ms at UTC, is
    // 11:35:56, giving 1135.
    const Case cases[] = {
        {{2460000, 45296000, 1, 0}, {2460000, 45356000, 1, 0}, "2023-02-24", "1234", "1235"},
        // 00:30 at UTC+2 is 22:30 UTC the day before; the QSO ends 00:31 local.
        {{2460000, 1800000, 2, 7200}, {2460000, 1860000, 2, 7200}, "2023-02-23", "2230", "2231"},
        // 23:50 at UTC-5 is 04:50 UTC the next day.
        {{2460000, 85800000, 2, -18000}, {2460000, 85860000, 2, -18000}, "2023-02-25", "0450", "0451"},
        // Off at UTC while on carries an offset: each is converted on its own.
        {{2460000, 45296000, 2, 3600}, {2460000, 41756000, 1, 0}, "2023-02-24", "1134", "1135"},
    };
    int n = 0;
    for (const Case& c : cases) {
        WsjtxQsoLogged q;
        q.id = QStringLiteral("WSJT-X");
        q.dxCall = QStringLiteral("DL1ABC");
        q.txFrequencyHz = 14074000;
        q.mode = QStringLiteral("FT8");
        q.timeOn = c.on;
        q.timeOff = c.off;
        logWsjtxQso(*entry, options, awards, q, QStringLiteral("SHACK"));
        // Each case must add exactly one row, so lastRow below is this case's QSO and not an
        // earlier one.
        ASSERT_EQ(count(), ++n) << c.stime;
        const auto row = lastRow();
        EXPECT_EQ(row.value(QStringLiteral("Date")), QString::fromLatin1(c.date)) << c.stime;
        EXPECT_EQ(row.value(QStringLiteral("STime")), QString::fromLatin1(c.stime));
        EXPECT_EQ(row.value(QStringLiteral("ETime")), QString::fromLatin1(c.etime)) << c.stime;
    }
}

TEST_F(IntakeTables, FileWatchImportsAWholeFileOnceAndDeletesIt)
{
    QTemporaryDir fldigi;
    // The settings are global. Resetting them keeps folders or options set by other tests out of
    // this one.
    intakeSettings() = IntakeSettings();
    intakeSettings().fldigiFolder = fldigi.path();
    intakeSettings().options.addInfoToUser = true;
    // The watch reaches the entry window through this getter each time, rather than holding it.
    FileWatch watch([this] { return entry.get(); });
    watch.computerName = [] { return QStringLiteral("SHACK"); };
    watch.load(false);
    // The folder is reported with a trailing '/'.
    EXPECT_EQ(watch.folder(), fldigi.path() + QLatin1Char('/'));
    const QString file = fldigi.filePath(QStringLiteral("log.adif"));   // any letter case
    auto write = [&](const QByteArray& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // Half written: waits.
    write("<CALL:6>DL1ABC<QSO_DATE:8>20240115<TIME_ON:6>123456");
    // Without <EOR> the file counts as still being written. Import returns false and the file
    // stays for a later attempt.
    EXPECT_FALSE(watch.ImportFile(QStringLiteral("log.ADIF")));
    EXPECT_TRUE(QFile::exists(file));
    // A QSO being typed is saved first.
    core->Data1().setText(QsoField::Callsign, QStringLiteral("G3XYZ"));
    core->Data1().setText(QsoField::Date, QStringLiteral("14/12/2026"));
    core->Data1().setText(QsoField::STime, QStringLiteral("0930"));
    core->Data1().setText(QsoField::Band, QStringLiteral("7.01"));
    core->Data1().setText(QsoField::Mode, QStringLiteral("A1A"));
    write("<CALL:6>DL1ABC<QSO_DATE:8>20240115<TIME_ON:6>123456<FREQ:6>14.074<MODE:4>RTTY<RST_RCVD:3>599"
          "<SRX:2>23<SRX_STRING:6>ABCDEF<NAME:3>Bob<QTH:5>Paris<EOR>\r\n");
    // The name is passed as log.ADIF while the file on disk is log.adif, and it is still found.
    EXPECT_TRUE(watch.ImportFile(QStringLiteral("log.ADIF")));
    EXPECT_FALSE(QFile::exists(file));
    // Two rows: the pending G3XYZ QSO saved first, then the file's record.
    EXPECT_EQ(count(), 2);
    const auto row = lastRow();
    EXPECT_EQ(row.value(QStringLiteral("Callsign")), QStringLiteral("DL1ABC"));
    EXPECT_EQ(row.value(QStringLiteral("STime")), QStringLiteral("1234"));
    // The received report 599 is joined with SRX 23; SRX_STRING ABCDEF does not appear in
    // ReportIn.
    EXPECT_EQ(row.value(QStringLiteral("ReportIn")), QStringLiteral("599 23"));
    // addInfoToUser, set in the settings' options, puts NAME and QTH into User.
    EXPECT_EQ(row.value(QStringLiteral("User")), QStringLiteral("Bob Paris"));
    EXPECT_FALSE(watch.busy());
}

TEST_F(IntakeTables, AJtalertFolderIsNeverMadeFromAPathLikeCallsign)
{
    IntakeSettings s;
    // A slash, a backslash, "..", a path through ".." or an empty call each give an empty name, so
    // no folder is built from it.
    for (const char* call : {"G4ABC/P", "..", "../G4ABC", "G4\\ABC", ""})
        EXPECT_TRUE(FileWatch::UserNameJTAlert(s, QString::fromLatin1(call)).isEmpty()) << call;
}

} // namespace qv::test

// The bound record, LOAD and saveQSO on a real log database file.
#include "EntryFixture.h"

#include "entry/LogTableModel.h"

#include <QFile>

namespace qv::test {
namespace {

// Records which follow-ups ran; one of them can be made to fail.
class RecordingFollowUps : public QsoFollowUps {
public:
    // Names of the follow-ups in the order they ran. The tests compare this list with the order
    // saveQSO is expected to call them in.
    QStringList calls;
    // Name of the one step that throws. When it is empty, no step throws. The failing step is
    // still appended to calls before it throws.
    QString failing;
    // Records the name first and only then throws QvError on a match, so a failed follow-up still
    // shows up in calls at its place in the order.
    void step(const char* name)
    {
        calls << QString::fromLatin1(name);
        if (failing == QLatin1String(name))
            throw QvError(91, QStringLiteral("Object variable not set"));
    }
    void eqslUpload(const QsoValues&) override { step("eqsl"); }
    void hrdLogUpload(const QsoValues&) override { step("hrdlog"); }
    void qrzLogUpload(const QsoValues&) override { step("qrz"); }
    void hamQthUpload(const QsoValues&) override { step("hamqth"); }
    void qslDeskUpload(const QsoValues&) override { step("qsldesk"); }
    void clubLogUpload(const QsoValues&) override { step("clublog"); }
    // Answering true here, and in remoteCopyOn and udpHandOverReady, lets saveQSO reach the map,
    // remote and udp steps. The follow-up test expects all three after a save.
    bool mapPageLoaded() const override { return true; }
    void mapLine(const QsoValues&, QString&) override { step("map"); }
    bool remoteCopyOn() const override { return true; }
    bool remoteCopy(const QsoValues& v) override
    {
        step("remote");
        // Keeps the callsign handed to the remote copy, so a test can check which QSO was passed
        // on.
        lastRemote = v.Callsign;
        return true;
    }
    bool udpHandOverReady() const override { return true; }
    void udpHandOver(const QsoValues&) override { step("udp"); }
    QString lastRemote;
};

// Each test starts with a fresh log file G4TST.LOG holding an empty table LOG. It is loaded into
// an EntryCore whose frame and follow-ups the tests inspect.
class EntryCoreTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        logPath = makeLog();
        // The dates typed in these tests follow this format. For example, "14/12/2026" is read as
        // day 14 of month 12 and is stored as 2026-12-14.
        userConfig().options.LogDateFormat = QStringLiteral("dd/mm/yyyy");
        // Matches the station name that save() passes to saveQSO, so those saves count as this
        // computer's own. The follow-up test passes "OTHERPC" to see the difference.
        logContext().LocalComputerName = QStringLiteral("SHACK");
        core = std::make_unique<EntryCore>(nullptr, &frame, nullptr, &followUps);
        // GetTable must run before logTables is read. The assertion then expects exactly one
        // table, LOG, in the fresh file.
        core->GetTable();
        logContext().LogFormLoaded = true;   // as after the window's load
        ASSERT_EQ(core->logTables(), QStringList{QStringLiteral("LOG")});
        // LOAD on the empty log leaves a blank new record, and every test starts from that record.
        core->LOAD();
        ASSERT_TRUE(core->Data1().isNewRecord());
    }
    void TearDown() override
    {
        // The core is destroyed before the fixture's TearDown removes the scripted prompter, so
        // any question asked on the way out still finds it.
        core.reset();   // leaving the window may still ask the operator
        EntryFixture::TearDown();
    }
    // Sets fields in the fixed order of the table below. A list of n values sets only the first n
    // fields; the later ones keep whatever they held, such as Remarks in the five-value calls.
    void type(const QStringList& values)
    {
        static const int fields[] = {QsoField::Callsign, QsoField::Date, QsoField::STime, QsoField::Band,
                                     QsoField::Mode, QsoField::ReportOut, QsoField::ReportIn, QsoField::Remarks};
        for (int i = 0; i < values.size(); ++i)
            core->Data1().setText(fields[i], values.at(i));
    }
    void save()
    {
        // saveQSO takes the locator by reference. What it leaves there is not checked by these
        // tests.
        QString locator;
        core->saveQSO(QStringLiteral("SHACK"), locator);
    }
    // A complete FT8 QSO on 14.074, dated 14/12/2026 at 1200. It passes every check of the save
    // rule, so each call stores one row.
    void addQso(const QString& call, const QString& remarks = {})
    {
        type({call, QStringLiteral("14/12/2026"), QStringLiteral("1200"), QStringLiteral("14.074"),
              QStringLiteral("FT8"), QStringLiteral("-10"), QStringLiteral("-12"), remarks});
        save();
    }

    EntryFrame frame;
    RecordingFollowUps followUps;
    std::unique_ptr<EntryCore> core;
    QString logPath;
};

TEST_F(EntryCoreTest, LoadOfAnEmptyLogShowsABlankNewRecord)
{
    EXPECT_TRUE(core->inputEnabled());
    // With the single table loaded, the tag reads "0". It still reads "0" after another log is
    // chosen in the test further down.
    EXPECT_EQ(core->tablenameTag(), QStringLiteral("0"));
    EXPECT_EQ(frame.statusPanel(2), QStringLiteral("Records: 0"));
    EXPECT_EQ(logContext().LogTableName, QStringLiteral("LOG"));
    // A blank new record carries Code "0", the same value seen on the record opened past the last
    // row.
    EXPECT_EQ(core->Data1().text(QsoField::Code), QStringLiteral("0"));
    // The callsign box is 15 wide, the same limit that the failed-write test exceeds in the log
    // column.
    EXPECT_EQ(core->Data1().fieldWidth(QsoField::Callsign), 15);
}

TEST_F(EntryCoreTest, SaveWritesTheRowThatIsReadBackFromTheFile)
{
    addQso(QStringLiteral("DL1ABC"), QStringLiteral("JO62 nice signal"));
    const auto rows = readRows(logPath, QStringLiteral("SELECT Callsign, Date, STime, Band, Mode, ReportOut, "
                                                       "ReportIn, Remarks, Code, QSONo FROM LOG"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], QStringLiteral("DL1ABC"));
    // Only the first ten characters are compared, so any time part stored after the date does not
    // matter.
    EXPECT_EQ(rows[0][1].left(10), QStringLiteral("2026-12-14"));
    EXPECT_EQ(rows[0][2], QStringLiteral("1200"));
    // The band is compared as a number with a tolerance rather than as text.
    EXPECT_NEAR(rows[0][3].toDouble(), 14.074, 1e-5);
    EXPECT_EQ(rows[0][4], QStringLiteral("FT8"));
    EXPECT_EQ(rows[0][5], QStringLiteral("-10"));
    EXPECT_EQ(rows[0][7], QStringLiteral("JO62 nice signal"));
    // The first saved QSO gets QSONo 1. ReportIn and Code are read but not checked here.
    EXPECT_EQ(rows[0][9], QStringLiteral("1"));
    // The next QSO waits in a blank new record; the log page sees the row.
    EXPECT_TRUE(core->Data1().isNewRecord());
    EXPECT_TRUE(core->Data1().text(QsoField::Callsign).isEmpty());
    // The log page's model already holds the new row, with the callsign in column 0.
    EXPECT_EQ(core->logModel()->rowCount(), 1);
    EXPECT_EQ(core->logModel()->data(core->logModel()->index(0, 0)).toString(), QStringLiteral("DL1ABC"));
    EXPECT_EQ(frame.statusPanel(2), QStringLiteral("Records: 1"));
}

// The save asks the one rule of the whole QSO: what breaks it is told in the
// rule's words, its box gets the focus, and nothing reaches the file.
TEST_F(EntryCoreTest, ABrokenQsoIsRefusedInTheRulesWordsWithItsBoxNamed)
{
    // Each case breaks exactly one of date, time, band or mode. It gives the first line of the
    // message expected and the widget name that focusRequested must carry.
    struct Case {
        const char* date;
        const char* time;
        const char* band;
        const char* mode;
        const char* told;
        const char* box;
    } cases[] = {
        {"31/02/2026", "1200", "14", "CW", "QSO NOT SAVED: \"31/02/2026\" is not a date.", "DateText"},
        {"", "1200", "14", "CW", "QSO NOT SAVED: no date.", "DateText"},
        {"14/12/2026", "", "14", "CW", "QSO NOT SAVED: no start time.", "STimeText"},
        {"14/12/2026", "2460", "14", "CW",
         "QSO NOT SAVED: start time \"2460\" is not a time (HHMM or HHMMSS).", "STimeText"},
        {"14/12/2026", "12a0", "14", "CW",
         "QSO NOT SAVED: start time \"12a0\" is not a time (HHMM or HHMMSS).", "STimeText"},
        {"14/12/2026", "1200", "20", "CW", "QSO NOT SAVED: 20 MHz is in no band.", "BandText"},
        {"14/12/2026", "1200", "", "CW", "QSO NOT SAVED: no band.", "BandText"},
        {"14/12/2026", "1200", "14", "wibble", "QSO NOT SAVED: WIBBLE is not in the mode table.", "Modetext"},
        {"14/12/2026", "1200", "14", "", "QSO NOT SAVED: no mode.", "Modetext"},
    };
    // Holds the last widget name emitted, and is cleared before each case.
    QString focus;
    QObject::connect(core.get(), &EntryCore::focusRequested, [&](const QString& name) { focus = name; });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.told);
        // Clearing the prompter each round leaves only this save's message in shown().
        prompter->clear();
        focus.clear();
        // Only five values are typed, so Remarks is never touched. The callsign stays G3XYZ in
        // every case.
        type({QStringLiteral("G3XYZ"), QString::fromLatin1(k.date), QString::fromLatin1(k.time),
              QString::fromLatin1(k.band), QString::fromLatin1(k.mode)});
        save();
        ASSERT_EQ(prompter->shown().size(), 1u);
        EXPECT_EQ(prompter->shown()[0].title, QStringLiteral("QSO NOT SAVED"));
        // The shown text is cut at the first carriage return (character 13), and only that first
        // line is compared.
        EXPECT_EQ(shownTexts()[0].section(QChar(13), 0, 0), QString::fromLatin1(k.told));
        EXPECT_EQ(focus, QString::fromLatin1(k.box));
        // A refused save keeps the same new record with its callsign, so the next case types over
        // it.
        EXPECT_TRUE(core->Data1().isNewRecord());
        EXPECT_EQ(core->Data1().text(QsoField::Callsign), QStringLiteral("G3XYZ"));
    }
    // After all nine refusals the table is still empty.
    EXPECT_TRUE(readRows(logPath, QStringLiteral("SELECT * FROM LOG")).isEmpty());
}

// A mode typed in another spelling of a mode the list holds is stored in the
// list's spelling, as the rig's hand-over stores it.
TEST_F(EntryCoreTest, ATypedModeIsStoredInTheSpellingOfTheModeList)
{
    // Each case gives a mode list, a typed mode and the spelling stored. With A1A,J3E,FT8, typing
    // "cw" stores "A1A". With CW,SSB,FT8, typing "a1a" stores "CW". A mode the list lacks, such as
    // "ft4", is stored uppercased as "FT4".
    const struct {
        const char* list;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"A1A,J3E,FT8", "cw", "A1A"},
        {"CW,SSB,FT8", "a1a", "CW"},
        {"CW,SSB,FT8", "ssb", "SSB"},
        {"A1A,J3E,FT8", "ft4", "FT4"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QStringList list = QString::fromLatin1(c.list).split(QLatin1Char(','));
        // The list source is swapped for each case, so each save sees its own mode list.
        core->modeListItems = [list] { return list; };
        // Gives distinct callsigns DL1ABC to DL4ABC, so each case's row can be selected alone.
        const QString call = QStringLiteral("DL%1ABC").arg(++n);
        type({call, QStringLiteral("14/12/2026"), QStringLiteral("1200"), QStringLiteral("14.025"),
              QString::fromLatin1(c.typed)});
        save();
        EXPECT_EQ(readRows(logPath, QStringLiteral("SELECT Mode FROM LOG WHERE Callsign = '%1'").arg(call)),
                  (QList<QStringList>{{QString::fromLatin1(c.stored)}}));
    }
}

TEST_F(EntryCoreTest, BoundRecordWalkWithRepositionValidateAndOnlyTheSaveStoresANewQso)
{
    addQso(QStringLiteral("DL1ABC"));
    addQso(QStringLiteral("F5XYZ"));
    addQso(QStringLiteral("EA3AAA"));
    BoundRecord& rec = core->Data1();
    int repositions = 0;
    // Counts reposition signals, one per successful move.
    QObject::connect(&rec, &BoundRecord::reposition, [&] { ++repositions; });

    ASSERT_TRUE(rec.moveFirst());
    EXPECT_EQ(rec.text(QsoField::Callsign), QStringLiteral("DL1ABC"));
    EXPECT_EQ(rec.text(QsoField::Date), QStringLiteral("14/12/2026"));
    EXPECT_EQ(rec.text(QsoField::Band), QStringLiteral("14.074"));
    EXPECT_EQ(repositions, 1);
    // Status panel 2 shows the record count and the 1-based position of the current record: 3
    // records, current 1.
    EXPECT_EQ(frame.statusPanel(2), QStringLiteral("Rec.: 3  Current: 1"));

    // An edit of a stored QSO is written when the record is left.
    rec.setText(QsoField::Remarks, QStringLiteral("QSL via bureau"));
    // Leaving the record writes the pending edit. The remark is readable from the file right after
    // the move.
    ASSERT_TRUE(rec.moveNext());
    EXPECT_EQ(rec.text(QsoField::Callsign), QStringLiteral("F5XYZ"));
    EXPECT_EQ(readRows(logPath, QStringLiteral("SELECT Remarks FROM LOG WHERE Callsign = 'DL1ABC'")),
              QList<QStringList>{QStringList{QStringLiteral("QSL via bureau")}});

    // A validate handler that cancels keeps a stored record current.
    auto keep = QObject::connect(&rec, &BoundRecord::validate, [](BoundRecord::ValidateEvent* e) { e->cancel = true; });
    rec.setText(QsoField::Remarks, QStringLiteral("kept"));
    // The refused move returns false, and F5XYZ stays current with its edit.
    EXPECT_FALSE(rec.moveNext());
    EXPECT_EQ(rec.text(QsoField::Callsign), QStringLiteral("F5XYZ"));
    QObject::disconnect(keep);
    // The remark is emptied with setText's third argument false, and its changed flag is reset.
    // This keeps the cancelled edit out of the steps that follow.
    rec.setText(QsoField::Remarks, QString(), false);
    rec.setChanged(QsoField::Remarks, false);

    // One door to the log: a QSO being typed is never written by leaving it.
    // A move keeps it on screen (with or without a date), a refresh reads the
    // rows again around it; only the save stores it.
    int kept = 0;
    // Counts each move or close that is refused because a QSO is being typed.
    QObject::connect(&rec, &BoundRecord::typedQsoKept, [&] { ++kept; });
    ASSERT_TRUE(rec.addNew());
    rec.setText(QsoField::Callsign, QStringLiteral("K1ABC"));
    // Even a bare callsign blocks the move. The new record stays, with K1ABC in it.
    EXPECT_FALSE(rec.moveLast());
    EXPECT_TRUE(rec.isNewRecord());
    EXPECT_EQ(rec.text(QsoField::Callsign), QStringLiteral("K1ABC"));
    followUps.calls.clear();
    // A whole QSO is typed. The follow-up calls are cleared first, to show that the refused moves
    // and the refresh below trigger no follow-ups.
    type({QStringLiteral("K1ABC"), QStringLiteral("15/12/2026"), QStringLiteral("0800"), QStringLiteral("14.074"), QStringLiteral("FT8")});
    EXPECT_FALSE(rec.moveFirst());
    EXPECT_FALSE(rec.moveToBookmark(QVariant(1)));
    EXPECT_FALSE(rec.close());
    // Four refusals: moveLast above, then moveFirst, moveToBookmark and close.
    EXPECT_EQ(kept, 4);
    // The refresh succeeds, and the typed QSO is still new with its mode.
    ASSERT_TRUE(rec.refresh());
    EXPECT_TRUE(rec.isNewRecord());
    EXPECT_EQ(rec.text(QsoField::Mode), QStringLiteral("FT8"));
    // Neither the moves nor the refresh stored it: the file still holds the three earlier rows.
    EXPECT_EQ(readRows(logPath, QStringLiteral("SELECT COUNT(*) FROM LOG"))[0][0], QStringLiteral("3"));
    EXPECT_TRUE(followUps.calls.isEmpty());
    // Only the explicit save stores it, which brings the count to four in both the file and the
    // log page.
    save();
    EXPECT_EQ(readRows(logPath, QStringLiteral("SELECT COUNT(*) FROM LOG"))[0][0], QStringLiteral("4"));
    EXPECT_EQ(core->logModel()->rowCount(), 4);
    // Dropped, the blank new record is left as any other.
    rec.setText(QsoField::Callsign, QStringLiteral("W1XYZ"));
    // dropNew discards the typed W1XYZ, so the move to the first record is no longer refused.
    rec.dropNew();
    ASSERT_TRUE(rec.moveFirst());
    EXPECT_EQ(rec.text(QsoField::Callsign), QStringLiteral("DL1ABC"));
}

TEST_F(EntryCoreTest, TheBoundRecordNeverStandsOnNoRecord)
{
    addQso(QStringLiteral("DL1ABC"));
    addQso(QStringLiteral("F5XYZ"));
    BoundRecord& rec = core->Data1();
    // Before the first record: the first stays shown.
    ASSERT_TRUE(rec.moveFirst());
    // Moving before the first record returns false, but the first record stays current.
    EXPECT_FALSE(rec.movePrevious());
    EXPECT_EQ(rec.text(QsoField::Callsign), QStringLiteral("DL1ABC"));
    EXPECT_TRUE(rec.hasCurrentRecord());
    // Past the last: a blank new record, as a new QSO opens after a save.
    ASSERT_TRUE(rec.moveLast());
    // Moving past the last record succeeds and opens a blank new record.
    ASSERT_TRUE(rec.moveNext());
    EXPECT_TRUE(rec.isNewRecord());
    EXPECT_TRUE(rec.text(QsoField::Callsign).isEmpty());
    EXPECT_EQ(rec.text(QsoField::Code), QStringLiteral("0"));
    // What is typed there is saved.
    addQso(QStringLiteral("JA1ABC"));
    EXPECT_EQ(readRows(logPath, QStringLiteral("SELECT Callsign FROM LOG ORDER BY QSONo")),
              (QList<QStringList>{{"DL1ABC"}, {"F5XYZ"}, {"JA1ABC"}}));
}

TEST_F(EntryCoreTest, EndKeepsAQsoTypedWhileNoRecordWasCurrent)
{
    // A log bound afresh stands on no record until it is moved.
    BoundRecord& rec = core->Data1();
    const DatabasePtr db = rec.database();
    // A recordset bound afresh has no current record until it is moved.
    ASSERT_TRUE(rec.bind(Recordset::openTable(db, QStringLiteral("LOG"))));
    ASSERT_FALSE(rec.hasCurrentRecord());
    type({QStringLiteral("DL1ABC"), QStringLiteral("14/12/2026"), QStringLiteral("1200"), QStringLiteral("14.074"),
          QStringLiteral("FT8")});
    // Saving while there is no current record stores the typed QSO as a new row instead of losing
    // it.
    save();
    EXPECT_EQ(readRows(logPath, QStringLiteral("SELECT Callsign, STime, Mode FROM LOG")),
              (QList<QStringList>{{"DL1ABC", "1200", "FT8"}}));
    EXPECT_TRUE(rec.isNewRecord());
    EXPECT_TRUE(rec.text(QsoField::Callsign).isEmpty());
}

TEST_F(EntryCoreTest, EndOnAStoredRecordWritesItAndOpensABlankOne)
{
    addQso(QStringLiteral("DL1ABC"));
    BoundRecord& rec = core->Data1();
    ASSERT_TRUE(rec.moveFirst());
    // Edits a stored QSO and then saves. The row is updated in place, and a blank new record
    // follows.
    rec.setText(QsoField::ReportIn, QStringLiteral("-05"));
    followUps.calls.clear();
    save();
    EXPECT_TRUE(rec.isNewRecord());
    EXPECT_TRUE(followUps.calls.isEmpty());   // no upload for an edit
    EXPECT_EQ(readRows(logPath, QStringLiteral("SELECT ReportIn FROM LOG"))[0][0], QStringLiteral("-05"));
}

TEST_F(EntryCoreTest, AFailingFollowUpDoesNotSkipTheOthers)
{
    // Checking these six menu items turns on the six upload follow-ups that saveQSO calls.
    for (const char* m : {"mnueQSLRealTimeUpload", "mnuHRDLOGRealTimeUpload", "mnuQRZLOGRealTimeUpload",
                          "mnuHAMQTHLogRealTimeUpload", "mnuQSLDeskRealTimeUpload", "mnuCLRealTimeUpload"})
        frame.setMenuChecked(QString::fromLatin1(m), true);
    // The second upload throws after it is recorded.
    followUps.failing = QStringLiteral("hrdlog");
    addQso(QStringLiteral("DL1ABC"));
    // The failure in the second upload does not stop the later uploads, the map line, the remote
    // copy or the UDP hand-over.
    EXPECT_EQ(followUps.calls, (QStringList{"eqsl", "hrdlog", "qrz", "hamqth", "qsldesk", "clublog", "map",
                                            "remote", "udp"}));
    EXPECT_EQ(followUps.lastRemote, QStringLiteral("DL1ABC"));
    // The save still finishes and opens a blank new record.
    EXPECT_TRUE(core->Data1().isNewRecord());

    // A QSO handed in by another copy of the program is not sent on.
    followUps.calls.clear();
    followUps.failing.clear();
    type({QStringLiteral("F5XYZ"), QStringLiteral("14/12/2026"), QStringLiteral("1201"), QStringLiteral("14.074"), QStringLiteral("FT8")});
    QString locator;
    // "OTHERPC" differs from LocalComputerName "SHACK". Such a QSO still gets the remote copy but
    // no UDP hand-over.
    core->saveQSO(QStringLiteral("OTHERPC"), locator);
    EXPECT_FALSE(followUps.calls.contains(QStringLiteral("udp")));
    EXPECT_TRUE(followUps.calls.contains(QStringLiteral("remote")));
}

TEST_F(EntryCoreTest, AFailedWriteIsToldAndLoggedWhateverTheLoggingSwitch)
{
    // The fixture switches error logging off. The failed write below is logged anyway.
    ASSERT_FALSE(ErrorLoggingOn());
    // Longer than the log's 15 characters (the window's box would refuse it).
    type({QStringLiteral("DL1ABC/P/MM/QRP/X"), QStringLiteral("14/12/2026"), QStringLiteral("1200"), QStringLiteral("14.074"), QStringLiteral("FT8")});
    save();
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_TRUE(shownTexts().first().startsWith(QStringLiteral("QSO NOT SAVED")));
    // The error log names the step of the save that failed.
    EXPECT_TRUE(folder.read(QStringLiteral("Errorlog.txt")).contains("LOGFORM_sub_SaveQSO_8"));
    // The QSO stays on screen, unsaved, and nothing reached the file.
    EXPECT_TRUE(core->Data1().isNewRecord());
    EXPECT_EQ(core->Data1().text(QsoField::Callsign), QStringLiteral("DL1ABC/P/MM/QRP/X"));
    // The write failed, so the table is still empty.
    EXPECT_TRUE(readRows(logPath, QStringLiteral("SELECT * FROM LOG")).isEmpty());
}

TEST_F(EntryCoreTest, ContestSerialStepsAfterEachSave)
{
    // With the contest menu checked, a save steps the serial held in txtserialno.
    frame.setMenuChecked(QStringLiteral("mnuContestslick"), true);
    core->txtserialno = QStringLiteral("59 005");
    addQso(QStringLiteral("DL1ABC"));
    // A save steps the serial by one, so "59 005" becomes "59 006".
    EXPECT_EQ(core->txtserialno, QStringLiteral("59 006"));
    // With contest data locked, the serial no longer steps. The new record's ReportOut is filled
    // with that serial text.
    core->chkLockContestData = true;
    addQso(QStringLiteral("F5XYZ"));
    EXPECT_EQ(core->txtserialno, QStringLiteral("59 006"));
    EXPECT_EQ(core->Data1().text(QsoField::ReportOut), QStringLiteral("59 006"));
}

TEST_F(EntryCoreTest, LoadAsksBeforeDroppingATypedQso)
{
    type({QStringLiteral("DL1ABC"), QStringLiteral("14/12/2026"), QStringLiteral("1200"), QStringLiteral("14.074"), QStringLiteral("FT8")});
    // Yes to the question makes LOAD save the typed QSO before reloading.
    prompter->answer(QMessageBox::Yes);
    core->LOAD();
    EXPECT_EQ(shownTexts().value(0), QStringLiteral("ENTERED QSO IS NOT SAVED SAVE NOW?"));
    // The single row comes from the first LOAD, which answered Yes. The No below adds nothing.
    EXPECT_EQ(readRows(logPath, QStringLiteral("SELECT Callsign FROM LOG")).size(), 1);
    EXPECT_TRUE(core->Data1().isNewRecord());

    // A callsign alone is asked about too, and dropped only on No.
    prompter->clear();
    type({QStringLiteral("F5XYZ")});
    // No drops the bare callsign. Nothing is saved, and the callsign box is emptied.
    prompter->answer(QMessageBox::No);
    core->LOAD();
    EXPECT_EQ(shownTexts().value(0), QStringLiteral("ENTERED QSO IS NOT SAVED SAVE NOW?"));
    EXPECT_EQ(readRows(logPath, QStringLiteral("SELECT Callsign FROM LOG")).size(), 1);
    EXPECT_TRUE(core->Data1().text(QsoField::Callsign).isEmpty());
}

// The save LOAD asks for is the one save: a QSO the rule refuses stays on
// screen, new and unsaved, while the log's rows are read again around it (an
// import may have added some); a whole one is stored with its follow-ups.
TEST_F(EntryCoreTest, TheSaveLoadAsksForIsTheOneSave)
{
    // The start time is left empty, so the save rule refuses this QSO.
    type({QStringLiteral("DL1ABC"), QStringLiteral("14/12/2026"), QString(), QStringLiteral("14.074"), QStringLiteral("FT8")});
    followUps.calls.clear();
    int resets = 0;
    // Counts how often the bound record's rows are read again.
    QObject::connect(&core->Data1(), &BoundRecord::rowsReset, [&] { ++resets; });
    prompter->answer(QMessageBox::Yes);
    core->LOAD();
    EXPECT_EQ(shownTexts().value(0), QStringLiteral("ENTERED QSO IS NOT SAVED SAVE NOW?"));
    // The second prompt is the rule's refusal, shown after the save question.
    EXPECT_TRUE(shownTexts().value(1).startsWith(QStringLiteral("QSO NOT SAVED: no start time.")));
    EXPECT_TRUE(readRows(logPath, QStringLiteral("SELECT * FROM LOG")).isEmpty());
    EXPECT_EQ(core->Data1().text(QsoField::Callsign), QStringLiteral("DL1ABC"));
    EXPECT_TRUE(core->Data1().isNewRecord());
    // The rows were read again once around the kept QSO, even though it was not saved.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(frame.statusPanel(2), QStringLiteral("Records: 0"));
    EXPECT_TRUE(followUps.calls.isEmpty());

    // With the start time filled, the same Yes stores the QSO. No upload menus are checked here,
    // so only the map, remote and udp steps run.
    core->Data1().setText(QsoField::STime, QStringLiteral("1200"));
    prompter->answer(QMessageBox::Yes);
    core->LOAD();
    EXPECT_EQ(readRows(logPath, QStringLiteral("SELECT Callsign, STime FROM LOG")), (QList<QStringList>{{"DL1ABC", "1200"}}));
    EXPECT_EQ(followUps.calls, (QStringList{"map", "remote", "udp"}));
    EXPECT_GT(resets, 0);
    EXPECT_TRUE(core->Data1().text(QsoField::Callsign).isEmpty());
}

TEST_F(EntryCoreTest, SortSettingsAreNormalised)
{
    // LOAD rewrites the stored sort settings. "Date, STime, QSONo" becomes "DATE, STIME, QSONo".
    // "Code" falls back to that same default, and its empty direction becomes "ASC". "Power"
    // becomes "PWR". The other cases stay as given.
    struct Case {
        const char* field;
        const char* dir;
        const char* wantField;
        const char* wantDir;
    } cases[] = {
        {"Date, STime, QSONo", "desc", "DATE, STIME, QSONo", "desc"},
        {"Code", "", "DATE, STIME, QSONo", "ASC"},
        {"Power", "ASC", "PWR", "ASC"},
        {"callsign", "DESC", "callsign", "DESC"},
        {"RIn", "ASC", "RIn", "ASC"},
    };
    for (const Case& k : cases) {
        userConfig().options.LogSortField = QString::fromLatin1(k.field);
        userConfig().options.LogSortDirection = QString::fromLatin1(k.dir);
        core->LOAD();
        EXPECT_EQ(userConfig().options.LogSortField, QString::fromLatin1(k.wantField)) << k.field;
        EXPECT_EQ(userConfig().options.LogSortDirection, QString::fromLatin1(k.wantDir)) << k.field;
        // Input stays enabled after each rewrite.
        EXPECT_TRUE(core->inputEnabled()) << k.field;
    }
}

TEST_F(EntryCoreTest, ClearLogEmptiesOnlyANewRecord)
{
    type({QStringLiteral("DL1ABC"), QStringLiteral("14/12/2026"), QStringLiteral("1200")});
    // Code is set to 230 on the new record. ClearLog must empty it along with every other field.
    core->Data1().setText(QsoField::Code, QStringLiteral("230"));
    core->ClearLog();
    for (int f = 0; f < QsoField::Count; ++f)
        EXPECT_TRUE(core->Data1().text(f).isEmpty()) << f;
    addQso(QStringLiteral("F5XYZ"));
    core->Data1().moveFirst();
    // On a stored record, ClearLog changes nothing.
    core->ClearLog();
    EXPECT_EQ(core->Data1().text(QsoField::Callsign), QStringLiteral("F5XYZ"));
}

// The QSO shown deleted through a clone (as the search and replace window
// works): the boxes stand on no record and are a QSO being typed. Ctrl+W's
// clear and the toolbar's new empty them, so the window can move on.
TEST_F(EntryCoreTest, BoxesLeftOnNoRecordAreClearedAndDropped)
{
    addQso(QStringLiteral("DL1ABC"));
    addQso(QStringLiteral("F5XYZ"));
    BoundRecord& rec = core->Data1();
    const struct {
        const char* how;
        // Two ways of clearing are tried on the same situation.
        std::function<void()> clear;
    } cases[] = {
        {"ClearLog", [&] { core->ClearLog(); }},
        {"dropNew", [&] { rec.dropNew(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(rec.moveFirst());
        const QString call = rec.text(QsoField::Callsign);
        // The clone works on the same table. Deleting through it removes the row under the bound
        // record without moving that record.
        auto clone = rec.recordset()->clone();
        ASSERT_TRUE(clone->findFirst(QStringLiteral("Callsign = ?"), {call}));
        clone->deleteRecord();
        // Typing after the delete leaves the boxes on no record with a change, which
        // typedQsoPending reports as a QSO being typed.
        rec.setText(QsoField::Remarks, QStringLiteral("typed"));
        ASSERT_FALSE(rec.hasCurrentRecord());
        ASSERT_TRUE(core->typedQsoPending());
        c.clear();
        EXPECT_FALSE(core->typedQsoPending());
        EXPECT_TRUE(rec.text(QsoField::Callsign).isEmpty());
        // Once cleared, nothing blocks the move any more.
        EXPECT_TRUE(rec.moveLast());
        // This save after the move leaves no row for the deleted callsign, so the typed remark did
        // not bring it back.
        save();
        EXPECT_EQ(readRows(logPath, QStringLiteral("SELECT COUNT(*) FROM LOG WHERE Callsign = '") + call
                                        + QLatin1Char('\'')),
                  QList<QStringList>{QStringList{QStringLiteral("0")}});
        // The deleted callsign is added back, so the next case again starts with two rows.
        addQso(call);
    }
}

TEST_F(EntryCoreTest, PrefixManagerEntryIsOfferedWithALoadedLog)
{
    // Whether the operator may use it is told when it is chosen.
    userConfig().identity.OperatorCallsign = QStringLiteral("Q0MKR");
    core->LOAD();
    EXPECT_TRUE(frame.isMenuEnabled(QStringLiteral("mnuUpdatePrefixDB")));
}

TEST_F(EntryCoreTest, ChoosingAnotherLogSwitchesInputOff)
{
    // Index 0 is the log already loaded, so input stays on. Index 1 switches input off, keeps the
    // tag at "0" and sets the flasher interval to 500.
    core->tablenameClick(0);
    EXPECT_TRUE(core->inputEnabled());   // the loaded log again: nothing happens
    core->tablenameClick(1);
    EXPECT_FALSE(core->inputEnabled());
    EXPECT_EQ(core->tablenameTag(), QStringLiteral("0"));
    EXPECT_EQ(core->flasherInterval(), 500);
}

// Uses only the fixture's folder, settings and prompter, with no log made beforehand.
class WizardTest : public EntryFixture {};

TEST_F(WizardTest, FirstRunMakesTheOperatorsFirstLog)
{
    // NewUser=1 makes Form_Load start the first-run wizard.
    folder.write(QStringLiteral("Quorvane.ini"), "[USER]\r\nNewUser=1\r\n");
    ASSERT_TRUE(LoadINIFile(folder.file(QStringLiteral("Quorvane.ini"))));
    prompter->answer(QMessageBox::Yes);
    // The input answers are used in order. The empty one is refused. "DL1ABC/P" is refused for its
    // slash. "dl1abc" is accepted and stored uppercased. Prompt 3, the repeated question, is not
    // checked.
    prompter->answerInput(QString());              // empty: asked again
    prompter->answerInput(QStringLiteral("DL1ABC/P"));
    prompter->answerInput(QStringLiteral("dl1abc"));
    EntryFrame frame;
    EntryCore core(nullptr, &frame);
    core.Form_Load();

    QStringList prompts;
    for (const auto& s : prompter->shown())
        prompts << s.text;
    EXPECT_EQ(prompts.value(0), QStringLiteral("FIRST TIME USER - Do you want to Make your first LOG"));
    EXPECT_EQ(prompts.value(1), QStringLiteral("PLEASE ENTER YOUR CALLSIGN "));
    EXPECT_EQ(prompts.value(2), QStringLiteral("you must enter a callsign"));
    EXPECT_EQ(prompts.value(4), QStringLiteral("PLEASE ENTER YOUR CALLSIGN Error - the '/' is not allowed use '-' "));
    // The log file is named after the callsign, uppercased.
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Logs/DL1ABC.LOG"))));
    EXPECT_EQ(GetINIValue(QStringLiteral("UserCall"), QStringLiteral("USER")), QStringLiteral("DL1ABC"));
    EXPECT_EQ(GetINIValue(QStringLiteral("NewUser"), QStringLiteral("USER")), QStringLiteral("0"));
    // Mode2 in MODES is FM, the third entry of the mode list checked below.
    EXPECT_EQ(GetINIValue(QStringLiteral("Mode2"), QStringLiteral("MODES")), QStringLiteral("FM"));
    // AutoLoad is on: the log is loaded and waits for the first QSO.
    EXPECT_EQ(core.logTables(), QStringList{QStringLiteral("LOG")});
    EXPECT_TRUE(core.inputEnabled());
    EXPECT_TRUE(core.Data1().isNewRecord());
    EXPECT_EQ(userConfig().lists.ModeList.items, (QStringList{"CW", "SSB", "FM", "FT8"}));
    EXPECT_TRUE(logContext().LogFormLoaded);
}

TEST_F(WizardTest, CancelOnTheCallsignEndsTheWizardWithoutALog)
{
    prompter->answer(QMessageBox::Yes);
    prompter->answerInput(QString());   // empty: asked again
    prompter->cancelInput();            // Cancel: no endless asking
    EntryFrame frame;
    EntryCore core(nullptr, &frame);
    EXPECT_FALSE(core.FirstRunWizard());
    // Four prompts are shown: the first-log question, the callsign prompt, the empty-callsign
    // warning and the repeated callsign prompt, which the Cancel answers.
    EXPECT_EQ(prompter->shown().size(), 4u);
    // The Cancel leaves no .LOG file and no UserCall.
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("Logs"))).entryList(QStringList{QStringLiteral("*.LOG")}).isEmpty());
    EXPECT_TRUE(GetINIValue(QStringLiteral("UserCall"), QStringLiteral("USER")).isEmpty());
}

TEST_F(WizardTest, NoLogDatabaseStopsTheLoad)
{
    // NewUser=0 and no log database named, so Form_Load finds no log to open.
    folder.write(QStringLiteral("Quorvane.ini"), "[USER]\r\nNewUser=0\r\n");
    ASSERT_TRUE(LoadINIFile(folder.file(QStringLiteral("Quorvane.ini"))));
    EntryFrame frame;
    EntryCore core(nullptr, &frame);
    bool listShown = false;
    // The signal asks the window to offer its database list.
    QObject::connect(&core, &EntryCore::showDatabaseList, [&] { listShown = true; });
    core.Form_Load();
    EXPECT_EQ(frame.statusPanel(1), QStringLiteral("NO LOG DATABASE"));
    EXPECT_TRUE(listShown);
    EXPECT_FALSE(logContext().LogFormLoaded);
    EXPECT_FALSE(core.inputEnabled());
}

} // namespace
} // namespace qv::test

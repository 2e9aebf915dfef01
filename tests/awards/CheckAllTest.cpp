/*
 * Drives EntryAwardChecks::CheckAll on an EntryCore bound to the test log G4TST.LOG and reads back
 * what lands in the award registers under Logs/G4TST/. qso() fills the entry record and the
 * country panel as a lookup would, CheckAll asks its questions through the fixture's prompter, and
 * store() saves the QSO. The tests show that registers are written only at that save and from the
 * stored row, and that answers given before the save still hold. They also show that each of four
 * delete routes takes back the slots no remaining QSO backs. Tests reuse the same register files,
 * so several clear the tables they count before each case.
 */
#include "entry/EntryFixture.h"

#include "awards/EntryAwardChecks.h"
#include "awards/SlotTakeBack.h"
#include "entry/CountryPanel.h"
#include "entry/StandardCountryLookup.h"
#include "mainwindow/maintenance/DuplicateFinder.h"
#include "mainwindow/maintenance/LogChecks.h"
#include "platform/db/Database.h"
#include "station/ProgramAwards.h"

#include <QSqlRecord>

#include <functional>
#include <tuple>

using namespace qv;

namespace {

class CheckAllTest : public test::EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        makeLog();
        // Dates are typed day first: "01/03/2024" is read as 1 March 2024, as the QSODateTime
        // check in the WAE test shows.
        userConfig().options.LogDateFormat = QStringLiteral("dd/mm/yyyy");
        // The core keeps pointers to frame, countries and checks; those members are declared
        // before core and so outlive it.
        core = std::make_unique<EntryCore>(nullptr, &frame, &countries);
        core->setAwardChecks(&checks);
        core->SetLogDatabase(QStringLiteral("G4TST.LOG"));
        logContext().LogFormLoaded = true;
        // LogFormLoaded is set before LOAD, and the assert makes every test start on a fresh,
        // unsaved record.
        core->LOAD();
        ASSERT_TRUE(core->Data1().isNewRecord());
        // The DXCC, WAZ and WAE marks start ticked; tests that want only other registers untick
        // them.
        for (const char* m : {"mnuDXCCAuto", "mnuWAZAuto", "mnuWAEAuto"})
            frame.setMenuChecked(QString::fromLatin1(m), true);
    }
    void TearDown() override
    {
        core->Data1().setText(QsoField::Callsign, QString(), false);
        core.reset();
        EntryFixture::TearDown();
    }
    // The QSO boxes and the country panel as the resolver would have filled it.
    void qso(const QString& call, const QString& date, const QString& band, const QString& mode, const QString& rin,
             const QString& remarks, const QString& country, const QString& zone, const QString& code)
    {
        BoundRecord& r = core->Data1();
        r.setText(QsoField::Callsign, call);
        r.setText(QsoField::Date, date);
        r.setText(QsoField::STime, QStringLiteral("1200"));
        r.setText(QsoField::Band, band);
        r.setText(QsoField::Mode, mode);
        r.setText(QsoField::ReportIn, rin);
        r.setText(QsoField::Remarks, remarks);
        // Labels 0, 3 and 7 carry the country name, zone and entity code the checks read (label 7
        // is read back as the code in the WAE test); label 4 always gets "28".
        core->panel().setCountryLabel(0, country);
        core->panel().setCountryLabel(3, zone);
        core->panel().setCountryLabel(4, QStringLiteral("28"));
        core->panel().setCountryLabel(7, code);
    }
    // END: the QSO is stored, and what its checks found with it.
    void store()
    {
        QString locator;
        core->saveQSO(QString(), locator);
        // A successful save empties the callsign box, so text left there means the QSO was not
        // stored and any later register read would be meaningless.
        ASSERT_TRUE(core->Data1().text(QsoField::Callsign).isEmpty()) << "the save was refused";
    }
    QString rows(const char* reg, const char* sql)
    {
        QStringList out;
        // Each row's columns are joined with commas and rows with '|', e.g. "14|50" for two DXCC
        // band rows; no rows gives an empty string.
        for (const QStringList& r : readRows(folder.file(QStringLiteral("Logs/G4TST/")) + QString::fromLatin1(reg),
                                             QString::fromLatin1(sql)))
            out << r.join(QLatin1Char(','));
        return out.join(QLatin1Char('|'));
    }
    int slots()
    {
        // Sum of the DXCC, WAE and WAZ slot counts; VHF.MDB is left out and added by the tests
        // that need it.
        return rows("DXCC.MDB", "SELECT COUNT(*) FROM Worked").toInt() + rows("WAE.MDB", "SELECT COUNT(*) FROM Worked").toInt()
            + rows("WAZ.MDB", "SELECT COUNT(*) FROM WAZWorked").toInt();
    }

    EntryFrame frame;
    StandardCountryLookup countries;
    EntryAwardChecks checks;
    std::unique_ptr<EntryCore> core;
};

TEST_F(CheckAllTest, RecordsTheQsoInDxccThenWazThenWae)
{
    qso("DL1ABC", "01/03/2024", "14.025", "CW", "599", "", "Fed. Rep. of Germany", "14", "230");
    // With no answer queued, all three ticked registers ask, in DXCC, WAZ, WAE order, and are then
    // written at the save.
    checks.CheckAll(*core);
    ASSERT_EQ(shownTexts().size(), 3);
    EXPECT_EQ(prompter->shown().at(0).title, QStringLiteral("DXCC DATABASE"));
    EXPECT_EQ(prompter->shown().at(1).title, QStringLiteral("WAZ DATABASE"));
    EXPECT_EQ(prompter->shown().at(2).title, QStringLiteral("WAE DATABASE"));
    // Written once the QSO is stored, without asking again.
    EXPECT_EQ(slots(), 0);
    store();
    // The save asks nothing further.
    EXPECT_EQ(shownTexts().size(), 3);
    EXPECT_EQ(rows("DXCC.MDB", "SELECT Code, Callsign, printf('%g', Band), Mode, Date FROM Worked"),
              QStringLiteral("230,DL1ABC,14,CW,2024-03-01"));
    EXPECT_EQ(rows("WAZ.MDB", "SELECT Zone, Mode FROM WAZWorked"), QStringLiteral("14,CW"));
    EXPECT_EQ(rows("WAE.MDB", "SELECT Code, Country FROM Worked"), QStringLiteral("230,Fed. Rep. of Germany"));

    // An unticked mark skips its register.
    frame.setMenuChecked(QStringLiteral("mnuWAZAuto"), false);
    prompter->clear();
    qso("DL1ABC", "01/03/2024", "7.074", "FT8", "599", "", "Fed. Rep. of Germany", "14", "230");
    checks.CheckAll(*core);
    // Only DXCC and WAE ask once the WAZ mark is cleared.
    EXPECT_EQ(shownTexts().size(), 2);
    store();
    // 7.074 is stored as band 7, and the bracketed concatenation shows Mode padded with a trailing
    // space after FT8.
    EXPECT_EQ(rows("DXCC.MDB", "SELECT '[' || Mode || ']' FROM Worked WHERE Band = 7"), QStringLiteral("[FT8 ]"));
}

TEST_F(CheckAllTest, EmptyReportAsksOnceAndNoSkipsTheUpdatesOnly)
{
    userConfig().options.AutoAddFlags = {1, 1, 0, 0};
    qso("DL1ABC", "01/03/2024", "14.025", "CW", "", "", "Fed. Rep. of Germany", "14", "230");
    // The single No answers the empty-report question, the only prompt shown.
    prompter->answer(QMessageBox::No);
    checks.CheckAll(*core);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("IS THIS A VALID QSO? (NO 'REPORT IN' ENTERED)")});
    // Auto-add still runs, and the zone option wins over the country.
    EXPECT_EQ(core->Data1().text(QsoField::User), QStringLiteral("CQ: 14"));
    // Stored, the answer still holds: nothing asked, nothing written.
    store();
    // The save neither asks again nor writes any slot.
    EXPECT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(slots(), 0);

    // "Ignore Empty Report", and calls CQ or TEST..., never ask.
    prompter->clear();
    qso("DL1ABC", "01/03/2024", "14.025", "CW", "", "", "Fed. Rep. of Germany", "14", "230");
    // With the ignore flag set, the report question is skipped and the three register prompts
    // follow.
    core->chkIgnorezeroreport = true;
    checks.CheckAll(*core);
    EXPECT_EQ(shownTexts().size(), 3);
    core->chkIgnorezeroreport = false;
    for (const char* call : {"CQ", "test1", "TEST"})
        EXPECT_TRUE(checks.IgnoreZeroReport(QString(), false, QString::fromLatin1(call))) << call;
    // Those direct calls raised no prompt.
    EXPECT_EQ(shownTexts().size(), 3);
}

TEST_F(CheckAllTest, BadFrequencyOrDateEndsTheChecksAndIsLogged)
{
    setErrorLoggingOn(true);
    struct Case {
        const char* date;
        const char* band;
    };
    // A frequency that is not a number, 31 February, and a frequency with two dots each stop the
    // checks.
    for (const Case& c : {Case{"01/03/2024", "fourteen"}, Case{"31/02/2024", "14.025"}, Case{"01/03/2024", "1.2.3"}}) {
        // The error log is removed before every case so its check sees only that case's entry.
        QFile::remove(folder.file(QStringLiteral("Errorlog.txt")));
        prompter->clear();
        qso("DL1ABC", QString::fromLatin1(c.date), QString::fromLatin1(c.band), "CW", "599", "", "Germany", "14", "230");
        checks.CheckAll(*core);
        EXPECT_TRUE(folder.read(QStringLiteral("Errorlog.txt")).contains("LOGFORM_Module1_Func_HamcallGetData")) << c.band;
        // No save follows, so this confirms the checks themselves wrote nothing.
        EXPECT_EQ(slots(), 0) << c.band << c.date;
    }
    // A frequency outside every band skips the registers without a failure.
    QFile::remove(folder.file(QStringLiteral("Errorlog.txt")));
    qso("DL1ABC", "01/03/2024", "2.5", "CW", "599", "", "Germany", "14", "230");
    checks.CheckAll(*core);
    // 2.5 MHz leaves no error log file behind: the checks end quietly.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Errorlog.txt"))));
    EXPECT_EQ(slots(), 0);
    setErrorLoggingOn(false);
}

TEST_F(CheckAllTest, WaeTagReResolvesAndRecordsTheRegion)
{
    frame.setMenuChecked(QStringLiteral("mnuLocatorAuto"), true);
    // The country lookup is loaded so the callsign can be resolved again at the QSO date.
    core->countries().initiate();
    qso("IT9XYZ", "01/03/2024", "14.200", "USB", "59", "JM77 WAE Sicily", "Italy", "15", "248");
    checks.CheckAll(*core);
    // The panel shows the callsign resolved again at the QSO date; distances stay empty.
    EXPECT_EQ(core->panel().countryLabel(7), QStringLiteral("248"));
    // mnuLocatorIncludeHF stays unticked here, so JM77 on 14 MHz gives no distance label and no
    // remarks locator. The later tags test ticks it and does record a square on 14 MHz.
    EXPECT_TRUE(core->panel().vhfLabel(0).isEmpty());
    EXPECT_TRUE(core->RemarksLocator.isEmpty());
    EXPECT_EQ(core->QSODateTime.date(), QDate(2024, 3, 1));
    store();
    // The WAE tag stores the region Sicily under 1248, the entity code 248 with a leading 1;
    // Kosovo below shows the same, 522 becoming 1522.
    EXPECT_EQ(rows("WAE.MDB", "SELECT Code, Country FROM Worked"), QStringLiteral("1248,Sicily"));
}

TEST_F(CheckAllTest, RemarksWithQuotesAndPatternsAreOnlyText)
{
    // Quote, apostrophe, percent, star and brackets, padded with stars to 64 characters, the full
    // width of Remarks.
    const QString remarks = QStringLiteral("it's \"50%\" * [x] WAE Kosovo waz=05 ").leftJustified(64, QLatin1Char('*'));
    qso("Z61AB", "01/03/2024", "14.025", "CW", "599", remarks, "Republic of Kosovo", "15", "522");
    checks.CheckAll(*core);
    // The checks leave the text exactly as typed.
    EXPECT_EQ(core->Data1().text(QsoField::Remarks), remarks);
    store();
    EXPECT_EQ(rows("WAE.MDB", "SELECT Code, Country FROM Worked"), QStringLiteral("1522,Kosovo"));
    // waz= in Remarks replaces the zone label of a new record.
    EXPECT_EQ(rows("WAZ.MDB", "SELECT Zone FROM WAZWorked"), QStringLiteral("5"));
}

TEST(WaeRegionTags, LaterTagsWinAndKosovoAppliesToEveryEntity)
{
    // Tags are read regardless of case; a Sicily tag counts only for entity 248, not 230.
    EXPECT_EQ(waeRegionFromRemarks(QStringLiteral("248"), QStringLiteral("wae sicily")), QStringLiteral("Sicily"));
    EXPECT_EQ(waeRegionFromRemarks(QStringLiteral("230"), QStringLiteral("WAE Sicily")), QString());
    // Entity 390 gets the Turkey tag's region, European Turkey, even though a Shetland tag follows
    // it.
    EXPECT_EQ(waeRegionFromRemarks(QStringLiteral("390"), QStringLiteral("WAE Turkey WAE Shetland")),
              QStringLiteral("European Turkey"));
    // A Kosovo tag gives Kosovo even for entity 1.
    EXPECT_EQ(waeRegionFromRemarks(QStringLiteral("1"), QStringLiteral("WAE KOSOVO")), QStringLiteral("Kosovo"));
}

} // namespace

TEST_F(CheckAllTest, RemarksTagsReachEveryRegisterInTheirOrder)
{
    // DXCC, WAZ and WAE are unticked so only the tag registers ask.
    for (const char* m : {"mnuDXCCAuto", "mnuWAZAuto", "mnuWAEAuto"})
        frame.setMenuChecked(QString::fromLatin1(m), false);
    for (const char* m : {"mnuLocatorAuto", "mnuLocatorIncludeHF", "mnuIOTAAuto", "mnuUSCHAuto", "mnuWASAuto",
                          "mnuManagerAuto", "mnuWABAuto", "mnuIOSAAuto"})
        frame.setMenuChecked(QString::fromLatin1(m), true);
    qso("W1AW", "01/03/2024", "14.025", "CW", "599", "FN31 Kings CTY NY IOTA NA-026 WAB SU12 IOSA CL-01 QSL via K1ABC",
        "United States", "5", "291");
    checks.CheckAll(*core);
    // One question per tag, in this fixed order: locator, IOTA, county, state, manager, WAB, IOSA.
    // References lose their hyphen, so NA-026 becomes NA026.
    EXPECT_EQ(shownTexts(),
              (QStringList{"FN31 IS ALL TIME NEW ONE ON CW\rADD TO THE VHF DATABASE?",
                           "NA026 IS ALL TIME NEW ONE\rADD TO THE IOTA DATABASE?",
                           "Kings County  NY  IS A NEW U.S. COUNTY\rUPDATE THE USCH DATABASE?",
                           "US STATE NY  IS ALL TIME NEW ONE\rADD TO THE WAS DATABASE?",
                           "ADD  K1ABC  QSL MANAGER FOR  W1AW\rTO THE QSL MANAGER DATABASE?",
                           "Add NEW WAB SU12  W1AW TO THE WAB DATABASE?",
                           "CL01  IS NEW IOSA - UPDATE THE IOSA DATABASE?"}));
    // Rewritten, the text would not fit the Remarks field: it stays as typed.
    ASSERT_EQ(core->Data1().fieldWidth(QsoField::Remarks), 64);
    EXPECT_EQ(core->Data1().text(QsoField::Remarks),
              QStringLiteral("FN31 Kings CTY NY IOTA NA-026 WAB SU12 IOSA CL-01 QSL via K1ABC"));
    // The manager named after "QSL via" is kept on the checks object for the save.
    EXPECT_EQ(checks.QSLManagerFromRemarks, QStringLiteral("K1ABC"));
    // The operator reads why on the status line.
    EXPECT_EQ(frame.statusMessage(),
              QStringLiteral("Remarks kept in the CTY form: \"STATE NY\" would not fit its 64 characters"));
    store();
    // Each register gets the row planned from its tag, with the 14.025 frequency stored as band
    // 14.
    EXPECT_EQ(rows("VHF.MDB", "SELECT Locator, Callsign FROM Worked"), QStringLiteral("FN31,W1AW"));
    EXPECT_EQ(rows("IOTA.MDB", "SELECT REF, Band, Mode FROM Worked"), QStringLiteral("NA026,14,CW"));
    EXPECT_EQ(rows("USA.MDB", "SELECT State, Band, Mode FROM Worked"), QStringLiteral("NY,14,CW"));
    // The CTY tag's county, Kings, is stored with state NY.
    EXPECT_EQ(rows("USA.MDB", "SELECT Callsign FROM Counties WHERE County = 'Kings' AND Stab = 'NY'"), QStringLiteral("W1AW"));
    EXPECT_EQ(rows("QSL.MDB", "SELECT DX, Manager FROM Manager"), QStringLiteral("W1AW,K1ABC"));
    EXPECT_EQ(rows("WAB.MDB", "SELECT Area, Callsign FROM WAB"), QStringLiteral("SU12,W1AW"));
    EXPECT_EQ(rows("ISLANDS.MDB", "SELECT Callsign FROM IOSA WHERE REF = 'CL01'"), QStringLiteral("W1AW"));

    // The same QSO again: every register knows it, nothing is asked, and the
    // status line is not told twice.
    prompter->clear();
    // The status line is emptied so the assert below shows the second pass writes nothing to it.
    frame.showStatusMessage(QString());
    qso("W1AW", "01/03/2024", "14.025", "CW", "599", "FN31 Kings CTY NY IOTA NA-026 WAB SU12 IOSA CL-01 QSL via K1ABC",
        "United States", "5", "291");
    checks.CheckAll(*core);
    // Every register already holds this QSO, so no question is asked.
    EXPECT_EQ(shownTexts(), QStringList{});
    EXPECT_EQ(frame.statusMessage(), QString());

    // A shorter text is rewritten into the STATE form.
    core->Data1().setText(QsoField::Remarks, QStringLiteral("TNX saint louis CTY MO 73"));
    checks.CheckAll(*core);
    // The shorter remarks take the STATE form: "saint louis" turns into "ST. louis" in the text,
    // while the register stores the county as "St. Louis".
    EXPECT_EQ(core->Data1().text(QsoField::Remarks), QStringLiteral("TNX STATE MO,ST. louis 73"));
    store();
    EXPECT_EQ(rows("USA.MDB", "SELECT Callsign FROM Counties WHERE County = 'St. Louis' AND Stab = 'MO'"),
              QStringLiteral("W1AW"));
}

TEST_F(CheckAllTest, TheEmptyReportAnswerSkipsTheTagsButNotTheCountyStateAndManager)
{
    for (const char* m : {"mnuDXCCAuto", "mnuWAZAuto", "mnuWAEAuto"})
        frame.setMenuChecked(QString::fromLatin1(m), false);
    for (const char* m : {"mnuIOTAAuto", "mnuWASAuto", "mnuManagerAuto", "mnuWABAuto"})
        frame.setMenuChecked(QString::fromLatin1(m), true);
    qso("W1AW", "01/03/2024", "14.025", "CW", "", "STATE NY,Kings IOTA NA-026 WAB SU12 QSL via K1ABC",
        "United States", "5", "291");
    // A single No, given to the empty-report question.
    prompter->answer(QMessageBox::No);
    checks.CheckAll(*core);
    // After that No, the IOTA and WAB tags ask nothing, while county, state and manager still ask.
    EXPECT_EQ(shownTexts(), (QStringList{"IS THIS A VALID QSO? (NO 'REPORT IN' ENTERED)",
                                         "Kings County  NY  IS A NEW U.S. COUNTY\rUPDATE THE USCH DATABASE?",
                                         "US STATE NY  IS ALL TIME NEW ONE\rADD TO THE WAS DATABASE?",
                                         "ADD  K1ABC  QSL MANAGER FOR  W1AW\rTO THE QSL MANAGER DATABASE?"}));
    store();
    EXPECT_EQ(rows("USA.MDB", "SELECT State FROM Worked"), QStringLiteral("NY"));
    EXPECT_EQ(rows("QSL.MDB", "SELECT DX, Manager FROM Manager"), QStringLiteral("W1AW,K1ABC"));
    // IOTA and WAB stay empty; state and manager were written at the save.
    EXPECT_EQ(rows("IOTA.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("0"));
    EXPECT_EQ(rows("WAB.MDB", "SELECT COUNT(*) FROM WAB"), QStringLiteral("0"));
}

TEST_F(CheckAllTest, EnterInUserRecordsItsIotaLocatorAndUserAward)
{
    frame.setMenuChecked(QStringLiteral("mnuIOTAAuto"), true);
    frame.setMenuChecked(QStringLiteral("mnuLocatorAuto"), true);
    // USER.MDB starts as a copy of the template, and its WAJA entry is then set to compare on REF
    // with Allow_Checking -1.
    ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("Data/User.TPL")), folder.file(QStringLiteral("Logs/G4TST/USER.MDB"))));
    {
        auto db = Database::open(folder.file(QStringLiteral("Logs/G4TST/USER.MDB")));
        db->exec(QStringLiteral("UPDATE Configure SET Compare_Field = 'REF', Allow_Checking = -1 WHERE Table_Name = 'WAJA'"));
    }
    struct Case {
        const char* user;
        const char* rin;
        QStringList prompts;
    } const cases[] = {
        {"WAJA 13", "599", {"  IS NEW WAJA - UPDATE THE WAJA DATABASE?"}},
        {"IOTA AS-007", "599", {"AS007 IS ALL TIME NEW ONE\rADD TO THE IOTA DATABASE?"}},
        {"PM95", "", {"IS THIS A VALID QSO? (NO 'REPORT IN' ENTERED)", "PM95 IS ALL TIME NEW ONE ON CW\rADD TO THE VHF DATABASE?"}},
    };
    for (const Case& c : cases) {
        prompter->clear();
        qso("JA1XYZ", "01/03/2024", "50.1", "CW", QString::fromLatin1(c.rin), "", "Japan", "25", "339");
        core->Data1().setText(QsoField::User, QString::fromLatin1(c.user));
        // freeTextEnter runs the checks for the text just typed into the User field; with an empty
        // report, the report question comes before the locator one.
        core->freeTextEnter(QsoField::User);
        EXPECT_EQ(shownTexts(), c.prompts) << c.user;
        // Each case is stored before the next, so the registers collect all three.
        store();
    }
    // Only the IOTA and locator cases reach these registers, both at band 50 from 50.1.
    EXPECT_EQ(rows("IOTA.MDB", "SELECT REF, Band FROM Worked"), QStringLiteral("AS007,50"));
    EXPECT_EQ(rows("VHF.MDB", "SELECT Locator, Band FROM Worked"), QStringLiteral("PM95,50"));
}

// What the questions agreed to is written when the QSO is stored, from its
// stored row: a value corrected after the questions is the one counted, a QSO
// dropped writes nothing (not even into the next one stored), and nothing is
// in any register before the save.
TEST_F(CheckAllTest, WhatTheChecksFindIsWrittenFromTheStoredRow)
{
    frame.setMenuChecked(QStringLiteral("mnuLocatorAuto"), true);
    // The lookup is loaded so a changed callsign can be resolved to its own entity at save time.
    core->countries().initiate();
    struct Case {
        const char* name;
        // afterQuestions edits the record between CheckAll and the save; the expected rows show
        // the stored values are the ones counted.
        std::function<void(BoundRecord&)> afterQuestions;
        const char* dxcc;
        const char* vhf;
    } const cases[] = {
        {"stored as asked", [](BoundRecord&) {}, "OH0ABD,50,FM,5", "KP05,OH0ABD,50,FM"},
        {"band changed", [](BoundRecord& r) { r.setText(QsoField::Band, QStringLiteral("14.2")); }, "OH0ABD,14,FM,5", ""},
        {"mode changed", [](BoundRecord& r) { r.setText(QsoField::Mode, QStringLiteral("CW")); }, "OH0ABD,50,CW,5",
         "KP05,OH0ABD,50,CW"},
        {"square changed", [](BoundRecord& r) { r.setText(QsoField::Remarks, QStringLiteral("KP15")); }, "OH0ABD,50,FM,5",
         "KP15,OH0ABD,50,FM"},
        {"call of another entity", [](BoundRecord& r) { r.setText(QsoField::Callsign, QStringLiteral("F5ABC")); },
         "F5ABC,50,FM,227", "KP05,F5ABC,50,FM"},
        {"dropped, then another QSO stored unchecked",
         [this](BoundRecord& r) {
             // Drops the checked QSO, then fills a different one that is saved without CheckAll;
             // no register may gain a row from the dropped QSO's plan.
             r.dropNew();
             qso("G3AAA", "01/03/2024", "14.025", "CW", "599", "IO91", "England", "14", "223");
         },
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tables are emptied per case so each expected row comes from that case alone.
        for (const char* reg : {"DXCC.MDB", "WAE.MDB", "VHF.MDB"})
            Database::open(folder.file(QStringLiteral("Logs/G4TST/")) + QString::fromLatin1(reg))
                ->exec(QStringLiteral("DELETE FROM Worked"));
        Database::open(folder.file(QStringLiteral("Logs/G4TST/WAZ.MDB")))->exec(QStringLiteral("DELETE FROM WAZWorked"));
        prompter->clear();
        // KP05AB is recorded as the four-character square KP05.
        qso("OH0ABD", "01/03/2024", "50.1", "FM", "59", "KP05AB", "Aland Islands", "15", "5");
        checks.CheckAll(*core);
        const QStringList asked = shownTexts();
        // Four questions, as many as the ticked marks: DXCC, WAZ, WAE and locator.
        ASSERT_EQ(asked.size(), 4) << asked.join('|').toStdString();
        // Nothing is written before the save.
        EXPECT_EQ(slots() + rows("VHF.MDB", "SELECT COUNT(*) FROM Worked").toInt(), 0);
        c.afterQuestions(core->Data1());
        store();
        // The stored values asked nothing more.
        EXPECT_EQ(shownTexts(), asked);
        // In the band-changed case, 14.2 is HF and mnuLocatorIncludeHF is unticked, so VHF.MDB
        // stays empty; a changed call gives F5ABC with code 227.
        EXPECT_EQ(rows("DXCC.MDB", "SELECT Callsign, printf('%g', Band), trim(Mode), CAST(Code AS INTEGER) FROM Worked"),
                  QString::fromLatin1(c.dxcc));
        EXPECT_EQ(rows("VHF.MDB", "SELECT Locator, Callsign, printf('%g', Band), trim(Mode) FROM Worked"),
                  QString::fromLatin1(c.vhf));
    }
}

// A No stays No for the QSO it was said to; the registers answered Yes are written.
TEST_F(CheckAllTest, ANoToOneRegisterStandsWhenTheQsoIsStored)
{
    qso("DL1ABC", "01/03/2024", "14.025", "CW", "599", "", "Fed. Rep. of Germany", "14", "230");
    // One No, taken by the first question, DXCC; WAZ and WAE have no queued answer.
    prompter->answer(QMessageBox::No);
    checks.CheckAll(*core);
    ASSERT_EQ(shownTexts().size(), 3);
    store();
    EXPECT_EQ(shownTexts().size(), 3);
    // DXCC stays empty while WAZ and WAE are written.
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("0"));
    EXPECT_EQ(rows("WAZ.MDB", "SELECT Zone FROM WAZWorked"), QStringLiteral("14"));
    EXPECT_EQ(rows("WAE.MDB", "SELECT Code FROM Worked"), QStringLiteral("230"));
}

// Each door that deletes stored QSOs takes back the slots they alone backed:
// the entry window's delete, the log maintenance's and the duplicate finder's
// (one QSO, and a run of them).
TEST_F(CheckAllTest, ADeletedQsoTakesBackTheSlotsNoOtherStoredQsoBacks)
{
    // Hooks takeBackSlots onto every QSO removal; the hook is cleared at the end so later tests
    // run without it.
    setQsoRemovalListener(takeBackSlots);
    frame.setMenuChecked(QStringLiteral("mnuLocatorAuto"), true);
    const QString logPath = folder.file(QStringLiteral("Logs/G4TST.LOG"));
    // Finds the QSONo of a stored QSO, the id each door deletes by.
    const auto rowidOf = [&](const char* call) {
        return Database::open(logPath)->scalar(QStringLiteral("SELECT QSONo FROM LOG WHERE Callsign = ?"),
                                              {QString::fromLatin1(call)}).toLongLong();
    };
    struct Door {
        const char* name;
        std::function<void(const QList<qint64>&)> remove;
    } const doors[] = {
        {"entry window",
         [&](const QList<qint64>& ids) {
             for (const qint64 id : ids) {
                 ASSERT_TRUE(core->Data1().moveToBookmark(id));
                 ASSERT_TRUE(core->Data1().deleteCurrent());
             }
         }},
        {"log maintenance",
         [&](const QList<qint64>& ids) {
             LogChecks checks(core->Data1().database(), QStringLiteral("LOG"));
             for (const qint64 id : ids)
                 EXPECT_TRUE(checks.deleteQso(id));
         }},
        {"duplicate finder, one by one",
         [&](const QList<qint64>& ids) {
             DuplicateFinder finder(core->Data1().database(), QStringLiteral("LOG"));
             for (const qint64 id : ids)
                 EXPECT_TRUE(finder.removeQso(id));
         }},
        {"duplicate finder, a run",
         [&](const QList<qint64>& ids) {
             DuplicateFinder finder(core->Data1().database(), QStringLiteral("LOG"));
             // A run removes all ids in one call and reports how many it removed.
             EXPECT_EQ(finder.removeSurplus(ids), int(ids.size()));
         }},
    };
    for (const Door& d : doors) {
        SCOPED_TRACE(d.name);
        // The log and the registers are emptied before each door, so every door starts from the
        // same three QSOs.
        Database::open(logPath)->exec(QStringLiteral("DELETE FROM LOG"));
        for (const char* reg : {"DXCC.MDB", "WAE.MDB", "VHF.MDB"})
            Database::open(folder.file(QStringLiteral("Logs/G4TST/")) + QString::fromLatin1(reg))
                ->exec(QStringLiteral("DELETE FROM Worked"));
        // Two QSOs back Germany on 50 MHz CW and the square JO62; one alone
        // backs Germany on 14 MHz.
        for (const auto& [call, band, remarks] : {std::tuple{"DL1ABC", "50.1", "JO62"}, std::tuple{"DL2XYZ", "50.2", "JO62AB"},
                                                  std::tuple{"DL3AAA", "14.025", ""}}) {
            qso(QString::fromLatin1(call), "01/03/2024", QString::fromLatin1(band), "CW", "599",
                QString::fromLatin1(remarks), "Fed. Rep. of Germany", "14", "230");
            // The Code field is set explicitly to 230 alongside the panel label.
            core->Data1().setText(QsoField::Code, QStringLiteral("230"));
            checks.CheckAll(*core);
            store();
        }
        // DL1ABC and DL2XYZ share the 50 MHz slot and both back JO62 (JO62AB is stored as JO62);
        // DL3AAA alone backs 14 MHz.
        ASSERT_EQ(rows("DXCC.MDB", "SELECT printf('%g', Band) FROM Worked ORDER BY Band"), QStringLiteral("14|50"));
        ASSERT_EQ(rows("VHF.MDB", "SELECT Locator FROM Worked"), QStringLiteral("JO62"));

        // Removing DL1ABC and DL3AAA drops the 14 MHz slot, while DL2XYZ keeps 50 MHz and JO62 in
        // place.
        d.remove({rowidOf("DL1ABC"), rowidOf("DL3AAA")});
        EXPECT_EQ(rows("DXCC.MDB", "SELECT printf('%g', Band) FROM Worked"), QStringLiteral("50"));
        EXPECT_EQ(rows("WAE.MDB", "SELECT printf('%g', Band) FROM Worked"), QStringLiteral("50"));
        EXPECT_EQ(rows("VHF.MDB", "SELECT Locator FROM Worked"), QStringLiteral("JO62"));
        d.remove({rowidOf("DL2XYZ")});
        // With DL2XYZ gone too, DXCC and WAE are empty; WAZ is subtracted out and not checked
        // here.
        EXPECT_EQ(slots() - rows("WAZ.MDB", "SELECT COUNT(*) FROM WAZWorked").toInt(), 0);
        EXPECT_EQ(rows("VHF.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("0"));
        // The core reloads after the deletes, before the next door fills the log again.
        core->LOAD();
    }
    setQsoRemovalListener({});
}

// A QSO from another program: its DXCC and grid-square updates are planned
// before its save and written from the stored row, without a question; one the
// operator corrects before it is stored counts as stored, one cleared counts
// nowhere.
TEST_F(CheckAllTest, AnIntakesUpdatesAreWrittenFromTheStoredRow)
{
    ProgramAwards awards;
    // includeHF returns true, so the square JO62 counts on 14 MHz here.
    awards.includeHF = [] { return true; };
    const auto intake = [&](const char* call, const char* country, int code) {
        qso(QString::fromLatin1(call), "01/03/2024", "14.074", "FT8", "-10", "JO62", QString::fromLatin1(country), "14",
            QString::number(code));
        core->Data1().setText(QsoField::Code, QString::number(code));
        // The intake plans DXCC and locator updates for the QSO in the entry record; none is
        // written until that QSO is stored.
        awards.QuickDXCCUpdate(QString::fromLatin1(country), QString::fromLatin1(call), QDate(2024, 3, 1), 14,
                               QStringLiteral("FT8"), QString(), false, true, code);
        awards.QuickVHFUpdate(QStringLiteral("JO62"), QString::fromLatin1(call), QDate(2024, 3, 1), QString(), QString(),
                              14, QStringLiteral("FT8"), QString(), false, true);
    };
    intake("DL1ABC", "Fed. Rep. of Germany", 230);
    EXPECT_EQ(slots() + rows("VHF.MDB", "SELECT COUNT(*) FROM Worked").toInt(), 0);
    // The operator makes it 7 MHz before it is stored.
    core->Data1().setText(QsoField::Band, QStringLiteral("7.074"));
    store();
    EXPECT_EQ(rows("DXCC.MDB", "SELECT Callsign, printf('%g', Band), trim(Mode), CAST(Code AS INTEGER) FROM Worked"),
              QStringLiteral("DL1ABC,7,FT8,230"));
    EXPECT_EQ(rows("VHF.MDB", "SELECT Locator, Callsign, printf('%g', Band) FROM Worked"), QStringLiteral("JO62,DL1ABC,7"));

    intake("F5ABC", "France", 227);
    // The France QSO is dropped and an England QSO stored in its place; the dropped QSO's planned
    // updates must not land.
    core->Data1().dropNew();
    qso("G3AAA", "01/03/2024", "14.025", "CW", "599", "", "England", "14", "223");
    store();
    // Still one row each: the dropped intake wrote nothing, and the England QSO was never checked.
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("1"));
    EXPECT_EQ(rows("VHF.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("1"));
    // No intake step asked a question.
    EXPECT_EQ(shownTexts(), QStringList{});
}

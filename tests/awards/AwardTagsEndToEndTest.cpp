// The award tags of the remarks on the real frame: the auto checks ticked from
// the Database menu with the mouse, a US QSO typed with real keys, Enter in
// Remarks; then the registers on disk, the card record a "B" in the
// QSL-received box makes, and a register held by another program.
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/TypeKeys.h"

#include <QAction>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;
using test::closeFrame;
using test::entryForm;
using test::startProgram;

namespace {

const QString kRemarks = QStringLiteral("FN31 Kings CTY NY IOTA NA-026 WAB SU12 IOSA CL-01 QSL via K1ABC");

QString tagRows(const QString& db, const QString& sql)
{
    auto d = Database::open(db, Database::Mode::ReadOnly);
    QSqlQuery q = d->exec(sql);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        out << cells.join(QLatin1Char(','));
    }
    return out.join(QLatin1Char('|'));
}

QStringList tagPrompts(const ScriptedPrompter& p)
{
    QStringList out;
    for (const auto& s : p.shown())
        out << s.text;
    return out;
}

// The QSO's boxes typed as the operator types them, up to Enter in Remarks.
void typeQso(LogForm* form, const QString& call, const QString& remarks)
{
    test::typeOver(form->box(QsoField::Callsign), call);
    QTest::keyClick(form->box(QsoField::Callsign), Qt::Key_Return);
    test::typeOver(form->box(QsoField::Date), QStringLiteral("14/12/2026"));
    test::typeOver(form->box(QsoField::STime), QStringLiteral("0930"));
    test::typeOver(form->box(QsoField::Band), QStringLiteral("14.025"));
    test::typeOver(form->box(QsoField::Mode), QStringLiteral("CW"));
    test::typeOver(form->box(QsoField::ReportOut), QStringLiteral("599"));
    test::typeOver(form->box(QsoField::ReportIn), QStringLiteral("579"));
    test::typeOver(form->box(QsoField::Remarks), remarks);
    QTest::keyClick(form->box(QsoField::Remarks), Qt::Key_Return);
}

class AwardTagsEndToEnd : public testing::Test {
protected:
    QString reg(const char* name) const { return run.folder.file(QStringLiteral("Logs/G4ABC/") + QLatin1String(name)); }
    void start()
    {
        frame = startProgram();
        form = entryForm(*frame);
        ASSERT_NE(form, nullptr);
        for (const char* mark : {"mnuPrefixAuto", "mnuLocatorAuto", "mnuLocatorIncludeHF", "mnuIOTAAuto", "mnuUSCHAuto",
                                 "mnuWASAuto", "mnuWABAuto", "mnuIOSAAuto", "mnuManagerAuto", "mnuQSLAutoUpdate"})
            if (!frame->menuEntry(QLatin1String(mark))->isChecked()) {
                ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, mark));
            }
        for (const char* mark : {"mnuDXCCAuto", "mnuWAZAuto", "mnuWAEAuto"})
            if (frame->menuEntry(QLatin1String(mark))->isChecked()) {
                ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, mark));
            }
        run.prompter->clear();
    }
    void TearDown() override
    {
        if (frame)
            closeFrame(*frame);
    }
    test::FirstRun run;
    std::unique_ptr<LogMdi> frame;
    LogForm* form = nullptr;
};

TEST_F(AwardTagsEndToEnd, EnterInRemarksRecordsEveryTagAndACardRecordFollows)
{
    ASSERT_TRUE(run.seeded);
    ASSERT_NO_FATAL_FAILURE(start());
    typeQso(form, QStringLiteral("W1AW"), kRemarks);
    // The questions name the mode as the log stores it: G4ABC's list spells CW A1A.
    EXPECT_EQ(tagPrompts(*run.prompter),
              (QStringList{"FN31 IS ALL TIME NEW ONE ON A1A\rADD TO THE VHF DATABASE?",
                           "NA026 IS ALL TIME NEW ONE\rADD TO THE IOTA DATABASE?",
                           "Kings County  NY  IS A NEW U.S. COUNTY\rUPDATE THE USCH DATABASE?",
                           "US STATE NY  IS ALL TIME NEW ONE\rADD TO THE WAS DATABASE?",
                           "ADD  K1ABC  QSL MANAGER FOR  W1AW\rTO THE QSL MANAGER DATABASE?",
                           "Add NEW WAB SU12  W1AW TO THE WAB DATABASE?",
                           "CL01  IS NEW IOSA - UPDATE THE IOSA DATABASE?"}));
    // Nothing is written before the QSO is stored.
    EXPECT_EQ(tagRows(reg("VHF.MDB"), QStringLiteral("SELECT COUNT(*) FROM Worked")), QStringLiteral("0"));
    EXPECT_EQ(tagRows(reg("QSL.MDB"), QStringLiteral("SELECT COUNT(*) FROM Manager")), QStringLiteral("0"));
    // The STATE form would not fit the Remarks field: the text the operator typed stays.
    EXPECT_EQ(form->box(QsoField::Remarks)->text(), kRemarks);

    // A bureau card marked in the QSL-received box: the card record, the
    // manager's route, and the checks again with nothing new to ask.
    run.prompter->clear();
    QLineEdit* qslIn = form->box(QsoField::QSLIn);
    QTest::mouseClick(qslIn, Qt::LeftButton, {}, QPoint(qslIn->width() / 2, qslIn->height() / 2));
    QTest::keyClick(qslIn, Qt::Key_B);
    const QStringList told = tagPrompts(*run.prompter);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.first(), QStringLiteral("ADD W1AW to the QSL CARD Datatbase?"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    EXPECT_EQ(tagRows(run.logPath(), QStringLiteral("SELECT Callsign, Remarks, QSLOut FROM LOG")),
              QStringLiteral("W1AW,") + kRemarks + QStringLiteral(",B"));
    // Stored: every register holds it, without a question more.
    EXPECT_EQ(tagPrompts(*run.prompter), told);
    EXPECT_EQ(tagRows(reg("VHF.MDB"), QStringLiteral("SELECT Locator, Callsign, Band FROM Worked")), QStringLiteral("FN31,W1AW,14"));
    EXPECT_EQ(tagRows(reg("IOTA.MDB"), QStringLiteral("SELECT REF, Callsign, Mode FROM Worked")), QStringLiteral("NA026,W1AW,A1A"));
    EXPECT_EQ(tagRows(reg("USA.MDB"), QStringLiteral("SELECT State, Band, Mode FROM Worked")), QStringLiteral("NY,14,A1A"));
    EXPECT_EQ(tagRows(reg("USA.MDB"), QStringLiteral("SELECT County, Stab FROM Counties WHERE Callsign = 'W1AW'")),
              QStringLiteral("Kings,NY"));
    EXPECT_EQ(tagRows(reg("WAB.MDB"), QStringLiteral("SELECT Area, Callsign, County FROM WAB")), QStringLiteral("SU12,W1AW,ENGLAND"));
    EXPECT_EQ(tagRows(reg("ISLANDS.MDB"), QStringLiteral("SELECT REF FROM IOSA WHERE Callsign = 'W1AW'")), QStringLiteral("CL01"));
    EXPECT_EQ(tagRows(reg("QSL.MDB"), QStringLiteral("SELECT Callsign, Band, Locator, State, County, IOTA, CQZ FROM QSLCards")),
              QStringLiteral("W1AW,14,FN31,NY,KINGS,NA026,5"));
    EXPECT_EQ(tagRows(reg("QSL.MDB"), QStringLiteral("SELECT DX, Manager, G_BUR, G_DIR FROM Manager")),
              QStringLiteral("W1AW,K1ABC,-1,0"));
}

TEST_F(AwardTagsEndToEnd, AShortCountyTextIsRewrittenAndAHeldRegisterIsTold)
{
    ASSERT_TRUE(run.seeded);
    ASSERT_NO_FATAL_FAILURE(start());
    // Another program holds the island register for writing.
    auto holder = Database::open(reg("ISLANDS.MDB"));
    holder->exec(QStringLiteral("BEGIN IMMEDIATE"));
    typeQso(form, QStringLiteral("K2ABC"), QStringLiteral("Kings CTY NY IOSA CL-01"));
    EXPECT_EQ(form->box(QsoField::Remarks)->text(), QStringLiteral("STATE NY,Kings IOSA CL-01"));
    // Told when the slot is written for real: with the QSO.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    const QStringList told = tagPrompts(*run.prompter);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.last().startsWith(QStringLiteral("AWARD DATABASE NOT UPDATED: CL01 (IOSA)"))) << told.join('|').toStdString();
    holder->exec(QStringLiteral("ROLLBACK"));
    holder.reset();
    EXPECT_EQ(tagRows(reg("ISLANDS.MDB"), QStringLiteral("SELECT COUNT(*) FROM IOSA WHERE Callsign <> ''")), QStringLiteral("0"));
    // The other registers of the same QSO were written; the QSO is saved whole.
    EXPECT_EQ(tagRows(reg("USA.MDB"), QStringLiteral("SELECT Callsign FROM Counties WHERE Callsign <> ''")), QStringLiteral("K2ABC"));
    EXPECT_EQ(tagRows(run.logPath(), QStringLiteral("SELECT Callsign, Remarks FROM LOG")),
              QStringLiteral("K2ABC,STATE NY,Kings IOSA CL-01"));
}

// A square is stored only when the whole word is one, and an island reference
// the programme's list lacks is told rather than dropped.
TEST_F(AwardTagsEndToEnd, APartWordSquareIsNotStoredAndAnUnlistedIslandIsTold)
{
    ASSERT_TRUE(run.seeded);
    ASSERT_NO_FATAL_FAILURE(start());
    typeQso(form, QStringLiteral("GM3ABC"), QStringLiteral("WAB 1234X portable IOSA CL-39"));
    const QStringList told = tagPrompts(*run.prompter);
    EXPECT_TRUE(told.contains(QStringLiteral("CL39 is not in the IOSA list"))) << told.join('|').toStdString();
    for (const QString& t : told)
        EXPECT_FALSE(t.contains(QLatin1String("WAB"))) << t.toStdString();
    EXPECT_EQ(tagRows(reg("WAB.MDB"), QStringLiteral("SELECT COUNT(*) FROM WAB")), QStringLiteral("0"));
    EXPECT_EQ(tagRows(reg("ISLANDS.MDB"), QStringLiteral("SELECT COUNT(*) FROM IOSA WHERE Callsign <> ''")), QStringLiteral("0"));
    // The whole square in a longer text is still found.
    run.prompter->clear();
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    typeQso(form, QStringLiteral("G4XYZ"), QStringLiteral("on WAB TQ12 today"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    // Told once, when the checks ran, not again with the stored QSO.
    EXPECT_EQ(tagPrompts(*run.prompter).count(QStringLiteral("CL39 is not in the IOSA list")), 0);
    EXPECT_EQ(tagRows(reg("WAB.MDB"), QStringLiteral("SELECT Area, Callsign FROM WAB")), QStringLiteral("TQ12,G4XYZ"));
}

} // namespace

// The longest modes of the modes table on the real frame: a register made
// before its Mode column was widened is widened at the first check and keeps
// its slots; PSK125RC10 typed into the entry window and answered Yes lands in
// it with the blank the award mode field adds; a register another program
// holds locked is told on screen, never passed over in silence.
#include "awards/AwardRegister.h"
#include "awards/PopDXCC.h"
#include "entry/EntryBoxesArea.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/TypeKeys.h"

#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;
using test::closeFrame;
using test::entryForm;
using test::freshRun;
using test::startProgram;

namespace {

// One QSO typed box by box; Enter in Remarks runs the award checks, END saves.
void logQso(LogForm* form, const QString& call, const QString& band, const QString& mode)
{
    test::typeOver(form->box(QsoField::Callsign), call);
    QTest::keyClick(form->box(QsoField::Callsign), Qt::Key_Return);
    test::typeOver(form->box(QsoField::Date), QStringLiteral("14/12/2026"));
    test::typeOver(form->box(QsoField::STime), QStringLiteral("0930"));
    test::typeOver(form->box(QsoField::Band), band);
    test::typeOver(form->box(QsoField::Mode), mode);
    test::typeOver(form->box(QsoField::ReportOut), QStringLiteral("599"));
    test::typeOver(form->box(QsoField::ReportIn), QStringLiteral("579"));
    test::typeOver(form->box(QsoField::Remarks), QString());
    QTest::keyClick(form->box(QsoField::Remarks), Qt::Key_Return);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
}

QString rows(const QString& db, const QString& sql)
{
    auto d = Database::open(db, Database::Mode::ReadOnly);
    QSqlQuery q = d->exec(sql);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out.join(QLatin1Char('|'));
}

QStringList shownTexts(const ScriptedPrompter& p)
{
    QStringList out;
    for (const auto& s : p.shown())
        out << s.text;
    return out;
}

} // namespace

TEST(AwardModesEndToEnd, TheLongestModesReachARegisterFromBeforeTheWiderModeColumn)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    {
        auto first = startProgram();
        closeFrame(*first);
    }
    // The operator's register of an earlier version, three slots in it.
    const QString reg = run.folder.file(QStringLiteral("Logs/G4ABC/DXCC.MDB"));
    ASSERT_TRUE(QFile::remove(reg));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_TEST_DATA_DIR "/DXCC-before-wider-mode.MDB"), reg));
    QFile::setPermissions(reg, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(Database::open(reg, Database::Mode::ReadOnly)->columnWidth(QStringLiteral("Worked"), QStringLiteral("Mode")), 10);

    // The operator wants the worked-before summary after every QSO.
    QByteArray ini = run.folder.read(QStringLiteral("Quorvane.ini"));
    ASSERT_TRUE(ini.contains("CheckallDXCC=0"));
    ini.replace("CheckallDXCC=0", "CheckallDXCC=-1");
    run.folder.write(QStringLiteral("Quorvane.ini"), ini);

    freshRun();
    auto frame = startProgram();
    LogForm* form = entryForm(*frame);
    ASSERT_NE(form, nullptr);
    for (const char* mark : {"mnuPrefixAuto", "mnuDXCCAuto"})
        if (!frame->menuEntry(QLatin1String(mark))->isChecked()) {
            ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, mark));
        }

    run.prompter->clear();
    run.prompter->answer(QMessageBox::Yes);
    logQso(form, QStringLiteral("DL1ABC"), QStringLiteral("14.070"), QStringLiteral("PSK125RC10"));
    EXPECT_EQ(shownTexts(*run.prompter),
              QStringList{QStringLiteral("Fed. Rep. of Germany IS NEW BAND/MODE: 14 MHz/PSK125RC10\rADD TO THE DXCC DATABASE?")});
    // Widened in place, the slots kept with their rowids, the new one added.
    EXPECT_EQ(Database::open(reg, Database::Mode::ReadOnly)->columnWidth(QStringLiteral("Worked"), QStringLiteral("Mode")),
              RegisterModeWidth);
    EXPECT_EQ(rows(reg, QStringLiteral("SELECT rowid || ':' || Callsign || ':[' || Mode || ']' FROM Worked ORDER BY rowid")),
              QStringLiteral("1:DL1ABC:[CW]|2:DL2XYZ:[PSK63 ]|3:VE3AA:[SSB]|4:DL1ABC:[PSK125RC10 ]"));
    EXPECT_EQ(rows(reg, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Worked'")),
              QStringLiteral("Worked_Code"));
    EXPECT_EQ(rows(run.logPath(), QStringLiteral("SELECT Mode FROM LOG")), QStringLiteral("PSK125RC10"));

    // The worked-before pop-up: all four of Germany's slots in view, nothing to
    // scroll, and beside the boxes of the next QSO (where the screen has room:
    // ctest runs this on 1600x1000 and 1280x800 as well).
    PopDxccWindow* pop = PopDxccWindow::shared();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pop->isVisible(); }, 5000));
    EXPECT_EQ(pop->column(0).count(QStringLiteral("MHz")), 3);
    auto* box = pop->findChild<QTextEdit*>(QStringLiteral("txtDisplay_0"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
    if (pop->screen()->availableGeometry().width() >= 1280) {
        EXPECT_FALSE(pop->frameGeometry().intersects(entryBoxesArea(form))) << "worked-before pop-up over the entry boxes";
    }
    pop->close();

    // Another program holds the register for writing: the slot the operator
    // said Yes to cannot be written, and the operator is told so.
    auto holder = Database::open(reg);
    holder->exec(QStringLiteral("BEGIN IMMEDIATE"));
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Yes);
    logQso(form, QStringLiteral("DL1ABC"), QStringLiteral("7.040"), QStringLiteral("PSK125RC12"));
    const QStringList told = shownTexts(*run.prompter);
    ASSERT_EQ(told.size(), 2) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("DXCC DATABASE NOT UPDATED: Fed. Rep. of Germany 7 MHz/PSK125RC12")))
        << told[1].toStdString();
    holder->exec(QStringLiteral("ROLLBACK"));
    holder.reset();
    EXPECT_EQ(rows(reg, QStringLiteral("SELECT COUNT(*) FROM Worked")), QStringLiteral("4"));
    // The QSO itself is in the log.
    EXPECT_EQ(rows(run.logPath(), QStringLiteral("SELECT COUNT(*) FROM LOG")), QStringLiteral("2"));
    closeFrame(*frame);
}

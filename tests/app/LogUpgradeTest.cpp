// A log of the older layout is copied before the upgrade changes it.
#include "ProgramFixture.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QPushButton>

using namespace qv;

namespace {
// No helpers of its own: every step uses the shared program fixture.
class LogUpgrade : public test::ProgramTest {};
} // namespace

TEST_F(LogUpgrade, TheBackUpExistsAndOpensBeforeTheLogIsUpgraded)
{
    ASSERT_TRUE(firstStart());
    // The program is quit so the log file can be rebuilt while nothing holds it open.
    quit();
    // The log table as older versions made it: no Code field.
    {
        // The inner block ends the handle's scope before the program starts again.
        auto db = Database::open(folder_.file(QStringLiteral("Logs/G4ABC.LOG")));
        QStringList columns = db->columnNames(QStringLiteral("LOG"));
        columns.removeAll(QStringLiteral("Code"));
        QStringList quoted;
        for (const QString& c : columns)
            quoted << Database::quoteIdentifier(c);
        // Every column but Code is copied into a new table that then replaces LOG, giving the
        // older layout with the data kept.
        db->exec(QStringLiteral("CREATE TABLE OLDLOG AS SELECT ") + quoted.join(QLatin1Char(',')) + QStringLiteral(" FROM LOG"));
        db->exec(QStringLiteral("DROP TABLE LOG"));
        db->exec(QStringLiteral("ALTER TABLE OLDLOG RENAME TO LOG"));
        // A known row lets both the copy and the upgraded log be checked for it.
        db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date) VALUES ('DL1ABC', '2020-05-01')"));
    }
    // Clearing the prompter leaves shownTexts with only this start's messages.
    prompter_->clear();
    ASSERT_TRUE(start());
    bool told = false;
    for (const QString& t : shownTexts())
        told = told || t.contains(QStringLiteral("BACKING UP LOG FIRST"));
    EXPECT_TRUE(told) << shownTexts().join(QLatin1Char('|')).toStdString();

    const QString copy = folder_.file(QStringLiteral("Backup/G4ABC.LOG"));
    ASSERT_TRUE(QFileInfo::exists(copy));
    // The copy is opened read-only; it must still lack Code, showing it was taken before the
    // upgrade.
    auto backup = Database::open(copy, Database::Mode::ReadOnly);
    EXPECT_EQ(backup->scalar(QStringLiteral("SELECT Callsign FROM LOG")).toString(), QStringLiteral("DL1ABC"));
    EXPECT_FALSE(backup->columnNames(QStringLiteral("LOG")).contains(QStringLiteral("Code")));
    auto live = Database::open(folder_.file(QStringLiteral("Logs/G4ABC.LOG")), Database::Mode::ReadOnly);
    EXPECT_TRUE(live->columnNames(QStringLiteral("LOG")).contains(QStringLiteral("Code")));
    EXPECT_EQ(live->scalar(QStringLiteral("SELECT Callsign FROM LOG")).toString(), QStringLiteral("DL1ABC"));
}

TEST_F(LogUpgrade, AFieldTheLogLacksIsToldAtLoadAndTypedTextIsNeverDroppedSilently)
{
    ASSERT_TRUE(firstStart());
    quit();
    // Pwr is dropped while the program is closed, so the next start finds the log lacking it.
    Database::open(folder_.file(QStringLiteral("Logs/G4ABC.LOG")))->exec(QStringLiteral("ALTER TABLE LOG DROP COLUMN Pwr"));

    prompter_->clear();
    prompter_->answer(QMessageBox::No);   // ADD THE MISSING FIELDS NOW?
    ASSERT_TRUE(start());
    ASSERT_FALSE(shownTexts().isEmpty());
    // The first message of the start names the missing field.
    EXPECT_TRUE(shownTexts().first().contains(QStringLiteral("HAS NO FIELD FOR: Pwr"))) << shownTexts().first().toStdString();

    typeInto(QsoField::Callsign, QStringLiteral("DL1ABC"));
    retype(form()->box(QsoField::Date), QStringLiteral("14/12/2026"));
    retype(form()->box(QsoField::Pwr), QStringLiteral("400"));
    // Band and mode filled: the refusal is the lacking field's.
    retype(form()->box(QsoField::Band), QStringLiteral("14"));
    retype(form()->box(QsoField::Mode), QStringLiteral("J3E"));
    // Cleared so that only the save's refusal is read below.
    prompter_->clear();
    QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    ASSERT_FALSE(shownTexts().isEmpty());
    EXPECT_TRUE(shownTexts().join(QLatin1Char('|')).contains(QStringLiteral("QSO NOT SAVED")));
    EXPECT_TRUE(shownTexts().join(QLatin1Char('|')).contains(QStringLiteral("Pwr")));
    EXPECT_EQ(form()->box(QsoField::Callsign)->text(), QStringLiteral("DL1ABC"));   // still on screen
    end();

    prompter_->clear();
    // This time the missing fields are added, and the log is backed up first.
    prompter_->answer(QMessageBox::Yes);   // ADD THE MISSING FIELDS NOW?
    ASSERT_TRUE(start());
    auto db = Database::open(folder_.file(QStringLiteral("Logs/G4ABC.LOG")), Database::Mode::ReadOnly);
    EXPECT_TRUE(db->columnNames(QStringLiteral("LOG")).contains(QStringLiteral("Pwr")));
    EXPECT_TRUE(QFileInfo::exists(folder_.file(QStringLiteral("Backup/G4ABC.LOG"))));
}

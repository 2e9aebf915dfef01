// A log database that cannot be opened: the operator is told why, the file is left alone.
#include "ProgramFixture.h"

#include "platform/db/Database.h"

using namespace qv;

namespace {

// Fixture for a log that cannot be opened at start; logPath names the log file that the tests
// damage or lock.
class LogFile : public test::ProgramTest {
protected:
    QString logPath() const { return folder_.file(QStringLiteral("Logs/G4ABC.LOG")); }
    // Each shown text must avoid the no-log message; exactly one may carry the cannot-open
    // heading, and that one must also contain why.
    void expectToldOnce(const QString& why)
    {
        int told = 0;
        for (const QString& text : shownTexts()) {
            EXPECT_FALSE(text.contains(QStringLiteral("No LOG available!"))) << text.toStdString();
            if (text.contains(QStringLiteral("LOG DATABASE CANNOT BE OPENED"))) {
                ++told;
                EXPECT_TRUE(text.contains(why)) << text.toStdString();
            }
        }
        EXPECT_EQ(told, 1) << shownTexts().join(QLatin1Char('|')).toStdString();
    }
};

} // namespace

TEST_F(LogFile, ADamagedLogIsNamedAndKeptAsItIs)
{
    ASSERT_TRUE(firstStart());
    quit();
    // Starts with SQLite's header text and is followed by 4096 filler bytes, so it is not a whole
    // database.
    const QByteArray damaged = QByteArray("SQLite format 3") + QByteArray(4096, '\x5a');
    folder_.write(QStringLiteral("Logs/G4ABC.LOG"), damaged);
    // Cleared so that only texts from this second start are counted.
    prompter_->clear();
    ASSERT_TRUE(start());
    expectToldOnce(QStringLiteral("damaged"));
    EXPECT_TRUE(logContext().LogTableName.isEmpty());
    end();
    EXPECT_EQ(folder_.read(QStringLiteral("Logs/G4ABC.LOG")), damaged);
}

TEST_F(LogFile, ALogLockedByAnotherProgramIsNamedAndKeptAsItIs)
{
    ASSERT_TRUE(firstStart());
    quit();
    const QByteArray before = folder_.read(QStringLiteral("Logs/G4ABC.LOG"));
    {
        auto other = Database::open(logPath());
        // The exclusive transaction holds the lock for the whole of the start and the end.
        other->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        prompter_->clear();
        ASSERT_TRUE(start());
        expectToldOnce(QStringLiteral("locked"));
        end();
        // Rolled back only after end(), so the file should match its earlier bytes.
        other->exec(QStringLiteral("ROLLBACK"));
    }
    EXPECT_EQ(folder_.read(QStringLiteral("Logs/G4ABC.LOG")), before);
}

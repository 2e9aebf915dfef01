// The first-run wizard as a scripted or a hesitant operator meets it.
#include "ProgramFixture.h"

using namespace qv;

namespace {
class Wizard : public test::ProgramTest {};
} // namespace

TEST_F(Wizard, KeepingADatabaseThatExistsIsNoError)
{
    ASSERT_TRUE(firstStart());
    quit();
    // The wizard again (a settings file lost, the logs kept).
    QFile::remove(folder_.file(QStringLiteral("Quorvane.ini")));
    prompter_->clear();
    prompter_->answer(QMessageBox::Yes);   // FIRST TIME USER
    prompter_->answerInput(QStringLiteral("G4ABC"));
    prompter_->answer(QMessageBox::No);    // ... ALREADY EXISTS: keep it
    ASSERT_TRUE(start());
    for (const QString& text : shownTexts()) {
        EXPECT_FALSE(text.contains(QStringLiteral("LOG.TPL"))) << text.toStdString();
        EXPECT_FALSE(text.startsWith(QStringLiteral("ERROR"))) << text.toStdString();
    }
    EXPECT_EQ(logContext().LogTableName, QStringLiteral("LOG"));
}

TEST_F(Wizard, AScriptThatRunsOutOfAnswersEndsTheWizard)
{
    // No answers at all: the first question gets its first button, the callsign box is cancelled.
    ASSERT_TRUE(start());
    int asked = 0;
    for (const auto& shown : prompter_->shown())
        if (shown.isInput)
            ++asked;
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(logContext().LogTableName.isEmpty());
}

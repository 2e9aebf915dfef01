// The first-run wizard as a scripted or a hesitant operator meets it.
#include "ProgramFixture.h"

#include "mainwindow/StartForm.h"
#include "platform/PlaceBeside.h"

#include <QDialog>
#include <QFile>
#include <QInputDialog>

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

// The first start's two questions, as the program shows them, stand clear of
// the splash's text; the operator answers them from the keyboard.
TEST_F(Wizard, ItsQuestionsStandClearOfTheSplash)
{
    Prompter::install(std::make_shared<DialogPrompter>());
    QStringList asked;
    QStringList overTheSplash;
    QTimer hands;
    hands.setInterval(20);
    hands.callOnTimeout([&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        StartForm* splash = StartForm::current();
        if (!dialog || !dialog->isVisible() || !splash || !splash->isVisible())
            return;
        hands.stop();
        const bool input = qobject_cast<QInputDialog*>(dialog) != nullptr;
        asked << (input ? QStringLiteral("callsign") : QStringLiteral("question"));
        // Where it settles, once the placing is over.
        const bool clear = QTest::qWaitFor(
            [&] { return !placingWhenFramed(dialog) && !outerRect(dialog).intersects(outerRect(splash)); }, 15000);
        if (!clear)
            overTheSplash << asked.last();
        if (input)
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("g4xyz"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        hands.start();
    });
    hands.start();
    ASSERT_TRUE(start());
    hands.stop();
    EXPECT_EQ(asked, (QStringList{"question", "callsign"}));
    EXPECT_TRUE(overTheSplash.isEmpty()) << overTheSplash.join(u',').toStdString();
    EXPECT_TRUE(QFile::exists(folder_.file(QStringLiteral("Logs/G4XYZ.LOG"))));
}

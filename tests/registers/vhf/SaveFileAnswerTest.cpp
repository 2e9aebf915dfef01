// The prompter's save-file answer, scripted as an input box is.
#include "app/PromptScript.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Answers are queued and used in order. Once the queue is empty, the call returns an empty string
// like a cancel. Each call, answered or not, is recorded in shown() as an input entry titled with
// its caption.
TEST(SaveFileAnswer, ScriptedAnswersAreTakenInOrderAndRunOutAsCancel)
{
    ScriptedPrompter p;
    p.answerSaveFile(QStringLiteral("/tmp/a.BMP"));
    p.cancelSaveFile();
    EXPECT_EQ(p.saveFile(QStringLiteral("Save As"), QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("BMP"), QString()),
              QStringLiteral("/tmp/a.BMP"));
    EXPECT_EQ(p.saveFile(QStringLiteral("Save As"), QString(), QString(), QString()), QString());
    EXPECT_EQ(p.saveFile(QStringLiteral("Save As"), QString(), QString(), QString()), QString());
    ASSERT_EQ(p.shown().size(), 3u);
    EXPECT_TRUE(p.shown().front().isInput);
    EXPECT_EQ(p.shown().front().text, QStringLiteral("Save As"));
}

// The script is split on |, and each token answers the next prompt. A bare button name answers the
// message box, "file:" the save dialog, and "text:" the input box, which also sets ok.
TEST(SaveFileAnswer, TheProgramsAnswerScriptTakesFileTokens)
{
    EchoingScriptedPrompter p(QStringLiteral("No|file:/tmp/b.BMP|text:abc"));
    EXPECT_EQ(p.message(QStringLiteral("Q"), QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question),
              QMessageBox::No);
    EXPECT_EQ(p.saveFile(QStringLiteral("Save"), QString(), QString(), QString()), QStringLiteral("/tmp/b.BMP"));
    bool ok = false;
    EXPECT_EQ(p.input(QStringLiteral("I"), QString(), QString(), &ok), QStringLiteral("abc"));
    EXPECT_TRUE(ok);
}

} // namespace
} // namespace qv

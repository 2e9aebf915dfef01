// The program's message box on a screen: a text of any length leaves the box
// inside the screen, and what is cut from it is kept whole in the log.
#include "platform/MessageBoxFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

// cut says whether the text is expected to be shortened: the whole text logged once and the box
// ending with the cut note.
struct TextCase {
    const char* name;
    QString text;
    bool cut;
};

QString numberedLines(int n, const QString& line)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << line + QString::number(i);
    return out.join(QLatin1Char('\r'));
}

class MessageBoxFit : public ::testing::TestWithParam<TextCase> {
protected:
    // Clears the log hook, whose lambda captures a list local to the test, so that it cannot be
    // called after the test.
    void TearDown() override { setCutTextLog(nullptr); }
};

TEST_P(MessageBoxFit, StaysOnTheScreenAndLogsWhatItCut)
{
    const TextCase& c = GetParam();
    QStringList logged;
    setCutTextLog([&](const QString& whole) { logged << whole; });
    const auto box = fittedMessageBox(c.text, QStringLiteral("TEST"), QMessageBox::Ok, QMessageBox::Information, nullptr);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    // The available geometry leaves out panels; the frame is checked against it in width and
    // height only.
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_LE(box->frameGeometry().width(), screen.width()) << box->frameGeometry().width();
    EXPECT_LE(box->frameGeometry().height(), screen.height()) << box->frameGeometry().height();
    // Its OK button is on the screen, where the operator can press it.
    auto* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    // The button's whole rectangle, mapped to screen co-ordinates, must lie within the available
    // area.
    EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
    if (c.cut) {
        ASSERT_EQ(logged.size(), 1);
        EXPECT_EQ(logged.first(), c.text);
        EXPECT_TRUE(box->text().endsWith(QStringLiteral("(cut: the whole text is in the error log)"))) << box->text().toStdString();
    } else {
        EXPECT_TRUE(logged.isEmpty());
        // Uncut text is shown as given, except that each '\r' becomes '\n'.
        EXPECT_EQ(box->text(), QString(c.text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
    box->close();
}

// Two cases fit; the other three are too long in lines, in one unbroken word, or in both.
INSTANTIATE_TEST_SUITE_P(Texts, MessageBoxFit,
    ::testing::Values(TextCase{"Short", QStringLiteral("LOG BACKED UP TO: /tmp/Backup"), false},
                      TextCase{"FewLines", numberedLines(5, QStringLiteral("line ")), false},
                      TextCase{"ThousandLines", numberedLines(1000, QStringLiteral("QSO not imported: DL1ABC 14.074 FT8 ")), true},
                      TextCase{"OneEndlessWord", QString(5000, QLatin1Char('X')), true},
                      TextCase{"LongWordsAndLines", numberedLines(300, QString(400, QLatin1Char('Y'))), true}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace qv

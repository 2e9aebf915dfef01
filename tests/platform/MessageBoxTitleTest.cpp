// The program's message boxes on a desktop with a window manager (openbox):
// each box is wide enough for the window manager to show its title whole,
// however short the question under it. Run on its own desktop by ctest
// (MessageBoxTitle.UnderOpenbox); skipped elsewhere.
#include "platform/MessageBoxFit.h"

#include "support/desktop/Desktop.h"

#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

struct TitleCase {
    const char* name;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(MessageBoxTitle, TheWindowManagerShowsTheTitleWhole)
{
    if (!test::desktop::onDesktop())
        GTEST_SKIP() << "needs a desktop with a window manager";
    const TitleCase& c = GetParam();
    const auto box = fittedMessageBox(c.text, c.title, c.buttons, QMessageBox::Question, nullptr);
    box->setWindowModality(Qt::NonModal);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get(), 20000));
    ASSERT_TRUE(test::desktop::waitForFrame(box.get()));
    EXPECT_EQ(test::desktop::titleShortBy(box.get()), 0)
        << "\"" << c.title.toStdString() << "\" in a box " << test::desktop::outerGeometry(box.get()).width()
        << " px wide";
    // Still on the screen, its text whole.
    EXPECT_TRUE(box->screen()->availableGeometry().contains(test::desktop::outerGeometry(box.get())));
    EXPECT_EQ(box->text(), QString(c.text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    box->hide();
}

INSTANTIATE_TEST_SUITE_P(
    Titles, MessageBoxTitle,
    ::testing::Values(
        TitleCase{"QuitQuestion", QStringLiteral("END QUORVANE SESSION"), QStringLiteral("    QUIT QUORVANE? "),
                  QMessageBox::Yes | QMessageBox::No},
        TitleCase{"BackUpQuestion", QStringLiteral("END QUORVANE SESSION"), QStringLiteral("BACKUP LOG?"),
                  QMessageBox::Yes | QMessageBox::No},
        TitleCase{"ExportAsText", QStringLiteral("EXPORT AS TEXT"), QStringLiteral("EXPORT SEARCH"),
                  QMessageBox::Yes | QMessageBox::No},
        TitleCase{"ExportCustomSearch", QStringLiteral("EXPORT CUSTOM SEARCH DATA"),
                  QStringLiteral("DO YOU WANT TO EXPORT DATA?"), QMessageBox::Yes | QMessageBox::No},
        TitleCase{"SearchAndReplace", QStringLiteral("Log Search and Replace"), QStringLiteral("NOTHING FOUND"),
                  QMessageBox::Ok},
        TitleCase{"LongTitleShortText", QStringLiteral("Exported ADIF Tagged QSO's for eQSL"), QStringLiteral("OK?"),
                  QMessageBox::Yes | QMessageBox::No}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace qv

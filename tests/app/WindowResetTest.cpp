// "Show Missing Windows" brings a window the settings put out of sight back
// into the frame, below the log page.
#include "SeededLog.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace qv;

namespace {

const test::SeedQso kResetLog[] = {
    {"DL1ABC", "2024-01-01", "1200", 14.0, "CW", ""},
};

class WindowReset : public test::SeededLogTest {
protected:
    QMdiSubWindow* sub(const char* name) const
    {
        for (QMdiSubWindow* s : frame_->mdiArea()->subWindowList())
            if (s->widget() && s->widget()->objectName() == QLatin1String(name))
                return s;
        return nullptr;
    }
    bool inside(QMdiSubWindow* s) const { return frame_->mdiArea()->viewport()->rect().contains(s->geometry()); }
};

} // namespace

TEST_F(WindowReset, TheSearchPageLostOffTheFrameComesBackBelowTheLogPage)
{
    // The search page was last closed far below any screen.
    ASSERT_NO_FATAL_FAILURE(startWith({{"LOGPAGEVIEW", "SPagetop", "90000"}, {"LOGPAGEVIEW", "SPageLeft", "-30000"}}, kResetLog));
    QMdiSubWindow* search = sub("SearchPage");
    QMdiSubWindow* page = sub("PageForm");
    ASSERT_NE(search, nullptr);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(inside(search)) << "the search page starts out of sight";

    // No: nothing moves.
    prompter_->answer(QMessageBox::No);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWindowsLost"));
    EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("Do You wish to restore ALL OPEN Windows?"));
    EXPECT_FALSE(inside(search));

    prompter_->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWindowsLost"));
    EXPECT_FALSE(page->isMaximized());
    EXPECT_TRUE(inside(search)) << search->x() << "," << search->y();
    EXPECT_TRUE(inside(page));
    ASSERT_NE(sub("LOGFORM"), nullptr);
    EXPECT_TRUE(inside(sub("LOGFORM")));
    EXPECT_EQ(search->x(), page->x());
    EXPECT_EQ(search->width(), page->width());
    EXPECT_EQ(search->y(), page->y() + page->height());
    EXPECT_EQ(page->y(), 0);
}

// Window, "Show Missing Windows", on the running frame: a window out of sight
// comes back inside the frame, after the operator's Yes.
#include "ProgramFixture.h"

#include "mainwindow/PageForm.h"
#include "mainwindow/SearchPage.h"
#include "platform/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace qv;

namespace {

class WindowReset : public test::ProgramTest {
protected:
    QMdiSubWindow* pageFrame() const { return qobject_cast<QMdiSubWindow*>(frame_->pageForm()->parentWidget()); }
};

} // namespace

TEST_F(WindowReset, AWindowOutOfSightComesBackInsideTheFrame)
{
    // The search page's place was stored on a far bigger screen than this one.
    ASSERT_TRUE(firstStart());
    quit();
    editSetting(QStringLiteral("SPageLeft"), QStringLiteral("60000"));
    editSetting(QStringLiteral("SPagetop"), QStringLiteral("40000"));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    QMdiSubWindow* page = pageFrame();
    ASSERT_NE(page, nullptr);
    QWidget* search = frame_->searchPage()->parentWidget();
    const QRect area = frame_->mdiArea()->viewport()->rect();
    ASSERT_FALSE(area.intersects(search->geometry())) << "the search page is in sight";

    // No leaves everything where it is.
    prompter_->answer(QMessageBox::No);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWindowsLost"));
    EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("Do You wish to restore ALL OPEN Windows?"));
    EXPECT_FALSE(area.intersects(search->geometry()));

    // Yes brings the page back beside the entry window, the search page under
    // it, both inside the frame; the entry window stands at the top left.
    prompter_->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWindowsLost"));
    QWidget* entry = form()->parentWidget();
    QApplication::processEvents();
    const QRect now = frame_->mdiArea()->viewport()->rect();
    EXPECT_EQ(entry->pos(), QPoint(0, 0));
    EXPECT_TRUE(now.contains(page->geometry())) << page->x() << "," << page->y();
    // Beside the entry window where the frame has room, else at its right edge.
    if (entry->width() + Twips::toPixels(3000) <= now.width())
        EXPECT_EQ(page->x(), entry->width());
    else
        EXPECT_EQ(page->geometry().right(), now.right());
    EXPECT_TRUE(now.contains(search->geometry()));
    EXPECT_EQ(search->y(), page->height());
    EXPECT_EQ(search->x(), page->x());
    EXPECT_EQ(frame_->mdiArea()->activeSubWindow(), search);
    // The entry window keeps what its controls need.
    EXPECT_GE(entry->width(), entry->sizeHint().width());
}

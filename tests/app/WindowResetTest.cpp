// Window, "Show Missing Windows", on the running frame: a window out of sight
// comes back inside the frame, after the operator's Yes.
#include "ProgramFixture.h"

#include "mainwindow/PageForm.h"
#include "mainwindow/SearchPage.h"
#include "platform/Twips.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace qv;

namespace {

class WindowReset : public test::ProgramTest {
protected:
    QMdiSubWindow* pageFrame() const { return qobject_cast<QMdiSubWindow*>(frame_->pageForm()->parentWidget()); }
    // A key of [LOGPAGEVIEW] set as with an editor (added when missing).
    void putPageView(const QString& key, const QString& value)
    {
        QString ini = QString::fromLatin1(folder_.read(QStringLiteral("Quorvane.ini")));
        const QString eol = ini.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
        QStringList lines = ini.split(eol);
        lines.removeIf([&](const QString& l) { return l.trimmed().startsWith(key + QLatin1Char('=')); });
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i).trimmed() == QLatin1String("[LOGPAGEVIEW]")) {
                lines.insert(i + 1, key + QLatin1Char('=') + value);
                break;
            }
        folder_.write(QStringLiteral("Quorvane.ini"), lines.join(eol).toLatin1());
    }
};

} // namespace

TEST_F(WindowReset, AWindowOutOfSightComesBackInsideTheFrame)
{
    // The search page's place was stored on a far bigger screen than this one.
    ASSERT_TRUE(firstStart());
    quit();
    putPageView(QStringLiteral("SPageLeft"), QStringLiteral("60000"));
    putPageView(QStringLiteral("SPagetop"), QStringLiteral("40000"));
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
    EXPECT_EQ(search->y(), page->geometry().bottom() + 1);
    EXPECT_EQ(search->x(), page->x());
    EXPECT_EQ(frame_->mdiArea()->activeSubWindow(), search);
    // The entry window keeps what its controls need, within the frame.
    EXPECT_GE(entry->width(), std::min(entry->minimumSizeHint().width(), now.width()));
    EXPECT_LE(entry->width(), now.width());
}

// The search page's place is kept only when the operator moved it: a start in
// a frame of another size (another screen) finds no stored place and opens
// the page beside the log page again, under it; a place stored over the
// entry window gives way to that and is left as it was.
TEST_F(WindowReset, TheSearchPageOpensBesideTheLogPageAfterAStartAtAnotherSize)
{
    ASSERT_TRUE(firstStart());
    quit();
    for (const char* key : {"SPageLeft", "SPagetop"})
        EXPECT_TRUE(GetINIValue(QString::fromLatin1(key), QStringLiteral("LOGPAGEVIEW")).trimmed().isEmpty()) << key;
    const auto expectUnderThePage = [this](const char* when) {
        SCOPED_TRACE(when);
        QWidget* search = frame_->searchPage()->parentWidget();
        QWidget* page = pageFrame();
        QWidget* entry = form()->parentWidget();
        // (In a frame too narrow for both, the log page itself stands over
        // the entry window, and the search page under it.)
        if (!page->geometry().intersects(entry->geometry()))
            EXPECT_FALSE(search->geometry().intersects(entry->geometry()))
            << search->x() << "," << search->y() << " under the entry window " << entry->width() << "x" << entry->height();
        EXPECT_EQ(search->x(), page->x());
        EXPECT_EQ(search->y(), page->geometry().bottom() + 1);
    };
    // A smaller frame, as on a smaller monitor.
    editSetting(QStringLiteral("appWindow"), QStringLiteral("0"));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    expectUnderThePage("a start in a frame of another size");
    quit();

    // Stored over the entry window (where another screen's layout put it).
    editSetting(QStringLiteral("appWindow"), QStringLiteral("1"));
    putPageView(QStringLiteral("SPageLeft"), QStringLiteral("0"));
    putPageView(QStringLiteral("SPagetop"), QStringLiteral("500"));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    expectUnderThePage("a place stored under the entry window");

    // Still nothing stored: the program placed it each time.
    quit();
    EXPECT_TRUE(GetINIValue(QStringLiteral("SPagetop"), QStringLiteral("LOGPAGEVIEW")).trimmed() == QLatin1String("500"));
}

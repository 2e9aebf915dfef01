// A window the operator opened stays in front of the entry window until the
// operator closes it, whatever the program does behind it.
#include "ProgramFixture.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace qv;

namespace {

// No members of its own: the test uses ProgramTest's start, menu and folder helpers.
class WindowFront : public test::ProgramTest {};

// StackingOrder lists the subwindows from bottom to top, so the last one is in front. Returns
// nullptr when the area holds none.
QMdiSubWindow* frontMost(QMdiArea* area)
{
    const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
    return order.isEmpty() ? nullptr : order.last();
}

} // namespace

TEST_F(WindowFront, TheImportWindowStaysInFrontAfterTheImportReloadsTheLog)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    QFile adif(QStringLiteral(QV_TESTS_DIR "/exchange/data/own.adi"));
    ASSERT_TRUE(adif.open(QIODevice::ReadOnly));
    // Copies a sample ADIF file into the program's Output folder, where the import window's list
    // finds it.
    folder_.write(QStringLiteral("Output/own.adi"), adif.readAll());

    ASSERT_NO_FATAL_FAILURE(chooseMenu("Import"));
    auto* form = frame_->findChild<QWidget*>(QStringLiteral("frmImport"));
    ASSERT_NE(form, nullptr);
    auto* list = form->findChild<QListWidget*>(QStringLiteral("File1"));
    ASSERT_NE(list, nullptr);
    const auto items = list->findItems(QStringLiteral("own.adi"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    // Clicks the centre of the item to select it before Command1 starts the import.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_TRUE(form->findChild<QLabel*>(QStringLiteral("infoLabel"))->text().startsWith(QStringLiteral("Imported")))
        << form->findChild<QLabel*>(QStringLiteral("infoLabel"))->text().toStdString();
    // Lets any events queued by the log's reload run before the checks.
    QApplication::processEvents();

    EXPECT_EQ(frame_->mdiArea()->activeSubWindow(), form->parentWidget());
    // The import window must be both the active subwindow and the top of the stacking order.
    EXPECT_EQ(frontMost(frame_->mdiArea()), form->parentWidget());
}

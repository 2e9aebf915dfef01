/*
 * Covers the text viewer in four parts. viewerText reads a file as Windows-1252, ends each line
 * with "\n" and cuts large files with a notice. ViewTextWindow takes its size in twips and shows
 * the path in its title. showTextViewer works only after installTextViewer and then shows the
 * window modally. Each test has its own temporary program folder.
 */
#include "convert/TextViewer.h"
#include "mainwindow/viewers/ViewTextWindow.h"
#include "mainwindow/viewers/ViewerText.h"
#include "platform/Twips.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qv {
namespace {

class ViewText : public ::testing::Test {
protected:
    test::TempProgramFolder folder_;
};

TEST_F(ViewText, AFileOfAHundredThousandCharactersShowsItsStartAndTheNotice)
{
    // 1,000 lines of 99 characters and a line end.
    QByteArray bytes;
    // Each line is 101 bytes, making 101,000 in all, and each is a run of one letter cycling from
    // a to z.
    for (int i = 0; i < 1000; ++i)
        bytes += QByteArray(99, char('a' + i % 26)) + "\r\n";
    folder_.write(QStringLiteral("big.txt"), bytes);
    const QString text = viewerText(folder_.file(QStringLiteral("big.txt")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n File too large, you can not view entire file")));
    // Drops the last line, which is the notice. The remaining text must run past ViewerTextLimit
    // by fewer than 200 characters.
    const QString shown = text.section(QLatin1Char('\n'), 0, -2);
    EXPECT_GT(shown.size(), ViewerTextLimit);
    EXPECT_LT(shown.size(), ViewerTextLimit + 200);
    EXPECT_TRUE(shown.startsWith(QString(99, QLatin1Char('a')) + QLatin1Char('\n') + QString(99, QLatin1Char('b'))));
}

// 0xD8 becomes Ø and 0x80 the euro sign; the euro is where Windows-1252 differs from Latin-1. A
// last line without an end gains "\n". An empty file gives empty text but still counts as opened.
TEST_F(ViewText, ReadsTheFileAsWindows1252LineByLine)
{
    struct Case {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"G3ABC \xd8 59\r\nline 2\r\n", QStringLiteral("G3ABC \u00d8 59\nline 2\n")},
        {"no line end", QStringLiteral("no line end\n")},
        {"\x80 euro\n", QStringLiteral("\u20ac euro\n")},
        {"", QString()},
    };
    for (const Case& c : cases) {
        folder_.write(QStringLiteral("t.txt"), c.bytes);
        bool opened = false;
        EXPECT_EQ(viewerText(folder_.file(QStringLiteral("t.txt")), &opened), c.shown) << c.bytes.constData();
        EXPECT_TRUE(opened);
    }
}

TEST_F(ViewText, AMissingFileShowsAnEmptyViewerWithItsPath)
{
    const QString path = folder_.file(QStringLiteral("nothere.txt"));
    ViewTextWindow viewer;
    viewer.Loadfile(path);
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Viewing: ") + path);
    EXPECT_TRUE(viewer.text().isEmpty());
    EXPECT_EQ(viewer.objectName(), QStringLiteral("frmViewText"));
}

// Sizes are in twips. Both 0 by 0 and 400 by 499 fall back to 9000 by 9000, while 6000 by 3000 is
// kept.
TEST_F(ViewText, SizeZeroGivesTheViewersOwnSizeElseTheCallers)
{
    ViewTextWindow own(nullptr, 0, 0);
    EXPECT_EQ(own.size(), QSize(Twips::toPixels(9000), Twips::toPixels(9000)));
    ViewTextWindow small(nullptr, 400, 499);
    EXPECT_EQ(small.size(), QSize(Twips::toPixels(9000), Twips::toPixels(9000)));
    ViewTextWindow given(nullptr, 6000, 3000);
    EXPECT_EQ(given.size(), QSize(Twips::toPixels(6000), Twips::toPixels(3000)));
}

TEST_F(ViewText, ShowTextViewerOpensTheInstalledViewerModally)
{
    folder_.write(QStringLiteral("Errorlog.txt"), "1.0 01/02/24 10:00:00 Sub_X 3022 duplicate\r\n");
    const QString path = folder_.file(QStringLiteral("Errorlog.txt"));
    // With no opener set, showTextViewer returns false and shows nothing.
    setTextViewerOpener({});
    EXPECT_FALSE(showTextViewer(path, nullptr, true));
    installTextViewer();
    QString seen;
    QString title;
    // The zero-delay timer fires inside the modal loop, reads the window's title and text, then
    // presses Escape so showTextViewer can return.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        title = modal->windowTitle();
        seen = modal->findChild<QPlainTextEdit*>(QStringLiteral("txtView"))->toPlainText();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_TRUE(showTextViewer(path, nullptr, true));
    EXPECT_EQ(title, QStringLiteral("Viewing: ") + path);
    // The file's CRLF comes back as "\n", and ViewerFileName afterwards holds the shown path.
    EXPECT_EQ(seen, QStringLiteral("1.0 01/02/24 10:00:00 Sub_X 3022 duplicate\n"));
    EXPECT_EQ(ViewerFileName(), path);
}

} // namespace
} // namespace qv

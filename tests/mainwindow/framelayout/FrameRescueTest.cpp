// A frame left off the screen at the last shut-down (the second monitor taken
// away): on one monitor the start brings it and its windows back; with two it
// stays where the operator put it.
#include "../../app/ProgramFixture.h"

#include "platform/Twips.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>

using namespace qv;

namespace {
class FrameRescue : public test::ProgramTest {};
} // namespace

TEST_F(FrameRescue, AFrameFarLeftComesBackOnOneMonitorAndStaysWithTwo)
{
    const int monitors = int(QGuiApplication::screens().size());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(firstStart());
    EXPECT_TRUE(frame_->isMaximized());   // the first start takes the screen
    quit();
    editSetting(QStringLiteral("appWindow"), QStringLiteral("0"));
    editSetting(QStringLiteral("appLeft"), QStringLiteral("-5000"));

    prompter_->clear();
    ASSERT_TRUE(start());
    EXPECT_FALSE(frame_->isMaximized());
    if (monitors == 1) {
        EXPECT_EQ(frame_->frameGeometry().topLeft(), screen.topLeft());
        EXPECT_EQ(frame_->frameGeometry().width(), screen.width());
        // The entry window stands at the client area's corner again, in sight.
        QWidget* entry = form()->parentWidget();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->pos(), QPoint(0, 0));
        EXPECT_TRUE(frame_->findChild<QMdiArea*>()->viewport()->rect().contains(entry->geometry().center()));
    } else {
        EXPECT_EQ(frame_->frameGeometry().x(), Twips::toPixels(-5000));
    }
    quit();
    const QByteArray ini = folder_.read(QStringLiteral("Quorvane.ini"));
    const QRegularExpression left(QStringLiteral("appLeft=(-?[0-9]+)"));
    const auto m = left.match(QString::fromLatin1(ini));
    ASSERT_TRUE(m.hasMatch()) << ini.constData();
    // Stored in twips from whole pixels: within one pixel (15 twips) of the place.
    EXPECT_NEAR(m.captured(1).toInt(), monitors == 1 ? 0 : -5000, 15);
    EXPECT_TRUE(ini.contains("appWindow=0"));
}

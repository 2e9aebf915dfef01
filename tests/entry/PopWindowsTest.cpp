/*
 * Drives the entry program's small pop-up windows as real widgets: the look-up window with its
 * design texts, the warning and beacon windows that size themselves to their text, and the
 * duplicate question whose answer is kept in DuplicateAllowed. Windows that delete themselves on
 * closing are watched through QPointer. Posted deferred deletes are flushed before checking that
 * the pointer has gone null. Modal windows are answered by a zero-delay timer that fires only once
 * exec's own event loop is running.
 */
#include "entry/popups/PopWindows.h"

#include "platform/Twips.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Converts design units in twips to pixels, so the expected sizes below are written in the
// design's own units.
int px(double twips) { return Twips::toPixels(twips); }

// Presses a button of the modal window that comes up next, once it is up.
void pressInNextModal(const QString& button)
{
    // A zero-delay timer fires inside the modal window's event loop, after it has become the
    // active modal widget. The ASSERTs here only leave the lambda.
    QTimer::singleShot(0, [button] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        auto* b = modal->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    });
}

TEST(PopUpWindow, ShowsTheDesignTextsAndClosesOnAClick)
{
    QWidget owner;
    owner.show();
    // The QPointer turns null once the window deletes itself.
    QPointer<PopUpWindow> w = PopUpWindow::create(&owner);
    EXPECT_EQ(w->label(QStringLiteral("lblCountry"))->text(), QStringLiteral("Country:"));
    EXPECT_EQ(w->label(QStringLiteral("lblDistMls"))->text(), QStringLiteral("Distance Miles:"));
    for (const char* name : {"dataCountry", "dataContinent", "dataCapital", "dataStatus", "dataCQZ", "dataITUZ",
                             "dataInfo", "dataKM", "dataMiles", "dataQTF"})
        EXPECT_EQ(w->label(QString::fromLatin1(name))->text(), QStringLiteral("-")) << name;
    EXPECT_EQ(w->label(QStringLiteral("lblInfo"))->text(), QString());
    w->setText(QStringLiteral("dataCountry"), QStringLiteral("Canada"));
    w->popUp();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->label(QStringLiteral("dataCountry"))->text(), QStringLiteral("Canada"));
    QTest::mouseClick(w->label(QStringLiteral("lblCont")), Qt::LeftButton);
    QTest::mouseClick(w, Qt::LeftButton);
    // The window removes itself with a deferred delete. Sending the posted DeferredDelete events
    // runs it now instead of at some later loop pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST(PopUpWindow, ClosesWhenAnotherWindowIsActivated)
{
    QWidget other;
    other.show();
    QPointer<PopUpWindow> w = PopUpWindow::create(nullptr);
    w->popUp();
    // Waiting for activation first makes the later activation of other a real loss of activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // The next look-up starts from the design texts again.
    PopUpWindow* fresh = PopUpWindow::create(nullptr);
    EXPECT_EQ(fresh->label(QStringLiteral("dataCountry"))->text(), QStringLiteral("-"));
    delete fresh;
}

TEST(WarningWindow, SizesItselfByTheLengthOfTheText)
{
    QPointer<WarningWindow> w = new WarningWindow;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Warning"));
    EXPECT_EQ(w->lblWarning()->text(), QStringLiteral("Label1"));
    // A 200 character warning gives a 1000 twip label, a 2500 twip window and the button at 1500
    // twips.
    w->setWarning(QString(200, QLatin1Char('w')));
    EXPECT_EQ(w->lblWarning()->height(), px(1000));
    EXPECT_EQ(w->height(), px(2500));
    EXPECT_EQ(w->Command1()->y(), px(1500));
    w->show();
    QTest::mouseClick(w->Command1(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST(PopBeaconsWindow, FitsTheTextAndClosesOnLosingActivation)
{
    QWidget other;
    other.show();
    auto* w = new PopBeaconsWindow;
    QPointer<PopBeaconsWindow> alive(w);
    w->setBeaconText(QStringLiteral("short"));
    const int oneLine = w->height();
    // The window is always the text box plus 750 twips high and plus 900 twips wide, here with one
    // line of text.
    EXPECT_EQ(oneLine, w->txtBeaconData()->height() + px(750));
    w->setBeaconText(QString(QStringLiteral("beacon text ")).repeated(40));
    EXPECT_GT(w->txtBeaconData()->height(), oneLine - px(750));
    EXPECT_EQ(w->height(), w->txtBeaconData()->height() + px(750));
    EXPECT_EQ(w->width(), w->txtBeaconData()->width() + px(900));
    w->show();
    // Even after a resize to 50 pixels and an event pass, the width returns to box plus 900 twips.
    w->resize(50, w->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(w->width(), w->txtBeaconData()->width() + px(900));
    // Each step goes with the window it touches: the window closes at the
    // first step that takes its activation, and what is left of the steps
    // must not reach a window gone with this test.
    QTimer::singleShot(0, &other, [&other] { other.activateWindow(); });
    QTimer::singleShot(50, w, [w] { w->activateWindow(); });
    QTimer::singleShot(200, &other, [&other] { other.activateWindow(); });
    QTimer::singleShot(3000, w, [w] { w->reject(); });   // only if the activation never moved
    QElapsedTimer t;
    t.start();
    w->exec();
    // Closing in under 2500 ms shows that the activation closed the window, not the 3000 ms
    // reject.
    EXPECT_LT(t.elapsed(), 2500);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST(DuplicatePop, AnswersYesNoAndCloseBox)
{
    struct Case {
        const char* press;   // nullptr: the window's close box
        bool allowed;
    } const cases[] = {{"Command1", true}, {"Command2", false}, {"Command1", true}, {nullptr, false}};
    for (const Case& c : cases) {
        if (c.press) {
            pressInNextModal(QString::fromLatin1(c.press));
        } else {
            QTimer::singleShot(0, [] {
                QWidget* modal = QApplication::activeModalWidget();
                ASSERT_NE(modal, nullptr);
                // The title confirms that the modal window being closed is the duplicate question.
                EXPECT_EQ(modal->windowTitle(), QStringLiteral("DUPLICATE - ALLOW?"));
                modal->close();
            });
        }
        EXPECT_EQ(askDuplicateAllowed(nullptr), c.allowed) << (c.press ? c.press : "close box");
        // The answer is both returned and kept in DuplicateAllowed.
        EXPECT_EQ(DuplicateAllowed(), c.allowed);
    }
}

TEST(DuplicatePop, LoadingClearsTheLastAnswer)
{
    // Set before construction, so the check below shows that building the window clears it.
    DuplicateAllowed() = true;
    DuplicatePopWindow w;
    EXPECT_FALSE(DuplicateAllowed());
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("Command1"))->text(), QStringLiteral("YES"));
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("Command2"))->text(), QStringLiteral("NO"));
}

TEST(DuplicatePop, OpensWideEnoughForItsWholeCaption)
{
    DuplicatePopWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The title bar's font is often bold and larger than the window's; its
    // buttons take about 120 pixels.
    QFont title = w.font();
    title.setBold(true);
    // Estimates the title bar font as bold and 10% larger. The caption's width in it plus 100
    // pixels must fit in the window.
    title.setPointSizeF(title.pointSizeF() * 1.1);
    EXPECT_GE(w.width(), QFontMetrics(title).horizontalAdvance(w.windowTitle()) + 100) << w.width();
    w.close();
}

} // namespace
} // namespace qv

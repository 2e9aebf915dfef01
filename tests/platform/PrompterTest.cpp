// The prompter's dialogs stand over the active window; that window may go
// while one is open (the program ends under it). The dialog goes with it, and
// the question returns as cancelled, once.
#include "platform/Prompter.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace qv {
namespace {

struct OpenQuestion {
    const char* name;
    std::function<bool(Prompter&)> ask;   // true when it came back as cancelled
};

TEST(DialogPrompter, AQuestionWhoseWindowGoesWhileItIsOpenReturnsCancelled)
{
    const OpenQuestion questions[] = {
        {"a message box",
         [](Prompter& p) {
             return p.message(QStringLiteral("QSO NOT SAVED"), QStringLiteral("QSO NOT SAVED"), QMessageBox::Ok,
                              QMessageBox::Warning) != QMessageBox::Ok;
         }},
        {"an input box",
         [](Prompter& p) {
             bool ok = true;
             p.input(QStringLiteral("Add Callsign"), QStringLiteral("DX Hunter"), QString(), &ok);
             return !ok;
         }},
        {"a save-file dialog",
         [](Prompter& p) {
             return p.saveFile(QStringLiteral("Save Picture"), QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("bmp"),
                               QStringLiteral("/tmp/picture.bmp"))
                 .isEmpty();
         }},
    };
    DialogPrompter prompter;
    for (const OpenQuestion& q : questions) {
        SCOPED_TRACE(q.name);
        auto* window = new QWidget;
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 20000));
        QPointer<QWidget> under(window);
        bool shown = false;
        // Once the question is on the screen, the window under it goes.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !under)
                return;
            shown = modal->parentWidget() == under.data();
            delete under.data();
        });
        watch.start(20);
        EXPECT_TRUE(q.ask(prompter));
        watch.stop();
        EXPECT_TRUE(shown) << "the question did not stand over the active window";
        EXPECT_TRUE(under.isNull());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

} // namespace
} // namespace qv

#pragma once
// Driving the QSL card designer of the running program as an operator does:
// the modal dialogs it opens answered in turn, the Toolbox's buttons clicked,
// the card's labels found, and the printed card read back with poppler's tools.
#include "mainwindow/LogMdi.h"
#include "support/program/ChooseMenu.h"
#include "support/program/TitleBar.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QtEndian>

#include <deque>
#include <functional>

#include <gtest/gtest.h>

namespace qv::test::cards {

// Answers the modal dialogs the program opens, one handler each, in order;
// a dialog without a handler left is cancelled with Escape.
class ModalAnswers {
public:
    ModalAnswers()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == last_)
                return;
            last_ = modal;
            seen_ << modal->windowTitle();
            if (handlers_.empty()) {
                QTest::keyClick(modal, Qt::Key_Escape);
                return;
            }
            auto handler = std::move(handlers_.front());
            handlers_.pop_front();
            handler(modal);
        });
        timer_.start();
    }
    void then(std::function<void(QWidget*)> handler) { handlers_.push_back(std::move(handler)); }
    // The file dialog, showing the file's folder, takes its name as the
    // operator types it, then Enter.
    void typeFile(const QString& path)
    {
        then([path](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            const QFileInfo file(path);
            EXPECT_EQ(QFileInfo(files->directory().absolutePath()).canonicalFilePath(),
                      QFileInfo(file.absolutePath()).canonicalFilePath());
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            QTest::keyClick(name, Qt::Key_End);
            QTest::keyClick(name, Qt::Key_Home, Qt::ShiftModifier);
            QTest::keyClicks(name, file.fileName());
            QTest::keyClick(name, Qt::Key_Return);
        });
    }
    void escape()
    {
        then([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    }
    bool done() const { return handlers_.empty(); }
    QStringList seen() const { return seen_; }

private:
    QTimer timer_;
    std::deque<std::function<void(QWidget*)>> handlers_;
    QPointer<QWidget> last_;
    QStringList seen_;
};

inline QWidget* childWindow(LogMdi& frame, const char* name)
{
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String(name) && sub->isVisible())
            return sub->widget();
    return nullptr;
}

// A click on the close button in the title bar of the window's MDI frame.
inline void clickTitleClose(QWidget* window) { clickMdiCloseButton(window); }

// A click on one button of a message box.
inline void clickMessageButton(QWidget* dialog, QMessageBox::StandardButton which)
{
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr);
    QAbstractButton* b = box->button(which);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

inline void clickTool(QWidget* toolbox, int n)
{
    auto* bar = toolbox->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    QAction* a = toolbox->findChild<QAction*>(QStringLiteral("Toolbar1_Button") + QString::number(n));
    ASSERT_NE(a, nullptr) << n;
    ASSERT_TRUE(a->isEnabled()) << "Toolbox button " << n;
    QWidget* b = bar->widgetForAction(a);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

inline QLabel* cardLabel(QWidget* card, int n)
{
    return card->findChild<QLabel*>(QStringLiteral("LabelBox_") + QString::number(n));
}

inline qint16 fileI16(const QByteArray& b, int at) { return qFromLittleEndian<qint16>(b.constData() + at); }
inline qint32 fileI32(const QByteArray& b, int at) { return qFromLittleEndian<qint32>(b.constData() + at); }

inline QString cardPdfInfo(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct PdfWord {
    QString text;
    double xMin, yMin;
    double xMax = 0, yMax = 0;
};

inline QList<PdfWord> cardPdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> out;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out << PdfWord{m.captured(5).replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">")),
                       m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()};
    }
    return out;
}

inline QSizeF cardPdfPageMillimetres(const QString& pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(cardPdfInfo(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72) : QSizeF();
}

inline constexpr double kPtPerTwip = 72.0 / 1440.0;

// The designer opened from Tools, the open dialog of a first start cancelled.
inline void openDesigner(LogMdi& frame, ModalAnswers& modals, QWidget** card, QWidget** toolbox)
{
    modals.escape();
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(frame, "mnuToolsCarddesigner"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return modals.done(); }, 5000));
    *card = childWindow(frame, "frmCardDesign");
    *toolbox = childWindow(frame, "frmToolbox");
    ASSERT_NE(*card, nullptr);
    ASSERT_NE(*toolbox, nullptr);
    // Nothing opened: only a new design can be started.
    EXPECT_TRUE((*toolbox)->findChild<QAction*>(QStringLiteral("Toolbar1_Button1"))->isEnabled());
    EXPECT_FALSE((*toolbox)->findChild<QAction*>(QStringLiteral("Toolbar1_Button7"))->isEnabled());
}

// A design made in the designer (a new card with the standard texts beside
// the data), saved as the file and opened again, so the program remembers it
// for the instant card; the designer closed.
inline void rememberDesign(LogMdi& frame, ModalAnswers& modals, const QString& path)
{
    QWidget* card = nullptr;
    QWidget* toolbox = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDesigner(frame, modals, &card, &toolbox));
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 1));
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 2));
    modals.typeFile(path);
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 5000));
    modals.typeFile(path);
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 6));
    ASSERT_TRUE(QTest::qWaitFor([&] { return modals.done(); }, 5000));
    qobject_cast<QMdiSubWindow*>(card->parentWidget())->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return childWindow(frame, "frmCardDesign") == nullptr; }, 5000));
}

// The frame's QSL card button (toolbar button 8): the instant card of the
// entry window's QSO.
inline QWidget* showInstantCard(LogMdi& frame)
{
    auto* bar = frame.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    QAction* button8 = frame.entryAction(QStringLiteral("Toolbar1_Button8"));
    if (!bar || !button8 || !button8->isEnabled())
        return nullptr;
    QWidget* b = bar->widgetForAction(button8);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    return childWindow(frame, "frmCardDesign");
}

} // namespace qv::test::cards

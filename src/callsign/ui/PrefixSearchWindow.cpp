/*
 * Builds the call tester window and passes its callsign and date boxes to CallTester::getresult,
 * showing the returned text in the read-only box below. There are five ways to run a test: the
 * TEST button, Return in the callsign box, the six year buttons, the now button and a double click
 * in the callsign box. All of them end in getresult, and the ones that pick a date first write the
 * date box through setDateAndTest. The owner may set the entryFields and openHelp hooks, and each
 * is checked before use.
 */
#include "callsign/ui/PrefixSearchWindow.h"

#include "callsign/CallTester.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

PrefixSearchWindow::PrefixSearchWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PrefixSearch"));
    setWindowTitle(QStringLiteral("CALL TESTER Utility"));
    // The window deletes itself when closed, so a pointer returned by open must not be used after
    // the user closes it.
    setAttribute(Qt::WA_DeleteOnClose);

    text2_ = new QLineEdit(CallTester::sampleCallsign(), this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text3_ = new QLineEdit(CallTester::initialDate(), this);
    text3_->setObjectName(QStringLiteral("Text3"));
    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    auto* test = new QPushButton(QStringLiteral("TEST"), this);
    test->setObjectName(QStringLiteral("Command2"));
    auto* now = new QPushButton(QStringLiteral("now"), this);
    now->setObjectName(QStringLiteral("Command5"));

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Call:"), this), 0, 0);
    form->addWidget(text2_, 0, 1);
    form->addWidget(test, 0, 2);
    form->addWidget(new QLabel(QStringLiteral("Date:"), this), 1, 0);
    form->addWidget(text3_, 1, 1);
    form->addWidget(now, 1, 2);
    auto* years = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(CallTester::yearButtonCaption(i), this);
        b->setObjectName(QStringLiteral("command1_%1").arg(i));
        b->setProperty("index", i);
        // Each button captures its own index, so button i sets the date CallTester gives for i and
        // tests at once.
        connect(b, &QPushButton::clicked, this, [this, i] { setDateAndTest(CallTester::yearButtonDate(i)); });
        years->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(years);
    layout->addWidget(text1_, 1);

    // Typed letters become upper case.
    connect(text2_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end, so the position is restored after upper-casing;
        // setText does not emit textEdited, so this does not run again.
        const int pos = text2_->cursorPosition();
        text2_->setText(t.toUpper());
        text2_->setCursorPosition(pos);
    });
    connect(text2_, &QLineEdit::returnPressed, this, &PrefixSearchWindow::getresult);
    connect(test, &QPushButton::clicked, this, &PrefixSearchWindow::getresult);
    connect(now, &QPushButton::clicked, this, [this] {
        setDateAndTest(Clock::nowUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    });
    text2_->installEventFilter(this);
}

PrefixSearchWindow* PrefixSearchWindow::open(QWidget* parent)
{
    if (!QFileInfo::exists(ProgramFolder::path(QStringLiteral("Data/cty.xml"))))
        return nullptr;
    auto* w = new PrefixSearchWindow(parent);
    w->show();
    return w;
}

void PrefixSearchWindow::getresult()
{
    const CallTester::Result r = CallTester::getresult(text2_->text(), text3_->text());
    // An empty callsign leaves the date box as typed; otherwise it takes the date text the
    // resolver returned.
    if (!text2_->text().isEmpty())
        text3_->setText(r.dateText);
    text1_->setPlainText(r.text);
}

void PrefixSearchWindow::setDateAndTest(const QString& text)
{
    text3_->setText(text);
    getresult();
}

void PrefixSearchWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // F1 is accepted even when no help hook is set, so it never reaches the base class.
        if (openHelp)
            openHelp();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PrefixSearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text2_ && event->type() == QEvent::MouseButtonDblClick && entryFields) {
        const EntryFields f = entryFields();
        // The start time is padded to four digits and cut to four: "930" becomes "0930" and is
        // written as 09:30:00, and an empty time gives 00:00:00.
        QString hhmm = f.startTime.trimmed().rightJustified(4, QLatin1Char('0')).left(4);
        text2_->setText(f.callsign);
        text3_->setText(f.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + hhmm.left(2)
                        + QLatin1Char(':') + hhmm.mid(2, 2) + QStringLiteral(":00"));
        getresult();
        // Returning true consumes the double click, so the line edit does not also select a word.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qv

/*
 * Finds who handles a callsign's QSL cards and shows the answer. The answer comes from the log's
 * manager table through QuickCheckManager, or from the GoWin list through GoFindFull, as the
 * Services source chooses. Command1_Click runs the search and leaves lookupTag_ set for
 * Command2_Click, which passes it to the callbook. The event filter gives the callsign box prompt
 * clearing, uppercase typing, Enter-to-search and double-click filling, and lets a double click on
 * the answer copy it. Closing saves the window's place and then emits unloaded.
 */
#include "qsl/ui/ManagerLookupWindow.h"

#include "qsl/databases/GoWinList.h"
#include "qsl/databases/ManagerCheck.h"

#include "convert/SystemHelp.h"
#include "entry/EntryContext.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {
// Shown in the callsign box until the operator clicks, types or searches.
const QString kPrompt = QStringLiteral("ENTER CALLSIGN");
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

// A manager that was not found gives one fixed line. Otherwise the text is: the header, the
// manager if there is one, the update date as day/month/year (or blank), an empty line, then the
// address with each comma starting a new line. For example, "1 Road,Town" becomes two lines.
QString managerAnswerText(const ManagerInfo& info)
{
    if (!info.found)
        return QStringLiteral("QSL Manager Not Found");
    QString t = QStringLiteral("QSL Manager for ") + info.callsign + kCrLf;
    if (!info.manager.isEmpty())
        t += info.manager + kCrLf;
    t += QStringLiteral("Updated:") + (info.updated.isValid() ? info.updated.toString(QStringLiteral("dd/MM/yyyy")) : QString())
        + kCrLf + kCrLf;
    t += QString(info.address).replace(QLatin1Char(','), kCrLf);
    return t;
}

ManagerLookupWindow::ManagerLookupWindow(Services services, QWidget* parent) : QWidget(parent), s_(std::move(services))
{
    setObjectName(QStringLiteral("frmManagerlookup"));
    setWindowTitle(QStringLiteral("QSL Manager Look Up"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The starting size is given in twips and turned into pixels.
    resize(Twips::toPixels(5800), Twips::toPixels(3400));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    text1_ = new QLineEdit(kPrompt, this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->installEventFilter(this);
    search_ = new QPushButton(QStringLiteral("&Search"), this);
    search_->setObjectName(QStringLiteral("Command1"));
    lookup_ = new QPushButton(QStringLiteral("&Lookup"), this);
    lookup_->setObjectName(QStringLiteral("Command2"));
    // Lookup stays off until a search leaves a tag for it.
    lookup_->setEnabled(false);
    top->addWidget(text1_, 1);
    top->addWidget(search_);
    top->addWidget(lookup_);
    layout->addLayout(top);
    text2_ = new QPlainTextEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setReadOnly(true);
    // The output's mouse events arrive at its viewport, so the viewport is what gets filtered for
    // the copy double click.
    text2_->viewport()->installEventFilter(this);
    layout->addWidget(text2_, 1);
    connect(search_, &QPushButton::clicked, this, &ManagerLookupWindow::Command1_Click);
    connect(lookup_, &QPushButton::clicked, this, &ManagerLookupWindow::Command2_Click);
    takeSource();
    const QString call = s_.entryCallsign ? s_.entryCallsign() : QString();
    if (!call.isEmpty())
        text1_->setText(call);
}

void ManagerLookupWindow::takeSource()
{
    // An unset source service counts as source 0.
    const int source = s_.source ? s_.source() : 0;
    helpPage_ = QStringLiteral("hlp_callbook_overview.aspx");
    // HelpPage is first set to the general page and is replaced only for source 1, so any other
    // source keeps the general page.
    logContext().HelpPage = helpPage_;
    if (source == 1) {
        setWindowTitle(QStringLiteral("QSL Manager lookup - GOWIN"));
        helpPage_ = QStringLiteral("hlp_callbook_golist.aspx");
        logContext().HelpPage = helpPage_;
    } else {
        setWindowTitle(QStringLiteral("QSL Manager lookup - User"));
    }
}

void ManagerLookupWindow::gofinduserManager(const QString& callsign)
{
    text2_->setPlainText(managerAnswerText(QuickCheckManager(callsign)));
}

void ManagerLookupWindow::parseGowin(const QString& answer)
{
    // Everything up to the first CRLF is dropped. Example: "hdr\r\nW1AW  direct\r\n" gives entry
    // "W1AW  direct\r\n", first line "W1AW  direct", a blank at 4, and manager "W1AW".
    const int br = int(answer.indexOf(kCrLf));
    const QString entry = br >= 0 ? answer.mid(br + 2) : QString();
    text2_->setPlainText(QStringLiteral("QSL Manager for: ") + text1_->text() + kCrLf + entry);
    const int br2 = int(entry.indexOf(kCrLf));
    const QString first = (br2 >= 0 ? entry.left(br2) : entry).trimmed();
    const int blank = int(first.indexOf(QLatin1Char(' ')));
    // A first line with no blank counts whole only when the entry has a CRLF. Otherwise, and also
    // when the answer had no CRLF at all, the manager stays empty and the tag falls back to the
    // typed callsign.
    QString manager;
    if (blank >= 0)
        manager = first.left(blank).trimmed();
    else if (br2 >= 0)
        manager = first;
    lookup_->setEnabled(true);
    lookupTag_ = manager.isEmpty() ? text1_->text() : manager;
}

void ManagerLookupWindow::Command1_Click()
{
    text2_->clear();
    if (text1_->text() == kPrompt)
        text1_->clear();
    const QString entryCall = s_.entryCallsign ? s_.entryCallsign() : QString();
    // An empty box with an entry callsign available only gets filled; a second click then searches
    // it.
    if (text1_->text().isEmpty() && !entryCall.isEmpty()) {
        text1_->setText(entryCall);
        return;
    }
    if (text1_->text().isEmpty())
        return;
    if ((s_.source ? s_.source() : 0) == 0) {
        gofinduserManager(text1_->text());
    } else {
        QString answer;
        const int r = GoFindFull(text1_->text(), answer);
        // Codes 1 to 99 mean an entry was found, and the answer is cut to GoAnswerSize before
        // parsing. Code 0 still enables Lookup with the typed callsign. Codes other than those
        // handled here leave the output empty.
        if (r >= 1 && r <= 99) {
            parseGowin(answer.left(GoAnswerSize));
        } else if (r == 0) {
            text2_->setPlainText(QStringLiteral("Manager for: ") + text1_->text() + QStringLiteral(" Not Found"));
            lookupTag_ = text1_->text();
            lookup_->setEnabled(true);
        } else if (r == 301) {
            text2_->setPlainText(QStringLiteral("GO*.REC file not valid"));
        } else if (r == 302) {
            text2_->setPlainText(QStringLiteral("GO*.OVL file not found or corrupt"));
        }
    }
    if (lookup_->isEnabled())
        lookup_->setFocus();
}

void ManagerLookupWindow::Command2_Click()
{
    // Nothing happens without a callbook service or a tag.
    if (s_.callbookLookup && !lookupTag_.isEmpty())
        s_.callbookLookup(lookupTag_);
}

bool ManagerLookupWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text1_) {
        // The click that clears the prompt is not consumed, so the line edit still places the
        // caret.
        if (event->type() == QEvent::MouseButtonPress && text1_->text() == kPrompt) {
            text1_->clear();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            const QString call = s_.entryCallsign ? s_.entryCallsign() : QString();
            if (!call.isEmpty())
                text1_->setText(call);
            // Consumed even when there is no entry callsign, so the line edit's own double-click
            // handling never runs.
            return true;
        } else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                Command1_Click();
                return true;
            }
            if (text1_->text() == kPrompt)
                text1_->clear();
            text2_->clear();
            const QString t = k->text();
            // A lowercase character is sent again in uppercase form. That event passes this filter
            // once more, is no longer lowercase, and so reaches the line edit.
            if (t.size() == 1 && t.at(0).isLower()) {
                QKeyEvent upper(QEvent::KeyPress, k->key(), k->modifiers(), t.toUpper());
                QApplication::sendEvent(text1_, &upper);
                return true;
            }
        }
    } else if (watched == text2_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Double-clicking the answer copies all of it.
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(text2_->toPlainText());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ManagerLookupWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens help only for the GoWin source; for any other source the key goes on to QWidget.
    if (event->key() == Qt::Key_F1 && (s_.source ? s_.source() : 0) == 1) {
        getHelp(helpPage_);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ManagerLookupWindow::closeEvent(QCloseEvent* event)
{
    // Inside an MDI area the sub-window is the frame whose place counts.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : this;
    // A minimized or maximized window leaves the stored place untouched. Positions are saved in
    // twips, rounded.
    if (!frame->isMinimized() && !frame->isMaximized()) {
        SetINIValue(QString::number(qRound(Twips::fromPixels(frame->x()))), QStringLiteral("ManWindowPosLeft"),
                    QStringLiteral("WINDOWPOSITION"), QString());
        SetINIValue(QString::number(qRound(Twips::fromPixels(frame->y()))), QStringLiteral("ManWindowPosTop"),
                    QStringLiteral("WINDOWPOSITION"), QString());
    }
    // unloaded goes out before the base close handling runs.
    Q_EMIT unloaded();
    QWidget::closeEvent(event);
}

} // namespace qv

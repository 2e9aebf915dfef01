/*
 * Implements the three prompters and the switch between them. One DialogPrompter is built on first
 * use and kept for the whole run. current() holds the prompter that instance() returns; it starts
 * as that dialog prompter, and install() swaps it. DialogPrompter opens Qt dialogs over the active
 * window. ScriptedPrompter answers from queues a test fills and records what it was shown.
 * UnattendedPrompter shows nothing and reports each question, with the answer it chose, to its
 * callback. The base class's colour and save-file dialogs are Qt's own, and DialogPrompter keeps
 * them.
 */
#include "platform/Prompter.h"

#include "platform/MessageBoxFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QPointer>

#include <utility>

namespace qv {

namespace {
// The dialogs live as long as the program: a prompter installed while a
// dialog is open (the program ending on a signal) never takes away the object
// whose question is still on the stack.
const std::shared_ptr<Prompter>& dialogs()
{
    static const std::shared_ptr<Prompter> d = std::make_shared<DialogPrompter>();
    return d;
}

std::shared_ptr<Prompter>& current()
{
    // Set from dialogs() on the first call, so instance() works before any install().
    static std::shared_ptr<Prompter> p = dialogs();
    return p;
}

// A dialog is parented to the active window so that it stands over it; that
// window may go while the dialog is open (the program ends), and the dialog
// with it. Deleted here only when it is still there.
template <typename Dialog>
void deleteIfLeft(const QPointer<Dialog>& dialog)
{
    // The QPointer turns null when the dialog went with its parent during exec(); the delete then
    // acts on nullptr and does nothing.
    delete dialog.data();
}

} // namespace

Prompter& Prompter::instance() { return *current(); }

std::shared_ptr<Prompter> Prompter::install(std::shared_ptr<Prompter> prompter)
{
    // The old prompter is returned so a caller can put it back later with another install() call.
    // A null argument falls back to the shared dialogs.
    return std::exchange(current(), prompter ? std::move(prompter) : dialogs());
}

QColor Prompter::chooseColour(const QColor& initial, const QString& title)
{
    // getColor returns an invalid colour on Cancel, which is what the base-class contract asks
    // for.
    return QColorDialog::getColor(initial, QApplication::activeWindow(), title);
}

QString Prompter::saveFile(const QString& title, const QString& filter, const QString& defaultSuffix,
                          const QString& proposedPath)
{
    const QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), title, proposedPath, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(defaultSuffix);
    dialog->selectFile(proposedPath);
    const int result = dialog->exec();
    // The selection is read before the delete, and only while the dialog still exists.
    const QStringList chosen = dialog ? dialog->selectedFiles() : QStringList();
    deleteIfLeft(dialog);
    // Cancel, or an accept with nothing selected, gives an empty string.
    return result == QDialog::Accepted && !chosen.isEmpty() ? chosen.constFirst() : QString();
}

QString ScriptedPrompter::saveFile(const QString& title, const QString&, const QString&, const QString&)
{
    // Recorded with the title as both text and title, even when no answer is scripted.
    shown_.push_back({title, title, true});
    if (saveFiles_.empty())
        return QString();
    // A nullopt entry stands for Cancel and comes back as an empty string.
    const std::optional<QString> path = saveFiles_.front();
    saveFiles_.pop_front();
    return path.value_or(QString());
}

QColor ScriptedPrompter::chooseColour(const QColor&, const QString&)
{
    if (colours_.empty())
        return QColor();
    const QColor c = colours_.front();
    colours_.pop_front();
    return c;
}

QMessageBox::StandardButton DialogPrompter::message(const QString& text, const QString& title,
    QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    const QPointer<QMessageBox> box = fittedMessageBox(text, title, buttons, icon, QApplication::activeWindow()).release();
    // For a box with standard buttons, exec() returns the StandardButton value of the button
    // pressed.
    const auto pressed = static_cast<QMessageBox::StandardButton>(box->exec());
    deleteIfLeft(box);
    return pressed;
}

void DialogPrompter::notice(const QString& text, const QString& title, QMessageBox::Icon icon)
{
    // Not exec'd: show() returns at once and WA_DeleteOnClose frees the box when it closes, so
    // nothing keeps the pointer.
    QMessageBox* box = fittedMessageBox(text, title, QMessageBox::Ok, icon, QApplication::activeWindow()).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Non-modal, so the other windows keep taking input while the box stands.
    box->setWindowModality(Qt::NonModal);
    // Never the keyboard's: neither the program nor the window manager gives
    // it the focus, so what the operator types stays with the window below.
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    // A click on OK also takes no keyboard focus.
    for (QAbstractButton* button : box->buttons())
        button->setFocusPolicy(Qt::NoFocus);
    box->show();
}

QString DialogPrompter::input(const QString& prompt, const QString& title, const QString& defaultText, bool* ok)
{
    bool accepted = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(),
        title.isEmpty() ? QApplication::applicationName() : title, prompt, QLineEdit::Normal, defaultText, &accepted);
    if (ok)
        *ok = accepted;
    // A cancelled box returns an empty string even if text was typed; only *ok tells an empty
    // accepted answer from a cancel.
    return accepted ? text : QString();
}

QString DialogPrompter::secretInput(const QString& prompt, const QString& title, bool* ok)
{
    bool accepted = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(),
        title.isEmpty() ? QApplication::applicationName() : title, prompt, QLineEdit::Password, QString(), &accepted);
    if (ok)
        *ok = accepted;
    return accepted ? text : QString();
}

QMessageBox::StandardButton ScriptedPrompter::message(const QString& text, const QString& title,
    QMessageBox::StandardButtons buttons, QMessageBox::Icon)
{
    shown_.push_back({text, title, false});
    // A scripted button is returned even when it is not among the buttons offered.
    if (!buttons_.empty()) {
        const auto b = buttons_.front();
        buttons_.pop_front();
        return b;
    }
    // Ok comes before Yes: Yes|No gives Yes. When neither is offered, Ok is returned anyway.
    for (auto b : {QMessageBox::Ok, QMessageBox::Yes})
        if (buttons.testFlag(b))
            return b;
    return QMessageBox::Ok;
}

QString ScriptedPrompter::input(const QString& prompt, const QString& title, const QString& defaultText, bool* ok)
{
    shown_.push_back({prompt, title, true});
    // With no answer left the box is cancelled: a script that ran out never
    // keeps a question coming back for ever.
    bool accepted = false;
    QString text;
    // An accepted answer is always the scripted text, never the default text.
    Q_UNUSED(defaultText);
    if (!inputs_.empty()) {
        // A nullopt entry is a scripted Cancel.
        accepted = inputs_.front().has_value();
        text = accepted ? *inputs_.front() : QString();
        inputs_.pop_front();
    }
    if (ok)
        *ok = accepted;
    return text;
}

QMessageBox::StandardButton UnattendedPrompter::message(const QString& text, const QString& title,
    QMessageBox::StandardButtons buttons, QMessageBox::Icon)
{
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    QString name = QStringLiteral("Ok");
    // Cancel is preferred over No, and Ok is used otherwise: Yes|No gives No, Ok|Cancel gives
    // Cancel, Yes alone gives Ok.
    if (buttons.testFlag(QMessageBox::Cancel)) {
        answer = QMessageBox::Cancel;
        name = QStringLiteral("Cancel");
    } else if (buttons.testFlag(QMessageBox::No)) {
        answer = QMessageBox::No;
        name = QStringLiteral("No");
    }
    // The callback may be empty; questions are then answered without being reported.
    if (told_)
        told_(title, text, name);
    return answer;
}

QString UnattendedPrompter::input(const QString& prompt, const QString& title, const QString&, bool* ok)
{
    if (ok)
        *ok = false;
    if (told_)
        told_(title, prompt, QStringLiteral("Cancel"));
    return QString();
}

QString UnattendedPrompter::secretInput(const QString& prompt, const QString& title, bool* ok)
{
    // Goes through input(), so it is reported and cancelled in the same way, with no default text.
    return input(prompt, title, QString(), ok);
}

QColor UnattendedPrompter::chooseColour(const QColor&, const QString& title)
{
    if (told_)
        told_(title, QStringLiteral("colour"), QStringLiteral("Cancel"));
    return QColor();
}

QString UnattendedPrompter::saveFile(const QString& title, const QString&, const QString&, const QString& proposedPath)
{
    // The proposed path is reported as the question, since it tells the log which file was
    // refused.
    if (told_)
        told_(title, proposedPath, QStringLiteral("Cancel"));
    return QString();
}

} // namespace qv

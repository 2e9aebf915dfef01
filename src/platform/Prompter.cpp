#include "platform/Prompter.h"

#include "platform/MessageBoxFit.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>

namespace qv {

namespace {
std::shared_ptr<Prompter>& current()
{
    static std::shared_ptr<Prompter> p = std::make_shared<DialogPrompter>();
    return p;
}

} // namespace

Prompter& Prompter::instance() { return *current(); }

void Prompter::install(std::shared_ptr<Prompter> prompter)
{
    current() = prompter ? std::move(prompter) : std::make_shared<DialogPrompter>();
}

QColor Prompter::chooseColour(const QColor& initial, const QString& title)
{
    return QColorDialog::getColor(initial, QApplication::activeWindow(), title);
}

QString Prompter::saveFile(const QString& title, const QString& filter, const QString& defaultSuffix,
                          const QString& proposedPath)
{
    QFileDialog dialog(QApplication::activeWindow(), title, proposedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(proposedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString ScriptedPrompter::saveFile(const QString& title, const QString&, const QString&, const QString&)
{
    shown_.push_back({title, title, true});
    if (saveFiles_.empty())
        return QString();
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
    const std::unique_ptr<QMessageBox> box = fittedMessageBox(text, title, buttons, icon, QApplication::activeWindow());
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

QString DialogPrompter::input(const QString& prompt, const QString& title, const QString& defaultText, bool* ok)
{
    bool accepted = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(),
        title.isEmpty() ? QApplication::applicationName() : title, prompt, QLineEdit::Normal, defaultText, &accepted);
    if (ok)
        *ok = accepted;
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
    if (!buttons_.empty()) {
        const auto b = buttons_.front();
        buttons_.pop_front();
        return b;
    }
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
    Q_UNUSED(defaultText);
    if (!inputs_.empty()) {
        accepted = inputs_.front().has_value();
        text = accepted ? *inputs_.front() : QString();
        inputs_.pop_front();
    }
    if (ok)
        *ok = accepted;
    return text;
}

} // namespace qv

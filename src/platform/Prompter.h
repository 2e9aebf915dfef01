#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qv {

// Every message box and input box of the program goes through the prompter, so
// that tests can script the operator's answers and read what was shown.
class Prompter {
public:
    virtual ~Prompter() = default;

    // A message box: buttons as QMessageBox standard buttons; returns the one pressed.
    virtual QMessageBox::StandardButton message(const QString& text, const QString& title = {},
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::Icon icon = QMessageBox::Information) = 0;
    // A notice about something already done that asks nothing (a register
    // that could not count a QSO just stored). The program shows it over its
    // window without taking the keyboard, so keys typed meanwhile (the next
    // call) go on to the box they were typed for; its OK button closes it.
    // Prompters without a screen take it as a message with an OK button.
    virtual void notice(const QString& text, const QString& title = {},
        QMessageBox::Icon icon = QMessageBox::Information)
    {
        message(text, title, QMessageBox::Ok, icon);
    }
    // An input box: returns the text typed, or an empty string when cancelled
    // (*ok tells the two apart).
    virtual QString input(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
        bool* ok = nullptr) = 0;
    // An input box for a password or key: what is typed is masked on screen.
    // Scripted prompters answer it like any input box.
    virtual QString secretInput(const QString& prompt, const QString& title = {}, bool* ok = nullptr)
    {
        return input(prompt, title, {}, ok);
    }

    // The colour dialog: the colour chosen, or an invalid colour when cancelled.
    virtual QColor chooseColour(const QColor& initial, const QString& title = {});

    // The save-file dialog: title, filter ("Bitmap (*.bmp)"), the extension
    // added to a name typed without one, and the proposed path. Returns the
    // path chosen, or an empty string when cancelled.
    virtual QString saveFile(const QString& title, const QString& filter, const QString& defaultSuffix,
                             const QString& proposedPath);

    static Prompter& instance();
    // Installs another prompter (tests; the program ending on a signal);
    // nullptr restores the dialogs. Returns the one installed before.
    static std::shared_ptr<Prompter> install(std::shared_ptr<Prompter> prompter);
};

// Qt dialogs: what the program uses.
class DialogPrompter : public Prompter {
public:
    QMessageBox::StandardButton message(const QString& text, const QString& title,
        QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) override;
    void notice(const QString& text, const QString& title, QMessageBox::Icon icon) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override;
    QString secretInput(const QString& prompt, const QString& title, bool* ok) override;
};

// Nobody is there to answer (the program ends on a signal): nothing is shown,
// a message gets the answer its Escape key gives (Cancel, else No, else Ok), an
// input box and a file or colour dialog are cancelled. Each question is handed
// to told with the answer it got, for the error log.
class UnattendedPrompter : public Prompter {
public:
    using Told = std::function<void(const QString& title, const QString& text, const QString& answer)>;
    explicit UnattendedPrompter(Told told) : told_(std::move(told)) {}

    QMessageBox::StandardButton message(const QString& text, const QString& title,
        QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override;
    QString secretInput(const QString& prompt, const QString& title, bool* ok) override;
    QColor chooseColour(const QColor& initial, const QString& title) override;
    QString saveFile(const QString& title, const QString& filter, const QString& defaultSuffix,
                     const QString& proposedPath) override;

private:
    Told told_;
};

// Scripted answers: answers are taken in order; when none is left a message
// gets its first button (Ok/Yes) and an input box is cancelled.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QString text;
        QString title;
        bool isInput = false;
    };
    void answer(QMessageBox::StandardButton b) { buttons_.push_back(b); }
    void answerInput(const QString& text) { inputs_.push_back(text); }
    // The operator presses Cancel on the next input box.
    void cancelInput() { inputs_.push_back(std::nullopt); }
    // The colour the operator picks in the next colour dialog (none left: Cancel).
    void answerColour(const QColor& c) { colours_.push_back(c); }
    // The path the operator chooses in the next save-file dialog (none left: Cancel).
    void answerSaveFile(const QString& path) { saveFiles_.push_back(path); }
    void cancelSaveFile() { saveFiles_.push_back(std::nullopt); }
    const std::vector<Shown>& shown() const { return shown_; }
    void clear() { shown_.clear(); }

    QMessageBox::StandardButton message(const QString& text, const QString& title,
        QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override;
    QColor chooseColour(const QColor& initial, const QString& title) override;
    // Shown as an input box is (isInput), with the title as its text.
    QString saveFile(const QString& title, const QString& filter, const QString& defaultSuffix,
                     const QString& proposedPath) override;

private:
    std::deque<QColor> colours_;
    std::deque<std::optional<QString>> saveFiles_;
    std::deque<QMessageBox::StandardButton> buttons_;
    std::deque<std::optional<QString>> inputs_;
    std::vector<Shown> shown_;
};

} // namespace qv

#pragma once

#include "platform/Prompter.h"

#include <QString>

namespace qv {

// Answers for the program's questions given in QUORVANE_PROMPT_ANSWERS, so a
// script can run the program without anyone at the keyboard: answers separated
// by "|", taken in order; "Yes", "No", "Ok", "Cancel", "Retry", "Ignore" and
// "Abort" answer message boxes, "text:..." answers an input box, "file:..." a
// save-file dialog. When the
// answers run out, a message gets its first button and an input box is cancelled.
// Every question shown is echoed to standard error.
class EchoingScriptedPrompter : public ScriptedPrompter {
public:
    explicit EchoingScriptedPrompter(const QString& script);
    QMessageBox::StandardButton message(const QString& text, const QString& title,
        QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override;
    // Echoes the question only: a password never reaches standard error.
    QString secretInput(const QString& prompt, const QString& title, bool* ok) override;
    QString saveFile(const QString& title, const QString& filter, const QString& defaultSuffix,
                     const QString& proposedPath) override;
};

// Installs it when the variable is set; returns whether it did.
bool installPromptScriptFromEnvironment();

} // namespace qv

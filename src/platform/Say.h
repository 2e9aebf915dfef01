#pragma once

#include "platform/Prompter.h"

namespace qv {

// The two commonest boxes: a notice with only an OK button, and a question
// answered Yes or No.
inline void say(const QString& text, QMessageBox::Icon icon = QMessageBox::Information)
{
    Prompter::instance().message(text, QString(), QMessageBox::Ok, icon);
}

inline QMessageBox::StandardButton askYesNo(const QString& text, const QString& title = {})
{
    return Prompter::instance().message(text, title, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
}

inline bool saidYes(const QString& text, const QString& title = {})
{
    return askYesNo(text, title) == QMessageBox::Yes;
}

} // namespace qv

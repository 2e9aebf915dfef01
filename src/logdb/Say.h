#pragma once

#include "platform/Prompter.h"

namespace qv {

// A message to the operator with only an OK button, as the log database's
// steps give them.
inline void say(const QString& text, QMessageBox::Icon icon = QMessageBox::Information)
{
    Prompter::instance().message(text, QString(), QMessageBox::Ok, icon);
}

} // namespace qv

#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

namespace qv {

// The program's message box for a text, not yet shown. It never grows past the
// screen it opens on: a text too long for it is cut, ending with a note, and
// the whole text goes to the cut-text log.
std::unique_ptr<QMessageBox> fittedMessageBox(const QString& text, const QString& title,
    QMessageBox::StandardButtons buttons, QMessageBox::Icon icon, QWidget* parent);

// Where the whole text of a cut message goes (the program's error log).
void setCutTextLog(std::function<void(const QString& wholeText)> log);

} // namespace qv

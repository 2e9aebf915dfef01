/*
 * Shared steps for copying a spot into the log entry window. entryFormForCopy finds the entry
 * form, and refuses with a warning while an unsaved QSO is on it. copiedBandText turns kHz into
 * the band box's MHz text. enterCopiedCall finishes the copy by sending Return to the callsign
 * box.
 */
#include "cluster/ui/CopyToLogEntry.h"

#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "settings/UserConfig.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace qv {

LogForm* entryFormForCopy(LogMdi* frame, const QString& caption)
{
    if (!frame || !frame->logEntry())
        return nullptr;
    LogEntryLink* entry = frame->logEntry();
    auto* form = qobject_cast<LogForm*>(entry->window());
    if (!form)
        return nullptr;
    // A QSO still pending on the form would be overwritten by the copy, so the copy stops here and
    // the operator is told under the caller's caption.
    if (!entry->addNewPending()) {
        Prompter::instance().message(QStringLiteral("Can not complete this action\r\nExisting log QSO is not saved"),
                                     caption, QMessageBox::Ok, QMessageBox::Warning);
        return nullptr;
    }
    return form;
}

QString copiedBandText(qint32 kHz)
{
    // Three decimals of MHz, e.g. 14025 kHz gives 14.025, or 14,025 when the operator uses a
    // decimal comma.
    QString band = QString::number(kHz / 1000.0, 'f', 3);
    if (userConfig().DecimalComma)
        band.replace(u'.', u',');
    return band;
}

void enterCopiedCall(LogForm* form)
{
    QLineEdit* box = form->box(QsoField::Callsign);
    box->setFocus();
    // A press and its matching release, each delivered synchronously with sendEvent, so the box
    // handles them as a typed Return before this returns.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(box, &release);
}

} // namespace qv

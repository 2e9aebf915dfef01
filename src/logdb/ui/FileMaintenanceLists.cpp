// The DXCC and IOTA list updates of the File Maintenance window: the open log's
// award databases take the shipped lists in; the worked data stay.
#include "logdb/ui/FileMaintenanceWindow.h"

#include "logdb/ReferenceIntake.h"
#include "platform/Prompter.h"
#include "settings/BusyCursor.h"

namespace qv {

// Only Ok goes on. Cancel, or closing the box, shows the abort notice and returns before any
// window is closed or the database is touched.
void FileMaintenanceWindow::updateDxccList()
{
    Prompter& prompt = Prompter::instance();
    if (prompt.message(QStringLiteral("This function will update the DXCC List in the DXCC database for the current LOG"),
                       QString(), QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok) {
        prompt.message(QStringLiteral("DXCC Update Aborted 0"));
        return;
    }
    // closeWindow answers true only when the DXCC view was open, so the notice appears only then.
    // With the link unset, nothing is closed and nothing is shown.
    if (links_.closeWindow && links_.closeWindow(QStringLiteral("frmDXCC")))
        prompt.message(QStringLiteral("DXCCC View is Open, will Close for the Update"));
    QString failure;
    bool replaced = false;
    {
        // The busy cursor lives only in this block, so it is gone before any message box below
        // appears.
        BusyCursor busy;
        // It shows "DXCC Update Complete" itself once the list is in.
        replaced = DXCCUpdater2(&failure);
    }
    if (replaced)
        return;
    // When the updater gave no reason, the text falls back to the two causes named here.
    if (failure.isEmpty())
        failure = QStringLiteral("0\r\nThe log has no DXCC database, or TPL/DXCC.tpl is missing");
    prompt.message(QStringLiteral("DXCC Update Aborted ") + failure, QString(), QMessageBox::Ok, QMessageBox::Warning);
}

void FileMaintenanceWindow::updateIotaList()
{
    Prompter& prompt = Prompter::instance();
    if (prompt.message(QStringLiteral("This function will update the IOTA List in the IOTA database for the current LOG"),
                       QString(), QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok) {
        prompt.message(QStringLiteral("IOTA Update Aborted 0"));
        return;
    }
    if (links_.closeWindow && links_.closeWindow(QStringLiteral("frmIOTA")))
        prompt.message(QStringLiteral("IOTA View is Open, will Close for the Update"));
    QString failure;
    bool replaced = false;
    {
        BusyCursor busy;
        // Unlike the DXCC update, the completion message for IOTA is shown here by the window, not
        // by the updater.
        replaced = IOTAUpdater2(true, &failure);
    }
    // There are three outcomes: the list was replaced, the updater gave a reason, or it left
    // failure empty and the fallback reason is shown.
    if (replaced)
        prompt.message(QStringLiteral("IOTA Updated"));
    else if (!failure.isEmpty())
        prompt.message(QStringLiteral("IOTA Update Aborted ") + failure, QString(), QMessageBox::Ok, QMessageBox::Warning);
    else
        prompt.message(QStringLiteral("IOTA Update Aborted 0\r\nThe log has no IOTA database, or TPL/IOTA.tpl is missing"),
                       QString(), QMessageBox::Ok, QMessageBox::Warning);
}

} // namespace qv

#include "app/SubsystemWiring.h"

#include "convert/SystemHelp.h"
#include "logdb/ui/FileMaintenanceWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace qv {

namespace {
// One File Maintenance window, brought to the front when it is open already.
void openFileMaintenance(LogMdi& frame)
{
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmRestoreBackup")) {
            frame.mdiArea()->setActiveSubWindow(sub);
            return;
        }
    setHelpPage(FileMaintenanceWindow::helpPage());
    auto* w = new FileMaintenanceWindow;
    QMdiSubWindow* sub = frame.addChild(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
}
} // namespace

void wireMaintenance(SubsystemWiring& w)
{
    if (!w.frame)
        return;
    w.frame->installCommands.push_back([](LogMdi& frame) {
        frame.setCommand(QStringLiteral("mnuMaintenance"), [&frame] { openFileMaintenance(frame); });
    });
}

} // namespace qv

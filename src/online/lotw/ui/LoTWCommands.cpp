/*
 * Registers the frame's LoTW Manager command. The command brings an open manager window to the
 * front, or else creates one inside a new subwindow of the frame's window area.
 */
#include "online/lotw/ui/LoTWCommands.h"

#include "mainwindow/LogMdi.h"
#include "online/lotw/ui/LoTWManager.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace qv {

void installLoTWCommands(LogMdi& frame)
{
    LogMdi* f = &frame;
    frame.setCommand(QStringLiteral("mnuLoTWManager"), [f] {
        // One window at a time; one that was just closed waits only to be deleted.
        const auto open = [f]() -> LoTWManager* {
            // Matched by object name and visibility, so a hidden window that only waits for
            // deletion is passed over and a new one is made.
            for (LoTWManager* w : f->findChildren<LoTWManager*>(QStringLiteral("frmLoTWManager")))
                if (w->isVisible())
                    return w;
            return nullptr;
        }();
        if (open) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget()))
                f->mdiArea()->setActiveSubWindow(sub);
            open->raise();
            return;
        }
        auto* w = new LoTWManager(*f);
        QMdiSubWindow* sub = f->addChild(w);
        // Deleting the subwindow on close takes the manager inside it along.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    });
}

} // namespace qv

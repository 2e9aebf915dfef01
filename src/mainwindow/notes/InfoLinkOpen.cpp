#include "mainwindow/notes/InfoLinkOpen.h"

#include "convert/SystemHelp.h"
#include "mainwindow/FloatingWindows.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/notes/InfoLinkStore.h"
#include "mainwindow/notes/InfoLinkWindow.h"
#include "mainwindow/notes/NotePadStore.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "settings/ErrorLog.h"

#include <QFileInfo>

namespace qv {

void openInfoLinks(LogMdi& frame, const QString& callsign)
{
    if (!QFileInfo::exists(NotePadStore::filePath())) {
        Prompter::instance().message(InfoLinkWindow::missingFileText());
        return;
    }
    setHelpPage(InfoLinkWindow::helpPage());
    if (auto* window = qobject_cast<InfoLinkWindow*>(activateOpenChild(frame.mdiArea(), QStringLiteral("frmLinkQSO")))) {
        window->Getdata(callsign);
        return;
    }
    InfoLinkWindow* window = nullptr;
    try {
        window = new InfoLinkWindow(InfoLinkStore::open());
    } catch (const QvError& e) {
        ErrorLog(QStringLiteral("frmLinkQSO_Load"), e.number(), e.description());
        Prompter::instance().message(InfoLinkWindow::missingFileText());
        return;
    }
    showPlacedChild(frame, window, InfoLinkWindow::storedPosition());
    window->Getdata(callsign);
}

} // namespace qv

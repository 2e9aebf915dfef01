/*
 * Opens the InfoLink window on a callsign only when Notepad.mdb exists, then shows that callsign's
 * first link.
 */
#include "mainwindow/notes/InfoLinkOpen.h"

#include "convert/SystemHelp.h"
#include "mainwindow/OpenWindow.h"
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
    // Makes a window on a newly opened store. A QvError from opening is logged and told as the
    // missing-file text, and the result is null, so nothing opens.
    const auto make = []() -> InfoLinkWindow* {
        try {
            return new InfoLinkWindow(InfoLinkStore::open());
        } catch (const QvError& e) {
            ErrorLog(QStringLiteral("frmLinkQSO_Load"), e.number(), e.description());
            Prompter::instance().message(InfoLinkWindow::missingFileText());
            return nullptr;
        }
    };
    // Getdata runs only when a window is given back, with the callsign as the search pattern.
    if (InfoLinkWindow* window = openChild<InfoLinkWindow>(frame, QStringLiteral("frmLinkQSO"), make,
                                                           {.at = InfoLinkWindow::storedPosition()}))
        window->Getdata(callsign);
}

} // namespace qv

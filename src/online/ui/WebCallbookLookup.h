#pragma once

#include <QString>

class QWidget;

namespace qv {

// Where WebCallbookLookup finds a callsign when it is given none, and the
// window that owns what it opens.
struct WebLookupPlace {
    QString entryCall;  // the entry window's callsign box
    QString searchBox;  // its search box SearchCallsignTEXT
    QWidget* owner = nullptr;
};

// Shows the service's page for the callsign (see webCallbookSubject for which
// callsign). On return callsign holds the page address, empty when nothing was
// shown. A failure is told in a message box.
void WebCallbookLookup(const QString& service, QString& callsign, const WebLookupPlace& place);

// F11 and the pop-up menus' web look-ups: the page of the callsign given
// (else of the entry window's boxes, as WebCallbookLookup takes them), in the
// desktop's browser with "Use Default Browser" ticked, else as WebCallbookLookup.
void webCallbookKeyLookup(const QString& service, const QString& callsign, bool defaultBrowser,
                          const WebLookupPlace& place);

// A look-up entry of the Callbooks menu: with "Use Default Browser" ticked the
// desktop's browser gets the page of the callsign box as typed (CalLook's
// cleaned), else WebCallbookLookup with no callsign.
void webCallbookMenuEntry(const QString& service, bool defaultBrowser, const WebLookupPlace& place);

} // namespace qv

#pragma once

#include <QString>
#include <QUrl>

namespace qv {

// The web pages the log page opens for the callsign in the entry window. The
// callsign is percent-encoded into the path or query, so no character of it can
// change the address.

// F11: the callbook page of a service ("QRZ", "QRZCQ", "HamCall"; any other gives
// QRZ); an empty callsign gives the QRZ search page.
QUrl callbookPageUrl(const QString& service, const QString& callsign);
// F4: the online QSL-manager page; an empty callsign gives its start page.
QUrl managerPageUrl(const QString& callsign);

} // namespace qv

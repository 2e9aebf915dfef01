#pragma once

#include "settings/OnlineKeys.h"

#include <QString>
#include <QUrl>

namespace qv {

namespace onlinekeys {
// The hosts of the callbook web pages.
inline constexpr OnlineKey QrzWebUrl{"USER", "QRZWebURL", "https://www.qrz.com"};
inline constexpr OnlineKey HamCallWebUrl{"USER", "HamCallWebURL", "https://hamcall.net"};
inline constexpr OnlineKey QrzCqWebUrl{"USER", "QRZCQWebURL", "https://www.qrzcq.com"};
inline constexpr OnlineKey DovelinWebUrl{"USER", "DovelinWebURL", "https://www.hamcall.net"};
inline constexpr OnlineKey CalLookWebUrl{"USER", "CalLookWebURL", "https://callook.info"};
} // namespace onlinekeys

// A callsign's page on one of the callbook web services ("QRZ", "HamCall",
// "QRZCQ", "Dovelin" (the QSL-manager database, also "Manager"), "CalLook";
// case ignored).
struct WebCallbookPage {
    QString caption;  // of the browser window; empty for an unknown service
    QUrl address;     // empty when the service's host setting is unusable
    bool silent = true;
};

// The callsign as the page wants it: a trailing "/M" or "/P" dropped ("/MM"
// stays), and for CalLook everything from the first "/" on.
QString webCallbookCall(const QString& service, const QString& callsign);

// The page of a cleaned callsign; the callsign goes into the address encoded.
// host: the service's base address (tests); empty to read the settings.
WebCallbookPage webCallbookPage(const QString& service, const QString& call, const QUrl& host = {});

// The callsign WebCallbookLookup uses: the one given when it has 3 characters
// or more, else the entry window's callsign box, else its search box when
// that holds more than 2 characters; then cleaned. Empty: nothing to show.
QString webCallbookSubject(const QString& service, const QString& given, const QString& entryCall,
                           const QString& searchBox);

} // namespace qv

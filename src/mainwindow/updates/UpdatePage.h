#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUrl>

namespace qv {

// The maker's update page (update.htm): each value stands between an opening
// and a closing tag of the same name, amid any other HTML. What the
// update-status window (frmUpdateStatus) shows after reading it is worked out
// here, apart from the window.

// The installed prefix release as the information window shows it.
struct InstalledPrefix {
    QString number; // lblUpdateNumber, "057"
    QString date;   // lblDateUpdated; "Required" when the database has no release table
};

// The downloads the page offers, by the window's kind names.
enum class UpdateFile { FullVersion, Update, Prefix, Iota, Rig, Maps, LoTW, Dxcc };

struct UpdateStatusView {
    QHash<QString, QString> labels;    // control name -> caption
    QHash<QString, bool> enabled;      // button name -> enabled (absent: unchanged)
    QHash<QString, QString> why;       // button name -> why it is disabled (its tooltip)
    QSet<QString> greyed;              // labels greyed out
    bool mapsShown = false;            // the map labels and "Download Maps"
    QMap<UpdateFile, QUrl> addresses;   // only addresses the program may use
    bool prefixUpToDate = false;       // ticks PREFIX "Auto Check"
};

// Reads the page. A download address is kept only when it is https, or http
// to this computer; a page address (program, maps) only when it is http(s).
// A release that is not a number is told, not taken as up to date.
UpdateStatusView readUpdatePage(const QString& page, const InstalledPrefix& installed);

// False for a page that holds none of the update tags (a moved site's notice,
// a provider's error page served with 200): nothing on it is an offer.
bool holdsUpdateInformation(const QString& page);

// True for an address the program downloads from: https, or http to a
// loopback address.
bool downloadAddressAllowed(const QUrl& url);

} // namespace qv

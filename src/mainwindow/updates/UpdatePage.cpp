/*
 * Turns the text of the update page into what the update-status window shows: captions, which
 * buttons are enabled and why not, labels to grey out and the addresses the program may use. Each
 * value is read by tag name through XMLParseTag and trimmed. readUpdatePage fills an
 * UpdateStatusView in four passes: prefix release, addresses, availability flags, maps. Later
 * passes overwrite enabled entries that earlier ones set for the same button, so their order
 * decides the outcome. downloadAddressAllowed is also used by the downloader before it fetches
 * anything.
 */
#include "mainwindow/updates/UpdatePage.h"

#include "convert/XmlTag.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <optional>

namespace qv {

namespace {

QString tag(const QString& page, const char* name) { return XMLParseTag(QString::fromLatin1(name), page).trimmed(); }

// A release number as the page gives it: digits only, or nothing.
std::optional<int> releaseNumber(const QString& text)
{
    // One to six digits only, so toInt cannot overflow: " 058 " gives 58, while "", "58a" or "-1"
    // give no number.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,6}$"));
    if (!digits.match(text.trimmed()).hasMatch())
        return std::nullopt;
    return text.trimmed().toInt();
}

bool pageAddressAllowed(const QUrl& url)
{
    // Any host is accepted for a page handed to the browser, unlike downloadAddressAllowed.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

} // namespace

bool holdsUpdateInformation(const QString& page)
{
    static const char* const names[] = {
        "QUORVANE_UPDATED", "LATEST_VERSION", "VERSION_FILE", "VERSION_FILE_LOCATION", "UPDATE_VERSION",
        "UPDATE_MINOR_VERSION", "UPDATE_VERSION_FILE", "UPDATE_FILE_LOCATION", "PREFIX_RELEASE", "PREFIX_UPDATED",
        "PREFIX_FILE", "PREFIX_FILE_LOCATION", "IOTA_UPDATED", "IOTA_FILE", "IOTA_FILE_LOCATION", "IOTA_UPDATE",
        "RIG_UPDATED", "RIG_FILE", "RIG_FILE_LOCATION", "RIG_UPDATE", "DXCC_UPDATED", "DXCC_FILE",
        "DXCC_FILE_LOCATION", "DXCC_UPDATE", "LoTW_FILE", "LoTW_FILE_LOCATION", "LoTW_UPDATE", "MAP_UPDATED",
        "MAP_FILE", "MAP_FILE_LOCATION", "MAP_UPDATE"};
    // One non-empty tag is enough for the page to count as an update page.
    for (const char* name : names)
        if (!tag(page, name).isEmpty())
            return true;
    return false;
}

bool downloadAddressAllowed(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress host(url.host());
    return !host.isNull() && host.isLoopback();
}

UpdateStatusView readUpdatePage(const QString& page, const InstalledPrefix& installed)
{
    UpdateStatusView v;
    auto& L = v.labels;
    L[QStringLiteral("lblVersionUpdate")] = tag(page, "QUORVANE_UPDATED");
    // "v " is prefixed even when the tag is missing.
    L[QStringLiteral("lblVersionAvailable")] = QStringLiteral("v ") + tag(page, "LATEST_VERSION");
    L[QStringLiteral("lblIOTAUpdated")] = tag(page, "IOTA_UPDATED");
    L[QStringLiteral("lblRigUpdated")] = tag(page, "RIG_UPDATED");
    L[QStringLiteral("lblDXCCUpdated")] = tag(page, "DXCC_UPDATED");
    L[QStringLiteral("lblMinorUpdateVersionAvailable")] = tag(page, "UPDATE_VERSION");
    L[QStringLiteral("lblMinorUpdateFileLocation")] = tag(page, "UPDATE_MINOR_VERSION");

    // The prefix release against the installed one.
    const QString prefixButton = QStringLiteral("Command4");
    // Example: "057" gives 57; an empty or non-numeric installed number gives 0, so any offered
    // release is newer.
    const int have = installed.number.trimmed().toInt();
    const std::optional<int> offered = releaseNumber(tag(page, "PREFIX_RELEASE"));
    if (!offered) {
        L[QStringLiteral("lblPrefixUpdated")] = QStringLiteral("Release not known");
        L[QStringLiteral("lblPrefixUpdateAvailable")] = QStringLiteral("Unknown");
        v.enabled[prefixButton] = false;
        v.why[prefixButton] = QStringLiteral("The update page names no prefix release number");
    } else if (have < *offered) {
        // Padded to three digits: 58 gives "#058 - " followed by the PREFIX_UPDATED text.
        L[QStringLiteral("lblPrefixUpdated")] = QStringLiteral("#%1 - ").arg(*offered, 3, 10, QLatin1Char('0')) + tag(page, "PREFIX_UPDATED");
        L[QStringLiteral("lblPrefixUpdateAvailable")] = QStringLiteral("Available");
        v.enabled[prefixButton] = true;
    } else if (installed.date != QLatin1String("Required")) {
        // Reached when the installed release is at least as new and the database has a release
        // table; "Required" means it has none, and the last branch still offers the update.
        L[QStringLiteral("lblPrefixUpdateAvailable")] = QStringLiteral("Up To Date");
        L[QStringLiteral("lblPrefixUpdated")] = installed.date + QStringLiteral(" - ") + installed.number;
        L[QStringLiteral("Label3")] = QStringLiteral("Last Updated:");
        v.enabled[prefixButton] = false;
        v.why[prefixButton] = QStringLiteral("The installed prefix database is up to date");
        v.prefixUpToDate = true;
    } else {
        L[QStringLiteral("lblPrefixUpdated")] = QStringLiteral("OUT OF DATE");
        L[QStringLiteral("lblPrefixUpdateAvailable")] = QStringLiteral("Required");
        v.enabled[prefixButton] = true;
    }

    // File names and addresses.
    L[QStringLiteral("lblVersionFileName")] = tag(page, "VERSION_FILE");
    L[QStringLiteral("lblMinorUpdateFileName")] = tag(page, "UPDATE_VERSION_FILE");
    L[QStringLiteral("lblPrefixUpdateFile")] = tag(page, "PREFIX_FILE");
    L[QStringLiteral("lblIOTAUpdateFile")] = tag(page, "IOTA_FILE");
    L[QStringLiteral("lblRigUpdateFile")] = tag(page, "RIG_FILE");
    L[QStringLiteral("lblDXCCUpdateFile")] = tag(page, "DXCC_FILE");
    L[QStringLiteral("lblLoTWUpdateFile")] = tag(page, "LoTW_FILE");
    struct Address {
        UpdateFile file;
        const char* tag;
        const char* button;
        bool download; // fetched by the program (else handed to the browser)
    };
    const Address addresses[] = {
        {UpdateFile::FullVersion, "VERSION_FILE_LOCATION", "Command3", false},
        {UpdateFile::Update, "UPDATE_FILE_LOCATION", "Command10", false},
        {UpdateFile::Prefix, "PREFIX_FILE_LOCATION", "Command4", true},
        {UpdateFile::Iota, "IOTA_FILE_LOCATION", "Command5", true},
        {UpdateFile::Rig, "RIG_FILE_LOCATION", "Command6", true},
        {UpdateFile::Maps, "MAP_FILE_LOCATION", "Command7", false},
        {UpdateFile::LoTW, "LoTW_FILE_LOCATION", "Command8", true},
        {UpdateFile::Dxcc, "DXCC_FILE_LOCATION", "Command11", true},
    };
    for (const Address& a : addresses) {
        const QString text = tag(page, a.tag);
        // Strict parsing refuses text with characters a URL may not hold, and an invalid URL fails
        // both checks below.
        const QUrl url(text, QUrl::StrictMode);
        const QString button = QString::fromLatin1(a.button);
        // Program files opened in the browser (full version, update, maps) need only http(s);
        // files the program installs itself need downloadAddressAllowed.
        const bool usable = a.download ? downloadAddressAllowed(url) : pageAddressAllowed(url);
        if (usable)
            v.addresses[a.file] = url;
        else if (!text.isEmpty())
            v.why[button] = a.download ? QStringLiteral("The update page's address is neither https nor on this computer")
                                       : QStringLiteral("The update page's address is not a web page");
        else
            v.why[button] = QStringLiteral("The update page offers no file");
        // FullVersion, Update, Iota and Rig take their state from the address alone, though the
        // flags pass may turn Iota and Rig off again. Prefix and Dxcc are only turned off here,
        // keeping the prefix decision above; LoTW and Maps are left to the later passes.
        switch (a.file) {
        case UpdateFile::FullVersion:
        case UpdateFile::Update:
        case UpdateFile::Iota:
        case UpdateFile::Rig:
            v.enabled[button] = usable;
            break;
        case UpdateFile::Prefix:
        case UpdateFile::Dxcc:
            if (!usable)
                v.enabled[button] = false;
            break;
        default:
            break;
        }
    }

    // The availability flags.
    struct Flag {
        UpdateFile file;
        const char* tag;
        const char* offered;
        const char* availableLabel;
        const char* button;
        QStringList greyed;
    };
    const Flag flags[] = {
        {UpdateFile::Iota, "IOTA_UPDATE", "1", "lblIOTAUpdateAvailable", "Command5",
         {QStringLiteral("lblIOTAUpdated"), QStringLiteral("lblIOTAUpdateFile")}},
        {UpdateFile::Rig, "RIG_UPDATE", "1", "lblRigUpdateAvailable", "Command6",
         {QStringLiteral("lblRigUpdated"), QStringLiteral("lblRigUpdateFile")}},
        {UpdateFile::LoTW, "LoTW_UPDATE", "3", "lblLoTWAvailable", "Command8",
         {QStringLiteral("lblLoTWUpdated"), QStringLiteral("lblLoTWUpdateFile")}},
        {UpdateFile::Dxcc, "DXCC_UPDATE", "1", "lblDXCCAvailable", "Command11",
         {QStringLiteral("lblDXCCUpdated"), QStringLiteral("lblDXCCUpdateFile")}},
    };
    for (const Flag& f : flags) {
        const QString button = QString::fromLatin1(f.button);
        // An exact text match: only the value in offered counts, so "01" or "yes" reads as not
        // offered.
        const bool offeredNow = tag(page, f.tag) == QLatin1String(f.offered);
        L[QString::fromLatin1(f.availableLabel)] = offeredNow ? QStringLiteral("YES") : QStringLiteral("NO");
        // A button not offered is disabled whatever the address pass decided, and its labels are
        // greyed.
        if (!offeredNow) {
            v.enabled[button] = false;
            v.why[button] = QStringLiteral("The update page does not offer it");
            for (const QString& g : f.greyed)
                v.greyed.insert(g);
        } else if (f.file == UpdateFile::LoTW || f.file == UpdateFile::Dxcc) {
            // An offer enables LoTW and Dxcc here, while Iota and Rig keep the state from the
            // address pass.
            v.enabled[button] = true;
        }
    }

    // The maps.
    L[QStringLiteral("lblMAPUpdated")] = tag(page, "MAP_UPDATED");
    L[QStringLiteral("lblMAPUpdateFile")] = tag(page, "MAP_FILE");
    // Set whatever the page says; only the map button and labels depend on the offer.
    v.mapsShown = true;
    const bool maps = tag(page, "MAP_UPDATE") == QLatin1String("1");
    // Both the offer and a usable page address are needed, since the address pass left Command7
    // alone.
    v.enabled[QStringLiteral("Command7")] = maps && v.addresses.contains(UpdateFile::Maps);
    if (!maps) {
        v.greyed.insert(QStringLiteral("lblMAPUpdated"));
        v.greyed.insert(QStringLiteral("lblMAPUpdateFile"));
        v.why[QStringLiteral("Command7")] = QStringLiteral("The update page does not offer it");
    }
    return v;
}

} // namespace qv

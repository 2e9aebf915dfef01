/*
 * Keeps one shared record of which switch entries of the menus are checked or disabled, and
 * carries it to and from the settings. The table ties each entry name to its settings section and
 * key, an optional award flag and an optional second key. read() walks the table in order to set
 * the marks and flags_, click() toggles a mark and applies the exclusions between entries, and
 * write() stores the state back as "-1" or "0". Award entries follow flags_;
 * applyDatabaseAvailability(), run after read(), enables and marks them by the log's databases.
 * markChanged and enabledChanged are emitted only when a value really changes.
 */
#include "mainwindow/MenuSwitches.h"

#include "settings/SettingsStore.h"

#include <QSet>

namespace qv {

namespace {

// The section most switches are stored under.
constexpr const char* kMenu = "MENUOPTIONS";
using Flag = AutoCheckFlags;

// Each row is: entry name, section, key, on when the stored value is empty, award flag member (or
// -1), and an extra key written with the same value. Rows with no section are never stored. read()
// goes through the rows top to bottom, so later rows can override earlier ones.
const std::vector<MenuSwitchEntry> kTable = {
    {"SpeedLog", kMenu, "SpeedLog", false, -1, nullptr},
    {"SuperSpeed", kMenu, "SuperSpeed", false, -1, nullptr},
    {"AutoReports", kMenu, "AutoReports", false, -1, nullptr},
    {"AllowKHz", kMenu, "AllowKHz", false, -1, nullptr},
    {"SoundON", kMenu, "SoundsON", false, -1, nullptr},
    {"mnuRovermode", kMenu, "RoverON", false, -1, nullptr},
    {"mnueQSLRealTimeUpload", kMenu, "eQSLUpload", false, -1, nullptr},
    {"mnuCLRealTimeUpload", kMenu, "CLUpload", false, -1, nullptr},
    {"mnuHRDLOGRealTimeUpload", kMenu, "HRDLogUpload", false, -1, nullptr},
    {"mnuHAMQTHLogRealTimeUpload", kMenu, "HamQTHLogUpload", false, -1, nullptr},
    {"mnuQRZLOGRealTimeUpload", kMenu, "QRZLogUpload", false, -1, nullptr},
    {"mnuQSLDeskRealTimeUpload", kMenu, "QSLDeskUpload", false, -1, "QSLDeskLogUpload"},
    {"mnuDXAtlasON", nullptr, nullptr, false, -1, nullptr},
    {"mnuHamCapEnabled", kMenu, "HamCapEnabled", false, -1, nullptr},
    {"mnuHamCapAutoDisplay", kMenu, "HamCapAutoDisplay", false, -1, nullptr},
    {"mnuMixWEnable", kMenu, "EnableMixW", false, -1, nullptr},
    {"mnuHamscopeEnable", nullptr, nullptr, false, -1, nullptr},
    {"mnuFileChangeNotifyImportEnableJTAlert", kMenu, "JTAlert", false, -1, nullptr},
    {"mnuFileChangeNotifyImportEnable", kMenu, "FLDigi", false, -1, nullptr},
    {"mnuInterfaceUDPEnable", kMenu, "UDP", false, -1, nullptr},
    {"mnuInterfacen1mmUDPEnable", kMenu, "N1MM", false, -1, nullptr},
    {"mnuRemoteADIFenable", "MixWOPTIONS", "N1MM_chkUDPADIF", false, -1, nullptr},
    {"mnuBandDisplayAuto", kMenu, "MenuBandDisplayAuto", false, -1, nullptr},
    {"mnuMapDynamicEnable", "MAP", "MapDynamicOn", false, -1, nullptr},
    {"mnuDXCCAuto", kMenu, "DXCCOn", false, Flag::DXCC, nullptr},
    {"mnuPrefixAuto", kMenu, "PXOn", true, Flag::PX, nullptr},
    {"mnuLocatorAuto", kMenu, "VHFLocOn", false, Flag::VHFLoc, nullptr},
    {"mnuLocatorIncludeHF", kMenu, "VHFLocHFOn", false, -1, nullptr},
    {"mnuIOTAAuto", kMenu, "IOTAOn", false, Flag::IOTA, nullptr},
    {"mnuIOSAAuto", kMenu, "IOSAOn", false, Flag::IOSA, nullptr},
    {"mnuIIAAuto", kMenu, "IIAOn", false, Flag::IIA, nullptr},
    {"mnuIOCAAuto", kMenu, "IOCAOn", false, Flag::IOCA, nullptr},
    {"mnuUSIauto", kMenu, "USIOn", false, Flag::USI, nullptr},
    {"mnuFistsAuto", kMenu, "FISTSOn", false, -1, nullptr},
    {"mnuMembers1Auto", kMenu, "MembersList1On", false, -1, nullptr},
    {"mnuMembers2Auto", kMenu, "MembersList2On", false, -1, nullptr},
    {"mnuUSCHAuto", kMenu, "USCHOn", false, Flag::USCH, nullptr},
    {"mnuWAZAuto", kMenu, "WAZOn", false, Flag::WAZ, nullptr},
    {"mnuWASAuto", kMenu, "WASOn", false, Flag::WAS, nullptr},
    {"mnuWABAuto", kMenu, "WABOn", false, Flag::WAB, nullptr},
    {"mnuWAEAuto", kMenu, "WAEOn", false, Flag::WAE, nullptr},
    {"mnuQSLAuto", kMenu, "QSLOn", false, Flag::QSLManual, nullptr},
    {"mnuQSLAutoUpdate", kMenu, "QSLOnAuto", false, Flag::QSLAuto, nullptr},
    {"mnuManagerAuto", kMenu, "ManOn", false, -1, nullptr},
    {"mnuManagerAutoadd", kMenu, "Manadd", false, -1, nullptr},
    {"mnuCallbookON", kMenu, "CBON", false, -1, nullptr},
    {"menuAutoLaunchBrowser", kMenu, "EnableAutoQRZLaunch", false, -1, nullptr},
    {"mnuInternetLookupUseDefaultBrowser", kMenu, "CBLookupBrowser", false, -1, nullptr},
    {"mnuDXClusterAuto", kMenu, "DXClusterAuto", false, -1, nullptr},
    {"mnuDXCluster2Auto", kMenu, "DXClusterAuto-2", false, -1, nullptr},
    // Read after cluster-1 so that it wins when both keys are on.
    {"mnuDXClusterBandViewAuto", kMenu, "DXClusterBandViewAuto", false, -1, nullptr},
    {"mnuNotePadAuto", kMenu, "NPON", false, Flag::NotePad, nullptr},
};

QString name(const MenuSwitchEntry& e) { return QString::fromLatin1(e.name); }

// Linear search by exact name. Band layout and F11 entries are not in the table, so they give
// nullptr.
const MenuSwitchEntry* entryFor(const QString& n)
{
    for (const auto& e : kTable)
        if (n == QLatin1String(e.name))
            return &e;
    return nullptr;
}

// Band layout entries are this prefix plus an index. F11 entries are the next prefix plus a
// service name, e.g. "mnuInternetLookupOptionsQRZ".
const QString kBandOption = QStringLiteral("mnuBandDisplayOption");
const QString kF11Option = QStringLiteral("mnuInternetLookupOptions");

} // namespace

const std::vector<MenuSwitchEntry>& menuSwitchTable()
{
    return kTable;
}

// A function-local static, so it is built on first use and lives for the rest of the program.
MenuSwitches& MenuSwitches::shared()
{
    static MenuSwitches switches;
    return switches;
}

// Clears the containers directly, so no markChanged or enabledChanged is emitted for the marks
// that are dropped.
void MenuSwitches::reset()
{
    marks_.clear();
    disabled_.clear();
    flags_ = AutoCheckFlags();
    bandDisplayMode_ = 0;
    f11Service_.clear();
    jtAlertFileWatch_ = false;
    clusterWindowDetached_ = false;
}

// A name that was never set counts as unchecked.
bool MenuSwitches::isChecked(const QString& n) const
{
    return marks_.value(n, false);
}

// The contains() test lets a first setChecked(n, false) still record the name and emit, even
// though isChecked already gave false.
void MenuSwitches::setChecked(const QString& n, bool on)
{
    if (marks_.value(n, false) == on && marks_.contains(n))
        return;
    marks_.insert(n, on);
    Q_EMIT markChanged(n, on);
}

// An entry is enabled unless its name is in disabled_.
void MenuSwitches::setEnabled(const QString& n, bool enabled)
{
    if (enabled == !disabled_.contains(n))
        return;
    if (enabled)
        disabled_.remove(n);
    else
        disabled_.insert(n);
    Q_EMIT enabledChanged(n, enabled);
}

// Returns the first table row with that member. A member with no row gives an empty string.
QString MenuSwitches::autoCheckEntry(AutoCheckFlags::Member m)
{
    for (const auto& e : kTable)
        if (e.autoCheck == m)
            return name(e);
    return {};
}

// For example, index 2 gives "mnuBandDisplayOption2".
QString MenuSwitches::bandDisplayOptionName(int index)
{
    return kBandOption + QString::number(index);
}

void MenuSwitches::read(const SettingsAccess& settings)
{
    for (const auto& e : kTable) {
        const QString n = name(e);
        if (!e.section) {
            setChecked(n, false);   // not stored: off at every start
            continue;
        }
        const QString value = settings.get(QString::fromLatin1(e.key), QString::fromLatin1(e.section));
        if (e.autoCheck >= 0) {
            const auto m = static_cast<AutoCheckFlags::Member>(e.autoCheck);
            // PX is the only flag that can set its mark here. A missing or empty value counts as
            // on. An off value only clears the flag and leaves the mark as it is.
            if (m == AutoCheckFlags::PX) {
                // On when on, missing or empty; any other value leaves the mark as it is.
                const bool on = value.trimmed().isEmpty() || TextToBoolean(value);
                flags_[m] = on;
                if (on)
                    setChecked(n, true);
            } else {
                // The award marks follow the record once the log's databases are known.
                flags_[m] = TextToBoolean(value);
            }
            continue;
        }
        // If both cluster keys are stored on, mnuDXClusterAuto is set on and the band view is
        // cleared. The band-view row comes later, turns itself on and clears mnuDXClusterAuto.
        const bool on = e.onWhenMissing && value.trimmed().isEmpty() ? true : TextToBoolean(value);
        setChecked(n, on);
        if (on && n == QLatin1String("mnuDXClusterAuto"))
            setChecked(QStringLiteral("mnuDXClusterBandViewAuto"), false);
        if (on && n == QLatin1String("mnuDXClusterBandViewAuto"))
            setChecked(QStringLiteral("mnuDXClusterAuto"), false);
        if (n == QLatin1String("mnuFileChangeNotifyImportEnableJTAlert"))
            jtAlertFileWatch_ = on;
    }

    // The band display layout: the index of the checked layout.
    bool ok = false;
    const int layout = settings.get(QStringLiteral("BandDisplayOption"), QStringLiteral("LOGOPTIONS")).trimmed().toInt(&ok);
    // A value that is not a number, or is out of range, falls back to layout 0.
    bandDisplayMode_ = ok && layout >= 0 && layout < BandDisplayLayouts ? layout : 0;
    // The layout in use is ticked, the default one where none is stored.
    for (int i = 0; i < BandDisplayLayouts; ++i)
        setChecked(bandDisplayOptionName(i), i == bandDisplayMode_);

    clusterWindowDetached_ = TextToBoolean(settings.get(QStringLiteral("DXClusterWindowDetached"), QStringLiteral("CLUSTER")));

    // F11: QRZ unless the stored service is HamCall or QRZCQ.
    const QString f11 = settings.get(QStringLiteral("DefaultF11Lookup"), QStringLiteral("LOGOPTIONS")).trimmed();
    // Any other non-empty text is kept as it is; markF11 then ticks the QRZ entry for it.
    f11Service_ = f11.isEmpty() ? QStringLiteral("QRZ") : f11;
    markF11(f11Service_);
}

// Compares without regard to case. Exactly one of the three entries ends up ticked.
void MenuSwitches::markF11(const QString& service)
{
    const bool hamCall = service.compare(QLatin1String("HamCall"), Qt::CaseInsensitive) == 0;
    const bool qrzCq = service.compare(QLatin1String("QRZCQ"), Qt::CaseInsensitive) == 0;
    setChecked(kF11Option + QStringLiteral("HamCall"), hamCall);
    setChecked(kF11Option + QStringLiteral("QRZCQ"), qrzCq);
    setChecked(kF11Option + QStringLiteral("QRZ"), !hamCall && !qrzCq);
}

void MenuSwitches::write(const SettingsAccess& settings) const
{
    auto text = [](bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); };
    for (const auto& e : kTable) {
        if (!e.section)
            continue;
        // Every stored row first takes its value from its mark.
        bool on = isChecked(name(e));
        // The record is the truth for the award switches, except NotePad, which
        // is written from its mark.
        if (e.autoCheck >= 0 && e.autoCheck != AutoCheckFlags::NotePad)
            on = flags_[static_cast<AutoCheckFlags::Member>(e.autoCheck)];
        const QString section = QString::fromLatin1(e.section);
        settings.set(text(on), QString::fromLatin1(e.key), section);
        // Only the QSLDesk row has an extra key. It gets the same value in the same section.
        if (e.alsoWrite)
            settings.set(text(on), QString::fromLatin1(e.alsoWrite), section);
    }
    // If more than one layout is checked, the last checked index is written. If none is checked,
    // bandDisplayMode_ is written.
    int checkedLayout = -1;
    for (int i = 0; i < BandDisplayLayouts; ++i)
        if (isChecked(bandDisplayOptionName(i)))
            checkedLayout = i;
    settings.set(QString::number(checkedLayout >= 0 ? checkedLayout : bandDisplayMode_),
                 QStringLiteral("BandDisplayOption"), QStringLiteral("LOGOPTIONS"));
    // After reset() and before any read(), f11Service_ is empty, so no F11 value is written.
    if (!f11Service_.isEmpty())
        settings.set(f11Service_, QStringLiteral("DefaultF11Lookup"), QStringLiteral("LOGOPTIONS"));
}

void MenuSwitches::click(const QString& n)
{
    if (n.startsWith(kBandOption)) {
        bool ok = false;
        // A suffix that is not a number is ignored.
        const int index = n.mid(kBandOption.size()).toInt(&ok);
        if (ok)
            chooseBandDisplayLayout(index);
        return;
    }
    // An F11 entry chooses its service (F11 reads it from the store at once).
    if (n.startsWith(kF11Option)) {
        // For example, "mnuInternetLookupOptionsHamCall" gives "HamCall". Unlike the other
        // switches, it goes to the store at once rather than waiting for write().
        f11Service_ = n.mid(kF11Option.size());
        markF11(f11Service_);
        SetINIValue(f11Service_, QStringLiteral("DefaultF11Lookup"), QStringLiteral("LOGOPTIONS"));
        return;
    }
    // The mark flips even for a name that is not in the table. Only the follow-up rules below need
    // a table row.
    const bool on = !isChecked(n);
    setChecked(n, on);
    const MenuSwitchEntry* e = entryFor(n);
    if (!e)
        return;

    // The two QSL switches exclude each other. Both flags are then taken from the marks, so
    // turning one off clears only its own flag.
    if (n == QLatin1String("mnuQSLAuto") || n == QLatin1String("mnuQSLAutoUpdate")) {
        const QString other = n == QLatin1String("mnuQSLAuto") ? QStringLiteral("mnuQSLAutoUpdate") : QStringLiteral("mnuQSLAuto");
        if (on && isChecked(other))
            setChecked(other, false);
        flags_[AutoCheckFlags::QSLManual] = isChecked(QStringLiteral("mnuQSLAuto"));
        flags_[AutoCheckFlags::QSLAuto] = isChecked(QStringLiteral("mnuQSLAutoUpdate"));
        return;
    }
    if (e->autoCheck >= 0)
        flags_[static_cast<AutoCheckFlags::Member>(e->autoCheck)] = on;
    // The speed modes exclude each other as their menu says.
    if (n == QLatin1String("SpeedLog"))
        setChecked(QStringLiteral("SuperSpeed"), false);
    // Whether SuperSpeed is turned on or off, SpeedLog and AutoReports are cleared. Clicking
    // SpeedLog clears SuperSpeed in either direction.
    if (n == QLatin1String("SuperSpeed") && !on) {
        setChecked(QStringLiteral("SpeedLog"), false);
        setChecked(QStringLiteral("AutoReports"), false);
    }
    if (n == QLatin1String("SuperSpeed") && on) {
        setChecked(QStringLiteral("SpeedLog"), false);
        setChecked(QStringLiteral("AutoReports"), false);
    }
    if (n == QLatin1String("AutoReports") && !on)
        setChecked(QStringLiteral("SuperSpeed"), false);
    if (on && n == QLatin1String("mnuDXClusterAuto"))
        setChecked(QStringLiteral("mnuDXClusterBandViewAuto"), false);
    if (on && n == QLatin1String("mnuDXClusterBandViewAuto"))
        setChecked(QStringLiteral("mnuDXClusterAuto"), false);
    if (n == QLatin1String("mnuFileChangeNotifyImportEnableJTAlert"))
        jtAlertFileWatch_ = on;
}

void MenuSwitches::chooseBandDisplayLayout(int index)
{
    // An index out of range leaves every mark as it is.
    if (index < 0 || index >= BandDisplayLayouts)
        return;
    for (int i = 0; i < BandDisplayLayouts; ++i)
        setChecked(bandDisplayOptionName(i), i == index);
    bandDisplayMode_ = index;
    // Choosing a layout also turns on the automatic band display.
    setChecked(QStringLiteral("mnuBandDisplayAuto"), true);
}

void MenuSwitches::applyDatabaseAvailability(const std::function<bool(AutoCheckFlags::Member)>& hasDatabase)
{
    for (int i = 0; i < AutoCheckFlags::Count; ++i) {
        const auto m = static_cast<AutoCheckFlags::Member>(i);
        if (m == AutoCheckFlags::PX)
            continue;   // the prefix database is not one of the log's registers
        const QString n = autoCheckEntry(m);
        const bool exists = hasDatabase(m);
        setEnabled(n, exists);
        // Only the marks and enables change here; flags_ stay as they are. So write() still stores
        // an award flag as on even when its entry is disabled and unchecked.
        setChecked(n, exists && flags_[m]);
    }
}

} // namespace qv

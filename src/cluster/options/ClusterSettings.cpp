/*
 * Loads and stores one cluster window's ClusterOptions in the settings store, under CLUSTER or
 * CLUSTER-2 by window. Most yes/no and text options come from two tables of key names and member
 * pointers, so the reader and the writer walk the same lists and one entry keeps a key in step
 * both ways. Entries marked for cluster-1 only are skipped for the second window. Arrays, colours,
 * geometry, column widths and the ignore texts are handled one by one. The three direct-tuning
 * ranges always live in CLUSTER: both windows read them, only cluster-1 writes them, and
 * readSharedTuneRanges reads them on their own with caller defaults.
 */
#include "cluster/options/ClusterSettings.h"

#include "convert/DecimalText.h"
#include "settings/SettingsStore.h"

namespace qv {

namespace {

// One yes/no option: its key, the member it fills, and whether the second window uses it too
// (false means cluster-1 only).
struct BoolKey {
    const char* key;
    bool ClusterOptions::*field;
    bool bothWindows;
};

// Yes/no keys: written "1"/"0", unticked when absent.
const BoolKey kBoolKeys[] = {
    {"ShowSelectedBands", &ClusterOptions::showSelectedBands, true},
    {"ShowOutsideCont", &ClusterOptions::showOutsideCont, true},
    {"ShowSpottedFromCont", &ClusterOptions::showSpottedFromCont, true},
    {"Showtalk", &ClusterOptions::showTalk, true},
    {"ShowALLtalks", &ClusterOptions::showAllTalks, true},
    {"TalkAlarm", &ClusterOptions::talkAlarm, true},
    {"SoundOn", &ClusterOptions::soundOn, true},
    {"AlarmSoundOn", &ClusterOptions::alarmSoundOn, true},
    {"SpotAlarm", &ClusterOptions::spotArrivalSound, true},
    {"ShowHFSpots", &ClusterOptions::showHF, true},
    {"ShowVHFSpots", &ClusterOptions::showVHF, true},
    {"AllowModeSplit", &ClusterOptions::allowModeSplit, true},
    {"AutoCheckCountry", &ClusterOptions::autoCheckCountries, true},
    {"AutoShowMaps", &ClusterOptions::autoShowMaps, true},
    {"ShowUnConfirmed", &ClusterOptions::showUnconfirmed, true},
    {"HighlightSelectedBands", &ClusterOptions::highlightSelectedBands, true},
    {"LoTWUser", &ClusterOptions::lotwUser, true},
    {"HideToolbar", &ClusterOptions::hideToolbar, true},
    {"CheckSpecificMode", &ClusterOptions::checkSpecificMode, true},
    {"ShowDate", &ClusterOptions::showDate, false},
    {"ShowSpotterQTH", &ClusterOptions::showSpotterQth, false},
    {"EMailAlert", &ClusterOptions::emailAlert, false},
    {"EmailAlertCountry", &ClusterOptions::emailAlertCountry, false},
    {"EmailAlertBandMode", &ClusterOptions::emailAlertBandMode, false},
    {"EmailAlertCallsign", &ClusterOptions::emailAlertCallsign, false},
    {"EmailAlertInfo", &ClusterOptions::emailAlertInfo, false},
    {"HideDXCDatabase", &ClusterOptions::showDatabase, false},
    {"AuthSMTP", &ClusterOptions::authSmtp, false},
    {"SMTPAllowPlainAuth", &ClusterOptions::smtpAllowPlainAuth, false},
    {"WinpackAuto", &ClusterOptions::winpackAuto, false},
    {"AGWAuto", &ClusterOptions::agwAuto, false},
    {"AutoConnectAGW", &ClusterOptions::autoConnectAgw, false},
    {"AutoConnectWinpack", &ClusterOptions::autoConnectWinpack, false},
};

// Same shape as BoolKey for text members; an absent text key leaves the member at its designed
// default.
struct TextKey {
    const char* key;
    QString ClusterOptions::*field;
    bool bothWindows;
};

// Text keys: applied only when present; the defaults are the designed texts.
const TextKey kTextKeys[] = {
    {"BandFilter", &ClusterOptions::bandFilter, true},
    {"ClusterFontSize", &ClusterOptions::fontSize, true},
    {"SpecificMode", &ClusterOptions::specificMode, true},
    {"SMPTAddress", &ClusterOptions::smtpAddress, false},
    {"EmailAddress", &ClusterOptions::emailAddress, false},
    {"EmailSendLimit", &ClusterOptions::sendLimit, false},
    {"FromMailAddress", &ClusterOptions::fromMailAddress, false},
    {"POP3Name", &ClusterOptions::pop3Name, false},
    {"SMTPPort", &ClusterOptions::smtpPort, false},
    {"WinpackPath", &ClusterOptions::winpackPath, false},
    {"AGWPath", &ClusterOptions::agwPath, false},
    {"WinpackProgram", &ClusterOptions::winpackProgram, false},
    {"AGWProgram", &ClusterOptions::agwProgram, false},
    {"AGWArguments", &ClusterOptions::agwArguments, false},
    {"AGWAddress", &ClusterOptions::agwAddress, false},
    {"Node", &ClusterOptions::node, false},
    {"Cluster", &ClusterOptions::clusterCall, false},
};

// Every yes/no key is written as "1" or "0", and the reader passes that text to TextToBoolean.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A colour key; nullopt when absent or not a number.
std::optional<qint32> colourValue(const QString& key, const QString& section)
{
    // A missing or unreadable colour gives nullopt, so the caller keeps the colour it already has.
    const QString v = GetINIValue(key, section);
    bool ok = false;
    const qint64 n = v.trimmed().toLongLong(&ok);
    // The range runs up to UINT32_MAX so that a colour stored unsigned still fits: the button face
    // may be stored as 2147483663 and as -2147483633, and the cast keeps the same 32-bit pattern
    // either way. Leading and trailing spaces are trimmed first.
    if (!ok || n < INT32_MIN || n > UINT32_MAX)
        return std::nullopt;
    return static_cast<qint32>(n);
}

} // namespace

QString clusterAdministratorCallsign()
{
    const QString v = GetINIValue(QStringLiteral("AdminCallsign"), QStringLiteral("CLUSTER"));
    // Only a null value takes the built-in fallback callsign; a value that is empty but not null
    // is returned as it is.
    return v.isNull() ? QStringLiteral("Q0MKR") : v;
}

void readClusterSettings(ClusterOptions& o)
{
    const bool one = o.window == ClusterWindowId::One;
    const QString sec = clusterSection(o.window);
    // A key counts as present only when its value is non-empty, so a blank text in the file keeps
    // the default instead of clearing it.
    auto has = [&](const QString& key) { return !GetINIValue(key, sec).isEmpty(); };

    // Cluster-1 only: spot database boxes 0..14 and 16 come from BandN, while box 15 (BCN) comes
    // from AddBcn.
    if (one) {
        for (int n = 0; n <= 14; ++n)
            o.spotsBand[n] = TextToBoolean(GetINIValue(QStringLiteral("Band%1").arg(n), sec));
        o.spotsBand[16] = TextToBoolean(GetINIValue(QStringLiteral("Band16"), sec));
        o.spotsBand[15] = TextToBoolean(GetINIValue(QStringLiteral("AddBcn"), sec));
        for (int n = 0; n < 3; ++n)
            o.autoAdd[n] = TextToBoolean(GetINIValue(QStringLiteral("AutoAdd%1").arg(n), sec));
    }
    for (int n = 0; n < 18; ++n) {
        o.alarmBand[n] = TextToBoolean(GetINIValue(QStringLiteral("Alarm%1").arg(n), sec));
        // A stored colour 0 means no colour chosen, so it becomes the button face; an unreadable
        // one keeps the default.
        if (auto c = colourValue(QStringLiteral("AlarmBackColour%1").arg(n), sec))
            o.alarmBackColour[n] = *c == 0 ? kButtonFace : *c;
    }
    for (int n = 0; n < 6; ++n)
        o.autoCheck[n] = TextToBoolean(GetINIValue(QStringLiteral("AutoCheck%1").arg(n), sec));
    // A watch slot is read only when its text key is present, and its colour (and for countries
    // its code) only along with it, so a colour stored without its text is ignored.
    for (int n = 0; n < 5; ++n) {
        const QString key = QStringLiteral("UserAlarm%1").arg(n);
        if (!has(key))
            continue;
        o.userAlarm[n] = GetINIValue(key, sec);
        if (auto c = colourValue(QStringLiteral("UserAlarmColor%1").arg(n), sec))
            o.userAlarmColour[n] = *c;
    }
    for (int n = 0; n < 7; ++n) {
        const QString key = QStringLiteral("Watchcall%1").arg(n);
        if (!has(key))
            continue;
        // Watch calls are upper-cased as they are read.
        o.watchCall[n] = GetINIValue(key, sec).toUpper();
        if (auto c = colourValue(QStringLiteral("WatchcallColor%1").arg(n), sec))
            o.watchCallColour[n] = *c;
    }
    for (int n = 0; n < 3; ++n) {
        const QString key = QStringLiteral("WatchCountry%1").arg(n);
        if (!has(key))
            continue;
        o.watchCountry[n] = GetINIValue(key, sec);
        if (auto c = colourValue(QStringLiteral("WatchCountryColor%1").arg(n), sec))
            o.watchCountryColour[n] = *c;
        if (auto c = colourValue(QStringLiteral("WatchCountryCode%1").arg(n), sec))
            o.watchCountryCode[n] = *c;
    }
    // A cluster-1-only entry is skipped for the second window and keeps its default there.
    for (const BoolKey& k : kBoolKeys)
        if (k.bothWindows || one)
            o.*k.field = TextToBoolean(GetINIValue(QLatin1String(k.key), sec));
    for (const TextKey& k : kTextKeys)
        if ((k.bothWindows || one) && has(QLatin1String(k.key)))
            o.*k.field = GetINIValue(QLatin1String(k.key), sec);
    // WindowSplit is taken only when it is a non-negative whole number. Host "AGW" in any letter
    // case becomes "AGWPE"; the second window always uses "QVNET", whatever the file says.
    if (one) {
        bool ok = false;
        const int split = GetINIValue(QStringLiteral("WindowSplit"), sec).toInt(&ok);
        if (ok && split >= 0)
            o.windowSplit = split;
        const QString host = GetINIValue(QStringLiteral("Host"), sec);
        if (!host.isEmpty())
            o.host = host.compare(QLatin1String("AGW"), Qt::CaseInsensitive) == 0 ? QStringLiteral("AGWPE") : host;
    } else {
        o.host = QStringLiteral("QVNET");
    }
    // The unconfirmed colour is read only while the option is ticked; when it is off, missing,
    // unreadable or stored as 0, the colour is the button face.
    if (o.showUnconfirmed) {
        const auto c = colourValue(QStringLiteral("ShowUnConfirmedBackcolour"), sec);
        o.showUnconfirmedBackColour = c && *c != 0 ? *c : kButtonFace;
    } else {
        o.showUnconfirmedBackColour = kButtonFace;
    }
    if (auto c = colourValue(QStringLiteral("LoTWUserHighlight"), sec))
        o.lotwUserBackColour = *c;
    // A stored 0 falls back to the window's designed colour, as in ClusterOptions::defaults.
    if (auto c = colourValue(QStringLiteral("SpecificModeBackColour"), sec))
        o.specificModeBackColour = *c != 0 ? *c : (one ? 5436282 : 0xFFFF00);
    const char* geometry[4] = {"Clus_window_Height", "Clus_window_Width", "Clus_window_Top", "Clus_window_Left"};
    // Only a whole number replaces the -1 that marks an unset size or position; negative numbers
    // are accepted here.
    for (int n = 0; n < 4; ++n) {
        bool ok = false;
        const int v = GetINIValue(QLatin1String(geometry[n]), sec).toInt(&ok);
        if (ok)
            o.geometry[n] = v;
    }
    // Cluster-1 has 7 stored widths and cluster-2 has 9; a negative or non-numeric width keeps the
    // designed one.
    const int widths = one ? 7 : 9;
    for (int n = 0; n < widths; ++n) {
        bool ok = false;
        const double w = GetINIValue(QStringLiteral("Clus_colwidth%1").arg(n), sec).toDouble(&ok);
        if (ok && w >= 0)
            o.columnWidths[n] = w;
    }
    // The second window's keys carry a "D", e.g. IgnoreCommentsD, IgnoreCommentsTextD and
    // IgnoreCommentsTextD2.
    const QString suffix = one ? QString() : QStringLiteral("D");
    o.ignoreComments = TextToBoolean(GetINIValue(QStringLiteral("IgnoreComments") + suffix, sec));
    if (has(QStringLiteral("IgnoreCommentsText") + suffix))
        o.ignoreText = GetINIValue(QStringLiteral("IgnoreCommentsText") + suffix, sec);
    o.ignoreText2 = GetINIValue(QStringLiteral("IgnoreCommentsText") + suffix + (one ? QStringLiteral("2") : QStringLiteral("2")), sec);

    // The tuning ranges are shared through CLUSTER whichever window reads them.
    const QString shared = QStringLiteral("CLUSTER");
    // The texts are kept exactly as stored, so they are written back unchanged. The numbers are
    // parsed with a comma read as a point, e.g. "1,8" gives 1.8 while the text stays "1,8". Text
    // that is not a number replaces the box text but leaves the previous number.
    for (int n = 0; n < 3; ++n) {
        o.tuneRanges[n].ticked = TextToBoolean(GetINIValue(QStringLiteral("DXCRigDirect%1").arg(n), shared));
        const QString low = GetINIValue(QStringLiteral("DXCLowMHz%1").arg(n), shared);
        const QString high = GetINIValue(QStringLiteral("DXCHighMHz%1").arg(n), shared);
        bool ok = false;
        if (!low.isEmpty()) {
            o.tuneLowText[n] = low;
            const double v = QString(low).replace(u',', u'.').toDouble(&ok);
            if (ok)
                o.tuneRanges[n].lowMHz = v;
        }
        if (!high.isEmpty()) {
            o.tuneHighText[n] = high;
            const double v = QString(high).replace(u',', u'.').toDouble(&ok);
            if (ok)
                o.tuneRanges[n].highMHz = v;
        }
        // The rig window changes only when the stored value is a whole number.
        const int rig = GetINIValue(QStringLiteral("DXCRigTypes%1").arg(n), shared).toInt(&ok);
        if (ok)
            o.tuneRanges[n].rigWindow = rig;
    }
}

// Unlike readClusterSettings, each range starts from the caller's defaults rather than the
// window's. Numbers go through ReadDecimal, and a missing or unreadable rig type gives -1.
std::vector<DirectTuneRange> readSharedTuneRanges(double lowDefaultMHz, double highDefaultMHz)
{
    const QString shared = QStringLiteral("CLUSTER");
    auto number = [&](const QString& key, double fallback) {
        const std::optional<double> v = ReadDecimal(GetINIValue(key, shared));
        return v ? *v : fallback;
    };
    std::vector<DirectTuneRange> ranges(3);
    for (int n = 0; n < 3; ++n) {
        DirectTuneRange& r = ranges[size_t(n)];
        r.ticked = TextToBoolean(GetINIValue(QStringLiteral("DXCRigDirect%1").arg(n), shared));
        r.lowMHz = number(QStringLiteral("DXCLowMHz%1").arg(n), lowDefaultMHz);
        r.highMHz = number(QStringLiteral("DXCHighMHz%1").arg(n), highDefaultMHz);
        bool ok = false;
        const int rig = GetINIValue(QStringLiteral("DXCRigTypes%1").arg(n), shared).toInt(&ok);
        r.rigWindow = ok ? rig : -1;
    }
    return ranges;
}

// Every key of the window is written, empty texts included, so a cleared watch slot is stored
// blank and reads back as absent through has() in readClusterSettings.
void writeClusterSettings(const ClusterOptions& o)
{
    const bool one = o.window == ClusterWindowId::One;
    const QString sec = clusterSection(o.window);
    auto put = [&](const QString& key, const QString& value) { SetINIValue(value, key, sec); };
    if (one) {
        for (int n = 0; n <= 14; ++n)
            put(QStringLiteral("Band%1").arg(n), flag(o.spotsBand[n]));
        put(QStringLiteral("Band16"), flag(o.spotsBand[16]));
        put(QStringLiteral("AddBcn"), flag(o.spotsBand[15]));
        for (int n = 0; n < 3; ++n)
            put(QStringLiteral("AutoAdd%1").arg(n), flag(o.autoAdd[n]));
        put(QStringLiteral("WindowSplit"), QString::number(o.windowSplit));
    }
    // Host is written for both windows, but only cluster-1 reads it back.
    put(QStringLiteral("Host"), o.host);
    for (int n = 0; n < 18; ++n) {
        put(QStringLiteral("Alarm%1").arg(n), flag(o.alarmBand[n]));
        put(QStringLiteral("AlarmBackColour%1").arg(n), QString::number(o.alarmBackColour[n]));
    }
    for (int n = 0; n < 6; ++n)
        put(QStringLiteral("AutoCheck%1").arg(n), flag(o.autoCheck[n]));
    for (int n = 0; n < 5; ++n) {
        put(QStringLiteral("UserAlarm%1").arg(n), o.userAlarm[n]);
        put(QStringLiteral("UserAlarmColor%1").arg(n), QString::number(o.userAlarmColour[n]));
    }
    for (int n = 0; n < 7; ++n) {
        put(QStringLiteral("Watchcall%1").arg(n), o.watchCall[n]);
        put(QStringLiteral("WatchcallColor%1").arg(n), QString::number(o.watchCallColour[n]));
    }
    for (int n = 0; n < 3; ++n) {
        put(QStringLiteral("WatchCountry%1").arg(n), o.watchCountry[n]);
        put(QStringLiteral("WatchCountryColor%1").arg(n), QString::number(o.watchCountryColour[n]));
        put(QStringLiteral("WatchCountryCode%1").arg(n), QString::number(o.watchCountryCode[n]));
    }
    for (const BoolKey& k : kBoolKeys)
        if (k.bothWindows || one)
            put(QLatin1String(k.key), flag(o.*k.field));
    for (const TextKey& k : kTextKeys)
        if (k.bothWindows || one)
            put(QLatin1String(k.key), o.*k.field);
    // Colours are written as signed decimals, so the button face goes out as a negative number
    // that colourValue accepts again.
    put(QStringLiteral("ShowUnConfirmedBackcolour"), QString::number(o.showUnconfirmedBackColour));
    put(QStringLiteral("LoTWUserHighlight"), QString::number(o.lotwUserBackColour));
    put(QStringLiteral("SpecificModeBackColour"), QString::number(o.specificModeBackColour));
    const char* geometry[4] = {"Clus_window_Height", "Clus_window_Width", "Clus_window_Top", "Clus_window_Left"};
    // An unset -1 is not written, so the stored size or position stays as it was.
    for (int n = 0; n < 4; ++n)
        if (o.geometry[n] >= 0)
            put(QLatin1String(geometry[n]), QString::number(o.geometry[n]));
    const int widths = one ? 7 : 9;
    for (int n = 0; n < widths; ++n)
        put(QStringLiteral("Clus_colwidth%1").arg(n), QString::number(qRound(o.columnWidths[n])));
    const QString suffix = one ? QString() : QStringLiteral("D");
    put(QStringLiteral("IgnoreComments") + suffix, flag(o.ignoreComments));
    put(QStringLiteral("IgnoreCommentsText") + suffix, o.ignoreText);
    put(QStringLiteral("IgnoreCommentsText") + suffix + QStringLiteral("2"), o.ignoreText2);
    // Only cluster-1 writes the shared CLUSTER tuning keys, and it writes the box texts rather
    // than the parsed numbers.
    if (one) {
        const QString shared = QStringLiteral("CLUSTER");
        for (int n = 0; n < 3; ++n) {
            SetINIValue(flag(o.tuneRanges[n].ticked), QStringLiteral("DXCRigDirect%1").arg(n), shared);
            SetINIValue(o.tuneLowText[n], QStringLiteral("DXCLowMHz%1").arg(n), shared);
            SetINIValue(o.tuneHighText[n], QStringLiteral("DXCHighMHz%1").arg(n), shared);
            SetINIValue(QString::number(o.tuneRanges[n].rigWindow), QStringLiteral("DXCRigTypes%1").arg(n), shared);
        }
    }
}

} // namespace qv

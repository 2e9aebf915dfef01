/*
 * Turns one parsed spot and the window's options into a SpotVerdict: text and background colours
 * and bold for the row's cells, a list of alert sounds, an alert text, an ended flag and, for
 * window One, whether to store the spot. The checks run in a fixed order, and a later match
 * overwrites an earlier colour in the same cell, as alertText keeps the last alert set. The LoTW,
 * country, DXCC and WAZ checks are skipped for /AM and /MM calls. Sounds are collected in check
 * order and only when alarmSoundOn is set.
 */
#include "cluster/spots/SpotClassifier.h"

#include "cluster/spots/SpotRules.h"

namespace qv {

namespace {

// Background given to cells that match a watched country or the band filter.
constexpr qint32 kWatchBlue = 0xFFE4C4;

void colour(std::array<std::optional<qint32>, 9>& cells, int from, int to, qint32 value)
{
    for (int c = from; c <= to; ++c)
        cells[c] = value;
}

bool endsWithMobile(const QString& call)
{
    return call.endsWith(QLatin1String("/AM"), Qt::CaseInsensitive)
        || call.endsWith(QLatin1String("/MM"), Qt::CaseInsensitive);
}

} // namespace

SpotClassifier::SpotClassifier(SpotNeededChecks& checks, std::function<bool(const QString&)> isLotwUser)
    : checks_(checks), isLotwUser_(std::move(isLotwUser))
{
}

SpotVerdict SpotClassifier::classify(const ParsedSpot& s, const ClusterOptions& o)
{
    SpotVerdict v;
    // Alert texts and the store decision are set only for window One.
    const bool one = o.window == ClusterWindowId::One;
    auto sound = [&](int kind) {
        if (o.alarmSoundOn)
            v.sounds.push_back(kind);
    };
    const bool mobile = endsWithMobile(s.call);

    if (!mobile) {
        if (o.lotwUser && isLotwUser_ && isLotwUser_(s.call))
            colour(v.back, 2, 5, o.lotwUserBackColour);

        if (o.autoCheckCountries) {
            // The band filter is text: "0" means any band, and text that is not a number reads as
            // 0.
            const double filter = o.bandFilter.toDouble();
            // A zero code marks an unused slot. With no slot in use, only the band filter decides
            // the highlight.
            const bool anySlot = o.watchCountryCode[0] || o.watchCountryCode[1] || o.watchCountryCode[2];
            if (anySlot) {
                for (int n = 0; n < 3; ++n) {
                    // Each slot is checked on its own, so the same code in two slots colours again
                    // and adds sound 6 twice.
                    if (!o.watchCountryCode[n] || o.watchCountryCode[n] != s.entityCode)
                        continue;
                    if (o.bandFilter == QLatin1String("0")) {
                        colour(v.back, 1, 2, kWatchBlue);
                    } else if (qFuzzyCompare(s.band + 1, filter + 1)) {
                        colour(v.back, 1, 1, kWatchBlue);
                    } else {
                        continue;
                    }
                    sound(6);
                    if (one && o.emailAlertCountry)
                        v.alertText = o.bandFilter == QLatin1String("0")
                            ? QString(QStringLiteral("Alert: ") + s.country.Country)
                            : QStringLiteral("Alert: ") + s.country.Country + QStringLiteral(" on ") + o.bandFilter
                                  + QStringLiteral(" MHz");
                }
            } else if (filter > 0 && qFuzzyCompare(s.band + 1, filter + 1)) {
                colour(v.back, 1, 1, kWatchBlue);
                sound(6);
                if (one && o.emailAlertCountry)
                    v.alertText = QStringLiteral("Alert: ") + s.country.Country + QStringLiteral(" on ")
                        + o.bandFilter + QStringLiteral(" MHz");
            }
        }

        if (o.autoCheck[0]) {
            const QString mode = getModeFromSpot(o, s.kHz, s.info, false);
            SpotStatus st;
            if (o.checkSpecificMode) {
                if (mode == o.specificMode) {
                    // With a specific mode set, only spots in that mode are looked up. An unworked
                    // one gets blue text, the mode's background and sound 2; a worked one gets the
                    // background only.
                    const bool known = checks_.SpotDXCCStatus(s.entityCode, s.kHz, mode, o, st);
                    if (known && !st.worked) {
                        colour(v.fore, 1, 2, 0x0000FF);
                        colour(v.back, 1, 2, o.specificModeBackColour);
                        sound(2);
                    } else if (known) {
                        colour(v.back, 1, 2, o.specificModeBackColour);
                    }
                }
            } else {
                const bool known = checks_.SpotDXCCStatus(s.entityCode, s.kHz, mode, o, st);
                // No entity greys cells 1 to 5 and returns at once, so the later checks, the band
                // highlight and the store decision do not run.
                if (st.noEntity) {
                    colour(v.fore, 1, 5, 0x808080);
                    v.ended = true;
                    return v;
                }
                if (!known) {
                    // An unknown status darkens cells 1 to 5 but lets the other checks go on.
                    colour(v.back, 1, 5, 0x404040);
                } else if (st.newEntity) {
                    for (int c = 1; c <= 2; ++c)
                        v.bold[c] = true;
                    colour(v.fore, 1, 2, 0x0000FF);
                    colour(v.back, 1, 2, 0xC0FFC0);
                    sound(2);
                    if (one && o.emailAlertBandMode)
                        v.alertText = QStringLiteral("Alert: All Time new Country");
                } else {
                    // Worked but unconfirmed gives navy text. kButtonFace stands for no background
                    // colour and is not painted.
                    if (st.worked && !st.confirmed && o.showUnconfirmed) {
                        colour(v.fore, 1, 2, 0x000080);
                        if (o.showUnconfirmedBackColour != kButtonFace)
                            colour(v.back, 1, 2, o.showUnconfirmedBackColour);
                    }
                    if (!st.worked) {
                        colour(v.fore, 1, 2, 0x0000FF);
                        sound(2);
                        if (one && o.emailAlertBandMode)
                            v.alertText = QStringLiteral("Alert: New Band/Mode");
                    }
                }
            }
        }

        if (o.autoCheck[5]) {
            // A nonzero zone override wins over the entity's CQ zone text.
            const QString zone = s.country.ZoneOverride ? QString::number(s.country.ZoneOverride) : s.country.CQZone;
            if (checks_.CheckForWAZ(zone, s.kHz, getModeFromSpot(o, s.kHz, s.info, false), o)) {
                colour(v.fore, 1, 2, 0x0000C0);
                sound(7);
            }
        }
    }

    if (o.autoCheck[2] && checks_.CheckMultiLocator(s.info, s.kHz, o)) {
        colour(v.fore, 3, 3, 0xFF0000);
        sound(3);
    }
    if (o.autoCheck[1] && checks_.CheckforIOTA(s.info, s.kHz, o)) {
        colour(v.fore, 3, 3, 0xFF00FF);
        sound(4);
    }
    if (o.autoCheck[3]) {
        for (int n = 0; n < 5; ++n) {
            // Up to five user alerts are checked. Each match colours cell 3 with the returned text
            // read as an int, so the last match's colour stays.
            const QString c = checkForUserAlert(o, s.info, n);
            if (c.isEmpty())
                continue;
            colour(v.fore, 3, 3, c.toInt());
            sound(6);
            if (one && o.emailAlertInfo)
                v.alertText = QStringLiteral("User Alert");
        }
    }
    if (o.autoCheck[4]) {
        for (int n = 0; n < 7; ++n) {
            const QString c = checkForCallsign(o, s.call, n);
            if (c.isEmpty())
                continue;
            colour(v.fore, 2, 2, c.toInt());
            sound(6);
            if (one && o.emailAlertCallsign)
                v.alertText = QStringLiteral("Alert: Callsign");
        }
    }
    if (o.highlightSelectedBands) {
        for (int box = 0; box < 18; ++box) {
            // Box 15 takes any band above 1296; the other boxes compare with alarmBoxBand. A band
            // of 0 or less is never highlighted.
            const bool match = box == 15 ? s.band > 1296 : qFuzzyCompare(s.band + 1, alarmBoxBand(box) + 1);
            if (match && s.band > 0 && o.alarmBackColour[box] != kButtonFace)
                colour(v.back, 1, 1, o.alarmBackColour[box]);
        }
    }
    if (one) {
        // With spotsBand[15] set, only spots whose StationRemark or Remarks is "Beacon", in any
        // case, are stored; otherwise checkFreq decides from the frequency.
        if (o.spotsBand[15]) {
            v.store = s.country.StationRemark.compare(QLatin1String("Beacon"), Qt::CaseInsensitive) == 0
                || s.country.Remarks.compare(QLatin1String("Beacon"), Qt::CaseInsensitive) == 0;
        } else {
            v.store = checkFreq(o, s.kHz);
        }
    }
    return v;
}

} // namespace qv

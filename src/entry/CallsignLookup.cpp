// The country look-up of the callsign box's Enter: the entity the operator sees
// and the entity code the QSO is saved with come from the same resolve.
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/LookupServices.h"

#include "callsign/Locator.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "settings/ErrorTrap.h"

namespace qv {

void EntryCore::callsignTyped()
{
    CallsignPending = true;
    CallsignChanged = true;
    // The panel no longer shows the entity of the callsign in the box; emptied,
    // it lets the validate step resolve a QSO saved without Enter. The distance
    // and bearing of the station before go with it.
    if (!panel_.countryLabel(7).isEmpty())
        panel_.ClearCountryLabels();
    bool pathShown = false;
    for (int i = 0; i < 4; ++i)
        pathShown = pathShown || !panel_.vhfLabel(i).isEmpty();
    if (pathShown)
        panel_.ClearPathLabels();
}

void EntryCore::callsignEntered()
{
    road_.enter();
}

void EntryCore::lookUpCountry()
{
    const QString call = data1_.text(QsoField::Callsign);
    lastPath = PathInfo();
    if (!frame_->isMenuChecked(QStringLiteral("mnuPrefixAuto")))
        return;
    QSODateTime = qsoDateFromBoxes(true);
    panel_.ClearCountryLabels();
    const QString remarks = data1_.text(QsoField::Remarks);
    const QString codeText = data1_.text(QsoField::Code);
    CountryInfo info;
    bool resolved = true;
    RemarksLocator.clear();
    if (data1_.isNewRecord() || CallsignChanged) {
        info = countries_->resolve(call, QSODateTime, 0, false, remarks);
        data1_.setText(QsoField::Code, QString::number(info.Code));
    } else {
        RemarksLocator = CheckValidLocator(remarks);
        bool numeric = false;
        const int code = int(codeText.toDouble(&numeric));
        if (codeText == QLatin1String("0"))
            info = countries_->resolve(call, QSODateTime, 0, false, remarks);
        else if (numeric)
            info = countries_->resolve(call, QSODateTime, code, true, remarks);
        else {
            data1_.setText(QsoField::Code, QStringLiteral("0"));
            resolved = false;
        }
    }
    panel_.ShowCountryInfo(info, true, true);
    // With "Auto-Display" ticked the band display follows the entity looked up.
    const auto refillBandDisplay = [this](int code) {
        if (frame_->isMenuChecked(QStringLiteral("mnuBandDisplayAuto")) && lookupServices().bandDisplayRefill)
            lookupServices().bandDisplayRefill(code);
    };
    if (!resolved) {
        refillBandDisplay(0);
        return;
    }
    const StationPosition& st = stationPosition();
    PathInfo path;
    if (countries_->usesClubLog()) {
        if (info.Found)
            path = GetPathAndLocators(st.StationLatitude, st.StationLongitude, info.Latitude, info.Longitude);
    } else if (!info.Position.isEmpty()) {
        path = GetPathFromLocator(info.Position, st.StationLatitude, st.StationLongitude);
    }
    if (!RemarksLocator.isEmpty())
        path = GetPathFromLocator(RemarksLocator, st.StationLatitude, st.StationLongitude);
    lastPath = path;
    panel_.ShowPathInfo(path, true);
    refillBandDisplay(info.Code);
}

} // namespace qv

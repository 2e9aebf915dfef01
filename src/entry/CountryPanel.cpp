/*
 * Holds the texts of the entry window's country panel: eight country labels, four path labels and
 * a caption for the fourth, and emits changed after each update. The country labels are filled
 * from a resolved CountryInfo or from the prefix table's current record, and the path labels from
 * a distance calculation. installResolverHooks points the prefix state's display callbacks at this
 * panel so resolver code can drive it, and the destructor unsets them only when they were
 * installed. The country indices are 0 country, 1 continent, 2 status, 3 CQ zone, 4 ITU zone, 5
 * remark, 6 capital and 7 entity code.
 */
#include "entry/CountryPanel.h"

#include "callsign/PrefixDatabaseOpen.h"
#include "callsign/PathCalc.h"
#include "callsign/LocatorStation.h"
#include "callsign/PrefixTable.h"
#include "callsign/PrefixState.h"
#include "settings/ErrorTrap.h"

namespace qv {

namespace {
const QString kDegreeSign = QString(QChar(176));
}

CountryPanel::CountryPanel(QObject* parent) : QObject(parent)
{
    // Design-time texts until the first look-up.
    country_ = {QStringLiteral("COUNTRY"), QStringLiteral("EU"), QStringLiteral("DXCC"), QStringLiteral("14"),
                QStringLiteral("36"), QStringLiteral("INFO"), QStringLiteral("CAPITAL CITY"), QStringLiteral("0")};
}

CountryPanel::~CountryPanel()
{
    if (!hooksInstalled_)
        return;
    CountryDisplay& d = prefixState().display;
    d.ShowContryData = nullptr;
    d.ClearCountryLabels = nullptr;
    d.ClearPathLabels = nullptr;
    d.setCountryRemark = nullptr;
}

void CountryPanel::setCountryLabel(int index, const QString& text)
{
    // index must be 0 to 7.
    country_.at(size_t(index)) = text;
    Q_EMIT changed();
}

void CountryPanel::setPrefixListVisible(bool on)
{
    prefixListVisible_ = on;
    Q_EMIT changed();
}

void CountryPanel::ClearCountryLabels()
{
    alert_ = false;
    country_.fill(QString());
    prefixListVisible_ = false;
    Q_EMIT changed();
}

void CountryPanel::ClearPathLabels()
{
    vhf_.fill(QString());
    vlabel3Visible_ = false;
    Q_EMIT changed();
}

void CountryPanel::ShowCountryInfo(const CountryInfo& info, bool show, bool noAlert)
{
    // Clearing comes first, so the alert and the prefix list are reset even when nothing is shown.
    ClearCountryLabels();
    if (!show)
        return;
    prefixState().display.DXTimeOffset = info.LocalTimeOffset;
    country_[0] = info.Country;
    country_[1] = info.Continent;
    country_[2] = info.Status;
    country_[3] = info.CQZone;
    country_[4] = info.ITUZone;
    country_[6] = info.Capital;
    country_[7] = QString::number(info.Code);
    // A station remark takes precedence over the entity's remark.
    country_[5] = info.StationRemark.isEmpty() ? info.Remarks : info.StationRemark;
    // The alert shows only when the codes differ and the caller has not asked for no alert.
    alert_ = info.CodeDiffers && !noAlert;
    Q_EMIT changed();
}

void CountryPanel::ShowPathInfo(const PathInfo& path, bool show)
{
    // Unlike ShowCountryInfo, show false leaves the previous path labels in place.
    if (!show)
        return;
    ClearPathLabels();
    // A distance of 0 km or less leaves all path labels empty.
    if (path.Km <= 0)
        return;
    vhf_[0] = QString::number(path.Km);
    vhf_[1] = QString::number(path.Miles);
    vhf_[2] = QString::number(path.Bearing) + kDegreeSign;
    // Up to 12000 km, Es elevation is shown only between 1200 and 2700 km above 30 MHz; e.g. 1800
    // km on 50 MHz shows it, but 1800 km on 14 MHz does not. From 12001 km the long-path bearing
    // and distance are shown instead.
    if (path.Km < 12001) {
        // Without a band source the band counts as 0, so no Es elevation is shown.
        const double band = bandMHz_ ? bandMHz_() : 0.0;
        if (path.Km > 1200 && path.Km < 2700 && band > 30) {
            vhf_[3] = QString::number(path.EsElevation) + kDegreeSign;
            vlabel3_ = kEsElevationCaption;
            vlabel3Visible_ = true;
        }
    } else {
        vlabel3_ = QStringLiteral("L/P QTF");
        vlabel3Visible_ = true;
        vhf_[3] = QString::number(path.LongPathBearing) + kDegreeSign + QStringLiteral(" (") + QString::number(path.LongPathKm)
            + QStringLiteral(")");
    }
    Q_EMIT changed();
}

void CountryPanel::ShowContryData()
{
    ErrorTrap trap(QStringLiteral("Sub_ShowContryData"));
    trap.run([&] {
        const auto rs = prefixTable();
        const PrefixRecord* r = rs ? rs->current() : nullptr;
        // With no prefix table or no current record the labels are left unchanged.
        if (!r)
            return;
        PathInfo path;
        if (!r->Position.isEmpty()) {
            const StationPosition& st = stationPosition();
            path = GetPathFromLocator(r->Position, st.StationLatitude, st.StationLongitude);
        }
        country_[0] = r->Country;
        country_[1] = r->Continent;
        country_[2] = r->Status;
        country_[3] = r->CQZ;
        country_[4] = r->ITUZ;
        country_[5] = r->Remarks;
        country_[6] = r->Capital;
        // An empty entity remark falls back to the station type note.
        if (country_[5].isEmpty())
            country_[5] = prefixState().StationTypeNote;
        country_[7] = QString::number(r->Code);
        Q_EMIT changed();
        // ShowPathInfo runs after changed has been emitted for the country labels.
        ShowPathInfo(path, true);
    });
}

void CountryPanel::installResolverHooks()
{
    CountryDisplay& d = prefixState().display;
    d.ShowContryData = [this] { ShowContryData(); };
    d.ClearCountryLabels = [this] { ClearCountryLabels(); };
    d.ClearPathLabels = [this] { ClearPathLabels(); };
    d.setCountryRemark = [this](const QString& t) { setCountryLabel(5, t); };
    // This flag lets the destructor unset the callbacks only when this panel installed them.
    hooksInstalled_ = true;
}

} // namespace qv

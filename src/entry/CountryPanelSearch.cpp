// The country-name search and the labels-only distance of the country panel.
#include "entry/CountryPanel.h"

#include "callsign/PrefixDatabaseOpen.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCosine.h"
#include "callsign/PrefixState.h"
#include "callsign/PrefixTable.h"
#include "settings/ErrorTrap.h"

#include <cmath>

namespace qv {

void CountryPanel::GetCountry(const QString& name)
{
    ErrorTrap trap(QStringLiteral("Sub_GetCountry"));
    trap.run([&] {
        const auto rs = prefixTable();
        if (!rs)
            return;
        // The typed text is matched as it stands (a "begins with", any case):
        // wild-card characters in it are letters, never a pattern.
        const PrefixRecord* r = rs->findFirst([&](const PrefixRecord& rec) {
            return !rec.Country.isEmpty() && rec.Country.startsWith(name, Qt::CaseInsensitive);
        });
        if (r)
            ShowContryData();
    });
}

void CountryPanel::QRALatLong(double dxLatitude, double dxLongitude, const QString&)
{
    ErrorTrap trap(QStringLiteral("Func_QRALatLong"));
    trap.run([&] {
        ClearPathLabels();
        StationPosition& st = stationPosition();
        if (st.StationLocator.isEmpty())
            st.StationLocator = QStringLiteral("JO00");
        // A locator that is not one gives way to the station's own position.
        double homeLat = 0;
        double homeLon = 0;
        CosineHomePosition(st.StationLocator, st, homeLat, homeLon);
        double raw = -1;
        const PathInfo p = CosinePath(homeLat, homeLon, dxLatitude, dxLongitude, &raw);
        const int k = p.Km;
        const int g = p.Bearing;
        if (k > 12000) {
            vlabel3_ = QStringLiteral("L/P QTF");
            vlabel3Visible_ = true;
            const int longPath = g < 180 ? g + 180 : g - 180;
            vhf_[3] = QString::number(longPath) + QStringLiteral("  ( ") + QString::number(40074 - k)
                + QStringLiteral(" )");
        } else {
            vhf_[3].clear();
            vlabel3Visible_ = false;
        }
        vhf_[0] = QString::number(k);
        vhf_[1] = QString::number(std::lround(double(k) / 8.0 * 5.0));
        vhf_[2] = QString::number(g);
        const double band = bandMHz_ ? bandMHz_() : 0.0;
        const double listBand = bandListMHz_ ? bandListMHz_() : 0.0;
        if ((band > 27 || listBand > 27) && raw >= 0) {
            vlabel3_ = kEsElevationCaption;
            vhf_[3] = QString::number(std::floor(raw + 0.5), 'f', 0);
            vlabel3Visible_ = true;
        }
        Q_EMIT changed();
    });
}

} // namespace qv

/*
 * Builds the twelve texts of the card register's boxes from the QSO shown in the entry window.
 * Each box is filled on its own, box 9 is always left empty, and a step that finds nothing leaves
 * only its own box empty.
 */
#include "qsl/databases/CardPrefill.h"

#include "awards/updates/UsCounty.h"
#include "callsign/Locator.h"
#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "convert/IotaText.h"
#include "settings/ErrorTrap.h"

namespace qv {

QStringList cardBoxTexts(const CardPrefill& qso)
{
    QStringList t(12);
    t[0] = qso.country.toUpper();
    t[1] = qso.callsign;
    t[2] = qso.date;
    if (const auto mhz = ReadDecimal(qso.band)) {
        const double band = GetBandFromFreq(*mhz);
        // A frequency that reads as a number but gives band 0 leaves the box empty; 'g' with ten
        // digits drops trailing zeros, so band 14 shows as "14".
        t[3] = band != 0 ? QString::number(band, 'g', 10) : QString();
    }
    t[4] = qso.mode.toUpper();
    if (!qso.remarks.isEmpty())
        t[5] = CheckValidLocator(qso.remarks);
    if (t[5].isEmpty() && !qso.user.isEmpty())
        t[5] = CheckValidLocator(qso.user);
    // USCheck sets what RemarksState and RemarksCounty then read, so the three calls must stay in
    // this order; an exception inside the trap leaves any box not yet set empty.
    ErrorTrap trap(QStringLiteral("frmQSL_Sub_GetQSLInfo"));
    trap.run([&] {
        USCheck(qso.remarks, true);
        t[6] = RemarksState().toUpper();
        t[7] = RemarksCounty().toUpper();
    });
    t[8] = CheckValidIOTA(qso.remarks);
    if (t[8].isEmpty())
        t[8] = CheckValidIOTA(qso.user);
    t[10] = qso.cqZone;
    t[11] = qso.ituZone;
    return t;
}

} // namespace qv

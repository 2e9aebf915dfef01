/*
 * Builds the ADIF fields shared by the services' records: the QSO's call, date, time, frequency,
 * band and mode, then its reports and QSL marks. Each field comes from uploadField, so every value
 * carries its length.
 */
#include "online/uploads/UploadRecord.h"

#include "convert/AdifField.h"
#include "callsign/Locator.h"
#include "convert/BandPlans.h"
#include "convert/ModeConversions.h"
#include "convert/QslMarks.h"
#include "online/uploads/UploadRules.h"

namespace qv {

QString uploadQsoFields(const UploadQso& q, const QString& bandName, bool bandFirst)
{
    // The logged mode is mapped to its ADIF mode, and SUBMODE is written only when the mapping
    // gives one.
    const ADIFModeInfo mode = GetADIFMode(q.mode.trimmed());
    QString r = uploadField(QStringLiteral("CALL"), q.callsign) + uploadField(QStringLiteral("QSO_DATE"), FormatADIFDate(q.date))
        + uploadField(QStringLiteral("TIME_ON"), q.startTime);
    const QString freq = uploadField(QStringLiteral("FREQ"), uploadFreqText(q.mhz));
    // The band is worked out from the frequency, not taken from the band text of the QSO.
    const QString band = uploadField(bandName, GetADIFBand(q.mhz));
    r += bandFirst ? band + freq : freq + band;
    r += uploadField(QStringLiteral("MODE"), mode.AdifMode);
    if (!mode.AdifSubMode.isEmpty())
        r += uploadField(QStringLiteral("SUBMODE"), mode.AdifSubMode);
    return r;
}

QString uploadReportFields(const UploadQso& q)
{
    QString r = uploadField(QStringLiteral("RST_SENT"), q.reportSent);
    r += uploadField(QStringLiteral("RST_RCVD"), q.reportRcvd);
    r += uploadField(QStringLiteral("QSL_RCVD"), QSLSentToADIF(q.qslIn));
    r += uploadField(QStringLiteral("QSL_SENT"), QSLSentToADIF(q.qslOut));
    // A locator found in the remarks is sent as GRIDSQUARE; no other field is read for it.
    const QString grid = Findlocator(q.remarks);
    if (!grid.isEmpty())
        r += uploadField(QStringLiteral("GRIDSQUARE"), grid);
    return r;
}

} // namespace qv

#include "online/uploads/UploadRecord.h"

#include "convert/AdifField.h"
#include "convert/BandPlans.h"
#include "convert/ModeConversions.h"
#include "online/uploads/UploadRules.h"

namespace qv {

QString uploadQsoFields(const UploadQso& q, const QString& bandName, bool bandFirst)
{
    const ADIFModeInfo mode = GetADIFMode(q.mode.trimmed());
    QString r = uploadField(QStringLiteral("CALL"), q.callsign) + uploadField(QStringLiteral("QSO_DATE"), FormatADIFDate(q.date))
        + uploadField(QStringLiteral("TIME_ON"), q.startTime);
    const QString freq = uploadField(QStringLiteral("FREQ"), uploadFreqText(q.mhz));
    const QString band = uploadField(bandName, GetADIFBand(q.mhz));
    r += bandFirst ? band + freq : freq + band;
    r += uploadField(QStringLiteral("MODE"), mode.AdifMode);
    if (!mode.AdifSubMode.isEmpty())
        r += uploadField(QStringLiteral("SUBMODE"), mode.AdifSubMode);
    return r;
}

} // namespace qv

/*
 * Turns the entry window's values into an UploadQso: it parses the date and the frequency and
 * copies the other fields as given. It also finds a request header by name.
 */
#include "online/uploads/UploadTypes.h"

#include "entry/EntryServices.h"
#include "logdb/QsoRule.h"
#include "settings/UserConfigValues.h"

namespace qv {

UploadQso UploadQso::fromBoxes(const QsoValues& v)
{
    UploadQso q;
    q.callsign = RuleCallsign(v.Callsign);
    const QString d = v.Date.trimmed();
    q.dateText = v.Date;
    // Formats are tried in order on the trimmed text, and the first valid parse wins.
    for (const char* f : {"dd/MM/yyyy", "dd/MM/yy", "yyyy-MM-dd", "yyyyMMdd"}) {
        q.date = QDate::fromString(d, QLatin1String(f));
        if (q.date.isValid())
            break;
    }
    // When none of the fixed formats matches, the date is parsed with the user's configured
    // format.
    if (!q.date.isValid())
        q.date = userconfig::toDate(d).date();
    q.startTime = v.STime;
    q.endTime = v.ETime;
    q.bandText = v.Band;
    QString band = v.Band.trimmed();
    // A decimal comma is accepted: "14,074" reads as 14.074. Text that is not a number, such as
    // "20m", gives 0.
    band.replace(QLatin1Char(','), QLatin1Char('.'));
    q.mhz = band.toDouble();
    q.mode = v.Mode;
    q.power = v.Pwr;
    q.reportSent = v.ReportOut;
    q.reportRcvd = v.ReportIn;
    q.remarks = v.Remarks;
    q.user = v.User;
    q.qslIn = v.QSLIn;
    q.qslOut = v.QSLOut;
    q.prop = v.Prop;
    q.code = v.Code;
    return q;
}

QByteArray HttpRequest::header(const QByteArray& name) const
{
    // Header names are compared case-insensitively, and the first match wins. An unknown name
    // gives an empty array.
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

} // namespace qv

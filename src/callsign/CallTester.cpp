/*
 * Reports, as text, the Club Log record that a callsign matches at a given date and time: one line
 * per field, CR LF between lines and tabs before the values. getresult first normalises the date
 * text and checks it, then resolves the callsign. The year buttons take their caption and their
 * date from the same table by index.
 */
#include "callsign/CallTester.h"

#include "callsign/ClubLogResolver.h"

#include <QDateTime>

namespace qv {

namespace {

// Index i gives the caption kYears[i] and the date kYears[i] + "-06-01 00:00:00", so index 1 gives
// "1976" and "1976-06-01 00:00:00".
const char* const kYears[] = {"1966", "1976", "1986", "1996", "1956", "2006"};

} // namespace

QString CallTester::yearButtonCaption(int index)
{
    // Any index outside 0..5 gives an empty string, for the date as well.
    return (index >= 0 && index < 6) ? QString::fromLatin1(kYears[index]) : QString();
}

QString CallTester::yearButtonDate(int index)
{
    return (index >= 0 && index < 6) ? QString::fromLatin1(kYears[index]) + QStringLiteral("-06-01 00:00:00")
                                     : QString();
}

CallTester::Result CallTester::getresult(const QString& callsign, const QString& dateText)
{
    Result out;
    out.dateText = dateText;
    // An empty callsign returns the date text unchanged and an empty report.
    if (callsign.isEmpty())
        return out;
    QString d = dateText;
    // "2013-03-31T12:30:45Z" becomes "2013-03-31 12:30:45Z", and the first 19 characters give
    // "2013-03-31 12:30:45".
    d.replace(QLatin1Char('T'), QLatin1Char(' '));
    d = d.left(19).trimmed();
    // A date alone is that day at midnight ("2013-03-31").
    if (d.size() == 10 && QDate::fromString(d, QStringLiteral("yyyy-MM-dd")).isValid())
        d += QStringLiteral(" 00:00:00");
    // The normalised date is returned even when it is invalid, so the caller shows the form that
    // was actually tested.
    out.dateText = d;
    if (!QDateTime::fromString(d, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid()) {
        out.text = QStringLiteral("DATE ENTERED IS NOT VALID");
        return out;
    }
    bool byCode = false;
    int code = 0;
    const CountryInfo r = Func_PrefixXML(callsign, d, byCode, code);
    const QString crlf = QStringLiteral("\r\n");
    const QString tab = QStringLiteral("\t");
    QString t = crlf;
    // An empty matched call means the resolver found no record.
    if (r.MatchedCall.isEmpty()) {
        t += QStringLiteral("LOOK-UP FOR ") + callsign + QStringLiteral(" NOT VALID OR NOT FOUND") + crlf;
        out.text = t;
        return out;
    }
    t += QStringLiteral("Found call/prefix: ") + tab + r.MatchedCall + crlf + crlf;
    t += QStringLiteral("Call:  ") + tab + tab + r.MatchedCall + crlf;
    t += QStringLiteral("Entity: ") + tab + tab + r.Country + crlf;
    t += QStringLiteral("Status: ") + tab + tab + r.Status + crlf;
    t += QStringLiteral("Cont: ") + tab + tab + r.Continent + crlf;
    // The CQ zone line shows the zone override when it is nonzero and the record's own zone
    // otherwise; the override is also listed on its own line below.
    t += QStringLiteral("CQZ: ") + tab + tab + (r.ZoneOverride != 0 ? QString::number(r.ZoneOverride) : r.CQZone)
        + crlf + crlf;
    t += QStringLiteral("ADIF: ") + tab + tab + QString::number(r.Code) + crlf;
    t += QStringLiteral("Lat.: ") + tab + tab + QString::number(r.Latitude) + crlf;
    t += QStringLiteral("Long.: ") + tab + tab + QString::number(r.Longitude) + crlf;
    t += QStringLiteral("Zone Exeption: ") + tab + QString::number(r.ZoneOverride) + crlf;
    t += QStringLiteral("Start Date: ") + tab + r.StartDate + crlf;
    t += QStringLiteral("End Date: ") + tab + r.EndDate + crlf;
    t += QStringLiteral("Info: ") + tab + tab + r.Remarks + crlf + crlf;
    t += QStringLiteral("node and record number: ") + r.NodeKind.toUpper() + QStringLiteral(" : ")
        + QString::number(r.RecordNumber) + crlf;
    out.text = t;
    return out;
}

} // namespace qv

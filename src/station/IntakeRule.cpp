#include "station/IntakeRule.h"

#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "entry/QsoFields.h"
#include "logdb/StoredSpelling.h"
#include "station/IntakeEntry.h"
#include "station/IntakeSteps.h"

namespace qv::intake {

QsoRuleVerdict judge(const IntakeEntry& entry, IntakeQso& qso)
{
    // Judged whole, not cut to their boxes: a cut could make a time of what
    // is none ("246000" is no time, its first four "2460" neither, but a cut
    // "123467" would be); an HHMMSS that is a time stays one in its HHMM box.
    QsoRuleInput spelled;
    spelled.call = qso.call;
    spelled.mode = qso.mode;
    spelled = QsoAsStored(spelled, entry.modeListItems());
    qso.call = spelled.call;
    qso.sTime = qso.sTime.trimmed();
    qso.eTime = qso.eTime.trimmed();
    qso.band = qso.band.trimmed();
    qso.mode = spelled.mode;

    QsoRuleInput in;
    in.call = qso.call;
    in.dateText = qso.dateText;
    if (qso.date.isValid()) {
        // The day the date box gives back is the day stored; one its form
        // cannot carry (a two-digit year outside its window) is no date.
        const QString shown = entry.dateText(qso.date);
        in.date = entry.parseDate(shown) == qso.date ? qso.date : QDate();
        if (!in.date.isValid())
            in.dateText = shown;
    }
    in.sTime = qso.sTime;
    in.eTime = qso.eTime;
    QString band = qso.band;
    band.replace(QLatin1Char(','), QLatin1Char('.'));
    in.bandMHz = band.toDouble();
    in.bandText = qso.band;
    in.mode = qso.mode;
    return CheckWholeQso(in);
}

QString refuseOnArrival(IntakeEntry* entry, IntakeQso qso, const QString& source, const QString& label)
{
    if (!entry)
        return QString();
    const QsoRuleVerdict verdict = judge(*entry, qso);
    if (verdict.whole())
        return QString();
    refuseQso(entry, source, label, qso.call, verdict.words);
    return verdict.words;
}

void fillJudged(IntakeEntry& entry, const IntakeQso& qso)
{
    entry.setText(QsoField::Callsign, qso.call);
    entry.setText(QsoField::Date, entry.dateText(qso.date));
    entry.setText(QsoField::STime, qso.sTime);
    entry.setText(QsoField::ETime, qso.eTime);
    entry.setText(QsoField::Band, qso.band);
    entry.setText(QsoField::Mode, qso.mode);
}

QString bandText(double mhz, bool bandOnly)
{
    if (!(mhz > 0))
        return QString();
    const double band = bandOnly ? GetBandFromFreq(mhz) : 0;
    return PointDecimal(band > 0 ? band : mhz);
}

QString ruleMode(const QString& sent)
{
    const QString mode = logMode(sent).trimmed();
    return mode.isEmpty() ? sent.trimmed() : mode;
}

} // namespace qv::intake

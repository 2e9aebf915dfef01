/*
 * Turns a decoded WSJT-X QSO-logged message into a log entry. wsjtxQso maps its call, UTC times,
 * band and mode into an IntakeQso. wsjtxQsoKey builds a key from call, frequency, mode, date and
 * start time. logWsjtxQso judges the QSO, fills the entry window's fields and saves it. A Julian
 * day outside the known range is kept as text, so the rules can name and refuse it.
 */
#include "station/WsjtxIntake.h"

#include "convert/BandPlans.h"
#include "entry/QsoFields.h"

namespace qv {

namespace {

// Day numbers from the year 0 to 9999: a day outside them names no date (the
// calendar sums would not make one).
constexpr qint64 kWsjtxFirstDay = 1721060;
constexpr qint64 kWsjtxLastDay = 5373484;
constexpr qint64 kWsjtxDayMs = 86400000;

// Time fields whose day fails this check are never converted, because toUtc and getJulianDate2
// would make no valid date from them.
bool namesADay(const WsjtxDateTime& t) { return t.julianDay >= kWsjtxFirstDay && t.julianDay <= kWsjtxLastDay; }

// A time of the day as HHMM; a count past the day as hours and minutes with a
// colon, which no time box takes, so the rule names it.
QString wsjtxTimeText(const UtcDayTime& t)
{
    // A count of 90,000,000 ms is 1500 minutes and gives "25:00".
    if (t.msecs < kWsjtxDayMs)
        return convertUDPTime(t.msecs);
    const qint64 minutes = t.msecs / 60000;
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

IntakeQso wsjtxQso(const WsjtxQsoLogged& q, const IntakeOptions& o)
{
    IntakeQso r;
    r.call = q.dxCall;
    if (namesADay(q.timeOn)) {
        const UtcDayTime on = toUtc(q.timeOn);
        r.date = on.date;
        r.sTime = wsjtxTimeText(on);
    } else {
        // Without a valid day the date stays unset, and only the text carries the day number for
        // the rules to report.
        r.dateText = QStringLiteral("Julian day %1").arg(q.timeOn.julianDay);
    }
    if (namesADay(q.timeOff))
        r.eTime = wsjtxTimeText(toUtc(q.timeOff));
    r.band = intake::bandText(double(q.txFrequencyHz) / 1000000.0, o.addBandOnly);
    r.mode = intake::ruleMode(q.mode);
    return r;
}

QString wsjtxQsoKey(const WsjtxQsoLogged& q)
{
    // A QSO without a valid start day gets an empty key.
    if (!namesADay(q.timeOn))
        return QString();
    const UtcDayTime on = toUtc(q.timeOn);
    return intake::qsoKey(q.dxCall, double(q.txFrequencyHz) / 1000000.0, intake::logMode(q.mode), on.date,
                          QString::number(on.msecs));
}

IntakeOutcome logWsjtxQso(IntakeEntry& entry, const IntakeOptions& options, IntakeAwards& awards,
                          const WsjtxQsoLogged& q, const QString& computerName)
{
    IntakeQso qso = wsjtxQso(q, options);
    const QsoRuleVerdict verdict = intake::judge(entry, qso);
    // A QSO the rules do not accept whole is refused with the program's name and the rule's words,
    // and the entry window is left unchanged.
    if (!verdict.whole()) {
        intake::refuseQso(&entry, wsjtxProgramName(q.id), QStringLiteral("LOGFORMSub_sktUDP_DataAr"), q.dxCall,
                          verdict.words);
        return IntakeOutcome::Refused;
    }
    // A grid of "RR73" is dropped and not written to the remarks.
    const QString grid = q.dxGrid.compare(QLatin1String("RR73"), Qt::CaseInsensitive) == 0 ? QString() : q.dxGrid;

    // When savePending does not succeed, the QSO is held and no field is touched.
    if (!intake::savePending(entry, computerName))
        return IntakeOutcome::Held;

    intake::fillJudged(entry, qso);
    if (intake::bandValue(entry) > 30)
        entry.setText(QsoField::Prop, entry.propListText());
    // A power list set to OFF clears the power field; otherwise the sender's power is used, with
    // the list's value when it is empty.
    const QString listPower = entry.powerListText();
    if (listPower.compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0)
        entry.setText(QsoField::Pwr, QString());
    else
        entry.setText(QsoField::Pwr, !q.txPower.isEmpty() ? q.txPower : listPower);
    entry.setText(QsoField::ReportOut, q.reportSent);
    entry.setText(QsoField::ReportIn, q.reportReceived);
    // The remarks are set to the grid first, so the joined info follows it, up to 64 characters in
    // the remarks or 30 in the user field.
    entry.setText(QsoField::Remarks, grid);
    const QString info = QString(q.name + QLatin1Char(' ') + q.comments).trimmed();
    if (options.addInfoToRemarks)
        entry.setText(QsoField::Remarks, intake::joinInfo(entry.text(QsoField::Remarks), info, 64));
    else if (options.addInfoToUser)
        entry.setText(QsoField::User, intake::joinInfo(entry.text(QsoField::User), info, 30));

    intake::lookUpCountry(entry, QDateTime(qso.date, QTime(0, 0)), 0, false, entry.text(QsoField::Remarks), true,
                          options.addDxccToUser);
    intake::dxccUpdate(entry, awards);
    intake::gridUpdate(entry, awards, PropRule::Wsjtx);
    entry.saveQSO(computerName);
    // An entry whose call box is empty after the save counts as logged; otherwise the QSO is left
    // in the window.
    return entry.text(QsoField::Callsign).isEmpty() ? IntakeOutcome::Logged : IntakeOutcome::InWindow;
}

} // namespace qv

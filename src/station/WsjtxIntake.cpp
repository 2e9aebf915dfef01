#include "station/WsjtxIntake.h"

#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "entry/QsoFields.h"

namespace qv {

QString wsjtxImpossible(const WsjtxQsoLogged& q)
{
    // The day is checked before it becomes a date: a day number far outside
    // any calendar would not make one.
    constexpr qint64 kFirstDay = 2415021;   // 1900-01-01
    constexpr qint64 kLastDay = 2488434;    // 2100-12-31
    if (q.timeOn.julianDay < kFirstDay - 1 || q.timeOn.julianDay > kLastDay + 1)
        return q.dxCall.trimmed().isEmpty() ? QStringLiteral("no callsign")
                                            : QStringLiteral("date on, Julian day %1").arg(q.timeOn.julianDay);
    const QString impossible = intake::impossibleQso(q.dxCall, toUtc(q.timeOn).date);
    if (!impossible.isEmpty())
        return impossible;
    // A QSO without band or mode would stay in the entry window, refused by
    // its save, and hold every QSO after it.
    if (q.txFrequencyHz == 0)
        return QStringLiteral("no frequency");
    if (intake::logMode(q.mode).trimmed().isEmpty())
        return intake::modeRefusal(q.mode);
    return QString();
}

QString wsjtxQsoKey(const WsjtxQsoLogged& q)
{
    const UtcDayTime on = toUtc(q.timeOn);
    return intake::qsoKey(q.dxCall, double(q.txFrequencyHz) / 1000000.0, intake::logMode(q.mode), on.date,
                          QString::number(on.msecs));
}

IntakeOutcome logWsjtxQso(IntakeEntry& entry, const IntakeOptions& options, IntakeAwards& awards,
                          const WsjtxQsoLogged& q, const QString& computerName)
{
    const QString reason = wsjtxImpossible(q);
    if (!reason.isEmpty()) {
        intake::refuseQso(&entry, wsjtxProgramName(q.id), QStringLiteral("LOGFORMSub_sktUDP_DataAr"), q.dxCall, reason);
        return IntakeOutcome::Refused;
    }
    const QString grid = q.dxGrid.compare(QLatin1String("RR73"), Qt::CaseInsensitive) == 0 ? QString() : q.dxGrid;
    const UtcDayTime on = toUtc(q.timeOn);
    const UtcDayTime off = toUtc(q.timeOff);

    if (!intake::savePending(entry, computerName))
        return IntakeOutcome::Held;

    // Logged as every other callsign is: upper case (some programs send lower).
    entry.setText(QsoField::Callsign, q.dxCall.trimmed().toUpper());
    entry.setText(QsoField::Date, entry.dateText(on.date));
    entry.setText(QsoField::STime, convertUDPTime(on.msecs));
    entry.setText(QsoField::ETime, convertUDPTime(off.msecs));
    const double mhz = double(q.txFrequencyHz) / 1000000.0;
    entry.setText(QsoField::Band, PointDecimal(options.addBandOnly ? GetBandFromFreq(mhz) : mhz));
    if (intake::bandValue(entry) > 30)
        entry.setText(QsoField::Prop, entry.propListText());
    entry.setText(QsoField::Mode, intake::logMode(q.mode));
    const QString listPower = entry.powerListText();
    if (listPower.compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0)
        entry.setText(QsoField::Pwr, QString());
    else
        entry.setText(QsoField::Pwr, !q.txPower.isEmpty() ? q.txPower : listPower);
    entry.setText(QsoField::ReportOut, q.reportSent);
    entry.setText(QsoField::ReportIn, q.reportReceived);
    entry.setText(QsoField::Remarks, grid);
    const QString info = QString(q.name + QLatin1Char(' ') + q.comments).trimmed();
    if (options.addInfoToRemarks)
        entry.setText(QsoField::Remarks, intake::joinInfo(entry.text(QsoField::Remarks), info, 64));
    else if (options.addInfoToUser)
        entry.setText(QsoField::User, intake::joinInfo(entry.text(QsoField::User), info, 30));

    const QDate date = entry.date();
    intake::lookUpCountry(entry, QDateTime(date.isValid() ? date : on.date, QTime(0, 0)), 0, false,
                          entry.text(QsoField::Remarks), true, options.addDxccToUser);
    intake::dxccUpdate(entry, awards);
    intake::gridUpdate(entry, awards, PropRule::Wsjtx);
    entry.saveQSO(computerName);
    return entry.text(QsoField::Callsign).isEmpty() ? IntakeOutcome::Logged : IntakeOutcome::InWindow;
}

} // namespace qv

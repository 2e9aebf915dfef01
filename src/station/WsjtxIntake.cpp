#include "station/WsjtxIntake.h"

#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "entry/QsoFields.h"

namespace qv {

QString logWsjtxQso(IntakeEntry& entry, const IntakeOptions& options, IntakeAwards& awards,
                    const WsjtxQsoLogged& q, const QString& computerName)
{
    const QString program = wsjtxProgramName(q.id);
    const QString grid = q.dxGrid.compare(QLatin1String("RR73"), Qt::CaseInsensitive) == 0 ? QString() : q.dxGrid;
    const UtcDayTime on = toUtc(q.timeOn);
    const UtcDayTime off = toUtc(q.timeOff);

    if (!intake::savePending(entry, computerName, q.dxCall))
        return program;

    entry.setText(QsoField::Callsign, q.dxCall);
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
    return program;
}

} // namespace qv

// The two events of the entry window's data control.
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/LookupServices.h"

#include "callsign/Locator.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "callsign/PrefixState.h"
#include "settings/ErrorTrap.h"

namespace qv {

namespace {

PathInfo pathToEntity(const CountryInfo& info, bool clubLog)
{
    const StationPosition& st = stationPosition();
    if (clubLog)
        return GetPathAndLocators(st.StationLatitude, st.StationLongitude, info.Latitude, info.Longitude);
    if (!info.Position.isEmpty())
        return GetPathFromLocator(info.Position, st.StationLatitude, st.StationLongitude);
    return {};
}

} // namespace

void EntryCore::Data1_Reposition()
{
    ErrorTrap trap(QStringLiteral("LOGFORM_EvLogRepos "));
    const bool ok = trap.run([&] {
        trap.step(1);
        setNotification(QString());
        CallsignChanged = false;
        const LogContext& ctx = logContext();
        if (!ctx.LogFormLoaded || data1_.text(QsoField::Callsign).isEmpty())
            return;
        trap.step(3);
        if (frame_->isMenuChecked(QStringLiteral("mnuPrefixAuto")) && !SavingQSO) {
            prefixState().display.setLocaltimeVisible(false);
            const QString call = data1_.text(QsoField::Callsign).trimmed();
            const QDate day = data1_.parseDate(data1_.text(QsoField::Date));
            QSODateTime = qsoDateFromBoxes(true);
            if (!day.isValid() || data1_.text(QsoField::STime).size() != 4)
                QSODateTime = QDateTime(QDate::currentDate(), QTime(0, 0));
            RemarksLocator = CheckValidLocator(data1_.text(QsoField::Remarks));
            const QString codeText = data1_.text(QsoField::Code);
            const int code = int(codeText.toDouble());
            const bool byCode = codeText != QLatin1String("0") && code > 0;
            const CountryInfo info = countries_->resolve(call, QSODateTime, byCode ? code : 0, byCode,
                                                         data1_.text(QsoField::Remarks));
            panel_.ShowCountryInfo(info, true, false);
            const StationPosition& st = stationPosition();
            PathInfo path;
            if (!RemarksLocator.isEmpty())
                path = GetPathFromLocator(RemarksLocator, st.StationLatitude, st.StationLongitude);
            else if (info.Found)
                path = pathToEntity(info, countries_->usesClubLog());
            panel_.ClearPathLabels();
            if (!RemarksLocator.isEmpty() || info.Found)
                panel_.ShowPathInfo(path, true);
        }
        if (ctx.LoTWUpdateRunning)
            return;
        trap.step(5);
        LookupServices& services = lookupServices();
        if (frame_->isMenuChecked(QStringLiteral("mnuBandDisplayAuto")) && services.bandDisplayRefill
            && !(services.robotFrameShown && services.robotFrameShown()) && !ctx.ImportRunning
            && ctx.BandDisplayAutoAllowed)
            services.bandDisplayRefill(int(data1_.text(QsoField::Code).toDouble()));
        trap.step(7);
        CallsignPending = false;
        logContext().BandDisplayAutoAllowed = true;
        frame_->setStatusPanel(2, QStringLiteral("Rec.: ") + QString::number(data1_.recordCount())
                                      + QStringLiteral("  Current: ") + QString::number(data1_.absolutePosition() + 1));
    });
    if (!ok)
        frame_->setStatusPanel(2, QString());
}

void EntryCore::resolveTypedEntity()
{
    const QString call = data1_.text(QsoField::Callsign);
    if (call.isEmpty() || !panel_.countryLabel(7).isEmpty() || !CallsignPending
        || !frame_->isMenuChecked(QStringLiteral("mnuPrefixAuto")))
        return;
    data1_.setText(QsoField::Callsign, call.trimmed());
    QSODateTime = qsoDateFromBoxes(false);
    const CountryInfo info = countries_->resolve(call.trimmed(), QSODateTime, 0, false, data1_.text(QsoField::Remarks));
    panel_.ClearPathLabels();
    panel_.ShowCountryInfo(info, true, false);
    data1_.setText(QsoField::Code, QString::number(info.Code));
}

void EntryCore::Data1_Validate(BoundRecord::ValidateEvent* event)
{
    ErrorTrap trap(QStringLiteral("LOGFORM_EvLogValidate "));
    const bool ok = trap.run([&] {
        // 1. A QSO typed without Enter in the callsign box still gets its entity.
        resolveTypedEntity();
        const QString call = data1_.text(QsoField::Callsign);
        if (!logContext().LogFormLoaded)
            return;
        const QString band = data1_.text(QsoField::Band);
        if (band.endsWith(QLatin1Char('.')))
            data1_.setText(QsoField::Band, band + QLatin1Char('0'));
        // A new record without a callsign is no QSO: it is dropped. (One with
        // a callsign never gets here: only the operator's save stores it.)
        if (data1_.isNewRecord() && call.trimmed().isEmpty()) {
            event->cancel = true;
            return;
        }
        // A changed record is written whole or not at all: the one rule is
        // asked of it as it would be written, an old row the edit leaves broken
        // included, and the operator is told what to correct; the record stays
        // on screen and the log keeps the QSO as it was.
        if (data1_.anyChanged()
            && !shownQsoWholeOrTold(QStringLiteral("QSO NOT CHANGED"),
                                    QStringLiteral(": the log keeps the QSO as it was until then.")))
            event->stay = true;
    });
    if (!ok)
        frame_->setStatusPanel(2, QString());
}

} // namespace qv

// The two events of the entry window's data control.
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/LookupServices.h"

#include "callsign/Locator.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "callsign/PrefixState.h"
#include "platform/Prompter.h"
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

void EntryCore::Data1_Validate(BoundRecord::ValidateEvent* event)
{
    ErrorTrap trap(QStringLiteral("LOGFORM_EvLogValidate "));
    const bool ok = trap.run([&] {
        // 1. A QSO typed without Enter in the callsign box still gets its entity.
        const QString call = data1_.text(QsoField::Callsign);
        if (!call.isEmpty() && panel_.countryLabel(7).isEmpty() && CallsignPending
            && frame_->isMenuChecked(QStringLiteral("mnuPrefixAuto"))) {
            data1_.setText(QsoField::Callsign, call.trimmed());
            QSODateTime = qsoDateFromBoxes(false);
            const CountryInfo info = countries_->resolve(call.trimmed(), QSODateTime, 0, false,
                                                         data1_.text(QsoField::Remarks));
            panel_.ClearPathLabels();
            panel_.ShowCountryInfo(info, true, false);
            data1_.setText(QsoField::Code, QString::number(info.Code));
        }
        if (!logContext().LogFormLoaded)
            return;
        // A stored QSO is never written without its call, band or mode: the
        // operator is told, and the record stays on screen as it was typed.
        if (const int emptied = emptiedStoredField(); emptied >= 0) {
            tellEmptied(emptied);
            event->stay = true;
            return;
        }
        // 3. Texts that are no value never reach the log.
        const QString dateText = data1_.text(QsoField::Date);
        const bool dateValid = data1_.parseDate(dateText).isValid();
        if (!dateValid)
            data1_.setChanged(QsoField::Date, false);
        const QString band = data1_.text(QsoField::Band);
        if (band.isEmpty())
            data1_.setChanged(QsoField::Band, false);
        else if (band.endsWith(QLatin1Char('.')))
            data1_.setText(QsoField::Band, band + QLatin1Char('0'));
        // 4. A new record without a callsign or a date is dropped. (One with a
        // callsign never gets here: only the operator's save stores it.)
        if (data1_.isNewRecord() && (call.isEmpty() || dateText.isEmpty())) {
            event->cancel = true;
            return;
        }
        // A typed date that is not a date is not written; the operator is told
        // rather than losing it unseen, and a new QSO stays on screen.
        if (!dateValid && !dateText.trimmed().isEmpty()) {
            Prompter::instance().message(QStringLiteral("NO VALID DATE ENTERED"));
            if (data1_.isNewRecord())
                event->stay = true;
        }
    });
    if (!ok)
        frame_->setStatusPanel(2, QString());
}

int EntryCore::emptiedStoredField() const
{
    // Only a box the edit emptied: a row stored without one before (an old
    // import) can still take other changes.
    if (data1_.isNewRecord() || !data1_.hasCurrentRecord())
        return -1;
    if (data1_.isChanged(QsoField::Callsign) && data1_.text(QsoField::Callsign).trimmed().isEmpty())
        return QsoField::Callsign;
    if (data1_.isChanged(QsoField::Band) && !(bandMHz() > 0))
        return QsoField::Band;
    if (data1_.isChanged(QsoField::Mode) && data1_.text(QsoField::Mode).trimmed().isEmpty())
        return QsoField::Mode;
    return -1;
}

void EntryCore::tellEmptied(int field)
{
    const QString name = field == QsoField::Callsign ? QStringLiteral("Callsign")
                         : field == QsoField::Band   ? QStringLiteral("Band")
                                                     : QStringLiteral("Mode");
    const QString what = data1_.text(field).trimmed().isEmpty() ? QStringLiteral(" box is empty.")
                                                                : QStringLiteral(" box holds no band.");
    Prompter::instance().message(QStringLiteral("QSO NOT CHANGED: the ") + name + what + QChar(13)
                                     + QStringLiteral("Type the ") + name.toLower()
                                     + QStringLiteral(" into the box: the log keeps the QSO as it was until then."),
                                 QStringLiteral("QSO NOT CHANGED"), QMessageBox::Ok, QMessageBox::Warning);
    Q_EMIT focusRequested(qsoControlName(field));
}

} // namespace qv

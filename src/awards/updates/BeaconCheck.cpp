/*
 * Matches a cluster beacon spot against the beacon database and records the beacon as heard.
 * QuickBeaconUpdate picks the file by the administrator flag and looks the beacon up by callsign
 * within the spot's band. It then either asks the operator (interactive) or writes each
 * discrepancy through BeaconErrorLog (report mode). All database work runs inside an ErrorTrap, so
 * a failure ends the work early and is told to the operator only in interactive mode.
 */
#include "awards/updates/BeaconCheck.h"

#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Say.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"
#include "settings/TextLogs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace qv {

bool isBeaconAdministrator(const QString& operatorCallsign)
{
    // When the setting reads back as a null string, the built-in callsign is used; an empty
    // operator callsign never matches, and the comparison is case-sensitive.
    QString admin = GetINIValue(QStringLiteral("AdminCallsign"), QStringLiteral("CLUSTER"));
    if (admin.isNull())
        admin = QStringLiteral("Q0MKR");
    return !operatorCallsign.isEmpty() && operatorCallsign == admin;
}

QString beaconDateShown(const QString& stored)
{
    // Only the first ten characters are read, so an ISO date followed by a time shows as its day;
    // any other text is returned as it was stored.
    const QDate d = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : stored;
}

void QuickBeaconUpdate(const QString& callsignIn, const QString& info, const QString& spotter,
                       const QString& frequencyKHz, bool reportMode, bool administrator)
{
    const std::optional<double> khz = ReadDecimal(frequencyKHz.trimmed());
    // An empty callsign or a frequency that is no number returns without any message.
    if (callsignIn.isEmpty() || !khz)
        return;
    const QString path = administrator
        ? ProgramFolder::findCaseInsensitive(ProgramFolder::path(QStringLiteral("TPL")), QStringLiteral("BeaconData.tpl"))
        : ProgramFolder::findCaseInsensitive(ProgramFolder::path(QStringLiteral("Data")), QStringLiteral("BEACON.MDB"));
    if (!QFileInfo(path).isFile()) {
        // The administrator is told of the master file, not of BEACON.MDB.
        say((administrator ? QStringLiteral("BeaconData.tpl database file not available in path ")
                           : QStringLiteral("BEACON.MDB database file not available in path "))
            + QDir::toNativeSeparators(ProgramFolder::root())
            + (administrator ? QStringLiteral("\\TPL\\") : QStringLiteral("\\Data\\")));
        return;
    }
    ErrorTrap trap(QStringLiteral("sub_QuickBeaconUpdate"));
    trap.alwaysLog();
    trap.run([&] {
        QString callsign = callsignIn;
        // "/B" is removed only when the callsign ends with it, "/BCN" wherever it stands, so
        // CALL/B and CALL/BCN both become CALL.
        if (callsign.endsWith(QLatin1String("/B"), Qt::CaseInsensitive))
            callsign.remove(QStringLiteral("/B"), Qt::CaseInsensitive);
        callsign.remove(QStringLiteral("/BCN"), Qt::CaseInsensitive);
        const double f = *khz / 1000.0;
        // This window, in MHz, is used only in report mode to judge Wrong Freq: by default 12 kHz
        // below to 13 kHz above; up to 1000000 kHz, 1 kHz below to 2 kHz above; from 10000000 kHz,
        // 30 kHz either side. A spot at 28200 kHz gives 28.199 to 28.202.
        double low = f - 0.012, high = f + 0.013;
        if (*khz <= 1000000) {
            low = f - 0.001;
            high = f + 0.002;
        } else if (*khz >= 10000000) {
            low = f - 0.03;
            high = f + 0.03;
        }
        const QString band = GetADIFBand(f);
        // A No leaves the database untouched; this return leaves only the lambda.
        if (!reportMode && !saidYes(QStringLiteral("Update Beacon Database for ") + callsign + QStringLiteral(" on ") + band))
            return;
        const BandRange limits = GetBandRangeFromText(band);
        const auto report = [&](const QString& reason) { BeaconErrorLog(callsign, f, info, spotter, reason); };
        auto db = Database::open(path);
        // The beacon must match the upper-cased callsign and have Freq inside the band's limits,
        // so the same callsign on another band is not found; records come lowest ID first.
        auto rs = Recordset::openWhere(db, QStringLiteral("FREQ"), QStringLiteral("Callsign = ? AND Freq >= ? AND Freq <= ?"),
                                       {callsign.toUpper(), limits.Low, limits.High}, QStringLiteral("ID"));
        if (rs->recordCount() == 0) {
            if (reportMode)
                report(QStringLiteral("Not Found"));
            else
                say(QStringLiteral("Beacon ") + callsign + QStringLiteral(" NOT FOUND"));
            return;
        }
        // When several records match, only the first is read and updated.
        rs->moveFirst();
        if (!reportMode) {
            // A beacon nobody has heard yet has no date: say so rather than
            // leave the sentence hanging.
            const QString heard = rs->value(QStringLiteral("Last_Heard")).toString().trimmed();
            say(QStringLiteral("Beacon ") + callsign + QStringLiteral(" Last Updated on ")
                + (heard.isEmpty() ? QStringLiteral("never") : beaconDateShown(heard)));
        }
        // An inactive beacon goes to the error log in both modes and its record is not changed.
        if (rs->value(QStringLiteral("QRV")).toInt() == 0) {
            report(QStringLiteral("NOT QRV"));
            return;
        }
        const double stored = rs->value(QStringLiteral("Freq")).toDouble();
        // The edit is opened before the frequency check, which is why the Wrong Freq branch must
        // cancel it.
        rs->edit();
        // The small tolerance keeps floating-point noise from counting as a different frequency.
        if (qAbs(stored - f) > 1e-9) {
            // In report mode a frequency inside the window is kept as stored, without a question,
            // and the record is still marked heard.
            if (reportMode) {
                if (stored < low || stored > high) {
                    rs->cancelUpdate();
                    report(QStringLiteral("Wrong Freq"));
                    return;
                }
            } else if (saidYes(QStringLiteral("Beacon ") + callsign + QStringLiteral(" on ") + QString::number(f, 'f', 4)
                           + QStringLiteral(" frequency is different from database (") + QString::number(stored, 'g', 10)
                           + QStringLiteral(" Change?"))) {
                rs->setValue(QStringLiteral("Freq"), f);
            }
        }
        const QString today = Clock::nowLocal().date().toString(QStringLiteral("yyyy-MM-dd"));
        rs->setValue(QStringLiteral("Last_Heard"), today);
        rs->setValue(QStringLiteral("QRV"), true);
        // Last_Updated is set only when it is Null or empty, so an existing value is kept.
        if (rs->value(QStringLiteral("Last_Updated")).isNull()
            || rs->value(QStringLiteral("Last_Updated")).toString().isEmpty())
            rs->setValue(QStringLiteral("Last_Updated"), today);
        rs->update();
        if (!reportMode)
            say(QStringLiteral("Beacon ") + callsign + QStringLiteral(" UPDATED"));
    });
    // The trap reports a failure of the lambda; report mode says nothing to the operator.
    if (trap.failed() && !reportMode)
        say(QStringLiteral("BEACON DATABASE NOT UPDATED: ") + trap.errorDescription());
}

} // namespace qv

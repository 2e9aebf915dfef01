/*
 * Shared steps the intakes run on the entry window around one incoming QSO: saving what the window
 * already holds, refusing a QSO with an error-log line and a message, building the duplicate key,
 * turning mode and band texts into the log's values, filling the country labels, feeding the DXCC
 * and grid registers, and reading one ADIF record. The functions keep no state apart from the
 * refusal line that every refuseQso call shares. Each works through the IntakeEntry it is given,
 * so the window's boxes are both their input and their output.
 */
#include "station/IntakeSteps.h"

#include "callsign/Locator.h"
#include "callsign/PathCosine.h"
#include "convert/BandPlans.h"
#include "convert/ModeConversions.h"
#include "entry/QsoFields.h"
#include "exchange/AdifReader.h"
#include "settings/ErrorLog.h"
#include "station/RefusalLine.h"

namespace qv::intake {

bool savePending(IntakeEntry& entry, const QString& computerName)
{
    // An empty callsign box means nothing is pending, and the intake may overwrite the window at
    // once.
    if (entry.text(QsoField::Callsign).isEmpty())
        return true;
    // The save's refusal box is the operator's answer to END: a QSO arriving
    // neither asks it again nor moves the focus; it waits.
    if (!entry.shownQsoSaves())
        return false;
    // Success is read from the window itself: a save that stores the QSO leaves the callsign box
    // empty, a refused one leaves it filled.
    entry.saveQSO(computerName);
    return entry.text(QsoField::Callsign).isEmpty();
}

void refuseQso(IntakeEntry* entry, const QString& source, const QString& label, const QString& call,
               const QString& reason)
{
    // The call as the log would hold it, whatever case the sender used.
    QString shown = call.trimmed().toUpper();
    // U+FFFD marks characters that could not be decoded; it is shown as '?' in the log and on the
    // message line.
    shown.replace(QChar::ReplacementCharacter, QLatin1Char('?'));
    // The rule's words may quote the call or another value as sent.
    const QString why = QString(reason).replace(QChar::ReplacementCharacter, QLatin1Char('?'));
    // The error log gets the refusal even when no entry window is loaded; only the message line
    // needs the window.
    ErrorLog(label + QLatin1Char(' ') + shown, 0, source + QStringLiteral(" QSO refused: ") + why);
    if (!entry)
        return;
    // One static line serves every call, so refusals from all intakes gather into the same burst
    // on the message line.
    static RefusalLine line;
    const QString what = shown + QStringLiteral(" (") + why + QLatin1Char(')');
    entry->setInfo(line.add(source + QStringLiteral(" QSO refused: ") + what, source + QLatin1Char(' ') + what,
                            entry->info(), entry->storedCount()));
}

QString qsoKey(const QString& call, double mhz, const QString& mode, const QDate& date, const QString& start)
{
    // Call and mode are compared trimmed and upper case, and the frequency enters only as its band
    // number, so two frequencies in one band give one key. The start time is taken as given, so
    // callers must pass it in one form for duplicates to match.
    return call.trimmed().toUpper() + QLatin1Char('|') + QString::number(GetBandFromFreq(mhz)) + QLatin1Char('|') +
           mode.trimmed().toUpper() + QLatin1Char('|') + date.toString(Qt::ISODate) + QLatin1Char('|') + start;
}

QString logMode(const QString& mode)
{
    const ADIFModeInfo m = GetADIFMode(mode, true);
    // A submode, when the table gives one, wins over its mode.
    return m.AdifSubMode.isEmpty() ? m.AdifMode : m.AdifSubMode;
}

double bandValue(const IntakeEntry& entry)
{
    QString t = entry.text(QsoField::Band).trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

void showCountryLabels(IntakeEntry& entry, const CountryInfo& info)
{
    entry.setCountryLabel(0, info.Country);
    entry.setCountryLabel(1, info.Continent);
    entry.setCountryLabel(2, info.Status);
    entry.setCountryLabel(3, info.CQZone);
    entry.setCountryLabel(4, info.ITUZone);
    entry.setCountryLabel(6, info.Capital);
    entry.setCountryLabel(7, QString::number(info.Code));
}

bool lookUpCountry(IntakeEntry& entry, const QDateTime& when, int code, bool byCode, const QString& remarks,
                   bool clearPath, bool dxccToUser)
{
    // With automatic prefix checking off, no look-up runs, and Code "0" leaves the entity unknown;
    // dxccUpdate needs a code above 0.
    if (!entry.prefixAuto()) {
        entry.setText(QsoField::Code, QStringLiteral("0"));
        return false;
    }
    const CountryInfo info = entry.resolve(entry.text(QsoField::Callsign), when, code, byCode, remarks);
    // All labels are cleared first, so slot 5, which showCountryLabels does not write, does not
    // keep the previous QSO's value.
    entry.clearCountryLabels();
    if (clearPath)
        entry.clearPathLabels();
    entry.setDXTimeOffset(info.LocalTimeOffset);
    showCountryLabels(entry, info);
    entry.setText(QsoField::Code, QString::number(info.Code));
    // This overwrites whatever User holds with the country name.
    if (dxccToUser)
        entry.setText(QsoField::User, info.Country);
    return true;
}

void dxccUpdate(IntakeEntry& entry, IntakeAwards& awards)
{
    if (!entry.dxccRegister())
        return;
    const double band = GetBandFromFreq(bandValue(entry));
    const int code = entry.text(QsoField::Code).toInt();
    const QString mode = entry.text(QsoField::Mode);
    const QDate date = entry.date();
    // All four must be known; a frequency outside every band gives band 0 and skips the update.
    if (band != 0 && code > 0 && !mode.isEmpty() && date.isValid())
        awards.QuickDXCCUpdate(entry.countryLabel(0), entry.text(QsoField::Callsign), date, band, mode,
                               entry.text(QsoField::QSLIn), false, true, code);
}

void gridUpdate(IntakeEntry& entry, IntakeAwards& awards, PropRule rule)
{
    if (!entry.gridRegister())
        return;
    // Only the first four characters of Remarks count, so a six-character locator is checked as
    // its four-character square.
    const QString locator = CheckValidLocator(entry.text(QsoField::Remarks).left(4));
    const double bandValue = GetBandFromFreq(intake::bandValue(entry));
    if (locator.isEmpty() || bandValue == 0)
        return;
    awards.QuickVHFUpdate(locator, entry.text(QsoField::Callsign), entry.date(), entry.text(QsoField::QSLIn),
                          entry.text(QsoField::QSLOut), bandValue, entry.text(QsoField::Mode),
                          entry.text(QsoField::Prop), false, true);
    if (rule == PropRule::None)
        return;
    const PathInfo path = QRAData(locator);
    if (!path.Valid)
        return;
    const int km = path.Km;
    // The propagation rules compare the raw Band box value against the ranges below, not its band
    // number.
    const float band = float(intake::bandValue(entry));
    auto propIs = [&](const char* p) { return entry.text(QsoField::Prop).compare(QLatin1String(p), Qt::CaseInsensitive) == 0; };
    auto follow = [&](float low, float high, int esBelow, int trAbove) {
        if (band > low && band < high) {
            if (km < esBelow && propIs("ES"))
                entry.setText(QsoField::Prop, QStringLiteral("TR"));
            if (km > trAbove && propIs("TR"))
                entry.setText(QsoField::Prop, QStringLiteral("ES"));
        }
    };
    // WSJT-X rule: in 30..75 MHz, a path under 500 km turns ES into TR and one over 500 km turns
    // TR into ES; in 140..146 MHz the split is at 1100 km. For example, 50.313 MHz over 300 km
    // with Prop "ES" becomes "TR". The range ends are exclusive and the ranges do not overlap, so
    // at most one applies.
    if (rule == PropRule::Wsjtx) {
        follow(30, 75, 500, 500);
        follow(140, 146, 1100, 1099);
    } else {
        // Other sources: in 30..144 MHz, ES becomes TR under 500 km and TR becomes ES over 1600
        // km; between the two, Prop is left as it is.
        follow(30, 144, 500, 1600);
    }
    // The distance goes into User only when User is empty, written as for example "1234 km".
    if (entry.text(QsoField::User).isEmpty() && entry.autoAddDistance())
        entry.setText(QsoField::User, QString::number(km) + QStringLiteral(" km"));
}

bool readOneRecord(const QString& text, AdifRecord& record)
{
    AdifReader reader;
    reader.setData(text.toUtf8());
    for (AdifReader::Item item = reader.next(); item != AdifReader::Item::End && item != AdifReader::Item::Error;
         item = reader.next()) {
        // A record cut short at the end of the text is skipped and reading goes on, so only a
        // record closed by its end marker is taken, and only the first one.
        if (item == AdifReader::Item::Record && !reader.truncatedTail()) {
            record = reader.record();
            return true;
        }
    }
    return false;
}

QString joinInfo(const QString& a, const QString& b, int width)
{
    // For example, a "ABCD", b "EF" and width 5 give "ABCD EF", which is cut to "ABCD " and
    // trimmed to "ABCD"; with b empty, the joining space is trimmed away.
    return QString(a + QLatin1Char(' ') + b).trimmed().left(width).trimmed();
}

} // namespace qv::intake

/*
 * Turns one ADIF record text into a QSO in the entry window and saves it. readRecord parses the
 * record and derives the callsign, date and frequency. recordQso turns those into entry-window
 * texts. logAdif judges that QSO against the intake rule, saves any pending QSO, then fills and
 * saves the other fields under an error trap. The two public logging functions differ only in
 * fromCopy, which changes the band fallback, the entity code and own-record handling;
 * adifRecordQso and adifRecordKey reuse the same parsing without touching the window.
 */
#include "station/AdifIntake.h"

#include "station/IntakeRule.h"

#include "convert/AdifField.h"
#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "convert/ModeConversions.h"
#include "entry/QsoFields.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "exchange/AdifReader.h"

namespace qv {

namespace {

// Parse result shared by logAdif, adifRecordQso and adifRecordKey; read is false when the text has
// no closing <EOR> or the reader rejects it, but the other fields are still filled from whatever
// was read.
struct ReadRecord {
    bool read = false;
    AdifRecord rec;
    QString call;
    QDate date;
    double mhz = 0;
    QString value(const char* name) const { return rec.value(QString::fromLatin1(name)).trimmed(); }
};

ReadRecord readRecord(const QString& input, const IntakeOptions& o, bool fromCopy)
{
    ReadRecord r;
    QString text = input;
    text.remove(QStringLiteral("\r\n"));
    text = text.trimmed();
    // Only text that ends in <EOR> (any case) counts as a whole record, after CR-LF pairs and
    // outer blanks are dropped.
    const bool complete = text.right(5).compare(QLatin1String("<EOR>"), Qt::CaseInsensitive) == 0;
    r.read = complete && intake::readOneRecord(text, r.rec);
    r.call = r.value("CALL").toUpper();
    r.date = ParseADIFDate(r.value("QSO_DATE"));
    const std::optional<double> freq = ReadDecimal(r.value("FREQ"));
    r.mhz = freq && *freq > 0 ? *freq : 0;
    // With addBandOnly, a frequency is replaced by its band's value as GetBandFromFreq gives it.
    if (r.mhz > 0 && o.addBandOnly)
        r.mhz = GetBandFromFreq(r.mhz);
    // Only a record from another program falls back to its BAND field when no positive frequency
    // was read.
    if (r.mhz <= 0 && !fromCopy)
        r.mhz = GetFreqFromADIFBand(r.value("BAND"));
    return r;
}

QString recordMode(const ReadRecord& r)
{
    // A known SUBMODE wins over MODE; an unknown one yields empty text, and MODE is used instead.
    const QString sub =
        r.rec.has(QStringLiteral("SUBMODE")) ? GetADIFMode(r.value("SUBMODE"), true).AdifSubMode : QString();
    return !sub.isEmpty() ? sub : GetADIFMode(r.value("MODE"), true).AdifMode;
}

// The QSO of a record in the texts the entry window takes.
IntakeQso recordQso(const ReadRecord& r, bool fromCopy)
{
    IntakeQso q;
    q.call = r.call;
    // A date equal to ZeroDate() is passed on as an invalid QDate, while dateText keeps the raw
    // QSO_DATE.
    q.date = r.date == ZeroDate() ? QDate() : r.date;
    q.dateText = r.value("QSO_DATE");
    q.sTime = r.value("TIME_ON");
    q.eTime = r.value("TIME_OFF");
    q.band = intake::bandText(r.mhz, false);
    // A band name no plan knows is named as sent.
    if (q.band.isEmpty() && !fromCopy)
        q.band = r.value("BAND");
    q.mode = recordMode(r);
    // A mode the table does not know is named as sent.
    if (q.mode.isEmpty())
        q.mode = r.value("SUBMODE").isEmpty() ? r.value("MODE") : r.value("SUBMODE");
    return q;
}

AdifIntakeResult logAdif(IntakeEntry& entry, const IntakeOptions& o, IntakeAwards& awards, const QString& input,
                         const QString& computerName, bool fromCopy)
{
    AdifIntakeResult result;
    const ReadRecord r = readRecord(input, o, fromCopy);
    const AdifRecord& rec = r.rec;
    auto val = [&r](const char* name) { return r.value(name); };
    // A partial record, or one without CALL, logs nothing and leaves the outcome Ignored unless
    // saving the pending QSO fails.
    if (!r.read || r.call.isEmpty()) {
        // What is no record still has the window's QSO saved first.
        if (!intake::savePending(entry, computerName))
            result.outcome = IntakeOutcome::Held;
        return result;
    }
    result.callsign = r.call;
    result.loggingComputer = computerName;
    // A QV_ComputerName that is present but empty keeps this computer's name.
    if (rec.has(QStringLiteral("QV_ComputerName")) && !val("QV_ComputerName").isEmpty())
        result.loggingComputer = val("QV_ComputerName");
    // Our own record coming back (a broadcast heard by its sender) is in the log already.
    if (fromCopy && result.loggingComputer.compare(computerName, Qt::CaseInsensitive) == 0) {
        result.refused = QStringLiteral("own record");
        return result;
    }
    // The record is judged before anything changes: one that breaks the rule
    // neither takes the place of the QSO the window holds nor waits in it.
    IntakeQso qso = recordQso(r, fromCopy);
    const QsoRuleVerdict verdict = intake::judge(entry, qso);
    if (!verdict.whole()) {
        result.refused = verdict.words;
        // The refusal is logged under a source label that tells a copy's records from another
        // program's.
        intake::refuseQso(&entry, fromCopy ? QStringLiteral("Remote ADIF") : QStringLiteral("ADIF"),
                          QStringLiteral("LOGFORM_Sub_logAddADIFQSO"), r.call, result.refused);
        result.outcome = IntakeOutcome::Refused;
        return result;
    }
    // Held: the window's QSO could not be saved, so this record is not filled in over it.
    if (!intake::savePending(entry, computerName)) {
        result.outcome = IntakeOutcome::Held;
        return result;
    }
    result.callsign = qso.call;
    const QDate date = qso.date;

    // Steps inside the trap may stop part-way, and the outcome then stays as it was before the
    // trap; the check after the trap reads it.
    ErrorTrap trap(QStringLiteral("LOGFORM_Sub_logAddADIFQSO"));
    trap.run([&] {
        intake::fillJudged(entry, qso);
        QString rin = val("RST_RCVD");
        QString rout = val("RST_SENT");
        // With n1mmAddExchange, the contest exchange strings follow the reports: RST_SENT "599"
        // with STX_STRING "001" gives "599 001".
        if (o.n1mmAddExchange) {
            if (!val("STX_STRING").isEmpty())
                rout = rout + QLatin1Char(' ') + val("STX_STRING");
            if (!val("SRX_STRING").isEmpty())
                rin = rin + QLatin1Char(' ') + val("SRX_STRING");
        }
        entry.setText(QsoField::ReportIn, rin);
        entry.setText(QsoField::ReportOut, rout);
        // When the power list reads OFF (any case), the power field is cleared instead of taking
        // TX_PWR.
        const bool powerOff = entry.powerListText().compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0;
        entry.setText(QsoField::Pwr, powerOff ? QString() : val("TX_PWR"));
        // Remarks start as the grid square; COMMENT may be appended, and a non-empty QV_REMARKS
        // replaces both.
        entry.setText(QsoField::Remarks, val("GRIDSQUARE"));
        if (o.n1mmCommentToRemarks)
            entry.setText(QsoField::Remarks, QString(entry.text(QsoField::Remarks) + QLatin1Char(' ') + val("COMMENT")).trimmed());
        entry.setText(QsoField::User, val("NAME"));
        if (!val("QV_REMARKS").isEmpty())
            entry.setText(QsoField::Remarks, val("QV_REMARKS"));
        if (!val("QV_USER").isEmpty())
            entry.setText(QsoField::User, val("QV_USER"));
        if (!val("PROP").isEmpty())
            entry.setText(QsoField::Prop, val("PROP"));
        else if (intake::bandValue(entry) > 30)
            entry.setText(QsoField::Prop, entry.propListText());
        const QString dxcc = val("DXCC");
        // Only a record from another program gets "0" for a missing DXCC; a copy's record keeps
        // the field empty.
        entry.setText(QsoField::Code, dxcc.isEmpty() && !fromCopy ? QStringLiteral("0") : dxcc);

        const QString st = entry.text(QsoField::STime);
        // A four-character start time such as "1435" gives 14:35; any other length, or an invalid
        // time, uses midnight.
        const QTime t = st.size() == 4 ? QTime(st.left(2).toInt(), st.mid(2).toInt()) : QTime(0, 0);
        intake::lookUpCountry(entry, QDateTime(date, t.isValid() ? t : QTime(0, 0)), entry.text(QsoField::Code).toInt(),
                              fromCopy, entry.text(QsoField::Remarks), fromCopy, false);
        if (!fromCopy)
            entry.clearPathLabels();
        intake::dxccUpdate(entry, awards);
        intake::gridUpdate(entry, awards, PropRule::Adif);
        entry.saveQSO(result.loggingComputer);
        // The QSO counts as logged only when the save left the callsign field empty; otherwise it
        // stays InWindow.
        result.logged = entry.text(QsoField::Callsign).isEmpty();
        result.outcome = result.logged ? IntakeOutcome::Logged : IntakeOutcome::InWindow;
        if (rec.has(QStringLiteral("QV_ComputerName")))
            entry.setInfo(QStringLiteral("Log > ") + val("QV_ComputerName"));
    });
    // A step that failed part-way leaves what it filled for the operator.
    if (result.outcome == IntakeOutcome::Ignored && !entry.text(QsoField::Callsign).isEmpty())
        result.outcome = IntakeOutcome::InWindow;
    return result;
}

} // namespace

AdifIntakeResult LogAddADIFQSOGeneral(IntakeEntry& entry, const IntakeOptions& options, IntakeAwards& awards,
                                      const QString& text, const QString& computerName)
{
    return logAdif(entry, options, awards, text, computerName, false);
}

std::optional<IntakeQso> adifRecordQso(const QString& text, const IntakeOptions& options, bool fromCopy,
                                       const QString& computerName)
{
    const ReadRecord r = readRecord(text, options, fromCopy);
    if (!r.read || r.call.isEmpty())
        return std::nullopt;
    const QString from = r.value("QV_ComputerName");
    // Here, unlike in logAdif, a record without QV_ComputerName is never taken as this computer's
    // own.
    if (fromCopy && !from.isEmpty() && from.compare(computerName, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return recordQso(r, fromCopy);
}

QString adifRecordKey(const QString& text, const IntakeOptions& options, bool fromCopy)
{
    const ReadRecord r = readRecord(text, options, fromCopy);
    if (!r.read || r.call.isEmpty())
        return QString();
    // The start time is cut to four characters, so "143512" and "1435" give the same key.
    return intake::qsoKey(r.call, r.mhz, recordMode(r), r.date, r.value("TIME_ON").left(4));
}

AdifIntakeResult LogAddADIFQSO(IntakeEntry& entry, const IntakeOptions& options, IntakeAwards& awards,
                               const QString& text, const QString& computerName)
{
    return logAdif(entry, options, awards, text, computerName, true);
}

} // namespace qv

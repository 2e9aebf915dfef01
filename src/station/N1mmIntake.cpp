/*
 * Turns an N1MM XML datagram into a QSO for the entry window and logs it. readN1mmRecord flattens
 * the XML into leaf-element texts keyed by lower-case name. readContact accepts only a well-formed
 * "contactinfo" root and converts its call, timestamp, frequency and mode into an IntakeQso, which
 * n1mmContactQso and n1mmRecordKey hand out. N1MMlogAddQSO reads the same contact and judges it
 * against the rule. It then has the window's pending QSO saved, fills the window step by step
 * inside an ErrorTrap and saves, reporting Logged, InWindow, Held, Refused or Ignored.
 */
#include "station/N1mmIntake.h"

#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "convert/ModeConversions.h"
#include "entry/QsoFields.h"
#include "platform/ProgramFolder.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "station/IntakeRule.h"

#include <QFileInfo>
#include <QXmlStreamReader>

namespace qv {

// A name's trimmed text is kept only when no other element closed between its start and end tags,
// so leaf texts are stored and container texts are not. In
// <contactinfo><call>K1ABC</call></contactinfo> the root is "contactinfo" and values holds
// call=K1ABC; at </contactinfo> current is already empty, so nothing more is stored. A name seen
// twice keeps its first text.
N1mmRecord readN1mmRecord(const QString& text)
{
    N1mmRecord r;
    QXmlStreamReader xml(text);
    QString current;
    QString buffer;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        switch (token) {
        // A document type or an entity reference yields an empty record, which is not well formed
        // and therefore never a contact.
        case QXmlStreamReader::DTD:
            return N1mmRecord();
        case QXmlStreamReader::StartElement:
            ++depth;
            // Only the outermost element names the root; deeper elements leave it as it is.
            if (depth == 1)
                r.root = xml.name().toString().toLower();
            current = xml.name().toString().toLower();
            buffer.clear();
            break;
        case QXmlStreamReader::Characters:
            buffer += xml.text();
            break;
        case QXmlStreamReader::EntityReference:
            return N1mmRecord();
        case QXmlStreamReader::EndElement: {
            const QString name = xml.name().toString().toLower();
            if (name == current && !r.values.contains(name))
                r.values.insert(name, buffer.trimmed());
            current.clear();
            buffer.clear();
            --depth;
            break;
        }
        default:
            break;
        }
    }
    // A parse error discards everything gathered so far.
    if (xml.hasError())
        return N1mmRecord();
    r.wellFormed = !r.root.isEmpty();
    return r;
}

namespace {

struct Contact {
    N1mmRecord rec;
    IntakeQso qso;
    bool contact = false;
};

Contact readContact(const QString& text, const IntakeOptions& o)
{
    Contact c;
    c.rec = readN1mmRecord(text);
    const N1mmRecord& rec = c.rec;
    if (!rec.wellFormed || rec.root != QLatin1String("contactinfo"))
        return c;
    c.contact = true;
    IntakeQso& q = c.qso;
    q.call = rec.value("call");
    // "YYYY-MM-DD HH:MM:SS": the date as sent, the time as its digits.
    const QStringList parts = rec.value("timestamp").trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    q.dateText = parts.value(0);
    q.date = QDate::fromString(q.dateText, QStringLiteral("yyyy-MM-dd"));
    q.sTime = parts.value(1).remove(QLatin1Char(':'));
    // For example, a txfreq of 1420000 gives 14.2 MHz; a missing or unreadable value gives 0.
    const double mhz = ReadDecimal(rec.value("txfreq")).value_or(0) / 100000.0;
    q.band = intake::bandText(mhz, o.n1mmBandOnly);
    // The submode's ADIF sub-mode wins when the table knows it; otherwise the mode's ADIF mode is
    // used.
    const QString sub = rec.value("submode").isEmpty() ? QString() : GetADIFMode(rec.value("submode"), true).AdifSubMode;
    q.mode = !sub.isEmpty() ? sub : GetADIFMode(rec.value("mode"), true).AdifMode;
    // A mode the table does not know is named as sent.
    if (q.mode.isEmpty())
        q.mode = rec.value("mode").trimmed().isEmpty() ? rec.value("submode") : rec.value("mode");
    return c;
}

} // namespace

std::optional<IntakeQso> n1mmContactQso(const QString& text, const IntakeOptions& options)
{
    Contact c = readContact(text, options);
    if (!c.contact)
        return std::nullopt;
    return c.qso;
}

QString n1mmRecordKey(const QString& text, const IntakeOptions& options)
{
    const Contact c = readContact(text, options);
    // A contact without a call has no key, the same as a datagram that is no contact.
    if (!c.contact || c.qso.call.trimmed().isEmpty())
        return QString();
    // The key takes the band text as a number and the time as hours and minutes only: a time of
    // 143210 keys as 1432.
    return intake::qsoKey(c.qso.call, c.qso.band.toDouble(), c.qso.mode, c.qso.date, c.qso.sTime.left(4));
}

N1mmResult N1MMlogAddQSO(IntakeEntry& entry, const IntakeOptions& o, IntakeAwards& awards, const QString& text,
                         const QString& computerName)
{
    N1mmResult result;
    // Without the modes file nothing is read; the result carries only the message, with its
    // outcome left as Ignored.
    if (ProgramFolder::findCaseInsensitive(ProgramFolder::root(), QStringLiteral("Data/modes.txt")).isEmpty()) {
        result.message = QStringLiteral("ERROR: Modes.txt file mising");
        return result;
    }
    Contact contact = readContact(text, o);
    const N1mmRecord& rec = contact.rec;
    // A record that is not a contact returns Ignored with no message and leaves the window
    // untouched.
    if (!contact.contact)
        return result;
    // The contact is judged before anything changes: one that breaks the rule
    // must not take the place of the QSO the window holds.
    IntakeQso& qso = contact.qso;
    const QsoRuleVerdict verdict = intake::judge(entry, qso);
    if (!verdict.whole()) {
        intake::refuseQso(&entry, QStringLiteral("N1MM"), QStringLiteral("LOGFORM_Sub_N1MMlogAddQSO"), qso.call,
                          verdict.words);
        result.outcome = IntakeOutcome::Refused;
        return result;
    }
    // When savePending reports false, the contact is not applied and the outcome is Held.
    if (!intake::savePending(entry, computerName)) {
        result.outcome = IntakeOutcome::Held;
        return result;
    }
    const QString& call = qso.call;
    result.callsign = call;
    // Hours and minutes come from the digits, so 143210 gives 14:32; seconds are dropped.
    const QTime time(qso.sTime.left(2).toInt(), qso.sTime.mid(2, 2).toInt());

    // Each step number marks how far the filling got, so a failing step can be told apart in the
    // trap's report.
    ErrorTrap trap(QStringLiteral("LOGFORM_Sub_N1MMlogAddQSO "));
    trap.run([&] {
        trap.step(1);
        intake::fillJudged(entry, qso);
        trap.step(11);
        if (o.n1mmCommentToRemarks)
            entry.setText(QsoField::Remarks, rec.value("comment"));
        trap.step(12);
        if (o.n1mmContestToUser)
            entry.setText(QsoField::User, rec.value("contestname"));
        trap.step(13);
        if (o.n1mmAddExchange) {
            entry.setText(QsoField::ReportOut, QString(rec.value("snt") + QLatin1Char(' ') + rec.value("sntnr")).trimmed());
            entry.setText(QsoField::ReportIn, QString(rec.value("rcv") + QLatin1Char(' ') + rec.value("rcvnr")).trimmed());
        } else {
            entry.setText(QsoField::ReportOut, rec.value("snt"));
            entry.setText(QsoField::ReportIn, rec.value("rcv"));
        }
        trap.step(14);
        // The grid square goes in front of Remarks. ProgramAwards' VHF update later reads the
        // square from the first four characters of the stored Remarks.
        if (!rec.value("gridsquare").isEmpty())
            entry.setText(QsoField::Remarks,
                          QString(rec.value("gridsquare") + QLatin1Char(' ') + entry.text(QsoField::Remarks)).trimmed());
        trap.step(15);
        bool isNumber = false;
        // The power list's text is copied only when it parses as a number.
        entry.powerListText().toDouble(&isNumber);
        if (isNumber)
            entry.setText(QsoField::Pwr, entry.powerListText());
        trap.step(16);
        intake::lookUpCountry(entry, QDateTime(qso.date, time), 0, false,
                              entry.text(QsoField::Remarks), true, false);
        trap.step(17);
        intake::dxccUpdate(entry, awards);
        trap.step(18);
        intake::gridUpdate(entry, awards, PropRule::None);
        trap.step(19);
        entry.saveQSO(computerName);
        // The save empties the call box, so an empty call after saveQSO means the QSO was stored.
        result.logged = entry.text(QsoField::Callsign).isEmpty();
    });
    // A QSO whose own save was refused, or a step that failed part-way, stays
    // in the entry window for the operator.
    result.outcome = result.logged                                   ? IntakeOutcome::Logged
                     : !entry.text(QsoField::Callsign).isEmpty() ? IntakeOutcome::InWindow
                                                                     : IntakeOutcome::Ignored;
    return result;
}

} // namespace qv

#include "station/N1mmIntake.h"

#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "convert/ModeConversions.h"
#include "entry/QsoFields.h"
#include "platform/ProgramFolder.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"

#include <QFileInfo>
#include <QXmlStreamReader>

namespace qv {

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
        case QXmlStreamReader::DTD:
            return N1mmRecord();
        case QXmlStreamReader::StartElement:
            ++depth;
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
    if (xml.hasError())
        return N1mmRecord();
    r.wellFormed = !r.root.isEmpty();
    return r;
}

namespace {

struct Contact {
    N1mmRecord rec;
    QString call;
    QDate date;
    QTime time;
    double mhz = 0;
    QString mode;
};

Contact readContact(const QString& text, const IntakeOptions& o)
{
    Contact c;
    c.rec = readN1mmRecord(text);
    const N1mmRecord& rec = c.rec;
    if (!rec.wellFormed || rec.root != QLatin1String("contactinfo"))
        return c;
    c.call = rec.value("call").toUpper();
    const QStringList parts = rec.value("timestamp").trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    c.date = parts.size() >= 2 ? QDate::fromString(parts.at(0), QStringLiteral("yyyy-MM-dd")) : QDate();
    c.time = parts.size() >= 2 ? QTime::fromString(parts.at(1), QStringLiteral("HH:mm:ss")) : QTime();
    if (!c.time.isValid() && parts.size() >= 2)
        c.time = QTime::fromString(parts.at(1), QStringLiteral("HH:mm"));
    const double mhz = ReadDecimal(rec.value("txfreq")).value_or(0) / 100000.0;
    c.mhz = o.n1mmBandOnly ? GetBandFromFreq(mhz) : mhz;
    const QString sub = rec.value("submode").isEmpty() ? QString() : GetADIFMode(rec.value("submode"), true).AdifSubMode;
    c.mode = !sub.isEmpty() ? sub : GetADIFMode(rec.value("mode"), true).AdifMode;
    return c;
}

} // namespace

QString n1mmRecordKey(const QString& text, const IntakeOptions& options)
{
    const Contact c = readContact(text, options);
    if (c.call.isEmpty() || !c.time.isValid())
        return QString();
    return intake::qsoKey(c.call, c.mhz, c.mode, c.date, c.time.toString(QStringLiteral("HHmm")));
}

N1mmResult N1MMlogAddQSO(IntakeEntry& entry, const IntakeOptions& o, IntakeAwards& awards, const QString& text,
                         const QString& computerName)
{
    N1mmResult result;
    if (ProgramFolder::findCaseInsensitive(ProgramFolder::root(), QStringLiteral("Data/modes.txt")).isEmpty()) {
        result.message = QStringLiteral("ERROR: Modes.txt file mising");
        return result;
    }
    const Contact contact = readContact(text, o);
    const N1mmRecord& rec = contact.rec;
    if (!rec.wellFormed || rec.root != QLatin1String("contactinfo"))
        return result;
    const QString& call = contact.call;
    const QDate& date = contact.date;
    const QTime& time = contact.time;
    // The time stamp is read before anything changes: a record the save would
    // refuse must not take the place of the QSO the window holds.
    if (call.isEmpty() || !date.isValid() || !time.isValid()) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("LOGFORM_Sub_N1MMlogAddQSO 2"), 13,
                     QStringLiteral("Type mismatch: ") + call + QLatin1Char(' ') + rec.value("timestamp"));
        return result;
    }
    QString impossible = intake::impossibleQso(call, date);
    // Nor is a contact without band or mode: its save would refuse it.
    if (impossible.isEmpty() && !(contact.mhz > 0))
        impossible = QStringLiteral("no frequency");
    if (impossible.isEmpty() && contact.mode.trimmed().isEmpty())
        impossible = intake::modeRefusal(rec.value("mode").trimmed().isEmpty() ? rec.value("submode") : rec.value("mode"));
    if (!impossible.isEmpty()) {
        intake::refuseQso(&entry, QStringLiteral("N1MM"), QStringLiteral("LOGFORM_Sub_N1MMlogAddQSO"), call, impossible);
        result.outcome = IntakeOutcome::Refused;
        return result;
    }
    if (!intake::savePending(entry, computerName)) {
        result.outcome = IntakeOutcome::Held;
        return result;
    }
    result.callsign = call;

    ErrorTrap trap(QStringLiteral("LOGFORM_Sub_N1MMlogAddQSO "));
    trap.run([&] {
        trap.step(1);
        entry.setText(QsoField::Callsign, call);
        trap.step(2);
        entry.setText(QsoField::Date, entry.dateText(date));
        entry.setText(QsoField::STime, time.toString(QStringLiteral("HHmm")));
        trap.step(8);
        entry.setText(QsoField::Band, PointDecimal(contact.mhz));
        trap.step(10);
        entry.setText(QsoField::Mode, contact.mode);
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
        if (!rec.value("gridsquare").isEmpty())
            entry.setText(QsoField::Remarks,
                          QString(rec.value("gridsquare") + QLatin1Char(' ') + entry.text(QsoField::Remarks)).trimmed());
        trap.step(15);
        bool isNumber = false;
        entry.powerListText().toDouble(&isNumber);
        if (isNumber)
            entry.setText(QsoField::Pwr, entry.powerListText());
        trap.step(16);
        intake::lookUpCountry(entry, QDateTime(date, QTime(time.hour(), time.minute())), 0, false,
                              entry.text(QsoField::Remarks), true, false);
        trap.step(17);
        intake::dxccUpdate(entry, awards);
        trap.step(18);
        intake::gridUpdate(entry, awards, PropRule::None);
        trap.step(19);
        entry.saveQSO(computerName);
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

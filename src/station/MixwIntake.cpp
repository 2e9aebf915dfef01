/*
 * Collects the values MixW or HamScope publish over DDE, or that a one-line ADIF record carries,
 * into one holder per field, and logs them as a QSO when a log command arrives. itemChanged
 * matches topic and item against the partner table and hands the value to set. set stores it, and
 * a new command runs logIt. logIt copies the holders, screens the copy against the entry window,
 * and then either offers a job to the intake road or runs it at once. logMixwQso is what that job
 * runs. It fills the entry window and saves the QSO.
 */
#include "station/MixwIntake.h"

#include "callsign/Locator.h"
#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "entry/QsoFields.h"
#include "platform/Clock.h"
#include "settings/ErrorLog.h"
#include "station/DdeItems.h"
#include "station/IntakeQueue.h"
#include "station/IntakeRule.h"
#include "station/IntakeSettings.h"
#include "station/IntakeSteps.h"

namespace qv {

using MixwHolder = MixwIntake::Holder;

// The two partners as one table: the topic, each item's holder, whether the
// frequency comes in MHz, and the item the emptied command is poked back to.
struct MixwIntake::Partner {
    const char* name;
    const char* topic;
    struct Item {
        const char* item;
        Holder holder;
    };
    // items always has room for 12 entries, but only the first itemCount are read: 12 for MixW and
    // 9 for HamScope.
    std::array<Item, 12> items;
    int itemCount;
    // When false, the frequency item is in kHz and mixwQso divides it by 1000.
    bool mhz;
    // nullptr means the emptied command is not poked back to the partner.
    const char* pokeBack;
};

namespace {
const MixwIntake::Partner kMixwPartners[] = {
    {"MixW",
     "MixW|QSO",
     {{{"Call", MixwHolder::Call},
       {"Date", MixwHolder::Date},
       {"Time", MixwHolder::Time},
       {"khz", MixwHolder::Freq},
       {"Mode", MixwHolder::Mode},
       {"RstRcv", MixwHolder::ReportIn},
       {"RstSnt", MixwHolder::ReportOut},
       {"Name", MixwHolder::Name},
       {"QTH", MixwHolder::Qth},
       {"Loc", MixwHolder::Loc},
       {"Changed", MixwHolder::Saved},
       {"Command", MixwHolder::Command}}},
     12,
     false,
     nullptr},
    {"HamScope",
     "HamScope|LogData",
     {{{"call_c", MixwHolder::Call},
       {"radio", MixwHolder::Freq},
       {"mode", MixwHolder::Mode},
       {"rst_rcv", MixwHolder::ReportIn},
       {"rst_sent_c", MixwHolder::ReportOut},
       {"name_c", MixwHolder::Name},
       {"QTH", MixwHolder::Qth},
       {"Grid", MixwHolder::Loc},
       {"log_it", MixwHolder::Command}}},
     9,
     true,
     "log_it"},
};

// A one-line ADIF record: its frequency is in MHz, as ADIF has it, and no
// partner hears of it.
const MixwIntake::Partner kMixwAdifLine = {"ADIF", "", {}, 0, true, nullptr};

// The command words that log the held QSO.
bool mixwLogsIt(const QString& command)
{
    // The command is trimmed and compared without case, so " save " or "write" logs. Any other
    // word is dropped without logging.
    for (const char* word : {"Save", "WRITE", "ON"})
        if (command.trimmed().compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

MixwIntake::MixwIntake(std::function<IntakeEntry*()> entry) : entry_(std::move(entry)) {}

// Topic and item match without case. Returns false, storing nothing, when no partner row has both.
bool MixwIntake::itemChanged(const QString& topic, const QString& item, const QString& value)
{
    for (const Partner& p : kMixwPartners) {
        if (topic.compare(QLatin1String(p.topic), Qt::CaseInsensitive) != 0)
            continue;
        for (int i = 0; i < p.itemCount; ++i)
            if (item.compare(QLatin1String(p.items[size_t(i)].item), Qt::CaseInsensitive) == 0) {
                set(p.items[size_t(i)].holder, value, &p);
                return true;
            }
    }
    return false;
}

void MixwIntake::set(Holder h, const QString& value, const Partner* from)
{
    QString& box = holders_[size_t(h)];
    // An unchanged value returns here, so a partner poking the same command twice does not log
    // twice.
    if (box == value)
        return;
    box = value;
    // A new Call or Time empties a held command through the recursive set. That call reaches
    // logIt, which returns at once on the empty command, so the old command does not log the new
    // call.
    if (h == MixwHolder::Call || h == MixwHolder::Time)
        set(MixwHolder::Command, QString(), from);
    else if (h == MixwHolder::Command)
        logIt(from);
}

namespace {

// What the partner held when it said "log it", and the clock and rig then.
struct MixwHeld {
    std::array<QString, 14> holders;
    QDateTime utc;
    double rigMHz = 0;
    bool mhz = false;   // the frequency item is in MHz
    QString source;
    QString value(MixwHolder h) const { return holders[size_t(h)]; }
};

// The held QSO in the texts the entry window takes: the clock's date and time
// for those the partner left empty, else the rig's frequency, else the band list.
IntakeQso mixwQso(const MixwHeld& held, const IntakeEntry& entry)
{
    IntakeQso q;
    q.call = held.value(MixwHolder::Call);
    q.dateText = held.value(MixwHolder::Date).trimmed();
    // An empty date takes the clock's UTC date. Otherwise the entry window's own parser is tried
    // first and the locale format after it.
    if (q.dateText.isEmpty())
        q.date = held.utc.date();
    else if (const QDate shown = entry.parseDate(q.dateText); shown.isValid())
        q.date = shown;
    else
        q.date = DateLocaleFormat(q.dateText);
    const QString now = held.utc.toString(QStringLiteral("HHmm"));
    // "12:34" becomes "1234"; an empty start time takes the clock's HHmm. The end time is always
    // the clock's.
    const QString start = QString(held.value(MixwHolder::Time)).remove(QLatin1Char(':')).trimmed();
    q.sTime = start.isEmpty() ? now : start;
    q.eTime = now;
    const double value = ReadDecimal(held.value(MixwHolder::Freq)).value_or(0);
    // MixW's "14074.5" kHz reaches bandText as 14.0745 MHz, and HamScope's MHz is passed
    // unchanged. An empty, unreadable or zero frequency falls back to the rig's frequency, and
    // failing that to the band list.
    if (!held.value(MixwHolder::Freq).trimmed().isEmpty() && value > 0)
        q.band = intake::bandText(held.mhz ? value : value / 1000, intakeSettings().options.addBandOnly);
    else if (held.rigMHz != 0)
        q.band = PointDecimal(held.rigMHz);
    else
        q.band = entry.bandListText().trimmed();
    q.mode = intake::ruleMode(held.value(MixwHolder::Mode));
    return q;
}

const QString kMixwLabel = QStringLiteral("LOGFORM_txtMixW_QSOCMDDDE_Change");

// Returns Refused when the rules reject the QSO and Held when the QSO already in the window could
// not be saved first. Otherwise it returns Logged or InWindow.
IntakeOutcome logMixwQso(IntakeEntry& entry, const MixwHeld& held, const QString& computer)
{
    IntakeQso qso = mixwQso(held, entry);
    const QsoRuleVerdict verdict = intake::judge(entry, qso);
    if (!verdict.whole()) {
        intake::refuseQso(&entry, held.source, kMixwLabel, qso.call, verdict.words);
        return IntakeOutcome::Refused;
    }
    if (!intake::savePending(entry, computer))
        return IntakeOutcome::Held;
    // Read before fillJudged and the country lookup, so the box's earlier code can be put back.
    const QString codeBefore = entry.text(QsoField::Code);
    intake::fillJudged(entry, qso);
    if (entry.prefixAuto()) {
        intake::lookUpCountry(entry, QDateTime(qso.date, held.utc.time(), Qt::UTC), 0, false,
                              entry.text(QsoField::Remarks), true, false);
        // The code box takes the entity only when it held none.
        const QString found = entry.text(QsoField::Code);
        // Example: an empty code box that the lookup fills with "291" keeps "291". A box that held
        // "230" is restored to "230", as is any box the lookup set to "0".
        if (!(codeBefore.isEmpty() || codeBefore == QLatin1String("0")) || found == QLatin1String("0"))
            entry.setText(QsoField::Code, codeBefore);
    }
    entry.setText(QsoField::ReportIn, held.value(MixwHolder::ReportIn));
    entry.setText(QsoField::ReportOut, held.value(MixwHolder::ReportOut));
    if (!entry.powerListText().isEmpty())
        entry.setText(QsoField::Pwr, entry.powerListText());
    // A valid locator replaces the whole Remarks text; a manager is then appended after it as
    // "QSLVia".
    if (!CheckValidLocator(held.value(MixwHolder::Loc)).isEmpty())
        entry.setText(QsoField::Remarks, held.value(MixwHolder::Loc));
    if (!held.value(MixwHolder::Manager).isEmpty())
        entry.setText(QsoField::Remarks, QString(entry.text(QsoField::Remarks) + QStringLiteral(" QSLVia ") +
                                                 held.value(MixwHolder::Manager))
                                             .trimmed());
    // Name, QTH and comment are joined with spaces. User takes the first 30 characters, while
    // Remarks appends the info and is cut to 64.
    const QString info = held.value(MixwHolder::Name) + QLatin1Char(' ') + held.value(MixwHolder::Qth) +
                         QLatin1Char(' ') + held.value(MixwHolder::Comment);
    const IntakeOptions& o = intakeSettings().options;
    if (o.addInfoToUser)
        entry.setText(QsoField::User, info.left(30).trimmed());
    if (o.addInfoToRemarks)
        entry.setText(QsoField::Remarks,
                      QString(entry.text(QsoField::Remarks) + QLatin1Char(' ') + info).left(64).trimmed());
    entry.saveQSO(computer);
    // Logged when saveQSO emptied the callsign box, InWindow when the QSO stays shown.
    return entry.text(QsoField::Callsign).isEmpty() ? IntakeOutcome::Logged : IntakeOutcome::InWindow;
}

} // namespace

void MixwIntake::logIt(const Partner* from)
{
    const QString command = held(MixwHolder::Command);
    // In these cases it returns before the clearing at the end, so the command and the Saved mark
    // stay held.
    if (command.isEmpty() || held(MixwHolder::Saved).trimmed().compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0
        || held(MixwHolder::Call).trimmed().isEmpty())
        return;
    IntakeEntry* entry = entry_ ? entry_() : nullptr;
    // A command that is not a log word skips the QSO, but it is still emptied below.
    if (mixwLogsIt(command)) {
        MixwHeld h;
        // The job captures this copy by value, so later pokes into holders_ cannot change a queued
        // QSO.
        h.holders = holders_;
        h.utc = Clock::nowUtc();
        h.rigMHz = rigLogFreq ? rigLogFreq() : 0;
        h.mhz = from && from->mhz;
        h.source = QString::fromLatin1(from ? from->name : "MixW");
        const QString computer = computerName ? computerName() : QString();
        // Without a loaded entry window nothing is refused here, and the job is still offered.
        const bool refused =
            entry && !intake::refuseOnArrival(entry, mixwQso(h, *entry), h.source, kMixwLabel).isEmpty();
        if (!refused) {
            IntakeJob job;
            job.source = h.source;
            job.callsign = RuleCallsign(h.value(MixwHolder::Call));
            job.run = [h, computer](IntakeEntry& e) { return logMixwQso(e, h, computer); };
            // With offer set, the queue decides when the job runs. Without it, the job runs now,
            // and a Held outcome is reported as a refusal.
            if (offer) {
                offer(std::move(job));
            } else if (entry && job.run(*entry) == IntakeOutcome::Held) {
                // Without the road of the intakes nothing waits: named, not lost silently.
                intake::refuseQso(entry, h.source, kMixwLabel, job.callsign,
                                  QStringLiteral("the QSO in the entry window could not be saved first"));
            }
        }
    }
    // Whatever the command was, it is done: emptied (and poked back), and the
    // saved mark with it.
    holders_[size_t(MixwHolder::Command)].clear();
    // Of the three tables, only HamScope's names a poke-back item.
    if (from && from->pokeBack && poke)
        poke(QString::fromLatin1(from->topic), QString::fromLatin1(from->pokeBack), QString());
    holders_[size_t(MixwHolder::Saved)].clear();
}

void MixwIntake::ADIFSingleLine(const QString& text)
{
    // When udpIntakeOn is not set, the record is taken.
    if (udpIntakeOn && !udpIntakeOn())
        return;
    const QString line = QString(text).remove(QStringLiteral("\r\n")).trimmed();
    // A record must begin with "ADD" and end with "<EOR>", in any case. Anything else is logged as
    // an error when error logging is on, and dropped.
    if (!line.startsWith(QLatin1String("ADD"), Qt::CaseInsensitive) || !line.endsWith(QLatin1String("<EOR>"), Qt::CaseInsensitive)) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("LOGFORM_Sub_ADIFSingleline"), 0, QStringLiteral("not a one-line ADIF record: ") + line.left(80));
        return;
    }
    const struct {
        const char* field;
        Holder holder;
    } fields[] = {{"CALL", MixwHolder::Call},        {"FREQ", MixwHolder::Freq},     {"MODE", MixwHolder::Mode},
                  {"RST_SENT", MixwHolder::ReportOut}, {"RST_RCVD", MixwHolder::ReportIn}, {"NAME", MixwHolder::Name},
                  {"QTH", MixwHolder::Qth},          {"GRIDSQUARE", MixwHolder::Loc}, {"COMMENT", MixwHolder::Comment}};
    // Each field from its "<" to the next "<"; the value is what follows ">", trimmed.
    qsizetype at = line.indexOf(QLatin1Char('<'));
    // Example: "ADD <CALL:4>DL1AB <FREQ:6>14.074 <EOR>" gives the part "CALL:4>DL1AB ", so the
    // name is "CALL" and the value is "DL1AB". The "EOR" part matches no field. Holders for fields
    // the line lacks keep their earlier values.
    while (at >= 0) {
        const qsizetype next = line.indexOf(QLatin1Char('<'), at + 1);
        const QString part = line.mid(at + 1, next < 0 ? -1 : next - at - 1);
        const qsizetype close = part.indexOf(QLatin1Char('>'));
        // close must be above 0, so a part with nothing before its ">" is skipped.
        if (close > 0) {
            const QString name = part.left(close).section(QLatin1Char(':'), 0, 0).trimmed();
            for (const auto& f : fields)
                if (name.compare(QLatin1String(f.field), Qt::CaseInsensitive) == 0)
                    holders_[size_t(f.holder)] = part.mid(close + 1).trimmed();
        }
        at = next;
    }
    // Written directly rather than through set, so "SAVE" logs even when the command already held
    // that text. kMixwAdifLine makes the frequency MHz, the source "ADIF", and sends no poke.
    holders_[size_t(MixwHolder::Command)] = QStringLiteral("SAVE");
    logIt(&kMixwAdifLine);
}

} // namespace qv

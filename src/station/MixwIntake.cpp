#include "station/MixwIntake.h"

#include "callsign/Locator.h"
#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "entry/QsoFields.h"
#include "platform/Clock.h"
#include "settings/ErrorLog.h"
#include "station/DdeItems.h"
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
    std::array<Item, 12> items;
    int itemCount;
    bool mhz;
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
    for (const char* word : {"Save", "WRITE", "ON"})
        if (command.trimmed().compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

MixwIntake::MixwIntake(std::function<IntakeEntry*()> entry) : entry_(std::move(entry)) {}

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
    if (box == value)
        return;
    box = value;
    if (h == MixwHolder::Call || h == MixwHolder::Time)
        set(MixwHolder::Command, QString(), from);
    else if (h == MixwHolder::Command)
        logIt(from);
}

void MixwIntake::logIt(const Partner* from)
{
    const QString command = held(MixwHolder::Command);
    if (command.isEmpty() || held(MixwHolder::Saved).trimmed().compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0
        || held(MixwHolder::Call).trimmed().isEmpty())
        return;
    IntakeEntry* entry = entry_ ? entry_() : nullptr;
    const QString source = QString::fromLatin1(from ? from->name : "MixW");
    if (entry && mixwLogsIt(command)) {
        const QString computer = computerName ? computerName() : QString();
        const QString call = held(MixwHolder::Call).trimmed().toUpper();
        if (!intake::savePending(*entry, computer)) {
            // The QSO typed in the window stays there; this one is named, not lost silently.
            intake::refuseQso(entry, source, QStringLiteral("LOGFORM_txtMixW_QSOCMDDDE_Change"), call,
                              QStringLiteral("the QSO in the entry window could not be saved first"));
        } else {
            entry->setText(QsoField::Callsign, call);
            const QDateTime utc = Clock::nowUtc();
            const QString dateHeld = held(MixwHolder::Date).trimmed();
            if (dateHeld.isEmpty()) {
                entry->setText(QsoField::Date, entry->dateText(utc.date()));
            } else if (entry->parseDate(dateHeld).isValid()) {
                entry->setText(QsoField::Date, dateHeld);
            } else if (const QDate d = DateLocaleFormat(dateHeld); d.isValid()) {
                entry->setText(QsoField::Date, entry->dateText(d));
            }
            const QString codeBefore = entry->text(QsoField::Code);
            if (entry->prefixAuto()) {
                const QDate date = entry->date().isValid() ? entry->date() : utc.date();
                intake::lookUpCountry(*entry, QDateTime(date, utc.time(), Qt::UTC), 0, false,
                                      entry->text(QsoField::Remarks), true, false);
                // The code box takes the entity only when it held none.
                const QString found = entry->text(QsoField::Code);
                if (!(codeBefore.isEmpty() || codeBefore == QLatin1String("0")) || found == QLatin1String("0"))
                    entry->setText(QsoField::Code, codeBefore);
            }
            const QString now = utc.toString(QStringLiteral("HHmm"));
            const QString start = QString(held(MixwHolder::Time)).remove(QLatin1Char(':')).trimmed();
            entry->setText(QsoField::STime, start.isEmpty() ? now : start);
            entry->setText(QsoField::ETime, now);
            const double value = ReadDecimal(held(MixwHolder::Freq)).value_or(0);
            const double rig = rigLogFreq ? rigLogFreq() : 0;
            if (!held(MixwHolder::Freq).trimmed().isEmpty() && value > 0) {
                const double mhz = from && from->mhz ? value : value / 1000;
                entry->setText(QsoField::Band, PointDecimal(intakeSettings().options.addBandOnly ? GetBandFromFreq(mhz) : mhz));
            } else if (rig != 0) {
                entry->setText(QsoField::Band, PointDecimal(rig));
            } else if (!entry->bandListText().isEmpty()) {
                entry->setText(QsoField::Band, entry->bandListText());
            } else {
                entry->setText(QsoField::Band, QStringLiteral("0"));
            }
            entry->setText(QsoField::Mode, intake::logMode(held(MixwHolder::Mode)));
            entry->setText(QsoField::ReportIn, held(MixwHolder::ReportIn));
            entry->setText(QsoField::ReportOut, held(MixwHolder::ReportOut));
            if (!entry->powerListText().isEmpty())
                entry->setText(QsoField::Pwr, entry->powerListText());
            if (!CheckValidLocator(held(MixwHolder::Loc)).isEmpty())
                entry->setText(QsoField::Remarks, held(MixwHolder::Loc));
            if (!held(MixwHolder::Manager).isEmpty())
                entry->setText(QsoField::Remarks,
                               QString(entry->text(QsoField::Remarks) + QStringLiteral(" QSLVia ") + held(MixwHolder::Manager)).trimmed());
            const QString info = held(MixwHolder::Name) + QLatin1Char(' ') + held(MixwHolder::Qth) + QLatin1Char(' ') + held(MixwHolder::Comment);
            const IntakeOptions& o = intakeSettings().options;
            if (o.addInfoToUser)
                entry->setText(QsoField::User, info.left(30).trimmed());
            if (o.addInfoToRemarks)
                entry->setText(QsoField::Remarks,
                               QString(entry->text(QsoField::Remarks) + QLatin1Char(' ') + info).left(64).trimmed());
            entry->saveQSO(computer);
        }
    }
    // Whatever the command was, it is done: emptied (and poked back), and the
    // saved mark with it.
    holders_[size_t(MixwHolder::Command)].clear();
    if (from && from->pokeBack && poke)
        poke(QString::fromLatin1(from->topic), QString::fromLatin1(from->pokeBack), QString());
    holders_[size_t(MixwHolder::Saved)].clear();
}

void MixwIntake::ADIFSingleLine(const QString& text)
{
    if (udpIntakeOn && !udpIntakeOn())
        return;
    const QString line = QString(text).remove(QStringLiteral("\r\n")).trimmed();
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
    while (at >= 0) {
        const qsizetype next = line.indexOf(QLatin1Char('<'), at + 1);
        const QString part = line.mid(at + 1, next < 0 ? -1 : next - at - 1);
        const qsizetype close = part.indexOf(QLatin1Char('>'));
        if (close > 0) {
            const QString name = part.left(close).section(QLatin1Char(':'), 0, 0).trimmed();
            for (const auto& f : fields)
                if (name.compare(QLatin1String(f.field), Qt::CaseInsensitive) == 0)
                    holders_[size_t(f.holder)] = part.mid(close + 1).trimmed();
        }
        at = next;
    }
    holders_[size_t(MixwHolder::Command)] = QStringLiteral("SAVE");
    logIt(&kMixwAdifLine);
}

} // namespace qv

/*
 * Receives QSO items that another program pokes one at a time, and logs them through the entry
 * window. DdeItems stores each poke under its canonical item name. A change of DDE_Log snapshots
 * the items and refuses at once a QSO that breaks the intake rule; otherwise it queues a job that
 * fills and saves the entry window. DdeServer reads item=value lines from local-socket clients,
 * and PokeAnswers writes one reply line per poke in arrival order, even when a DDE_Log reply waits
 * on the queue.
 */
#include "station/DdeItems.h"

#include "callsign/Locator.h"
#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "entry/QsoFields.h"
#include "platform/Clock.h"
#include "settings/ErrorLog.h"
#include "station/IntakeRule.h"
#include "station/IntakeSettings.h"
#include "station/IntakeSteps.h"

#include <QLocalSocket>
#include <QPointer>

#include <deque>
#include <optional>

namespace qv {

namespace {

using DdeValues = QHash<QString, QString>;

const QString kDdeLabel = QStringLiteral("frmDDE_DDE_Log_Change");

// The QSO the items name, in the texts the entry window takes: the clock's
// date and times stand in for those the partner left empty, the band list's
// band for a frequency it did not give.
IntakeQso ddeQso(const DdeValues& items, const QDateTime& utc, const QString& bandList)
{
    auto v = [&items](const char* n) { return items.value(QString::fromLatin1(n)); };
    IntakeQso q;
    q.call = v("DDE_Callsign");
    q.dateText = v("DDE_Date").trimmed();
    // An empty DDE_Date takes the clock's UTC date; a given one goes through DateLocaleFormat and
    // may come out invalid.
    q.date = q.dateText.isEmpty() ? utc.date() : DateLocaleFormat(q.dateText);
    const QString now = utc.toString(QStringLiteral("HHmm"));
    // Colons are dropped, so "14:35" becomes "1435"; an empty item takes the clock's HHmm.
    q.sTime = v("DDE_STime").isEmpty() ? now : v("DDE_STime").remove(QLatin1Char(':'));
    q.eTime = v("DDE_ETime").isEmpty() ? now : v("DDE_ETime").remove(QLatin1Char(':'));
    const double khz = ReadDecimal(v("DDE_FrequencyKHz")).value_or(0);
    // The frequency arrives in kHz and bandText takes MHz, so 14074 gives 14.074; without a
    // positive frequency the band list's text is used.
    q.band = khz > 0 ? intake::bandText(khz / 1000, intakeSettings().options.addBandOnly) : bandList.trimmed();
    // The partner names the log's own mode.
    q.mode = v("DDE_Mode").trimmed();
    return q;
}

// Logs the QSO the items name; `why` is the rule's words when it breaks it.
IntakeOutcome logDdeQso(IntakeEntry& entry, const DdeValues& items, const QDateTime& utc, const QString& computer,
                        QString& why)
{
    auto v = [&items](const char* n) { return items.value(QString::fromLatin1(n)); };
    IntakeQso qso = ddeQso(items, utc, entry.bandListText());
    const QsoRuleVerdict verdict = intake::judge(entry, qso);
    if (!verdict.whole()) {
        why = verdict.words;
        intake::refuseQso(&entry, QStringLiteral("DDE"), kDdeLabel, qso.call, why);
        return IntakeOutcome::Refused;
    }
    if (!intake::savePending(entry, computer))
        return IntakeOutcome::Held;
    intake::fillJudged(entry, qso);
    // With automatic prefix lookup the country labels are redrawn, and the entity code is filled
    // only when it is empty or "0".
    if (entry.prefixAuto()) {
        const CountryInfo info = entry.resolve(qso.call, Clock::nowLocal(), 0, false, QString());
        entry.clearCountryLabels();
        entry.clearPathLabels();
        intake::showCountryLabels(entry, info);
        const QString code = entry.text(QsoField::Code);
        if ((code.isEmpty() || code == QLatin1String("0")) && info.Code != 0)
            entry.setText(QsoField::Code, QString::number(info.Code));
    }
    entry.setText(QsoField::ReportIn, v("DDE_ReportIn"));
    entry.setText(QsoField::ReportOut, v("DDE_ReportOut"));
    // An empty DDE_PWR falls back to the power list's text when that is not empty.
    if (!v("DDE_PWR").isEmpty())
        entry.setText(QsoField::Pwr, v("DDE_PWR"));
    else if (!entry.powerListText().isEmpty())
        entry.setText(QsoField::Pwr, entry.powerListText());
    // The locator reaches Remarks only when CheckValidLocator gives a non-empty text for it.
    if (!CheckValidLocator(v("DDE_Locator")).isEmpty())
        entry.setText(QsoField::Remarks, v("DDE_Locator"));
    // Name and QTH are joined by a blank; when either is empty, the trim leaves just the other.
    const QString info = QString(v("DDE_Name") + QLatin1Char(' ') + v("DDE_QTH")).trimmed();
    const IntakeOptions& o = intakeSettings().options;
    // Both options may be on: User gets the text, and Remarks gets it appended after any locator.
    if (o.addInfoToUser)
        entry.setText(QsoField::User, info);
    if (o.addInfoToRemarks)
        entry.setText(QsoField::Remarks, QString(entry.text(QsoField::Remarks) + QLatin1Char(' ') + info).trimmed());
    entry.saveQSO(computer);
    return entry.text(QsoField::Callsign).isEmpty() ? IntakeOutcome::Logged : IntakeOutcome::InWindow;
}

QString ddeReply(IntakeOutcome outcome, const QString& why)
{
    // Only Logged answers OK; InWindow with no reason set gets the generic error text.
    if (outcome == IntakeOutcome::Logged)
        return QStringLiteral("OK");
    if (!why.isEmpty())
        return QStringLiteral("ERROR ") + why;
    return QStringLiteral("ERROR QSO not saved: it stays in the entry window");
}

} // namespace

// entry_ is declared before ownQueue_, so it is already set when ownQueue_ is built from it.
DdeItems::DdeItems(std::function<IntakeEntry*()> entry, QObject* parent)
    : QObject(parent), entry_(std::move(entry)), ownQueue_(entry_)
{
}

const QStringList& DdeItems::itemNames()
{
    static const QStringList names = {
        QStringLiteral("DDE_Callsign"), QStringLiteral("DDE_Date"),     QStringLiteral("DDE_STime"),
        QStringLiteral("DDE_ETime"),    QStringLiteral("DDE_FrequencyKHz"), QStringLiteral("DDE_PWR"),
        QStringLiteral("DDE_Mode"),     QStringLiteral("DDE_ReportIn"), QStringLiteral("DDE_ReportOut"),
        QStringLiteral("DDE_Remarks"),  QStringLiteral("DDE_Name"),     QStringLiteral("DDE_QTH"),
        QStringLiteral("DDE_Prop"),     QStringLiteral("DDE_Locator"),  QStringLiteral("DDE_Log")};
    return names;
}

bool DdeItems::poke(const QString& name, const QString& value, Answer answer)
{
    QString key;
    // The name matches without regard to case after trimming, and is stored under the canonical
    // spelling: " dde_callsign " is stored as DDE_Callsign.
    for (const QString& n : itemNames())
        if (n.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            key = n;
    if (key.isEmpty())
        return false;
    const bool changed = items_.value(key) != value;
    items_[key] = value;
    Q_EMIT itemChanged(key);
    // Only a change of DDE_Log logs; poking the same value again just answers OK, while a changed
    // DDE_Log's answer waits for the QSO's outcome.
    if (changed && key == QLatin1String("DDE_Log"))
        DDE_Log_Change(std::move(answer));
    else if (answer)
        answer(QStringLiteral("OK"));
    return true;
}

QDate DateLocaleFormat(const QString& text)
{
    const QString t = text.trimmed();
    // Without a dash the text must match one of the fixed forms, such as "20240305" for yyyyMMdd.
    if (!t.contains(QLatin1Char('-'))) {
        for (const char* f : {"dd/MM/yyyy", "yyyyMMdd", "d/M/yyyy", "dd.MM.yyyy"}) {
            const QDate d = QDate::fromString(t, QString::fromLatin1(f));
            if (d.isValid())
                return d;
        }
        return QDate();
    }
    // With a dash, ISO "2024-03-05" is tried first; otherwise "05-Mar-2024" gives dash 2, month 3,
    // year 2024 from the last four characters and day 5 from before the dash.
    if (QDate iso = QDate::fromString(t, Qt::ISODate); iso.isValid())
        return iso;
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int dash = int(t.indexOf(QLatin1Char('-')));
    const QString mon = t.mid(dash + 1, 3);
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (mon.compare(QLatin1String(months[i]), Qt::CaseInsensitive) == 0)
            month = i + 1;
    if (month == 0)
        return QDate();
    return QDate(t.right(4).toInt(), month, t.left(dash).toInt());
}

void DdeItems::DDE_Log_Change(Answer answer)
{
    auto reply = [&answer](const QString& text) {
        if (answer)
            answer(text);
    };
    // Emptied: no QSO asked for.
    if (items_.value(QStringLiteral("DDE_Log")).isEmpty()) {
        reply(QStringLiteral("OK"));
        return;
    }
    // The items are copied, so pokes that arrive while the job waits do not change its QSO.
    const DdeValues items = items_;
    const QDateTime utc = Clock::nowUtc();
    const QString computer = computerName ? computerName() : QString();
    // A QSO that breaks the one rule is refused as it is asked for, not after
    // the QSOs waiting before it.
    IntakeEntry* entry = entry_ ? entry_() : nullptr;
    // Without an entry window no early refusal is made, and the QSO goes to the queue.
    const QString refused = entry ? intake::refuseOnArrival(entry, ddeQso(items, utc, entry->bandListText()),
                                                            QStringLiteral("DDE"), kDdeLabel)
                                  : QString();
    if (!refused.isEmpty()) {
        // Clearing DDE_Log lets the next value, even the same one, log again.
        logDone();
        reply(ddeReply(IntakeOutcome::Refused, refused));
        return;
    }
    // A whole QSO takes the road every intake takes: it waits while the entry
    // window holds a QSO its save refused, and the partner's answer with it.
    IntakeJob job;
    job.source = QStringLiteral("DDE");
    job.callsign = RuleCallsign(items.value(QStringLiteral("DDE_Callsign")));
    job.run = [this, items, utc, computer, answer = std::move(answer)](IntakeEntry& entry) {
        QString why;
        const IntakeOutcome outcome = logDdeQso(entry, items, utc, computer, why);
        // Held returns without answering or clearing DDE_Log, so the answer stays owed.
        if (outcome == IntakeOutcome::Held)
            return outcome;
        // InWindow keeps DDE_Log set, so only a different value logs again.
        if (outcome == IntakeOutcome::Logged || outcome == IntakeOutcome::Refused)
            logDone();
        if (answer)
            answer(ddeReply(outcome, why));
        return outcome;
    };
    queue_->offer(std::move(job));
}

void DdeItems::logDone()
{
    items_[QStringLiteral("DDE_Log")] = QString();
    Q_EMIT itemChanged(QStringLiteral("DDE_Log"));
}

namespace {

// The answers owed to one partner, written in the order its pokes came.
class PokeAnswers : public std::enable_shared_from_this<PokeAnswers> {
public:
    explicit PokeAnswers(QLocalSocket* socket) : socket_(socket) {}

    // The answer of the next poke, to be given now or later (once only).
    DdeItems::Answer next()
    {
        // Serials count every poke of this connection; first_ is the serial at the front of owed_.
        const qint64 serial = first_ + qint64(owed_.size());
        owed_.emplace_back();
        return [self = shared_from_this(), serial](const QString& reply) { self->give(serial, reply); };
    }

private:
    void give(qint64 serial, const QString& reply)
    {
        const qint64 at = serial - first_;
        // An answer for a serial already written, one never handed out, or one already given is
        // dropped, so each poke is answered once.
        if (at < 0 || at >= qint64(owed_.size()) || owed_[size_t(at)])
            return;
        owed_[size_t(at)] = reply.toUtf8() + '\n';
        // Answers leave only from the front: if poke 1 is answered before poke 0, its line waits
        // until poke 0's answer arrives, and then both are written in order.
        while (!owed_.empty() && owed_.front()) {
            if (socket_)
                socket_->write(*owed_.front());
            owed_.pop_front();
            ++first_;
        }
    }

    // QPointer becomes null once the socket is deleted, so answers given after that are discarded.
    QPointer<QLocalSocket> socket_;
    std::deque<std::optional<QByteArray>> owed_;
    qint64 first_ = 0;
};

} // namespace

DdeServer::DdeServer(DdeItems& items, QObject* parent) : QObject(parent), items_(items)
{
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_.nextPendingConnection()) {
            // The socket deletes itself on disconnect; the shared PokeAnswers lives on in any
            // outstanding Answer callbacks.
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            // Each poke is answered on one line, in the order the pokes came:
            // a DDE_Log whose QSO waits for the entry window holds the answers
            // of the pokes after it until its own is known.
            auto answers = std::make_shared<PokeAnswers>(s);
            connect(s, &QLocalSocket::readyRead, this, [this, s, answers] {
                while (s->canReadLine()) {
                    const QString line = QString::fromUtf8(s->readLine()).trimmed();
                    const qsizetype eq = line.indexOf(QLatin1Char('='));
                    // Every line takes an answer slot, malformed ones included, so the replies
                    // stay aligned with the lines.
                    DdeItems::Answer answer = answers->next();
                    // eq <= 0 rejects a line without "=" or with nothing before it; an unknown
                    // item name is also answered ERROR here.
                    if (eq <= 0 || !items_.poke(line.left(eq), line.mid(eq + 1), answer))
                        answer(QStringLiteral("ERROR"));
                }
            });
        }
    });
}

DdeServer::~DdeServer() { stop(); }

bool DdeServer::start(const QString& name)
{
    // Stopping first lets start be called again with another name.
    stop();
    // Only this user may poke QSOs into the log.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(name))
        return true;
    // A failed listen is retried once, after removeServer clears a leftover socket of that name.
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

void DdeServer::stop()
{
    if (server_.isListening())
        server_.close();
}

} // namespace qv

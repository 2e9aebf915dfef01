#include "station/IntakeQueue.h"

#include "entry/QsoFields.h"
#include "settings/ErrorLog.h"
#include "station/IntakeEntry.h"

namespace qv {

namespace {
// How often a held entry window is looked at again.
constexpr int kRetryMs = 250;
} // namespace

IntakeQueue::IntakeQueue(std::function<IntakeEntry*()> entry, QObject* parent)
    : QObject(parent), entry_(std::move(entry))
{
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &IntakeQueue::pump);
}

IntakeQueue::~IntakeQueue()
{
    // The program closes with QSOs still waiting: they are not dropped unseen.
    for (const IntakeJob& job : jobs_)
        ErrorLog(QStringLiteral("LOGFORM_intake QSO not logged at close: ") + job.source + QLatin1Char(' ') +
                     job.callsign,
                 0, QStringLiteral("The QSO in the entry window was not saved"));
}

void IntakeQueue::offer(IntakeJob job)
{
    jobs_.push_back(std::move(job));
    // Taken from the event loop, never inside the socket's own read event: a
    // save that waits (a message box, an upload) would run events there, and a
    // socket read again from within its own read event stops reporting data.
    if (!running_ && !retry_.isActive())
        retry_.start(0);
}

bool IntakeQueue::holdsEntry()
{
    if (!held_)
        return false;
    IntakeEntry* entry = entry_ ? entry_() : nullptr;
    if (entry && entry->text(QsoField::Callsign).isEmpty()) {
        held_ = false;
        settleInWindow(*entry);
        if (!jobs_.empty() && !running_)
            retry_.start(0);
        return false;
    }
    return true;
}

void IntakeQueue::markHeld(const QString& source, const QString& callsign)
{
    if (!held_)
        ErrorLog(QStringLiteral("LOGFORM_intake waiting: ") + source + QLatin1Char(' ') + callsign, 0,
                 QStringLiteral("The QSO in the entry window could not be saved"));
    held_ = true;
    tell(source + QStringLiteral(" QSO waiting: ") + callsign +
         QStringLiteral(": save or clear the QSO in the entry window"));
    Q_EMIT changed();
}

void IntakeQueue::tell(const QString& text)
{
    shown_ = text;
    if (IntakeEntry* entry = entry_ ? entry_() : nullptr)
        if (entry->info() != text)
            entry->setInfo(text);
}

void IntakeQueue::remember(const QString& key)
{
    if (key.isEmpty() || recent_.contains(key))
        return;
    recent_.insert(key);
    recentOrder_.push_back(key);
    while (int(recentOrder_.size()) > recentKeyLimit()) {
        recent_.remove(recentOrder_.front());
        recentOrder_.pop_front();
    }
}

void IntakeQueue::settleInWindow(const IntakeEntry& entry)
{
    if (inWindowKey_.isEmpty())
        return;
    if (entry.storedCount() > inWindowStored_)
        remember(inWindowKey_);
    inWindowKey_.clear();
}

QString IntakeQueue::waitingText() const
{
    const IntakeJob& last = jobs_.back();
    const int n = waiting();
    return QStringLiteral("%1 QSO%2 waiting (last: %3 from %4): save or clear the QSO in the entry window")
        .arg(n)
        .arg(n == 1 ? QString() : QStringLiteral("s"))
        .arg(last.callsign.isEmpty() ? QStringLiteral("?") : last.callsign, last.source);
}

void IntakeQueue::tellWaiting()
{
    // Told when it changes, or when the line was emptied (the operator's
    // save clears it): a message told after it, such as a QSO refused
    // meanwhile, stays on the line instead of being covered at the next look.
    const QString waiting = waitingText();
    IntakeEntry* entry = entry_ ? entry_() : nullptr;
    if (waiting == toldWaiting_ && entry && !entry->info().isEmpty())
        return;
    toldWaiting_ = waiting;
    tell(waiting);
}

void IntakeQueue::pump()
{
    // A save in progress (its message box or upload runs events) finishes
    // first; what arrived meanwhile is taken by the loop below.
    if (running_)
        return;
    running_ = true;
    bool freed = false;
    while (!jobs_.empty()) {
        IntakeEntry* entry = entry_ ? entry_() : nullptr;
        if (!entry)
            break;
        if (held_) {
            if (!entry->text(QsoField::Callsign).isEmpty())
                break;
            held_ = false;
            freed = true;
            settleInWindow(*entry);
        }
        IntakeJob job = std::move(jobs_.front());
        jobs_.pop_front();
        if (!job.key.isEmpty() && seen(job.key)) {
            tell(job.source + QStringLiteral(" QSO already logged: ") + job.callsign);
            continue;
        }
        const IntakeOutcome outcome = job.run(*entry);
        if (outcome == IntakeOutcome::Held) {
            if (!held_)
                ErrorLog(QStringLiteral("LOGFORM_intake waiting: ") + job.source + QLatin1Char(' ') + job.callsign, 0,
                         QStringLiteral("The QSO in the entry window could not be saved"));
            jobs_.push_front(std::move(job));
            held_ = true;
            break;
        }
        if (outcome == IntakeOutcome::InWindow) {
            // The operator saves or clears it; what comes next waits for that.
            // Not stored yet: the same QSO sent again after a clear is logged.
            inWindowKey_ = job.key;
            inWindowStored_ = entry->storedCount();
            held_ = true;
            continue;
        }
        if (outcome == IntakeOutcome::Logged) {
            remember(job.key);
            if (freed || drainedAfterHold_ > 0)
                ++drainedAfterHold_;
        }
    }
    running_ = false;
    if (!jobs_.empty()) {
        if (held_)
            tellWaiting();
        retry_.start(kRetryMs);
    } else {
        toldWaiting_.clear();
    }
    if (jobs_.empty() && drainedAfterHold_ > 0) {
        tell(QStringLiteral("%1 waiting QSO%2 logged")
                 .arg(drainedAfterHold_)
                 .arg(drainedAfterHold_ == 1 ? QString() : QStringLiteral("s")));
        drainedAfterHold_ = 0;
    }
    Q_EMIT changed();
}

} // namespace qv

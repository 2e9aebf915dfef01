/*
 * Queues steps for a SerialLine and watches enquiries: steps gather in pending_ while
 * sequenceDepth_ is above zero and leave as one sequence when the outermost endSequence runs, with
 * the steps' kinds or-ed together. An asked enquiry starts the answer timer and heard() stops it;
 * a timeout marks the radio silent.
 */
#include "rig/links/serial/SerialLink.h"

namespace qv::rig {

SerialLink::SerialLink(QObject* parent) : QObject(parent)
{
    connect(&line_, &SerialLine::opened, this, [this](bool ok, const QString& error) {
        opening_ = false;
        open_ = ok;
        Q_EMIT opened(ok, error);
    });
    connect(&line_, &SerialLine::lost, this, [this](const QString& error) {
        open_ = false;
        opening_ = false;
        answerTimer_.stop();
        pending_.clear();
        pendingKinds_ = 0;
        resetReceiver();
        Q_EMIT lost(error);
    });
    connect(&line_, &SerialLine::received, this, [this](const QByteArray& bytes) { receive(bytes); });
    // Bytes were lost in a flood: what waits does not join what follows.
    connect(&line_, &SerialLine::skipped, this, [this] { resetReceiver(); });
    // An active timer is not restarted, so a run of enquiries is timed from the first one.
    connect(&line_, &SerialLine::asked, this, [this] {
        if (!answerTimer_.isActive())
            answerTimer_.start(kAnswerTimeoutMs);
    });
    answerTimer_.setSingleShot(true);
    connect(&answerTimer_, &QTimer::timeout, this, [this] {
        if (!open_)
            return;
        silent_ = true;
        Q_EMIT noAnswer();
    });
}

void SerialLink::setCommport(const SerialSettings& settings)
{
    // A radio that went silent stays so across a port change until it speaks:
    // its first reply on the new port is the answer the window waits for.
    answerTimer_.stop();
    open_ = false;
    // opening_ lets canSend accept steps before the worker reports the open.
    opening_ = true;
    pending_.clear();
    pendingKinds_ = 0;
    resetReceiver();
    line_.open(settings);
}

void SerialLink::closePort()
{
    answerTimer_.stop();
    open_ = false;
    opening_ = false;
    pending_.clear();
    pendingKinds_ = 0;
    line_.close();
}

void SerialLink::beginSequence() { ++sequenceDepth_; }

void SerialLink::endSequence()
{
    // An endSequence with no matching begin does nothing; only the outermost one flushes.
    if (sequenceDepth_ > 0 && --sequenceDepth_ == 0)
        flush();
}

void SerialLink::flush()
{
    if (sequenceDepth_ > 0 || pending_.empty())
        return;
    // A sequence of only pauses has kinds 0 and goes as Other, so it neither replaces nor is
    // replaced.
    line_.send(pending_, pendingKinds_ ? pendingKinds_ : LineKind::Other);
    pending_.clear();
    pendingKinds_ = 0;
}

void SerialLink::queue(LineStep step, unsigned kind)
{
    if (!canSend())
        return;
    pending_.push_back(std::move(step));
    pendingKinds_ |= kind;
    flush();
}

void SerialLink::pause(int ms)
{
    if (!canSend() || ms <= 0)
        return;
    // Kind 0 leaves the sequence's kinds as the other steps set them.
    queue({QByteArray(), ms}, 0);
}

void SerialLink::heard()
{
    answerTimer_.stop();
    if (silent_) {
        silent_ = false;
        Q_EMIT answered();
    }
}

} // namespace qv::rig

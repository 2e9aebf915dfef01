#include "rig/links/serial/SerialLine.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSerialPort>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <utility>

#include <poll.h>

namespace qv::rig {

// Sequences handed over by the window and not yet begun by the line's thread.
struct SendQueue {
    struct Entry {
        LineSequence steps;
        unsigned kinds = LineKind::Other;
    };
    mutable QMutex mutex;
    std::deque<Entry> waiting;
    // Entries held for the device's ready byte (SerialLine::hold).
    std::deque<QByteArray> held;
    char ready = 0;
    QByteArray cancel;

    // A newer sequence takes the place of every waiting one whose work it
    // repeats; a sequence marked Other neither replaces nor is replaced.
    void push(LineSequence steps, unsigned kinds)
    {
        QMutexLocker lock(&mutex);
        if (kinds != 0 && !(kinds & LineKind::Other)) {
            std::erase_if(waiting, [kinds](const Entry& e) {
                return e.kinds != 0 && !(e.kinds & LineKind::Other) && (e.kinds & ~kinds) == 0;
            });
        }
        waiting.push_back({std::move(steps), kinds});
    }
    bool pop(Entry& out)
    {
        QMutexLocker lock(&mutex);
        if (waiting.empty())
            return false;
        out = std::move(waiting.front());
        waiting.pop_front();
        return true;
    }
    void clear()
    {
        QMutexLocker lock(&mutex);
        waiting.clear();
        held.clear();
    }
    void hold(const QByteArray& bytes, char readyByte, const QByteArray& cancelBytes)
    {
        QMutexLocker lock(&mutex);
        held.push_back(bytes);
        ready = readyByte;
        cancel = cancelBytes;
    }
    QByteArray takeBack()
    {
        QMutexLocker lock(&mutex);
        QByteArray out;
        for (const QByteArray& b : held)
            out += b;
        held.clear();
        return out;
    }
    int heldCount() const
    {
        QMutexLocker lock(&mutex);
        return int(held.size());
    }
    // The held entries a received chunk lets go, in order (a cancel drops
    // what is held at that point).
    std::vector<QByteArray> release(const QByteArray& chunk)
    {
        QMutexLocker lock(&mutex);
        std::vector<QByteArray> out;
        if (held.empty())
            return out;
        for (char c : chunk) {
            if (cancel.contains(c)) {
                held.clear();
                break;
            }
            if (c == ready && !held.empty()) {
                out.push_back(std::move(held.front()));
                held.pop_front();
            }
        }
        return out;
    }
    int size() const
    {
        QMutexLocker lock(&mutex);
        return int(waiting.size());
    }
};

// Lives on the line's thread; owns the port. Pauses between steps are timers,
// so the port is read (and a hang-up seen) during them too.
class SerialWorker : public QObject {
    Q_OBJECT
public:
    // The timers are the worker's children, so they move to the line's thread with it.
    explicit SerialWorker(std::shared_ptr<SendQueue> queue) : queue_(std::move(queue)), pause_(this), settle_(this)
    {
        pause_.setSingleShot(true);
        pause_.setTimerType(Qt::PreciseTimer);
        connect(&pause_, &QTimer::timeout, this, &SerialWorker::nextStep);
        settle_.setSingleShot(true);
        connect(&settle_, &QTimer::timeout, this, [this] {
            settling_ = false;
            if (port_)
                Q_EMIT opened(true, QString());
            kick();
        });
    }

    void openPort(const SerialSettings& s)
    {
        closePort();
        port_ = new QSerialPort(this);
        port_->setPortName(s.device);
        port_->setBaudRate(s.baud);
        port_->setDataBits(QSerialPort::Data8);
        port_->setParity(QSerialPort::NoParity);
        port_->setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
        port_->setFlowControl(QSerialPort::NoFlowControl);
        port_->setReadBufferSize(0);
        if (!port_->open(QIODevice::ReadWrite)) {
            const QString error = port_->errorString();
            delete port_;
            port_ = nullptr;
            Q_EMIT opened(false, error);
            return;
        }
        // A pty has no modem lines: a refused RTS/DTR is no failed open.
        port_->setRequestToSend(s.rts);
        port_->setDataTerminalReady(s.dtr);
        port_->clearError();
        connect(port_, &QSerialPort::readyRead, this, &SerialWorker::readPort);
        connect(port_, &QSerialPort::errorOccurred, this, &SerialWorker::portError);
        // Sequences wait until the radio had its time after the open.
        settling_ = true;
        settle_.start(std::max(0, s.settleMs));
    }

    void closePort()
    {
        pause_.stop();
        settle_.stop();
        settling_ = false;
        running_ = false;
        current_.steps.clear();
        waiting_.clear();
        inFlight_ = false;
        skipped_ = false;
        heldSent_ = 0;
        idleErrors_ = 0;
        if (!port_)
            return;
        port_->disconnect(this);
        port_->close();
        delete port_;
        port_ = nullptr;
    }

    // A sequence was queued: begin it unless one is running.
    void kick()
    {
        if (running_ || settling_)
            return;
        if (!port_) {
            queue_->clear();
            return;
        }
        if (!queue_->pop(current_))
            return;
        running_ = true;
        step_ = 0;
        nextStep();
    }

    // The window took the last chunk: the next may go.
    void taken()
    {
        inFlight_ = false;
        deliver();
    }

    // Received bytes not handed over yet are dropped.
    void discardInput()
    {
        waiting_.clear();
        skipped_ = false;
        if (port_)
            port_->readAll();
    }

    // The farewell leaves at once, in order, with its pauses, then the port
    // closes: the line may be on its way out.
    void farewell(const LineSequence& steps)
    {
        pause_.stop();
        running_ = false;
        current_.steps.clear();
        if (port_ && !settling_) {
            for (const LineStep& s : steps) {
                if (!s.bytes.isEmpty()) {
                    port_->write(s.bytes);
                    port_->waitForBytesWritten(1000);
                }
                if (s.pauseMs > 0)
                    QThread::msleep(std::min(s.pauseMs, 2000));
            }
        }
        closePort();
    }

Q_SIGNALS:
    void opened(bool ok, const QString& error);
    void received(const QByteArray& bytes);
    void skipped();
    void asked();
    void discarded(int mark);
    void lost(const QString& error);
    void heldSent(int count);

private:
    void nextStep()
    {
        while (port_ && running_ && step_ < current_.steps.size()) {
            const LineStep& s = current_.steps[step_++];
            if (s.discardMark > 0) {
                discardInput();
                Q_EMIT discarded(s.discardMark);
            }
            if (!s.bytes.isEmpty()) {
                if (port_->write(s.bytes) != s.bytes.size()) {
                    fail(port_->errorString());
                    return;
                }
                // The bytes must be on the wire before the pause begins.
                port_->waitForBytesWritten(1000);
                if (s.asks)
                    Q_EMIT asked();
            }
            if (s.pauseMs > 0) {
                pause_.start(s.pauseMs);
                return;
            }
        }
        running_ = false;
        current_.steps.clear();
        kick();
    }

    void readPort()
    {
        if (!port_)
            return;
        const QByteArray chunk = port_->readAll();
        if (!chunk.isEmpty())
            idleErrors_ = 0;
        waiting_.append(chunk);
        // A flood keeps its newest bytes: the radio's latest report.
        if (waiting_.size() > SerialLine::kMaxWaitingBytes) {
            waiting_.remove(0, waiting_.size() - SerialLine::kMaxWaitingBytes);
            skipped_ = true;
        }
        releaseHeld(chunk);
        if (port_)
            deliver();
    }

    // Held entries leave on the ready bytes of a chunk before the window hears
    // of it; sequences queued before them go first.
    void releaseHeld(const QByteArray& chunk)
    {
        kick();
        if (!port_ || running_ || settling_)
            return;
        for (const QByteArray& bytes : queue_->release(chunk)) {
            if (port_->write(bytes) != bytes.size()) {
                fail(port_->errorString());
                return;
            }
            port_->flush();
            ++heldSent_;
        }
    }

    void deliver()
    {
        if (inFlight_ || waiting_.isEmpty())
            return;
        inFlight_ = true;
        handOver();
    }

    void handOver()
    {
        if (skipped_) {
            skipped_ = false;
            Q_EMIT skipped();
        }
        if (heldSent_ > 0)
            Q_EMIT heldSent(std::exchange(heldSent_, 0));
        Q_EMIT received(waiting_);
        waiting_.clear();
    }

    void portError(QSerialPort::SerialPortError e)
    {
        if (!port_ || e == QSerialPort::NoError || e == QSerialPort::TimeoutError)
            return;
        // A read that found nothing after all (EAGAIN on a busy machine) is
        // reported as a resource error and stops the reading; on a line that
        // has not hung up, the reading goes on. Errors over and over with no
        // byte between them are a line that is gone.
        const bool gone = hungUp();
        if (e == QSerialPort::ResourceError && !gone && ++idleErrors_ < kMostIdleErrors) {
            port_->clearError();
            port_->setReadBufferSize(0);   // takes the read notification up again
            return;
        }
        if (e == QSerialPort::ResourceError || e == QSerialPort::PermissionError
            || e == QSerialPort::DeviceNotFoundError || gone) {
            // A hang-up is said as such: the error text of the read that met it
            // is left over from an earlier call.
            fail(gone ? QString() : port_->errorString());
            return;
        }
        // A read or write error on a line that is still there (no hang-up):
        // the next read tells again.
        port_->clearError();
    }

    // A closed pty or an unplugged adapter: the descriptor reports a hang-up
    // or an error, and reads give end-of-file over and over.
    bool hungUp() const
    {
        pollfd p{int(port_->handle()), POLLIN, 0};
        if (::poll(&p, 1, 0) < 0)
            return true;
        return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }

    void fail(const QString& error)
    {
        const QString why = error.isEmpty() ? QStringLiteral("the line hung up") : error;
        // What the device said before it went is the window's all the same.
        if (port_)
            waiting_.append(port_->readAll());
        if (!waiting_.isEmpty())
            handOver();
        closePort();
        queue_->clear();
        Q_EMIT lost(why);
    }

    std::shared_ptr<SendQueue> queue_;
    QSerialPort* port_ = nullptr;
    QTimer pause_;
    QTimer settle_;
    bool settling_ = false;
    bool running_ = false;
    SendQueue::Entry current_;
    std::size_t step_ = 0;
    QByteArray waiting_;
    bool inFlight_ = false;
    bool skipped_ = false;
    int heldSent_ = 0;
    static constexpr int kMostIdleErrors = 3;
    int idleErrors_ = 0;   // resource errors in a row with no byte read between
};

SerialLine::SerialLine(QObject* parent)
    : QObject(parent), queue_(std::make_shared<SendQueue>()), worker_(new SerialWorker(queue_))
{
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &SerialWorker::opened, this, &SerialLine::opened, Qt::QueuedConnection);
    connect(worker_, &SerialWorker::asked, this, &SerialLine::asked, Qt::QueuedConnection);
    connect(worker_, &SerialWorker::skipped, this, &SerialLine::skipped, Qt::QueuedConnection);
    connect(worker_, &SerialWorker::lost, this, &SerialLine::lost, Qt::QueuedConnection);
    connect(worker_, &SerialWorker::discarded, this, &SerialLine::discarded, Qt::QueuedConnection);
    connect(worker_, &SerialWorker::heldSent, this, &SerialLine::heldSent, Qt::QueuedConnection);
    connect(
        worker_, &SerialWorker::received, this,
        [this](const QByteArray& bytes) {
            Q_EMIT received(bytes);
            QMetaObject::invokeMethod(worker_, [w = worker_] { w->taken(); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    thread_.setObjectName(QStringLiteral("serial line"));
    thread_.start();
}

SerialLine::~SerialLine()
{
    queue_->clear();
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->closePort(); }, Qt::QueuedConnection);
    thread_.quit();
    thread_.wait();
}

void SerialLine::open(const SerialSettings& settings)
{
    queue_->clear();
    QMetaObject::invokeMethod(worker_, [w = worker_, settings] { w->openPort(settings); }, Qt::QueuedConnection);
}

void SerialLine::send(const LineSequence& sequence, unsigned kinds)
{
    if (sequence.empty())
        return;
    queue_->push(sequence, kinds);
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->kick(); }, Qt::QueuedConnection);
}

void SerialLine::close()
{
    queue_->clear();
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->closePort(); }, Qt::QueuedConnection);
}

void SerialLine::closeAfter(const LineSequence& farewell)
{
    queue_->clear();
    QMetaObject::invokeMethod(worker_, [w = worker_, farewell] { w->farewell(farewell); }, Qt::QueuedConnection);
}

void SerialLine::discardInput()
{
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->discardInput(); }, Qt::QueuedConnection);
}

int SerialLine::waitingSequences() const { return queue_->size(); }

void SerialLine::hold(const QByteArray& bytes, char ready, const QByteArray& cancel)
{
    if (!bytes.isEmpty())
        queue_->hold(bytes, ready, cancel);
}

QByteArray SerialLine::takeBackHeld() { return queue_->takeBack(); }

int SerialLine::heldCount() const { return queue_->heldCount(); }

} // namespace qv::rig

#include "SerialLine.moc"

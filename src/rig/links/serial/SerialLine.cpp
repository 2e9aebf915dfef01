#include "rig/links/serial/SerialLine.h"

#include <QElapsedTimer>
#include <QSerialPort>

#include <algorithm>
#include <atomic>

namespace qv::rig {

// Lives on the line's thread; owns the port.
class SerialWorker : public QObject {
    Q_OBJECT
public:
    // Set by the owner when the line goes away: pauses end at once.
    std::atomic<bool> stopping{false};

    // A real pause on this thread, cut short when the line is closing.
    void pause(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!stopping && t.elapsed() < ms)
            QThread::msleep(ulong(std::min<qint64>(5, ms - t.elapsed())));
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
        connect(port_, &QSerialPort::readyRead, this, [this] {
            if (port_)
                Q_EMIT received(port_->readAll());
        });
        connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
            if (e == QSerialPort::ResourceError || e == QSerialPort::PermissionError
                || e == QSerialPort::DeviceNotFoundError) {
                const QString error = port_ ? port_->errorString() : QString();
                closePort();
                Q_EMIT lost(error);
            }
        });
        pause(s.settleMs);
        Q_EMIT opened(true, QString());
    }

    void sendSequence(const LineSequence& seq)
    {
        for (const LineStep& step : seq) {
            if (!port_)
                return;
            if (!step.bytes.isEmpty()) {
                port_->write(step.bytes);
                // The bytes must be on the wire before the pause begins.
                port_->waitForBytesWritten(1000);
            }
            pause(step.pauseMs);
        }
    }

    void closePort()
    {
        if (!port_)
            return;
        port_->disconnect(this);
        port_->close();
        delete port_;
        port_ = nullptr;
    }

Q_SIGNALS:
    void opened(bool ok, const QString& error);
    void received(const QByteArray& bytes);
    void lost(const QString& error);

private:
    QSerialPort* port_ = nullptr;
};

SerialLine::SerialLine(QObject* parent) : QObject(parent), worker_(new SerialWorker)
{
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &SerialWorker::opened, this, &SerialLine::opened, Qt::QueuedConnection);
    connect(worker_, &SerialWorker::received, this, &SerialLine::received, Qt::QueuedConnection);
    connect(worker_, &SerialWorker::lost, this, &SerialLine::lost, Qt::QueuedConnection);
    thread_.setObjectName(QStringLiteral("serial line"));
    thread_.start();
}

SerialLine::~SerialLine()
{
    worker_->stopping = true;
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->closePort(); }, Qt::QueuedConnection);
    thread_.quit();
    thread_.wait();
}

void SerialLine::open(const SerialSettings& settings)
{
    QMetaObject::invokeMethod(worker_, [w = worker_, settings] { w->openPort(settings); }, Qt::QueuedConnection);
}

void SerialLine::send(const LineSequence& sequence)
{
    QMetaObject::invokeMethod(worker_, [w = worker_, sequence] { w->sendSequence(sequence); },
                              Qt::QueuedConnection);
}

void SerialLine::close()
{
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->closePort(); }, Qt::QueuedConnection);
}

} // namespace qv::rig

#include "SerialLine.moc"

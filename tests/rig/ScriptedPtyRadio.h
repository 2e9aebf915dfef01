#pragma once

// What the scripted radios on the far end of a pty share: the line opened at
// the radio's speed with every byte handed to onBytes, the radio's frequency,
// every command it heard, silence on request, and replies whose moment is
// noted for the benchmarks.
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <chrono>

class ScriptedPtyRadio : public QObject {
public:
    bool opened() const { return opened_; }
    void setSilent(bool on) { silent_ = on; }
    void setFrequency(qint64 hz) { hz_ = hz; }
    qint64 frequency() const { return hz_; }

    // Every command heard, as the radio's header describes it.
    const QStringList& heard() const { return heard_; }
    QStringList heardSince(int from) const { return heard_.mid(from); }

    void sendRaw(const QByteArray& bytes)
    {
        port_.write(bytes);
        port_.flush();
        lastReplyNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    }
    // When the last bytes went out (steady clock, ns): benchmarks count from it.
    qint64 lastReplyNs() const { return lastReplyNs_; }
    void closeLine() { port_.close(); }

protected:
    ScriptedPtyRadio(const QString& device, int baud)
    {
        port_.setPortName(device);
        port_.setBaudRate(baud);
        opened_ = port_.open(QIODevice::ReadWrite);
        QObject::connect(&port_, &QSerialPort::readyRead, this, [this] { onBytes(port_.readAll()); });
    }

    virtual void onBytes(const QByteArray& bytes) = 0;

    QSerialPort port_;
    bool silent_ = false;
    qint64 hz_ = 14074000;
    QByteArray buffer_;
    QStringList heard_;

private:
    bool opened_ = false;
    qint64 lastReplyNs_ = 0;
};

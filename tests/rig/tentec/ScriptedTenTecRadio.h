#pragma once

// A Ten-Tec Orion or OMNI-VII on the far end of a pty: commands end in a
// carriage return; the Orion answers "?AF" with "@AF" and eight digits of Hz
// and "?RMM" with its mode digit, the OMNI-VII answers "?A" with "@A" and
// four bytes of Hz. It takes the set commands and keeps every one it heard.
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <chrono>

class ScriptedTenTecRadio : public QObject {
public:
    enum class Kind { Orion, Omni };

    ScriptedTenTecRadio(const QString& device, Kind kind) : kind_(kind)
    {
        port_.setPortName(device);
        port_.setBaudRate(57600);
        opened_ = port_.open(QIODevice::ReadWrite);
        QObject::connect(&port_, &QSerialPort::readyRead, this, [this] { onBytes(port_.readAll()); });
    }

    bool opened() const { return opened_; }
    void setSilent(bool on) { silent_ = on; }
    void setFrequency(qint64 hz) { hz_ = hz; }
    void setMode(char digit) { mode_ = digit; }
    // The OMNI-VII's second receiver's mode character.
    void setSubMode(char c) { sub_ = c; }
    qint64 frequency() const { return hz_; }
    char mode() const { return mode_; }

    // Every command heard, without its carriage return; binary bytes as "\xNN".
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

    static QString shown(const QByteArray& cmd)
    {
        QString out;
        for (char c : cmd)
            out += (c >= 0x20 && c < 0x7F) ? QString(QLatin1Char(c))
                                           : QStringLiteral("\\x") + QStringLiteral("%1").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
        return out;
    }

private:
    void onBytes(const QByteArray& bytes)
    {
        buffer_ += bytes;
        for (;;) {
            // An OMNI-VII frequency set carries four binary bytes, which may hold a CR.
            if (kind_ == Kind::Omni && buffer_.startsWith("*A") && buffer_.size() >= 7 && buffer_.at(6) == '\r') {
                handle(buffer_.left(6));
                buffer_.remove(0, 7);
                continue;
            }
            const int cr = int(buffer_.indexOf('\r'));
            if (cr < 0)
                return;
            const QByteArray cmd = buffer_.left(cr);
            buffer_.remove(0, cr + 1);
            handle(cmd);
        }
    }

    void reply(const QByteArray& r)
    {
        if (!silent_)
            sendRaw(r + '\r');
    }

    void handle(const QByteArray& c)
    {
        heard_ << shown(c);
        if (kind_ == Kind::Orion) {
            if (c == "?V")
                reply("Version 1.372");
            else if (c == "?AF")
                reply("@AF" + QByteArray::number(hz_).rightJustified(8, '0'));
            else if (c == "?BF")
                reply("@BF" + QByteArray::number(hz_).rightJustified(8, '0'));
            else if (c == "?RMM")
                reply(QByteArray("@RMM") + mode_);
            else if (c == "?RMF")
                reply("@RMF2400");
            else if (c == "?KV")
                reply("@KVAAA");
            else if (c.startsWith("*AF"))
                hz_ = c.mid(3).toLongLong();
            else if (c.startsWith("*RMM") && c.size() == 5)
                mode_ = c.at(4);
            return;
        }
        if (c == "?A") {
            QByteArray r("@A");
            for (int shift = 24; shift >= 0; shift -= 8)
                r.append(char((hz_ >> shift) & 0xFF));
            reply(r);
        } else if (c.startsWith("*A") && c.size() == 6) {
            qint64 v = 0;
            for (int i = 2; i < 6; ++i)
                v = (v << 8) | quint8(c.at(i));
            hz_ = v;
        } else if (c == "?M") {
            // Both receivers' modes, in the form hamlib reads.
            reply(QByteArray("M") + mode_ + sub_);
        } else if (c.startsWith("*M") && c.size() >= 3) {
            mode_ = c.at(2);
            if (c.size() >= 4)
                sub_ = c.at(3);
        }
    }

    QSerialPort port_;
    Kind kind_;
    bool opened_ = false;
    bool silent_ = false;
    qint64 hz_ = 14074000;
    char mode_ = '0';
    char sub_ = '1';
    QByteArray buffer_;
    QStringList heard_;
    qint64 lastReplyNs_ = 0;
};

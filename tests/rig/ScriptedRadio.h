#pragma once

// An Icom radio on the far end of the pty: answers 03 and 04 from its own
// frequency and mode, takes 05 and 06 with FB (or FA when told to refuse),
// echoes what it hears when the bus echoes, can send transceive frames and
// noise, and keeps a log of every frame it received.
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <cstdint>

class ScriptedRadio : public QObject {
public:
    ScriptedRadio(const QString& device, std::uint8_t address) : address_(address)
    {
        port_.setPortName(device);
        port_.setBaudRate(19200);
        opened_ = port_.open(QIODevice::ReadWrite);
        QObject::connect(&port_, &QSerialPort::readyRead, this, [this] { onBytes(port_.readAll()); });
    }

    bool opened() const { return opened_; }
    void setEcho(bool on) { echo_ = on; }
    void setSilent(bool on) { silent_ = on; }
    // Answers the newer radios' 25 and 26 (an IC-7300); else refuses them.
    void setModern(bool on) { modern_ = on; }
    void setFrequency(qint64 hz) { hz_ = hz; }
    void setMode(std::uint8_t m) { mode_ = m; }
    qint64 frequency() const { return hz_; }
    std::uint8_t mode() const { return mode_; }

    // Every frame received, as spaced upper-case hex ("FE FE 58 00 03 FD").
    const QStringList& heard() const { return heard_; }
    QStringList commandsHeard() const
    {
        QStringList out;
        for (const QString& f : heard_)
            out << f.mid(12, 2);
        return out;
    }

    void sendRaw(const QByteArray& bytes)
    {
        port_.write(bytes);
        port_.flush();
    }
    // A transceive frame, as the radio sends it when its dial turns.
    void turnDial(qint64 hz)
    {
        hz_ = hz;
        sendRaw(frame(0x00, 0x00, bcd(hz)));
    }
    void turnModeKnob(std::uint8_t m)
    {
        mode_ = m;
        sendRaw(frame(0x00, 0x01, QByteArray(1, char(m))));
    }

    QByteArray frame(std::uint8_t to, std::uint8_t cmd, const QByteArray& data) const
    {
        QByteArray f("\xFE\xFE", 2);
        f.append(char(to)).append(char(address_)).append(char(cmd)).append(data).append(char(0xFD));
        return f;
    }
    static QByteArray bcd(qint64 hz)
    {
        QByteArray out;
        for (int i = 0; i < 5; ++i) {
            const int pair = int(hz % 100);
            hz /= 100;
            out.append(char(((pair / 10) << 4) | (pair % 10)));
        }
        return out;
    }

private:
    static qint64 hzOf(const QByteArray& bcdBytes)
    {
        qint64 hz = 0;
        for (int i = int(bcdBytes.size()) - 1; i >= 0; --i) {
            const auto b = std::uint8_t(bcdBytes[i]);
            hz = hz * 100 + (b >> 4) * 10 + (b & 0x0F);
        }
        return hz;
    }

    void onBytes(const QByteArray& bytes)
    {
        for (char c : bytes) {
            buffer_.append(c);
            if (std::uint8_t(c) != 0xFD)
                continue;
            const QByteArray f = buffer_;
            buffer_.clear();
            const int start = f.indexOf("\xFE\xFE");
            if (start < 0)
                continue;
            handle(f.mid(start));
        }
    }

    void handle(const QByteArray& f)
    {
        heard_ << QString::fromLatin1(f.toHex(' ').toUpper());
        if (echo_)
            sendRaw(f);
        if (silent_ || f.size() < 6 || std::uint8_t(f[2]) != address_)
            return;
        const std::uint8_t from = std::uint8_t(f[3]);
        const std::uint8_t cmd = std::uint8_t(f[4]);
        const QByteArray data = f.mid(5, f.size() - 6);
        switch (cmd) {
        case 0x03: sendRaw(frame(from, 0x03, bcd(hz_))); break;
        case 0x04: {
            QByteArray d;
            d.append(char(mode_)).append(char(0x01));   // mode and filter
            sendRaw(frame(from, 0x04, d));
            break;
        }
        case 0x05:
            if (data.size() >= 4) {
                hz_ = hzOf(data);
                sendRaw(frame(from, 0xFB, {}));
            } else {
                sendRaw(frame(from, 0xFA, {}));
            }
            break;
        case 0x06:
            if (!data.isEmpty())
                mode_ = std::uint8_t(data[0]);
            sendRaw(frame(from, 0xFB, {}));
            break;
        case 0x07: sendRaw(frame(from, 0xFB, {})); break;
        case 0x25:   // frequency of a chosen VFO (newer radios)
            if (!modern_) {
                sendRaw(frame(from, 0xFA, {}));
            } else if (data.size() >= 6) {
                hz_ = hzOf(data.mid(1));
                sendRaw(frame(from, 0xFB, {}));
            } else {
                sendRaw(frame(from, 0x25, QByteArray(1, char(0x00)) + bcd(hz_)));
            }
            break;
        case 0x26:   // mode, data mode and filter of a chosen VFO (newer radios)
            if (!modern_) {
                sendRaw(frame(from, 0xFA, {}));
            } else if (data.size() >= 2) {
                mode_ = std::uint8_t(data[1]);
                sendRaw(frame(from, 0xFB, {}));
            } else {
                QByteArray d;
                d.append(char(0x00)).append(char(mode_)).append(char(0x00)).append(char(0x01));
                sendRaw(frame(from, 0x26, d));
            }
            break;
        default: break;
        }
    }

    QSerialPort port_;
    std::uint8_t address_;
    bool opened_ = false;
    bool echo_ = false;
    bool silent_ = false;
    bool modern_ = false;
    qint64 hz_ = 14074000;
    std::uint8_t mode_ = 0x01;
    QByteArray buffer_;
    QStringList heard_;
};

#pragma once

// A WinKey keyer scripted on the far end of a pty, after K1EL's WK2 host
// protocol: admin 00 02 (host open) answers the revision 23; characters are
// keyed at the set speed, each announced busy (C4) and followed by its echo
// (mode bit 2) and idle (C0) when the buffer runs dry; 0A clears the buffer;
// a break-in answers C6, then C0. Every byte heard is kept.
#include <QSerialPort>
#include <QTimer>

#include <sys/ioctl.h>

namespace qv::test {

class WinkeyScript : public QObject {
public:
    explicit WinkeyScript(const QString& device)
    {
        port_.setPortName(device);
        port_.setBaudRate(1200);
        opened_ = port_.open(QIODevice::ReadWrite);
        connect(&port_, &QSerialPort::readyRead, this, [this] { read(); });
        key_.setSingleShot(true);
        connect(&key_, &QTimer::timeout, this, [this] { keyOne(); });
    }
    bool opened() const { return opened_; }
    QByteArray heard() const { return heard_; }
    QString hex() const { return QString::fromLatin1(heard_.toHex(' ').toUpper()); }
    bool heardHex(const char* bytes) const { return hex().contains(QString::fromLatin1(bytes)); }
    // The characters keyed so far (what went on the air).
    QByteArray keyed() const { return air_; }
    void clear()
    {
        heard_.clear();
        air_.clear();
    }
    int speed() const { return speed_; }
    void send(const QByteArray& bytes)
    {
        port_.write(bytes);
        port_.flush();
    }
    // The operator touched the paddles while the keyer sent: busy with the
    // break-in (C6), then idle (C0) once the paddles are let go.
    void breakIn()
    {
        queue_.clear();
        key_.stop();
        send(QByteArray("\xC6", 1));
        QTimer::singleShot(characterMs(), this, [this] { send(QByteArray("\xC0", 1)); });
    }
    // Everything the program wrote has been read and keyed: nothing waits on
    // the line, in the command buffer or to be keyed.
    bool settled() const
    {
        int waiting = 0;
        if (::ioctl(int(port_.handle()), FIONREAD, &waiting) != 0)
            waiting = 0;
        return waiting == 0 && pending_.isEmpty() && queue_.isEmpty() && !key_.isActive();
    }
    // A character at the set speed takes this long here (fast, but paced).
    int characterMs() const { return 3000 / qMax(5, speed_); }

private:
    int argsOf(quint8 command) const
    {
        switch (command) {
        case 0x00: return 1;
        case 0x04: return 2;
        case 0x05: return 3;
        case 0x0A: case 0x1E: return 0;
        case 0x01: case 0x02: case 0x03: case 0x06: case 0x07: case 0x09: case 0x0B: case 0x0C: case 0x0D:
        case 0x0E: case 0x0F: case 0x10: case 0x11: case 0x12: case 0x13: case 0x14: case 0x15: case 0x16:
        case 0x17: case 0x18: case 0x19: case 0x1A: case 0x1B: case 0x1C: case 0x1D: case 0x1F: return 1;
        default: return -1;
        }
    }
    void read()
    {
        const QByteArray bytes = port_.readAll();
        heard_ += bytes;
        pending_ += bytes;
        while (!pending_.isEmpty()) {
            const quint8 c = quint8(pending_.at(0));
            const int args = argsOf(c);
            if (args < 0) {
                pending_.remove(0, 1);
                queue_ += char(c);
                if (!key_.isActive()) {
                    send(QByteArray("\xC4", 1));
                    key_.start(characterMs());
                }
                continue;
            }
            if (pending_.size() < 1 + args)
                return;
            const QByteArray command = pending_.left(1 + args);
            pending_.remove(0, 1 + args);
            handle(command);
        }
    }
    void handle(const QByteArray& c)
    {
        const quint8 code = quint8(c.at(0));
        if (code == 0x00 && quint8(c.at(1)) == 0x02)
            send(QByteArray(1, char(23)));
        else if (code == 0x02)
            speed_ = quint8(c.at(1));
        else if (code == 0x0E)
            mode_ = quint8(c.at(1));
        else if (code == 0x0A) {
            queue_.clear();
            key_.stop();
            send(QByteArray("\xC0", 1));
        }
    }
    void keyOne()
    {
        if (queue_.isEmpty())
            return;
        const char c = queue_.at(0);
        queue_.remove(0, 1);
        air_ += c;
        if (mode_ & 4)
            send(QByteArray(1, c));
        if (queue_.isEmpty())
            send(QByteArray("\xC0", 1));
        else
            key_.start(characterMs());
    }

    QSerialPort port_;
    bool opened_ = false;
    QByteArray heard_;
    QByteArray pending_;
    QByteArray queue_;
    QByteArray air_;
    QTimer key_;
    int speed_ = 15;
    int mode_ = 0;
};

} // namespace qv::test

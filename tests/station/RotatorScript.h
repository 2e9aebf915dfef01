/*
 * Construction opens the named device at 9600 baud, hooks readyRead to read(), and starts a 50 ms
 * timer whose step() moves position_ towards target_. read() adds each byte to both heard_ and
 * pending_, cuts pending_ at the current type's terminator, and passes each command to handle(),
 * which may answer through send() or change target_. position_ and target_ are the only motion
 * state: turnTo() sets the target, stop() pins it to the position, and every answer reports the
 * position rounded to whole degrees. heard_ only grows, so tests call clear() before each step
 * whose bytes they check with heardText() or hex().
 */
#pragma once

// A rotator controller scripted on the far end of a pty pair: it speaks the
// six controller types' commands, turns at 6 degrees a second towards the
// bearing it was sent, answers position requests, and keeps every byte heard.
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>

#include <cmath>

namespace qv::test {

class RotatorScript : public QObject {
public:
    enum class Type { Gs232A, Gs232B, Dcu, RotorEz, ProSisTel, M2 };
    static constexpr double kDegreesPerSecond = 6.0;

    // target_ starts equal to position_, so the script stands still until a turn command arrives.
    RotatorScript(const QString& device, Type type, double position = 0) : type_(type), position_(position), target_(position)
    {
        port_.setPortName(device);
        port_.setBaudRate(9600);
        // A failed open is only recorded here; the signals and the timer are wired either way.
        opened_ = port_.open(QIODevice::ReadWrite);
        connect(&port_, &QSerialPort::readyRead, this, [this] { read(); });
        clock_.start();
        // At 6 degrees a second, a 50 ms tick moves about 0.3 degrees.
        turn_.setInterval(50);
        connect(&turn_, &QTimer::timeout, this, [this] { step(); });
        turn_.start();
    }
    bool opened() const { return opened_; }
    QByteArray heard() const { return heard_; }
    QString hex() const { return QString::fromLatin1(heard_.toHex(' ').toUpper()); }
    bool heardText(const QByteArray& text) const { return heard_.contains(text); }
    void clear() { heard_.clear(); }
    double position() const { return position_; }
    double target() const { return target_; }
    // Anything within 0.01 degree of the target counts as still; the ProSisTel answer uses this to
    // choose B or R.
    bool turning() const { return std::fabs(target_ - position_) > 0.01; }
    int stops() const { return stops_; }
    // Sends raw bytes, as a controller that chatters does.
    void send(const QByteArray& bytes)
    {
        port_.write(bytes);
        port_.flush();
    }
    void setType(Type t) { type_ = t; }

private:
    void step()
    {
        // The first tick only starts lastStep_ and moves nothing; after that, dt is the real time
        // since the last tick, e.g. 0.05 s for 50 ms.
        const double dt = lastStep_.isValid() ? lastStep_.restart() / 1000.0 : (lastStep_.start(), 0.0);
        const double d = target_ - position_;
        const double move = kDegreesPerSecond * dt;
        // Snaps onto the target when it is within one step, so the position never overshoots: at
        // 44.8 with a target of 45 and a move of 0.3, it lands on 45. Bearings are plain numbers
        // here, so a turn from 350 to 10 runs down through the smaller bearings.
        position_ = std::fabs(d) <= move ? target_ : position_ + (d > 0 ? move : -move);
    }
    int whole() const { return int(std::lround(position_)); }
    // The format gets the rounded position, so 44.6 with "+0%03d\r" answers "+0045\r".
    QByteArray az(const char* format) const { return QByteArray(QString::asprintf(format, whole()).toLatin1()); }

    void read()
    {
        const QByteArray bytes = port_.readAll();
        heard_ += bytes;
        pending_ += bytes;
        // The terminator depends on type_ at the moment of reading, so setType() also changes how
        // bytes still pending are split.
        const char end = type_ == Type::Dcu || type_ == Type::RotorEz ? ';' : '\r';
        int at;
        while ((at = pending_.indexOf(end)) >= 0) {
            QByteArray command = pending_.left(at);
            pending_.remove(0, at + 1);
            // STX and LF are dropped so that a framed ProSisTel command or the LF of a CR LF pair
            // still compares equal; "\x02AG045" becomes "AG045".
            command.replace('\x02', "");
            command.replace('\n', "");
            handle(command);
        }
    }

    void turnTo(const QByteArray& digits)
    {
        bool ok = false;
        // Text that is no number leaves target_ as it was, so a garbled turn command changes
        // nothing.
        const double b = digits.trimmed().toDouble(&ok);
        if (ok)
            target_ = b;
    }

    void handle(const QByteArray& c)
    {
        switch (type_) {
        case Type::Gs232A:
        case Type::Gs232B: {
            const bool b = type_ == Type::Gs232B;
            if (c == "C")
                send(b ? az("AZ=%03d\r") : az("+0%03d\r"));
            else if (c == "C2")
                send(b ? az("AZ=%03d  EL=000\r\n") : az("+0%03d+0000\r\n"));
            else if (c.startsWith('M'))
                turnTo(c.mid(1));
            else if (c.startsWith('W'))
                turnTo(c.mid(1).split(' ').value(0));
            else if (c == "A" || c == "S")
                stop();
            break;
        }
        case Type::Dcu:
        case Type::RotorEz:
            // DCU-1 and Rotor-EZ turn in two steps: AP1 stores the bearing, AM1 starts the turn,
            // and a bare ";" (an empty command) stops.
            if (c == "AI1")
                send(az(";%03d"));
            else if (c.startsWith("AP1"))
                pendingTarget_ = c.mid(3);
            else if (c == "AM1")
                turnTo(pendingTarget_);
            else if (c.isEmpty())
                stop();
            break;
        case Type::ProSisTel:
            if (c == "A?")
                send("\x02" + az("A,?,%d,") + (turning() ? "B" : "R") + "\r");
            else if (c == "AG977")
                stop();
            else if (c.startsWith("AG"))
                turnTo(c.mid(2));
            break;
        case Type::M2:
            // M2 sends "A" first; only the next command is taken as the bearing, after which the
            // flag clears.
            if (c == "A")
                m2Bearing_ = true;
            else if (c == "S")
                stop();
            else if (m2Bearing_) {
                m2Bearing_ = false;
                turnTo(c);
            }
            break;
        }
    }
    void stop()
    {
        // Pinning the target to the current position halts step() on the next tick; stops_ counts
        // how many times this happens.
        target_ = position_;
        ++stops_;
    }

    QSerialPort port_;
    Type type_;
    double position_;
    double target_;
    bool opened_ = false;
    QByteArray heard_;
    QByteArray pending_;
    QByteArray pendingTarget_;
    bool m2Bearing_ = false;
    int stops_ = 0;
    QTimer turn_;
    QElapsedTimer clock_;
    QElapsedTimer lastStep_;
};

} // namespace qv::test

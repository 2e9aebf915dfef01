#pragma once

#include "station/rotator/RotatorReaders.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>

namespace qv::rig {
class SerialLine;
}

namespace qv::rotator {

// The rotator window's link to its controller over one serial port: opening,
// initialising, polling, turning, stopping and the replies. It holds what the
// window shows (caption, position, indicator, lamp) and nothing of a widget.
class RotatorLink : public QObject {
    Q_OBJECT
public:
    enum class Indicator { Unknown, Still, Turning, NoPort };
    enum class Lamp { White, Red, DarkGreen };
    static constexpr int kStartPollMs = 1000;
    // Error numbers the caption names.
    static constexpr int kErrPort = 8002;
    static constexpr int kErrLine = 8020;

    explicit RotatorLink(QObject* parent = nullptr);
    ~RotatorLink() override;

    // The type list's text; a new type reads and sends at once.
    void setType(const QString& type) { type_ = type; }
    QString type() const { return type_; }
    void setBaud(const QString& baud) { baud_ = baud; }
    void setPollingPeriod(int ms);
    int pollingPeriod() const { return timer_.interval(); }

    // Closes the port, then opens COM port (through [COMPORTS]) and initialises.
    void SetComport(int port);
    void initialiseRotor();
    void sendposition(const QString& bearing);
    void sendstop();
    void tick();
    void take(const QByteArray& bytes);
    void close();

    bool portOpen() const { return portOpen_; }
    bool portFailed() const { return failed_; }
    // Open, or being opened with a turn held until it is: a turn asked now goes out.
    bool lineUp() const { return !failed_ && (portOpen_ || opening_); }
    bool polling() const { return timer_.isActive(); }
    int port() const { return port_; }
    QString caption() const { return caption_; }
    QString position() const { return position_; }
    double needle() const { return needle_; }
    Indicator indicator() const { return indicator_; }
    Lamp lamp() const { return lamp_; }
    // "<" and ">" turn by hand only until the link comes up.
    bool arrowsEnabled() const { return arrowsEnabled_; }

Q_SIGNALS:
    void changed();
    // A reply moved the needle.
    void needleMoved(double degrees);
    // sendstop ran: the target line goes and the arrows read "<" and ">" again.
    void stopped();

private:
    void attachLine();
    void opened(bool ok, const QString& error);
    void failLine(int error);
    void sendHeldTurn();
    void write(const QList<QByteArray>& writes);
    ReplyReader* readerFor(const QString& type);
    void setTurning(bool turning);

    rig::SerialLine* line_ = nullptr;
    QTimer timer_;
    QString type_;
    QString baud_ = QStringLiteral("9600");
    int port_ = 0;
    bool portOpen_ = false;
    bool opening_ = false;
    bool failed_ = false;
    // The last turn asked for while the port was still opening (the open runs
    // on the line's thread): it leaves once the controller is initialised.
    QString heldTurn_;
    QString caption_ = QStringLiteral("Rotator Control");
    QString position_;
    double needle_ = 0;
    Indicator indicator_ = Indicator::Unknown;
    Lamp lamp_ = Lamp::White;
    bool arrowsEnabled_ = true;
    ReplyReader gs232a_{ReplyKind::Gs232A};
    ReplyReader gs232b_{ReplyKind::Gs232B};
    ReplyReader dcu_{ReplyKind::Dcu};
    ReplyReader rotorEz_{ReplyKind::Dcu};
    ReplyReader prosistel_{ReplyKind::ProSisTel};
};

} // namespace qv::rotator

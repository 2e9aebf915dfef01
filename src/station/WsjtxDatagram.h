#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace qv {

// The WSJT-X message format as the logging intake reads it: a big-endian Qt
// data stream opened by the magic number 0xADBCCBDA, a schema number and a
// message type. JTDX, MSHV, JS8CALL and FreeDV send the same messages.
inline constexpr quint32 WsjtxMagic = 0xADBCCBDAu;

// A read position in one datagram. Every read is checked against the end of the
// data: a read past it throws QvError, so a cut datagram is refused as a whole
// and the entry window is changed only after every field was read.
class UdpReader {
public:
    explicit UdpReader(const QByteArray& data) : data_(data) {}

    int position() const { return pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    int remaining() const { return int(data_.size()) - pos_; }

    // An unsigned number of 1, 4 or 8 bytes, most significant byte first.
    double getUDPNumber(int width);
    quint64 readUnsigned(int width);
    qint32 readInt32() { return qint32(quint32(readUnsigned(4))); }
    qint64 readInt64() { return qint64(readUnsigned(8)); }
    // A u32 byte count and that many bytes of UTF-8. The count 0xFFFFFFFF is the
    // null string (read as empty, no bytes follow); any other count above 32767
    // is refused.
    QString getUDPString();

private:
    void need(int bytes) const;

    const QByteArray& data_;
    int pos_ = 0;
};

// A QDateTime of the stream: Julian day, milliseconds since midnight and the
// time specification (0 local time, 1 UTC, 2 a UTC offset in seconds follows).
struct WsjtxDateTime {
    qint64 julianDay = 0;
    quint32 msecs = 0;
    quint8 timeSpec = 1;
    qint32 offsetSeconds = 0;
};

// The time converted to UTC: a local time or one with an offset is moved to UTC
// so that date and times are logged in the log's time scale.
struct UtcDayTime {
    QDate date;
    quint32 msecs = 0;
};
UtcDayTime toUtc(const WsjtxDateTime& t);

// Status message (type 1): the fields the intake uses.
struct WsjtxStatus {
    QString id;
    quint64 dialFrequencyHz = 0;
    QString mode;
};

// QSO-logged message (type 5). The fields after the time on are not used, but
// they are read: a datagram cut inside one of them is not a whole message.
struct WsjtxQsoLogged {
    QString id;
    WsjtxDateTime timeOff;
    QString dxCall;
    QString dxGrid;
    quint64 txFrequencyHz = 0;
    QString mode;
    QString reportSent;
    QString reportReceived;
    QString txPower;
    QString comments;
    QString name;
    WsjtxDateTime timeOn;
    // Sent by WSJT-X 2.x; older senders end the message after the time on.
    QString operatorCall;
    QString myCall;
    QString myGrid;
    QString exchangeSent;
    QString exchangeReceived;
    QString propagationMode;
};

// One datagram read as far as the intake needs it.
struct WsjtxMessage {
    bool magicOk = false;   // false: not a WSJT-X datagram, nothing is to change
    quint32 schema = 0;
    quint32 type = 0;
    std::optional<WsjtxStatus> status;      // type 1, read completely
    std::optional<WsjtxQsoLogged> logged;   // type 5, read whole
    QString error;                          // why a type 1 or 5 could not be read
};

// Reads the header and, for types 1 and 5, their fields. Other types are only
// named by their header (the intake ignores them; WSJT-X's type 12 repeats a
// type 5 as ADIF text, so logging both would log the QSO twice).
WsjtxMessage readWsjtxDatagram(const QByteArray& data);

// The program name from the id ("WSJT-X", "JTDX", "MSHV", "JS8CALL", "FREEDV",
// or "? " and the id).
QString wsjtxProgramName(const QString& id);

// The date of a Julian day number (the astronomical conversion with the
// Gregorian change after day 2299160).
QDate getJulianDate2(double jd);
// Milliseconds since midnight as "HHMM", seconds rounded half to even; "0000"
// when the time is not one of a day.
QString convertUDPTime(qint64 msecs);

// Writing the same format (the UDP test window's sample, tests and the intake
// benchmark send what WSJT-X sends).
class WsjtxDatagramWriter {
public:
    explicit WsjtxDatagramWriter(quint32 type, quint32 schema = 2);
    WsjtxDatagramWriter& u8(quint8 v);
    WsjtxDatagramWriter& u32(quint32 v);
    WsjtxDatagramWriter& u64(quint64 v);
    WsjtxDatagramWriter& i32(qint32 v) { return u32(quint32(v)); }
    WsjtxDatagramWriter& i64(qint64 v) { return u64(quint64(v)); }
    WsjtxDatagramWriter& utf8(const QString& s);
    WsjtxDatagramWriter& nullString();
    WsjtxDatagramWriter& boolean(bool b) { return u8(b ? 1 : 0); }
    WsjtxDatagramWriter& dateTime(const WsjtxDateTime& t);
    const QByteArray& bytes() const { return data_; }

private:
    QByteArray data_;
};

// A complete type 5 as WSJT-X 2.x sends it (trailing operator, own call and
// grid, exchanges and propagation mode included).
QByteArray buildWsjtxQsoLogged(const WsjtxQsoLogged& q, quint32 schema = 2);
// A type 12 (logged ADIF): the id and the ADIF text WSJT-X sends beside the
// type 5 of the same QSO.
QByteArray buildWsjtxLoggedAdif(const QString& id, const QString& adif);
// A complete type 1 (status) with the dial frequency and mode.
QByteArray buildWsjtxStatus(const QString& id, quint64 dialHz, const QString& mode);
// The Julian day number of a date (the inverse of getJulianDate2 for whole days).
qint64 julianDayOf(const QDate& date);

} // namespace qv

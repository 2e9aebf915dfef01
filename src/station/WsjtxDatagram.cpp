/*
 * Reads and writes WSJT-X UDP datagrams. UdpReader walks one datagram big-endian, checks every
 * read against the end and throws QvError past it. readWsjtxDatagram uses it to decode the header
 * and the status and QSO-logged messages, and toUtc, getJulianDate2 and convertUDPTime turn their
 * times into a date and HHMM text. WsjtxDatagramWriter appends the same encodings, so the build
 * functions make datagrams that the reader accepts.
 */
#include "station/WsjtxDatagram.h"

#include "convert/DecimalText.h"
#include "platform/QvError.h"

#include <QDateTime>

#include <cmath>

namespace qv {

namespace {
// Visual Basic's "subscript out of range", the error a read past the end gave.
constexpr double kReadPastEnd = 9;
constexpr double kBadString = 6;   // overflow: a count beyond a 16-bit length
constexpr qint64 kMsPerDay = 86400000;
} // namespace

// A negative size is refused as well as one past the end; the sum is taken in 64 bits so it cannot
// wrap.
void UdpReader::need(int bytes) const
{
    if (bytes < 0 || pos_ + qint64(bytes) > data_.size())
        throw QvError(kReadPastEnd, QStringLiteral("Subscript out of range"));
}

// Bytes 01 02 at width 2 give 0x0102, which is 258. The position moves only after need() has
// passed, so a failed read leaves it where it was.
quint64 UdpReader::readUnsigned(int width)
{
    need(width);
    quint64 v = 0;
    for (int k = 0; k < width; ++k)
        v = (v << 8) | quint8(data_.at(pos_ + k));
    pos_ += width;
    return v;
}

double UdpReader::getUDPNumber(int width)
{
    return double(readUnsigned(width));
}

// A count of 3 followed by ABC gives "ABC" and moves the position 7 bytes. The null marker
// consumes only its 4 count bytes. A count above 32767 throws Overflow before any bounds check.
QString UdpReader::getUDPString()
{
    const quint32 count = quint32(readUnsigned(4));
    if (count == 0xFFFFFFFFu)
        return QString();
    if (count > 32767)
        throw QvError(kBadString, QStringLiteral("Overflow"));
    need(int(count));
    const QByteArray bytes = data_.mid(pos_, int(count));
    pos_ += int(count);
    return QString::fromUtf8(bytes);
}

namespace {

// The offset is read only for spec 2, the same way WsjtxDatagramWriter::dateTime writes it.
WsjtxDateTime readDateTime(UdpReader& r)
{
    WsjtxDateTime t;
    t.julianDay = r.readInt64();
    t.msecs = quint32(r.readUnsigned(4));
    t.timeSpec = quint8(r.readUnsigned(1));
    if (t.timeSpec == 2)
        t.offsetSeconds = r.readInt32();
    else if (t.timeSpec > 2)
        // A named time zone follows; WSJT-X never sends one and its length is
        // not known here, so the fields after it cannot be found.
        throw QvError(kBadString, QStringLiteral("Time zone specification not supported"));
    return t;
}

} // namespace

UtcDayTime toUtc(const WsjtxDateTime& t)
{
    UtcDayTime u;
    const QDate day = getJulianDate2(double(t.julianDay));
    // A UTC time, and a count past one day that QTime cannot hold, are kept unchanged.
    if (t.timeSpec == 1 || t.msecs >= kMsPerDay) {
        u.date = day;
        u.msecs = t.msecs;
        return u;
    }
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(t.msecs));
    QDateTime dt;
    // With spec 2, an offset of 3600 and 00:30, the UTC result is 23:30 on the day before; spec 0
    // is taken as this computer's local time.
    if (t.timeSpec == 2)
        dt = QDateTime(day, time, Qt::OffsetFromUTC, t.offsetSeconds);
    else
        dt = QDateTime(day, time, Qt::LocalTime);
    const QDateTime utc = dt.toUTC();
    u.date = utc.date();
    u.msecs = quint32(utc.time().msecsSinceStartOfDay());
    return u;
}

// A datagram too short for the magic, or with another magic, returns magicOk false and an empty
// error, so it can be dropped silently.
WsjtxMessage readWsjtxDatagram(const QByteArray& data)
{
    WsjtxMessage m;
    UdpReader r(data);
    try {
        if (quint32(r.readUnsigned(4)) != WsjtxMagic)
            return m;
    } catch (const QvError&) {
        return m;
    }
    m.magicOk = true;
    // status and logged are assigned only after their last field is read, so a throw leaves both
    // empty and puts the reason in error.
    try {
        m.schema = quint32(r.readUnsigned(4));
        m.type = quint32(r.readUnsigned(4));
        if (m.type == 1) {
            WsjtxStatus s;
            s.id = r.getUDPString();
            s.dialFrequencyHz = r.readUnsigned(8);
            s.mode = r.getUDPString();
            m.status = s;
        } else if (m.type == 5) {
            WsjtxQsoLogged q;
            q.id = r.getUDPString();
            q.timeOff = readDateTime(r);
            q.dxCall = r.getUDPString();
            q.dxGrid = r.getUDPString();
            q.txFrequencyHz = r.readUnsigned(8);
            q.mode = r.getUDPString();
            q.reportSent = r.getUDPString();
            q.reportReceived = r.getUDPString();
            q.txPower = r.getUDPString();
            q.comments = r.getUDPString();
            q.name = r.getUDPString();
            q.timeOn = readDateTime(r);
            // Each later field is there whole or not at all: older senders stop
            // after a field, a datagram cut short stops inside one. Fields that
            // newer senders may add after these are not looked at.
            for (QString* field : {&q.operatorCall, &q.myCall, &q.myGrid, &q.exchangeSent, &q.exchangeReceived,
                                   &q.propagationMode}) {
                // The loop stops at the first field with no data left; a field that starts but is
                // cut short throws, and logged stays unset.
                if (r.atEnd())
                    break;
                *field = r.getUDPString();
            }
            m.logged = q;
        }
    } catch (const QvError& e) {
        m.error = e.description();
    }
    return m;
}

// Every entry is tested, so a later match wins over an earlier one; the id "jtdx-1" gives "JTDX"
// and the id "Foo" gives "? Foo".
QString wsjtxProgramName(const QString& id)
{
    static const char* const names[][2] = {
        {"WSJT", "WSJT-X"}, {"JTDX", "JTDX"}, {"MSHV", "MSHV"}, {"JS8CALL", "JS8CALL"}, {"FREEDV", "FREEDV"},
    };
    QString name = QStringLiteral("? ") + id;
    for (const auto& n : names)
        if (id.startsWith(QLatin1String(n[0]), Qt::CaseInsensitive))
            name = QString::fromLatin1(n[1]);
    return name;
}

// For jd 2451545 the steps give z 2451545, alpha 15, a 2451558, b 2453082, c 6715, d 2452653 and e
// 14, so day 1 plus the rounded fraction, month 1 and year 2000; julianDayOf of that date returns
// 2451545 again.
QDate getJulianDate2(double jd)
{
    const double z = std::floor(jd + 0.5);
    const double f = RoundHalfEven(jd + 0.5 - z);
    double a = z;
    if (z > 2299160) {
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - std::floor(alpha / 4);
    }
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);
    const double day = b - d - std::floor(30.6001 * e) + f;
    const int month = e < 14 ? int(e) - 1 : int(e) - 13;
    const int year = month > 2 ? int(c) - 4716 : int(c) - 4715;
    return QDate(year, month, int(day));
}

QString convertUDPTime(qint64 msecs)
{
    if (msecs < 0 || msecs >= kMsPerDay)
        return QStringLiteral("0000");
    // 45,299,600 ms rounds to 45300 s, hours 12 and minutes 35, giving "1235"; 86,399,500 ms
    // rounds to 86400 s and is held at 86399, giving "2359".
    qint64 seconds = qint64(RoundHalfEven(double(msecs) / 1000.0));
    // 23:59:59.5 and later would round into the next day, which no time box takes.
    if (seconds >= 86400)
        seconds = 86399;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 - hours * 60;
    return QStringLiteral("%1%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

// Magic, schema and type come first, in the order readWsjtxDatagram checks them.
WsjtxDatagramWriter::WsjtxDatagramWriter(quint32 type, quint32 schema)
{
    u32(WsjtxMagic).u32(schema).u32(type);
}

WsjtxDatagramWriter& WsjtxDatagramWriter::u8(quint8 v)
{
    data_.append(char(v));
    return *this;
}

WsjtxDatagramWriter& WsjtxDatagramWriter::u32(quint32 v)
{
    // Big-endian: 0x01020304 is appended as the bytes 01 02 03 04.
    for (int s = 24; s >= 0; s -= 8)
        data_.append(char((v >> s) & 0xFF));
    return *this;
}

WsjtxDatagramWriter& WsjtxDatagramWriter::u64(quint64 v)
{
    for (int s = 56; s >= 0; s -= 8)
        data_.append(char((v >> s) & 0xFF));
    return *this;
}

WsjtxDatagramWriter& WsjtxDatagramWriter::utf8(const QString& s)
{
    // The count is the UTF-8 byte count, not the character count; an empty string writes count 0,
    // unlike nullString().
    const QByteArray b = s.toUtf8();
    u32(quint32(b.size()));
    data_.append(b);
    return *this;
}

WsjtxDatagramWriter& WsjtxDatagramWriter::nullString()
{
    return u32(0xFFFFFFFFu);
}

WsjtxDatagramWriter& WsjtxDatagramWriter::dateTime(const WsjtxDateTime& t)
{
    i64(t.julianDay).u32(t.msecs).u8(t.timeSpec);
    if (t.timeSpec == 2)
        i32(t.offsetSeconds);
    return *this;
}

// The field order matches the reader's type 5 exactly. An empty own call or grid is written as a
// fixed call and grid, so all six trailing fields are always present.
QByteArray buildWsjtxQsoLogged(const WsjtxQsoLogged& q, quint32 schema)
{
    WsjtxDatagramWriter w(5, schema);
    w.utf8(q.id).dateTime(q.timeOff).utf8(q.dxCall).utf8(q.dxGrid).u64(q.txFrequencyHz).utf8(q.mode);
    w.utf8(q.reportSent).utf8(q.reportReceived).utf8(q.txPower).utf8(q.comments).utf8(q.name);
    w.dateTime(q.timeOn);
    // Operator call, own call, own grid, exchange sent and received, propagation mode.
    w.utf8(q.operatorCall).utf8(q.myCall.isEmpty() ? QStringLiteral("G4ABC") : q.myCall);
    w.utf8(q.myGrid.isEmpty() ? QStringLiteral("IO91") : q.myGrid).utf8(q.exchangeSent).utf8(q.exchangeReceived);
    w.utf8(q.propagationMode);
    return w.bytes();
}

QByteArray buildWsjtxLoggedAdif(const QString& id, const QString& adif)
{
    WsjtxDatagramWriter w(12);
    w.utf8(id).utf8(adif);
    return w.bytes();
}

QByteArray buildWsjtxStatus(const QString& id, quint64 dialHz, const QString& mode)
{
    WsjtxDatagramWriter w(1);
    // Past the mode, which is the last field the reader takes, fixed values fill the datagram out
    // to the full length of a status message.
    w.utf8(id).u64(dialHz).utf8(mode);
    // DX call, report, Tx mode, Tx enabled, transmitting, decoding, Rx and Tx
    // audio offsets, own call and grid, DX grid, Tx watchdog, sub-mode, fast mode,
    // special operation mode, frequency tolerance, T/R period, configuration name,
    // Tx message.
    w.utf8(QStringLiteral("DL1ABC")).utf8(QStringLiteral("-10")).utf8(mode).boolean(false).boolean(false).boolean(false);
    w.u32(1500).u32(1500).utf8(QStringLiteral("G4ABC")).utf8(QStringLiteral("IO91")).utf8(QString()).boolean(false);
    w.utf8(QString()).boolean(false).u8(0).u32(0xFFFFFFFFu).u32(0xFFFFFFFFu).utf8(QStringLiteral("Default"));
    w.utf8(QString());
    return w.bytes();
}

qint64 julianDayOf(const QDate& date)
{
    return date.toJulianDay();
}

} // namespace qv

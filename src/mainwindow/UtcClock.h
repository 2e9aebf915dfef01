#pragma once

#include <QDateTime>
#include <QString>

namespace qv {

// The frame's clock panel as plain logic: every tick renews the local date line,
// the UTC time and date, and, while shown, the other station's local time.
// The frame shows what this computes; other windows read UTCTime/UTCDate as "now".
class UtcClock {
public:
    struct Labels {
        QString DateLabel;   // "H:MM AM/PM   dddd, dd MMMM, yyyy"
        QString UTCTime;     // "HH:MM"
        QString UTCDate;     // the system's short date
        QString localtime;   // "H:MM AM/PM"; empty while the label is hidden
    };

    // [USER] UserUTCOffset in hours as text; 0 or empty uses the system's bias.
    void setUserUTCOffsetSetting(const QString& hours) { userOffset_ = hours; }
    // Minutes to add to local time for UTC.
    int UTCOffsetMinutes() const { return offsetMinutes_; }
    void setUTCOffsetMinutes(int minutes) { offsetMinutes_ = minutes; }
    // UTC offset in minutes of the station being worked (from the country look-up).
    void setDXTimeOffset(int minutes) { dxOffset_ = minutes; }
    void setLocalTimeVisible(bool visible) { localTimeVisible_ = visible; }
    bool localTimeVisible() const { return localTimeVisible_; }

    // One tick at the clock's current time (qv::Clock).
    Labels tick();
    // The UTC date and time the clock shows (the user offset applied).
    QDateTime utcNow() const;
    // The UTC time text changed: at a full hour the system's bias is read again.
    void utcTimeChanged(const QString& utcTime);

    // The system's bias at the clock's current time: UTC = local time + bias,
    // daylight saving included (the time zone's real offset, not a fixed hour).
    static int systemBiasMinutes();
    // The number in a user offset text ("-2", "5.5", "0,5"); 0 when none.
    static double offsetHours(const QString& text);

private:
    QString userOffset_;
    int offsetMinutes_ = systemBiasMinutes();
    int dxOffset_ = 0;
    bool localTimeVisible_ = false;
};

} // namespace qv

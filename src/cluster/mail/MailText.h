#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

// The spot an alert is mailed for, as the spot line gave it.
struct SpotAlert {
    QString kHz, call, time, spotter, info, country;
    QString reason;   // "Alert: Callsign", "User Alert", ...
};

// header + " " + call + " " + kHz + " " + time + " #" + number, made safe.
QString alertSubject(const QString& header, const SpotAlert& alert, int number);
// reason, two line breaks, the spot's values separated by blanks, two line
// breaks, "From: " + the own callsign. Line breaks are CR LF; the values lose
// their own line breaks.
QString alertBody(const SpotAlert& alert, const QString& ownCall);

// The DATA section of a message, terminating dot included: the From, To,
// Time and Subject headers, an empty line, the body with each line that
// begins with "." given another one, an empty line and ".".
QByteArray smtpMessageData(const QString& from, const QString& to, const QString& timeText, const QString& subject,
                           const QString& body);

} // namespace qv

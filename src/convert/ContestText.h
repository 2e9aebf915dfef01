#pragma once

#include <QDateTime>
#include <QString>

namespace qv {

// A report field split into report and contest exchange ("59 001", "599 NY").
struct ContestExchange {
    QString Report;     // the report, up to and including the first blank
    float Serial = 0;   // the serial number received or sent, 0 when none
    QString Exchange;   // the exchange word
    QString Tail;       // the one word after the report
    bool operator==(const ContestExchange&) const = default;
};

// Splits a report field. lockExchange is the entry window's "Lock exchange" box
// (chkLockContestData): while it is ticked a serial number is also kept as the
// exchange word. A number may be written with "." or ",".
ContestExchange SplitExchange(const QString& text, bool lockExchange = false);
// Direction 0 steps up; any other steps down, never below 0.
float StepSerial(float serial, qint16 direction);
// Joins the rig's add-data text to Remarks (kind 1, 64 characters) or User (kind
// 2, 30 characters) with two blanks between, cut to the field's width.
QString AppendRigData(qint16 kind, const QString& fieldText, const QString& addData);
// A power in dBW as a tidy number of watts for labels; above 37 it is taken to
// be watts already.
qint16 DBWToWatts(qint16 power);
// "EU" -> "EUROPE", ...; empty text for any other code.
QString ContinentName(const QString& code);
// The text itself when it is a valid "HHMM" time of day, else empty text.
QString CheckValidHHMM(const QString& time);
// The text itself when it is 4 characters, its leading number is not above 2359,
// its first character is 0-2 and its third 0-5; else empty text.
QString CheckTimeDigits(const QString& time);
// "9:05" -> "0905", "12.30" -> "1230"; a text that is not a whole number after
// the separators are removed comes back as it is.
QString TimeToHHMM(const QString& time);
// The time of day as "hhmm"; "0000" for an invalid value.
QString FormatHHMM(const QDateTime& value);
QString FormatHHMM(const QTime& value);
// Characters 2 and 3 of a three-character text ("599" -> "99"), else empty text.
QString GetMiddleTwo(const QString& text);

} // namespace qv

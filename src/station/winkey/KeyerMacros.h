#pragma once

#include <QByteArray>
#include <QString>

namespace qv::winkey {

// What the macros read: the keyer window's boxes and options, and the
// log-entry window's callsign, report and serial.
struct MacroSources {
    QString logCallsign;      // CallsignText
    QString logReport;        // ROUTText
    QString logSerial;        // txtserialno
    bool newRecord = true;    // the entry's record is a new one being added
    QString userCallsign;     // txtUserCallsign ($0)
    QString dxCallsign;       // txtDXCallsign ($1), written back
    QString dxName;           // txtDXName ($N)
    QString rst;              // cmbRST ($2)
    bool takeCallsign = true;
    bool speedSend = false;
    int speedSendSpeed = 40;
    bool contestParameters = false;
    bool abbreviate = false;
};

// "$0", "$N", "$1", "TEST" and "$2" replaced (case ignored, every occurrence).
// The DX callsign follows the log's callsign box first (emptied for "CQ").
QString ProcessSendString(const QString& text, MacroSources& s);

// A contest message as one write: option 0 puts the report in "$2", option 1
// wraps "TEST" in the speed-send bytes and leaves "$2".
QByteArray sendtext(const QString& text, int option, MacroSources& s);

// "9" -> "N", "0" -> "T".
QString abbreviated(const QString& report);
// 1C, the speed as one byte, the text, 1E.
QString atSpeed(const QString& text, int speed);

} // namespace qv::winkey

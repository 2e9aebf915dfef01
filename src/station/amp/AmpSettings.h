#pragma once

#include <QString>

namespace qv::amp {

// The amplifier window's keys, section AMPCONTROL of Quorvane.ini.
struct AmpSettings {
    bool warningAnswered = false;     // msg = "OK"
    bool startMinimised = false;      // StartWindowMinimised
    int left = 5000, top = 1000;      // Amp_Left, Amp_Top (twips)
    QString udpInstance;              // UDPInstance; empty: every WSJT-X listener
    QString baud = QStringLiteral("9600");
    bool rts = false, dtr = false;    // EnableRTS, EnableDTR
    QString stopBits = QStringLiteral("1");
    int comPort = 1;                  // ComPort
    QString delayValue = QStringLiteral("5000000");
    bool startAmp = false;            // StartAmp

    static AmpSettings read();
};

inline const char* ampSection() { return "AMPCONTROL"; }
QString ampKey(const char* key);
void writeAmpValue(const char* key, const QString& value);
void writeAmpFlag(const char* key, bool on);
// StartAmp: open the window at program start.
bool ampStartsWithProgram();

} // namespace qv::amp

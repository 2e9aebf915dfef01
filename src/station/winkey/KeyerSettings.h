#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace qv::winkey {

// The keyer window's settings, section WINKEY: read when it loads, written on
// the save button and when it closes. Values that do not convert keep their
// default; the sidetone is brought into the slider's 1..10.
struct KeyerSettings {
    int left = 3000;
    int top = 1000;
    int speed = 15;
    bool wk2 = false;
    QString comport = QStringLiteral("4");
    std::array<QString, 4> settings{QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("0")};
    bool paddleReverse = false;
    bool iambicA = false;
    bool iambicB = false;
    bool bug = false;
    bool ditdah = true;
    bool autospace = false;
    bool contestSpacing = false;
    bool echoBack = true;
    bool paddleEcho = true;
    int pttLead = 0;
    int pttTail = 0;
    int potAdjust = 127;
    int potMin = 12;
    int sidetone = 10;
    std::array<bool, 4> pinMap{false, false, false, false};
    std::array<QString, 12> tags;
    std::array<QString, 12> memories;
    bool keyCallsignPresent = false;
    QString keyCallsign;
    bool takeCallsign = true;
    bool abbreviate = false;
    bool loopPause = false;
    QString loopPausePeriod = QStringLiteral("5");
    bool autostart = false;
    bool keyOut2 = false;
    bool wk2Ptt = false;
    bool wk2Sidetone = false;
    std::array<QString, 3> contest{QStringLiteral("$1$2"), QStringLiteral("R DE $0 CQ TEST K"),
                                   QStringLiteral("SRI DUPE QSO DE $0 CQ TEST K")};
    bool speedSend = false;
    bool allowDuplicate = false;
    QString speedSendSpeed = QStringLiteral("40");
    bool sendImmediate = false;

    KeyerSettings();
    static KeyerSettings read();
    void write(bool place) const;
};

// The port text as the port box takes it: 1..30, else "4".
QString keyerPortText(const QString& text);

} // namespace qv::winkey

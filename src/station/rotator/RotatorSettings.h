#pragma once

#include <QString>

namespace qv::rotator {

// The rotator window's settings, section ROTOR: read when it loads, written
// when it closes. The window's place is kept only from the normal state.
struct RotatorSettings {
    // A controller that answers from the start: the plain "GS-232" an older
    // settings file may hold names none, and is read as this one.
    QString type = QStringLiteral("GS-232A");
    QString comport = QStringLiteral("2");
    QString baud = QStringLiteral("9600");
    QString pollingPeriod = QStringLiteral("500");
    QString totalDegrees = QStringLiteral("360");
    QString endStop = QStringLiteral("0");
    QString park = QStringLiteral("180");
    bool autopark = false;
    QString preset1 = QStringLiteral("090");
    QString preset2 = QStringLiteral("220");
    QString picture;
    int left = 1000;
    int top = 1000;
    int width = 5000;

    static RotatorSettings read();
    void writeOptions() const;
    void writePlace() const;
};

} // namespace qv::rotator

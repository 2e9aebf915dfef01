#pragma once

#include "station/IntakeSteps.h"

#include <QString>
#include <QStringList>

#include <array>

namespace qv {

// The intake settings of section MixWOPTIONS (the menu marks of MENUOPTIONS are
// the frame's switches). Read and written with the rest of the configuration.
struct IntakeSettings {
    IntakeOptions options;
    QString udpAddress = QStringLiteral("127.0.0.1");
    std::array<QString, 4> udpPort{QStringLiteral("2237"), QStringLiteral("2241"), QStringLiteral("2242"),
                                   QStringLiteral("2243")};
    std::array<bool, 4> multiUdpEnable{true, false, false, false};   // socket 0 is ticked on the form
    QString n1mmAddress = QStringLiteral("127.0.0.1");
    QString n1mmPort = QStringLiteral("12060");
    bool n1mmMode = false;   // optUDPN1MM: true "N1MM", false "ADIF UDP"
    // Senders other than this computer the sockets accept (addresses, blank or
    // comma separated); empty: this computer only.
    QStringList udpAllowedSenders;
    QStringList n1mmAllowedSenders;
    // The folders of the hand-over files; empty: the programs' usual places.
    QString fldigiFolder;
    QString jtalertFolder;
};

IntakeSettings& intakeSettings();
void readIntakeSettings(IntakeSettings& s);
void writeIntakeSettings(const IntakeSettings& s);
// A port box's number, 0 when it holds none in 1..65535.
quint16 portNumber(const QString& text);

} // namespace qv

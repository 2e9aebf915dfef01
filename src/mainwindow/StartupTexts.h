#pragma once

#include <QString>

namespace qv {

// Texts the splash and the frame show, made from the program-wide values.
namespace startup {

// "~   " + (year - 2000) + " Years   ~"
QString anniversaryText(int year);
// callsign, three blanks, name
QString nameLabel(const QString& operatorCallsign, const QString& operatorName);
// "v " + version with revision
QString versionLabel();
// "Quorvanev" + version with revision: the agent text of callbook requests.
QString agentText();
// The question every grid print shows before its own title line (CR only).
QString printPromptText();

// Major.minor, with ".revision" when asked and the revision is above 0.
QString programVersion(bool withRevision);

} // namespace startup

// Program-wide values the splash sets.
struct StartupValues {
    QString AgentText;
    QString CurrentYear;
    QString PrintPromptText;
};
StartupValues& startupValues();

} // namespace qv

#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QProcess;

namespace qv {

// A packet host program started with the cluster window (the AGW packet
// engine, for which direwolf serves, or the packet terminal): the program
// file in its folder, or found on the search path when no folder is set, run
// with an argument list, never through a shell. The process belongs to owner
// and ends with it. Null with *why set when it cannot be started.
QProcess* startHostProgram(const QString& folder, const QString& file, const QString& arguments, QObject* owner,
                           QString* why);

} // namespace qv

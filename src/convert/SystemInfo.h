#pragma once

#include <QString>
#include <QVariant>

namespace qv {

// The version text: major and minor joined by "." ("2.5"); with withRevision and
// a revision above 0 also "." and the revision ("2.5.14"). No leading zeros.
QString formatProgramVersion(int major, int minor, int revision, bool withRevision);
// The program's own version in that form.
QString GetProgramVersion(bool withRevision);

// The computer's name. When the system cannot tell it, raises QvError with the
// system's error code and "A system call returned an error code of " and the code.
QString GetMachineName();
// The name the operator is logged in with (empty when the system has none).
QString GetUserName();

// Number of display screens of the desktop.
int CountMonitors();

// True when the name of any installed font matches the pattern (ignoring case;
// "*", "?", "#" and bracket lists are wildcards). Printing uses the desktop's
// fonts, so these are the printer's fonts too. An empty pattern matches nothing.
bool PrinterHasFont(const QString& pattern);

// Root keys of the registry values the program asks for.
inline constexpr qint64 HKEY_LOCAL_MACHINE_ROOT = 0x80000002LL;

// The one registry value the program reads, answered from this system: the
// TrustedQSL install folder (HKEY_LOCAL_MACHINE, "SOFTWARE\TrustedQSL",
// "InstallPath") is the folder of the tqsl program on the PATH, ending in "/".
// Anything else, or no tqsl, is an empty (invalid) value.
QVariant ReadRegistryValue(qint64 rootKey, const QString& subKey, const QString& valueName);

} // namespace qv

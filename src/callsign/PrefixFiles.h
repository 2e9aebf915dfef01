#pragma once

#include <QString>

namespace qv {

// Where the prefix database's files live in the program folder.
QString livePrefixPath();     // Data/Prefix.MDB (found without regard to case)
QString pendingReleasePath(); // Data/PrefixData.tpl
QString prefixTemplatePath(); // TPL/PFX.TPL

// Renames a damaged file to "<name>.<why>-<time stamp>" next to it ("damaged"
// by default, "rejected" for a release that failed its check), so it can still
// be looked at; returns the new path, empty when it could not be moved.
QString movePrefixFileAside(const QString& path, const QString& why = QStringLiteral("damaged"));

// Puts a copy of the template in place of a missing live database: copied to
// Data/PFX.TPL first, then renamed to Data/Prefix.MDB. Never overwrites a file.
bool installPrefixTemplate(QString* error = nullptr);

// rename(2): replaces to by from in one step; on failure both files stay.
bool renamePrefixFileOver(const QString& from, const QString& to, QString* error = nullptr);

} // namespace qv

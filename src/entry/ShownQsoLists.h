#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Which entry of the entry window's pick lists a stored QSO's boxes name, so
// the band and mode lists show the QSO on screen rather than the last pick.

// The band list's entry for a stored frequency (MHz, either decimal sign): the
// entry of the same value, else the first entry in the frequency's band.
// -1 when the list holds none of its band.
int bandListIndexFor(const QStringList& items, const QString& band);

// The mode list's entry for a stored mode, in either spelling the list keeps
// (SSB or J3E); -1 when the list holds neither.
int modeListIndexFor(const QStringList& items, const QString& mode);

} // namespace qv

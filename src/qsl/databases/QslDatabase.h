#pragma once

#include <QString>

namespace qv {

// The open log's QSL register (Logs/<log>/QSL.MDB): the cards received and the
// QSL managers. Empty when the log has none.
QString qslDatabasePath();

// "QSL.MDB database file not available in path <program folder>/Logs/<log>".
QString qslDatabaseMissingText();

} // namespace qv

#pragma once

#include <QString>

namespace qv {

// Adds the eQSL mark to the QSL-sent field of one saved QSO, found by its row in
// its log: not while a card is queued ("B" or "D"), and only when the merge
// gives a new text. False when the log or the row cannot be reached.
bool markEqslSent(const QString& logFile, const QString& logTable, qint64 recordKey);

} // namespace qv

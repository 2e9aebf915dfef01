#pragma once

#include "exchange/LogRow.h"
#include "logdb/StoredQso.h"

#include <QStringList>

namespace qv {

// The one question every export asks of a log row before it writes it: is it
// a whole QSO by the log's rule? A row that is not is left out of the file, is
// not counted as exported nor marked as sent, and is listed in the rule's words.
QsoRuleVerdict CheckStoredRow(const LogRow& row);

// How a left-out row is listed: its callsign, two Tabs, the reason after a
// blank ("F5ABC\t\t 20 MHz is in no band"), and its QSONo to find it in the log.
SkippedQso SkippedRow(const LogRow& row, const QString& reason);

// What an export without a list of its own tells the operator of the rows it
// left out: how many, and the first of them, one a line.
QString SkippedRowsText(const std::vector<SkippedQso>& skipped);

} // namespace qv

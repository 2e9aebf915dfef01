#pragma once

#include <QDate>
#include <QVariantList>

#include <memory>

namespace qv {

class Database;
class ExportTable;

// The eQSL export's own selections of the log table, in QSONo order: every QSO
// eQSL could take (no "CQ", nothing holding TEST or "?" in the callsign), or
// only those tagged for eQSL (QSLOut ending in E).
std::unique_ptr<ExportTable> eqslSelection(Database& db, const QString& table, bool taggedOnly);

// Marks the QSOs written to a tagged eQSL file as sent: QSLOut = "E " and the
// date as "dd/MM/yy", for each of the QSONo given whose QSLOut is not empty.
// Returns how many changed.
int markEqslSent(Database& db, const QString& table, const QVariantList& qsoNumbers, const QDate& day);

} // namespace qv

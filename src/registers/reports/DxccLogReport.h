#pragma once

#include "convert/BandPlans.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace qv {

// The queries of the DXCC log report (frmDXCCDisplay). They run on the log's
// DXCC.MDB with the log database attached as "log"; every value is bound and
// the log table's name quoted.

struct ReportSql {
    QString sql;
    QVariantList binds;
};

// The sort field: "Prefix", "Country" or "Code" as the column heading names
// it (any case); anything else sorts by country.
QString dxccReportSortField(const QString& field);

// The entity list by status ("DXCC", "DELETED", "*").
ReportSql dxccEntityList(const QString& status, const QString& sortField);

// "Worked", "Confirmed" (any non-empty QSLIn) or "Not Worked" entities of the
// status in the date range (both days included), on any of the bands and in
// any of the modes chosen (none chosen: all). No query for another kind.
std::optional<ReportSql> dxccLogReport(const QString& kind, const QString& status, const QString& sortField,
                                       const QString& logTable, const QDate& from, const QDate& to,
                                       const QList<BandRange>& bands, const QStringList& modes);

// The entity's QSOs on the chosen bands and modes (the dates play no part),
// for the search page: on the open log, its name quoted.
ReportSql dxccReportQsos(qlonglong code, const QList<BandRange>& bands, const QStringList& modes, bool anyBand);

} // namespace qv

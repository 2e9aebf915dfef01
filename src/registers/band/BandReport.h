#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace qv {

class Database;

// The data of the two award band reports (the DXCC band report over the log,
// the WAZ band report over WAZ.MDB): reference rows against the bands of the
// operator's band list, a "W", "C" or "V" per row and band, and the number of
// distinct rows worked in all and per band.

// One band column: its header is the band's ADIF name ("20m"), "?" for an
// entry without one; its limits come from that header.
struct BandReportColumn {
    QString header;
    double low = 0;
    double high = 0;
};
// The band list entries are read as numbers ("1,8" as 1.8 on a comma system).
std::vector<BandReportColumn> bandReportColumns(const QStringList& bandList);

// The confirmation in the first word of QSLIn: "V" (LoTW, anywhere in the
// word, any case), else "C" (Y, B or D in it), else "" (worked only).
QString bandReportQsl(const QString& qslIn);

// SQL text with its values.
struct SqlCondition {
    QString text;
    QVariantList binds;
};
// " AND (jet_like(Mode, ?) OR ...)" for the pressed mode buttons (whole mode
// names, any case, their wildcards kept as the operator's), or every mode.
SqlCondition bandReportModes(const QStringList& pressedModes);

struct BandReportRow {
    QString key;     // entity code or zone number
    QString name;    // country or zone description
    QString prefix;  // the entity's prefix (DXCC only)
    bool worked = false;
    std::vector<QString> marks;   // per band column
};

struct BandReport {
    std::vector<BandReportRow> rows;
    qint64 total = 0;
    std::vector<QString> bandTotals;   // per band column: a number, "?" or ""
};

// The entities of the template DXCC.TPL whose status matches the filter
// ("DXCC", "DELETED", "*"), by country.
std::vector<BandReportRow> dxccReportRows(Database& tpl, const QString& statusFilter, int bandColumns);

// The marks and totals of the DXCC band report in one pass over the log:
// QSOs of listed entities (code above 0) from the first to the last day
// (both included) in the modes. The template must be attached to the log
// connection as "tpl".
void fillDxccBandReport(Database& log, const QString& logTable, const QString& statusFilter, const QDate& from,
                        const QDate& to, const SqlCondition& modes, const std::vector<BandReportColumn>& columns,
                        BandReport& report);

// The 40 zones of WAZ.MDB in table order, and their marks and totals.
std::vector<BandReportRow> wazReportRows(Database& waz, int bandColumns);
void fillWazBandReport(Database& waz, const SqlCondition& modes, const std::vector<BandReportColumn>& columns,
                       BandReport& report);

// The date boxes: "DD/MM/YYYY" (also with "-", "." or blanks between, or
// YYYY-MM-DD); an invalid date ("31/02/2020", "abc") gives no date.
QDate bandReportDate(const QString& text);
QString bandReportDateText(const QDate& date);

} // namespace qv

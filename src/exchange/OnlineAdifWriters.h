#pragma once

#include "exchange/AdifExport.h"

namespace qv {

// The export kinds of the eQSL and Club Log export window (ExportADIFMode).
enum class OnlineExportKind { Full = 1, Eqsl = 3, EqslTagged = 4, ClubLog = 7 };

// What the header of an eQSL or Club Log file names.
struct OnlineAdifHeader {
    OnlineExportKind kind = OnlineExportKind::Eqsl;
    QString dateText;        // today in the system's short form
    QString currentYear;
    QString databasePath;    // "File: "
    QString tableLabel = QStringLiteral("LOG");
    QString stationCallsign; // StationCallsign, else OperatorCallsign; no line when empty
    QString stationLocator;  // Club Log only
    QString operatorName;    // Club Log only
};
QString OnlineAdifHeaderText(const OnlineAdifHeader& h);

// The options of the window the records follow.
struct OnlineAdifOptions {
    bool unformatted = false;
    bool includeEmptyReports = false;
    bool includeEntityCodes = true;
    // eQSL: the station's own account named in every record
    // (APP_EQSL_QTH_NICKNAME) when EqslStationAccounts is on.
    bool eqslStationAccounts = false;
    QString stationCallsign;
};

// The record text of one QSO (without "<EOR>"), each field followed by the separator.
QString EqslRecordText(const LogRow& row, const OnlineAdifOptions& o, const QString& separator);
QString ClubLogRecordText(const LogRow& row, const OnlineAdifOptions& o, const QString& separator);

// The eQSL file (kinds 3 and 4) and the Club Log file (kind 7). Both leave out
// the QSOs the logbook would refuse and keep the QSONo of each QSO written,
// so that only those are marked as sent afterwards.
class OnlineAdifWriter : public AdifRecordWriter {
public:
    OnlineAdifWriter(QIODevice& out, OnlineExportKind kind, OnlineAdifOptions options);
    void header(const OnlineAdifHeader& info);
    const QVariantList& writtenQsoNumbers() const { return written_; }

protected:
    QString skipReason(const LogRow& row) const override;
    QString recordText(const LogRow& row, const QString& separator) const override;

private:
    OnlineExportKind kind_;
    OnlineAdifOptions o_;
    mutable QVariantList written_;
};

} // namespace qv

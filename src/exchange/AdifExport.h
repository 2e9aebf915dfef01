#pragma once

#include "exchange/LogRow.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class QIODevice;

namespace qv {

// Why a whole QSO is still left out of an ADIF file, empty when it goes in:
// an empty report the options leave out, or a placeholder call. Whether the
// row is a whole QSO at all is the log's rule, asked first by every writer
// (see StoredRowRule.h).
QString AdifSkipReason(const LogRow& row, bool includeEmptyReports);
// " Invalid Callsign" for a "CQ", a test entry or a call shorter than three.
QString AdifPlaceholderCall(const LogRow& row);

// The record text of one QSO (without "<EOR>"); separator is a Tab, or empty for
// the unformatted file.
QString AdifRecordText(const LogRow& row, const QString& separator);

// The FREQ value of a frequency in MHz, as the log holds it.
QString AdifFrequencyText(double mhz);
// QSL_RCVD, QSL_RCVD_VIA, LOTW_QSL_RCVD and EQSL_QSL_RCVD of a received-QSL
// mark, each followed by the separator.
QString AdifReceivedQslFields(const QString& qslIn, const QString& separator);
// IOTA of the reference in the remarks ("EU-005"), empty when there is none.
QString AdifIotaField(const QString& remarks, const QString& separator);
// SAT_NAME of a satellite QSO (propagation "SAT"), empty otherwise.
QString AdifSatNameField(const QString& prop, const QString& user, const QString& separator);

// What the header names.
struct AdifHeaderInfo {
    bool fromSearch = false;
    QString dateText;       // today in the system's short form
    QString currentYear;
    QString databasePath;   // "File: "
    QString tableLabel = QStringLiteral("LOG");
    int records = 0;
    QString stationCallsign; // StationCallsign, else OperatorCallsign
    QString stationLocator;
    QString operatorName;
};
QString AdifHeaderText(const AdifHeaderInfo& info);


// The columns of a QSO whose text Windows-1252 cannot hold ("Remarks, User"),
// empty when it can hold all of it.
QString ColumnsOutsideCp1252(const LogRow& row);

// Writes QSOs one by one into an ADIF file in Windows-1252 (the code page ADIF
// lengths count in), keeping the list of those it had to leave out; the full
// and the custom export differ only in the tests and the record text.
class AdifRecordWriter {
public:
    virtual ~AdifRecordWriter() = default;
    // False when the QSO was left out (see skipped()).
    bool add(const LogRow& row);
    int exported() const { return exported_; }
    const std::vector<SkippedQso>& skipped() const { return skipped_; }
    // QSOs written with characters outside Windows-1252, each of which became "?".
    const std::vector<SkippedQso>& replaced() const { return replaced_; }
    // The device's error, empty while writing went well.
    QString error() const { return error_; }

protected:
    AdifRecordWriter(QIODevice& out, bool unformatted);
    void write(const QString& text);
    bool unformatted() const { return unformatted_; }
    virtual QString skipReason(const LogRow& row) const = 0;
    // Without "<EOR>"; each field followed by the separator.
    virtual QString recordText(const LogRow& row, const QString& separator) const = 0;

private:
    QIODevice& out_;
    bool unformatted_;
    int exported_ = 0;
    std::vector<SkippedQso> skipped_;
    std::vector<SkippedQso> replaced_;
    QString error_;
};

// The full ADIF export's file.
class AdifFileWriter : public AdifRecordWriter {
public:
    AdifFileWriter(QIODevice& out, bool unformatted, bool includeEmptyReports);
    void header(const AdifHeaderInfo& info);

protected:
    QString skipReason(const LogRow& row) const override;
    QString recordText(const LogRow& row, const QString& separator) const override;

private:
    bool includeEmpty_;
};

} // namespace qv

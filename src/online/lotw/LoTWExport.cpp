/*
 * Turns a range of QSOs from a log table into an ADIF file for LoTW, and previews that range
 * beforehand. rangeWhere builds one WHERE clause with its bound values, which both selectLoTWRange
 * (count, first and last QSO) and writefile2 (the export itself) use. writefile2 hands each row's
 * columns to buildMarkedRecord through a name look-up, together with the field table from
 * lotwFieldTable. Records without errors go to the file in CP1252, and records with errors go to a
 * separate error log. The export goes through QSaveFile, so the file at that path changes only
 * when the run ends with a commit.
 */
#include "online/lotw/LoTWExport.h"

#include "convert/AdifField.h"
#include "convert/BandPlans.h"
#include "convert/ContestText.h"
#include "convert/ModeConversions.h"
#include "convert/Satellites.h"
#include "convert/SystemInfo.h"
#include "online/lotw/StoredDay.h"
#include "platform/ProgramFolder.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/SqliteStatement.h"
#include "qsl/exports/MarkedRecord.h"
#include "settings/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>

#include <algorithm>

namespace qv {

namespace {

using Get = std::function<QVariant(const char*)>;

// Each field builder uses this for a value it rejects: both flags are set, and the rejected stored
// text, when given, is kept as the value.
MarkedValue inError(const QString& value = QString()) { return {value, true, true}; }

// A QSO counts as a satellite QSO only when Prop is SAT (trimmed, any case) and the User field
// yields an ADIF satellite name; PROP_MODE and SAT_NAME both test this, so either both appear or
// neither does.
bool isSatellite(const Get& f)
{
    return f("Prop").toString().trimmed().compare(QLatin1String("SAT"), Qt::CaseInsensitive) == 0
        && !GetADIFSatName(f("User").toString()).isEmpty();
}

// Each entry pairs an ADIF tag with a lambda that reads log columns through Get and returns a
// MarkedValue; FREQ is added, between TIME_ON and BAND, only when withFrequency is true.
std::vector<MarkedField> makeTable(bool withFrequency)
{
    std::vector<MarkedField> t;
    t.push_back({"CALL", [](const Get& f) {
                     // A blank call fails the QSO; a longer call is cut to 13 characters.
                     const QString call = f("Callsign").toString().trimmed();
                     return call.isEmpty() ? inError() : MarkedValue{call.left(13)};
                 }});
    t.push_back({"QSO_DATE", [](const Get& f) {
                     const QVariant v = f("Date");
                     // A null Date fails with no value; a date storedDay cannot read fails
                     // carrying its text.
                     const auto d = v.isNull() ? std::nullopt : storedDay(v);
                     return d ? MarkedValue{FormatADIFDate(*d)} : inError(v.toString());
                 }});
    t.push_back({"TIME_ON", [](const Get& f) {
                     const QString stored = f("STime").toString();
                     // CheckValidHHMM gives an empty string for an unusable time, so a blank STime
                     // and a bad STime both fail; only the bad text goes along.
                     const QString t = stored.trimmed().isEmpty() ? QString() : CheckValidHHMM(stored);
                     return t.isEmpty() ? inError(stored.trimmed()) : MarkedValue{t};
                 }});
    if (withFrequency)
        t.push_back({"FREQ", [](const Get& f) {
                         // The Band column holds a number that serves as the frequency for both
                         // FREQ and BAND; a null value fails either field.
                         const QVariant v = f("Band");
                         return v.isNull() ? inError() : MarkedValue{adifFrequency(v.toDouble())};
                     }});
    t.push_back({"BAND", [](const Get& f) {
                     const QVariant v = f("Band");
                     const QString band = v.isNull() ? QString() : GetADIFBand(v.toDouble());
                     return band.isEmpty() ? inError() : MarkedValue{band};
                 }});
    t.push_back({"MODE", [](const Get& f) {
                     const QString mode = f("Mode").toString();
                     if (mode.trimmed().isEmpty())
                         return inError();
                     const ADIFModeInfo m = GetADIFMode(mode);
                     // A mode GetADIFMode does not know fails the QSO, carrying the stored mode
                     // text.
                     return m.AdifMode.isEmpty() ? inError(mode) : MarkedValue{m.AdifMode};
                 }});
    t.push_back({"SUBMODE", [](const Get& f) {
                     const QString sub = GetADIFMode(f("Mode").toString()).AdifSubMode;
                     // SUBMODE never fails; it is written only when the mode maps to a submode.
                     return MarkedValue{sub, false, !sub.isEmpty()};
                 }});
    // An empty report is marked but does not hold the QSO back.
    t.push_back({"RST_SENT",
                 [](const Get& f) {
                     // The report is cut to 8 characters.
                     const QString r = f("ReportOut").toString().trimmed().left(8);
                     return MarkedValue{r, r.isEmpty()};
                 },
                 false});
    t.push_back({"PROP_MODE", [](const Get& f) {
                     return isSatellite(f) ? MarkedValue{f("Prop").toString()} : MarkedValue{QString(), false, false};
                 }});
    t.push_back({"SAT_NAME", [](const Get& f) {
                     return isSatellite(f) ? MarkedValue{GetADIFSatName(f("User").toString())}
                                           : MarkedValue{QString(), false, false};
                 }});
    return t;
}

// The WHERE clause of a range, its values bound.
QString rangeWhere(const LoTWRange& r, QVariantList& binds)
{
    // Values are appended in placeholder order: low first, then high if set. Example: low 100 and
    // high 250 give " WHERE QSONo >= ? AND QSONo <= ?" with binds [100, 250].
    QString w = QStringLiteral(" WHERE QSONo >= ?");
    binds << r.low;
    if (r.high) {
        w += QStringLiteral(" AND QSONo <= ?");
        binds << *r.high;
    }
    // In these patterns "*" matches any run of characters and "[?]" matches a question mark
    // itself.
    w += QStringLiteral(" AND NOT (jet_like(Callsign, 'CQ') OR jet_like(Callsign, '*TEST*')"
                        " OR jet_like(Callsign, '*[?]*'))");
    // Without includeEmptyReports, both ReportIn and ReportOut must be non-empty, not only the
    // sent report.
    if (!r.includeEmptyReports)
        w += QStringLiteral(" AND (ReportIn <> '' AND ReportOut <> '')");
    return w;
}

// Expects the columns in the order QSONo, Callsign, Date, STime, as selectLoTWRange selects them;
// a date jet::parseDate cannot read is shown as stored.
QString qsoText(const QSqlQuery& q)
{
    const auto d = jet::parseDate(q.value(2), false);
    const QString date = d ? d->date().toString(QStringLiteral("dd/MM/yyyy")) : q.value(2).toString();
    return QStringLiteral("(") + q.value(0).toString() + QStringLiteral(")  ") + q.value(1).toString()
        + QStringLiteral("  ") + date + QStringLiteral("  ") + q.value(3).toString();
}

// The file's head: what was exported, by which program, from which log, for
// which station.
QString header(const LoTWExportHeader& h, int selected)
{
    // Every line ends in CRLF. The PROGRAMVERSION length prefix is counted from the version text
    // itself, so it matches whatever GetProgramVersion returns.
    const QString crlf = QStringLiteral("\r\n");
    const QString version = GetProgramVersion(false);
    QString head;
    head += crlf;
    head += QStringLiteral("EXPORTED ADIF LOG FOR LoTW on ") + h.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + crlf;
    head += crlf;
    head += QStringLiteral("<PROGRAMID:8>QUORVANE") + crlf;
    head += QStringLiteral("<PROGRAMVERSION:%1>").arg(version.size()) + version + crlf;
    head += QStringLiteral("Quorvane amateur radio log  version ") + GetProgramVersion(true) + crlf;
    head += QStringLiteral("File: ") + h.logPath + crlf;
    head += QStringLiteral("LogName: ") + h.logTable + crlf;
    head += crlf;
    head += QStringLiteral("RECORDS: ") + QString::number(selected) + crlf;
    head += crlf;
    if (!h.tqslLocation.isEmpty())
        head += QStringLiteral("Station Location Name: ") + h.tqslLocation + crlf;
    // The station callsign comes first; the operator callsign is used only when the station
    // callsign is empty, and with neither there is no CALL line.
    const QString call = h.stationCallsign.isEmpty() ? h.operatorCallsign : h.stationCallsign;
    if (!call.isEmpty())
        head += QStringLiteral("CALL: ") + call + crlf;
    head += crlf;
    head += QStringLiteral("<EOH>") + crlf;
    head += crlf;
    return head;
}

} // namespace

// Both tables are built on the first call and kept for the rest of the run; callers get a
// reference to one of them.
const std::vector<MarkedField>& lotwFieldTable(bool includeExactFrequency)
{
    static const std::vector<MarkedField> with = makeTable(true);
    static const std::vector<MarkedField> without = makeTable(false);
    return includeExactFrequency ? with : without;
}

QString decideFileName(const QString& stationCallsign, const QDate& today)
{
    // Trim the call, turn "/" into "-", then replace any character other than an ASCII letter, an
    // ASCII digit, "-" or "_" with "_". Example: " W1AW/P " becomes "W1AW-P", giving
    // Output/LoTW_W1AW-P_<yyyyMMdd>.adi.
    QString call = stationCallsign.trimmed();
    call.replace(QLatin1Char('/'), QLatin1Char('-'));
    for (QChar& c : call)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    const QString name = call.isEmpty() ? QString(QStringLiteral("LoTW_") + day)
                                        : QString(QStringLiteral("LoTW_") + call + QLatin1Char('_') + day);
    return ProgramFolder::path(QStringLiteral("Output")) + QLatin1Char('/') + name + QStringLiteral(".adi");
}

// Three queries share one WHERE clause and one bind list: the count, then the row with the lowest
// QSONo, then the row with the highest. A zero count returns at once with numbers 0 and empty
// texts. A QvError clears the whole selection, so the caller sees only the error number and never
// a partial result.
LoTWSelection selectLoTWRange(Database& db, const QString& logTable, const LoTWRange& range)
{
    LoTWSelection s;
    try {
        const QString table = Database::quoteIdentifier(db.tableName(logTable));
        QVariantList binds;
        const QString where = rangeWhere(range, binds);
        s.count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + where, binds).toInt();
        if (s.count == 0)
            return s;
        const QString cols = QStringLiteral("SELECT QSONo, Callsign, \"Date\", STime FROM ") + table + where;
        QSqlQuery first = db.exec(cols + QStringLiteral(" ORDER BY QSONo ASC LIMIT 1"), binds);
        if (first.next()) {
            s.firstNo = first.value(0).toLongLong();
            s.firstText = qsoText(first);
        }
        QSqlQuery last = db.exec(cols + QStringLiteral(" ORDER BY QSONo DESC LIMIT 1"), binds);
        if (last.next()) {
            s.lastNo = last.value(0).toLongLong();
            s.lastText = qsoText(last);
        }
    } catch (const QvError& e) {
        s = {};
        s.error = QString::number(e.number());
    }
    return s;
}

LoTWExportOutcome writefile2(Database& db, const QString& logTable, const LoTWRange& range,
                             const LoTWExportHeader& h, bool includeExactFrequency, const QString& file,
                             const std::function<bool(int)>& progress)
{
    LoTWExportOutcome out;
    const QString dir = QFileInfo(file).absolutePath();
    // The folder of the target file is created first, so an export to a new folder does not fail
    // on open.
    QDir().mkpath(dir);
    out.errorFile = ProgramFolder::path(QStringLiteral("Output/LoTW_ADIF_ErrorLog.txt"));
    // The error log of an earlier run is removed before anything else; if it cannot be removed,
    // nothing is exported.
    if (QFile::exists(out.errorFile) && !QFile::remove(out.errorFile)) {
        out.error = QStringLiteral("Cannot remove ") + out.errorFile;
        return out;
    }
    QSaveFile f(file);
    // The shared exit for write failures. Returning without commit leaves any earlier file at that
    // path as it was, because QSaveFile drops its temporary file when it is not committed.
    const auto cannotWrite = [&] {
        out.error = QStringLiteral("Cannot write ") + file + QStringLiteral(": ") + f.errorString();
        return out;
    };
    QByteArray errors;
    qint64 lastNo = -1;
    try {
        const QString storedTable = db.tableName(logTable);
        const QString table = Database::quoteIdentifier(storedTable);
        QVariantList binds;
        const QString where = rangeWhere(range, binds);
        out.selected = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + where, binds).toInt();
        // Only the columns the records are made of, read on the connection
        // itself: a log of 100,000 QSOs goes out in one pass.
        const char* names[] = {"Callsign", "Date", "STime", "Band", "Mode", "ReportOut", "Prop", "User"};
        // Only the columns the table has are selected, and they are matched by name in any case. A
        // missing column gets index -1 and reads as a null QVariant for every row. QSONo is column
        // 0, so the columns found are numbered from 1 in the order of names.
        const QStringList present = db.columnNames(storedTable);
        QString select = QStringLiteral("SELECT QSONo");
        int columns[std::size(names)];
        int next = 1;
        for (size_t i = 0; i < std::size(names); ++i) {
            const auto at = std::find_if(present.cbegin(), present.cend(), [&](const QString& c) {
                return c.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0;
            });
            if (at == present.cend()) {
                columns[i] = -1;
                continue;
            }
            select += QStringLiteral(", ") + Database::quoteIdentifier(*at);
            columns[i] = next++;
        }
        // The statement runs on the raw connection; the binds go in the order rangeWhere produced
        // them.
        SqliteStatement q(db.handle(), select + QStringLiteral(" FROM ") + table + where + QStringLiteral(" ORDER BY QSONo ASC"));
        q.bind(binds);
        QVariant values[std::size(names)];
        // Looks the name up in values, which the loop refills for each row; a name not in names
        // gives a null QVariant.
        auto field = [&](const char* name) -> QVariant {
            for (size_t i = 0; i < std::size(names); ++i)
                if (qstrcmp(names[i], name) == 0)
                    return values[i];
            return QVariant();
        };
        // The header reports out.selected, which is the size of the whole range, not the number of
        // records that end up in the file.
        if (!f.open(QIODevice::WriteOnly) || f.write(toCp1252(header(h, out.selected))) < 0)
            return cannotWrite();
        const std::vector<MarkedField>& fields = lotwFieldTable(includeExactFrequency);
        int handled = 0;
        QByteArray chunk;
        while (q.step()) {
            for (size_t i = 0; i < std::size(names); ++i)
                values[i] = columns[i] < 0 ? QVariant() : q.value(columns[i]);
            const MarkedRecord r = buildMarkedRecord(fields, field);
            if (r.errors == 0) {
                chunk += toCp1252(r.text);
                chunk += "\r\n";
                ++out.records;
            } else {
                errors += toCp1252(r.errorText());
                errors += "\r\n";
                ++out.errors;
            }
            // Records are buffered and written each time the buffer passes 64 KiB (1 << 16 bytes);
            // what is left is written after the loop.
            if (chunk.size() > (1 << 16)) {
                if (f.write(chunk) < 0)
                    return cannotWrite();
                chunk.clear();
            }
            // Updated for every row, whether written or set aside, so lastQsoNo tells how far the
            // range was handled.
            lastNo = q.int64(0);
            ++handled;
            // A false from progress drops the partial file through cancelWriting, and written
            // stays false.
            if (progress && !progress(handled)) {
                f.cancelWriting();
                out.error = QStringLiteral("Export stopped");
                return out;
            }
        }
        if (f.write(chunk) < 0)
            return cannotWrite();
    } catch (const QvError& e) {
        f.cancelWriting();
        out.error = QString::number(e.number()) + QLatin1Char(' ') + e.description();
        return out;
    }
    if (!f.commit())
        return cannotWrite();
    // The error log is written only after the export file is committed, and only when some QSO was
    // set aside; if this write fails, the function returns with written false while the export
    // file is already on disk.
    if (!errors.isEmpty()) {
        QSaveFile e(out.errorFile);
        if (!e.open(QIODevice::WriteOnly) || e.write(errors) < 0 || !e.commit()) {
            out.error = QStringLiteral("Cannot write ") + out.errorFile + QStringLiteral(": ") + e.errorString();
            return out;
        }
    }
    out.written = true;
    out.lastQsoNo = lastNo;
    return out;
}

} // namespace qv

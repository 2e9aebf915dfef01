/*
 * Writes the QSL print queue as one ADIF file in the program's Output folder. The text is a
 * header, then one record per queue row, built with qslPrintFieldTable. Rows whose record has
 * errors are appended to a separate error log as they are met, and the exported rowids are
 * gathered. The whole text is written at the end through QSaveFile, so the file on disk is
 * replaced only on commit.
 */
#include "qsl/exports/QslAdifExport.h"

#include "qsl/exports/MarkedRecord.h"

#include "platform/ProgramFolder.h"
#include "settings/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

namespace qv {

QString qslAdifFileName(const QString& stationCallsign)
{
    // Trimming comes first, so " G4ABC/P " gives "G4ABC-P" and the file name
    // "G4ABC-P_QSL_ADIF.ADI".
    return ProgramFolder::safeFileName(stationCallsign.trimmed().replace(QLatin1Char('/'), QLatin1Char('-')))
        + QStringLiteral("_QSL_ADIF.ADI");
}

QslExportOutcome writeQslAdif(const LabelQueue& queue, const QslExportHeader& h, const std::function<void()>& between)
{
    QslExportOutcome out;
    const QString dir = ProgramFolder::path(QStringLiteral("Output"));
    QDir().mkpath(dir);
    out.file = dir + QLatin1Char('/') + qslAdifFileName(h.stationCallsign);
    out.errorFile = dir + QStringLiteral("/QSL_ADIF_ErrorLog.txt");
    // The log is cleared at the start so it holds only this run's rejects; when it cannot be
    // removed, nothing is written.
    if (QFile::exists(out.errorFile) && !QFile::remove(out.errorFile)) {
        out.error = QStringLiteral("Cannot remove ") + out.errorFile;
        return out;
    }
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    text += crlf;
    text += QStringLiteral("<PROGRAMID:8>QUORVANE") + crlf;
    // The ADIF length is the character count of shortVersion, so "7.3" gives
    // "<PROGRAMVERSION:3>7.3".
    text += QStringLiteral("<PROGRAMVERSION:%1>").arg(h.shortVersion.size()) + h.shortVersion + crlf;
    text += crlf;
    text += QStringLiteral("Quorvane ") + h.fullVersion + crlf;
    text += crlf;
    text += QStringLiteral("File: ") + h.logPath + crlf;
    text += QStringLiteral("LogName: ") + h.logTable + crlf;
    text += crlf;
    text += QStringLiteral("EXPORTED ADIF SELECTED FOR QSL PRINTING on ")
        + QLocale::system().toString(h.today, QLocale::ShortFormat) + crlf;
    text += crlf;
    text += QStringLiteral("CALL ") + h.stationCallsign + crlf;
    text += crlf;
    text += QStringLiteral("<EOH>") + crlf;
    text += crlf;
    for (size_t i = 0; i < queue.rows.size(); ++i) {
        // The getter captures i by reference, so each field the table asks for is read from the
        // current row.
        const MarkedRecord r = buildMarkedRecord(qslPrintFieldTable(), [&](const char* name) { return queue.value(i, name); });
        if (r.errors == 0) {
            text += r.text + crlf;
            out.exported.push_back(queue.rows[i].rowId);
            ++out.records;
        } else {
            // The log is reopened in append mode for each rejected record and gets a CR LF before
            // the record's errorText, in CP1252.
            QFile errors(out.errorFile);
            // A failed log write ends the export here, before the main file is written, so written
            // stays false.
            if (!errors.open(QIODevice::Append) || errors.write(toCp1252(crlf + r.errorText())) < 0) {
                out.error = QStringLiteral("Cannot write ") + out.errorFile;
                return out;
            }
            ++out.errors;
        }
        if (between)
            between();
    }
    QSaveFile f(out.file);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves any earlier export whole.
    if (!f.open(QIODevice::WriteOnly) || f.write(toCp1252(text)) < 0 || !f.commit()) {
        out.error = QStringLiteral("Cannot write ") + out.file + QStringLiteral(": ") + f.errorString();
        // Clearing the rowids means no record counts as exported when the file did not reach the
        // disk.
        out.exported.clear();
        return out;
    }
    out.written = true;
    return out;
}

} // namespace qv

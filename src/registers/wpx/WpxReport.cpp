/*
 * Builds the WPX prefix report from a log table. fetchWpx selects the matching QSOs in callsign
 * order and keeps one entry per prefix. wpxQso reads one QSO back by its number. The two writers
 * turn the entry list into a plain prefix list or an ADIF file. An entry carries only a prefix and
 * a QSO number, so the ADIF export reads each QSO again and counts those no longer found.
 */
#include "registers/wpx/WpxReport.h"

#include "callsign/Wpx.h"
#include "convert/AdifField.h"
#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "convert/ModeConversions.h"
#include "convert/QslMarks.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "registers/BandText.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <QStringEncoder>

#include <algorithm>

namespace qv {

std::vector<WpxEntry> fetchWpx(Database& log, const QString& logTable, const QString& band, const QString& mode,
                               bool confirmedOnly, const std::function<void(int)>& progress)
{
    QString sql = QStringLiteral("SELECT Callsign, QSLIn, QSONo FROM ") + Database::quoteIdentifier(logTable)
        + QStringLiteral(" WHERE jet_like(Mode, ?)");
    // An empty or "ALL" mode becomes the wildcard "*" for jet_like.
    QVariantList binds{mode.isEmpty() || mode == QLatin1String("ALL") ? QStringLiteral("*") : mode};
    // "HF" and "6m" are fixed ranges, and any other text except "ALL" or empty is read as a
    // frequency. For example, a readable band adds its BandRange bounds as two binds, while
    // unreadable text raises QvError 13 before any query runs.
    if (band == QLatin1String("HF")) {
        sql += QStringLiteral(" AND Band BETWEEN 0 AND 30");
    } else if (band == QLatin1String("6m")) {
        sql += QStringLiteral(" AND Band BETWEEN 50 AND 55");
    } else if (!band.isEmpty() && band != QLatin1String("ALL")) {
        const std::optional<double> mhz = ReadDecimal(band);
        if (!mhz)
            throw QvError(13, QStringLiteral("Type mismatch"));
        const BandRange r = GetBandRange(*mhz);
        sql += QStringLiteral(" AND Band BETWEEN ? AND ?");
        binds << r.Low << r.High;
    }
    sql += QStringLiteral(" ORDER BY Callsign");
    QSqlQuery q = log.exec(sql, binds);
    // The records come in callsign order: each prefix keeps its first QSO.
    QSet<QString> listed;
    std::vector<WpxEntry> out;
    int read = 0;
    while (q.next()) {
        // Progress counts every record read, skipped ones included, and is reported every 500
        // records.
        if (progress && ++read % 500 == 0)
            progress(read);
        if (confirmedOnly && GetConfirmFlags(q.value(1).toString()) <= 0)
            continue;
        const QString prefix = WPX(q.value(0).toString());
        if (prefix.isEmpty())
            continue;
        // Duplicates are found ignoring case, so "W1" and "w1" make one entry. The first one read
        // is kept, which is the alphabetically first callsign.
        const QString key = prefix.toUpper();
        if (listed.contains(key))
            continue;
        listed.insert(key);
        out.push_back({prefix, q.value(2).toLongLong()});
    }
    // The entries are sorted by prefix, ignoring case, for the combo and the exports.
    std::sort(out.begin(), out.end(), [](const WpxEntry& a, const WpxEntry& b) {
        return QString::compare(a.prefix, b.prefix, Qt::CaseInsensitive) < 0;
    });
    return out;
}

WpxQso wpxQso(Database& log, const QString& logTable, qlonglong qsoNo)
{
    QSqlQuery q = log.exec(QStringLiteral("SELECT Callsign, Date, STime, Band, Mode, QSONo, ReportOut, ReportIn, Code FROM ")
                               + Database::quoteIdentifier(logTable) + QStringLiteral(" WHERE QSONo = ?"),
                           {qsoNo});
    WpxQso r;
    // A missing QSO gives found = false with every field empty.
    if (!q.next())
        return r;
    r.found = true;
    r.callsign = q.value(0).toString();
    // The first ten characters are read as an ISO date. The display form is day/month/year when
    // that works, and the raw text otherwise.
    r.qsoDate = QDate::fromString(q.value(1).toString().left(10), Qt::ISODate);
    r.date = r.qsoDate.isValid() ? r.qsoDate.toString(QStringLiteral("dd/MM/yyyy")) : q.value(1).toString();
    r.time = q.value(2).toString();
    r.band = q.value(3).isNull() ? QString() : singleBandText(q.value(3).toDouble());
    r.mode = q.value(4).toString();
    r.reportOut = q.value(6).toString();
    r.reportIn = q.value(7).toString();
    // Null band or code values give empty text instead of a number.
    r.code = q.value(8).isNull() ? QString() : QString::number(q.value(8).toLongLong());
    return r;
}

int writeWpxList(const QString& path, const std::vector<WpxEntry>& entries)
{
    // QSaveFile writes aside and replaces the target only on commit. An open failure raises 75,
    // and a short write or failed commit raises 57 with the old file left as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw QvError(75, QStringLiteral("Path/File access error"));
    QByteArray text;
    for (const WpxEntry& e : entries)
        text += e.prefix.toLatin1() + "\r\n";
    if (file.write(text) != text.size() || !file.commit())
        throw QvError(57, QStringLiteral("Device I/O error"));
    return int(entries.size());
}

int writeWpxAdif(const QString& path, Database& log, const QString& logTable, const std::vector<WpxEntry>& entries,
                 const QString& programVersion, int* missing)
{
    // The whole file is built in memory before the target is opened, so a failed read leaves any
    // existing file untouched.
    QString text = QStringLiteral("Unique WPX QSO Export from Quorvane\r\n\r\n<PROGRAMID:8>QUORVANE\r\n")
        + BuildADIFField(QStringLiteral("PROGRAMVERSION"), QString(), programVersion) + QStringLiteral("\r\n<EOH>\r\n\r\n");
    int written = 0;
    int gone = 0;
    for (const WpxEntry& e : entries) {
        const WpxQso q = wpxQso(log, logTable, e.qsoNo);
        if (!q.found) {
            ++gone;
            continue;
        }
        const ADIFModeInfo mode = GetADIFMode(q.mode);
        QStringList first{BuildADIFField(QStringLiteral("CALL"), QString(), q.callsign),
                          BuildADIFField(QStringLiteral("QSO_DATE"), QString(), FormatADIFDate(q.qsoDate)),
                          BuildADIFField(QStringLiteral("TIME_ON"), QString(), q.time),
                          BuildADIFField(QStringLiteral("FREQ"), QString(), CommaToDot(q.band)),
                          BuildADIFField(QStringLiteral("MODE"), QString(), mode.AdifMode)};
        // SUBMODE is written only when the mode mapping gives one.
        if (!mode.AdifSubMode.isEmpty())
            first << BuildADIFField(QStringLiteral("SUBMODE"), QString(), mode.AdifSubMode);
        const QStringList second{BuildADIFField(QStringLiteral("RST_SENT"), QString(), q.reportOut),
                                 BuildADIFField(QStringLiteral("RST_RCVD"), QString(), q.reportIn),
                                 BuildADIFField(QStringLiteral("DXCC"), QString(), q.code),
                                 BuildADIFField(QStringLiteral("PFX"), QString(), e.prefix)};
        text += first.join(QStringLiteral("  ")) + QStringLiteral("\r\n\r\n") + second.join(QStringLiteral("  "))
            + QStringLiteral("\r\n\r\n<EOR>\r\n\r\n");
        ++written;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw QvError(75, QStringLiteral("Path/File access error"));
    // The text is encoded as Windows-1252 before the write.
    QStringEncoder encode("Windows-1252");
    const QByteArray bytes = encode(text);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw QvError(57, QStringLiteral("Device I/O error"));
    if (missing)
        *missing = gone;
    return written;
}

} // namespace qv

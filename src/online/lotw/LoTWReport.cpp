/*
 * Reads a LoTW report file into a LoTWReport. The whole file is split into lines: the first two
 * are kept as title lines, header lines are scanned for the own call and the APP_LOTW_ fields
 * until "<eoh>", and later lines are parsed for ADIF fields. fieldsOf cuts a line into name/value
 * pairs by their declared lengths, and take copies the known names into the record being built. A
 * line holding "<eor>" ends a record, and a line equal to "<APP_LoTW_EOF>" marks the report
 * complete.
 */
#include "online/lotw/LoTWReport.h"

#include "convert/BandPlans.h"

#include <QFile>

namespace qv {

namespace {

struct Field {
    QString name;
    QString value;
};

// The ADIF fields of one line.
std::vector<Field> fieldsOf(const QString& line)
{
    // Scans tags from left to right. A tag is read as name:length, and its value is exactly that
    // many characters after the '>', so "<CALL:5>W1ABC<BAND:3>20M" gives CALL=W1ABC and BAND=20M.
    std::vector<Field> out;
    qsizetype at = 0;
    while ((at = line.indexOf(QLatin1Char('<'), at)) >= 0) {
        const qsizetype close = line.indexOf(QLatin1Char('>'), at);
        if (close < 0)
            break;
        const QStringList spec = line.mid(at + 1, close - at - 1).split(QLatin1Char(':'));
        at = close + 1;
        // Tags without a length, such as <eor> or <eoh>, carry no value and are skipped.
        if (spec.size() < 2)
            continue;
        bool ok = false;
        const int length = spec[1].trimmed().toInt(&ok);
        if (!ok || length < 0)
            continue;
        // Names are upper-cased so that take can compare them exactly. A length that runs past the
        // end of the line takes whatever is left.
        out.push_back({spec[0].trimmed().toUpper(), line.mid(at, length)});
        // Jumping over the value keeps a '<' inside it from being read as a new tag.
        at += length;
    }
    return out;
}

// "YYYYMMDD"; an invalid date for anything else.
QDate convertLoTWDate(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd")); }

// Copies one field into the record by its name. Unknown names leave the record untouched, and a
// later field with the same name overwrites an earlier one. TIME_ON keeps only its first four
// characters ("123456" gives "1234"), and a DXCC that is not a number becomes 0.
void take(LoTWReportRecord& r, const Field& f)
{
    const QString v = f.value.trimmed();
    if (f.name == QLatin1String("STATION_CALLSIGN"))
        r.stationCallsign = v;
    else if (f.name == QLatin1String("CALL"))
        r.call = v;
    else if (f.name == QLatin1String("QSO_DATE"))
        r.date = convertLoTWDate(v);
    else if (f.name == QLatin1String("TIME_ON"))
        r.time = v.left(4);
    else if (f.name == QLatin1String("BAND"))
        r.mhz = GetFreqFromADIFBand(v);
    else if (f.name == QLatin1String("MODE"))
        r.mode = v;
    else if (f.name == QLatin1String("QSL_RCVD"))
        r.qslRcvd = v;
    else if (f.name == QLatin1String("DXCC"))
        r.dxcc = v.toInt();
    else if (f.name == QLatin1String("IOTA"))
        r.iota = v;
    else if (f.name == QLatin1String("GRIDSQUARE"))
        r.grid = v;
    else if (f.name == QLatin1String("STATE"))
        r.state = v;
    else if (f.name == QLatin1String("CNTY"))
        r.county = v;
    else if (f.name == QLatin1String("CQZ"))
        r.cqz = v;
}

} // namespace

LoTWReport readLoTWReport(const QString& path, const std::function<void()>& between)
{
    LoTWReport rep;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return rep;
    rep.exists = true;
    const QByteArray all = f.readAll();
    // exists only means that the file opened; empty tells a zero-byte file apart from one that has
    // content.
    rep.empty = all.isEmpty();
    const QList<QByteArray> raw = all.split('\n');
    int n = 0;
    bool inHeader = true;
    LoTWReportRecord current;
    for (const QByteArray& bytes : raw) {
        QString line = QString::fromUtf8(bytes);
        line.remove(QLatin1Char('\r')).remove(QLatin1Char('\t'));
        line = line.trimmed();
        ++n;
        if (between && n % 512 == 0)
            between();
        // The first two lines are kept as title text and are never searched for fields or header
        // markers.
        if (n == 1) {
            rep.firstLine = line;
            rep.line1 = line;
            continue;
        }
        if (n == 2) {
            rep.line2 = line;
            continue;
        }
        if (inHeader) {
            if (line.contains(QLatin1String("<eoh>"), Qt::CaseInsensitive)) {
                inHeader = false;
                continue;
            }
            // A plain-text header line (one not starting with '<'), such as "OWNCALL: K1ABC" or
            // "... for K1ABC", gives the upper-cased text after its marker. A later such line
            // overwrites an earlier one.
            const qsizetype owncall = line.indexOf(QLatin1String("OWNCALL:"), 0, Qt::CaseInsensitive);
            const qsizetype forAt = line.indexOf(QLatin1String("for "), 0, Qt::CaseInsensitive);
            if (owncall >= 0 && !line.startsWith(QLatin1Char('<')))
                rep.ownCall = line.mid(owncall + 8).trimmed().toUpper();
            else if (forAt >= 0 && !line.startsWith(QLatin1Char('<')))
                rep.ownCall = line.mid(forAt + 4).trimmed().toUpper();
            for (const Field& fl : fieldsOf(line)) {
                if (fl.name == QLatin1String("APP_LOTW_LASTQSL"))
                    rep.lastQsl = fl.value.trimmed();
                else if (fl.name == QLatin1String("APP_LOTW_NUMREC"))
                    rep.numRec = fl.value.trimmed().toInt();
            }
            continue;
        }
        // Only a line that is exactly the end marker, ignoring case, sets complete.
        if (line.compare(QLatin1String("<APP_LoTW_EOF>"), Qt::CaseInsensitive) == 0) {
            rep.complete = true;
            continue;
        }
        // Fields build up in current across lines. Only a line holding <eor> pushes the record and
        // starts a fresh one, so fields after the last <eor> never reach records.
        for (const Field& fl : fieldsOf(line))
            take(current, fl);
        if (line.contains(QLatin1String("<eor>"), Qt::CaseInsensitive)) {
            rep.records.push_back(current);
            current = {};
        }
    }
    return rep;
}

} // namespace qv

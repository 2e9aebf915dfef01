/*
 * Keeps the beacon database in the Data folder current and answers the beacon window's questions
 * on it. beaconupdater deletes a database that lacks the HEARD table, makes a missing one from the
 * template, and otherwise takes the shipped beacon list into the FREQ table. GetBeaconInfo builds
 * the information text for one call, and beaconQuery builds the grid's filtered and sorted SELECT.
 * The small writers keep the HEARD table and the FREQ dates and QRV flags. File names are looked
 * up without regard to letter case.
 */
#include "cluster/beacons/BeaconDatabase.h"

#include "awards/updates/BeaconCheck.h"
#include "callsign/PathCosine.h"
#include "logdb/ReferenceIntake.h"
#include "convert/DecimalText.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace qv {

namespace {

// The grid's columns in order; beaconColumnName and the sort check in beaconQuery both go by this
// table.
const char* const kColumns[kBeaconColumnCount] = {
    "ID", "Callsign", "Freq", "DXCC", "QRA", "Info", "Mode", "Ant", "Pwr", "QTF", "Continent",
    "Last_Heard", "Service", "QRV", "Last_Updated", "B_ID", "B_Heard", "B_Date_Heard",
};

QString found(const QString& folder, const QString& name)
{
    // The stored spelling when a file of another letter case is there.
    return ProgramFolder::findCaseInsensitive(ProgramFolder::path(folder), name);
}

QString shippedBeaconFile() { return found(QStringLiteral("Data"), QStringLiteral("BeaconData.tpl")); }

void tellFailure(const QString& context, const QvError& e)
{
    // The context text is followed directly by the error number and description.
    Prompter::instance().message(context + QString::number(e.number()) + QLatin1Char(' ') + e.description(),
                                 QStringLiteral("BEACON DATABASE"), QMessageBox::Ok, QMessageBox::Warning);
    if (ErrorLoggingOn())
        ErrorLog(QStringLiteral("Sub_beaconupdater"), e.number(), e.description());
}

// A missing (or old) beacon database is made from the empty template.
bool makeFromTemplate(const QString& target)
{
    const QString tpl = found(QStringLiteral("TPL"), QStringLiteral("Beacon.TPL"));
    if (!QFileInfo(tpl).isFile())
        return false;
    QString why;
    // A copy failure is shown as error number 75, with the reason copyFile gives.
    if (!Database::copyFile(tpl, target, &why)) {
        tellFailure(QStringLiteral("Beacon.mdb file not found \r\nCREATING NEW BEACON DATABASE"), QvError(75, why));
        return false;
    }
    return true;
}

void takeIn(const QString& mdb, const QString& shipped)
{
    // The shipped list is taken into the FREQ table, and a unique ID index and a Callsign index
    // are created when missing.
    takeInReference({mdb, shipped,
                     {{QStringLiteral("FREQ"), QStringLiteral("Freq"),
                       {QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS main.FREQ_ID ON FREQ (ID)"),
                        QStringLiteral("CREATE INDEX IF NOT EXISTS main.FREQ_Callsign ON FREQ (Callsign)")}}}});
}

} // namespace

QString beaconDatabasePath() { return found(QStringLiteral("Data"), QStringLiteral("BEACON.MDB")); }
QString beaconTemplatePath() { return found(QStringLiteral("TPL"), QStringLiteral("BeaconData.tpl")); }

bool beaconupdater()
{
    const QString mdb = beaconDatabasePath();
    if (QFileInfo(mdb).isFile()) {
        bool current = false;
        try {
            // An error while checking leaves the database untouched and ends the update.
            current = Database::open(mdb, Database::Mode::ReadOnly)->tableExists(QStringLiteral("HEARD"));
        } catch (const QvError& e) {
            tellFailure(QString(), e);
            return false;
        }
        // A database without the HEARD table is treated as old and deleted together with its side
        // files.
        if (!current) {
            QFile::remove(mdb);
            Database::removeSideFiles(mdb);
        }
    }
    if (!QFileInfo(mdb).isFile()) {
        // The shipped file stays for the next start.
        makeFromTemplate(mdb);
        // A newly made database is not filled on this run, and false is returned whether or not
        // the copy worked.
        return false;
    }
    const QString shipped = shippedBeaconFile();
    if (!QFileInfo(shipped).isFile())
        return false;
    try {
        takeIn(mdb, shipped);
    } catch (const QvError& e) {
        tellFailure(QStringLiteral("The beacon list could not be taken in; the beacons stay as they were.\r\n"), e);
        return false;
    }
    // The shipped list and BEACONData.MDB are removed only after a successful take-in, so a
    // failure keeps them for another try.
    QFile::remove(shipped);
    QFile::remove(found(QStringLiteral("Data"), QStringLiteral("BEACONData.MDB")));
    return true;
}

QString beaconInfoFreq(double mhz)
{
    QString t = QString::number(mhz, 'f', 4);
    // Below 1 MHz the leading zero is dropped: 0.1375 shows as ".1375".
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    return t;
}

QString beaconGridFreq(double mhz)
{
    // Five decimals, the last two set apart: "14.100 00".
    const QString t = QString::number(mhz, 'f', 5);
    // 14.1 gives "14.10000", then "14.100 00".
    return t.left(t.size() - 2) + QLatin1Char(' ') + t.right(2);
}

QString GetBeaconInfo(const QString& callsignIn, double lowMHz, double highMHz)
{
    QString callsign = callsignIn;
    // "/B" is removed wherever it appears in the call, in any letter case, before the search.
    callsign.remove(QStringLiteral("/B"), Qt::CaseInsensitive);
    callsign = callsign.trimmed();
    if (callsign.isEmpty())
        return QString();
    const QString path = beaconDatabasePath();
    if (!QFileInfo(path).isFile())
        return QStringLiteral("Error\r\nMissing database ") + QDir::toNativeSeparators(path);
    QString text;
    try {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        // The network's call is a value, not a pattern: equal without regard to case.
        QSqlQuery q = db->exec(QStringLiteral("SELECT Callsign, Freq, Mode, DXCC, Continent, QRA, Info, Ant, Pwr, QRV, "
                                              "Last_Heard, Last_Updated FROM FREQ WHERE Callsign = ? COLLATE NOCASE "
                                              "AND Freq BETWEEN ? AND ? ORDER BY Freq DESC"),
                               {callsign, lowMHz, highMHz});
        // Only the first row is shown, which is the highest frequency in the span.
        if (!q.next())
            return QStringLiteral("Beacon ") + callsign + QStringLiteral(" Not Found");
        const QString crlf = QStringLiteral("\r\n");
        auto field = [&](const char* name) { return q.value(QLatin1String(name)).toString(); };
        text += QStringLiteral("Beacon: ") + field("Callsign") + QStringLiteral("/B") + crlf;
        text += crlf;
        text += QStringLiteral("Frequency: ") + beaconInfoFreq(q.value(QStringLiteral("Freq")).toDouble())
            + QStringLiteral("   Mode: ") + field("Mode") + crlf;
        text += QStringLiteral("DXCC: ") + field("DXCC") + QStringLiteral("  Cont.: ") + field("Continent") + crlf;
        text += QStringLiteral("Grid Loc.: ") + field("QRA") + crlf;
        // The info, antenna and power lines appear only when those fields are filled.
        if (!field("Info").isEmpty())
            text += QStringLiteral("Info: ") + field("Info") + crlf;
        if (!field("Ant").isEmpty())
            text += QStringLiteral("Ant: ") + field("Ant") + crlf;
        if (!field("Pwr").isEmpty())
            text += QStringLiteral("Power: ") + field("Pwr") + crlf;
        text += (q.value(QStringLiteral("QRV")).toInt() != 0 ? QStringLiteral("QRV: YES") : QStringLiteral("QRV: NO"))
            + crlf;
        text += crlf;
        text += QStringLiteral("Last Heard.: ") + beaconDateShown(field("Last_Heard")) + crlf;
        text += QStringLiteral("Last Updated.: ") + beaconDateShown(field("Last_Updated")) + crlf;
        return text;
    } catch (const QvError&) {
        // On an error, the text gathered so far follows the Error line.
        return QStringLiteral("Error\r\n") + text;
    }
}

const char* beaconColumnName(int column)
{
    // An unknown column falls back to Freq.
    return column >= 0 && column < kBeaconColumnCount ? kColumns[column] : "Freq";
}

QString beaconQuery(const BeaconFilter& f, QVariantList* binds)
{
    // Only a field of the grid's own columns sorts.
    QString sort = QStringLiteral("Freq");
    // Only a name from kColumns, matched in any case, reaches ORDER BY; anything else sorts on
    // Freq, and Callsign breaks ties.
    for (const char* c : kColumns)
        if (f.sortField.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            sort = QLatin1String(c);
    QString sql = QStringLiteral(
        "SELECT FREQ.ID, Callsign, Freq, DXCC, QRA, Info, Mode, Ant, Pwr, QTF, Continent, Last_Heard, Service, QRV, "
        "Last_Updated, HEARD.B_ID, HEARD.B_Heard, HEARD.B_Date_Heard FROM FREQ "
        "LEFT OUTER JOIN HEARD ON FREQ.ID = HEARD.B_ID "
        "WHERE jet_like(Service, ?) AND jet_like(Continent, ?)");
    // The binds are replaced with one value per placeholder, in order: the service, then the
    // continent with ALL turned into "*".
    binds->clear();
    binds->append(f.service);
    binds->append(f.continent.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0 ? QStringLiteral("*")
                                                                                         : f.continent);
    if (f.activeOnly)
        sql += QStringLiteral(" AND QRV <> 0");
    // The outer join leaves a beacon with no HEARD row with null heard fields, so heard-only keeps
    // just the beacons whose HEARD row is marked heard.
    if (f.heardOnly)
        sql += QStringLiteral(" AND HEARD.B_Heard <> 0");
    sql += QStringLiteral(" ORDER BY ") + Database::quoteIdentifier(sort)
        + (f.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) + QStringLiteral(", Callsign");
    return sql;
}

void markBeaconHeard(Database& db, qint64 id, const QDateTime& when)
{
    // The delete and the insert share one transaction, so this leaves a single HEARD row for the
    // beacon.
    Database::Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM HEARD WHERE B_ID = ?"), {id});
    db.exec(QStringLiteral("INSERT INTO HEARD (B_ID, B_Heard, B_Date_Heard) VALUES (?, ?, ?)"),
            {id, true, when.toString(QStringLiteral("yyyy-MM-dd HH:mm"))});
    t.commit();
}

void removeBeaconHeard(Database& db, qint64 id)
{
    db.exec(QStringLiteral("DELETE FROM HEARD WHERE B_ID = ?"), {id});
}

void setBeaconDate(Database& db, qint64 id, const QString& field, const QDate& day)
{
    // The field name goes straight into the SQL, so only the two date columns are accepted; any
    // other name does nothing.
    if (field != QLatin1String("Last_Heard") && field != QLatin1String("Last_Updated"))
        return;
    db.exec(QStringLiteral("UPDATE FREQ SET ") + field + QStringLiteral(" = ? WHERE ID = ?"), {day, id});
}

void setBeaconQrv(Database& db, qint64 id, bool qrv)
{
    db.exec(QStringLiteral("UPDATE FREQ SET QRV = ? WHERE ID = ?"), {qrv, id});
}

QString beaconClipLine(const QString& freqCell, const QString& callsign, const QString& utcTime,
                       const QString& locator, const QString& info)
{
    QString f = freqCell;
    // The grid's spaced frequency ("14.100 00") is joined back up and read as MHz; text that does
    // not read as a number is kept as it is.
    f.remove(QLatin1Char(' '));
    const std::optional<double> mhz = ReadDecimal(f);
    QString line = (mhz ? beaconInfoFreq(*mhz) : f) + QStringLiteral("  ");
    line += callsign.leftJustified(10);
    line += utcTime + QStringLiteral("z  ");
    if (!locator.trimmed().isEmpty()) {
        line += locator.leftJustified(10);
        // With a locator, the line adds the distance when QRAData finds the locator valid; without
        // one, the info is cut or padded to 31 characters.
        const PathInfo p = QRAData(locator);
        if (p.Valid)
            line += QString::number(p.Km).rightJustified(5) + QStringLiteral(" km (") + QString::number(p.Miles)
                + QStringLiteral(" mls)  ");
    } else {
        line += info.left(31).leftJustified(31);
    }
    return line;
}

} // namespace qv

/*
 * Builds the text of two award lookups from the register files and shows it through the prompter:
 * which bands and modes an IOTA reference was worked on, and which bands a locator square was
 * worked on, with the distance and bearing of one or two locators. Each lookup has a text builder
 * that opens its register read-only and queries it, plus a wrapper that runs the builder inside an
 * ErrorTrap and shows a message only when the text is not empty.
 */
#include "awards/AwardLookups.h"

#include "awards/AwardRegister.h"
#include "callsign/Locator.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "platform/LineEnds.h"
#include "platform/Prompter.h"
#include "settings/ErrorTrap.h"

#include <QSqlQuery>

#include <cmath>

namespace qv {

namespace {
const QChar kDegree(0x00B0);

// Pads the band to five characters after a two-space indent, so a band of 14 gives "     14  MHz -
// ", with the mode and marks appended by the caller.
QString bandText(double band)
{
    return QStringLiteral("  ") + QString::number(band, 'g', 10).rightJustified(5, QLatin1Char(' '))
        + QStringLiteral("  MHz - ");
}

// Pads the bare reference to five characters and puts the dash before its last three, so "EU005"
// and "EU-005" both give "EU-005".
QString dashForm(const QString& ref)
{
    const QString bare = QString(ref).remove(QLatin1Char('-'));
    const QString padded = bare.rightJustified(5, QLatin1Char(' '));
    return padded.left(padded.size() - 3) + QLatin1Char('-') + padded.right(3);
}

// Rounds half away from zero to a whole number, so 12.5 km shows as "13".
QString whole(double v) { return QString::number(std::lround(v)); }
} // namespace

QString iotaCheckAllText(const QString& reference)
{
    // With no IOTA register the repair hint is returned in place of a result, so IOTACheckAll
    // still shows a message.
    const QString path = awardRegisterPath(QStringLiteral("IOTA.MDB"));
    if (path.isEmpty())
        return QStringLiteral("IOTA DATABASE MISSING") + kCrLf
            + QStringLiteral("Replace (menu/file/maintenance/file maintenance/Create New Acillary Set)");
    // The stored references carry no dash, so the input is reduced to the same form before it is
    // matched.
    const QString ref = QString(reference).remove(QLatin1Char('-')).trimmed();
    const QString header = QStringLiteral("IOTA: ") + dashForm(ref) + QLatin1Char(' ');
    auto db = Database::open(path, Database::Mode::ReadOnly);
    // Older and newer lists name the island's column differently.
    const QStringList columns = db->columnNames(QStringLiteral("IOTA"));
    auto has = [&](const char* c) { return columns.contains(QString::fromLatin1(c), Qt::CaseInsensitive); };
    // Falls back to an empty literal so the SELECT keeps six columns and the island text is blank
    // when neither column exists.
    const QString island = has("Island") ? QStringLiteral("IOTA.Island") : has("Name") ? QStringLiteral("IOTA.Name")
                                                                                        : QStringLiteral("''");
    const QString prefix = has("PFX") ? QStringLiteral("IOTA.PFX") : QStringLiteral("''");
    // Joins the worked rows to the list so each row also brings the island and prefix; rows are
    // ordered by band, giving one output line per band and mode.
    QSqlQuery q = db->exec(QStringLiteral("SELECT Worked.Band, Worked.Mode, Worked.Confirmed, Worked.eConfirmed, ")
                               + island + QStringLiteral(", ") + prefix
                               + QStringLiteral(" FROM Worked INNER JOIN IOTA ON jet_like(Worked.Ref, IOTA.Ref)"
                                                " WHERE jet_like(Worked.Ref, ?) ORDER BY Worked.Band"),
                           {ref});
    QString lines;
    QString islandName;
    QString prefixName;
    // The island and prefix are taken from whichever row comes last; every line ends in a bare
    // carriage return.
    while (q.next()) {
        islandName = q.value(4).toString();
        prefixName = q.value(5).toString();
        QString marks;
        if (q.value(2).toInt() != 0)
            marks += QLatin1Char('C');
        if (q.value(3).toInt() != 0)
            marks += QLatin1Char('V');
        lines += bandText(q.value(0).toDouble()) + q.value(1).toString() + QLatin1Char('\t') + marks + kCr;
    }
    if (!lines.isEmpty())
        return header + kCrLf + islandName + kCrLf + prefixName + kCrLf + kCrLf + QStringLiteral("Worked") + kCrLf + kCr
            + lines;
    // With nothing worked, the list alone decides: a reference it knows is reported as not worked,
    // and an unknown one yields empty text so nothing is shown.
    QSqlQuery known = db->exec(QStringLiteral("SELECT IOTA.Ref, ") + island
                                   + QStringLiteral(" FROM IOTA WHERE jet_like(IOTA.Ref, ?)"),
                               {ref});
    if (!known.next())
        return {};
    return header + kCrLf + known.value(1).toString() + kCrLf + QStringLiteral("HAS NOT BEEN WORKED BEFORE");
}

void IOTACheckAll(const QString& reference)
{
    ErrorTrap trap(QStringLiteral("Sub_IOTACheckAll"));
    trap.run([&] {
        const QString text = iotaCheckAllText(reference);
        if (!text.isEmpty())
            Prompter::instance().message(text, QStringLiteral("IOTA DATABASE"));
    });
}

QString LocatorCheckAll(const QString& locator, bool quiet)
{
    const QString path = awardRegisterPath(QStringLiteral("VHF.MDB"));
    // The missing-register text is returned before quiet is tested, so a quiet caller still gets
    // it.
    if (path.isEmpty())
        return QStringLiteral("No VHF Database, no data") + kCrLf;
    if (quiet)
        return {};
    // Only the four-character square is matched, so "jo62qm" is looked up as "JO62".
    const QString square = locator.toUpper().left(4);
    QString lines;
    // Only the database work is trapped; if it fails, lines stays empty and the not-worked text is
    // returned.
    ErrorTrap trap(QStringLiteral("Sub_LocatorCheckAll"));
    trap.run([&] {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        // The register keeps the square as Locator or, in its newer layout, as Square.
        const QString column = db->columnNames(QStringLiteral("Worked")).contains(QStringLiteral("Locator"),
                                                                                   Qt::CaseInsensitive)
            ? QStringLiteral("Locator")
            : QStringLiteral("Square");
        QSqlQuery q = db->exec(QStringLiteral("SELECT Callsign, Band, Confirmed FROM Worked WHERE jet_like(") + column
                                   + QStringLiteral(", ?) ORDER BY Band"),
                               {square});
        while (q.next()) {
            const QString band = QString::number(q.value(1).toDouble(), 'g', 10);
            // A confirmed band is marked "(confirmed)"; each band goes on its own line.
            lines += q.value(2).toInt() != 0 ? band + QStringLiteral("MHz (confirmed)") + kCr
                                             : band + QStringLiteral(" MHz") + kCr;
        }
    });
    if (lines.isEmpty())
        return square + QStringLiteral(" NOT BEEN WORKED ON ANY BAND") + kCrLf;
    return QStringLiteral("WORKED ") + square + kCrLf + lines;
}

QString findMultiLocatorText(const QString& text)
{
    const LocatorPair pair = FindTwoLocators(text);
    // Neither locator found means nothing to show, which FindMultiLocator reads as no message.
    if (pair.First.isEmpty() && pair.Second.isEmpty())
        return {};
    const StationPosition& st = stationPosition();
    // With two locators, the second is measured from the station, then the first is measured from
    // the second's position, giving both distances in one message.
    if (!pair.First.isEmpty() && !pair.Second.isEmpty()) {
        const PathInfo fromStation = GetPathFromLocator(pair.Second, st.StationLatitude, st.StationLongitude);
        const auto [lat, lon] = LocatorToLatLong(LocatorUpper(pair.Second.trimmed()));
        const PathInfo between = GetPathFromLocator(pair.First, lat, lon);
        return QStringLiteral("QRB ") + pair.Second + QStringLiteral(": ") + whole(fromStation.Km)
            + QStringLiteral(" km  QTF: ") + whole(fromStation.Bearing) + kDegree + kCrLf + kCrLf + QStringLiteral("QRB ")
            + pair.Second.trimmed() + QStringLiteral("<>") + pair.First + QStringLiteral(": ") + whole(between.Km)
            + QStringLiteral(" km");
    }
    // With one locator, whichever slot holds it is used and its worked bands are placed above its
    // distance and bearing.
    const QString loc = pair.First.isEmpty() ? pair.Second : pair.First;
    const PathInfo path = GetPathFromLocator(loc, st.StationLatitude, st.StationLongitude);
    return LocatorCheckAll(loc, false) + kCrLf + QStringLiteral("QRB ") + loc + QStringLiteral(": ") + whole(path.Km)
        + QStringLiteral(" km  QTF: ") + whole(path.Bearing) + kDegree;
}

void FindMultiLocator(const QString& text)
{
    ErrorTrap trap(QStringLiteral("Sub_FindMultiLocator"));
    trap.run([&] {
        const QString message = findMultiLocatorText(text);
        if (!message.isEmpty())
            Prompter::instance().message(message);
    });
}

} // namespace qv

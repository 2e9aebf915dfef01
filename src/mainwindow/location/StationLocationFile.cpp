/*
 * Names, reads, checks and writes the station-location file of a log table and turns it into the
 * log-entry window's fields. Reading goes from readStationLocation, which decodes the bytes with
 * fromCp1252 and joins the lines with CR LF, to parseStationLocation, which splits on "|" for the
 * older layout and on "^" otherwise. Writing checks stationLocationFault first, replaces the whole
 * file, and keeps the QSL Desk key only in the secret store under a name made from the file name.
 * CheckSL ties these together and sets aside a file it cannot read.
 */
#include "mainwindow/location/StationLocationFile.h"

#include "callsign/Locator.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "settings/Cp1252.h"
#include "settings/ErrorLog.h"
#include "settings/SafeFile.h"
#include "settings/UserConfig.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qv {

QString stationLocationFileName(const QString& logDatabaseName, const QString& logTable)
{
    // Names of only blanks give an empty result, which stationLocationPath passes on as no file.
    if (logDatabaseName.trimmed().isEmpty() || logTable.trimmed().isEmpty())
        return {};
    QString db = logDatabaseName;
    // Unanchored, so ".LOG" is removed anywhere in the name: "Main.log" with table "DX" gives
    // "Main_DX" before safeFileName.
    db.remove(QRegularExpression(QStringLiteral("\\.LOG"), QRegularExpression::CaseInsensitiveOption));
    return ProgramFolder::safeFileName(db + QLatin1Char('_') + logTable) + QStringLiteral(".slf");
}

QString stationLocationPath(const QString& logDatabaseName, const QString& logTable)
{
    const QString name = stationLocationFileName(logDatabaseName, logTable);
    if (name.isEmpty())
        return {};
    return ProgramFolder::path(QStringLiteral("Logs/") + name);
}

bool parseStationLocation(const QString& text, StationLocationValues* out, QString* why)
{
    // why must point somewhere: every false return writes it.
    if (text.isEmpty()) {
        *why = QStringLiteral("the file is empty");
        return false;
    }
    // The file is text the writer made: control bytes mean it was damaged (a
    // crash, a disk fault, another program), and its values cannot be trusted.
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QLatin1Char('\t')) {
            *why = QStringLiteral("the file holds control bytes, not a station location");
            return false;
        }
    QStringList pieces = text.split(QLatin1Char('|'));
    // Three or more pieces on "|" means the older layout. A new-layout line such as "|A^B^" gives
    // only two pieces, as no stored value may hold "|".
    out->olderLayout = pieces.size() >= 3;
    if (!out->olderLayout)
        pieces = text.split(QLatin1Char('^'));
    // Each value is followed by its separator: what follows the last is no value.
    const int values = int(pieces.size()) - 1;
    for (int i = 0; i < values && i < StationLocationValues::Count; ++i) {
        QString v = pieces.at(i);
        // Removes the new layout's leading "|" from the first value and the line ends added while
        // reading.
        v.remove(QLatin1Char('|'));
        v.remove(QLatin1Char('\r'));
        v.remove(QLatin1Char('\n'));
        out->values[size_t(i)] = v;
    }
    static const QRegularExpression callsign(QStringLiteral("^[A-Za-z0-9/]*$"));
    // Letters, digits and "/" only; an empty callsign passes. On failure *out is reset,
    // olderLayout included.
    if (!callsign.match(out->values[slf::Callsign].trimmed()).hasMatch()) {
        *why = QStringLiteral("\"") + out->values[slf::Callsign].trimmed() + QStringLiteral("\" is no callsign");
        *out = StationLocationValues();
        return false;
    }
    QString& locator = out->values[slf::Locator];
    // An invalid locator is emptied but the parse goes on.
    if (CheckValidLocator(locator).isEmpty())
        locator.clear();
    // More than twenty values is checked last, so *out still holds the first twenty, with the
    // locator checked, when false is returned.
    if (values > StationLocationValues::Count) {
        *why = QStringLiteral("the file holds %1 values, more than %2").arg(values).arg(StationLocationValues::Count);
        return false;
    }
    return true;
}

bool readStationLocation(const QString& path, StationLocationValues* out, QString* why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = f.errorString();
        return false;
    }
    // The lines joined, each followed by CR LF, as the file was always read.
    QStringList lines = fromCp1252(withoutByteOrderMark(f.readAll())).split(QLatin1Char('\n'));
    // A final newline would leave an empty last line; dropping it avoids an extra CR LF.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString text;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        text += line + QStringLiteral("\r\n");
    }
    return parseStationLocation(text, out, why);
}

QString stationLocationLine(const StationLocationValues& v)
{
    // The leading "|" plus a "^" after every value makes a written file always parse as the new
    // layout.
    QString line = QStringLiteral("|");
    for (int i = 0; i < StationLocationValues::Count; ++i) {
        QString value = v.values[size_t(i)];
        if (i == slf::Callsign || i == slf::LoTWName)
            value = value.trimmed();
        // The key never goes into the file; writeStationLocation puts it in the secret store.
        if (i == slf::QslDeskKey)
            value.clear();
        line += value + QLatin1Char('^');
    }
    return line;
}

QString stationLocationFault(const StationLocationValues& v)
{
    for (int i = 0; i < StationLocationValues::Count; ++i) {
        const QString& value = v.values[size_t(i)];
        if (value.contains(QLatin1Char('|')) || value.contains(QLatin1Char('^')))
            return QStringLiteral("\"") + value + QStringLiteral("\": the characters | and ^ can not be kept in a Station Location");
    }
    return {};
}

QString stationQslDeskSecret(const QString& fileName) { return QStringLiteral("QSLDeskKey/") + fileName; }

bool writeStationLocation(const QString& path, const StationLocationValues& v, QString* why)
{
    const QString fault = stationLocationFault(v);
    if (!fault.isEmpty()) {
        *why = fault;
        return false;
    }
    FileFailure failure;
    // The file is replaced before the key is stored, so a refused key returns false after the new
    // file is already in place.
    if (!writeFileReplacing(path, toCp1252(stationLocationLine(v)), &failure)) {
        *why = failure.description;
        return false;
    }
    const QString secret = stationQslDeskSecret(QFileInfo(path).fileName());
    const QString key = v.values[slf::QslDeskKey].trimmed();
    // An empty key removes the stored entry, so CheckSL's fallback cannot bring back a cleared
    // key.
    const bool kept = key.isEmpty() ? SecretStore::instance().remove(secret) : SecretStore::instance().set(secret, key);
    if (!kept) {
        *why = QStringLiteral("the QSL Desk key was not kept: the ") + SecretStore::instance().kind()
            + QStringLiteral(" secret store refused it");
        return false;
    }
    return true;
}

// The database argument is not used; the path is built from the user configuration's
// LogDatabaseName.
StationLocationFields CheckSL(const QString&, const QString& logTable)
{
    StationLocationFields r;
    const QString path = stationLocationPath(userConfig().LogDatabaseName, logTable);
    // With no file, every field, FileName included, is left empty.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return r;
    r.FileName = QFileInfo(path).fileName();
    StationLocationValues v;
    QString why;
    if (!readStationLocation(path, &v, &why)) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("Func_CheckSL"), 75, why);
        // A failed read of a zero-size file is not set aside; it falls through with empty values
        // and the key is looked up in the secret store.
        if (QFileInfo(path).size() > 0) {
            // A damaged file is set aside, so that the next save writes a sound
            // one and the damaged one is still there to look at; the log is
            // used with the operator's own details meanwhile.
            const QString aside = path + QStringLiteral(".unreadable-")
                + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
            const bool moved = QFile::rename(path, aside);
            Prompter::instance().message(
                QStringLiteral("The station location file ") + QDir::toNativeSeparators(path)
                    + QStringLiteral(" cannot be read: ") + why + QStringLiteral(".\r\n")
                    + (moved ? QStringLiteral("It was set aside as ") + QDir::toNativeSeparators(aside)
                                   + QStringLiteral("; the log is used with your own station details until you save "
                                                    "its Station Location again.")
                             : QStringLiteral("It could not be set aside; the log is used with your own station details.")),
                QStringLiteral("Station Location"), QMessageBox::Ok, QMessageBox::Warning);
            // Returns fields with no FileName, so no secret-store key is looked up for a damaged
            // file.
            return {};
        }
    }
    r.StationCallsign = v.values[slf::Callsign];
    r.OperatorName = v.values[slf::Name];
    r.Locator = v.values[slf::Locator];
    r.IOTA = v.values[slf::Iota];
    // The older layout's fields 13 and 19 are not taken.
    if (!v.olderLayout) {
        r.LoTWLocation = v.values[slf::LoTWName];
        r.QslDeskKey = v.values[slf::QslDeskKey];
    }
    // A key read from the file is used first; otherwise the secret-store entry named after this
    // file.
    if (r.QslDeskKey.isEmpty())
        r.QslDeskKey = SecretStore::instance().value(stationQslDeskSecret(r.FileName));
    return r;
}

} // namespace qv

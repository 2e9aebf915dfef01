/*
 * Award window commands that run without the window: writing the ADIF file for the DXCC online
 * application, one-time corrections of the DXCC and WAE registers, and the checks and messages of
 * the award grids' cells. The cell checks take the typed text and the old value and return what to
 * store, falling back to the old value when the text does not fit. The register updates run their
 * SQL inside an ErrorTrap, so a failing statement ends the update without raising.
 */
#include "awards/AwardCommands.h"

#include "awards/AwardRegister.h"
#include "convert/AdifField.h"
#include "convert/BandPlans.h"
#include "convert/ModeConversions.h"
#include "entry/BoundRecord.h"
#include "entry/EntryContext.h"
#include "mainwindow/StartupTexts.h"
#include "platform/ProgramFolder.h"
#include "platform/db/JetErrors.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Say.h"
#include "platform/db/JetFunctions.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"
#include "settings/UserConfigValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace qv {

namespace {
// ADIF files use CR LF after every header line and after every record.
const QByteArray kAdifLineEnd("\r\n");
} // namespace

// The path's folder is created first. QSaveFile writes to a temporary file and replaces the target
// only on commit, so a failed write leaves any earlier file in place.
OlaExport writeDxccOla(const QString& path, const QVector<WorkedSlot>& slots, const QDate& today)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw QvError(75, QStringLiteral("Path/File access error"));
    const QString version = startup::programVersion(false);
    // The callsign of the open log comes first; the operator's callsign is used when the log has
    // none, and with neither the CALL header lines are left out.
    QString call = logContext().StationCallsign;
    if (call.isEmpty())
        call = userConfig().identity.OperatorCallsign;
    QStringList head;
    // The RECORDS line counts every slot passed in, including slots whose fields are all null.
    head << QStringLiteral("EXPORTED ADIF LOG FOR DXCC ONLINE APPLICATION ") + QLocale().toString(today, QLocale::ShortFormat)
         << QStringLiteral("<PROGRAMID:8>QUORVANE")
         << QStringLiteral("<PROGRAMVERSION:%1>%2").arg(version.size()).arg(version)
         << QStringLiteral("Quorvane amateur radio logger %1  version %2")
                .arg(startupValues().CurrentYear.isEmpty() ? QString::number(today.year()) : startupValues().CurrentYear,
                     startup::programVersion(true))
         << QStringLiteral("File: DXCC_OLA.ADI") << QString() << QStringLiteral("RECORDS: %1").arg(slots.size()) << QString();
    if (!call.isEmpty())
        head << QStringLiteral("CALL ") + call << QString();
    head << QStringLiteral("<EOH>") << QString();
    QByteArray out;
    for (const QString& l : head)
        out += l.toUtf8() + kAdifLineEnd;
    OlaExport e;
    // Each slot becomes one line of tab-separated ADIF fields ending in EOR and a blank line. A
    // null field is left out, so a slot with only a callsign still gives a record.
    for (const WorkedSlot& s : slots) {
        // Only an explicit zero counts: a null Confirmed is neither confirmed nor counted. Two
        // slots with Confirmed 0 and one with 1 give notCardConfirmed 2.
        if (!s.Confirmed.isNull() && s.Confirmed.toInt() == 0)
            ++e.notCardConfirmed;
        QString line;
        const auto field = [&](const char* name, const QString& value) {
            line += BuildADIFField(QString::fromLatin1(name), QString(), value) + QLatin1Char('\t');
        };
        if (!s.Callsign.isNull())
            field("CALL", s.Callsign.toString());
        // A date the Jet date parser cannot read is dropped silently rather than written wrong.
        if (!s.Date.isNull())
            if (auto d = jet::parseDate(s.Date, false))
                field("QSO_DATE", FormatADIFDate(d->date()));
        if (!s.Band.isNull())
            field("BAND", GetADIFBand(s.Band.toDouble()));
        if (!s.Mode.isNull()) {
            const ADIFModeInfo m = GetADIFMode(s.Mode.toString().trimmed());
            // A mode with no ADIF name gives neither MODE nor SUBMODE; SUBMODE is only written
            // after a MODE.
            if (!m.AdifMode.isEmpty()) {
                field("MODE", m.AdifMode);
                if (!m.AdifSubMode.isEmpty())
                    field("SUBMODE", m.AdifSubMode);
            }
        }
        if (!s.Code.isNull())
            field("DXCC", s.Code.toString());
        out += line.toUtf8() + "<EOR>" + kAdifLineEnd + kAdifLineEnd;
        // written counts every slot, even one whose line holds no fields.
        ++e.written;
    }
    f.write(out);
    // The file reaches the path only here; a commit failure raises the same error as a failed
    // open.
    if (!f.commit())
        throw QvError(75, QStringLiteral("Path/File access error"));
    return e;
}

QString olaExportMessage(const OlaExport& e, const QString& path)
{
    const QString file = QStringLiteral("File: ") + QDir::toNativeSeparators(path);
    // The warning line is added only when at least one exported slot had Confirmed 0.
    if (e.notCardConfirmed == 0)
        return QStringLiteral("Exported:  DXCC QSO LIST ADIF QSO# %1\r\n").arg(e.written) + file;
    return QStringLiteral("Some of the QSO in the filer were NOT QSL CONFIRMED - DID YOU FILTER YOUR FILE CORRECTLY?\r\n"
                          "Exported:  DXCC QSO LIST ADIF QSO# %1  + NOT QSL confimed = %2\r\n")
               .arg(e.written)
               .arg(e.notCardConfirmed)
        + file;
}

// The DXCC list is replaced only when the table is missing or still holds a row whose Prefix
// matches FT2Z; otherwise the call returns false without a message.
bool UpdateNewDXCC()
{
    const QString path = awardRegisterPath(QStringLiteral("DXCC.MDB"));
    // The template is looked up without regard to case in the program folder.
    const QString tpl = ProgramFolder::findCaseInsensitive(ProgramFolder::root(), QStringLiteral("TPL/DXCC.tpl"));
    QString text;
    ErrorTrap trap(QStringLiteral("Sub_UpdateNewDXCC"));
    bool replaced = false;
    if (path.isEmpty())
        text = QStringLiteral("DXCC.MDB file not found ERROR: ");
    else if (!QFileInfo(tpl).isFile())
        text = QStringLiteral("DXCC.tpl file not found");
    else {
        // run returns false when the lambda raised; the trap then holds the error number and
        // description.
        const bool ok = trap.run([&] {
            auto db = Database::open(path);
            if (db->tableExists(QStringLiteral("DXCC"))
                && !db->scalar(QStringLiteral("SELECT 1 FROM DXCC WHERE jet_like(Prefix, 'FT2Z') LIMIT 1")).isValid())
                return;
            db->attach(tpl, QStringLiteral("tpl"));
            {
                // The drop and the copy share one transaction; if the copy fails before commit,
                // the old DXCC table is kept.
                Database::Transaction t(*db);
                if (db->tableExists(QStringLiteral("DXCC")))
                    db->exec(QStringLiteral("DROP TABLE DXCC"));
                // The new table is a copy of the template's DXCC table, sorted by Country.
                db->exec(QStringLiteral("CREATE TABLE DXCC AS SELECT * FROM tpl.DXCC ORDER BY Country"));
                t.commit();
            }
            db->detach(QStringLiteral("tpl"));
            replaced = true;
            say(QStringLiteral("DXCC Update Completed"));
        });
        if (ok)
            return replaced;
    }
    // A damaged file is the window's to tell, with where the repair is.
    if (trap.failed() && int(trap.errorNumber()) == JetError::UnrecognizedFormat)
        return false;
    // The missing-file texts end with the trap's number and description, which the trap only fills
    // in when it ran and failed.
    if (trap.failed() || !text.isEmpty())
        say(text + QString::number(int(trap.errorNumber())) + QLatin1Char(' ') + trap.errorDescription());
    return false;
}

void UpdateWAEData()
{
    const QString path = awardRegisterPath(QStringLiteral("WAE.MDB"));
    if (path.isEmpty())
        return;
    ErrorTrap trap(QStringLiteral("frmWAE_Sub_updateWAEData"));
    // Both deletions and the insert run in one transaction, so either all of them stay or none
    // does. Running it again deletes nothing and inserts nothing once the row with Code 167 is
    // present.
    trap.run([&] {
        auto db = Database::open(path);
        Database::Transaction t(*db);
        db->exec(QStringLiteral("DELETE FROM WAE WHERE Code = 283"));
        db->exec(QStringLiteral("DELETE FROM Worked WHERE Code = 283"));
        if (!db->scalar(QStringLiteral("SELECT 1 FROM WAE WHERE Code = 167")).isValid())
            db->exec(QStringLiteral("INSERT INTO WAE (Country, Prefix, Status, Code) VALUES (?, ?, ?, ?)"),
                     {QStringLiteral("Market Reef"), QStringLiteral("OJ0"), QStringLiteral("WAE"), 167});
        t.commit();
    });
}

// The renames run without a transaction, each statement on its own; a second run finds no old
// names and changes nothing.
void DoUpdates()
{
    const QString path = awardRegisterPath(QStringLiteral("WAE.MDB"));
    if (path.isEmpty())
        return;
    ErrorTrap trap(QStringLiteral("frmWAE_Sub_DoUpdates"));
    trap.run([&] {
        auto db = Database::open(path);
        for (const char* table : {"WAE", "Worked"}) {
            const QString sql = QStringLiteral("UPDATE %1 SET Country = ? WHERE Country = ?").arg(QLatin1String(table));
            db->exec(sql, {QStringLiteral("Tromelin I"), QStringLiteral("Tromelin Is")});
            db->exec(sql, {QStringLiteral("San Felix & San Ambrosio Is"), QStringLiteral("San Felix")});
        }
        for (const char* table : {"WAE", "Worked"}) {
            // Only this renumbering is allowed to fail without ending the update; a failed rename
            // ends the whole run inside the trap.
            try {
                db->exec(QStringLiteral("UPDATE %1 SET Code = 334 WHERE Code = 433").arg(QLatin1String(table)));
            } catch (const QvError&) {
                // The code fix is a courtesy; a register without it still opens.
            }
        }
    });
}

namespace {
// A comma counts as the decimal point, so "14,074" is numeric as well as "14.074".
bool numeric(const QString& t)
{
    bool ok = false;
    QString s = t.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    s.toDouble(&ok);
    return ok;
}

// Lower-cases the text and upper-cases each letter that opens a word. A word opens only after
// whitespace, so "NORTH o'neil" becomes "North O'neil".
QString properCase(const QString& text)
{
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return out;
}
} // namespace

// Position 0 is the name (proper case, at most 30 characters) and position 1 the prefix (upper
// case, at most 5). Empty text keeps the old value in both.
QVariant checkListCell(const AwardWindowKind& kind, int position, const QString& text, const QVariant& old)
{
    switch (position) {
    case 0:
        return text.isEmpty() ? old : QVariant(properCase(text).left(30));
    case 1:
        return text.isEmpty() ? old : QVariant(text.toUpper().left(5));
    case 2:
        // Status takes only the kind's edit status or DELETED, compared without regard to case and
        // stored in upper case; any other text keeps the old value.
        if (text.compare(kind.editStatus, Qt::CaseInsensitive) != 0
            && text.compare(QStringLiteral("DELETED"), Qt::CaseInsensitive) != 0)
            return old;
        return text.toUpper();
    case 3:
    case 4:
        return numeric(text) ? QVariant(text.trimmed().toLongLong()) : old;
    default:
        return text;
    }
}

// Columns follow WorkedSlot: country, callsign, date, band, mode, the two confirmations and the
// code.
QVariant checkWorkedCell(int column, const QString& text, const QVariant& old)
{
    switch (column) {
    case 0:
        return text.isEmpty() ? old : QVariant(text.left(30));
    case 1:
        return text.isEmpty() ? old : QVariant(text.toUpper().left(15));
    case 2: {
        const QDate d = workedCellDate(text);
        return d.isValid() ? QVariant(d) : old;
    }
    case 3: {
        if (!numeric(text))
            return old;
        // The band is stored as a double after the decimal comma is turned into a point, so
        // "7,074" is stored as 7.074.
        QString s = text.trimmed();
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        return s.toDouble();
    }
    case 4:
        return text;
    case 5:
    case 6:
        // Anything but "Yes" stores false here, not the old value, so empty text clears the
        // confirmation.
        return text.trimmed().compare(QStringLiteral("Yes"), Qt::CaseInsensitive) == 0;
    case 7:
        // Unlike the other checks, a code that is not a number stores 0 instead of the old value.
        return numeric(text) ? QVariant(text.trimmed().toLongLong()) : QVariant(0);
    default:
        return text;
    }
}

QDate workedCellDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The entry window's date form is tried first with the C locale, so month names are read in
    // English whatever the system language is.
    const QString entryForm = qtDateFormat(userConfig().options.LogDateFormat);
    if (!entryForm.isEmpty()) {
        const QDate d = QLocale::c().toDate(t, entryForm);
        if (d.isValid())
            return userconfig::twoDigitYearWindow(d, entryForm);
    }
    // Anything the entry form did not read goes to the general date reader; its result is invalid
    // when that also fails.
    return userconfig::toDate(t).date();
}

QString workedDateRefusal(const QString& text)
{
    const QDate example(2026, 12, 15);
    const QString entryForm = qtDateFormat(userConfig().options.LogDateFormat);
    // The example date is shown in the entry window's form, or in "d MMM yyyy" when no form is
    // set, so the hint matches what the first attempt in workedCellDate reads.
    const QString shown = entryForm.isEmpty() ? QLocale::c().toString(example, QStringLiteral("d MMM yyyy"))
                                              : QLocale::c().toString(example, entryForm);
    return QStringLiteral("\"") + text.trimmed() + QStringLiteral("\" is not a date: the date stays as it was.\r\n"
                                                                  "Type it as ")
        + shown + QStringLiteral(", 15/12/2026 or 2026-12-15 (day before month).");
}

QString deleteSlotQuestion(const QString& callsign)
{
    return QStringLiteral("You are about to delete  ") + callsign
        + QStringLiteral("  from the database\rThis QSO will NOT be deleted from the LOG");
}

QString gridErrorMessage(int code, bool entityList, bool* clearCell)
{
    *clearCell = false;
    switch (code) {
    case 6159: return QStringLiteral("Error 6159 Multiple deletion NOT allowed");
    // AwardGridModel::setData reports field-too-small, conversion and data-type-mismatch errors
    // under this number.
    case 6147:
        *clearCell = true;
        return entityList ? QStringLiteral("Data too long for field or wrong data type or wrong data type")
                          : QStringLiteral("Data too long for field or wrong data type ");
    default: return QString();
    }
}

} // namespace qv

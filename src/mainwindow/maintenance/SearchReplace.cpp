/*
 * Decides, field by field, which stored values a search matches and what each becomes, then writes
 * the replacements into the log table. matches and replaced compare Band and Code as
 * float-precision numbers and Date as a day. QSLIn, QSLOut, Remarks and User match on substrings;
 * other fields use jet::like patterns as given. writeReplacements reads the affected QSOs first,
 * writes the accepted values in one transaction (skipping those replaced rejects or the bulk-edit
 * rule refuses), then passes the earlier copies to tellQsosEdited.
 */
#include "mainwindow/maintenance/SearchReplace.h"

#include "logdb/QsoRemoval.h"
#include "logdb/StoredQso.h"
#include "logdb/StoredSpelling.h"
#include "mainwindow/notes/NotePadStore.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/SqliteStatement.h"

#include <QDate>
#include <QLocale>

namespace qv::searchreplace {

bool isField(const QString& field, const char* name)
{
    return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

namespace {
bool latinZeroCase(const QString& field, const QString& search, const QString& replacement)
{
    // Only a Callsign search for the single LatinZero character with "0" as the replacement
    // counts.
    return isField(field, "Callsign") && search == QString(QChar(LatinZero)) && replacement == QLatin1String("0");
}

QString replaceAll(QString value, const QString& search, const QString& replacement)
{
    // An empty search fills an empty value with the replacement and leaves any other value as it
    // is, in step with matches, where an empty search matches only empty text.
    if (search.isEmpty())
        return value.isEmpty() ? replacement : value;
    return value.replace(search, replacement, Qt::CaseInsensitive);
}
} // namespace

// Case-insensitive lookup; a field not listed, such as Band, gives 0.
int CheckFieldLength(const QString& field)
{
    struct Limit {
        const char* field;
        int length;
    } limits[] = {{"Callsign", 15}, {"QSLIN", 15},    {"QSLOUT", 15}, {"STime", 4}, {"ETime", 4}, {"Pwr", 4},
                  {"Mode", 10},     {"ReportOut", 9}, {"ReportIn", 9}, {"Remarks", 64}, {"Prop", 5}, {"USER", 30}};
    for (const Limit& l : limits)
        if (isField(field, l.field))
            return l.length;
    return 0;
}

std::optional<double> number(const QString& text)
{
    QString t = text.trimmed();
    // A decimal comma is read as a point, so "14,070" gives 14.07.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<QDate> date(const QString& text)
{
    const QDate d = parseNoteDay(text);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

bool oneQsoOnly(const QString& field, const QString& search, const QString& replacement)
{
    // True for a Callsign replace with a search that is not empty and is not the LatinZero case.
    return isField(field, "Callsign") && !latinZeroCase(field, search, replacement) && !search.isEmpty();
}

bool matches(const QString& field, const QString& search, const QString& replacement, const QVariant& value)
{
    // A null value is handled as empty text.
    const QString text = value.isNull() ? QString() : value.toString();
    if (search.isEmpty())
        return text.isEmpty();
    if (search == QLatin1String("*"))
        return true;
    if (latinZeroCase(field, search, replacement))
        return text.contains(QChar(LatinZero));
    if (isField(field, "Band") || isField(field, "Code")) {
        const auto wanted = number(search);
        // Both texts must parse as numbers: "14.07" matches a stored 14.0699996 because both round
        // to the same float.
        const auto have = number(text);
        // Stored as a float32: compared in that precision.
        return wanted && have && float(*wanted) == float(*have);
    }
    if (isField(field, "Date")) {
        const auto wanted = date(search);
        // Only the first ten characters of the stored text are read as an ISO date, so any time
        // part is ignored.
        return wanted && QDate::fromString(text.left(10), Qt::ISODate) == *wanted;
    }
    if (isField(field, "QSLIn") || isField(field, "QSLOut") || isField(field, "Remarks") || isField(field, "User"))
        return jet::like(text, QStringLiteral("*") + search + QStringLiteral("*"));
    return jet::like(text, search);
}

std::optional<QVariant> replaced(const QString& field, const QString& search, const QString& replacement,
                                 const QVariant& value)
{
    const QString text = value.isNull() ? QString() : value.toString();
    // A callsign is stored as the log's rule has it: upper case.
    if (latinZeroCase(field, search, replacement))
        return QVariant(RuleCallsign(QString(text).replace(QChar(LatinZero), QLatin1Char('0'))));
    // Apart from the LatinZero case, a callsign becomes the whole replacement.
    if (isField(field, "Callsign"))
        return QVariant(RuleCallsign(replacement));
    // A "*" search on these fields falls through to the end and sets the whole replacement.
    if (search != QLatin1String("*") && (isField(field, "Remarks") || isField(field, "User")))
        return QVariant(replaceAll(text, search, replacement));
    if (search != QLatin1String("*") && (isField(field, "QSLIn") || isField(field, "QSLOut"))) {
        const QString result = replaceAll(text, search, replacement);
        // A QSL value longer than 12 characters is rejected, and writeReplacements skips that QSO.
        if (result.size() > 12)
            return std::nullopt;
        return QVariant(result);
    }
    if (isField(field, "Band") || isField(field, "Code")) {
        const auto v = number(replacement);
        // Rounding to float before storing keeps the written value equal under the float
        // comparison in matches.
        return v ? std::optional<QVariant>(QVariant(double(float(*v)))) : std::nullopt;
    }
    if (isField(field, "Date")) {
        const auto d = date(replacement);
        return d ? std::optional<QVariant>(QVariant(d->toString(Qt::ISODate))) : std::nullopt;
    }
    // Any other field takes the replacement whole.
    return QVariant(replacement);
}

Written writeReplacements(Database& db, const QString& storedTable, const Database::Column& target,
                          const QString& search, const QString& replacement, const QList<Found>& found)
{
    const QString table = Database::quoteIdentifier(storedTable);
    const QString update = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
        + Database::quoteIdentifier(target.name) + QStringLiteral(" = ? WHERE QSONo = ?");
    Written w;
    // The QSOs as they stand, for the registers' follow-up once written.
    QList<qint64> rowids;
    for (const Found& f : found)
        rowids << f.qsoNo.toLongLong();
    // The copies are read before the transaction, so they hold the values before this run.
    const QList<RemovedQso> before = readQsos(db, storedTable, rowids);
    Database::Transaction t(db);
    // Each statement prepared once for the whole run.
    BulkEditCheck rule(db, table);
    SqliteStatement write(db.handle(), update);
    for (const Found& f : found) {
        const auto value = replaced(target.name, search, replacement, f.value);
        // A value replaced rejects is skipped silently and is not added to refused.
        if (!value)
            continue;
        // A call and a mode go in as every door stores them (upper case, the
        // mode in the operator's list's spelling).
        const QVariant stored = Database::storageValue(target, StoredColumnValue(target.name, *value));
        if (const QString refused = rule.refusal(f.qsoNo, target.name, stored); !refused.isEmpty()) {
            w.refused << refused;
            continue;
        }
        // reset lets the one prepared statement run again with new bindings.
        write.reset();
        write.bind({stored, f.qsoNo});
        write.step();
        // Records each written grid row with the value as it was stored.
        w.rows.push_back({f.row, stored});
    }
    t.commit();
    // Runs after the commit, with the copies read earlier.
    tellQsosEdited(db, storedTable, before);
    return w;
}

QString writtenText(const Written& w, bool everyOne)
{
    // With no refusals, "DONE" is returned only when everyOne is set; otherwise the text is empty.
    if (w.refused.isEmpty())
        return everyOne ? QStringLiteral("DONE") : QString();
    return BulkEditRefusedText(int(w.rows.size()), w.refused);
}

} // namespace qv::searchreplace

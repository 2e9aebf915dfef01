/*
 * Checks one edited UserCallsigns cell and decides what is stored. checkExceptionCell trims the
 * typed text and picks a rule by field name. It builds its answer with restored, which keeps the
 * old value, or stores, which carries the new one. The date fields use exceptionCellDate, which
 * tries date-and-time forms before date-only forms. A field without a rule stores the text as
 * typed, untrimmed.
 */
#include "callsign/release/ExceptionCellRules.h"

#include <QDateTime>
#include <QStringList>

namespace qv {

namespace {

bool is(const QString& field, const char* name)
{
    // Whole-name match without regard to case; "px" matches "PX" but "PX2" does not.
    return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

ExceptionCellEdit restored()
{
    ExceptionCellEdit e;
    e.restore = true;
    return e;
}

ExceptionCellEdit stores(const QVariant& v)
{
    ExceptionCellEdit e;
    e.value = v;
    return e;
}

// "Proper case": the first letter of each word upper case, the rest lower.
QString capitalInitials(const QString& text)
{
    // Everything is lowered first, so "UNITED STATES" becomes "United States". A word starts after
    // whitespace or '-', so "guinea-bissau" gives "Guinea-Bissau", while after an apostrophe the
    // letter stays lower ("d'ivoire" gives "D'ivoire").
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (c.isLetter()) {
            if (start)
                c = c.toUpper();
            start = false;
        } else {
            start = c.isSpace() || c == QLatin1Char('-');
        }
    }
    return out;
}

} // namespace

QVariant exceptionCellDate(const QString& typed)
{
    const QString s = typed.trimmed();
    // Date-and-time forms come first; a date alone fails them and falls through to the date-only
    // forms, e.g. "31/01/2024" is stored "2024-01-31".
    for (const char* form : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm"}) {
        const QDateTime t = QDateTime::fromString(s, QLatin1String(form));
        if (t.isValid())
            return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // A day alone is stored as the shipped records store theirs.
    for (const char* form : {"yyyy-MM-dd", "dd/MM/yyyy"}) {
        const QDate d = QDate::fromString(s, QLatin1String(form));
        if (d.isValid())
            return d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return {};
}

ExceptionCellEdit checkExceptionCell(const QString& field, const QString& typed)
{
    const QString t = typed.trimmed();
    if (is(field, "PX")) {
        const QString px = t.toUpper();
        // The 15-character limit is checked after trimming; the stored value and the PLen derived
        // from it use the same length.
        if (px.isEmpty() || px.size() > 15)
            return restored();
        ExceptionCellEdit e = stores(px);
        e.setsLength = true;
        return e;
    }
    if (is(field, "Date") || is(field, "DelDate")) {
        const QVariant d = exceptionCellDate(t);
        return d.isValid() ? stores(d) : restored();
    }
    if (is(field, "Country"))
        return stores(capitalInitials(t));
    if (is(field, "Continent")) {
        static const QStringList continents = {"EU", "AF", "AS", "NA", "SA", "OC", "AN"};
        // The continent passes in any case but is stored with the letters exactly as typed, e.g.
        // "eu" stays "eu".
        return continents.contains(t, Qt::CaseInsensitive) ? stores(t) : restored();
    }
    if (is(field, "Status")) {
        static const QStringList words = {"DXCC", "NOT VALID", "DELETED"};
        const QString s = t.toUpper();
        return words.contains(s) ? stores(s) : restored();
    }
    if (is(field, "Position"))
        return (t.size() == 4 || t.size() == 6) ? stores(t) : restored();
    if (is(field, "PLen"))
        return restored();
    if (is(field, "Code") || is(field, "TimeOffset")) {
        bool ok = false;
        // Code is parsed as a double and truncated, so "12.7" stores 12; TimeOffset keeps the
        // fraction, e.g. "-3.5". Empty text also fails parsing and stores 0.
        const double n = t.toDouble(&ok);
        if (!ok)
            return stores(0);
        if (is(field, "Code"))
            return stores(qlonglong(n));
        return stores(n);
    }
    if (is(field, "CQZ") || is(field, "ITUZ")) {
        // An empty zone stores NULL; text such as "12a" fails toInt and restores.
        if (t.isEmpty())
            return stores(QVariant());
        bool ok = false;
        const int n = t.toInt(&ok);
        return ok ? stores(n) : restored();
    }
    // Unlike every other rule, the untrimmed text is stored.
    return stores(typed);
}

} // namespace qv

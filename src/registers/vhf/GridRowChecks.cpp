/*
 * Checks what the operator types into a cell of the grid-square window's table, by field name, and
 * turns it into the value to store or into a refusal. Dates try a fixed list of formats in order.
 */
#include "registers/vhf/GridRowChecks.h"

#include "callsign/Locator.h"

#include <QDate>

namespace qv {

QDate gridTypedDate(const QString& text)
{
    // The first format that parses wins, so day-first readings come before the ISO form; a text
    // matching none gives an invalid date.
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd.MM.yyyy", "dd-MM-yyyy", "dd MMM yyyy"}) {
        const QDate d = QDate::fromString(text.trimmed(), QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

GridCellEdit checkGridCell(const QString& field, const QString& text)
{
    GridCellEdit e;
    const QString t = text.trimmed();
    // An empty text keeps the default Restore outcome.
    if (t.isEmpty())
        return e;
    const auto is = [&](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    auto store = [&](const QVariant& v) {
        e.outcome = GridCellEdit::Outcome::Store;
        e.value = v;
        return e;
    };
    if (is("Locator")) {
        const QString up = t.toUpper();
        // The whole text must be one locator: "JO01 X" is refused, not cut.
        if (up.contains(QLatin1Char(' ')) || CheckValidLocator(up).isEmpty()) {
            e.outcome = GridCellEdit::Outcome::LocatorError;
            return e;
        }
        // The first two letters of the locator are its field, which the window moves to.
        e.newField = up.left(2);
        return store(up.left(4));
    }
    if (is("Callsign"))
        return store(t.toUpper().left(15));
    if (is("Date")) {
        const QDate d = gridTypedDate(t);
        return d.isValid() ? store(d) : e;
    }
    if (is("Band")) {
        bool ok = false;
        // A comma is accepted as the decimal sign, so "14,2" stores 14.2.
        const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? store(v) : e;
    }
    if (is("Mode"))
        return store(t.toUpper().left(8));
    if (is("Prop"))
        return store(t.toUpper().left(6));
    if (is("Confirmed") || is("eConfirmed"))
        return store(t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0);
    // Fields without a rule store the trimmed text unchanged.
    return store(t);
}

} // namespace qv

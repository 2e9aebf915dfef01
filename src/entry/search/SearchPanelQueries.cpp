/*
 * Builds the log searches of the search panels as LogQuery values, each holding SQL text, its
 * bound values and a title. Every query starts from selectFromLog(), and an empty select or empty
 * input gives a default LogQuery. Typed text reaches jet_like only as a bound value. readTypedDate
 * turns a date box text into a QDate, trying several forms in turn.
 */
#include "entry/search/SearchPanelQueries.h"

#include "convert/VbDateFormat.h"
#include "platform/db/JetFunctions.h"

#include <QLocale>
#include <QRegularExpression>

namespace qv {

namespace {
// Orders callsigns case-insensitively in the direction given by lookupSortDirection(), then by
// date and start time. startTimeOrder is appended to STIME, so a caller can reverse the time order
// alone.
LogQuery byCallsign(const QString& pattern, const QString& title, const QString& startTimeOrder)
{
    const QString select = selectFromLog();
    if (select.isEmpty() || pattern.isEmpty())
        return {};
    return {select + QStringLiteral(" WHERE jet_like(CALLSIGN, ?) ORDER BY CALLSIGN COLLATE NOCASE ") + lookupSortDirection()
                + QStringLiteral(", DATE, STIME") + startTimeOrder,
            {pattern}, title};
}
} // namespace

LogQuery callsignSearchQuery(const QString& callsign)
{
    return byCallsign(callsign, callsign, QString());
}

LogQuery callsignTypingQuery(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Typing "K1" searches the pattern "K1*" under the title "K1".
    return byCallsign(QString(text + QLatin1Char('*')), text, QString());
}

LogQuery partialSearchQuery(const QString& callsign)
{
    if (callsign.isEmpty())
        return {};
    // "ABC" becomes "*ABC*". Passing " DESC" puts the latest start time first within each date.
    return byCallsign(QString(QLatin1Char('*') + callsign + QLatin1Char('*')), callsign, QStringLiteral(" DESC"));
}

LogQuery dateSearchQuery(const QDate& from, const std::optional<QDate>& to, const QString& title)
{
    const QString select = selectFromLog();
    if (select.isEmpty() || !from.isValid())
        return {};
    const QString order = QStringLiteral(" ORDER BY DATE, STIME, QSOno ASC");
    // Dates are stored as ISO text, a time possibly after the day: compare the day.
    if (to)
        return {select + QStringLiteral(" WHERE substr(DATE, 1, 10) BETWEEN ? AND ?") + order,
                {from.toString(Qt::ISODate), to->toString(Qt::ISODate)}, title};
    return {select + QStringLiteral(" WHERE substr(DATE, 1, 10) = ?") + order, {from.toString(Qt::ISODate)}, title};
}

LogQuery locatorSearchQuery(const QString& locator)
{
    const QString select = selectFromLog();
    if (select.isEmpty() || locator.isEmpty())
        return {};
    const QString dir = lookupSortDirection();
    // Only a trailing wildcard is added, so "JO62" matches remarks that begin with the locator;
    // the rows are grouped by band, then by date and time in the lookup direction.
    return {select + QStringLiteral(" WHERE jet_like(REMARKS, ?) ORDER BY Band ASC, DATE ") + dir
                + QStringLiteral(", STIME ") + dir,
            {QString(locator + QLatin1Char('*'))}, QStringLiteral("Locator ") + locator + QStringLiteral("  All Bands")};
}

// Pads on the left to at least five characters, then puts a hyphen before the last three, e.g.
// "OC1" becomes "  OC1" and then "  -OC1".
QString iotaHyphenForm(const QString& reference)
{
    const QString padded = reference.rightJustified(5, QLatin1Char(' '));
    return padded.left(padded.size() - 3) + QLatin1Char('-') + padded.right(3);
}

LogQuery iotaSearchQuery(const QString& reference)
{
    const QString select = selectFromLog();
    if (select.isEmpty() || reference.isEmpty())
        return {};
    const QString ref2 = iotaHyphenForm(reference);
    // Either layout in the remarks matches. The title is always the hyphen form.
    return {select + QStringLiteral(" WHERE jet_like(Remarks, ?) OR jet_like(Remarks, ?) ORDER BY CALLSIGN COLLATE NOCASE ")
                + lookupSortDirection() + QStringLiteral(", DATE, STIME"),
            {QString(QStringLiteral("*IOTA ") + reference + QLatin1Char('*')), QString(QStringLiteral("*IOTA ") + ref2 + QLatin1Char('*'))},
            ref2};
}

// Tries the shown format first, then fixed US and ISO patterns, then English month names. It
// returns nothing when no form gives a valid date.
std::optional<QDate> readTypedDate(const QString& text, const QString& shownFormat)
{
    const QString t = text.trimmed();
    // A two-digit year in a shown form is this century's, as the log page shows it.
    const auto withCentury = [](QDate d, const QString& format) {
        // A format without "yyyy" gives a 19xx year, e.g. "05/03/24" in "MM/dd/yy" reads as 1924
        // and becomes 2024.
        if (d.isValid() && !format.contains(QLatin1String("yyyy")) && d.year() < 2000)
            d = d.addYears(100);
        return d;
    };
    // An empty format falls back to the system's short date format; any other is converted from
    // its VB form by VbDateFormatToQt.
    const QString shown = shownFormat.trimmed().isEmpty() ? QLocale::system().dateFormat(QLocale::ShortFormat)
                                                          : VbDateFormatToQt(shownFormat);
    // The C locale reads English month names; the system locale reads the operator's own.
    if (const QDate d = withCentury(QLocale::c().toDate(t, shown), shown); d.isValid())
        return d;
    if (const QDate d = withCentury(QLocale::system().toDate(t, shown), shown); d.isValid())
        return d;
    static const QRegularExpression us(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    QDate d;
    // QDate rejects impossible parts, e.g. "02/30/2024" matches the pattern but gives an invalid
    // date, which the month-name forms then fail to read too.
    if (const auto m = us.match(t); m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    else if (const auto m2 = iso.match(t); m2.hasMatch())
        d = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    // A month by its English name, as most log pages and QSL cards write it.
    for (const char* f : {"d MMM yyyy", "d-MMM-yyyy", "MMM d, yyyy", "d MMMM yyyy", "MMMM d, yyyy"}) {
        // The loop stops at the first form that gives a valid date, or at once when a pattern
        // above already did.
        if (d.isValid())
            break;
        d = QLocale::c().toDate(t, QString::fromLatin1(f));
    }
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace qv

/*
 * Holds the WAB register's callsign folding, its area check and its grid logic. pickPrefix,
 * listAll and sortBy only set listing, prefix and the sort fields; mainSql and countLine read them
 * back, so the grid's query and its count line follow the same listing. firstPick makes the first
 * prefix pick after load or ADD show everything rather than filter. rowValues and booksSql serve
 * the entry frame and the books list with values that are bound, not written into the SQL text.
 */
#include "awards/registers/WabRegister.h"

#include "awards/AwardUpdate.h"
#include "awards/updates/ReferenceTags.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QRegularExpression>

namespace qv {

QString stripcall(const QString& callsign)
{
    // The letter class of the pattern also holds the comma and the blank.
    static const QRegularExpression regional(QStringLiteral("^[GM][DIJMUW, ]"), QRegularExpression::CaseInsensitiveOption);
    // GW4ABC and GM4ABC both become G4ABC; G4ABC itself is left alone because 4 is outside the
    // class.
    if (regional.match(callsign).hasMatch())
        return callsign.left(1) + callsign.mid(2);
    return callsign;
}

bool isWabArea(const QString& area)
{
    // The whole text must match: SU12 and h12 pass, A123 and SU1 fail.
    static const QRegularExpression square(QStringLiteral("^([A-Z][A-Z][0-9][0-9]|[CDHJ][0-9][0-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return square.match(area).hasMatch();
}

void WabRegisterLogic::pickPrefix(const QString& text)
{
    // The first pick ignores its text and leaves prefix as it was; only later picks filter.
    if (!firstPick) {
        firstPick = true;
        listing = Listing::Everything;
        return;
    }
    prefix = text;
    listing = Listing::Prefix;
}

void WabRegisterLogic::listAll()
{
    prefix = QStringLiteral("*");
    listing = Listing::ListAll;
}

bool WabRegisterLogic::sortBy(const QString& field)
{
    // The grid shows County under the alias Country, so a click on that header is mapped back to
    // the real column.
    const QString f = field.compare(QLatin1String("Country"), Qt::CaseInsensitive) == 0 ? QStringLiteral("County") : field;
    for (const QString& c : columns)
        if (c.compare(f, Qt::CaseInsensitive) == 0) {
            secondarySort = QStringLiteral(", ") + primarySort;
            primarySort = c;
            // Switching to Prefix re-queries with the current prefix and the new order; with
            // prefix "*" that is still every row.
            listing = Listing::Prefix;
            return true;
        }
    return false;
}

GridSql WabRegisterLogic::mainSql() const
{
    GridSql s;
    // When the table lacks Authority a Null column stands in, so the grid always gets the same
    // seven columns, rowid first.
    s.text = QStringLiteral("SELECT rowid, Area, Callsign, County AS Country, \"Date\", Band, ")
        + (hasAuthority ? QStringLiteral("Authority") : QStringLiteral("NULL AS Authority")) + QStringLiteral(" FROM WAB");
    switch (listing) {
    case Listing::Load:
        // At load the order is Area alone, whatever the sort fields hold.
        s.text += QStringLiteral(" ORDER BY ") + orderBy(QStringLiteral("Area"));
        break;
    case Listing::Everything:
        s.text += QStringLiteral(" ORDER BY ") + orderBy(primarySort + secondarySort);
        break;
    case Listing::ListAll:
        // A fixed Area, County order, regardless of earlier header clicks.
        s.text += QStringLiteral(" ORDER BY ") + orderBy(QStringLiteral("Area, County"));
        break;
    case Listing::Prefix:
        // "H" lists H and two digits, not the two-letter squares that begin with H.
        if (prefix.isEmpty() || prefix == QLatin1String("*")) {
        } else if (prefix.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0) {
            s.text += QStringLiteral(" WHERE jet_like(Area, ?)");
            s.binds << QStringLiteral("H##");
        } else {
            s.text += QStringLiteral(" WHERE jet_like(Area, ?)");
            // Any other prefix binds it with a trailing wildcard: SU binds SU* and lists every
            // area that begins with SU.
            s.binds << QString(likeLiteral(prefix) + QLatin1Char('*'));
        }
        s.text += QStringLiteral(" ORDER BY ") + orderBy(primarySort + secondarySort);
        break;
    }
    return s;
}

QString WabRegisterLogic::countLine(int count) const
{
    const QString n = QString::number(count);
    switch (listing) {
    case Listing::Everything:
        // Everything and ListAll give the same text apart from the spacing.
        return count ? QString(QStringLiteral("List ALL  ") + n + QStringLiteral("  WAB Areas in WAB Database "))
                     : QStringLiteral("No WAB Areas in WAB Database ");
    case Listing::ListAll:
        return count ? QString(QStringLiteral("List ALL ") + n + QStringLiteral(" WAB Areas in WAB Database "))
                     : QStringLiteral("No WAB Areas in WAB Database ");
    // Load and Prefix end up here; right after load prefix is still "*", so the line reads "from
    // *".
    default:
        if (count)
            return QStringLiteral("List : ") + n + QStringLiteral("  WAB areas from ") + prefix + QStringLiteral(" in WAB Database");
        return QStringLiteral("No WAB areas from ") + prefix + QStringLiteral(" in WAB Database");
    }
}

QVariant WabRegisterLogic::cell(const QString& field, const QString& text, const QVariant& old) const
{
    Q_UNUSED(old);
    // A blank box is Null for every field.
    if (text.trimmed().isEmpty())
        return QVariant();
    if (field.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
        const QDate d = typedRegisterDate(text);
        // An unreadable date is kept as the typed text rather than refused; the band below is
        // treated the same way.
        return d.isValid() ? QVariant(d) : QVariant(text);
    }
    if (field.compare(QLatin1String("Band"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const double v = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? QVariant(v) : QVariant(text);
    }
    return text;
}

QVector<GridSql> WabRegisterLogic::findCriteria(const QMap<QString, QString>& row) const
{
    const QString call = row.value(QStringLiteral("Callsign")).trimmed();
    const QDate date = typedRegisterDate(row.value(QStringLiteral("Date")));
    if (!date.isValid())
        return {};
    const QString iso = date.toString(QStringLiteral("yyyy-MM-dd"));
    // Area SU12 and Country Kent give *SU12*Kent*, which matches remarks that name the area and
    // then the county.
    const QString remarks = QLatin1Char('*') + likeLiteral(row.value(QStringLiteral("Area"))) + QLatin1Char('*')
        + likeLiteral(row.value(QStringLiteral("Country"))) + QLatin1Char('*');
    // Tried in order: the first also needs the band to start with the typed band (14 binds 14*)
    // and the remarks pattern; the second falls back to callsign and day.
    return {GridSql{QStringLiteral("jet_like(Callsign, ?) AND jet_like(Band, ?) AND date(Date) = ? AND jet_like(Remarks, ?)"),
                    {likeLiteral(call), QString(likeLiteral(row.value(QStringLiteral("Band")).trimmed()) + QLatin1Char('*')), iso,
                     remarks}},
            GridSql{QStringLiteral("jet_like(Callsign, ?) AND date(Date) = ?"), {likeLiteral(call), iso}}};
}

QVector<QPair<QString, QVariant>> WabRegisterLogic::rowValues(const WabEntry& e, bool forAdd) const
{
    const QString area = e.area.trimmed();
    // Only ADD checks the area; EDIT writes whatever area is in the box.
    if (forAdd && !isWabArea(area))
        return {};
    // Trimmed text, or Null for a blank box.
    const auto orNull = [](const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); };
    QVector<QPair<QString, QVariant>> out;
    out.append({QStringLiteral("Area"), orNull(area.toUpper())});
    out.append({QStringLiteral("Callsign"), orNull(e.callsign.toUpper())});
    out.append({QStringLiteral("County"), orNull(e.county)});
    if (hasAuthority)
        out.append({QStringLiteral("Authority"), orNull(e.authority)});
    const QDate d = typedRegisterDate(e.date);
    out.append({QStringLiteral("Date"), d.isValid() ? QVariant(d) : QVariant()});
    bool ok = false;
    const double band = QString(e.band.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // A band of zero, below zero or no number at all is stored as Null; "3,5" is stored as 3.5.
    out.append({QStringLiteral("Band"), ok && band > 0 ? QVariant(band) : QVariant()});
    return out;
}

GridSql WabRegisterLogic::booksSql(const QString& callsign)
{
    // The callsign is trimmed, upper-cased, passed through StripSuffix and then folded by
    // stripcall, so books are looked up under the shared form.
    return {QStringLiteral("SELECT rowid, Callsign, Book FROM Books WHERE jet_like(Callsign, ?) ORDER BY Book"),
            {likeLiteral(stripcall(StripSuffix(callsign.trimmed().toUpper())))}};
}

} // namespace qv

/*
 * Finds award references in free text: US state codes, IOCA, IIA, IOSA and USI island references,
 * WAB squares with their country, and callsigns without a portable suffix. Every test is a
 * whole-text regular expression match in any case. A reference is cut from the text after the
 * first occurrence of its marker word. IIA, IOSA and USI also store their latest non-empty result
 * in function-local statics that later calls and other code read through the Last...Ref accessors.
 */
#include "awards/updates/ReferenceTags.h"

#include <QRegularExpression>
#include <QStringList>

namespace qv {

namespace {

// A whole-text match of a pattern, any case.
bool matches(const QString& text, const QString& pattern)
{
    // The pattern is compiled for each call. DotMatchesEverything lets ".*" run across the line
    // breaks of a multi-line remark.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(text).hasMatch();
}

// The characters after the first marker word (any case), length n.
QString after(const QString& text, const QString& marker, int n)
{
    // Only the first occurrence of the marker is used. The result is at most n characters and is
    // empty when the marker is absent.
    const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : text.mid(at + marker.size(), n);
}

// Stores only a non-empty reference, so a failed search leaves the last one found in place.
QString remember(QString& last, const QString& ref)
{
    const QString up = ref.toUpper();
    if (!up.isEmpty())
        last = up;
    return up;
}

} // namespace

QString CheckValidUSState(const QString& text)
{
    static const QStringList states = {
        "AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "IA", "ID", "IL", "IN", "KS", "KY",
        "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY",
        "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY"};
    // The text is returned as given, not upper-cased: "ca" gives "ca", and "DC" gives empty.
    return states.contains(text, Qt::CaseInsensitive) ? text : QString();
}

QString& LastIIARef()
{
    static QString ref;
    return ref;
}

QString& LastIOSARef()
{
    static QString ref;
    return ref;
}

QString& LastUSIRef()
{
    static QString ref;
    return ref;
}

QString CheckValidIOCA(const QString& remarks)
{
    // The text is upper-cased first, so the case-sensitive indexOf finds the marker. "iota ci-123"
    // becomes "IOTA CI123" and gives "CI123". IOCA keeps no last reference.
    const QString text = QString(remarks).remove(QLatin1Char('-')).toUpper();
    if (!matches(text, QStringLiteral(".*IOCA CI[0-3][0-9][0-9].*")))
        return QString();
    return text.mid(text.indexOf(QLatin1String("IOCA CI")) + 5, 5);
}

QString CheckValidIIA(const QString& remarks)
{
    const QString text = QString(remarks).remove(QLatin1Char('-'));
    if (!matches(text, QStringLiteral(".*IIA ..[0-3][0-9][0-9].*")))
        return QString();
    // Example: "IIA TP-001" becomes "IIA TP001", which gives "TP001" and is stored as the last IIA
    // reference.
    return remember(LastIIARef(), after(text, QStringLiteral("IIA "), 5));
}

QString CheckValidIOSA(const QString& remarks)
{
    const QString text = QString(remarks).remove(QLatin1Char('-'));
    if (!matches(text, QStringLiteral(".*IOSA [CFNOS][CFHLR][0-3][0-9].*")))
        return QString();
    return remember(LastIOSARef(), after(text, QStringLiteral("IOSA "), 4));
}

QString CheckValidUSI(const QString& remarks)
{
    const QString text = QString(remarks).remove(QLatin1Char('-'));
    int n = 0;
    // A trailing L, R or S is part of the reference. "USI NY-001L" gives "NY001L", and "USI NY001"
    // gives "NY001".
    if (matches(text, QStringLiteral(".*USI ..[0-3][0-9][0-9][LRS].*")))
        n = 6;
    else if (matches(text, QStringLiteral(".*USI ..[0-3][0-9][0-9].*")))
        n = 5;
    if (n == 0)
        return QString();
    return remember(LastUSIRef(), after(text, QStringLiteral("USI "), n));
}

WabSquare StripWAB(const QString& text)
{
    const qsizetype at = text.indexOf(QLatin1String("WAB "), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    // Everything after the first "WAB " is taken, with its surrounding blanks trimmed.
    QString tail = text.mid(at + 4).trimmed();
    QString square;
    const qsizetype blank = tail.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        // The whole first word: four characters of "1234X" are no square.
        square = tail.left(blank);
        tail = tail.mid(blank + 1).trimmed();
    } else {
        square = tail;
    }
    // A square is two characters and two digits, or one of C, D, G, H, J and two digits. The match
    // ignores case, and the square is upper-cased afterwards.
    if (!matches(square, QStringLiteral("..[0-9][0-9]")) && !matches(square, QStringLiteral("[CDGHJ][0-9][0-9]")))
        return {};
    square = square.toUpper();
    const QString word = tail.section(QLatin1Char(' '), 0, 0).toUpper();
    static const QStringList countries = {"ENGLAND", "SCOTLAND", "WALES", "IOM", "NI", "N.I."};
    // A word after the square that is not in the list falls back to ENGLAND. "N.I." is kept as
    // written.
    QString country = countries.contains(word) ? word : QStringLiteral("ENGLAND");
    const QString two = square.left(2);
    // The square's first two characters override the given country. Example: "WAB SH12 ENGLAND"
    // gives WALES, and "WAB J12" gives NI.
    if (matches(two, QStringLiteral("N[A-S]")) || matches(two, QStringLiteral("H[P-Z]")))
        country = QStringLiteral("SCOTLAND");
    else if (two == QLatin1String("SC"))
        country = QStringLiteral("IOM");
    else if (two == QLatin1String("NV") || two == QLatin1String("NW"))
        country = QStringLiteral("NI");
    else if (two == QLatin1String("SH") || two == QLatin1String("SM") || two == QLatin1String("SN"))
        country = QStringLiteral("WALES");
    else if (square.startsWith(QLatin1Char('J')))
        country = QStringLiteral("NI");
    return {square, country.toUpper()};
}

// Only the text after the first slash is tested. "G4ABC/P" and "G4ABC/123" give "G4ABC", while
// "DL/G4ABC" and "G4ABC/P/QRP" come back unchanged.
QString StripSuffix(const QString& callsign)
{
    const qsizetype slash = callsign.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return callsign;
    const QString suffix = callsign.mid(slash + 1);
    static const QStringList portable = {"P", "M", "A", "MM", "AM", "QRP"};
    if (portable.contains(suffix, Qt::CaseInsensitive) || matches(suffix, QStringLiteral("[0-9]{1,4}")))
        return callsign.left(slash);
    return callsign;
}

} // namespace qv

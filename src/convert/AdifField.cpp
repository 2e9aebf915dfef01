/*
 * Builds and reads ADIF fields of the form <NAME:LEN>value, plus ADIF dates and a word lookup.
 * When writing, the length is the size of the value's `toCp1252` form. When reading, the value is
 * taken as that many code points after the ">". A date that will not parse falls back to
 * `ZeroDate()`.
 */
#include "convert/AdifField.h"

#include "settings/Cp1252.h"
#include "platform/Prompter.h"

#include <QList>

#include <cstdio>
#include <limits>

namespace qv {

namespace {

// Takes up to count characters (code points, so a pair of surrogates is never
// split) from text starting at from.
QString takeChars(const QString& text, qsizetype from, qint64 count)
{
    // For example, "a😀b" from 0 with count 2 gives "a😀", three UTF-16 units, since the emoji is
    // one surrogate pair.
    if (count <= 0 || from >= text.size())
        return QString();
    qsizetype end = from;
    qint64 taken = 0;
    while (end < text.size() && taken < count) {
        if (text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate())
            end += 2;
        else
            end += 1;
        ++taken;
    }
    return text.mid(from, end - from);
}

// The digits of a length: the whole stretch must be a plain number.
std::optional<qint64> readLength(const QString& stretch)
{
    const QString t = stretch.trimmed();
    // At most 12 digits are accepted, so the value always fits in `qint64` before callers apply
    // their own limits.
    if (t.isEmpty() || t.size() > 12)
        return std::nullopt;
    qint64 v = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// The stretch after the first ":" up to the next ":" or ">".
QString lengthStretch(const QString& tag, qsizetype colon)
{
    qsizetype end = colon + 1;
    while (end < tag.size() && tag[end] != QLatin1Char(':') && tag[end] != QLatin1Char('>'))
        ++end;
    // For example, "<CALL:5:S>" with the colon at 5 gives "5"; a type after a second colon is
    // skipped.
    return tag.mid(colon + 1, end - colon - 1);
}

} // namespace

qsizetype Cp1252Length(const QString& text)
{
    return toCp1252(text).size();
}

// The second argument is ignored.
QString BuildADIFField(const QString& name, const QString&, const QString& value)
{
    QString v = value;
    v.remove(QStringLiteral("\r\n"));
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\t'));
    v.remove(QLatin1Char('\f'));
    v.remove(QLatin1Char('\v'));
    // Blanks only: a lone line feed at an end is data and stays.
    qsizetype a = 0, b = v.size();
    while (a < b && v[a] == QLatin1Char(' '))
        ++a;
    while (b > a && v[b - 1] == QLatin1Char(' '))
        --b;
    v = v.mid(a, b - a);
    // For example, the name NAME with " Bob " gives <NAME:3>Bob.
    return QLatin1Char('<') + name + QLatin1Char(':') + QString::number(Cp1252Length(v)) + QLatin1Char('>') + v;
}

QString ADIFFieldRaw(const QString& name, const QString& value)
{
    if (name.isEmpty())
        return QString();
    const qsizetype length = Cp1252Length(value);
    // A length above 32767 is refused with a message, and the empty result writes no field.
    if (length > std::numeric_limits<qint16>::max()) {
        Prompter::instance().message(QStringLiteral("6 Overflow"));
        return QString();
    }
    return QLatin1Char('<') + name + QLatin1Char(':') + QString::number(length) + QLatin1Char('>') + value;
}

ADIFFieldInfo ParseADIFField(const QString& piece)
{
    ADIFFieldInfo info;
    QString t = piece.trimmed();
    const qsizetype lt = t.indexOf(QLatin1Char('<'));
    // Text before the first "<" is dropped.
    if (lt > 0)
        t = t.mid(lt);
    const bool hasOpen = lt >= 0;
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    if (hasOpen && colon > 0)
        info.Name = t.mid(1, colon - 1).trimmed();

    qsizetype searchFrom = 0;
    if (colon >= 0) {
        const QString stretch = lengthStretch(t, colon);
        if (const auto v = readLength(stretch); v && *v <= std::numeric_limits<qint32>::max())
            info.Length = static_cast<qint32>(*v);
        // The ">" that ends the tag is looked for after the length digits, not inside them.
        searchFrom = colon + 1 + stretch.size();
    }
    const qsizetype gt = t.indexOf(QLatin1Char('>'), searchFrom);
    if (gt >= 0) {
        // For example, "<CALL:5>W1AWX<EOR>" gives the value W1AWX and the rest "W1AWX<EOR>", since
        // the rest starts right after the tag.
        info.Value = takeChars(t, gt + 1, info.Length);
        // Rest is cut at the first ">" of the piece.
        const qsizetype firstGt = t.indexOf(QLatin1Char('>'));
        info.Rest = t.mid(firstGt + 1).trimmed();
        info.RestLength = static_cast<qint32>(qMin<qsizetype>(Cp1252Length(info.Rest), std::numeric_limits<qint32>::max()));
    }
    return info;
}

QString GetADIFFieldName(const QString& tag)
{
    if (tag.isEmpty())
        return QString();
    if (tag.startsWith(QLatin1String("<EOR>"), Qt::CaseInsensitive))
        return QStringLiteral("EOR");
    if (tag.startsWith(QLatin1Char('<'))) {
        const qsizetype colon = tag.indexOf(QLatin1Char(':'), 1);
        if (colon > 0) {
            const QString name = tag.mid(1, colon - 1);
            // Names shorter than three characters count as no name.
            if (name.size() >= 3)
                return name;
        }
    }
    return QString();
}

qint16 GetADIFFieldLength(const QString& tag)
{
    if (!tag.startsWith(QLatin1Char('<')))
        return 0;
    const qsizetype colon = tag.indexOf(QLatin1Char(':'), 1);
    if (colon < 0)
        return 0;
    const auto v = readLength(lengthStretch(tag, colon));
    // Anything other than a plain number up to 32767 gives 0.
    if (!v || *v > std::numeric_limits<qint16>::max())
        return 0;
    return static_cast<qint16>(*v);
}

QString GetADIFFieldValue(const QString& tag, qint32 length)
{
    if (tag.isEmpty() || !tag.startsWith(QLatin1Char('<')) || length <= 0)
        return QString();
    const qsizetype gt = tag.indexOf(QLatin1Char('>'));
    if (gt < 0)
        return QString();
    QString v = takeChars(tag, gt + 1, length);
    // The line breaks and tabs are removed after taking, so the value can be shorter than the
    // length.
    v.remove(QStringLiteral("\r\n"));
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    v.remove(QLatin1Char('\t'));
    return v;
}

QString FormatADIFDate(const QDate& date)
{
    // The year range keeps %04d at four digits, so the text is always exactly eight characters.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return QString();
    // Formatted by hand: the export writes one per QSO, and the locale-aware
    // formatter costs more than the rest of the record.
    char text[9];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year(), date.month(), date.day());
    return QString::fromLatin1(text, 8);
}

QDate ZeroDate()
{
    return QDate(1899, 12, 30);
}

QDate ParseADIFDate(const QString& text)
{
    if (text.size() != 8)
        return ZeroDate();
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return ZeroDate();
    }
    const QDate d(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
    // Eight digits that are no real date, such as month 13 or day 30 of February, also give the
    // zero date.
    return d.isValid() && d.year() >= 1 ? d : ZeroDate();
}

QString ADIFDateToText(const QString& text)
{
    if (text.size() != 8)
        return QString();
    // YYYYMMDD becomes MM/DD/YYYY; only the length is checked, not the digits.
    return text.mid(4, 2) + QLatin1Char('/') + text.mid(6, 2) + QLatin1Char('/') + text.left(4);
}

QString GetNthWord(const QString& text, const QString& keyword, int n)
{
    if (text.isEmpty() || keyword.isEmpty() || n <= 0)
        return QString();
    const qsizetype at = text.indexOf(keyword, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    // The first word starts where the keyword matches, even mid-word. For example, "FREQ 14.025
    // MHz" with the keyword freq and n = 2 gives "14.025".
    const QStringList words = text.mid(at).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (n > words.size())
        return QString();
    return words[n - 1].trimmed();
}

} // namespace qv

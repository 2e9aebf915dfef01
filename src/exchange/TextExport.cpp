/*
 * Builds the text pieces of the delimited-text and HTML exports: a quoted line per row, a callsign
 * filtered for the web page, the page template split around the list, and each callsign's entry in
 * that list.
 */
#include "exchange/TextExport.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace qv {

namespace {

// Column 1 is the date. A value that is neither a QDate nor begins with yyyy-MM-dd is written as
// stored. Columns 4 and 14 go out with up to 7 significant digits and no group separators, so
// 14.07400001 becomes 14.074 with the locale's decimal sign.
QString cellText(const QVariant& v, int column)
{
    if (v.isNull())
        return {};
    const QLocale locale = QLocale::system();
    if (column == 1) {
        QDate d = v.typeId() == QMetaType::QDate ? v.toDate()
                                                 : QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? locale.toString(d, QLocale::ShortFormat) : v.toString();
    }
    if (column == 4 || column == 14) {
        bool ok = false;
        const double n = v.toDouble(&ok);
        if (ok)
            return locale.toString(n, 'g', 7).remove(locale.groupSeparator());
    }
    return v.toString();
}

} // namespace

QString DelimitedTextLine(const LogRow& row, const QString& delimiter)
{
    QString line;
    // Only columns 0 to 14 are written, so QSONo (15) never is; a short row gives empty quoted
    // fields.
    for (int i = 0; i < 15; ++i) {
        QString value = cellText(i < int(row.size()) ? row[size_t(i)] : QVariant(), i);
        value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        line += QLatin1Char('"') + value + QLatin1Char('"');
        if (i < 14)
            line += delimiter;
    }
    return line + QStringLiteral("\r\n");
}

QString PageCallsign(const QVariant& callsign)
{
    if (callsign.isNull())
        return {};
    const QString c = callsign.toString().trimmed().toUpper();
    static const QRegularExpression safe(QStringLiteral("^[A-Z0-9/]+$"));
    // Any callsign that contains TEST anywhere is dropped, not only TEST itself.
    if (c.isEmpty() || c == QLatin1String("CQ") || c.contains(QLatin1String("TEST")) || !safe.match(c).hasMatch())
        return {};
    return c;
}

bool SplitHtmlTemplate(const QString& templateText, const QString& owner, HtmlTemplateParts& parts)
{
    static const QRegularExpression marker(QStringLiteral("//SPLIT FILE HERE"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QStringList pieces = templateText.split(marker);
    if (pieces.size() < 2) {
        parts = {};
        return false;
    }
    parts.head = pieces.at(0);
    parts.tail = pieces.at(1);
    if (!owner.isEmpty())
        parts.tail.replace(QStringLiteral("SEARCH MY LOG"), QStringLiteral("SEARCH THE LOG OF ") + owner,
                           Qt::CaseInsensitive);
    return true;
}

QString HtmlListEntry(const QVariant& callsign, bool script, const QString& delimiter)
{
    QString out;
    // Without the script, a delimiter other than a comma also goes before the entry, so a left-out
    // callsign still adds that delimiter.
    if (!script && delimiter != QLatin1String(","))
        out += delimiter;
    const QString c = PageCallsign(callsign);
    if (c.isEmpty())
        return out;
    return script ? QString(out + QLatin1Char('\'') + c + QLatin1Char('\'') + delimiter) : QString(out + c + delimiter);
}

} // namespace qv

/*
 * Pulls an element's text out of a string by searching, ignoring case, for its opening and closing
 * tags. Nothing is parsed beyond that, and only a second closing tag is taken into account.
 */
#include "convert/XmlTag.h"

namespace qv {

QString XMLParseTag(const QString& tag, const QString& text)
{
    if (tag.isEmpty())
        return {};
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype p = text.indexOf(open, 0, Qt::CaseInsensitive);
    const qsizetype c1 = text.indexOf(close, 0, Qt::CaseInsensitive);
    if (p < 0 || c1 < 0)
        return {};
    // The search from c1 + 1 finds a second closing tag; a third one is never looked for.
    const qsizetype c2 = text.indexOf(close, c1 + 1, Qt::CaseInsensitive);
    const qsizetype end = c2 >= 0 ? c2 : c1;
    const qsizetype start = p + open.size();
    if (end < start)
        return {};
    return text.mid(start, end - start);
}

} // namespace qv

/*
 * Turns a service's reply into short plain text for the message line or a message box. A reply
 * that is already short and plain is returned as it stands. Anything else is cut to a bounded
 * start, stripped of tags when it looks like a web page, cleared of control and format characters,
 * broken into lines of at most kLineWidth, and held to maxLines lines and maxChars characters,
 * with " ..." marking a cut. Any markup that is left is defused before return.
 */
#include "online/uploads/ReplyText.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QStringList>

namespace qv {

namespace {
// Both the longest line the fast path lets through and the width of the pieces long lines are
// broken into.
constexpr int kLineWidth = 100;

// The order matters. Scripts, styles and heads go first so their text is not kept, and block ends
// become newlines before all other tags are removed. "&amp;" is read last, so "&amp;lt;" gives
// "&lt;", not "<".
QString pageText(const QString& page)
{
    static const QRegularExpression hidden(QStringLiteral("<(script|style|head)\\b.*?</\\1\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression breaks(QStringLiteral("<\\s*(br|/p|/div|/h\\d|/li|/tr|/title)\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression numeric(QStringLiteral("&#(\\d{1,6});"));
    QString t = page;
    t.remove(hidden);
    t.replace(breaks, QStringLiteral("\n"));
    t.remove(tags);
    QString out;
    out.reserve(t.size());
    qsizetype at = 0;
    for (auto it = numeric.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        out += t.mid(at, m.capturedStart() - at);
        // A code below 0x20 or past 0x10FFFF becomes a space: "&#65;" gives "A", and "&#10;" gives
        // " ".
        const uint code = m.captured(1).toUInt();
        out += code >= 0x20 && code < 0x110000 ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1)
                                               : QStringLiteral(" ");
        at = m.capturedEnd();
    }
    out += t.mid(at);
    static const std::pair<const char*, const char*> entities[] = {
        {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        out.replace(QLatin1String(from), QLatin1String(to), Qt::CaseInsensitive);
    return out;
}
} // namespace

bool looksLikeWebPage(const QString& reply)
{
    // Only the first 4096 characters are looked at. After trimming, the text must begin with '<',
    // and the four markers are then looked for anywhere in that head.
    const QString head = reply.left(4096).trimmed();
    if (!head.startsWith(QLatin1Char('<')))
        return false;
    return head.contains(QLatin1String("<html"), Qt::CaseInsensitive)
        || head.contains(QLatin1String("<!doctype"), Qt::CaseInsensitive)
        || head.contains(QLatin1String("<body"), Qt::CaseInsensitive)
        || head.contains(QLatin1String("<head"), Qt::CaseInsensitive);
}

QString replyForOperator(const QString& reply, int maxLines, int maxChars)
{
    // What already fits is shown as it is.
    if (reply.size() <= maxChars && !looksLikeWebPage(reply) && !Qt::mightBeRichText(reply)) {
        bool plain = reply.count(QLatin1Char('\n')) < maxLines;
        int run = 0;
        for (QChar c : reply) {
            run = c == QLatin1Char('\n') ? 0 : run + 1;
            if (run > kLineWidth || (c.unicode() < 0x20 && c != QLatin1Char('\r') && c != QLatin1Char('\n')) || c.unicode() == 0x7f)
                plain = false;
        }
        if (plain)
            return reply;
    }
    // Only the start can be shown; a long reply is not worked through whole.
    const QString start = reply.left(qsizetype(maxChars) * 8 + 4096);
    QString text = looksLikeWebPage(start) ? pageText(start) : start;
    bool cut = start.size() < reply.size();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QString clean;
    clean.reserve(text.size());
    // Besides control characters and DEL, Unicode format characters such as zero-width marks are
    // dropped, since they would not show.
    for (QChar c : text)
        if (c == QLatin1Char('\n') || (c.unicode() >= 0x20 && c.unicode() != 0x7f && c.category() != QChar::Other_Format))
            clean += c;
    QStringList lines;
    int chars = 0;
    bool blank = false;
    for (QString line : clean.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        // One empty line is kept (the captions use one); runs of them are not.
        if (line.isEmpty()) {
            // A blank line is kept only after some text and below the line limit; trailing blanks
            // are dropped below.
            if (!blank && !lines.isEmpty() && int(lines.size()) < maxLines)
                lines << QString();
            blank = true;
            continue;
        }
        blank = false;
        while (!line.isEmpty()) {
            // chars counts text only, not line breaks. With maxChars 800, a 250-character line
            // becomes pieces of 100, 100 and 50.
            if (int(lines.size()) >= maxLines || chars >= maxChars) {
                cut = true;
                break;
            }
            QString piece = line.left(std::min(kLineWidth, maxChars - chars));
            line.remove(0, piece.size());
            chars += int(piece.size());
            lines << piece;
        }
        if (cut)
            break;
    }
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    QString out = lines.join(QStringLiteral("\r\n"));
    if (cut)
        out += QStringLiteral(" ...");
    // A message box would take markup for formatting: what is left of one
    // shows as text.
    if (Qt::mightBeRichText(out))
        out.replace(QLatin1Char('<'), QChar(0x2039));
    return out;
}

} // namespace qv

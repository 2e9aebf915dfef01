/*
 * Rewrites Jet SQL text as SQLite SQL in one left-to-right pass. translateSql copies each
 * character through unchanged except strings, [names], #dates#, "&", numbers and words, each of
 * which is read whole and rewritten. sqlString and dateLiteral build the SQLite literals. The
 * first error stops the pass: the result then has an empty sql and a message in error.
 */
#include "platform/db/JetTranslator.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace qv::jet {

namespace {

// The quote is doubled inside the literal, and NOCASE makes comparisons with it ignore case; for
// example it's becomes 'it''s' COLLATE NOCASE.
QString sqlString(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QStringLiteral("' COLLATE NOCASE");
}

// A #date# body: m/d/yyyy (Jet's US order) or yyyy-mm-dd, either with an
// optional time; anything else, or a day that does not exist, is refused.
QString dateLiteral(const QString& body, bool* ok)
{
    // Captures 1-3 hold US m/d/yyyy, captures 4-6 ISO y-m-d, and 7-9 the time; for example
    // "3/1/2024 9:05" becomes '2024-03-01 09:05:00'.
    static const QRegularExpression rx(QStringLiteral(
        "^\\s*(?:(\\d{1,2})/(\\d{1,2})/(\\d{4})|(\\d{4})-(\\d{1,2})-(\\d{1,2}))"
        "(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    *ok = false;
    const auto m = rx.match(body);
    if (!m.hasMatch())
        return {};
    QDate date;
    if (!m.captured(1).isEmpty())
        date = QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    else
        date = QDate(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // A day that does not exist, such as 2/30/2024, makes QDate invalid and the literal is
    // refused.
    if (!date.isValid())
        return {};
    QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (!m.captured(7).isEmpty()) {
        // Missing seconds read as 0, and an hour such as 25 makes the time invalid.
        const QTime time(m.captured(7).toInt(), m.captured(8).toInt(), m.captured(9).toInt());
        if (!time.isValid())
            return {};
        text += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
    }
    *ok = true;
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

} // namespace

Translation translateSql(const QString& jet)
{
    Translation t;
    QString& out = t.sql;
    out.reserve(jet.size() + 32);
    const qsizetype n = jet.size();
    qsizetype i = 0;
    // Returns a copy of t with sql emptied; each caller returns it at once, so nothing after the
    // first error is translated.
    auto refuse = [&](const QString& why) {
        t.sql.clear();
        t.error = why;
        return t;
    };
    while (i < n) {
        const QChar c = jet.at(i);
        // For example "say ""hi""" becomes the text say "hi", and the position in an
        // unclosed-string message counts from 1.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A string in either quote; the quote doubled stands for itself.
            QString text;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (jet.at(j) == c) {
                    if (j + 1 < n && jet.at(j + 1) == c) {
                        text += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                text += jet.at(j++);
            }
            if (!closed)
                return refuse(QStringLiteral("unclosed string at position %1").arg(i + 1));
            out += sqlString(text);
            i = j + 1;
        } else if (c == QLatin1Char('[')) {
            // The name ends at the first "]", and any double quote inside it is doubled; for
            // example [Order Date] becomes "Order Date".
            const qsizetype close = jet.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return refuse(QStringLiteral("unclosed [ at position %1").arg(i + 1));
            QString name = jet.mid(i + 1, close - i - 1);
            name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out += QLatin1Char('"') + name + QLatin1Char('"');
            i = close + 1;
        } else if (c == QLatin1Char('#')) {
            const qsizetype close = jet.indexOf(QLatin1Char('#'), i + 1);
            if (close < 0)
                return refuse(QStringLiteral("unclosed # at position %1").arg(i + 1));
            bool ok = false;
            const QString lit = dateLiteral(jet.mid(i + 1, close - i - 1), &ok);
            if (!ok)
                return refuse(QStringLiteral("not a date: #%1#").arg(jet.mid(i + 1, close - i - 1)));
            out += lit;
            i = close + 1;
        } else if (c == QLatin1Char('&')) {
            out += QStringLiteral("||");
            ++i;
        } else if (c.isDigit()) {
            qsizetype j = i;
            while (j < n && (isWordChar(jet.at(j)) || jet.at(j) == QLatin1Char('.')))
                ++j;
            out += jet.mid(i, j - i);
            i = j;
        } else if (isWordStart(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(jet.at(j)))
                ++j;
            const QString word = jet.mid(i, j - i);
            // Spaces are skipped to see whether "(" follows, which tells a call apart from a name:
            // a column named Left stays as it is, while "Left (" is quoted.
            qsizetype k = j;
            while (k < n && jet.at(k).isSpace())
                ++k;
            const bool call = k < n && jet.at(k) == QLatin1Char('(');
            const QString upper = word.toUpper();
            // Words are compared in upper case, so "true", "True" and "TRUE" all become -1.
            if (!call && (upper == QLatin1String("TRUE") || upper == QLatin1String("YES")))
                out += QStringLiteral("-1");
            else if (!call && (upper == QLatin1String("FALSE") || upper == QLatin1String("NO")))
                out += QStringLiteral("0");
            else if (call && upper == QLatin1String("ISNULL"))
                out += QStringLiteral("\"IsNull\"");
            else if (call && upper == QLatin1String("LEFT"))
                out += QStringLiteral("\"Left\"");
            else if (call && upper == QLatin1String("RIGHT"))
                out += QStringLiteral("\"Right\"");
            else if (call && upper == QLatin1String("IIF"))
                out += QStringLiteral("iif");
            else if (call && upper == QLatin1String("NZ"))
                out += QStringLiteral("ifnull");
            else if (upper == QLatin1String("DISTINCTROW"))
                out += QStringLiteral("DISTINCT");
            else
                out += word;
            i = j;
        } else {
            // Operators, spaces, parentheses and any other character are copied unchanged.
            out += c;
            ++i;
        }
    }
    return t;
}

} // namespace qv::jet

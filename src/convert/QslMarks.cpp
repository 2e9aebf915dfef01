/*
 * Combines and reads QSL marks fields: a few letters from B, D, V, E and Y, usually followed by a
 * date. MergeQSLMark either restarts the field with the new mark and today's date or looks its
 * first word up in kMerge under the new mark's column, keeping the old date where the cell asks;
 * IsDateText tells dates from marks. The other functions read such fields back into flags and
 * short texts.
 */
#include "convert/QslMarks.h"

#include "platform/Clock.h"

#include <QRegularExpression>

#include <initializer_list>

namespace qv {

namespace {

// Each spelling of the same marks is listed, so "BD" and "DB" find one row; cells are indexed by
// markColumn.
struct MergeRow {
    std::initializer_list<const char*> existing;
    // Cells for the new marks B, D, V, E: nullptr is a dash (no change); a
    // trailing "+" means the old date is kept.
    const char* cells[4];
};

// Existing marks x new mark. "+" marks a cell whose old date is kept.
const MergeRow kMerge[] = {
    {{"B"}, {nullptr, "DB", "BV", "BE+"}},
    {{"D"}, {"DB", nullptr, "DV", "DE+"}},
    {{"E"}, {"BE+", "DE+", "VE+", nullptr}},
    {{"V"}, {"BV", "DV", nullptr, "VE+"}},
    {{"Y"}, {"B", "D", "YV", "YE+"}},
    {{"BD", "DB"}, {"DB", "DB", "DBV", "DBE+"}},
    {{"EV", "VE"}, {"BVE", "DVE", "VE", "VE+"}},
    {{"BE", "EB"}, {"BE", "DE", "BVE", "BE+"}},
    {{"BV", "VB"}, {"BV", "DV", "BV", "BVE+"}},
    {{"DV", "VD"}, {"DBV", "DV", "DV", "DVE+"}},
    {{"YB", "BY"}, {"B", "D", "V", "E+"}},
    {{"VY", "YV"}, {"BV", "DV", "V", "E+"}},
    {{"YD", "DY"}, {"B", "D", "DV", "DE+"}},
    // The field already holds an E, so a new E changes nothing.
    {{"YE", "EY"}, {"BE", "DE", "VE", nullptr}},
    {{"BVE", "DVE"}, {"BVE", "DVE", nullptr, nullptr}},
    {{"DBV", "DVB", "BDV", "BVD", "VDB", "VBD"}, {nullptr, nullptr, nullptr, "DVE+"}},
    {{"DBE", "DEB", "BDE", "BED"}, {nullptr, nullptr, "DVE", nullptr}},
    {{"EBV", "EVB"}, {nullptr, nullptr, "BVE", nullptr}},
    {{"DE"}, {"DBE", nullptr, "DVE", nullptr}},
};

// Example: keeping a four-digit old date, "DBE 25/12/2023" has 14 characters, over this limit, so
// the old marks followed by today's date are returned instead.
constexpr qsizetype kMaxMergedLength = 12;

QString today()
{
    return Clock::nowLocal().date().toString(QStringLiteral("dd/MM/yy"));
}

// Y and the blank have no column and give -1, so they never merge into marks already in the field.
int markColumn(const QString& mark)
{
    if (mark == QLatin1String("B"))
        return 0;
    if (mark == QLatin1String("D"))
        return 1;
    if (mark == QLatin1String("V"))
        return 2;
    if (mark == QLatin1String("E"))
        return 3;
    return -1;
}

} // namespace

namespace {

// An English month name, in full or cut to three or more letters: 1 to 12, 0 when none.
int monthNumber(const QString& word)
{
    static const char* const names[] = {"january", "february", "march", "april", "may", "june", "july",
                                        "august", "september", "october", "november", "december"};
    const QString w = word.toLower();
    if (w.size() < 3)
        return 0;
    // Prefixes are tried January first, so "mar" gives 3 rather than May and "Sept" gives 9; fewer
    // than three letters never match.
    for (int i = 0; i < 12; ++i) {
        if (QLatin1String(names[i]).startsWith(w))
            return i + 1;
    }
    return 0;
}

int fullYear(const QString& digits)
{
    int year = digits.toInt();
    // Two-digit years below 30 are 20xx, the rest 19xx: "23" gives 2023, "85" gives 1985.
    if (digits.size() == 2)
        year += year < 30 ? 2000 : 1900;
    return year;
}

} // namespace

bool IsDateText(const QString& text)
{
    // The back-reference to the first separator requires both separators to be the same, so
    // "25/12-23" is no date.
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})([/.-])(\\d{1,2})\\2(\\d{1,2})$"));
    static const QRegularExpression dayMonthName(
        QStringLiteral("^(\\d{1,2})[ /.-]+([A-Za-z]{3,9})\\.?[ /.,-]+(\\d{2}|\\d{4})$"));
    static const QRegularExpression monthNameDay(
        QStringLiteral("^([A-Za-z]{3,9})\\.?[ /.-]+(\\d{1,2})[ /.,-]+(\\d{2}|\\d{4})$"));
    const QString t = text.trimmed();
    // Each branch checks the numbers with QDate, so "2023-02-30" matches the pattern yet is not a
    // date.
    if (const auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt()).isValid();
    if (const auto m = dmy.match(t); m.hasMatch()) {
        // Day first as the program writes it; a card dated month first (a day
        // over 12 in second place, 12/25/23) is a date all the same.
        const int year = fullYear(m.captured(4));
        const int a = m.captured(1).toInt();
        const int b = m.captured(3).toInt();
        // Example: "12/25/23" fails as day 12, month 25 but passes as December 25, 2023.
        return QDate(year, b, a).isValid() || QDate(year, a, b).isValid();
    }
    // Month names, as "25-Dec-2023", "25 Dec 23" or "Dec 25, 2023".
    if (const auto m = dayMonthName.match(t); m.hasMatch()) {
        const int month = monthNumber(m.captured(2));
        return month > 0 && QDate(fullYear(m.captured(3)), month, m.captured(1).toInt()).isValid();
    }
    if (const auto m = monthNameDay.match(t); m.hasMatch()) {
        const int month = monthNumber(m.captured(1));
        return month > 0 && QDate(fullYear(m.captured(3)), month, m.captured(2).toInt()).isValid();
    }
    return false;
}

QString MergeQSLMark(const QString& mark, QString& field)
{
    static const QRegularExpression yes(QStringLiteral("YES"), QRegularExpression::CaseInsensitiveOption);
    // Changes the caller's field as well, even when no merge follows: trimmed, and every "YES" in
    // any case becomes "Y".
    field = field.trimmed();
    field.replace(yes, QStringLiteral("Y"));

    const QString newMark = mark == QLatin1String(" ") ? mark : mark.toUpper();
    static const QStringList accepted{QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("E"),
        QStringLiteral("Y"), QStringLiteral("V"), QStringLiteral(" ")};
    if (!accepted.contains(newMark))
        return QString();

    // An empty field, or one holding only a date, starts afresh: mark "B" gives "B 25/12/23" on
    // that day. Y and the blank can only be set this way.
    if (field.isEmpty() || IsDateText(field))
        return newMark + QLatin1Char(' ') + today();

    const QStringList words = field.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString existing = words.value(0);
    // The old date is kept only when the second word reads as a date.
    const QString oldDate = words.size() > 1 && IsDateText(words[1]) ? words[1] : QString();
    // The same mark again changes nothing and yields an empty result, as do the no-change cases
    // below: no column, no matching row, or a dash cell.
    if (existing.compare(newMark, Qt::CaseInsensitive) == 0)
        return QString();

    const int column = markColumn(newMark);
    if (column < 0)
        return QString();
    QString result;
    // Example: field "D 01/02/23" with mark "E" hits row D, column 3, cell "DE+", giving "DE
    // 01/02/23"; with no readable old date the "+" falls back to today.
    for (const MergeRow& row : kMerge) {
        bool hit = false;
        for (const char* e : row.existing) {
            if (existing.compare(QLatin1String(e), Qt::CaseInsensitive) == 0) {
                hit = true;
                break;
            }
        }
        if (!hit)
            continue;
        const char* cell = row.cells[column];
        if (!cell)
            return QString();
        QString marks = QString::fromLatin1(cell);
        const bool keepDate = marks.endsWith(QLatin1Char('+'));
        if (keepDate)
            marks.chop(1);
        result = marks + QLatin1Char(' ') + (keepDate && !oldDate.isEmpty() ? oldDate : today());
        break;
    }
    if (result.isEmpty())
        return QString();
    if (result.size() > kMaxMergedLength)
        result = existing + today();
    return result;
}

QString QSLSentToADIF(const QString& field)
{
    // Only the first character counts: B, D or Y gives "Y"; anything else, or an empty field,
    // gives "N".
    if (field.isEmpty())
        return QStringLiteral("N");
    const QChar c = field[0].toUpper();
    return c == QLatin1Char('B') || c == QLatin1Char('D') || c == QLatin1Char('Y') ? QStringLiteral("Y")
                                                                                   : QStringLiteral("N");
}

QSLReceivedFlags GetQSLReceivedFlags(const QString& qslIn)
{
    QSLReceivedFlags flags;
    const QString t = qslIn.trimmed();
    if (t.isEmpty())
        return flags;
    // Only the first word is read and each letter may sit anywhere in it: "DV 01/02/23" sets
    // Direct and LoTW.
    const QString word = t.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    flags.LoTWReceived = word.contains(QLatin1Char('V'), Qt::CaseInsensitive);
    flags.EQSLReceived = word.contains(QLatin1Char('E'), Qt::CaseInsensitive);
    flags.BureauReceived = word.contains(QLatin1Char('B'), Qt::CaseInsensitive);
    flags.DirectReceived = word.contains(QLatin1Char('D'), Qt::CaseInsensitive);
    return flags;
}

// Bit 1 when the first character is B, D or Y; bit 2 when a V appears anywhere in the whole text,
// not only in the first word.
int GetConfirmFlags(const QString& qslIn)
{
    int flags = 0;
    if (!qslIn.isEmpty()) {
        const QChar c = qslIn[0].toUpper();
        if (c == QLatin1Char('B') || c == QLatin1Char('D') || c == QLatin1Char('Y'))
            flags |= 1;
    }
    if (qslIn.contains(QLatin1Char('V'), Qt::CaseInsensitive))
        flags |= 2;
    return flags;
}

QString GetQSLVia(const QString& remarks)
{
    QString taken;
    // "QSL via " is tried first so its "via" is skipped; otherwise text after "QSL v" is used, so
    // "QSL v K1ABC" gives "K1ABC".
    qsizetype at = remarks.indexOf(QLatin1String("QSL via "), 0, Qt::CaseInsensitive);
    if (at >= 0) {
        taken = remarks.mid(at + 8);
    } else {
        at = remarks.indexOf(QLatin1String("QSL v"), 0, Qt::CaseInsensitive);
        if (at < 0)
            return QString();
        taken = remarks.mid(at + 5);
    }
    qsizetype start = 0;
    while (start < taken.size() && taken[start] == QLatin1Char(' '))
        ++start;
    qsizetype end = taken.indexOf(QLatin1Char(' '), start);
    if (end < 0)
        end = taken.size();
    return taken.mid(start, end - start);
}

QString StripQSLComment(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('['));
    if (open < 0)
        return QString();
    const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0)
        return QString();
    return text.mid(open + 1, close - open - 1).trimmed();
}

QString StripListener(const QString& qslOut)
{
    // Only a field starting with L, in either case, is read.
    if (!qslOut.isEmpty() && !qslOut.startsWith(QLatin1Char('L'), Qt::CaseInsensitive))
        return QString();
    const qsizetype blank = qslOut.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return QString();
    QString rest = qslOut.mid(blank + 1);
    // The second word is returned with "/" turned into "-" and cut to nine characters: "L 25/12/23
    // x" gives "25-12-23".
    rest.replace(QLatin1Char('/'), QLatin1Char('-'));
    const qsizetype next = rest.indexOf(QLatin1Char(' '));
    if (next >= 0)
        rest = rest.left(next);
    return rest.left(9);
}

} // namespace qv

#pragma once

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace qv::jet {

// Jet's LIKE: "*" any run, "?" one character, "#" one digit, "[a-z]" and "[!a-z]"
// character lists; the whole text must match, without regard to letter case.
QRegularExpression likeExpression(const QString& pattern);
bool like(const QString& text, const QString& pattern);

class LikeMatcher;
// The pattern's matcher, made once per thread and pattern and kept for the
// next call with the same pattern (like() and the SQL function jet_like use it).
std::shared_ptr<const LikeMatcher> likeMatcher(const QString& pattern);

// One Jet LIKE pattern made ready for matching many texts (a search walks every
// row of a log). Patterns of plain characters and "*" only, in ASCII, match
// UTF-8 text directly without regard to ASCII letter case; every other pattern
// or text goes through likeExpression. Both give the same answers.
class LikeMatcher {
public:
    explicit LikeMatcher(const QString& pattern);
    bool matches(const char* utf8, int bytes) const;
    bool matches(const QString& text) const;

private:
    QRegularExpression rx_;
    bool simple_ = false;
    std::vector<QByteArray> parts_;   // upper-cased literal runs between the "*"s
    bool anchoredStart_ = true;
    bool anchoredEnd_ = true;
};

// VB's Val: the number at the start of the text ("." is the decimal point
// whatever the locale; blanks inside are skipped; &H and &O prefixes), 0 when
// there is none. An integer comes back as qlonglong, anything else as double.
QVariant val(const QString& text);

// A date as Jet reads one: ISO-8601 ("2024-03-01", "2024-03-01 12:30:00"),
// "3/1/2024", "1-Mar-2024", a time alone, or a day number counted from 1899-12-30
// (numbers only when allowNumbers). *hasDate/*hasTime tell which parts the text gave.
std::optional<QDateTime> parseDate(const QVariant& value, bool allowNumbers = true, bool* hasDate = nullptr,
                                   bool* hasTime = nullptr);
// The stored form: "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or a time alone "HH:mm:ss".
QString dateText(const QDateTime& dt, bool hasDate, bool hasTime);

// VB's DatePart. interval: yyyy q m y d w ww h n s. firstDayOfWeek 1 = Sunday ...
// 7 = Saturday (0 = Sunday); firstWeekOfYear 1 = the week of 1 January, 2 = the
// first week with four days, 3 = the first full week. Returns nullopt for an
// unknown interval.
std::optional<int> datePart(const QString& interval, const QDateTime& dt, int firstDayOfWeek = 1,
                            int firstWeekOfYear = 1);

// Registers jet_like and the Jet functions (IsNull, IsDate, CDate, Val, Len, Left,
// Right, Mid, UCase, LCase, Trim, LTrim, RTrim, DateValue, DatePart) on a
// connection. VB's Boolean results are -1/0; jet_like gives 1/0 like SQL's LIKE.
// ISNULL, LEFT and RIGHT are SQLite keywords: call those three with their names
// in double quotes, "IsNull"(x), "Left"(s, n), "Right"(s, n).
void registerFunctions(sqlite3* db);

} // namespace qv::jet

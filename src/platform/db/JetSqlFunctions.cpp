// The Jet functions as SQLite functions, registered on every connection in one place.
#include "platform/db/JetFunctions.h"
#include "platform/db/SqliteStatement.h"

#include <sqlite3.h>

namespace qv::jet {

namespace {

QString textArg(sqlite3_value* v)
{
    // The text is read before its byte count, so the count is that of the UTF-8 form. A NULL value
    // gives a null QString.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is freed on
    // return.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

QVariant variantArg(sqlite3_value* v)
{
    // Jet reads a blob argument as its text.
    return sqlite3_value_type(v) == SQLITE_BLOB ? QVariant(textArg(v)) : sqliteValue(v);
}

constexpr const char* kInvalidCall = "Invalid procedure call or argument";
constexpr const char* kMismatch = "Data type mismatch in criteria expression.";

void jetLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // NULL in either operand gives NULL, as SQL's own LIKE does.
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // The pattern is made ready once per statement while it stays the same,
    // and taken from the thread's made matchers where SQLite does not keep it.
    using Kept = std::shared_ptr<const LikeMatcher>;
    const LikeMatcher* m = nullptr;
    Kept made;
    // Slot 1 belongs to the pattern argument, and SQLite drops the kept matcher when the pattern
    // changes between rows. The heap-held shared_ptr keeps the matcher alive across rows and is
    // deleted by SQLite's destructor callback.
    if (auto* kept = static_cast<Kept*>(sqlite3_get_auxdata(ctx, 1))) {
        m = kept->get();
    } else {
        // made holds a reference of its own, so m stays valid even if SQLite calls the destructor
        // during sqlite3_set_auxdata.
        made = likeMatcher(textArg(argv[1]));
        m = made.get();
        sqlite3_set_auxdata(ctx, 1, new Kept(made), [](void* p) { delete static_cast<Kept*>(p); });
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // A NULL text pointer is matched as an empty text of zero bytes.
    sqlite3_result_int(ctx, m->matches(text ? text : "", sqlite3_value_bytes(argv[0])) ? 1 : 0);
}

void isNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // VB's True is -1.
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? -1 : 0);
}

void isDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    // Only TEXT values are considered, and day numbers are not accepted, so a numeric column is
    // never a date.
    const bool date = type == SQLITE_TEXT && parseDate(textArg(argv[0]), false).has_value();
    sqlite3_result_int(ctx, date ? -1 : 0);
}

void cDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // dateText uses these flags to choose the date, date-and-time or time-only form of the stored
    // text.
    bool hasDate = true, hasTime = false;
    const auto dt = parseDate(variantArg(argv[0]), true, &hasDate, &hasTime);
    if (!dt) {
        sqlite3_result_error(ctx, kMismatch, -1);
        return;
    }
    resultText(ctx, dateText(*dt, hasDate, hasTime));
}

void dateValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto dt = parseDate(variantArg(argv[0]), true);
    if (!dt) {
        sqlite3_result_error(ctx, kMismatch, -1);
        return;
    }
    // Any time part is dropped.
    resultText(ctx, dt->date().toString(QStringLiteral("yyyy-MM-dd")));
}

void datePartFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto dt = parseDate(variantArg(argv[1]), true);
    if (!dt) {
        sqlite3_result_error(ctx, kMismatch, -1);
        return;
    }
    // A missing or NULL firstDayOfWeek or firstWeekOfYear falls back to 1. Only a NULL date gives
    // NULL.
    const int firstDay = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? sqlite3_value_int(argv[2]) : 1;
    const int firstWeek = argc > 3 && sqlite3_value_type(argv[3]) != SQLITE_NULL ? sqlite3_value_int(argv[3]) : 1;
    const auto part = datePart(textArg(argv[0]), *dt, firstDay, firstWeek);
    if (!part) {
        // An interval that datePart does not know is VB's invalid-call error.
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return;
    }
    sqlite3_result_int(ctx, *part);
}

void valFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // Numbers are returned unchanged; only text and blobs are parsed by val.
        sqlite3_result_value(ctx, argv[0]);
        return;
    default:
        break;
    }
    // val gives a qlonglong for an integer and a double otherwise, and the SQL result keeps that
    // type.
    const QVariant v = val(textArg(argv[0]));
    if (v.typeId() == QMetaType::LongLong)
        sqlite3_result_int64(ctx, v.toLongLong());
    else
        sqlite3_result_double(ctx, v.toDouble());
}

void lenFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Counts UTF-16 units of the value's text form, so a character beyond the BMP counts as 2.
    sqlite3_result_int(ctx, int(textArg(argv[0]).size()));
}

// Left, Right, Mid: a negative length or a start below 1 is VB's error 5.
template <bool FromRight>
void sideFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // A length beyond the text returns the whole text: Left('abc', 5) gives 'abc'.
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return;
    }
    const QString s = textArg(argv[0]);
    resultText(ctx, FromRight ? s.right(qsizetype(n)) : s.left(qsizetype(n)));
}

void midFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 start = sqlite3_value_int64(argv[1]);
    // Without a length, Mid takes the rest of the text; -1 tells QString::mid to do so.
    const qint64 len = argc > 2 ? sqlite3_value_int64(argv[2]) : -1;
    if (start < 1 || (argc > 2 && len < 0)) {
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return;
    }
    const QString s = textArg(argv[0]);
    // Start is counted from 1: Mid('abcdef', 2, 3) gives 'bcd'. A start past the end gives an
    // empty text.
    resultText(ctx, s.mid(qsizetype(start - 1), argc > 2 ? qsizetype(len) : -1));
}

// Wraps a one-argument text function so that NULL goes in and NULL comes out.
template <QString (*Fn)(const QString&)>
void textFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, Fn(textArg(argv[0])));
}

QString upper(const QString& s) { return s.toUpper(); }
QString lower(const QString& s) { return s.toLower(); }
// VB's Trim takes off spaces only.
QString trimLeft(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}
QString trimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}
QString trimBoth(const QString& s) { return trimLeft(trimRight(s)); }

// One registration: the SQL name, a fixed argument count, and the callback.
struct FunctionDef {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

// A name registered with several counts, such as DatePart with 2-4 or Mid with 2-3, gets one entry
// per count, and SQLite picks the entry whose count matches the call.
constexpr FunctionDef functions[] = {
    {"jet_like", 2, jetLike},
    {"IsNull", 1, isNull},
    {"IsDate", 1, isDate},
    {"CDate", 1, cDate},
    {"DateValue", 1, dateValue},
    {"DatePart", 2, datePartFn},
    {"DatePart", 3, datePartFn},
    {"DatePart", 4, datePartFn},
    {"Val", 1, valFn},
    {"Len", 1, lenFn},
    {"Left", 2, sideFn<false>},
    {"Right", 2, sideFn<true>},
    {"Mid", 2, midFn},
    {"Mid", 3, midFn},
    {"UCase", 1, textFn<upper>},
    {"LCase", 1, textFn<lower>},
    {"Trim", 1, textFn<trimBoth>},
    {"LTrim", 1, textFn<trimLeft>},
    {"RTrim", 1, textFn<trimRight>},
};

} // namespace

void registerFunctions(sqlite3* db)
{
    // All are pure functions of their arguments (none reads the clock).
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const FunctionDef& f : functions)
        sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
}

} // namespace qv::jet

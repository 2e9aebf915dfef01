/*
 * Checks the Jet-style functions in two ways: by calling qv::jet::like and qv::jet::val directly,
 * and by running SELECTs on a Database opened on a small SQLite file. A parameterised table checks
 * the LIKE rules one pattern at a time. A further test asks hundreds of distinct patterns twice to
 * see that each keeps its answer. The SQL tests check the VB-style results of the functions that
 * SELECTs can call, the use of a bound pattern in a WHERE clause, and that bad arguments end the
 * statement with a QvError. A last test sets a German default locale to show Val still reads only
 * '.' as the decimal point.
 */
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "DbTestSupport.h"
#include "platform/QvError.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>

using qv::Database;

namespace {

// One text, one Jet pattern, and whether a LIKE between them should match.
struct LikeCase {
    const char* text;
    const char* pattern;
    bool match;
};

// Jet rules as these rows show them: * is any run, ? one character, # one digit, [..] a list or
// range with ! to negate, and every other character is plain.
const LikeCase likeCases[] = {
    {"DL1ABC", "DL*", true},
    {"dl1abc", "DL*", true},       // case-blind
    {"DL1ABC", "*ABC", true},
    {"DL1ABC", "D?1*", true},
    {"DL1ABC", "D?2*", false},
    {"DL1ABC", "DL#ABC", true},
    {"DLXABC", "DL#ABC", false},   // # is a digit only
    {"DL1ABC", "[A-F]L*", true},
    {"GL1ABC", "[A-F]L*", false},
    {"GL1ABC", "[!A-F]L*", true},
    {"DL1ABC", "[!A-F]L*", false},
    {"K1ABC", "[KNW]#*", true},
    {"a*b", "a[*]b", true},        // a list makes a wildcard literal
    {"axb", "a[*]b", false},
    {"a?b", "a[?]b", true},
    {"a#b", "a[#]b", true},
    {"a-b", "a[-]b", true},
    {"DL1ABC", "DL1", false},      // the whole text must match
    {"", "*", true},
    {"", "?", false},
    {"50.1", "50.1", true},        // "." and other regex characters are plain
    {"5021", "50.1", false},
    {"(x)+", "(x)+", true},
    {"a[b", "a[b", false},         // an unclosed list matches nothing
    {"ÄBC", "äb*", true},
    {"line\nbreak", "line*", true},
};

class JetLike : public testing::TestWithParam<LikeCase> {};

TEST_P(JetLike, MatchesAsJetDid)
{
    const LikeCase& c = GetParam();
    // The text and pattern are read as UTF-8 so that the non-ASCII rows match as written.
    EXPECT_EQ(qv::jet::like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
        << c.text << " LIKE " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(Patterns, JetLike, testing::ValuesIn(likeCases),
                         [](const testing::TestParamInfo<LikeCase>& info) {
                             // Each instance is named from its index, text and pattern, so a
                             // failure points at its row.
                             return qv::test::caseName(info.index, {info.param.text, "Like", info.param.pattern});
                         });

TEST(JetLikeKept, EachPatternAnswersAlikeHoweverOftenAndAmongManyOthers)
{
    // More patterns than a thread keeps, each asked again after the others.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 300; ++i) {
            // For i = 7 the pattern is K7*, which must match K7AB and not G7AB. The second round
            // asks each pattern again after all the others have been used.
            const QString pattern = QStringLiteral("K%1*").arg(i);
            EXPECT_TRUE(qv::jet::like(QStringLiteral("K%1AB").arg(i), pattern)) << pattern.toStdString();
            EXPECT_FALSE(qv::jet::like(QStringLiteral("G%1AB").arg(i), pattern)) << pattern.toStdString();
        }
    // [?] makes ? literal, so only a text holding a real '?' matches.
    EXPECT_TRUE(qv::jet::like(QStringLiteral("W1?X"), QStringLiteral("*[?]*")));
    EXPECT_FALSE(qv::jet::like(QStringLiteral("W1AX"), QStringLiteral("*[?]*")));
}

struct SqlCase {
    const char* sql;
    // A null QVariant here stands for an expected SQL NULL.
    QVariant expected;
};

class JetSql : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The table t has one text column, which LikeWorksWithBoundPatternsInQueries fills.
        db = Database::open(qv::test::makeSqliteFile(dir, "f.db", "CREATE TABLE t (x TEXT);"));
    }
    QTemporaryDir dir;
    qv::DatabasePtr db;
};

TEST_F(JetSql, FunctionsGiveVbResults)
{
    // True comes back as -1 and False as 0, as in VB; IsNull, Left and Right are written in double
    // quotes, as SQL identifiers.
    const SqlCase cases[] = {
        {"SELECT jet_like('DL1ABC', 'dl#*')", 1},
        {"SELECT jet_like('DL1ABC', 'K*')", 0},
        {"SELECT jet_like(NULL, '*')", QVariant()},
        {"SELECT \"IsNull\"(NULL)", -1},
        {"SELECT \"IsNull\"('')", 0},
        {"SELECT IsDate('2024-03-01')", -1},
        {"SELECT IsDate('2024-02-30')", 0},
        {"SELECT IsDate('0000-01-01')", 0},
        {"SELECT IsDate('2024-13-01')", 0},
        {"SELECT IsDate('2024-1a-01')", 0},
        {"SELECT CDate(' 2024-03-01 ')", "2024-03-01"},
        {"SELECT DateValue('2024-12-31')", "2024-12-31"},
        {"SELECT IsDate('3/1/2024')", -1},
        {"SELECT IsDate('hello')", 0},
        {"SELECT IsDate(45000)", 0},
        {"SELECT CDate('3/1/2024')", "2024-03-01"},
        {"SELECT CDate('1-Mar-24 14:05')", "2024-03-01 14:05:00"},
        {"SELECT CDate('2024-03-01T14:05:09Z')", "2024-03-01 14:05:09"},
        {"SELECT CDate(45352)", "2024-03-01"},
        {"SELECT CDate('12:30')", "12:30:00"},
        {"SELECT DateValue('2024-03-01 23:59:59')", "2024-03-01"},
        {"SELECT Val('  1615 198th Street')", 1615198},
        {"SELECT Val('24 and 57')", 24},
        {"SELECT Val('14.074')", 14.074},
        {"SELECT Val('-3.5e2x')", -350.0},
        {"SELECT Val('abc')", 0},
        {"SELECT Val('&HFFFF')", -1},
        {"SELECT Val('&O17')", 15},
        {"SELECT Val('')", 0},
        {"SELECT Val(NULL)", QVariant()},
        {"SELECT Len('DL1ABC')", 6},
        {"SELECT Len('')", 0},
        {"SELECT Len(NULL)", QVariant()},
        {"SELECT \"Left\"('DL1ABC', 3)", "DL1"},
        {"SELECT \"Left\"('DL', 5)", "DL"},
        {"SELECT \"Right\"('DL1ABC', 3)", "ABC"},
        {"SELECT Mid('DL1ABC', 3)", "1ABC"},
        {"SELECT Mid('DL1ABC', 3, 2)", "1A"},
        {"SELECT Mid('DL1ABC', 9, 2)", ""},
        {"SELECT UCase('dl1abc')", "DL1ABC"},
        {"SELECT LCase('DL1ABC')", "dl1abc"},
        {"SELECT Trim('  a b  ')", "a b"},
        {"SELECT LTrim('  a ')", "a "},
        {"SELECT RTrim('  a ')", "  a"},
        {"SELECT Trim(char(9) || 'a')", "\ta"}, // VB trims spaces only
        {"SELECT DatePart('yyyy', '2024-03-01')", 2024},
        {"SELECT DatePart('m', '2024-03-01')", 3},
        {"SELECT DatePart('d', '2024-03-01')", 1},
        {"SELECT DatePart('q', '2024-08-01')", 3},
        {"SELECT DatePart('y', '2024-03-01')", 61},
        {"SELECT DatePart('w', '2024-03-03')", 1},     // a Sunday
        {"SELECT DatePart('ww', '2024-01-01')", 1},
        {"SELECT DatePart('ww', '2024-01-07')", 2},    // Sunday starts week 2
        {"SELECT DatePart('ww', '2024-12-31')", 53},
        {"SELECT DatePart('ww', '2021-01-04', 2, 2)", 1}, // ISO week 1
        {"SELECT DatePart('ww', '2021-01-03', 2, 2)", 53},
        {"SELECT DatePart('h', '2024-03-01 14:05:09')", 14},
        {"SELECT DatePart('n', '2024-03-01 14:05:09')", 5},
    };
    for (const SqlCase& c : cases) {
        const QVariant got = db->scalar(QString::fromUtf8(c.sql));
        // A NULL is expected only where expected is null. A double is compared within
        // floating-point tolerance, as in Val('14.074'). Every other result is compared as text,
        // so 6 and "6" count as equal.
        if (c.expected.isNull()) {
            EXPECT_TRUE(got.isNull()) << c.sql << " gave " << got.toString().toStdString();
        } else if (c.expected.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(got.toDouble(), c.expected.toDouble()) << c.sql;
        } else {
            EXPECT_EQ(got.toString(), c.expected.toString()) << c.sql;
        }
    }
}

TEST_F(JetSql, LikeWorksWithBoundPatternsInQueries)
{
    for (const char* call : {"DL1ABC", "dl2xyz", "K1ABC", "DK3ZZ"})
        db->exec(QStringLiteral("INSERT INTO t (x) VALUES (?)"), {QString::fromLatin1(call)});
    // D[KL]#* matches DL1ABC, dl2xyz (case does not count) and DK3ZZ but not K1ABC, giving 3.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t WHERE jet_like(x, ?)"), {QStringLiteral("D[KL]#*")})
                  .toInt(),
              3);
}

TEST_F(JetSql, BadArgumentsFailTheStatement)
{
    // A negative length, an unreadable date and an unknown DatePart interval each fail the whole
    // statement, which reaches the caller as a QvError.
    EXPECT_THROW(db->scalar(QStringLiteral("SELECT \"Left\"('abc', -1)")), qv::QvError);
    EXPECT_THROW(db->scalar(QStringLiteral("SELECT CDate('not a date')")), qv::QvError);
    EXPECT_THROW(db->scalar(QStringLiteral("SELECT DatePart('zz', '2024-01-01')")), qv::QvError);
}

TEST(JetVal, ReadsDecimalPointWhateverTheLocale)
{
    // The default locale is saved so it can be set back after the German one, which uses ',' as
    // its decimal mark.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(qv::jet::val(QStringLiteral("7.074")).toDouble(), 7.074);
    // Val stops at the comma, so "7,074" reads as 7.
    EXPECT_DOUBLE_EQ(qv::jet::val(QStringLiteral("7,074")).toDouble(), 7.0);
    QLocale::setDefault(saved);
}

} // namespace

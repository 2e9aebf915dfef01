/*
 * These tests cover the ADIF field helpers. They build "<NAME:length>value" fields whose lengths
 * count one byte per character, keep raw values, and refuse values over 32767 with a prompt. They
 * also parse record pieces and tags, convert dates to and from ADIF text, pick the nth word after
 * a keyword, and count Cp1252 length. The TEST_P suites are parameterised through LocaleTest and
 * QV_LOCALE_SUITE, so every expectation must hold for every parameter. The overflow test is a
 * plain TEST that installs its own prompter.
 */
#include "convert/AdifField.h"
#include "platform/Prompter.h"

#include "LocaleParam.h"

using namespace qv;

namespace {

class AdifField : public qv::test::LocaleTest {};
QV_LOCALE_SUITE(AdifField);

// Spaces and a trailing CR LF are trimmed. A bare LF stays, even at either end, while CR LF pairs,
// lone CR, tab, form feed and vertical tab inside the value are removed. A blank or null value
// gives length 0. The emoji case counts its surrogate pair as one character, so it gets length 2.
TEST_P(AdifField, BuildsCleanFieldsCountingCodePageBytes)
{
    const struct {
        const char* name;
        QString value;
        QString field;
    } cases[] = {
        {"CALL", QStringLiteral(" DL1AB\r\n"), QStringLiteral("<CALL:5>DL1AB")},
        {"NOTES", QStringLiteral("a\nb"), QStringLiteral("<NOTES:3>a\nb")},
        {"NOTES", QStringLiteral("a\r\nb\rc\td\fe\vf"), QStringLiteral("<NOTES:6>abcdef")},
        {"QTH", QStringLiteral("\nx\n"), QStringLiteral("<QTH:3>\nx\n")},
        {"NAME", QStringLiteral("  "), QStringLiteral("<NAME:0>")},
        {"NAME", QString(), QStringLiteral("<NAME:0>")},
        // One byte a character in Windows-1252, whatever UTF-16 or UTF-8 would take.
        {"NAME", QStringLiteral("J\u00FCrgen \u20AC"), QStringLiteral("<NAME:8>J\u00FCrgen \u20AC")},
        {"NAME", QStringLiteral("\U0001F600x"), QStringLiteral("<NAME:2>\U0001F600x")},
        {"QSO_DATE", QStringLiteral("20240101"), QStringLiteral("<QSO_DATE:8>20240101")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildADIFField(QString::fromLatin1(c.name), QStringLiteral("D"), c.value), c.field) << c.name;
}

TEST_P(AdifField, RawFieldsKeepTheValue)
{
    // The value is kept as given, so the length 4 counts the space, the letter, CR and LF. An
    // empty name yields an empty field.
    EXPECT_EQ(ADIFFieldRaw(QStringLiteral("COMMENT"), QStringLiteral(" a\r\n")), QStringLiteral("<COMMENT:4> a\r\n"));
    EXPECT_EQ(ADIFFieldRaw(QString(), QStringLiteral("x")), QString());
}

// 32767 characters are accepted without a prompt, and the field is 13 characters longer for the
// tag "<NOTES:32767>". At 32768 the field is empty and exactly one prompt is shown.
TEST(AdifFieldRaw, OverlongValueIsRefused)
{
    auto prompter = std::make_shared<ScriptedPrompter>();
    Prompter::install(prompter);
    EXPECT_EQ(ADIFFieldRaw(QStringLiteral("NOTES"), QString(32767, QLatin1Char('x'))).size(), 32767 + 13);
    EXPECT_TRUE(prompter->shown().empty());
    EXPECT_EQ(ADIFFieldRaw(QStringLiteral("NOTES"), QString(32768, QLatin1Char('x'))), QString());
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].text, QStringLiteral("6 Overflow"));
    // The prompter is a process-wide install, so it is removed again before other tests run.
    Prompter::install(nullptr);
}

// Text before the tag is skipped, and the name keeps its case. The last two members hold the text
// after the tag without trailing spaces, and its character count. A declared length that is not a
// number, is negative or is too large becomes 0 with an empty value. A piece with no closing ">"
// keeps its name and length but has no value.
TEST_P(AdifField, ParsesRecordPieces)
{
    const struct {
        QString piece;
        ADIFFieldInfo info;
    } cases[] = {
        {QStringLiteral("<QSO_DATE:8:D>20240229 "),
            {QStringLiteral("QSO_DATE"), 8, QStringLiteral("20240229"), QStringLiteral("20240229"), 8}},
        {QStringLiteral("  junk <call:6>DL1ABC  "),
            {QStringLiteral("call"), 6, QStringLiteral("DL1ABC"), QStringLiteral("DL1ABC"), 6}},
        {QStringLiteral("<NAME:3>Jo"), {QStringLiteral("NAME"), 3, QStringLiteral("Jo"), QStringLiteral("Jo"), 2}},
        {QStringLiteral("<NAME:2>John"), {QStringLiteral("NAME"), 2, QStringLiteral("Jo"), QStringLiteral("John"), 4}},
        {QStringLiteral("<EOR>"), {QString(), 0, QString(), QString(), 0}},
        {QStringLiteral("<FREQ:x>14.2"), {QStringLiteral("FREQ"), 0, QString(), QStringLiteral("14.2"), 4}},
        {QStringLiteral("<FREQ:-4>14.2"), {QStringLiteral("FREQ"), 0, QString(), QStringLiteral("14.2"), 4}},
        {QStringLiteral("<FREQ:99999999999999>14.2"),
            {QStringLiteral("FREQ"), 0, QString(), QStringLiteral("14.2"), 4}},
        {QStringLiteral("<FREQ:4"), {QStringLiteral("FREQ"), 4, QString(), QString(), 0}},
        {QStringLiteral("no tag at all"), {QString(), 0, QString(), QString(), 0}},
        {QString(), {QString(), 0, QString(), QString(), 0}},
        {QStringLiteral("<A:2>\U0001F600b"), {QStringLiteral("A"), 2, QStringLiteral("\U0001F600b"),
            QStringLiteral("\U0001F600b"), 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseADIFField(c.piece), c.info) << c.piece.toStdString();
}

// Tag names come back in upper case. A length above the qint16 maximum, a missing number, or a tag
// without "<" or ":" gives 0. Each of these cases also checks the two-letter name.
TEST_P(AdifField, TagReaders)
{
    const struct {
        const char* tag;
        const char* name;
        qint16 length;
    } cases[] = {
        {"<eor>", "EOR", 0}, {"<EOR>junk", "EOR", 0}, {"<CALL:5>DL1AB", "CALL", 5}, {"<FREQ:6>14.200", "FREQ", 6},
        {"<FREQ:x>14.200", "FREQ", 0}, {"<DX:2>ab", "", 2}, {"<QSO_DATE:8:D>20240101", "QSO_DATE", 8},
        {"<NOTES:32767>", "NOTES", 32767}, {"<NOTES:32768>", "NOTES", 0}, {"<NOTES:>", "NOTES", 0},
        {"CALL:5>", "", 0}, {"", "", 0}, {"<CALL>", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetADIFFieldName(QString::fromLatin1(c.tag)), QString::fromLatin1(c.name)) << c.tag;
        EXPECT_EQ(GetADIFFieldLength(QString::fromLatin1(c.tag)), c.length) << c.tag;
    }
    // Seven characters are taken after the tag: a, CR, LF, b, tab, c and a space. Dropping CR, LF
    // and tab from them leaves "abc ". A short value returns what is there, and a length of 0 or
    // less, or a broken tag, returns an empty string.
    EXPECT_EQ(GetADIFFieldValue(QStringLiteral("<NOTES:7>a\r\nb\tc d"), 7), QStringLiteral("abc "));
    EXPECT_EQ(GetADIFFieldValue(QStringLiteral("<CALL:5>DL1ABC"), 5), QStringLiteral("DL1AB"));
    EXPECT_EQ(GetADIFFieldValue(QStringLiteral("<CALL:5>DL"), 5), QStringLiteral("DL"));
    EXPECT_EQ(GetADIFFieldValue(QStringLiteral("<CALL:5>DL1AB"), 0), QString());
    EXPECT_EQ(GetADIFFieldValue(QStringLiteral("<CALL:5>DL1AB"), -3), QString());
    EXPECT_EQ(GetADIFFieldValue(QStringLiteral("CALL:5>DL1AB"), 5), QString());
    EXPECT_EQ(GetADIFFieldValue(QStringLiteral("<CALL:5"), 5), QString());
}

TEST_P(AdifField, Dates)
{
    EXPECT_EQ(FormatADIFDate(QDate(2024, 2, 29)), QStringLiteral("20240229"));
    // The year is padded to four digits, and a null date gives an empty string.
    EXPECT_EQ(FormatADIFDate(QDate(999, 1, 2)), QStringLiteral("09990102"));
    EXPECT_EQ(FormatADIFDate(QDate()), QString());

    // ParseADIFDate returns ZeroDate for an impossible day or month, year zero, non-digits or a
    // wrong length. ADIFDateToText only reorders the eight characters into month/day/year without
    // checking them, and gives an empty string for any other length.
    const struct {
        const char* text;
        QDate date;
        const char* us;
    } cases[] = {
        {"20240229", QDate(2024, 2, 29), "02/29/2024"},
        {"20230229", ZeroDate(), "02/29/2023"},
        {"20200230", ZeroDate(), "02/30/2020"},
        {"20241301", ZeroDate(), "13/01/2024"},
        {"00000101", ZeroDate(), "01/01/0000"},
        {"2024ab01", ZeroDate(), "ab/01/2024"},
        {"2024011", ZeroDate(), ""},
        {"202401011", ZeroDate(), ""},
        {"", ZeroDate(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseADIFDate(QString::fromLatin1(c.text)), c.date) << c.text;
        EXPECT_EQ(ADIFDateToText(QString::fromLatin1(c.text)), QString::fromLatin1(c.us)) << c.text;
    }
    EXPECT_EQ(ZeroDate(), QDate(1899, 12, 30));
}

// The keyword is found without regard to case, and n = 1 returns the keyword itself. Later words
// skip runs of spaces. An n past the end, an n of zero or less, or an empty keyword gives an empty
// string. "OTA" matches inside "IOTA", so a word can start inside a longer one.
TEST_P(AdifField, NthWord)
{
    const QString text = QStringLiteral("QSO IOTA  EU-005 heard");
    const struct {
        const char* keyword;
        int n;
        const char* word;
    } cases[] = {
        {"IOTA", 1, "IOTA"}, {"iota", 2, "EU-005"}, {"IOTA", 3, "heard"}, {"IOTA", 5, ""}, {"IOTA", 0, ""},
        {"IOTA", -1, ""}, {"", 1, ""}, {"WAB", 1, ""}, {"OTA", 1, "OTA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetNthWord(text, QString::fromLatin1(c.keyword), c.n), QString::fromLatin1(c.word)) << c.keyword;
    EXPECT_EQ(GetNthWord(QString(), QStringLiteral("IOTA"), 1), QString());
}

TEST(Cp1252, LengthCountsOneByteACharacter)
{
    // Cyrillic, an emoji, a letter and the euro sign count one each, giving 4.
    EXPECT_EQ(Cp1252Length(QStringLiteral("\u0416\U0001F600a\u20AC")), 4);
    EXPECT_EQ(Cp1252Length(QString()), 0);
}

} // namespace

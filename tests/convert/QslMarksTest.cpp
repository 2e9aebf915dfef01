/*
 * Checks the QSL-mark helpers under both locales with the clock fixed, so today's date is known.
 * MergeQSLMark takes a mark letter and the current field, returns the new field, or an empty
 * string when the mark is refused, and may rewrite the field it was passed. The other tests cover
 * sent and received flags, confirmation classes, manager and comment extraction, listener calls
 * and the date forms IsDateText accepts.
 */
#include "convert/QslMarks.h"
#include "platform/Clock.h"

#include "LocaleParam.h"

using namespace qv;

namespace {

class QslMarks : public qv::test::LocaleTest {
protected:
    void SetUp() override
    {
        LocaleTest::SetUp();
        // Noon UTC keeps the local date the same in every time zone a test runs in.
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC); });
    }
    void TearDown() override
    {
        Clock::setSource({});
        LocaleTest::TearDown();
    }
    // Formats the fixed local date in the two-digit day, month and year form that the expected
    // merged fields end with.
    static QString today() { return Clock::nowLocal().date().toString(QStringLiteral("dd/MM/yy")); }
};
QV_LOCALE_SUITE(QslMarks);

TEST_P(QslMarks, MergesANewMarkIntoTheField)
{
    const QString t = today();
    // Each row gives the mark, the field before, the returned text and the field afterwards. An
    // empty result is a refusal, as for a mark already present (V into "DBV") or an unknown letter
    // such as X or Y. E into "B 01/02/20" keeps the old date, while D into " B 01/02/20" replaces
    // it with today's.
    const struct {
        const char* mark;
        const char* field;
        QString result;
        const char* fieldAfter;
    } cases[] = {
        {"D", "  B 01/02/20 ", QStringLiteral("DB ") + t, "B 01/02/20"},
        {"E", "B 01/02/20", QStringLiteral("BE 01/02/20"), "B 01/02/20"},
        // The card date survives in any form a date is written.
        {"E", "B 12/25/23", QStringLiteral("BE 12/25/23"), "B 12/25/23"},
        {"E", "B 25-Dec-23", QStringLiteral("BE 25-Dec-23"), "B 25-Dec-23"},
        {"E", "B", QStringLiteral("BE ") + t, "B"},
        {"E", "BVE", QString(), "BVE"},
        {"B", "", QStringLiteral("B ") + t, ""},
        {"V", "01/02/20", QStringLiteral("V ") + t, "01/02/20"},
        {"V", "DBV", QString(), "DBV"},
        {"E", "DBV 01/02/20", QStringLiteral("DVE 01/02/20"), "DBV 01/02/20"},
        {"E", "DB 01/02/2020", QStringLiteral("DB") + t, "DB 01/02/2020"},
        {"X", "B", QString(), "B"},
        {"Y", "B", QString(), "B"},
        {"B", "b 01/02/20", QString(), "b 01/02/20"},
        {"b", "D", QStringLiteral("DB ") + t, "D"},
        {"V", "yes", QStringLiteral("YV ") + t, "Y"},
        {"V", "Yes 01/02/20", QStringLiteral("YV ") + t, "Y 01/02/20"},
        {"E", "YV 01/02/20", QStringLiteral("E 01/02/20"), "YV 01/02/20"},
        {"E", "YE", QString(), "YE"},
        {"B", "EY 01/02/20", QStringLiteral("BE ") + t, "EY 01/02/20"},
        {"B", "DE notadate", QStringLiteral("DBE ") + t, "DE notadate"},
        {"E", "D notadate", QStringLiteral("DE ") + t, "D notadate"},
        {"B", "QQ", QString(), "QQ"},
        {"", "B", QString(), "B"},
        {" ", "", QStringLiteral("  ") + t, ""},
    };
    for (const auto& c : cases) {
        QString field = QString::fromLatin1(c.field);
        EXPECT_EQ(MergeQSLMark(QString::fromLatin1(c.mark), field), c.result) << c.mark << " into " << c.field;
        // The field is passed by reference, so this checks what MergeQSLMark left in it: trimmed
        // in the first row, and with "yes" or "Yes" cut to "Y".
        EXPECT_EQ(field, QString::fromLatin1(c.fieldAfter)) << c.mark << " into " << c.field;
    }
}

TEST_P(QslMarks, FlagsAndClasses)
{
    // Each row checks three readings of one field: the ADIF sent flag, the four received flags and
    // the confirmation class; the "L" row sets no flags.
    const struct {
        const char* qsl;
        const char* sent;
        QSLReceivedFlags flags;
        int confirm;
    } cases[] = {
        {"", "N", {}, 0},
        {"y 01/01/20", "Y", {}, 1},
        {"BV 12/03/21", "Y", {true, false, true, false}, 3},
        {"DIRECT", "Y", {false, true, false, true}, 1},
        {"DV", "Y", {true, false, false, true}, 3},
        {"E", "N", {false, true, false, false}, 0},
        {"V", "N", {true, false, false, false}, 2},
        {" B", "N", {false, false, true, false}, 0},
        {"L DL1ABC", "N", {false, false, false, false}, 0},
        {"X 01/01/V0", "N", {}, 2},
    };
    for (const auto& c : cases) {
        const QString q = QString::fromLatin1(c.qsl);
        EXPECT_EQ(QSLSentToADIF(q), QString::fromLatin1(c.sent)) << c.qsl;
        EXPECT_EQ(GetQSLReceivedFlags(q), c.flags) << c.qsl;
        EXPECT_EQ(GetConfirmFlags(q), c.confirm) << c.qsl;
    }
}

TEST_P(QslMarks, ManagerCommentAndListener)
{
    const struct {
        const char* remarks;
        // After "QSL via" in any letter case the next word is the manager, with extra blanks
        // skipped; nothing after it gives an empty string.
        const char* via;
    } vias[] = {
        {"QSL via  W3HNK direct", "W3HNK"}, {"qsl VIA EA5XX", "EA5XX"}, {"QSL VIA: K1ABC", "IA:"},
        {"QSL via ", ""}, {"no manager", ""}, {"", ""}, {"QSL v", ""},
    };
    for (const auto& c : vias)
        EXPECT_EQ(GetQSLVia(QString::fromLatin1(c.remarks)), QString::fromLatin1(c.via)) << c.remarks;

    const struct {
        const char* text;
        // The text inside the first bracket pair comes back trimmed; a missing, unclosed or
        // misordered pair gives an empty string.
        const char* comment;
    } comments[] = {
        {"Thanks [ Tnx for QSO ] 73", "Tnx for QSO"}, {"[]", ""}, {"] then [", ""}, {"[open", ""}, {"", ""},
        {"[a] [b]", "a"},
    };
    for (const auto& c : comments)
        EXPECT_EQ(StripQSLComment(QString::fromLatin1(c.text)), QString::fromLatin1(c.comment)) << c.text;

    const struct {
        const char* out;
        // The call follows "L " in either case; a slash becomes a dash and the call is cut to nine
        // characters. An L not followed by a blank gives nothing.
        const char* call;
    } listeners[] = {
        {"L DL1ABC/P", "DL1ABC-P"}, {"l SWL-123 01/01/20", "SWL-123"}, {"B 01/01/20", ""},
        {"L DE1ABCDEFGHI", "DE1ABCDEF"}, {"L", ""}, {"", ""}, {"LS-DE1ABC", ""},
    };
    for (const auto& c : listeners)
        EXPECT_EQ(StripListener(QString::fromLatin1(c.out)), QString::fromLatin1(c.call)) << c.out;
}

TEST_P(QslMarks, DateTexts)
{
    // Day first, month first when the day is over 12, ISO, and month names.
    for (const char* d : {"01/02/20", "1/2/2020", "31.12.99", "29-02-24", "2024-02-29", "12/25/23", "02/29/2024",
                          "2024/02/29", "25-Dec-2023", "25 Dec 23", "25-dec-23", "Dec 25, 2023", "December 25 2023",
                          "Sept-1-2020", "1.Mar.99"})
        EXPECT_TRUE(IsDateText(QString::fromLatin1(d))) << d;
    // Rejected forms include impossible days such as 29/02/23 and 02/30/2024, a month of 13, mixed
    // separators, a missing year, eight bare digits and misspelt month names.
    for (const char* d : {"", "B", "32/01/20", "29/02/23", "13/13/20", "02/30/2024", "01/02", "1/2-20", "2024-13-01",
                          "12345678", "30-Feb-2023", "25-Dex-2023", "Ma 1 2020", "Dec 32 2023"})
        EXPECT_FALSE(IsDateText(QString::fromLatin1(d))) << d;
}

} // namespace

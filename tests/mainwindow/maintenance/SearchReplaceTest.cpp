/*
 * Tests the free functions of searchreplace. matches decides whether a search text finds a stored
 * value of a field, and replaced computes the new value or gives none. writeReplacements writes
 * found rows to a real log, and writtenText reports on that write. CheckFieldLength gives each
 * field's length limit. The rule tests need no database. The write test rebuilds the same three
 * QSOs for each case, builds the Found list from their stored values and compares the table
 * afterwards. A row whose new value would break the log's rule is left unchanged and is named
 * instead.
 */
#include "mainwindow/maintenance/SearchReplace.h"

#include "TestLog.h"
#include "convert/ModeTable.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

namespace sr = searchreplace;

// Text fields match case-insensitively anywhere in the value. Mode must match the whole value
// unless * is used. Band is compared as the float the log stores, and a comma counts as the
// decimal point. A dd/mm/yyyy search finds the ISO date it names, and an impossible date finds
// nothing. An empty search finds only empty or null values.
TEST(SearchReplaceRules, WhatASearchTextFinds)
{
    struct Case {
        const char* field;
        const char* search;
        QVariant value;
        bool found;
    } cases[] = {
        {"Remarks", "CQ", QStringLiteral("cq dx"), true},          // any case, anywhere
        {"Remarks", "CQ", QStringLiteral("CQWW contest"), true},
        {"Remarks", "O'BRIEN", QStringLiteral("op O'Brien"), true},  // a quote is just a character
        {"Mode", "SSB", QStringLiteral("SSB"), true},
        {"Mode", "SSB", QStringLiteral("SSTV"), false},             // the whole value must match
        {"Mode", "SS*", QStringLiteral("SSTV"), true},
        {"Band", "14.2", double(float(14.2)), true},                // as the log stores it
        {"Band", "14,2", double(float(14.2)), true},
        {"Band", "14.2", 14.25, false},
        {"Date", "14/03/2024", QStringLiteral("2024-03-14"), true},
        {"Date", "31/02/2024", QStringLiteral("2024-03-02"), false},
        {"Pwr", "", QVariant(), true},                               // empty finds empty
        {"Pwr", "", QStringLiteral("100"), false},
        {"QSLIn", "B", QStringLiteral("B 12/03/05"), true},
        {"Callsign", "G3*", QStringLiteral("g3abc"), true},
        {"Callsign", "\u00d8", QStringLiteral("G\u00d8ABC"), true},
    };
    // Only the Ø search gets 0 as its third argument, the same pairing as the Ø-to-0 replacements
    // below.
    for (const Case& c : cases)
        EXPECT_EQ(sr::matches(QString::fromLatin1(c.field), QString::fromUtf8(c.search),
                              QString::fromUtf8(c.search) == QStringLiteral("\u00d8") ? QStringLiteral("0") : QStringLiteral("X"),
                              c.value),
                  c.found)
            << c.field << " " << c.search << " in " << c.value.toString().toStdString();
}

// Text fields have every occurrence replaced, in any case. A callsign is trimmed and upper-cased
// as it is stored. A result that would exceed the field's limit gives no value.
TEST(SearchReplaceRules, WhatAReplacementMakesOfAValue)
{
    struct Case {
        const char* field;
        const char* search;
        const char* replacement;
        const char* value;
        const char* result;   // nullptr: the value is kept
    } cases[] = {
        {"Remarks", "CQ", "QRZ", "cq dx CQ", "QRZ dx QRZ"},
        {"Remarks", "CQ", "CQWW", "CQ", "CQWW"},
        {"Remarks", "", "new", "", "new"},
        {"QSLIn", "B", "BUREAU-CARD", "B 12/03/05", nullptr},   // over 12 characters
        {"QSLIn", "B", "D", "B 12/03/05", "D 12/03/05"},
        {"Mode", "SSB", "USB", "SSB", "USB"},
        {"Callsign", "\u00d8", "0", "G\u00d8AB\u00d8", "G0AB0"},
        {"Callsign", "G3ABC", "G3ABD", "G3ABC", "G3ABD"},
        {"Callsign", "G3ABC", " g3abd ", "G3ABC", "G3ABD"},   // stored as the log's rule has it
        {"Callsign", "\u00d8", "0", "g\u00d8ab", "G0AB"},
        {"Date", "14/03/2024", "15/03/2024", "2024-03-14", "2024-03-15"},
    };
    // r is empty when the value would be kept.
    for (const Case& c : cases) {
        const auto r = sr::replaced(QString::fromLatin1(c.field), QString::fromUtf8(c.search), QString::fromUtf8(c.replacement),
                                    QString::fromUtf8(c.value));
        if (!c.result)
            EXPECT_FALSE(r.has_value()) << c.field << " " << c.value;
        else
            EXPECT_EQ(r.value_or(QVariant()).toString(), QString::fromUtf8(c.result)) << c.field << " " << c.value;
    }
    // A comma replacement band of 14,25 is read as 14.25 and compared as a float.
    EXPECT_FLOAT_EQ(float(sr::replaced(QStringLiteral("Band"), QStringLiteral("14.2"), QStringLiteral("14,25"), 14.2)->toDouble()),
                    14.25f);
    // The replacement date does not exist, so no value is given.
    EXPECT_FALSE(sr::replaced(QStringLiteral("Date"), QStringLiteral("x"), QStringLiteral("31/02/2024"), QStringLiteral("2024-01-01")));
}

class SearchReplaceWrite : public test::TestLog {};

// The run's writes on a real log: every row as it would be written is asked
// the log's rule; a row that would break it is not changed and is named.
TEST_F(SearchReplaceWrite, EachRowIsWrittenOnlyWhenItStaysAWholeQso)
{
    ASSERT_TRUE(LoadModeTable());
    // The three rows as log() prints them. Every case that refuses all of its rows expects this
    // text unchanged.
    const QString before = QStringLiteral("G3ABC;2024-03-01;1200;14;CW|K1AA;2024-03-01;1200;7;CW|DL1AB;2024-03-01;1300;14;CW");
    // The whole table in QSONo order, with fields joined by ";" and rows by "|".
    const auto log = [this] {
        QStringList out;
        for (const QStringList& r : rows(QStringLiteral("SELECT Callsign, Date, STime, Band, Mode FROM LOG ORDER BY QSONo")))
            out << r.join(QLatin1Char(';'));
        return out.join(QLatin1Char('|'));
    };
    // The LOG column with this name, found in any case, or a default Column if there is none.
    const auto column = [this](const char* name) {
        for (const Database::Column& c : db_->columns(QStringLiteral("LOG")))
            if (c.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return c;
        return Database::Column();
    };
    const struct {
        const char* what;
        const char* field;
        const char* search;
        const char* replacement;
        QList<int> rows; // QSONo of the rows found
        int changed;
        QStringList refused;
        // nullptr means the report text is not checked.
        const char* told;
        QString after;
    } cases[] = {
        {"a callsign is stored upper case", "Callsign", "G3ABC", "g3abd", {1}, 1, {}, "DONE",
         QStringLiteral("G3ABD;2024-03-01;1200;14;CW|K1AA;2024-03-01;1200;7;CW|DL1AB;2024-03-01;1300;14;CW")},
        {"STime replaced by nothing", "STime", "1200", "", {1, 2}, 0,
         {QStringLiteral("QSO 1 G3ABC: no start time"), QStringLiteral("QSO 2 K1AA: no start time")},
         "0 changed, 2 not changed: the QSO would not be whole\r\nQSO 1 G3ABC: no start time\r\nQSO 2 K1AA: no start "
         "time\r\n",
         before},
        {"STime past the day's end", "STime", "1300", "2460", {3}, 0,
         {QStringLiteral("QSO 3 DL1AB: start time \"2460\" is not a time (HHMM or HHMMSS)")}, nullptr, before},
        {"a band in no band, beside one that is", "Band", "14", "20", {1, 3}, 0,
         {QStringLiteral("QSO 1 G3ABC: 20 MHz is in no band"), QStringLiteral("QSO 3 DL1AB: 20 MHz is in no band")},
         nullptr, before},
        {"a mode of the mode table", "Mode", "CW", "FT8", {1, 2}, 2, {}, "DONE",
         QStringLiteral("G3ABC;2024-03-01;1200;14;FT8|K1AA;2024-03-01;1200;7;FT8|DL1AB;2024-03-01;1300;14;CW")},
        {"a mode it does not know", "Mode", "CW", "ZZ", {3}, 0,
         {QStringLiteral("QSO 3 DL1AB: ZZ is not in the mode table")}, nullptr, before},
    };
    for (const auto& c : cases) {
        db_->exec(QStringLiteral("DELETE FROM LOG"));
        // Clearing LOG's sqlite_sequence entry makes the rows inserted next get QSONo 1 to 3
        // again, matching the numbers in each case.
        db_->exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'LOG'"));
        insert({QStringLiteral("Callsign"), QStringLiteral("Date"), QStringLiteral("STime"), QStringLiteral("Band"),
                QStringLiteral("Mode")},
               {{"G3ABC", "2024-03-01", "1200", 14, "CW"}, {"K1AA", "2024-03-01", "1200", 7, "CW"},
                {"DL1AB", "2024-03-01", "1300", 14, "CW"}});
        QList<sr::Found> found;
        // Each Found carries qsoNo - 1, the field's value as stored now, and the QSONo.
        for (int qsoNo : c.rows)
            found.push_back({qsoNo - 1,
                             db_->scalar(QStringLiteral("SELECT ") + QLatin1String(c.field) +
                                             QStringLiteral(" FROM LOG WHERE QSONo = ?"),
                                         {qsoNo}),
                             qsoNo});
        const sr::Written w = sr::writeReplacements(*db_, QStringLiteral("LOG"), column(c.field),
                                                    QString::fromLatin1(c.search), QString::fromLatin1(c.replacement), found);
        // w.rows holds only the rows actually written.
        EXPECT_EQ(int(w.rows.size()), c.changed) << c.what;
        EXPECT_EQ(w.refused, c.refused) << c.what;
        if (c.told) {
            // With every row written the text is "DONE". Otherwise it gives the counts followed by
            // one refused QSO per CRLF-ended line, for example "0 changed, 2 not changed" for both
            // STime rows.
            EXPECT_EQ(sr::writtenText(w, true), QString::fromLatin1(c.told)) << c.what;
        }
        EXPECT_EQ(log(), c.after) << c.what;
    }
}

// The limit is the most characters a field takes, and 0 for Date, Band and QSONo. The field name
// is matched in any case, as "qslin" shows.
TEST(SearchReplaceRules, FieldLimits)
{
    struct Case {
        const char* field;
        int limit;
    } cases[] = {{"Callsign", 15}, {"qslin", 15}, {"STime", 4}, {"Mode", 10}, {"ReportIn", 9}, {"Remarks", 64},
                 {"Prop", 5},      {"User", 30},  {"Date", 0},  {"Band", 0},  {"QSONo", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(sr::CheckFieldLength(QString::fromLatin1(c.field)), c.limit) << c.field;
}

} // namespace
} // namespace qv

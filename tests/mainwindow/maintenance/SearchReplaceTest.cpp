#include "mainwindow/maintenance/SearchReplace.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

namespace sr = searchreplace;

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
    for (const Case& c : cases)
        EXPECT_EQ(sr::matches(QString::fromLatin1(c.field), QString::fromUtf8(c.search),
                              QString::fromUtf8(c.search) == QStringLiteral("\u00d8") ? QStringLiteral("0") : QStringLiteral("X"),
                              c.value),
                  c.found)
            << c.field << " " << c.search << " in " << c.value.toString().toStdString();
}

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
        {"Date", "14/03/2024", "15/03/2024", "2024-03-14", "2024-03-15"},
    };
    for (const Case& c : cases) {
        const auto r = sr::replaced(QString::fromLatin1(c.field), QString::fromUtf8(c.search), QString::fromUtf8(c.replacement),
                                    QString::fromUtf8(c.value));
        if (!c.result)
            EXPECT_FALSE(r.has_value()) << c.field << " " << c.value;
        else
            EXPECT_EQ(r.value_or(QVariant()).toString(), QString::fromUtf8(c.result)) << c.field << " " << c.value;
    }
    EXPECT_FLOAT_EQ(float(sr::replaced(QStringLiteral("Band"), QStringLiteral("14.2"), QStringLiteral("14,25"), 14.2)->toDouble()),
                    14.25f);
    EXPECT_FALSE(sr::replaced(QStringLiteral("Date"), QStringLiteral("x"), QStringLiteral("31/02/2024"), QStringLiteral("2024-01-01")));
}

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

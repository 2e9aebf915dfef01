// The one step every door stores a QSO through.
#include "logdb/StoredSpelling.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

const QStringList kUk{QStringLiteral("A1A"), QStringLiteral("J3E"), QStringLiteral("FT8")};
const QStringList kPlain{QStringLiteral("CW"), QStringLiteral("SSB"), QStringLiteral("FT8")};

TEST(StoredSpelling, AQsoIsStoredWithItsCallUpperCaseAndItsModeAsTheListSpellsIt)
{
    const struct {
        const char* call;
        const char* mode;
        const QStringList* list;
        const char* storedCall;
        const char* storedMode;
    } cases[] = {
        {" g4xyz ", "cw", &kUk, "G4XYZ", "A1A"},
        {"g4xyz/p", "CW", &kUk, "G4XYZ/P", "A1A"},
        {"dl1abc", "ssb", &kUk, "DL1ABC", "J3E"},
        {"DL1ABC", "usb", &kUk, "DL1ABC", "J3E"},
        {"k1aa", "a1a", &kPlain, "K1AA", "CW"},
        {"K1AA", "J3E", &kPlain, "K1AA", "SSB"},
        {"k1aa", "ft8", &kUk, "K1AA", "FT8"},
        {"k1aa", " rtty ", &kUk, "K1AA", "RTTY"},   // no other spelling in the list
        {"k1aa", "cw", &kPlain, "K1AA", "CW"},
        {"", "", &kUk, "", ""},
    };
    for (const auto& c : cases) {
        QsoRuleInput q;
        q.call = QString::fromLatin1(c.call);
        q.mode = QString::fromLatin1(c.mode);
        q.sTime = QStringLiteral("1234");
        q.bandMHz = 14.2;
        const QsoRuleInput stored = QsoAsStored(q, *c.list);
        EXPECT_EQ(stored.call, QString::fromLatin1(c.storedCall)) << c.call << " " << c.mode;
        EXPECT_EQ(stored.mode, QString::fromLatin1(c.storedMode)) << c.call << " " << c.mode;
        EXPECT_EQ(stored.sTime, q.sTime);
        EXPECT_EQ(stored.bandMHz, q.bandMHz);
    }
}

// The doors that write one column of stored rows (Search & Replace, the
// maintenance fills, the plug-in grid) take the list the entry window gives.
TEST(StoredSpelling, AColumnIsStoredInTheSpellingOfTheListTheEntryWindowGives)
{
    QStringList shown = kUk;
    setStoredModeListSource([&shown] { return shown; });
    const struct {
        const char* column;
        QVariant value;
        QVariant stored;
    } cases[] = {
        {"Mode", QStringLiteral("cw"), QStringLiteral("A1A")},
        {"mode", QStringLiteral("ssb"), QStringLiteral("J3E")},
        {"MODE", QStringLiteral("ft8"), QStringLiteral("FT8")},
        {"Callsign", QStringLiteral(" g3abc "), QStringLiteral("G3ABC")},
        {"Remarks", QStringLiteral("cw"), QStringLiteral("cw")},
        {"Band", 14.2, 14.2},
        {"Mode", QVariant(), QVariant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredColumnValue(QString::fromLatin1(c.column), c.value), c.stored) << c.column;
    // The list as it stands at the write, not as it stood.
    shown = kPlain;
    EXPECT_EQ(StoredColumnValue(QStringLiteral("Mode"), QStringLiteral("a1a")), QVariant(QStringLiteral("CW")));
    setStoredModeListSource({});
}

} // namespace

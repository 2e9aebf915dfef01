/*
 * Checks the parsers that read award references out of a QSO's remarks: the island checkers, the
 * WAB square reader with its country, the US state check and the call-sign suffix stripper. Each
 * test runs a table of inputs against the expected text, where an empty expected string means
 * nothing was found.
 */
#include "awards/updates/ReferenceTags.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(ReferenceTags, IslandCheckersFindTheirReferences)
{
    // Each checker returns the reference uppercased with its dash dropped, or an empty string. The
    // tag and reference may stand anywhere in the remarks and in either case, but 'USIME-001',
    // with no space, finds nothing.
    struct Case {
        QString (*check)(const QString&);
        const char* remarks;
        const char* ref;
    } const cases[] = {
        {CheckValidIOCA, "IOCA CI-001", "CI001"},
        {CheckValidIOCA, "tnx ioca ci001", "CI001"},
        {CheckValidIOCA, "IOCA CI-401", ""},
        {CheckValidIIA, "IIA SA-001 tnx", "SA001"},
        {CheckValidIIA, "IIA SA-9", ""},
        {CheckValidIOSA, "IOSA CL-01", "CL01"},
        {CheckValidIOSA, "iosa cl-01 fb", "CL01"},
        {CheckValidIOSA, "IOSA XL-01", ""},
        {CheckValidUSI, "USI ME-001L", "ME001L"},
        {CheckValidUSI, "USI ME-001X", "ME001"},
        {CheckValidUSI, "USI ME-001", "ME001"},
        {CheckValidUSI, "USIME-001", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.check(QString::fromLatin1(c.remarks)), QString::fromLatin1(c.ref)) << c.remarks;
    // The result is dropped here, yet LastUSIRef still returns what this call found, uppercased.
    CheckValidUSI(QStringLiteral("usi ny-001"));
    EXPECT_EQ(LastUSIRef(), QStringLiteral("NY001"));
}

TEST(ReferenceTags, StripWabReadsTheSquareAndItsCountry)
{
    struct Case {
        const char* text;
        const char* square;
        const char* country;
    } const cases[] = {
        {"WAB SU12", "SU12", "ENGLAND"},
        {"wab nt12 scotland", "NT12", "SCOTLAND"},
        {"WAB NS45 ENGLAND", "NS45", "SCOTLAND"},
        {"WAB SC37", "SC37", "IOM"},
        {"WAB SH60", "SH60", "WALES"},
        {"WAB J12", "J12", "NI"},
        {"WAB H12", "H12", "ENGLAND"},
        {"WAB NW12", "NW12", "NI"},
        {"WAB HP12 tnx", "HP12", "SCOTLAND"},
        {"WAB X1", "", ""},
        {"WAB 1234X", "", ""},
        {"worked WAB 1234X on the way", "", ""},
        {"WAB SU123 NI", "", ""},
        {"WAB J12X NI", "", ""},
        {"WAB J12 NI tnx", "J12", "NI"},
        {"no square here", "", ""},
    };
    // The country follows the square, not a word typed after it: NS45 ENGLAND still gives
    // SCOTLAND. A square with three digits or a trailing letter gives neither field.
    for (const Case& c : cases) {
        const WabSquare w = StripWAB(QString::fromLatin1(c.text));
        EXPECT_EQ(w.square, QString::fromLatin1(c.square)) << c.text;
        EXPECT_EQ(w.country, QString::fromLatin1(c.country)) << c.text;
    }
}

TEST(ReferenceTags, StatesAndSuffixes)
{
    // A valid state comes back exactly as typed, case kept; DC and unknown codes give a null
    // string.
    EXPECT_EQ(CheckValidUSState(QStringLiteral("ny")), QStringLiteral("ny"));
    EXPECT_EQ(CheckValidUSState(QStringLiteral("DC")), QString());
    EXPECT_EQ(CheckValidUSState(QStringLiteral("XX")), QString());
    struct Case {
        const char* in;
        const char* out;
    } const suffixes[] = {{"G3ABC/P", "G3ABC"}, {"G3ABC/12", "G3ABC"}, {"G3ABC/qrp", "G3ABC"},
                          {"F/G3ABC", "F/G3ABC"}, {"G3ABC/QRPP", "G3ABC/QRPP"}, {"G3ABC", "G3ABC"}};
    // Only /P, a number or /QRP after the call is dropped; the prefix F/ and the ending /QRPP
    // stay.
    for (const Case& c : suffixes)
        EXPECT_EQ(StripSuffix(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

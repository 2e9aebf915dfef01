/*
 * Windows-1252 conversion is checked both ways: all 256 bytes must round-trip unchanged, and a
 * character outside the code page must become a single "?".
 */
#include "settings/Cp1252.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Cp1252Test, EveryByteSurvivesADecodeAndEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

TEST(Cp1252Test, MapsTheCodePageCharacters)
{
    EXPECT_EQ(fromCp1252("\x80\x8a\x9f\xe9"), QStringLiteral("\u20ac\u0160\u0178\u00e9"));
    EXPECT_EQ(toCp1252(QStringLiteral("\u20ac\u2019\u00fc")), QByteArray("\x80\x92\xfc"));
    // The emoji is one surrogate pair, and it yields one "?".
    EXPECT_EQ(toCp1252(QStringLiteral("\u0416\U0001F600x")), QByteArray("??x")); // one mark per character
    // U+0080 has no byte of its own, because byte 0x80 is the euro sign.
    EXPECT_EQ(toCp1252(QStringLiteral("\u0080")), QByteArray("?"));
}

} // namespace
} // namespace qv

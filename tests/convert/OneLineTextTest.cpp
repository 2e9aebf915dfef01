#include "convert/OneLineText.h"

#include <gtest/gtest.h>

using namespace qv;

// Every character that could end a protocol line, or start a new one, becomes
// a blank; the rest of the text stands as it was.
TEST(OneLineText, LineBreaksAndControlsBecomeBlanks)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("DX 14025.0 3B8CF up 2"), QStringLiteral("DX 14025.0 3B8CF up 2")},
        {QStringLiteral("3B8CF\r\nBYE"), QStringLiteral("3B8CF  BYE")},
        {QStringLiteral("a\tb\x01" "c\x7f" "d"), QStringLiteral("a b c d")},
        {QStringLiteral("x") + QChar(0x85) + QStringLiteral("y"), QStringLiteral("x y")},
        {QStringLiteral("x") + QChar(QChar::LineSeparator) + QChar(QChar::ParagraphSeparator), QStringLiteral("x  ")},
        {QStringLiteral("Zürich ÆØÅ"), QStringLiteral("Zürich ÆØÅ")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oneLineText(c.in), c.out) << c.in.toStdString();
}

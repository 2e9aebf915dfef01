// The most-wanted squares file: its lines, its name and where it goes.
#include "../../support/TempProgramFolder.h"

#include "registers/vhf/MostWantedFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qv::test {
namespace {

// A fixed header, so the expected file text below can be written out in full.
MostWantedHead head()
{
    MostWantedHead h;
    h.programVersion = QStringLiteral("1.2");
    h.call = QStringLiteral("G4ABC");
    h.mailAddress = QStringLiteral("g4abc@example.org");
    h.locator = QStringLiteral("IO91VL");
    h.date = QDate(2024, 6, 15);
    h.band = QStringLiteral("144");
    return h;
}

// Lines end in CRLF and the date is written as yyyyMMdd. The three radii are constant here, and
// squares are listed one per line between blank lines.
TEST(MostWantedFile, LinesOfTheFile)
{
    EXPECT_EQ(mostWantedText(head(), {QStringLiteral("JO01"), QStringLiteral("JN18")}),
              QStringLiteral("[Most Wanted]\r\nVersion=1\r\nProgram=Quorvane, v1.2\r\nCall=G4ABC\r\n"
                             "MailAddress=g4abc@example.org\r\nLocator=IO91VL\r\nDate=20240615\r\nBand=144\r\n"
                             "RadiusLand=2000\r\nRadiusSea=800\r\nRadiusDXCC=2500\r\n\r\n[Squares]\r\n\r\n"
                             "JO01\r\nJN18\r\n\r\n[End of File]\r\n"));
    // An empty list: the head, "[Squares]", two empty lines, the end.
    EXPECT_TRUE(mostWantedText(head(), {}).endsWith(QStringLiteral("[Squares]\r\n\r\n\r\n[End of File]\r\n")));
}

// The name is band, "M_" and call with ".mwd", placed in the given folder. "/" in the call becomes
// "-", and a band like "../.." still yields a name inside Output.
TEST(MostWantedFile, TheNameStaysInOutput)
{
    EXPECT_EQ(mostWantedPath(QStringLiteral("/p/Output"), QStringLiteral("144"), QStringLiteral("G4ABC")),
              QStringLiteral("/p/Output/144M_G4ABC.mwd"));
    EXPECT_EQ(mostWantedPath(QStringLiteral("/p/Output"), QStringLiteral("144"), QStringLiteral("G3ABC/P")),
              QStringLiteral("/p/Output/144M_G3ABC-P.mwd"));
    EXPECT_EQ(mostWantedPath(QStringLiteral("/p/Output"), QStringLiteral("../.."), QStringLiteral("X")),
              QStringLiteral("/p/Output/-..M_X.mwd"));
}

// The earlier 5000-byte file must not leave a tail: the read-back bytes equal the new text in
// Latin-1. Writing to a folder's path returns false with an error text.
TEST(MostWantedFile, WritesWholeAndReplaces)
{
    TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("Output/144M_G4ABC.mwd"));
    folder.write(QStringLiteral("Output/144M_G4ABC.mwd"), QByteArray(5000, 'x'));
    QString error;
    ASSERT_TRUE(writeMostWanted(path, mostWantedText(head(), {QStringLiteral("JO01")}), &error)) << error.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("Output/144M_G4ABC.mwd")), mostWantedText(head(), {QStringLiteral("JO01")}).toLatin1());
    // A folder where the file should be: told, not done.
    EXPECT_FALSE(writeMostWanted(folder.path(), QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// The check ignores letter case, so "jo01" counts as already listed.
TEST(MostWantedFile, ASquareIsListedOnceWhateverItsCase)
{
    EXPECT_TRUE(mostWantedHas({QStringLiteral("JO01")}, QStringLiteral("jo01")));
    EXPECT_FALSE(mostWantedHas({QStringLiteral("JO01")}, QStringLiteral("JO02")));
}

} // namespace
} // namespace qv::test

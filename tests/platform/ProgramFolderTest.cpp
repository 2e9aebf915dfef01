#include "platform/ProgramFolder.h"
#include "support/TempProgramFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using qv::ProgramFolder;

TEST(ProgramFolder, SeedsMissingFilesAndNeverOverwrites)
{
    qv::test::TempProgramFolder home;
    home.write(QStringLiteral("TPL/keep.txt"), "mine");
    ASSERT_TRUE(home.seed());
    for (const char* sub : {"Logs", "Data", "TPL", "Output", "Plugins"})
        EXPECT_TRUE(QFileInfo(home.file(QString::fromLatin1(sub))).isDir()) << sub;
    EXPECT_EQ(home.read(QStringLiteral("TPL/keep.txt")), QByteArray("mine"));

    // A second run copies nothing over what is there.
    home.write(QStringLiteral("TPL/LOG.TPL"), "changed");
    ASSERT_TRUE(home.seed());
    EXPECT_EQ(home.read(QStringLiteral("TPL/LOG.TPL")), QByteArray("changed"));
}

TEST(ProgramFolder, FindsFoldersWithoutRegardToCase)
{
    qv::test::TempProgramFolder home;
    ASSERT_TRUE(home.seed());
    EXPECT_EQ(ProgramFolder::path(QStringLiteral("OUTPUT/x.adi")), home.file(QStringLiteral("Output/x.adi")));
    EXPECT_EQ(ProgramFolder::path(QStringLiteral("new/Thing")), home.file(QStringLiteral("new/Thing")));
}

TEST(ProgramFolder, SafeFileNames)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"DL1ABC/P", "DL1ABC_P"},
        {"../../etc/passwd", "_._.._etc_passwd"},
        {"", "_"},
        {"My Log", "My_Log"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramFolder::safeFileName(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

#include "convert/SystemFiles.h"

#include "support/TempProgramFolder.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace qv;

TEST(FileExists, FindsOrdinaryFilesOnly)
{
    test::TempProgramFolder folder;
    folder.write(QStringLiteral("Data/modes.txt"), "USB,SSB\r\n");
    folder.write(QStringLiteral("Data/.hidden.txt"), "x");
    folder.write(QStringLiteral("Logs/K1ABC.LOG"), "");
    QDir().mkpath(folder.file(QStringLiteral("Data/Folder.txt")));

    struct Case {
        QString path;
        bool exists;
    };
    const Case cases[] = {
        {QStringLiteral("Data\\modes.txt"), true},        // relative, Windows separators
        {QStringLiteral("Data/modes.txt"), true},
        {QStringLiteral("DATA\\MODES.TXT"), true},        // letter case does not matter
        {QStringLiteral("\\Data\\modes.txt"), true},      // a leading "\" is still relative
        {QStringLiteral("Data\\*.txt"), true},            // wildcards in the name
        {QStringLiteral("Data\\mode?.txt"), true},
        {QStringLiteral("Logs\\*.LOG"), true},            // an empty file is a file
        {QStringLiteral("Data\\*.mdb"), false},
        {QStringLiteral("Data\\Folder.txt"), false},      // a folder does not count
        {QStringLiteral("Data"), false},
        {QStringLiteral("Data\\.hidden.txt"), false},     // nor does a hidden file
        {QStringLiteral("Data\\missing.txt"), false},
        {QStringLiteral("NoSuchFolder\\modes.txt"), false},
        {QStringLiteral("Data\\"), false},
        {QStringLiteral("C:\\Data\\modes.txt"), false},   // no drives here
        {QString(), false},
        {folder.file(QStringLiteral("Data/modes.txt")), true}, // absolute path as it stands
        {folder.file(QStringLiteral("Data/none.txt")), false},
        {QStringLiteral("Data\\[m]odes.txt"), false},     // "[" is an ordinary character
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path.toStdString();
}

TEST(DriveHasFiles, DriveTextsAndMountFolders)
{
    test::TempProgramFolder folder;
    EXPECT_FALSE(DriveHasFiles(QStringLiteral("E")));      // "E\" is 2 characters
    EXPECT_FALSE(DriveHasFiles(QStringLiteral("E:")));
    EXPECT_FALSE(DriveHasFiles(QStringLiteral("E:\\")));
    EXPECT_FALSE(DriveHasFiles(QStringLiteral("E:\\x")));
    const QString mount = folder.file(QStringLiteral("cdrom"));
    QDir().mkpath(mount + QStringLiteral("/sub"));
    EXPECT_FALSE(DriveHasFiles(mount));                    // a sub-folder is no file
    folder.write(QStringLiteral("cdrom/CALLBOOK.IDX"), "x");
    EXPECT_TRUE(DriveHasFiles(mount));
    EXPECT_FALSE(DriveHasFiles(folder.file(QStringLiteral("nothing"))));
}

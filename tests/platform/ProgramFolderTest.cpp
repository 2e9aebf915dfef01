/*
 * Runs against a temporary program folder. seed makes the subfolders and copies in files only
 * where none exist; path matches a leading folder without regard to case and leaves an unknown one
 * as typed; safeFileName turns every disallowed character into '_'; fileInFolder accepts a typed
 * name only as a plain file name and returns an empty string otherwise.
 */
#include "platform/ProgramFolder.h"
#include "platform/TypedFileName.h"
#include "support/TempProgramFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using qv::ProgramFolder;

TEST(ProgramFolder, SeedsMissingFilesAndNeverOverwrites)
{
    qv::test::TempProgramFolder home;
    // A file written before the first seed must come through it unchanged.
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
    // "OUTPUT" resolves to the existing "Output"; "new" matches no folder and keeps its case.
    EXPECT_EQ(ProgramFolder::path(QStringLiteral("OUTPUT/x.adi")), home.file(QStringLiteral("Output/x.adi")));
    EXPECT_EQ(ProgramFolder::path(QStringLiteral("new/Thing")), home.file(QStringLiteral("new/Thing")));
}

TEST(ProgramFolder, SafeFileNames)
{
    // Every character outside letters, digits, '-' and '_' becomes one '_', so "a.b+c=d" gives
    // "a_b_c_d" and "../../etc/passwd" gives six underscores before "etc_passwd". The empty name
    // gives "_".
    const struct { const char* in; const char* out; } cases[] = {
        {"DL1ABC/P", "DL1ABC_P"},
        {"../../etc/passwd", "______etc_passwd"},
        {"", "_"},
        {"My Log", "My_Log"},
        {"G4XYZ-P_QSL", "G4XYZ-P_QSL"},
        {"a.b+c=d", "a_b_c_d"},
        {"C:\\x", "C__x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramFolder::safeFileName(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    // Letters of other alphabets and a NUL are no part of a name either.
    EXPECT_EQ(ProgramFolder::safeFileName(QStringLiteral("G\u00d8ABC") + QChar(0) + QStringLiteral("x")), QStringLiteral("G_ABC_x"));
}

TEST(ProgramFolder, TypedFileNamesStayInTheirFolder)
{
    // The folder is only joined to the name, never created on disk.
    const QString folder = QStringLiteral("/home/op/QSL");
    // A kept name comes back joined with '/' unchanged, including spaces, accented letters and a
    // leading dot. Rejected: names made only of dots, any '/' or '\', a drive colon, control
    // characters, blank or empty names, more than 255 characters, and device names such as CON or
    // LPT9 with or without an extension. COM10 and CONTEST are kept because they are not exact
    // device names.
    const struct {
        QString typed;
        bool kept;
    } cases[] = {
        {QStringLiteral("Card1.qsl"), true},
        {QStringLiteral("My Card 2.qsl"), true},
        {QStringLiteral("Karte f\u00fcr DL.qsl"), true},
        {QStringLiteral(".hidden.qsl"), true},
        {QStringLiteral(".."), false},
        {QStringLiteral("."), false},
        {QStringLiteral("..."), false},
        {QStringLiteral("../Card1.qsl"), false},
        {QStringLiteral("../../etc/passwd"), false},
        {QStringLiteral("sub/Card1.qsl"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("/home/op/QSL/Card1.qsl"), false},
        {QStringLiteral("C:\\Cards\\Card1.qsl"), false},
        {QStringLiteral("C:Card1.qsl"), false},
        {QStringLiteral("..\\Card1.qsl"), false},
        {QStringLiteral("Card") + QChar(0) + QStringLiteral(".qsl"), false},
        {QStringLiteral("Card\n1.qsl"), false},
        {QStringLiteral("CON"), false},
        {QStringLiteral("con.qsl"), false},
        {QStringLiteral("NUL.qsl"), false},
        {QStringLiteral("aux"), false},
        {QStringLiteral("PRN.txt"), false},
        {QStringLiteral("COM1.qsl"), false},
        {QStringLiteral("lpt9"), false},
        {QStringLiteral("COM10.qsl"), true},
        {QStringLiteral("CONTEST.qsl"), true},
        {QString(), false},
        {QStringLiteral("   "), false},
        {QString(256, QLatin1Char('x')), false},
        {QString(255, QLatin1Char('x')), true},
    };
    for (const auto& c : cases) {
        // A rejected name yields an empty path rather than a cleaned-up one.
        const QString path = qv::fileInFolder(folder, c.typed);
        if (c.kept)
            EXPECT_EQ(path, folder + QLatin1Char('/') + c.typed) << c.typed.toStdString();
        else
            EXPECT_TRUE(path.isEmpty()) << c.typed.toStdString() << " gave " << path.toStdString();
    }
}

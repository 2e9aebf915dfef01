/*
 * Tests the secret stores. FileSecretStore keeps named secrets in secrets.dat inside the program
 * folder that TempProgramFolder sets up. The tests check that values round-trip across instances,
 * that the file stays mode 0600 under any umask or after an outside chmod, that an unwritable path
 * fails the write, and that an unreadable file is set aside with a prompt. SecretStore::install
 * swaps the process-wide instance, so each test that installs one resets it with nullptr
 * afterwards, letting instance() choose again.
 */
#include "platform/Prompter.h"
#include "platform/SecretStore.h"

#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qv;

namespace {

// Returns only the permission bits, or 0 when stat fails, so a missing file never passes for 0600.
mode_t fileMode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

} // namespace

TEST(FileSecretStore, CreatesTheFileOwnerOnlyAndRoundTrips)
{
    test::TempProgramFolder folder;
    FileSecretStore store;
    EXPECT_EQ(store.filePath(), folder.file(QStringLiteral("secrets.dat")));
    EXPECT_FALSE(store.get(QStringLiteral("QRZPW")).has_value());

    // Characters that upset naive formats: "=", quotes, newline, non-Latin text.
    const QString tricky = QStringLiteral("p=a\"s s\n+%&\u00e9\u4e2d");
    ASSERT_TRUE(store.set(QStringLiteral("QRZPW"), tricky));
    ASSERT_TRUE(store.set(QStringLiteral("CL_Password"), QStringLiteral("second")));
    EXPECT_EQ(fileMode(store.filePath()), 0600u);

    // A second instance reads what the first wrote, so the values live in the file and not only in
    // memory.
    FileSecretStore again;
    EXPECT_EQ(again.get(QStringLiteral("QRZPW")).value_or(QString()), tricky);
    EXPECT_EQ(again.value(QStringLiteral("CL_Password")), QStringLiteral("second"));

    ASSERT_TRUE(again.remove(QStringLiteral("QRZPW")));
    // The removal made through another instance is seen here, so get reads the file again rather
    // than a cached copy.
    EXPECT_FALSE(store.get(QStringLiteral("QRZPW")).has_value());
    EXPECT_EQ(store.value(QStringLiteral("CL_Password")), QStringLiteral("second"));
    // Removing a key that was never set still counts as success.
    EXPECT_TRUE(store.remove(QStringLiteral("never-set")));
    EXPECT_EQ(fileMode(store.filePath()), 0600u);
    // No file with the .new suffix is left behind after the writes.
    EXPECT_FALSE(QFileInfo::exists(store.filePath() + QStringLiteral(".new")));
}

TEST(FileSecretStore, StaysOwnerOnlyUnderAPermissiveUmask)
{
    test::TempProgramFolder folder;
    // Under umask 0, a file created with default permissions would be readable by others. The old
    // umask is restored before the ASSERT, so a failure cannot leak it into later tests.
    const mode_t old = ::umask(0);
    FileSecretStore store;
    const bool stored = store.set(QStringLiteral("HRDLogCode"), QStringLiteral("abc"));
    ::umask(old);
    ASSERT_TRUE(stored);
    EXPECT_EQ(fileMode(store.filePath()), 0600u);
}

TEST(FileSecretStore, ClosesAFileThatCameBackReadableByOthers)
{
    test::TempProgramFolder folder;
    FileSecretStore store;
    ASSERT_TRUE(store.set(QStringLiteral("QRZLogKey"), QStringLiteral("k")));
    // The file is widened to 0644 from outside; the next read must close it back to 0600.
    ASSERT_EQ(::chmod(QFile::encodeName(store.filePath()).constData(), 0644), 0);
    EXPECT_EQ(store.value(QStringLiteral("QRZLogKey")), QStringLiteral("k"));
    EXPECT_EQ(fileMode(store.filePath()), 0600u);
}

TEST(FileSecretStore, AnUnwritableFolderFailsTheWrite)
{
    // The folder does not exist, so set fails and get finds nothing.
    FileSecretStore store(QStringLiteral("/nonexistent-folder/secrets.dat"));
    EXPECT_FALSE(store.set(QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_FALSE(store.get(QStringLiteral("a")).has_value());
}

TEST(SecretStore, InstalledStoreIsTheInstance)
{
    auto memory = std::make_shared<MemorySecretStore>();
    SecretStore::install(memory);
    ASSERT_TRUE(SecretStore::instance().set(QStringLiteral("eQSLPassword"), QStringLiteral("x")));
    EXPECT_EQ(memory->value(QStringLiteral("eQSLPassword")), QStringLiteral("x"));
    EXPECT_EQ(SecretStore::instance().kind(), QStringLiteral("memory"));
    SecretStore::install(nullptr);
}

TEST(SecretStore, WithoutAKeyringTheFileIsChosen)
{
    // The tests run without a session bus, so no keyring can answer.
    test::TempProgramFolder folder;
    // The bus address and runtime folder are saved, and are restored after the check so later
    // tests see the same environment.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
    // Clearing the instance makes instance() choose a store again, now with no keyring reachable.
    SecretStore::install(nullptr);
    EXPECT_EQ(SecretStore::instance().kind(), QStringLiteral("file"));
    SecretStore::install(nullptr);
    if (!bus.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST(FileSecretStore, AnUnreadableFileIsSetAsideAndToldNotOverwritten)
{
    test::TempProgramFolder folder;
    auto prompter = std::make_shared<ScriptedPrompter>();
    Prompter::install(prompter);
    // A file cut short by a crash: the secrets in it are someone's to recover.
    const QByteArray damaged = "{\n    \"QRZPW\": \"kept\",\n    \"CL_Pass";
    folder.write(QStringLiteral("secrets.dat"), damaged);
    FileSecretStore store;
    ASSERT_TRUE(store.set(QStringLiteral("LOTW"), QStringLiteral("new")));

    // The damaged file is renamed, not overwritten: exactly one copy is kept, byte for byte and
    // owner-only, and the one prompt shown names it.
    const QStringList aside = QDir(folder.path()).entryList({QStringLiteral("secrets.dat.unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(folder.read(aside.first()), damaged);
    EXPECT_EQ(fileMode(folder.file(aside.first())), 0600u);
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_TRUE(prompter->shown()[0].text.contains(aside.first())) << prompter->shown()[0].text.toStdString();
    EXPECT_EQ(store.value(QStringLiteral("LOTW")), QStringLiteral("new"));
    Prompter::install(nullptr);
}

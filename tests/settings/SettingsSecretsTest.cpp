// Secrets a settings file holds move to the secret store when it is loaded.
#include "SettingsTestSupport.h"

#include "platform/SecretStore.h"
#include "settings/SettingsSecrets.h"
#include "settings/SettingsStartup.h"

namespace qv::test {
namespace {

// A store that refuses everything (a keyring that went away, a full disk).
class RefusingSecretStore : public SecretStore {
public:
    // Every call fails: get finds nothing, and set and remove report false, so any secret the
    // loader tries to move is refused.
    std::optional<QString> get(const QString&) override { return std::nullopt; }
    bool set(const QString&, const QString&) override { return false; }
    bool remove(const QString&) override { return false; }
    QString kind() const override { return QStringLiteral("refusing"); }
};

class SettingsSecretsTest : public SettingsTest {
protected:
    // Installs a null store before the base teardown, so a store installed by one test is not left
    // in place for the next.
    void TearDown() override
    {
        SecretStore::install(nullptr);
        SettingsTest::TearDown();
    }
    // Gives each test a fresh in-memory store. It is shared, so the test can still read it after
    // installing it.
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
};

// Secrets sit in three sections beside plain settings that must survive. HRDLogCode is present but
// empty.
const QByteArray kSecretsFile = "[FILENAME]\r\nLogDBName=G4ABC.LOG\r\n"
                         "[USER]\r\nUserCall=G4ABC\r\nClublogAPIKey=0123456789abcdef\r\nQRZPW=qrz pw\r\n"
                         "[LOGOPTIONS]\r\nCL_Password=cl&pw\r\nHRDLogCode=\r\nAutoLoad=1\r\n"
                         "[MENUOPTIONS]\r\nHamQTHLogPassword=hq\r\n";

TEST_F(SettingsSecretsTest, LoadingMovesEverySecretOutOfTheFile)
{
    SecretStore::install(secrets);
    folder.write(QStringLiteral("Quorvane.ini"), kSecretsFile);
    ASSERT_TRUE(loadOrCreateSettings().ok);
    // The lookup spelling ClubLogAPIKey differs in letter case from the file's ClublogAPIKey.
    // eQSLPassword is not in the file at all.
    const struct {
        const char* key;
        const char* value; // nullptr: nothing stored
    } cases[] = {
        {"ClubLogAPIKey", "0123456789abcdef"},
        {"QRZPW", "qrz pw"},
        {"CL_Password", "cl&pw"},
        {"HamQTHLogPassword", "hq"},
        {"HRDLogCode", nullptr},
        {"eQSLPassword", nullptr},
    };
    for (const auto& c : cases) {
        const auto got = secrets->get(QLatin1String(c.key));
        if (c.value)
            EXPECT_EQ(got.value_or(QStringLiteral("(none)")), QLatin1String(c.value)) << c.key;
        else
            EXPECT_FALSE(got.has_value()) << c.key;
    }
    // The key is now read from the store, since the file no longer holds it.
    EXPECT_EQ(clubLogApiKey(), QStringLiteral("0123456789abcdef"));
    // Written back at once without them; the other settings stay.
    const QByteArray file = folder.read(QStringLiteral("Quorvane.ini"));
    // The whole HamQTH pair is sought, because the two letters of its value alone could match
    // other text in the file.
    for (const char* gone : {"0123456789abcdef", "qrz pw", "cl&pw", "HamQTHLogPassword=hq"})
        EXPECT_FALSE(file.contains(gone)) << gone;
    EXPECT_TRUE(file.contains("UserCall=G4ABC"));
    EXPECT_TRUE(file.contains("AutoLoad=1"));
}

TEST_F(SettingsSecretsTest, TheStoresOwnSecretWinsOverTheFiles)
{
    SecretStore::install(secrets);
    // The store already holds a value before loading. The file's older value must neither replace
    // it nor stay in the file.
    ASSERT_TRUE(secrets->set(QStringLiteral("CL_Password"), QStringLiteral("newer")));
    folder.write(QStringLiteral("Quorvane.ini"), kSecretsFile);
    ASSERT_TRUE(loadOrCreateSettings().ok);
    EXPECT_EQ(secrets->value(QStringLiteral("CL_Password")), QStringLiteral("newer"));
    EXPECT_FALSE(folder.read(QStringLiteral("Quorvane.ini")).contains("cl&pw"));
}

TEST_F(SettingsSecretsTest, ASecretTheStoreRefusesStaysAndIsLoggedWithoutItsValue)
{
    // With every store call refused, the secret remains in the settings, and the log names the key
    // but never its value.
    SecretStore::install(std::make_shared<RefusingSecretStore>());
    folder.write(QStringLiteral("Quorvane.ini"), kSecretsFile);
    ASSERT_TRUE(loadOrCreateSettings().ok);
    EXPECT_EQ(GetINIValue(QStringLiteral("CL_Password"), QStringLiteral("LOGOPTIONS")), QStringLiteral("cl&pw"));
    const QByteArray log = folder.read(QStringLiteral("Errorlog.txt"));
    EXPECT_TRUE(log.contains("CL_Password")) << log.constData();
    EXPECT_FALSE(log.contains("cl&pw"));
    // The API key is refused too, so it must not reach the log either.
    EXPECT_FALSE(log.contains("0123456789abcdef"));
}

} // namespace
} // namespace qv::test

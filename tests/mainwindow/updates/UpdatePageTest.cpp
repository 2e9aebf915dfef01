// The maker's update page read as the update-status window shows it: a table
// of pages and what each leaves in the labels and buttons.
#include "mainwindow/updates/UpdatePage.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Wraps the tags in a small HTML page with one paragraph of text before them, so the reader must
// find the tags among other markup.
QString page(const QString& tags) { return QStringLiteral("<html><body><p>Quorvane</p>") + tags + QStringLiteral("</body></html>"); }

// Writes each pair as <NAME>VALUE</NAME> on its own line. For example, {"IOTA_UPDATE", "1"} gives
// "<IOTA_UPDATE>1</IOTA_UPDATE>\n". Values are inserted unescaped.
QString tags(std::initializer_list<std::pair<const char*, const char*>> list)
{
    QString out;
    for (const auto& [name, value] : list)
        out += QStringLiteral("<%1>%2</%1>\n").arg(QLatin1String(name), QLatin1String(value));
    return out;
}

// Installed release 057 with its date, which most cases here compare against.
const InstalledPrefix kRelease57{QStringLiteral("057"), QStringLiteral("02/05/2026")};

// The page's release is read as a number. Against 057, release 58 is newer, while 057 and 56 are
// not, and "abc" and the empty string are unknown. When newer, the label shows "#" and the release
// padded to three digits, then PREFIX_UPDATED; when not, it shows the installed date and release.
// With 000 installed, release 1 shows as "#001", while release 0 gives "OUT OF DATE" and
// "Required" with the button still on.
TEST(UpdatePage, APrefixReleaseIsComparedWithTheInstalledOne)
{
    const struct {
        const char* release;
        InstalledPrefix installed;
        const char* updated;
        const char* available;
        bool button;
        bool upToDate;
    } cases[] = {
        {"58", kRelease57, "#058 - 01/12/2026", "Available", true, false},
        {"057", kRelease57, "02/05/2026 - 057", "Up To Date", false, true},
        {"56", kRelease57, "02/05/2026 - 057", "Up To Date", false, true},
        {"1", {QStringLiteral("000"), QStringLiteral("Required")}, "#001 - 01/12/2026", "Available", true, false},
        {"0", {QStringLiteral("000"), QStringLiteral("Required")}, "OUT OF DATE", "Required", true, false},
        {"abc", kRelease57, "Release not known", "Unknown", false, false},
        {"", kRelease57, "Release not known", "Unknown", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        const UpdateStatusView v = readUpdatePage(
            page(tags({{"PREFIX_RELEASE", c.release}, {"PREFIX_UPDATED", "01/12/2026"},
                       {"PREFIX_FILE_LOCATION", "https://www.quorvane.org/files/PrefixData.tpl"}})),
            c.installed);
        EXPECT_EQ(v.labels.value(QStringLiteral("lblPrefixUpdated")), QString::fromLatin1(c.updated));
        EXPECT_EQ(v.labels.value(QStringLiteral("lblPrefixUpdateAvailable")), QString::fromLatin1(c.available));
        EXPECT_EQ(v.enabled.value(QStringLiteral("Command4")), c.button);
        EXPECT_EQ(v.prefixUpToDate, c.upToDate);
        // Label3 reads "Last Updated:" only while the prefix is up to date, and is empty
        // otherwise.
        EXPECT_EQ(v.labels.value(QStringLiteral("Label3")), c.upToDate ? QStringLiteral("Last Updated:") : QString());
    }
}

// One page sets every flag and address at once. The full-version address is a script and the
// prefix address a file. IOTA uses loopback http and the rig list remote http. The LoTW flag is 1,
// DXCC has an empty address, and the MAP flag is 0.
TEST(UpdatePage, FlagsAndAddressesSetTheButtons)
{
    const UpdateStatusView v = readUpdatePage(
        page(tags({{"LATEST_VERSION", "2.1"},
                   {"VERSION_FILE", "Quorvane-2.1.zip"},
                   {"VERSION_FILE_LOCATION", "javascript:alert(1)"},
                   {"UPDATE_FILE_LOCATION", "https://www.quorvane.org/files/update.zip"},
                   {"PREFIX_RELEASE", "58"},
                   {"PREFIX_FILE_LOCATION", "file:///etc/passwd"},
                   {"IOTA_UPDATE", "1"},
                   {"IOTA_FILE_LOCATION", "http://127.0.0.1:8080/files/IOTA.tpl"},
                   {"RIG_UPDATE", "1"},
                   {"RIG_FILE_LOCATION", "http://rigs.example.org/RigData.tpl"},
                   {"LoTW_UPDATE", "1"},
                   {"LoTW_FILE_LOCATION", "https://lotw.arrl.org/lotw-user-activity.csv"},
                   {"DXCC_UPDATE", "1"},
                   {"DXCC_FILE_LOCATION", ""},
                   {"MAP_UPDATE", "0"},
                   {"MAP_FILE_LOCATION", "https://www.quorvane.org/files/maps.zip"}})),
        kRelease57);
    EXPECT_EQ(v.labels.value(QStringLiteral("lblVersionAvailable")), QStringLiteral("v 2.1"));
    EXPECT_EQ(v.labels.value(QStringLiteral("lblVersionFileName")), QStringLiteral("Quorvane-2.1.zip"));
    // A script address is no page to open.
    EXPECT_FALSE(v.enabled.value(QStringLiteral("Command3")));
    EXPECT_FALSE(v.addresses.contains(UpdateFile::FullVersion));
    EXPECT_EQ(v.why.value(QStringLiteral("Command3")), QStringLiteral("The update page's address is not a web page"));
    EXPECT_TRUE(v.enabled.value(QStringLiteral("Command10")));
    // A file address is nothing to download: the release is offered, the button stays grey.
    EXPECT_EQ(v.labels.value(QStringLiteral("lblPrefixUpdateAvailable")), QStringLiteral("Available"));
    EXPECT_FALSE(v.enabled.value(QStringLiteral("Command4")));
    EXPECT_FALSE(v.addresses.contains(UpdateFile::Prefix));
    // Plain http only to this computer.
    EXPECT_TRUE(v.enabled.value(QStringLiteral("Command5")));
    EXPECT_FALSE(v.enabled.value(QStringLiteral("Command6")));
    // The rig label still says YES from its flag while its button stays off, so labels and buttons
    // are decided separately.
    EXPECT_EQ(v.labels.value(QStringLiteral("lblRigUpdateAvailable")), QStringLiteral("YES"));
    // Only "3" offers the LoTW list.
    EXPECT_EQ(v.labels.value(QStringLiteral("lblLoTWAvailable")), QStringLiteral("NO"));
    EXPECT_FALSE(v.enabled.value(QStringLiteral("Command8")));
    // With the LoTW list not offered, its file label is greyed as well as its button turned off.
    EXPECT_TRUE(v.greyed.contains(QStringLiteral("lblLoTWUpdateFile")));
    // The DXCC flag enables its button whatever the address.
    EXPECT_EQ(v.labels.value(QStringLiteral("lblDXCCAvailable")), QStringLiteral("YES"));
    EXPECT_TRUE(v.enabled.value(QStringLiteral("Command11")));
    // The map row is shown even with MAP_UPDATE 0. Its button is off and its updated label greyed.
    EXPECT_TRUE(v.mapsShown);
    EXPECT_FALSE(v.enabled.value(QStringLiteral("Command7")));
    EXPECT_TRUE(v.greyed.contains(QStringLiteral("lblMAPUpdated")));
}

// Three texts give nothing: an empty one, a page with no tags, and control bytes followed by an
// unclosed tag. The release reads Unknown, all eight buttons are off and no address is kept. So an
// opening tag alone is not read as a value.
TEST(UpdatePage, APageWithoutTagsOffersNothing)
{
    for (const QString& text : {QString(), QStringLiteral("<html><body>Not Found</body></html>"),
                                QStringLiteral("\x01\x02garbage<PREFIX_RELEASE>58")}) {
        const UpdateStatusView v = readUpdatePage(text, kRelease57);
        EXPECT_EQ(v.labels.value(QStringLiteral("lblPrefixUpdateAvailable")), QStringLiteral("Unknown"));
        EXPECT_FALSE(v.prefixUpToDate);
        for (const char* b : {"Command3", "Command4", "Command5", "Command6", "Command7", "Command8", "Command10", "Command11"})
            EXPECT_FALSE(v.enabled.value(QString::fromLatin1(b))) << b;
        EXPECT_TRUE(v.addresses.isEmpty());
    }
}

TEST(UpdatePage, DownloadsComeOverHttpsOrFromThisComputer)
{
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://www.quorvane.org/files/update.htm", true}, {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},                        {"http://[::1]:80/x", true},
        {"http://www.quorvane.org/files/update.htm", false}, {"ftp://127.0.0.1/x", false},
        {"file:///tmp/x", false},                            {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(downloadAddressAllowed(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
}

} // namespace
} // namespace qv

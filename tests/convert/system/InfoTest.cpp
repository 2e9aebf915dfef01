/*
 * Checks the system-information wrappers: the version text, host and user names, monitor count,
 * font lookup by pattern, the registry-style lookup of the TrustedQSL folder, and the ping helper.
 * Where the machine lacks what a check needs, such as fonts, a ping program or the right to send
 * ICMP, the test is skipped rather than failed.
 */
#include "convert/SystemInfo.h"
#include "convert/SystemPing.h"

#include "quorvane_config.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace qv;

TEST(ProgramVersion, MajorMinorAndRevision)
{
    struct Case {
        int major, minor, revision;
        bool withRevision;
        const char* text;
    };
    // The revision is shown only when asked for and non-zero: 2, 5, 14 gives "2.5.14" with the
    // flag, but "2.5" without it or with a revision of 0.
    const Case cases[] = {
        {2, 5, 14, true, "2.5.14"}, {2, 5, 14, false, "2.5"}, {2, 5, 0, true, "2.5"},
        {2, 5, 0, false, "2.5"}, {10, 0, 3, true, "10.0.3"}, {1, 2, 3, false, "1.2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatProgramVersion(c.major, c.minor, c.revision, c.withRevision), QLatin1String(c.text));
    EXPECT_EQ(GetProgramVersion(false),
        QString::number(QUORVANE_VERSION_MAJOR) + QLatin1Char('.') + QString::number(QUORVANE_VERSION_MINOR));
    EXPECT_TRUE(GetProgramVersion(true).startsWith(GetProgramVersion(false)));
}

TEST(SystemNames, MachineAndUser)
{
    char buf[256] = {};
    // The buffer is zeroed and one byte is held back, so the name stays terminated even if
    // gethostname fills the rest.
    ASSERT_EQ(::gethostname(buf, sizeof buf - 1), 0);
    EXPECT_EQ(GetMachineName(), QString::fromLocal8Bit(buf));
    EXPECT_FALSE(GetMachineName().isEmpty());
    EXPECT_FALSE(GetUserName().isEmpty());
}

TEST(SystemQueries, MonitorsAndFonts)
{
    EXPECT_EQ(CountMonitors(), int(QGuiApplication::screens().size()));
    EXPECT_GE(CountMonitors(), 1);

    EXPECT_FALSE(PrinterHasFont(QString()));
    EXPECT_FALSE(PrinterHasFont(QStringLiteral("No Such Font Family 1234")));
    const QStringList families = QFontDatabase::families();
    if (families.isEmpty())
        GTEST_SKIP() << "no fonts installed";
    QString family;
    // Picks a family with none of the pattern characters [ # * ?, so the checks below can use its
    // name as a literal match.
    for (const QString& f : families) {
        if (!f.contains(QLatin1Char('[')) && !f.contains(QLatin1Char('#')) && !f.contains(QLatin1Char('*'))
            && !f.contains(QLatin1Char('?'))) {
            family = f;
            break;
        }
    }
    if (family.isEmpty())
        GTEST_SKIP() << "no plain font family name";
    EXPECT_TRUE(PrinterHasFont(family));
    EXPECT_TRUE(PrinterHasFont(family.toUpper()));
    EXPECT_TRUE(PrinterHasFont(family.left(1) + QLatin1Char('*')));
    EXPECT_TRUE(PrinterHasFont(QStringLiteral("[") + family.left(1) + QStringLiteral("]*")));
    EXPECT_TRUE(PrinterHasFont(QStringLiteral("*")));
    EXPECT_FALSE(PrinterHasFont(QStringLiteral("[") + family.left(1)));   // unclosed list
}

TEST(ReadRegistryValue, TheTrustedQslFolderComesFromThePath)
{
    const QVariant other = ReadRegistryValue(HKEY_LOCAL_MACHINE_ROOT, QStringLiteral("SOFTWARE\\Other"), QStringLiteral("InstallPath"));
    EXPECT_FALSE(other.isValid());
    const QVariant v = ReadRegistryValue(HKEY_LOCAL_MACHINE_ROOT, QStringLiteral("SOFTWARE\\TrustedQSL"), QStringLiteral("InstallPath"));
    const QString tqsl = QStandardPaths::findExecutable(QStringLiteral("tqsl"));
    if (tqsl.isEmpty()) {
        EXPECT_FALSE(v.isValid());
    } else {
        // The value is the folder that holds tqsl on the PATH, ending in a separator, since
        // appending "tqsl" gives back the full program path.
        EXPECT_EQ(v.toString() + QStringLiteral("tqsl"), tqsl);
    }
}

TEST(PingHost, RefusesAnythingButADottedAddress)
{
    const char* refused[] = {"999.1.1.1", "0.0.0.0", "255.255.255.255", "", "localhost", "127.0.0.1; rm -rf /",
        "127.0.0.1 -f", "-f", "$(reboot)", "`id`", "1.2.3", "1.2.3.4.5", " 127.0.0.1", "127.0.0.1\n", "1.2.3.-4"};
    for (const char* a : refused)
        EXPECT_EQ(PingHost(QString::fromLatin1(a)), -1) << a;
    // The first octet is packed highest: C0 A8 01 14 is 192, 168, 1, 20.
    EXPECT_EQ(parseDottedIPv4(QStringLiteral("192.168.1.20")).value_or(0), 0xC0A80114u);
    EXPECT_TRUE(StartWinsock());
    StopWinsock();
}

TEST(PingHost, TheLoopbackAnswers)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ping")).isEmpty())
        GTEST_SKIP() << "no ping program (Debian package iputils-ping)";
    const int status = PingHost(QStringLiteral("127.0.0.1"));
    if (status == IcmpGeneralFailure)
        GTEST_SKIP() << "ping may not send ICMP here";
    EXPECT_EQ(status, IcmpSuccess);
}

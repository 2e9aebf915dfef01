// TQSL runs: the real program of the system under an X display of its own, and
// stand-ins for the answers the real one gives only with LoTW on line.
#include "online/lotw/TqslRun.h"
#include "online/lotw/TqslStatus.h"

#include "LoTWFixture.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Runs TQSL to its end; the status, or -1 when it did not end in time.
int runToEnd(TqslRun& run, const QString& program, const QStringList& args, const QString& report, int ms = 120000)
{
    // The spy is made before start, so a program that ends at once still has its finished signal
    // counted.
    QSignalSpy ended(&run, &TqslRun::finished);
    // A failed start gives -2, which the callers can tell apart from -1, the timeout.
    if (!run.start(program, args, report))
        return -2;
    if (!test::waitFor([&] { return ended.count() > 0; }, ms))
        return -1;
    return ended.first().first().toInt();
}

QString readAll(const QString& path)
{
    QFile f(path);
    // A report that cannot be opened reads as an empty string, so a contains check fails and shows
    // an empty text instead of stopping the test.
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

class RealTqsl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These tests run the installed program under their own display, so if either is missing
        // they skip rather than fail.
        if (test::realTqsl().isEmpty())
            GTEST_SKIP() << "tqsl (Debian trustedqsl) is not installed";
        if (!display.up())
            GTEST_SKIP() << "Xvfb is not installed";
        // The export name holds blanks, single quotes and double quotes, so every run here also
        // shows that the path reaches the program as one argument.
        adif = work.filePath(QStringLiteral("LoTW G4ABC 'my' \"log\".adi"));
        QFile f(adif);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One QSO record after the header, with fields split by tabs and CRLF line ends.
        f.write("<EOH>\r\n<CALL:5>K1ABC\t<QSO_DATE:8>20261101\t<TIME_ON:4>1200\t<BAND:3>20m\t<MODE:2>CW\t<EOR>\r\n");
    }

    test::XDisplay display;
    test::TqslHome home;
    QTemporaryDir work;
    QString adif;
    // This is initialised from work, so work must stay declared above it, because members are
    // built in declaration order.
    QString report = work.filePath(QStringLiteral("tQSLtemp.txt"));
};

TEST_F(RealTqsl, VersionGoesToStandardErrorAndIsNoSuccess)
{
    TqslRun run;
    // -v only prints the version, and that text must end up in the report file, which receives the
    // program's standard error.
    const int status = runToEnd(run, test::realTqsl(), {QStringLiteral("-v")}, report);
    EXPECT_TRUE(readAll(report).contains(QLatin1String("TQSL Version"))) << readAll(report).toStdString();
    // The program itself exits with 255, and the status derived from the run is nonzero and maps
    // to the unknown-value text.
    EXPECT_EQ(run.end().exitCode, 255);
    EXPECT_NE(status, 0);
    EXPECT_EQ(tqslStatusText(status, false), QStringLiteral("Unexpected error value"));
}

struct RealCase {
    const char* name;
    QString location;
    bool fileThere;
    int status;
    const char* text;
};

TEST_F(RealTqsl, AnswersFromItsReport)
{
    // No certificate is loaded in home for this test. A known location still ends with 8, the text
    // for duplicates only, and an unknown location ends with 10.
    const RealCase cases[] = {
        {"unknown station location", QStringLiteral("Nowhere"), true, 10, "Command syntax error"},
        {"no certificate for the call", QStringLiteral("HOME"), true, 8, "No QSO processed - duplicates"},
    };
    for (const RealCase& c : cases) {
        TqslRun run;
        TqslSignJob job;
        job.adifFile = adif;
        job.location = c.location;
        const int status = runToEnd(run, test::realTqsl(), tqslSignArguments(job), report);
        EXPECT_EQ(status, c.status) << c.name << "\n" << readAll(report).toStdString();
        EXPECT_EQ(tqslStatusText(status, false), QString::fromLatin1(c.text)) << c.name;
        EXPECT_TRUE(readAll(report).contains(QLatin1String("Final Status:"))) << c.name;
        // A failed run must leave the export file in place.
        EXPECT_TRUE(QFileInfo::exists(adif)) << c.name;
    }
}

TEST_F(RealTqsl, SignsOfflineWithACertificate)
{
    // Only with a certificate loaded does the HOME location sign; the case above shows the same
    // job giving 8 without one.
    ASSERT_TRUE(home.withCertificate());
    TqslSignJob job;
    job.adifFile = adif;
    job.location = QStringLiteral("HOME");
    // The signed file is expected beside the export, under the same name with a .tq8 extension.
    const QString tq8 = work.filePath(QStringLiteral("LoTW G4ABC 'my' \"log\".tq8"));
    {
        TqslRun run;
        EXPECT_EQ(runToEnd(run, test::realTqsl(), tqslSignArguments(job), report), 0) << readAll(report).toStdString();
        // Status 0 must count as signed for tqslSigned.
        EXPECT_TRUE(tqslSigned(0));
        EXPECT_GT(QFileInfo(tq8).size(), 100) << "a real signed file beside the export";
    }
    {
        TqslRun run;
        // Signing the unchanged export again gives 8, the status the cases above name as
        // duplicates only.
        EXPECT_EQ(runToEnd(run, test::realTqsl(), tqslSignArguments(job), report), 8) << "the same QSO again";
    }
    QFile f(adif);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // A second QSO is appended, so the next run meets one new QSO and one already signed.
    f.write("<CALL:5>K2ABC\t<QSO_DATE:8>20261102\t<TIME_ON:4>1300\t<BAND:3>40m\t<MODE:2>CW\t<EOR>\r\n");
    f.close();
    {
        TqslRun run;
        const int status = runToEnd(run, test::realTqsl(), tqslSignArguments(job), report);
        // 9 is expected, and tqslSigned must accept it, so an export that is only partly made of
        // duplicates still counts as signed.
        EXPECT_EQ(status, 9) << "one new, one old";
        EXPECT_TRUE(tqslSigned(status));
        EXPECT_TRUE(QFileInfo::exists(tq8));
    }
}

TEST_F(RealTqsl, RunsFromAFolderWithBlanksAndQuotes)
{
    // The program path, the file and the location are single arguments.
    const QString folder = work.filePath(QStringLiteral("my \"tq\" sl's"));
    QDir().mkpath(folder);
    // The program is reached through a symbolic link inside that folder, so start gets the
    // folder's blanks and quotes in the program path itself.
    const QString linked = folder + QStringLiteral("/tqsl");
    ASSERT_TRUE(QFile::link(test::realTqsl(), linked));
    TqslRun run;
    TqslSignJob job;
    job.adifFile = adif;
    // A location with quotes and an ampersand. Status 10, not -2, shows that the program started
    // and got the name whole, then rejected it as unknown.
    job.location = QStringLiteral("No \"such\" & place");
    EXPECT_EQ(runToEnd(run, linked, tqslSignArguments(job), report), 10) << readAll(report).toStdString();
}

TEST(TqslArguments, EachValueIsOneArgumentAndThePasswordGoesAsTyped)
{
    TqslSignJob job;
    job.adifFile = QStringLiteral("/out/LoTW_G4ABC_20261215.adi");
    // With the default job, -d comes first and the export path comes last; while location is empty
    // no -l appears.
    EXPECT_EQ(tqslSignArguments(job), (QStringList{"-d", "-q", "-a", "compliant", "/out/LoTW_G4ABC_20261215.adi"}));
    job.suppressDateRange = false;
    // Clearing suppressDateRange drops -d, and the location adds -l followed by its value as one
    // list item, blanks included.
    job.location = QStringLiteral("Home QTH");
    EXPECT_EQ(tqslSignArguments(job),
              (QStringList{"-q", "-a", "compliant", "-l", "Home QTH", "/out/LoTW_G4ABC_20261215.adi"}));
    job.upload = true;
    job.password = QStringLiteral("p a&s%2B\"s'");
    // With upload set, -x, -u and -p come before -a. The password is one item exactly as typed,
    // with its blanks, percent sign and quotes untouched.
    EXPECT_EQ(tqslSignArguments(job), (QStringList{"-d", "-q", "-x", "-u", "-p", "p a&s%2B\"s'", "-a", "compliant", "-l",
                                                   "Home QTH", "/out/LoTW_G4ABC_20261215.adi"}));
    job.password.clear();
    // An empty password leaves out -p entirely, rather than sending -p with an empty value.
    EXPECT_FALSE(tqslSignArguments(job).contains(QStringLiteral("-p"))) << "no passphrase, no -p";
}

struct StandInCase {
    const char* name;
    const char* behaviour;
    int status;
    const char* automatedText;
};

TEST(TqslStandIn, StatusComesFromTheReportElseFromANormalExit)
{
    QTemporaryDir dir;
    const StandInCase cases[] = {
        {"signed and uploaded", "echo 'Final Status: Success(0)' >&2; exit 0", 0, "TQSL: SUCCESS"},
        {"rejected", "echo 'Final Status: Upload rejected(2)' >&2; exit 2", 2, "TQSL: Rejected by LoTW"},
        {"some duplicates", "echo 'Final Status: Some QSOs written(9)' >&2; exit 9", 9,
         "TQSL: Some QSO processed, duplicates ignored"},
        {"offline", "echo 'Final Status: Connection failed(11)' >&2; exit 11", 11, "TQSL: No connection or LoTW offline"},
        {"letters in the parentheses", "echo 'Final Status: odd(x1)' >&2; exit 0", kTqslUnknownStatus,
         "TQSL: Unexpected error value"},
        {"no status line, exit 0", "echo 'Signing...' >&2; exit 0", kTqslUnknownStatus, "TQSL: Unexpected error value"},
        {"no status line, exit 3", "exit 3", 3, "TQSL: Unexpected response from LoTW"},
        {"crashes", "echo 'Signing...' >&2; kill -SEGV $$", kTqslUnknownStatus, "TQSL: Unexpected error value"},
        {"status written, then killed", "echo 'Final Status: Success(0)' >&2; kill -KILL $$", 0, "TQSL: SUCCESS"},
    };
    for (const StandInCase& c : cases) {
        const QString program = test::writeStandIn(dir.filePath(QString::fromLatin1(c.name)), QStringLiteral("tqsl"),
                                                   QString::fromLatin1(c.behaviour));
        TqslRun run;
        const int status = runToEnd(run, program, {QStringLiteral("-q"), QStringLiteral("file.adi")},
                                    dir.filePath(QStringLiteral("report.txt")), 30000);
        EXPECT_EQ(status, c.status) << c.name;
        // With true as the second argument, every text carries the "TQSL: " prefix.
        EXPECT_EQ(tqslStatusText(status, true), QString::fromLatin1(c.automatedText)) << c.name;
    }
}

TEST(TqslStandIn, MissingProgramIsNoSuccess)
{
    QTemporaryDir dir;
    TqslRun run;
    const int status = runToEnd(run, dir.filePath(QStringLiteral("no-tqsl")), {}, dir.filePath(QStringLiteral("r.txt")));
    // end() must record that the program never started, and the status still comes out as
    // kTqslUnknownStatus.
    EXPECT_FALSE(run.end().started);
    EXPECT_EQ(status, kTqslUnknownStatus);
}

TEST(TqslStandIn, AHungTqslEndsWhenStopped)
{
    QTemporaryDir dir;
    // The script writes its own process id into a file beside itself, then execs sleep, so that id
    // becomes the sleeping process's id.
    const QString program = test::writeStandIn(dir.path(), QStringLiteral("tqsl"),
                                               QStringLiteral("echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 600"));
    TqslRun run;
    QSignalSpy ended(&run, &TqslRun::finished);
    ASSERT_TRUE(run.start(program, {}, dir.filePath(QStringLiteral("r.txt"))));
    // Waiting for the pid file makes sure the program is really running before stop is called.
    ASSERT_TRUE(test::waitFor([&] { return QFileInfo::exists(dir.filePath(QStringLiteral("pid"))); }, 30000));
    EXPECT_TRUE(run.running());
    run.stop();
    ASSERT_TRUE(test::waitFor([&] { return ended.count() > 0; }, 30000));
    // A stopped run reports kTqslUnknownStatus and is marked as crashed.
    EXPECT_EQ(ended.first().first().toInt(), kTqslUnknownStatus);
    EXPECT_TRUE(run.end().crashed);
    const QString pid = readAll(dir.filePath(QStringLiteral("pid"))).trimmed();
    // The process counts as gone if its /proc entry is missing or no longer names sleep. The
    // second test keeps an id reused by another program from failing the check.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline")) &&
                 readAll(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline")).contains(QLatin1String("sleep")))
        << "the hung program is gone";
}

struct ReportCase {
    const char* name;
    const char* text;
    std::optional<int> status;
};

TEST(TqslReport, FinalStatusLine)
{
    QTemporaryDir dir;
    // The first Final Status line counts, and it is matched regardless of case. Letters, or no
    // parentheses, give kTqslUnknownStatus; a report with no such line gives nullopt.
    const ReportCase cases[] = {
        {"success", "TQSL Version 2.6.5\nFinal Status: Success(0)\n", 0},
        {"case-blind", "final status: Command Syntax Error(10)\r\n", 10},
        {"first line counts", "Final Status: No QSOs written(8)\nFinal Status: Success(0)\n", 8},
        {"letters", "Final Status: Weird(abc)\n", kTqslUnknownStatus},
        {"no parenthesis", "Final Status: Weird\n", kTqslUnknownStatus},
        {"no status line", "Signing aborted.\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const ReportCase& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text);
        f.close();
        EXPECT_EQ(SuccessReadFile(path), c.status) << c.name;
    }
    // A report file that does not exist reads like one with no status line.
    EXPECT_EQ(SuccessReadFile(dir.filePath(QStringLiteral("missing"))), std::nullopt);
}

} // namespace
} // namespace qv

/*
 * Checks the text logs as the bytes left on disk. Each call appends one CRLF-terminated line to
 * its own file in the temporary program folder. Zones are fixed-width and padded with spaces, and
 * stamps come from the fixed test clock shown in local time. The failure test puts a directory at
 * each log's path so the write fails, then reads the error log to see which writers report it.
 * lcrLogLine is checked on its own for its layout and its in/out extra argument, and LCRLog for
 * what it appends.
 */
#include "SettingsTestSupport.h"

#include "settings/TextLogs.h"

#include <QDir>

namespace qv::test {
namespace {

class TextLogsTest : public SettingsTest {
protected:
    // Built from fixedUtc in local time, so the expected date follows the test machine's time
    // zone.
    static QByteArray localDate() { return fixedUtc().toLocalTime().toString(QStringLiteral("dd/MM/yy")).toLatin1(); }
    static QByteArray localStamp()
    {
        return fixedUtc().toLocalTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss")).toLatin1();
    }
};

// Leading, trailing and doubled spaces survive, and the second line shows non-ASCII text written
// as one Latin-1 byte: Å becomes 0xC5.
TEST_F(TextLogsTest, ErrorCallLogAppendsTheTextUnchanged)
{
    EXPECT_TRUE(ErrorCallLog(QStringLiteral("  Q1ABC  not found  ")));
    EXPECT_TRUE(ErrorCallLog(QStringLiteral("\u00c5land")));
    EXPECT_EQ(folder.read(QStringLiteral("ErrorCallLog.txt")), QByteArray("  Q1ABC  not found  \r\n\xc5land\r\n"));
}

TEST_F(TextLogsTest, DXCTelnetLogPutsTheTextInTheSecondZone)
{
    EXPECT_TRUE(DXCTelnetLog(QStringLiteral("To ALL de Q1ABC: hello")));
    // The date zone is 14 characters: the 8-character dd/MM/yy date plus six spaces, then the text
    // unpadded.
    EXPECT_EQ(folder.read(QStringLiteral("DXCTelnetLog.txt")), localDate().leftJustified(14, ' ') + "To ALL de Q1ABC: hello\r\n");
}

TEST_F(TextLogsTest, BeaconErrorLogWritesSixZones)
{
    EXPECT_TRUE(BeaconErrorLog(QStringLiteral("Q1BCN"), 0.5, QStringLiteral("one"), QStringLiteral("two"),
                               QStringLiteral("Not Found")));
    EXPECT_TRUE(BeaconErrorLog(QStringLiteral("Q9BEACON"), 14.1, QString(), QStringLiteral("x"), QStringLiteral("Wrong Freq")));
    // A 28-character stamp, then 14-character zones in the order callsign, frequency, status,
    // first text, second text, which is not the argument order. The frequency has four decimals
    // and no leading zero, so 0.5 gives ".5000". An empty first text leaves 14 blanks ("Wrong
    // Freq" plus 4 spaces, then 14 spaces, then "x"). The last zone is not padded.
    const QByteArray expected = localStamp().leftJustified(28, ' ') + "Q1BCN         .5000         Not Found     one           two\r\n"
        + localStamp().leftJustified(28, ' ') + "Q9BEACON      14.1000       Wrong Freq                  x\r\n";
    EXPECT_EQ(folder.read(QStringLiteral("BeaconErrorReport.txt")), expected);
}

TEST_F(TextLogsTest, LogsThatCannotBeWrittenReportThroughTheErrorLog)
{
    // A directory at the log's path cannot be opened as a file, so each writer takes its failure
    // path.
    ASSERT_TRUE(QDir().mkdir(folder.file(QStringLiteral("DXCTelnetLog.txt"))));
    ASSERT_TRUE(QDir().mkdir(folder.file(QStringLiteral("BeaconErrorReport.txt"))));
    ASSERT_TRUE(QDir().mkdir(folder.file(QStringLiteral("LCRlog.txt"))));
    EXPECT_FALSE(DXCTelnetLog(QStringLiteral("x")));
    EXPECT_FALSE(BeaconErrorLog(QStringLiteral("C"), 1, QString(), QString(), QStringLiteral("NOT QRV")));
    EXPECT_FALSE(LCRLog(QStringLiteral("DXCC"), QStringLiteral("C"), QStringLiteral("m")));
    const QString log = errorLogText();
    // The first error-log entry names the failing routine starting at character 42.
    EXPECT_EQ(log.indexOf(QStringLiteral("sub_DXCTelnetLog")), 42);
    EXPECT_TRUE(log.contains(QStringLiteral("\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("sub_BeaconErrorLog")));
    // Three writers fail but only two lines appear: the telnet and beacon failures write one entry
    // each, and LCRLog only returns false.
    EXPECT_EQ(log.count(QStringLiteral("\r\n")), 2); // LCRLog leaves no trace
}

TEST_F(TextLogsTest, LCRLogLines)
{
    struct Case {
        const char* status;
        const char* callsign;
        const char* message;
        const char* extra;
        const char* line;
        const char* extraAfter;
    };
    // Status plus colon padded to 8, callsign padded or cut to 14 ("Q1ABCDEFGHIJKLMN" becomes
    // "Q1ABCDEFGHIJKL"), then the message. With "error" the message keeps its carriage return and
    // extra is neither changed nor added. Otherwise the message stops at its first carriage
    // return, and a non-empty extra is changed in place to "; " plus itself and appended. An empty
    // extra stays empty.
    const Case cases[] = {
        {"error", "Q1ABC", "Not in prefix data\rsecond", "ignored", "error:  Q1ABC         Not in prefix data\rsecond", "ignored"},
        {"DXCC", "Q1ABCDEFGHIJKLMN", "New one\rmore", "", "DXCC:   Q1ABCDEFGHIJKLNew one", ""},
        {"IOTA", "Q1A", "Updated", "EU-005", "IOTA:   Q1A           Updated; EU-005", "; EU-005"},
    };
    for (const Case& c : cases) {
        QString extra = QString::fromLatin1(c.extra);
        EXPECT_EQ(lcrLogLine(QString::fromLatin1(c.status), QString::fromLatin1(c.callsign),
                             QString::fromLatin1(c.message), extra),
                  QString::fromLatin1(c.line));
        EXPECT_EQ(extra, QString::fromLatin1(c.extraAfter));
    }
    // LCRLog also takes extra by reference, so the caller's string comes back with the "; "
    // prefix.
    QString extra = QStringLiteral("JN58");
    EXPECT_TRUE(LCRLog(QStringLiteral("VHFG"), QStringLiteral("Q1ABC"), QStringLiteral("New square"), extra));
    EXPECT_EQ(extra, QStringLiteral("; JN58"));
    // Without an extra argument the line ends with the message.
    EXPECT_TRUE(LCRLog(QStringLiteral("ERROR"), QStringLiteral("Q2"), QStringLiteral("Code 0")));
    EXPECT_EQ(folder.read(QStringLiteral("LCRlog.txt")),
              QByteArray("VHFG:   Q1ABC         New square; JN58\r\nERROR:  Q2            Code 0\r\n"));
}

} // namespace
} // namespace qv::test

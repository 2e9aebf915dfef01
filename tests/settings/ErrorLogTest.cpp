/*
 * Error-log lines are checked against a fixed clock. Each line is built from print zones of
 * fourteen columns: the version, the local stamp, the routine, the number and the description,
 * with the line ending in CR and then LF. The file is written in the code page. The tests also
 * cover the printed-number formats the log relies on, and the error trap, which writes a line only
 * while logging is on or when alwaysLog was called.
 */
#include "SettingsTestSupport.h"

#include "settings/ErrorTrap.h"
#include "settings/PrintZones.h"

#include "quorvane_config.h"

namespace qv::test {
namespace {

class ErrorLogTest : public SettingsTest {
protected:
    // The local time the fixed clock gives, as the error log writes it.
    static QString fixedStamp() { return fixedUtc().toLocalTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss")); }
    // Splitting on LF leaves an empty piece after the final newline, so that piece is dropped. The
    // CR stays at the end of each line.
    QList<QByteArray> logLines() const
    {
        QList<QByteArray> lines = folder.read(QStringLiteral("Errorlog.txt")).split('\n');
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
};

TEST_F(ErrorLogTest, WritesItsItemsInPrintZones)
{
    ASSERT_TRUE(ErrorLog(QStringLiteral("Sub_GetTable"), 3061, QStringLiteral("Too few parameters. Expected 1.")));
    const QList<QByteArray> lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    const QByteArray line = lines.front();
    ASSERT_TRUE(line.endsWith('\r'));

    // The patch number appears only when it is above zero.
    const QByteArray version = QByteArray::number(QUORVANE_VERSION_MAJOR) + '.' + QByteArray::number(QUORVANE_VERSION_MINOR)
        + (QUORVANE_VERSION_PATCH > 0 ? '.' + QByteArray::number(QUORVANE_VERSION_PATCH) : QByteArray());
    // The stamp is 17 characters long and starts at 14, so it ends at 31. The next zone boundary
    // after that is 42, three zones in, which is why the stamp is padded to 28.
    const QByteArray expected = version.leftJustified(14, ' ') + fixedStamp().toLatin1().leftJustified(28, ' ')
        + QByteArray("Sub_GetTable").leftJustified(14, ' ') + QByteArray(" 3061 ").leftJustified(14, ' ')
        + "Too few parameters. Expected 1.\r";
    EXPECT_EQ(line, expected);
    EXPECT_EQ(line.indexOf(fixedStamp().toLatin1()), 14); // column 15
    EXPECT_EQ(line.indexOf("Sub_GetTable"), 42);          // column 43
    // A number is printed with a blank for its sign and a trailing blank. " 3061 " fills 56 to 61,
    // so the description starts at the next zone, 70.
    EXPECT_EQ(line.indexOf(" 3061 "), 56);                // next zone, leading and trailing blank
}

TEST_F(ErrorLogTest, AppendsOneLinePerCallInTheCodePage)
{
    ErrorLog(QStringLiteral("Sub_A"), 5, QStringLiteral("first"));
    ErrorLog(QStringLiteral("Sub_B"), -5, QStringLiteral("caf\u00e9"));
    const QList<QByteArray> lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(" 5            first\r"));
    // A negative number puts its minus sign where the blank would be, and é is written as byte
    // 0xE9.
    EXPECT_TRUE(lines[1].endsWith("-5            caf\xe9\r")); // minus sign, no leading blank
}

// One failure is one line, whatever breaks its description holds (a database
// server's message comes with its context on lines of their own).
TEST_F(ErrorLogTest, OneFailureIsOneLineWhateverBreaksItsDescriptionHolds)
{
    // Each run of CR and LF becomes one blank, and a break at the end disappears. Runs of spaces
    // are kept exactly as they stand.
    const struct {
        const char* description;
        const char* written;
    } cases[] = {
        {"ERROR:  canceling statement due to lock timeout\nCONTEXT:  while inserting\n(55P03) QPSQL: Unable to create query\n",
         "ERROR:  canceling statement due to lock timeout CONTEXT:  while inserting (55P03) QPSQL: Unable to create query"},
        {"first\r\n\r\nsecond", "first second"},
        {"old Mac\rline", "old Mac line"},
        {"  kept  as  it  stands  ", "  kept  as  it  stands  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        // Each case starts from an empty log, so that exactly one line can be expected.
        QFile::remove(folder.file(QStringLiteral("Errorlog.txt")));
        // The routine name is flattened as well, as "Sub_Line Break".
        ASSERT_TRUE(ErrorLog(QStringLiteral("Sub_Line\nBreak"), 3146, QString::fromLatin1(c.description)));
        const QList<QByteArray> lines = logLines();
        ASSERT_EQ(lines.size(), 1) << folder.read(QStringLiteral("Errorlog.txt")).toStdString();
        EXPECT_TRUE(lines[0].endsWith(QByteArray(QByteArray(c.written) + '\r'))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains("Sub_Line Break"));
    }
}

TEST_F(ErrorLogTest, AnItemFillingItsZoneMovesTheNextOneAZoneFurther)
{
    // The 14-character name fills the whole zone from 42 to 55, so the number moves on to 70
    // instead of 56.
    const QString line = errorLogLine(QStringLiteral("Sub_FourteenCh"), 1, QStringLiteral("d"), fixedUtc());
    EXPECT_EQ(line.indexOf(QStringLiteral("Sub_FourteenCh")), 42);
    EXPECT_EQ(line.indexOf(QStringLiteral(" 1 ")), 70);
    // An empty item still takes up a zone of fourteen blanks.
    EXPECT_EQ(ZoneLine().add(QString()).add(QStringLiteral("x")).text(), QString(14, QLatin1Char(' ')) + QLatin1Char('x'));
}

TEST_F(ErrorLogTest, AnUnwritableErrorLogIsReportedNotThrown)
{
    // A folder with the log's name makes the open fail. ErrorLog then returns false.
    ASSERT_TRUE(QDir().mkdir(folder.file(QStringLiteral("Errorlog.txt"))));
    EXPECT_FALSE(ErrorLog(QStringLiteral("Sub_X"), 1, QStringLiteral("y")));
}

// Seven significant digits are kept, and the zero before the point is dropped. 12345678 has eight
// digits, so it rounds to 1.234568E+07. 10000000 is exact but still switches to the exponent form.
TEST(PrintedSingleTest, FormatsAsTheProgramPrintsSingles)
{
    const std::pair<double, const char*> cases[] = {
        {0, " 0 "},
        {3061, " 3061 "},
        {-1, "-1 "},
        {0.5, " .5 "},
        {-0.25, "-.25 "},
        {1234567, " 1234567 "},
        {12345678, " 1.234568E+07 "},
        {10000000, " 1E+07 "},
        {-2147221504.0, "-2.147222E+09 "},
        {3.14159265, " 3.141593 "},
        {0.001, " .001 "},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(printedSingle(value), QString::fromLatin1(text)) << value;
}

TEST(FormatHashPoint4Test, FourDecimalsWithoutLeadingZero)
{
    const std::pair<double, const char*> cases[] = {
        {0.5, ".5000"}, {14.07451, "14.0745"}, {0, ".0000"}, {144.3, "144.3000"}, {-0.5, "-.5000"},
    };
    // 14.07451 is cut to four decimals as 14.0745, and zero prints as .0000.
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatHashPoint4(value), QString::fromLatin1(text)) << value;
}

// --- the error trap --------------------------------------------------------------

TEST_F(ErrorLogTest, TrapLogsLabelAndStepOnlyWhileLoggingIsOn)
{
    // With logging off, the failure is still recorded, including the QvError's number, but nothing
    // is written.
    ErrorTrap quiet(QStringLiteral("Func_Quiet_"));
    quiet.step(3);
    EXPECT_FALSE(quiet.run([] { throw QvError(3022, QStringLiteral("duplicate")); }));
    EXPECT_TRUE(quiet.failed());
    EXPECT_EQ(quiet.errorNumber(), 3022);
    EXPECT_TRUE(logLines().isEmpty());

    setErrorLoggingOn(true);
    ErrorTrap loud(QStringLiteral("Func_Loud_"));
    // The step is appended to the label, giving "Func_Loud_811" in the routine zone. The
    // description is the what() text, "boom".
    loud.step(QStringLiteral("811"));
    EXPECT_FALSE(loud.run([] { throw std::runtime_error("boom"); }));
    ErrorTrap fine(QStringLiteral("Func_Fine"));
    EXPECT_TRUE(fine.run([] {}));
    EXPECT_FALSE(fine.failed());

    setErrorLoggingOn(false);
    ErrorTrap always(QStringLiteral("Sub_Always"));
    // alwaysLog writes even while logging is off. A thrown int is caught like any other failure.
    always.alwaysLog();
    EXPECT_FALSE(always.run([] { throw 42; }));

    const QList<QByteArray> lines = logLines();
    // Only the loud trap and the always trap wrote lines. The quiet trap failed with logging off,
    // and the fine trap succeeded.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].indexOf("Func_Loud_811"), 42);
    EXPECT_TRUE(lines[0].endsWith("boom\r"));
    EXPECT_EQ(lines[1].indexOf("Sub_Always"), 42);
}

} // namespace
} // namespace qv::test

// The prefix database manager's merge on a working copy of the shipped prefix
// database: what each Club Log exception does to UserCallsigns, the questions
// asked, the report lines, and the release numbering.
#include "callsign/release/ClubLogExceptions.h"
#include "callsign/release/PrefixMerge.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Each test merges into a writable copy of the seeded Prefix.MDB named PrefixData.tpl, answers
// questions through a scripted prompter, and reads exceptions from the test data XML.
class PrefixMergeRun : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.seed());
        // Installed before any merge runs, so every question goes to the script and is recorded.
        // TearDown removes it so later tests get no scripted answers.
        Prompter::install(prompter);
        copy = home.file(QStringLiteral("Data/PrefixData.tpl"));
        ASSERT_TRUE(QFile::copy(home.file(QStringLiteral("Data/Prefix.MDB")), copy));
        // Owner read and write are set, so the merge can write to the copy whatever permissions
        // the source carried.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        report = home.file(QStringLiteral("PrefixUpdateReport.txt"));
        file = readClubLogExceptions(QStringLiteral(QV_TEST_DATA_DIR "/cty_exceptions.xml"));
        ASSERT_TRUE(file.parseError.isEmpty()) << file.parseTitle.toStdString();
    }
    void TearDown() override { Prompter::install(nullptr); }

    const ClubLogException& element(const char* record)
    {
        for (const ClubLogException& e : file.exceptions)
            if (e.record == QLatin1String(record))
                return e;
        // A missing record fails the test but returns an empty static exception, so the caller
        // still gets a reference.
        static ClubLogException none;
        ADD_FAILURE() << record;
        return none;
    }
    QStringList rows(const QString& px)
    {
        QStringList out;
        // A fresh read-only connection sees only what the merge has committed, which is why the
        // tests call commit() before rows().
        auto db = Database::open(copy, Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(QStringLiteral("SELECT \"Date\", DelDate, ITUZ, Position, TimeOffset, PLen, Country, Continent "
                                                "FROM UserCallsigns WHERE PX = ? ORDER BY \"Date\""),
                                 {px});
        while (q.next()) {
            QStringList r;
            // The eight selected columns, joined with | in SELECT order.
            for (int i = 0; i < 8; ++i)
                r << q.value(i).toString();
            out << r.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList reportLines() const
    {
        QFile f(report);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Read as Latin-1 with CRLF line ends; an absent report gives no lines.
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QStringList questions() const
    {
        QStringList out;
        for (const auto& s : prompter->shown())
            out << s.text;
        return out;
    }

    test::TempProgramFolder home;
    // Shared with Prompter::install, so queued answers and the recorded questions are seen on both
    // sides.
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();
    QString copy;
    QString report;
    ClubLogExceptionFile file;
};

TEST(ClubLogValidity, DatesOfTheCountryFile)
{
    const struct {
        const char* text;
        bool end;
        const char* expected;
    } cases[] = {
        {"2020-01-31T12:34:56+00:00", false, "2020-01-31 12:34:56"},
        {"2020-01-31T12:34:56+00:00", true, "2020-01-31 12:34:56"},
        {"", false, "1945-01-01 00:00:00"},
        {"", true, "2050-01-01 23:59:59"},
        {"2020-13-45T00:00:00+00:00", false, ""},
        {"yesterday", false, ""},
    };
    // An empty start means 1945-01-01 00:00:00 and an empty end 2050-01-01 23:59:59. A text that
    // is no date gives an invalid date-time, whose toString is empty.
    for (const auto& c : cases)
        EXPECT_EQ(clubLogValidity(QString::fromLatin1(c.text), c.end).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                  QString::fromLatin1(c.expected))
            << c.text;
}

TEST(ClubLogExceptionFile, AFileThatIsNoXmlIsTold)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("cty.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The exception element is never closed, so reading stops with a parse error.
    f.write("<clublog>\n<exceptions><exception record=\"1\"><call>K1A</call>\n</clublog>\n");
    f.close();
    const ClubLogExceptionFile r = readClubLogExceptions(f.fileName());
    EXPECT_EQ(r.parseError, QStringLiteral("XML Parse Error"));
    EXPECT_TRUE(r.parseTitle.startsWith(QStringLiteral("Error: "))) << r.parseTitle.toStdString();
    // The title holds the error and, after a CRLF, the line.
    EXPECT_TRUE(r.parseTitle.contains(QStringLiteral("\r\nLine: "))) << r.parseTitle.toStdString();
    EXPECT_TRUE(r.exceptions.empty());
}

TEST_F(PrefixMergeRun, EachExceptionDoesWhatItsCaseAsks)
{
    // The fixture holds twelve exceptions, and record 11's adif x is read as 0.
    EXPECT_EQ(file.exceptions.size(), 12u);
    EXPECT_EQ(element("11").adif, 0);   // adif "x"
    PrefixMerge merge(copy, report);
    // With prompting off, the not-found question is not asked, but as record 3 shows, the
    // start-date one still is.
    merge.prompt = false;
    // Equal to the copy's record: nothing.
    merge.mergeOne(element("1"));
    EXPECT_EQ(merge.counts().processed, 1);
    EXPECT_TRUE(merge.differences().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("2E0CVN/NHS")).size(), 1);
    // Only the end differs: changed without a question.
    merge.mergeOne(element("2"));
    // Changes reach the file only at commit().
    merge.commit();
    EXPECT_EQ(merge.counts().updated, 1);
    EXPECT_TRUE(prompter->shown().empty());
    EXPECT_TRUE(rows(QStringLiteral("0T6C")).first().startsWith(QStringLiteral("2005-09-01 00:00:00|2005-10-31 23:59:59|")));
    // The start differs: asked; Cancel skips it.
    prompter->answer(QMessageBox::Cancel);
    merge.mergeOne(element("3"));
    ASSERT_EQ(questions().size(), 1);
    EXPECT_EQ(questions()[0], QStringLiteral("Start Date different\r\n\r\n\r\n YES = UPDATE EXISTING,    NO = ADD NEW,    CANCEL = SKIP "));
    EXPECT_EQ(merge.counts().skipped, 1);
    // Sixteen characters, not in the copy.
    merge.mergeOne(element("4"));
    // Entity 291 in CQ zone 4.
    merge.mergeOne(element("5"));
    merge.commit();
    // The added row stores an end of 00:00:00, not 23:59:59, along with the zone, locator, offset,
    // PLen 5, country and continent.
    EXPECT_EQ(rows(QStringLiteral("K0NEW")),
              QStringList{QStringLiteral("2024-06-01 00:00:00|2050-01-01 00:00:00|7|DM79NS|-6|5|United States|NA")});
    // UE25R three times, an A4.../ND call.
    merge.mergeOne(element("6"));
    merge.mergeOne(element("7"));
    merge.mergeOne(element("8"));
    merge.mergeOne(element("9"));
    // A start that is no date.
    merge.mergeOne(element("10"));
    merge.commit();
    EXPECT_TRUE(rows(QStringLiteral("DL0BAD")).isEmpty());
    EXPECT_EQ(merge.counts().added, 1);
    // Skipped counts record 3, record 4 (sixteen characters, too long to add), three from records
    // 6 to 9, and the bad-start record 10.
    EXPECT_EQ(merge.counts().skipped, 1 + 1 + 3 + 1);
    EXPECT_EQ(merge.counts().excluded, 3);
    const QStringList lines = reportLines();
    // There are only five lines: records 3, 4, 5, 6 and 10. The repeated UE25R records and the /ND
    // call write none.
    ASSERT_EQ(lines.size(), 5) << lines.join(QLatin1Char('\n')).toStdString();
    // Built with reportLine, so the expected text follows the merge's own layout.
    const QString expected[] = {
        PrefixMerge::reportLine(QStringLiteral("3"), QStringLiteral("2E0CVN/NHS"), QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                QDateTime(QDate(9999, 12, 31), QTime(0, 0)), QStringLiteral("Skipped(2) - Found -Cancelled update")),
        PrefixMerge::reportLine(QStringLiteral("4"), QStringLiteral("W1NEWCALL/ABCDEF"), QDateTime(QDate(1945, 1, 1), QTime(0, 0)),
                                QDateTime(QDate(2050, 1, 1), QTime(0, 0)), QStringLiteral("Skipped(6) -ADD NEW - but Call too Long")),
        PrefixMerge::reportLine(QStringLiteral("5"), QStringLiteral("K0NEW"), QDateTime(QDate(2024, 6, 1), QTime(0, 0)),
                                QDateTime(QDate(2050, 1, 1), QTime(0, 0)), QStringLiteral("Added New")),
        PrefixMerge::reportLine(QStringLiteral("6"), QStringLiteral("UE25R"), QDateTime(QDate(1945, 1, 1), QTime(0, 0)),
                                QDateTime(QDate(2050, 1, 1), QTime(0, 0)), QStringLiteral("excluded callsign")),
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i], expected[i]);
    EXPECT_TRUE(lines[4].contains(QStringLiteral("DL0BAD")));
}

TEST(PrefixMergeReport, TheLineStandsInPrintZones)
{
    // Print zones are 14 characters: " 5" plus 12 blanks, K0NEW plus 9, the start plus 4, and the
    // 19-character end plus 9, which fills two zones. A midnight start shows only its date, while
    // the end keeps its time.
    EXPECT_EQ(PrefixMerge::reportLine(QStringLiteral("5"), QStringLiteral("K0NEW"), QDateTime(QDate(2024, 6, 1), QTime(0, 0)),
                                      QDateTime(QDate(2050, 1, 1), QTime(23, 59, 59)), QStringLiteral("Added New")),
              QStringLiteral(" 5            K0NEW         01/06/2024    01/01/2050 23:59:59         Added New"));
}

TEST_F(PrefixMergeRun, TheQuestionsDecideAddingAndSeveralRecords)
{
    PrefixMerge merge(copy, report);
    // With prompting on, a call missing from the copy is asked about before it is added.
    merge.prompt = true;
    // Not found, asked: No skips it.
    prompter->answer(QMessageBox::No);
    merge.mergeOne(element("5"));
    EXPECT_EQ(questions().last(), QStringLiteral("NOT FOUND - ADD NEW:   K0NEW  01/06/2024 00:00:00 - 01/01/2050 00:00:00  "));
    EXPECT_TRUE(rows(QStringLiteral("K0NEW")).isEmpty());
    // A No answer skips the call and writes a Skipped(7) line.
    EXPECT_EQ(reportLines().size(), 1);
    EXPECT_TRUE(reportLines().first().endsWith(QStringLiteral("Skipped(7) -Not Found but Cancelled")));
    // Three records of the call: a number out of range is told and asked again.
    prompter->answerInput(QStringLiteral("5"));
    prompter->answerInput(QStringLiteral("x"));
    prompter->answerInput(QStringLiteral("add"));
    merge.mergeOne(element("12"));
    merge.commit();
    QStringList texts = questions();
    EXPECT_TRUE(texts.contains(QStringLiteral("Invalid Record Number [ 5 ]\r\nNumber is from table: 0 - 2"))) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Invalid character [ x ]\r\nSelect number from table: 0 - 2")));
    EXPECT_EQ(rows(QStringLiteral("3D2CI")).size(), 4);
    EXPECT_EQ(merge.counts().added, 1);
    // Cancel at "NOT FOUND - ADD NEW" still adds this one and ends the run.
    prompter->answer(QMessageBox::Cancel);
    merge.mergeOne(element("5"));
    merge.commit();
    EXPECT_TRUE(merge.stop);
    EXPECT_EQ(rows(QStringLiteral("K0NEW")).size(), 1);
}

TEST_F(PrefixMergeRun, TheReleaseIsNumberedFromTheNumberGiven)
{
    // Info reads the release number, which is 1 in the shipped copy. UPDATE stores the given
    // number plus one with today's date, or the stored number plus one when 0 is given: 58, then
    // 59.
    EXPECT_EQ(UpdateVersionTable(QStringLiteral("Info"), copy, 0), 1);
    EXPECT_EQ(UpdateVersionTable(QStringLiteral("UPDATE"), copy, 57), 58);
    EXPECT_EQ(UpdateVersionTable(QStringLiteral("Info"), copy, 0), 58);
    EXPECT_EQ(Database::open(copy, Database::Mode::ReadOnly)->scalar(QStringLiteral("SELECT Release_Date FROM IssueNr")).toString(),
              Clock::nowLocal().date().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(UpdateVersionTable(QStringLiteral("UPDATE"), copy, 0), 59);
    // An unknown action and a missing file each return 0 without asking anything.
    EXPECT_EQ(UpdateVersionTable(QStringLiteral("Other"), copy, 0), 0);
    EXPECT_EQ(UpdateVersionTable(QStringLiteral("Info"), home.file(QStringLiteral("Data/none.tpl")), 0), 0);
    EXPECT_TRUE(prompter->shown().empty());
    // The default mode opens for writing. With IssueNr dropped, UPDATE returns 0 and reports the
    // error through the prompter.
    Database::open(copy)->exec(QStringLiteral("DROP TABLE IssueNr"));
    EXPECT_EQ(UpdateVersionTable(QStringLiteral("UPDATE"), copy, 57), 0);
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions()[0].startsWith(QStringLiteral("An Error occured Update Not Complete: Error ")));
}

} // namespace
} // namespace qv

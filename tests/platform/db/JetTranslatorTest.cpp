// Operator SQL in Jet's dialect, translated and run read-only on a real file:
// each case gives the rows it finds, or is refused and leaves the file as it was.
#include "DbTestSupport.h"

#include "platform/db/JetFunctions.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/ReadOnlyQuery.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Five rows with QSONo 1 to 5. Callsigns are in mixed case; Remarks holds a NULL in row 2 and an
// empty string in row 5, and also a doubled quote, a '%' and a '[x]'. Modes are 'ssb' and 'SSB'.
// OTHER gives the file a second table.
const char* kLog = R"(
CREATE TABLE LOG (Callsign VARCHAR(15), Date DATETIME, Band SINGLE, Mode VARCHAR(10), Remarks VARCHAR(64),
                  QSLIn VARCHAR(15), Code SINGLE, QSONo INTEGER PRIMARY KEY AUTOINCREMENT);
INSERT INTO LOG VALUES ('DL1ABC', '2024-01-05', 14.074, 'FT8', 'JO31 op "Joe"', 'B', 230, 1);
INSERT INTO LOG VALUES ('dl2xyz', '2024-03-01', 7.074, 'FT8', NULL, '', 230, 2);
INSERT INTO LOG VALUES ('DL3A/P', '2024-03-02', 14.2, 'SSB', 'it''s 100%', 'V', 230, 3);
INSERT INTO LOG VALUES ('G4XYZ', '2024-03-02', 21.0, 'CW', 'EU-005 [x]', '', 223, 4);
INSERT INTO LOG VALUES ('DK0AA', '2024-12-31', 3.5, 'ssb', '', 'D', 230, 5);
CREATE TABLE OTHER (x INTEGER);
)";

class JetTranslator : public ::testing::Test {
protected:
    void SetUp() override { path_ = test::makeSqliteFile(dir_, QStringLiteral("log.LOG"), kLog); }
    // A SHA-256 of the file's bytes; an equal hash after the refused statements shows none of them
    // wrote to the file.
    QByteArray hash() const
    {
        QFile f(path_);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    QTemporaryDir dir_;
    QString path_;
};

// The QSONo of every row a Jet text finds, in the order found.
QString found(ReadOnlyQuery& q, const QString& jet)
{
    // Only the first column of each row is used, so every case selects QSONo first.
    const QueryRows rows = q.runJet(jet);
    QStringList out;
    for (const QVariantList& r : rows.rows)
        out << r.value(0).toString();
    return out.join(QLatin1Char(','));
}

} // namespace

TEST_F(JetTranslator, JetTextFindsTheRowsJetWouldFind)
{
    struct Case {
        const char* jet;
        const char* qsoNos;
    };
    // The expected QSONo list comes from the rows in kLog. For example, d?#* matches DL1ABC,
    // dl2xyz, DL3A/P and DK0AA, giving 1,2,3,5. [D-G]#* matches only G4XYZ, the one callsign with
    // a digit second.
    const Case cases[] = {
        // LIKE wildcards, without regard to case
        {"SELECT QSONo FROM LOG WHERE Callsign LIKE 'DL*' ORDER BY QSONo", "1,2,3"},
        {"SELECT QSONo FROM LOG WHERE Callsign LIKE 'd?#*' ORDER BY QSONo", "1,2,3,5"},
        {"SELECT QSONo FROM LOG WHERE Callsign LIKE '[D-G]?#*' ORDER BY QSONo", "1,2,3,5"},
        {"SELECT QSONo FROM LOG WHERE Callsign LIKE '[D-G]?[0-9]*' ORDER BY QSONo", "1,2,3,5"},
        {"SELECT QSONo FROM LOG WHERE Callsign LIKE '[D-G]#*' ORDER BY QSONo", "4"},
        {"SELECT QSONo FROM LOG WHERE Callsign LIKE '[!D]*' ORDER BY QSONo", "4"},
        {"SELECT QSONo FROM LOG WHERE Callsign NOT LIKE '*/P' ORDER BY QSONo", "1,2,4,5"},
        {"SELECT QSONo FROM LOG WHERE Callsign LIKE 'DL3A/P'", "3"},
        // "%" and "_" are plain characters in a Jet pattern
        {"SELECT QSONo FROM LOG WHERE Remarks LIKE '*100%'", "3"},
        {"SELECT QSONo FROM LOG WHERE Callsign LIKE 'DL_*'", ""},
        // "[" in a pattern opens a list: "[[]" is the character itself
        {"SELECT QSONo FROM LOG WHERE Remarks LIKE '*[[]x]'", "4"},
        // double-quoted strings, a quote doubled inside
        {"SELECT QSONo FROM LOG WHERE Mode = \"ssb\" ORDER BY QSONo", "3,5"},
        {"SELECT QSONo FROM LOG WHERE Remarks = \"JO31 op \"\"Joe\"\"\"", "1"},
        {"SELECT QSONo FROM LOG WHERE Remarks = 'it''s 100%'", "3"},
        // case-blind comparison of text
        {"SELECT QSONo FROM LOG WHERE Callsign = 'DL2XYZ'", "2"},
        {"SELECT QSONo FROM LOG WHERE Callsign IN ('g4xyz') OR Callsign > 'dk' AND Callsign < 'dl' ORDER BY QSONo", "4,5"},
        // #dates#, US order or ISO, to the stored ISO text
        {"SELECT QSONo FROM LOG WHERE Date = #3/2/2024# ORDER BY QSONo", "3,4"},
        {"SELECT QSONo FROM LOG WHERE Date >= #2024-03-01# AND Date <= #2024-03-02# ORDER BY QSONo", "2,3,4"},
        {"SELECT QSONo FROM LOG WHERE Date BETWEEN #12/31/2024# AND #12/31/2024 23:59#", "5"},
        // [names], True/False/Yes/No, &
        {"SELECT [QSONo] FROM [LOG] WHERE [Band] > 14 ORDER BY [QSONo]", "1,3,4"},
        {"SELECT QSONo FROM LOG WHERE (Code = 230) <> False ORDER BY QSONo", "1,2,3,5"},
        {"SELECT QSONo FROM LOG WHERE (Code = 230) = No", "4"},
        {"SELECT QSONo FROM LOG WHERE Yes AND Callsign & '-' & Mode = 'G4XYZ-CW'", "4"},
        // the Jet functions
        {"SELECT QSONo FROM LOG WHERE IsNull(Remarks)", "2"},
        {"SELECT QSONo FROM LOG WHERE Left(Callsign, 2) = 'dl' AND Right(Callsign, 2) = '/P'", "3"},
        {"SELECT QSONo FROM LOG WHERE Len(Callsign) = 5 AND UCase(Mode) = 'SSB'", "5"},
        {"SELECT QSONo FROM LOG WHERE Val(Band) = 21", "4"},
        {"SELECT QSONo FROM LOG WHERE IIf(QSLIn = 'V', 1, 0) = 1", "3"},
        {"SELECT QSONo FROM LOG WHERE Nz(Remarks, 'none') = 'none'", "2"},
        {"SELECT QSONo FROM LOG WHERE DatePart('m', Date) = 12", "5"},
        {"SELECT DISTINCTROW QSONo FROM LOG WHERE Mid(Callsign, 3, 1) = '3'", "3"},
        // a trailing semicolon is still one statement
        {"SELECT QSONo FROM LOG WHERE QSONo = 1;", "1"},
    };
    // One ReadOnlyQuery runs every case, so each case also checks that the previous one left it
    // usable.
    ReadOnlyQuery q(path_);
    for (const Case& c : cases) {
        // A case that is refused becomes a failure naming the statement and the error's
        // description, and the loop goes on to the next case.
        try {
            EXPECT_EQ(found(q, QString::fromUtf8(c.jet)), QString::fromUtf8(c.qsoNos)) << c.jet;
        } catch (const QvError& e) {
            ADD_FAILURE() << c.jet << ": " << e.description().toStdString();
        }
    }
}

TEST_F(JetTranslator, AnythingButOneReadingStatementIsRefusedAndTheFileStaysAsItWas)
{
    const QByteArray before = hash();
    const char* refused[] = {
        "DELETE FROM LOG",
        "DELETE * FROM LOG",
        "UPDATE LOG SET Mode = 'CW'",
        "INSERT INTO LOG (Callsign) VALUES ('X')",
        "DROP TABLE LOG",
        "SELECT 1; DROP TABLE LOG",
        "SELECT * FROM LOG; SELECT * FROM LOG",
        "ATTACH DATABASE 'other.db' AS o",
        "SELECT * FROM LOG WHERE 1 = (SELECT count(*) FROM pragma_table_info('LOG'))",
        "PRAGMA journal_mode = DELETE",
        "PRAGMA writable_schema = 1",
        "CREATE TABLE X (a)",
        "SELECT * INTO X FROM LOG",
        "VACUUM",
        "BEGIN",
        "SELECT load_extension('x')",
        "WITH t AS (SELECT 1) DELETE FROM LOG",
        "SELECT * FROM LOG WHERE Date = #31/02/2024#",
        "SELECT * FROM LOG WHERE Date = #Feb 3#",
        "SELECT * FROM LOG WHERE Callsign = 'open",
        "SELECT * FROM [LOG WHERE 1",
        "SELECT * FROM NOSUCH",
        "",
    };
    ReadOnlyQuery q(path_);
    for (const char* sql : refused) {
        EXPECT_THROW(q.runJet(QString::fromUtf8(sql)), QvError) << sql;
    }
    // The file must be byte for byte the same after every refusal.
    EXPECT_EQ(hash(), before);
    // The same query object still reads after all the refusals.
    EXPECT_EQ(found(q, QStringLiteral("SELECT count(*) FROM LOG")), QStringLiteral("5"));
}

TEST_F(JetTranslator, AVanishedFileIsAFailureNotAnEmptyResult)
{
    ReadOnlyQuery q(path_);
    ASSERT_EQ(found(q, QStringLiteral("SELECT count(*) FROM LOG")), QStringLiteral("5"));
    QFile::remove(path_);
    // Once the file is gone, a query on the existing object fails instead of returning no rows.
    EXPECT_THROW(q.runJet(QStringLiteral("SELECT * FROM LOG")), QvError);
    // Constructing a ReadOnlyQuery on the missing path also throws.
    EXPECT_THROW(ReadOnlyQuery{path_}, QvError);
    // Opening never makes the file.
    EXPECT_FALSE(QFile::exists(path_));
}

TEST_F(JetTranslator, TheTextItMakes)
{
    using jet::translateSql;
    // [name] becomes a double-quoted name, a double-quoted string becomes single-quoted, and a
    // text equality gains COLLATE NOCASE.
    EXPECT_EQ(translateSql(QStringLiteral("SELECT * FROM [My Log] WHERE Callsign = \"DL\"")).sql,
              QStringLiteral("SELECT * FROM \"My Log\" WHERE Callsign = 'DL' COLLATE NOCASE"));
    // A #month/day/year# literal becomes quoted ISO text, and True becomes -1.
    EXPECT_EQ(translateSql(QStringLiteral("x = #1/2/2024# OR y = True")).sql, QStringLiteral("x = '2024-01-02' OR y = -1"));
    // IsNull is quoted as an identifier, and & becomes SQLite's || concatenation.
    EXPECT_EQ(translateSql(QStringLiteral("IsNull(a) & b")).sql, QStringLiteral("\"IsNull\"(a) || b"));
    // An impossible month makes the translation report failure through ok().
    EXPECT_FALSE(translateSql(QStringLiteral("x = #2024-13-01#")).ok());
}

TEST(JetLikeMatcher, TheQuickPathAnswersAsThePatternDoes)
{
    // The patterns have no lists and no '?'; '#' and a list appear only as the leading part of a
    // pattern. Each one is checked against every text, so the quick LikeMatcher must agree with
    // the regular expression from likeExpression in each pair.
    const char* patterns[] = {"", "*", "**", "DL*", "*DL", "*dl1*", "D*L*1", "DL1ABC", "A*A", "*A*A*", "100%", "D_*",
                              "dl#*", "[d]*", "Ä*", "*ß"};
    const char* texts[] = {"", "DL", "dl1abc", "DL1ABC/P", "XDL", "A", "AA", "ABA", "100%", "D_1", "äbc", "Äbc",
                           "strasse", "straße", "D1L2"};
    for (const char* p : patterns) {
        const QString pattern = QString::fromUtf8(p);
        const jet::LikeMatcher m(pattern);
        const QRegularExpression rx = jet::likeExpression(pattern);
        for (const char* t : texts) {
            const QByteArray utf8(t);
            // The matcher takes UTF-8 bytes and a byte count, while the expression takes the
            // decoded string; multi-byte letters like Ä and ß test that both read the text alike.
            EXPECT_EQ(m.matches(utf8.constData(), int(utf8.size())), rx.match(QString::fromUtf8(t)).hasMatch())
                << p << " / " << t;
        }
    }
}

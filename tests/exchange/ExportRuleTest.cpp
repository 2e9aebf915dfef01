// Every export asks the log's one rule of a whole QSO of each stored row: a
// small real log with one whole QSO and a QSO breaking each part of the rule,
// read back through the export's data set, written by each export's writer.
#include "exchange/AdifExport.h"
#include "exchange/ExportDataSet.h"
#include "exchange/OnlineAdifWriters.h"
#include "exchange/StoredRowRule.h"
#include "exchange/custom/CustomAdifExport.h"
#include "online/lotw/LoTWExport.h"
#include "qsl/exports/MarkedRecord.h"

#include "convert/ModeTable.h"
#include "logdb/LogDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/TempProgramFolder.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qv;

namespace {

// The rows of the log: the whole one first, then one breaking each part.
struct StoredCase {
    // Written as the Callsign column; lower case breaks the rule.
    const char* call;
    // A QVariant so that a null date can be stored (QVariant() for F5DAT).
    QVariant date;
    QVariant sTime;
    // The frequency stored in Band, in MHz; 20 falls in no band.
    double band;
    const char* mode;
    // The rule's exact text for the broken part; an empty string marks the whole QSO.
    const char* words; // empty: whole
};
// Tests index kRows by data row number, so they rely on the rows coming back in insertion order.
const StoredCase kRows[] = {
    {"F5ABC", QStringLiteral("2026-12-17"), QStringLiteral("1234"), 14.025, "CW", ""},
    {"F5BND", QStringLiteral("2026-12-17"), QStringLiteral("1235"), 20, "CW", "20 MHz is in no band"},
    {"F5MOD", QStringLiteral("2026-12-17"), QStringLiteral("1236"), 14.025, "ZZ", "ZZ is not in the mode table"},
    {"F5TIM", QStringLiteral("2026-12-17"), QStringLiteral("2460"), 14.025, "CW",
     "start time \"2460\" is not a time (HHMM or HHMMSS)"},
    {"F5NOT", QStringLiteral("2026-12-17"), QStringLiteral(""), 14.025, "CW", "no start time"},
    {"F5DAT", QVariant(), QStringLiteral("1237"), 14.025, "CW", "no date"},
    {"f5low", QStringLiteral("2026-12-17"), QStringLiteral("1238"), 14.025, "CW", "\"f5low\" is not in upper case"},
};

class ExportRule : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.seed());
        // The mode table is cleared before loading, so a table left by another test cannot decide
        // which modes are known.
        ModeTable::instance().clear();
        ASSERT_TRUE(LoadModeTable());
        ASSERT_EQ(CreateLogDatabase(QStringLiteral("RULE"), true), CreateLogDatabaseResult::Made);
        const QString path = LogDatabasePath(QStringLiteral("RULE"));
        ASSERT_TRUE(CreateLogTable(path, QStringLiteral("LOG")));
        db = Database::open(path);
        for (const StoredCase& c : kRows)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, Band, Mode, ReportOut, QSLOut, Code) "
                                    "VALUES (?, ?, ?, ?, ?, '599', 'E', 227)"),
                     {QString::fromLatin1(c.call), c.date, c.sTime, c.band, QString::fromLatin1(c.mode)});
        rs = Recordset::openTable(db, QStringLiteral("LOG"), QStringLiteral("QSONo"));
        ASSERT_TRUE(data.take(rs.get()));
        // All seven rows, broken ones included, must reach the data set; leaving rows out is the
        // writers' job.
        ASSERT_EQ(data.count(), int(std::size(kRows)));
    }

    qv::test::TempProgramFolder folder;
    DatabasePtr db;
    std::unique_ptr<Recordset> rs;
    ExportDataSet data;
};

// The line each left-out row is listed with.
QStringList expectedSkips()
{
    // One line per broken row, in kRows order: the call, two tabs, a space and the rule's words,
    // e.g. "F5BND\t\t 20 MHz is in no band".
    QStringList lines;
    for (const StoredCase& c : kRows)
        if (*c.words)
            lines << QString::fromLatin1(c.call) + QStringLiteral("\t\t ") + QString::fromUtf8(c.words);
    return lines;
}

TEST_F(ExportRule, EveryAdifWriterWritesOnlyTheWholeRowAndListsTheOthersInTheRulesWords)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<AdifRecordWriter>(QIODevice&)> make;
    } writers[] = {
        {"ADIF - Full", [](QIODevice& out) { return std::make_unique<AdifFileWriter>(out, false, true); }},
        {"ADIF - Custom",
         [](QIODevice& out) {
             static const CustomAdifComposition composition; // the writer keeps a reference to it
             return std::make_unique<CustomAdifFileWriter>(out, composition, false);
         }},
        {"eQSL", [](QIODevice& out) {
             return std::make_unique<OnlineAdifWriter>(out, OnlineExportKind::Eqsl, OnlineAdifOptions());
         }},
        {"eQSL tagged", [](QIODevice& out) {
             return std::make_unique<OnlineAdifWriter>(out, OnlineExportKind::EqslTagged, OnlineAdifOptions());
         }},
        {"Club Log", [](QIODevice& out) {
             return std::make_unique<OnlineAdifWriter>(out, OnlineExportKind::ClubLog, OnlineAdifOptions());
         }},
    };
    for (const auto& w : writers) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        const std::unique_ptr<AdifRecordWriter> writer = w.make(out);
        // Every row, broken ones included, is offered to the writer.
        for (int p = 0; p < data.count(); ++p)
            writer->add(data.row(p));
        EXPECT_EQ(writer->exported(), 1) << w.name;
        QStringList skipped;
        for (const SkippedQso& s : writer->skipped())
            skipped << s.line;
        EXPECT_EQ(skipped, expectedSkips()) << w.name;
        const QByteArray file = out.data();
        // Only the whole row is written, so there is exactly one record end.
        EXPECT_EQ(file.count("<EOR>"), 1) << w.name;
        EXPECT_TRUE(file.contains("<CALL:5>F5ABC")) << w.name;
        // The upper-cased "F5LOW" is also checked, so the lower-case row cannot slip out under a
        // changed call.
        for (const char* broken : {"F5BND", "F5MOD", "F5TIM", "F5NOT", "F5DAT", "f5low", "F5LOW"})
            EXPECT_FALSE(file.contains(broken)) << w.name << " " << broken;
        // The marking after an eQSL or Club Log file names only what went in.
        if (auto* online = dynamic_cast<OnlineAdifWriter*>(writer.get()))
            EXPECT_EQ(online->writtenQsoNumbers(), (QVariantList{data.row(0)[15]})) << w.name;
    }
}

TEST_F(ExportRule, TheMarkedRecordsOfTheQslAndLoTWExportsSetTheBrokenRowsAsideInTheRulesWords)
{
    const struct {
        const char* name;
        const std::vector<MarkedField>* table;
    } tables[] = {
        {"QSL printing", &qslPrintFieldTable()},
        {"LoTW", &lotwFieldTable(true)},
    };
    for (const auto& t : tables) {
        for (int p = 0; p < data.count(); ++p) {
            const QVariantList stored = rs->rowAt(p);
            const QStringList names = rs->fieldNames();
            // Looks a column up by name in the stored row; a name the table lacks gives a null
            // QVariant rather than a failure.
            const auto field = [&](const char* name) {
                const int i = names.indexOf(QLatin1String(name), 0);
                return i < 0 ? QVariant() : stored.value(i);
            };
            const MarkedRecord r = buildMarkedRecord(*t.table, field);
            // A record counts errors only when its row breaks the rule; the whole row must have
            // none.
            EXPECT_EQ(r.errors == 0, !*kRows[p].words) << t.name << " " << kRows[p].call;
            EXPECT_EQ(r.ruleWords, QString::fromUtf8(kRows[p].words)) << t.name << " " << kRows[p].call;
            if (*kRows[p].words) {
                // The error text begins with "*** ", the rule's words, then a line break and the
                // record's CALL field.
                EXPECT_TRUE(r.errorText().startsWith(QStringLiteral("*** ") + QString::fromUtf8(kRows[p].words) +
                                                     QStringLiteral("\r\n<CALL:")))
                    << t.name << " " << r.errorText().toStdString();
            }
        }
    }
}

TEST_F(ExportRule, TheExportsWithoutAListOfTheirOwnTellTheRowsInTheRulesWords)
{
    std::vector<SkippedQso> skipped;
    for (int p = 0; p < data.count(); ++p) {
        const LogRow row = data.row(p);
        // The rule is asked directly of each row; only rows that are not whole are collected.
        if (const QsoRuleVerdict v = CheckStoredRow(row); !v.whole())
            skipped.push_back(SkippedRow(row, v.words));
    }
    // The text starts with the count (six here), then one "call: words\r\n" line per row, e.g.
    // "F5BND: 20 MHz is in no band\r\n".
    QString expected = QStringLiteral("6 QSO(s) not exported, not whole:\r\n");
    for (const StoredCase& c : kRows)
        if (*c.words)
            expected += QString::fromLatin1(c.call) + QStringLiteral(": ") + QString::fromUtf8(c.words) + QStringLiteral("\r\n");
    EXPECT_EQ(SkippedRowsText(skipped), expected);
}

} // namespace

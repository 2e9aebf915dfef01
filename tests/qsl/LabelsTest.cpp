// The label designs, their settings, the queue, the sheet and its walks, the
// composition of one label and the export for an outside printing program.
#include "qsl/exports/MarkedRecord.h"
#include "qsl/exports/QslAdifExport.h"
#include "qsl/labels/LabelPrint.h"
#include "qsl/labels/LabelQueue.h"
#include "qsl/labels/LabelSettings.h"
#include "qsl/labels/LabelSheet.h"
#include "platform/print/PrintTarget.h"

#include "convert/ContestText.h"
#include "convert/ModeTable.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "settings/SettingsStore.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A log table with the columns the label window reads, in the log's order.
DatabasePtr makeLog(const QString& path)
{
    {
        // Creates or truncates the log file, so the path exists and is empty before SQLite opens
        // it; the inner scope closes the handle at once.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
    }
    {
        // A connection named for this helper only, so the default connection is left alone; it
        // serves just to create the table and is closed right after.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("labelslog"));
        raw.setDatabaseName(path);
        raw.open();
        // QSONo is an INTEGER PRIMARY KEY, which SQLite makes the rowid, so the rowIds the queue
        // reports are these numbers.
        QSqlQuery(raw).exec(QStringLiteral(
            "CREATE TABLE LOG (Callsign VARCHAR(15), \"Date\" DATETIME, STime VARCHAR(4), ETime VARCHAR(4), Band DOUBLE, "
            "Mode VARCHAR(10), Pwr VARCHAR(5), ReportOut VARCHAR(8), ReportIn VARCHAR(8), Remarks VARCHAR(255), "
            "User VARCHAR(30), QSLIn VARCHAR(15), QSLOut VARCHAR(15), Prop VARCHAR(10), Code INTEGER, "
            "QSONo INTEGER PRIMARY KEY)"));
        raw.close();
    }
    // Runs outside the scope that held the connection, because Qt warns when a connection is
    // removed while a QSqlDatabase copy of it still lives.
    QSqlDatabase::removeDatabase(QStringLiteral("labelslog"));
    // The file is reopened through the program's own wrapper, which is what every test below works
    // on.
    return Database::open(path);
}

// Each QSO gets start time 0930, power 100W and empty User and QSLIn; qslOut is a QVariant so a
// null mark can be stored, as the fixture does for one row.
void addQso(Database& db, const QString& call, const QString& date, double band, const QString& mode,
            const QVariant& qslOut, const QString& remarks = QString(), const QString& report = QStringLiteral("59"))
{
    // The positional placeholders are bound in list order: call, date, band, mode, report,
    // remarks, mark.
    db.exec(QStringLiteral("INSERT INTO LOG (Callsign, \"Date\", STime, Band, Mode, Pwr, ReportOut, Remarks, User, QSLIn, "
                           "QSLOut) VALUES (?, ?, '0930', ?, ?, '100W', ?, ?, '', '', ?)"),
            {call, date, band, mode, report, remarks, qslOut});
}

} // namespace

TEST(LabelSettingsKeys, AFirstOpeningShowsTheDefaults)
{
    test::TempProgramFolder home;
    ASSERT_TRUE(home.seed());
    // The store is reset before reading, so no value from an earlier test is read.
    settingsStore().reset();
    // The predicate decides whether a stored font name is taken; refusing every name leaves each
    // font at its default.
    const LabelSettings s = readLabelSettings([](const QString&) { return false; });
    for (const LabelFont& f : s.fonts) {
        EXPECT_EQ(f.name, QStringLiteral("MS Sans Serif"));
        EXPECT_EQ(f.size, QStringLiteral("8"));
        EXPECT_EQ(f.colour, -2147483640);
    }
    EXPECT_EQ(s.sheetHeight, QStringLiteral("297"));
    EXPECT_EQ(s.sheetWidth, QStringLiteral("210"));
    EXPECT_EQ(s.labelsDown, QStringLiteral("6"));
    EXPECT_EQ(s.labelsAcross, QStringLiteral("2"));
    EXPECT_EQ(s.labelWidth, QStringLiteral("90"));
    EXPECT_EQ(s.labelHeight, QStringLiteral("45"));
    // Low and high bounds pair by index into six ranges, for example 144 to 150 for the third.
    EXPECT_EQ(s.freqLow, (std::array<QString, 6>{"1", "50", "144", "430", "1200", "1301"}));
    EXPECT_EQ(s.freqHigh, (std::array<QString, 6>{"30", "60", "150", "450", "1300", "9000"}));
    EXPECT_TRUE(s.buro);
    EXPECT_TRUE(s.direct);
    EXPECT_TRUE(s.checkAllFreq);
    EXPECT_TRUE(s.roverAdd);
    EXPECT_EQ(s.sortField, QStringLiteral("DATE"));
    EXPECT_EQ(s.sortDirection, QStringLiteral("ASC"));
    EXPECT_EQ(s.designs[0].lines[7].text, QStringLiteral("Rig FTXXX, @PWRw,  Antenna: Dipole"));
    EXPECT_EQ(s.designs[3].lines[8].text, QStringLiteral("Please QSL L4"));
    EXPECT_EQ(s.designs[4].lines[9].text, QStringLiteral("73 MYNAME"));
    EXPECT_EQ(s.designs[6].fields.size(), 7u);
    EXPECT_EQ(s.designs[6].fields[6].text, QStringLiteral("SWLCALL"));
    EXPECT_EQ(s.designs[7].fields.size(), 26u);
    // Positions are in twips: 1260 across and 1080 down.
    EXPECT_EQ(s.designs[7].fields[7].left, 1260);   // row 2, time column
    EXPECT_EQ(s.designs[7].fields[7].top, 1080);
}

TEST(LabelSettingsKeys, EveryKeyIsReadInBothSpellingsWithItsRule)
{
    test::TempProgramFolder home;
    ASSERT_TRUE(home.seed());
    struct Case {
        const char* key;
        const char* value;
        std::function<bool(const LabelSettings&)> holds;
    } const cases[] = {
        {"PseTnxOption", "-1", [](const LabelSettings& s) { return !s.pseTnx; }},   // equals 1 only
        {"PseTnxOption", "1", [](const LabelSettings& s) { return s.pseTnx; }},
        {"labelsBuro", "-1", [](const LabelSettings& s) { return s.buro; }},        // anything not 0 ticks
        {"labelsBuro", "0", [](const LabelSettings& s) { return !s.buro; }},
        {"labelsBuro", "", [](const LabelSettings& s) { return s.buro; }},          // empty: default
        {"CheckALLFREQ", "0", [](const LabelSettings& s) { return !s.checkAllFreq; }},
        {"Rover_add", "0", [](const LabelSettings& s) { return !s.roverAdd; }},
        {"QSL_Fontsize1", "12", [](const LabelSettings& s) { return s.fonts[0].size == QLatin1String("12"); }},
        {"QSL_Fontname2", "Arial", [](const LabelSettings& s) { return s.fonts[1].name == QLatin1String("MS Sans Serif"); }},
        {"QSL_Fontname3", "DejaVu Sans", [](const LabelSettings& s) { return s.fonts[2].name == QLatin1String("DejaVu Sans"); }},
        {"QSL3_L_Band", "0", [](const LabelSettings& s) { return s.freqLow[2] == QLatin1String("144"); }},
        {"QSL3_H_Band", "148", [](const LabelSettings& s) { return s.freqHigh[2] == QLatin1String("148"); }},
        {"Convertdbw", "2", [](const LabelSettings& s) { return !s.convertDbw; }},
        {"PrintLogDateformat", "1", [](const LabelSettings& s) { return s.logDateFormat; }},
        {"SheetSize", "Custom", [](const LabelSettings& s) { return s.sheetSize == QLatin1String("Custom"); }},
        {"QSLSort", "CODE", [](const LabelSettings& s) { return labelSortExpression(s.sortField) == QLatin1String("Code, Callsign"); }},
    };
    // The store is reset for each case, so only the one key differs from the defaults. The cases
    // show the rules: PseTnxOption counts only as 1, labelsBuro as anything but 0 with empty
    // meaning the default, a low band bound of 0 keeps 144, and Convertdbw 2 reads as off.
    for (const Case& c : cases) {
        settingsStore().reset();
        // The value comes first, then the key, then the section.
        SetINIValue(QString::fromLatin1(c.value), QString::fromLatin1(c.key), QStringLiteral("QSLLABELS"));
        // Only DejaVu Sans passes the font check, so Arial for font two is refused and font three
        // takes DejaVu Sans.
        const LabelSettings s = readLabelSettings([](const QString& n) { return n == QLatin1String("DejaVu Sans"); });
        EXPECT_TRUE(c.holds(s)) << c.key << "=" << c.value;
    }
}

TEST(LabelSettingsKeys, WhatIsSavedComesBackAndClearedTextsKeepTheirDefault)
{
    test::TempProgramFolder home;
    ASSERT_TRUE(home.seed());
    settingsStore().reset();
    LabelSettings s = readLabelSettings({});
    // Text, left and top in twips: Time at 2700 across and 600 down.
    s.designs[1].lines[3] = {QStringLiteral("Time"), 2700, 600};
    s.designs[7].fields[25].left = 3100.5;
    s.designs[0].lines[1].text.clear();
    // A cleared sheet width is written as 0, while a cleared label width is written empty and
    // reads back as its default 90.
    s.sheetWidth.clear();
    s.labelWidth.clear();
    s.buro = false;
    s.fonts[3].colour = 255;
    writeLabelSettings(s);
    // Stored keys count designs from one: designs[1] goes to section QSLLABEL_2 as QSL2_Text3, and
    // designs[7] field 25 goes to QSLLABEL_8 as QSLData8_Left25.
    EXPECT_EQ(GetINIValue(QStringLiteral("QSL2_Text3"), QStringLiteral("QSLLABEL_2")), QStringLiteral("Time"));
    // A fractional twip position is written as it stands, 3100.5, not rounded.
    EXPECT_EQ(GetINIValue(QStringLiteral("QSLData8_Left25"), QStringLiteral("QSLLABEL_8")), QStringLiteral("3100.5"));
    EXPECT_EQ(GetINIValue(QStringLiteral("SheetWidth"), QStringLiteral("QSLLABELS")), QStringLiteral("0"));
    EXPECT_EQ(GetINIValue(QStringLiteral("LabelWidth"), QStringLiteral("QSLLABELS")), QString());
    EXPECT_EQ(GetINIValue(QStringLiteral("labelsBuro"), QStringLiteral("QSLLABELS")), QStringLiteral("0"));
    const LabelSettings back = readLabelSettings({});
    EXPECT_EQ(back.designs[1].lines[3].text, QStringLiteral("Time"));
    EXPECT_EQ(back.designs[1].lines[3].left, 2700);
    EXPECT_EQ(back.designs[7].fields[25].left, 3100.5);
    EXPECT_EQ(back.designs[0].lines[1].text, QStringLiteral("Confirming QSO"));   // empty stored text ignored
    EXPECT_EQ(back.labelWidth, QStringLiteral("90"));
    EXPECT_FALSE(back.buro);
    EXPECT_EQ(back.fonts[3].colour, 255);
}

TEST(LabelSheetLayout, ThePreviewIsOneThirdOfThePaperInWholeTwips)
{
    // All eight sheet values are strings, as they are stored in the settings.
    const auto g = readSheetGeometry("297", "210", "8", "3", "35", "63", "4", "9");
    ASSERT_TRUE(g);
    // Preview sizes are a third of the paper in twips: 35 mm is 1984.5 twips at 56.7 per mm, and a
    // third of that is 661.5.
    const SheetLayout l = layOutSheet(*g);
    EXPECT_EQ(l.marginCol, 170);
    EXPECT_EQ(l.colWidth, 1196);
    EXPECT_EQ(l.marginRow, 76);
    EXPECT_EQ(l.rowHeight, 662);   // 661.5 to the even neighbour
    EXPECT_EQ(l.caption, QStringLiteral("Sh H: 297mm  W: 210mm"));
    // The expected origin is the preview offsets multiplied by three.
    EXPECT_EQ(l.labelOrigin(2, 3), QPointF(3 * (170 + 2 * 1196), 3 * (76 + 662)));
    // A non-number, a zero, an empty value or a non-number in another place each give no geometry
    // at all.
    for (const auto& bad : {std::array<const char*, 8>{"abc", "210", "8", "3", "35", "63", "4", "9"},
                            std::array<const char*, 8>{"0", "210", "8", "3", "35", "63", "4", "9"},
                            std::array<const char*, 8>{"297", "", "8", "3", "35", "63", "4", "9"},
                            std::array<const char*, 8>{"297", "210", "abc", "3", "35", "63", "4", "9"}})
        EXPECT_FALSE(readSheetGeometry(bad[0], bad[1], bad[2], bad[3], bad[4], bad[5], bad[6], bad[7])) << bad[0];
    // The second preset is 214 wide.
    EXPECT_EQ(sheetPresets()[1].width, 214);   // Letter as the window has it
}

TEST(LabelSheetLayout, ThePreviewCountsTheLabelsFromTheStartCell)
{
    const SheetLayout l = layOutSheet(*readSheetGeometry("297", "210", "8", "3", "35", "63", "4", "9"));
    QStringList thirty;
    for (int i = 0; i < 30; ++i)
        thirty << QStringLiteral("G%1ABC").arg(i);
    // The sheet has 8 × 3 = 24 cells. Starting at row 3, column 2 skips (3 − 1) × 3 + (2 − 1) = 7
    // of them, leaving 17 for the 30 labels.
    const SheetPreview p = fillPreview(thirty, l, 3, 2, LabelMode::Single, 30);
    EXPECT_EQ(p.labelsOnSheet, 17);
    EXPECT_EQ(p.caption, QStringLiteral("Print 17 from total of 30 labels"));
    EXPECT_EQ(p.cell(3, 1, 3), QString());
    EXPECT_EQ(p.cell(3, 2, 3), QStringLiteral("G0ABC"));
    // Mixed: a callsign's QSOs share a cell, four at most.
    const QStringList six{"K1ABC", "K1ABC", "K1ABC", "K1ABC", "K1ABC", "K1ABC", "DL1XX"};
    // Seven records make three labels: four K1ABC, the other two K1ABC, then DL1XX.
    const SheetPreview m = fillPreview(six, l, 1, 1, LabelMode::Mixed, 7);
    EXPECT_EQ(m.cell(1, 1, 3), QStringLiteral("K1ABC\nK1ABC\nK1ABC\nK1ABC"));
    EXPECT_EQ(m.cell(1, 2, 3), QStringLiteral("K1ABC\nK1ABC"));
    EXPECT_EQ(m.cell(1, 3, 3), QStringLiteral("DL1XX"));
    EXPECT_EQ(m.labelsOnSheet, 3);
    // An empty list with a total of zero gives the finished caption instead of a count.
    EXPECT_EQ(fillPreview({}, l, 1, 1, LabelMode::Single, 0).caption, QStringLiteral("ALL LABELS PRINTED"));
}

TEST(LabelSheetLayout, TheDesignIsChosenByTheFrequencyRanges)
{
    const std::array<QString, 6> lo{"1", "50", "144", "430", "1200", "1301"};
    const std::array<QString, 6> hi{"30", "60", "150", "450", "1300", "9000"};
    struct Case {
        double mhz;
        int design;
    } const cases[] = {{14.195, 1}, {50.1, 2}, {144.3, 3}, {432.2, 4}, {1296, 5}, {2320, 6}, {70, 1}, {1300.5, 1}, {0.137, 1}};
    // Each frequency takes the first design whose range holds it. 70, 1300.5 and 0.137 lie in no
    // range and get design 1.
    for (const Case& c : cases)
        EXPECT_EQ(selectLabel(c.mhz, lo, hi), c.design) << c.mhz;
    std::array<QString, 6> broken = lo;
    broken[1] = QStringLiteral("x");
    // An unreadable low bound in the second range gives design 1 for 144.3, though 144.3 lies in
    // the third range.
    EXPECT_EQ(selectLabel(144.3, broken, hi), 1);
}

namespace {

// Twelve QSOs, K0AA to K11AA, dated the 1st to the 12th, each carrying the mark at its index in
// the array.
class LabelQueueTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.seed());
        db = makeLog(home.file(QStringLiteral("labels.LOG")));
        // Only B, b, D, a listener L with a call after it, and the two other queued marks get in;
        // a bare L, BE, a dated B, E, null and empty stay out.
        const QVariant marks[] = {"B", "b", "D", "L G4XYZ/P", "L", "BE", "B 02/01/25", "E", QVariant(), "",
                                  "L 123456789012", "D"};
        int i = 0;
        for (const QVariant& m : marks) {
            // The day is padded to two digits, so the dates sort and parse as ISO dates.
            addQso(*db, QStringLiteral("K%1AA").arg(i), QStringLiteral("2026-12-%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                   14.195, QStringLiteral("SSB"), m);
            ++i;
        }
    }
    // Collects the callsign of each queued row in queue order, for comparison against a list.
    QStringList calls(const LabelQueue& q) const
    {
        QStringList out;
        for (size_t i = 0; i < q.rows.size(); ++i)
            out << q.text(i, "Callsign");
        return out;
    }
    // Declared before db, so members are destroyed in reverse order and the database closes before
    // the folder goes.
    test::TempProgramFolder home;
    DatabasePtr db;
};

} // namespace

// Buro and direct both on or both off queue all six. Buro alone drops the D marks; direct alone
// drops B and b; the listener marks stay in either way.
TEST_F(LabelQueueTest, OnlyBDAndListenerMarksAreQueued)
{
    struct Case {
        bool buro, direct;
        QStringList calls;
    } const cases[] = {
        {true, true, {"K0AA", "K1AA", "K2AA", "K3AA", "K10AA", "K11AA"}},
        {false, false, {"K0AA", "K1AA", "K2AA", "K3AA", "K10AA", "K11AA"}},
        {true, false, {"K0AA", "K1AA", "K3AA", "K10AA"}},
        {false, true, {"K2AA", "K3AA", "K10AA", "K11AA"}},
    };
    for (const Case& c : cases) {
        QueueSelection sel;
        sel.buro = c.buro;
        sel.direct = c.direct;
        // The table is named in lower case here and in upper case below, and both read the same
        // table.
        EXPECT_EQ(calls(readLabelQueue(*db, QStringLiteral("log"), sel)), c.calls) << c.buro << c.direct;
    }
    // A sort setting that is not a column never reaches the SQL.
    QueueSelection evil;
    evil.sortFields = QStringLiteral("Date; DROP TABLE LOG");
    // After the hostile sort text the table still gives six rows, so it was neither dropped nor
    // broken.
    EXPECT_EQ(readLabelQueue(*db, QStringLiteral("LOG"), evil).rows.size(), 6u);
}

TEST_F(LabelQueueTest, MarkingWritesTheSentMarks)
{
    const QDate today(2026, 12, 13);
    struct Case {
        const char* queued;
        const char* sent;
    } const cases[] = {{"B", "B 13/12/26"},  {"b", "b 13/12/26"}, {"D", "D 13/12/26"}, {"L G4XYZ/P", "LS-G4XYZ-P"},
                       {"L 123456789012", "LS-123456789"}, {"BE", "B 13/12/26"}, {"", ""}};
    // A queued mark gets today as dd/mm/yy. A listener mark becomes LS- plus the call with /
    // turned to -, cut to nine characters (123456789012 gives LS-123456789); BE becomes B; empty
    // stays empty.
    for (const Case& c : cases)
        EXPECT_EQ(labelSentMark(QString::fromLatin1(c.queued), today), QString::fromLatin1(c.sent)) << c.queued;
    // The default selection queues the same six rows as the fixture cases above.
    const LabelQueue q = readLabelQueue(*db, QStringLiteral("LOG"), {});
    std::vector<qint64> ids;
    for (const QueuedQso& r : q.rows)
        ids.push_back(r.rowId);
    // The return is the number of rows marked, one for each id.
    EXPECT_EQ(markLabelsSent(*db, QStringLiteral("LOG"), ids, today), 6);
    // Once marked, none of the rows matches a queued mark, so the queue is empty.
    EXPECT_TRUE(readLabelQueue(*db, QStringLiteral("LOG"), {}).rows.empty());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT QSLOut FROM LOG WHERE Callsign = 'K3AA'")).toString(), QStringLiteral("LS-G4XYZ-P"));
    // The null mark is not in the queue and is left null.
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT QSLOut FROM LOG WHERE Callsign = 'K8AA'")).isNull());
}

TEST_F(LabelQueueTest, TheWalksTakeSixQsosOfOneCallsignAsTheModeSays)
{
    // Six W1AW CW QSOs marked B, on November 10 to 15, join the one-QSO callsigns.
    for (int i = 0; i < 6; ++i)
        addQso(*db, QStringLiteral("W1AW"), QStringLiteral("2026-11-%1").arg(i + 10), 7.05, QStringLiteral("CW"), "B");
    QueueSelection sel;
    sel.sortFields = QStringLiteral("Callsign, Date, STime");
    const LabelQueue q = readLabelQueue(*db, QStringLiteral("LOG"), sel);
    const auto multi = readMultiCalls(*db, QStringLiteral("LOG"), sel);
    // W1AW is the only callsign listed, with a count of 6.
    ASSERT_EQ(multi.size(), 1u);
    EXPECT_EQ(multi[0].callsign, QStringLiteral("W1AW"));
    EXPECT_EQ(multi[0].count, 6);
    EXPECT_EQ(readMultiQueue(*db, QStringLiteral("LOG"), sel).rows.size(), 6u);
    const SheetLayout l = layOutSheet(*readSheetGeometry("297", "210", "8", "3", "35", "63", "4", "9"));
    // Lists the record count of each label that starts with a W1AW record, in sheet order.
    auto sizes = [&](const WalkOptions& o) {
        std::vector<size_t> out;
        for (const LabelPlacement& p : walkSheet(q, multi, l, o).labels)
            if (!p.records.empty() && q.text(p.records[0], "Callsign") == QLatin1String("W1AW"))
                out.push_back(p.records.size());
        return out;
    };
    WalkOptions o;
    o.mode = LabelMode::Mixed;
    // Mixed packs four at most: 4 and 2. With five per label it is 5 and 1. Without printing, all
    // six go to one label.
    EXPECT_EQ(sizes(o), (std::vector<size_t>{4, 2}));
    o.fiveQsoPerLabel = true;
    EXPECT_EQ(sizes(o), (std::vector<size_t>{5, 1}));
    o.printing = false;
    EXPECT_EQ(sizes(o), (std::vector<size_t>{6}));
    // The walk without printing leaves the listener card queued.
    const SheetWalk skip = walkSheet(q, multi, l, o);
    // The rowid of the listener-marked QSO K3AA.
    const qint64 listener = db->scalar(QStringLiteral("SELECT rowid FROM LOG WHERE Callsign = 'K3AA'")).toLongLong();
    EXPECT_EQ(std::count(skip.printed.begin(), skip.printed.end(), listener), 0);
    o.printing = true;
    const SheetWalk print = walkSheet(q, multi, l, o);
    EXPECT_EQ(std::count(print.printed.begin(), print.printed.end(), listener), 1);
}

TEST_F(LabelQueueTest, APrintRunPastAHundredQsosRecordsThemAll)
{
    // i / 5 gives 26 callsigns, VK0ZZ to VK25ZZ, with five QSOs each.
    for (int i = 0; i < 130; ++i)
        addQso(*db, QStringLiteral("VK%1ZZ").arg(i / 5), QStringLiteral("2026-10-01"), 14.0, QStringLiteral("CW"), "B");
    QueueSelection sel;
    sel.sortFields = QStringLiteral("Callsign");
    const LabelQueue q = readMultiQueue(*db, QStringLiteral("LOG"), sel);
    const auto multi = readMultiCalls(*db, QStringLiteral("LOG"), sel);
    // A 10 × 4 sheet: 40 cells, while at five per label the 130 QSOs need 26 labels.
    const SheetLayout l = layOutSheet(*readSheetGeometry("297", "210", "10", "4", "25", "50", "4", "4"));
    WalkOptions o;
    o.mode = LabelMode::Multi;
    o.fiveQsoPerLabel = true;
    // Every one of the 130 rowids is listed as printed.
    EXPECT_EQ(walkSheet(q, multi, l, o).printed.size(), 130u);
}

TEST(LabelComposition, HeadersWordsAndFieldsAsTheDesignsSay)
{
    LabelSettings s;
    LabelQueue q;
    // Rows hold values in this column order, after the rowId.
    q.fields = QStringList{"Callsign", "Date", "STime", "Band", "Mode", "Pwr", "ReportOut", "Remarks", "User", "QSLIn", "QSLOut"};
    q.rows.push_back({1, {"G0ABC", "2026-12-14", "0930", 14.195, "J3E", "100W", "59", "QSL via K1ABC", "", "V 01/01/26", "B"}});
    q.rows.push_back({2, {"G4XYZ", "2026-12-14", "1000", 0.137, "CW", "20", "", "", "", "Y", "D"}});
    q.rows.push_back({3, {"G4XYZ", "2026-12-15", "1000", 0.137, "CW", "20", "", "", "JO01", "Y", "D"}});
    LabelStation st;
    st.operatorName = QStringLiteral("Ann");
    st.locator = QStringLiteral("IO91");
    auto texts = [&](const LabelPlacement& p) {
        QStringList out;
        // Each text is flattened to text@left,top, so one contains() checks both wording and
        // place.
        for (const LabelText& t : composeLabel(p, q, s, st))
            out << t.text + QStringLiteral("@") + QString::number(t.left) + QLatin1Char(',') + QString::number(t.top);
        return out;
    };
    LabelPlacement one;
    one.design = 1;
    one.records = {0};
    // Latin zero turns 0 in the callsign into Ø.
    s.latinZero = true;
    QStringList t = texts(one);
    // The manager's header at line 0; everything below moves down 285; no station line.
    EXPECT_TRUE(t.contains(QStringLiteral("QSL Via  K1ABC@105,195"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("G\u00d8ABC@990,480")));
    // Without kHz the band shows only its whole megahertz.
    EXPECT_TRUE(t.contains(QStringLiteral("14@705,1200")));
    EXPECT_FALSE(t.join('|').contains(QStringLiteral("Rig FTXXX")));
    EXPECT_TRUE(t.contains(QStringLiteral("73 de Ann@1440,1575")));
    s.includeKHz = true;
    s.iaruModes = true;
    s.pseTnx = true;
    s.buroDirect = true;
    t = texts(one);
    EXPECT_TRUE(t.contains(QStringLiteral("14.195@705,1200")));
    // With IARU modes, J3E is shown as SSB.
    EXPECT_TRUE(t.contains(QStringLiteral("SSB@1830,1200")));
    EXPECT_TRUE(t.contains(QStringLiteral("Please QSL via Buro@90,1575")));   // LoTW is no card received
    LabelPlacement two;
    two.design = 1;
    two.records = {1};
    // With conversion on, the power 20 is turned by DBWToWatts into watts in the rig line.
    s.convertDbw = true;
    t = texts(two);
    EXPECT_TRUE(t.contains(QStringLiteral("Rig FTXXX, %1w,  Antenna: Dipole@105,1245").arg(DBWToWatts(20))))
        << t.join('|').toStdString();
    // A card received (Y) gives Thanks, and mark D gives Direct.
    EXPECT_TRUE(t.contains(QStringLiteral("Thanks QSL via Direct@90,1575")));
    two.records = {2};
    t = texts(two);
    // A value in User brings the rover header, and again no rig line.
    EXPECT_TRUE(t.contains(QStringLiteral("Position: (edit)  JO01@105,195")));   // the rover header
    EXPECT_FALSE(t.join('|').contains(QStringLiteral("Rig FTXXX")));
    LabelPlacement swl;
    swl.design = 7;
    swl.listener = QStringLiteral("ONL1234");
    swl.records = {1};
    t = texts(swl);
    // The listener call takes the design 7 header place.
    EXPECT_TRUE(t.contains(QStringLiteral("ONL1234@975,195")));
    EXPECT_TRUE(t.contains(QStringLiteral("G4XYZ@1260,1230")));
}

TEST(QslAdifExportRecords, EveryFieldAndItsMarker)
{
    // The mode table is reloaded from the seeded file, so the mode check uses a known list.
    ModeTable::instance().clear();
    ModeTable::instance().load(QStringLiteral(QV_SEED_DIR "/Data/modes.txt"));
    // Field values are looked up by column name in the map; a missing name gives an invalid
    // QVariant.
    auto record = [](QVariantMap m) {
        return buildMarkedRecord(qslPrintFieldTable(), [&](const char* n) { return m.value(QString::fromLatin1(n)); });
    };
    QVariantMap qso{{"Callsign", "G4XYZ/P"}, {"Date", "2026-12-14"}, {"STime", "0930"}, {"Band", 0.137},
                    {"Mode", "CW"},          {"ReportOut", "599"},   {"Remarks", "QSL via K1ABC"}, {"QSLIn", ""}};
    MarkedRecord r = record(qso);
    // Each field is <NAME:length>value plus a tab. The date loses its dashes, 0.137 is written
    // .137 with band 2190m, the manager comes from the remarks, and an empty QSLIn gives N.
    EXPECT_EQ(r.text, QStringLiteral("<CALL:7>G4XYZ/P\t<QSO_DATE:8>20261214\t<TIME_ON:4>0930\t<FREQ:4>.137\t<BAND:5>2190m\t"
                                     "<MODE:2>CW\t<RST_SENT:3>599\t<QSL_VIA:5>K1ABC\t<QSL_RCVD:1>N\t<EOR>\r\n"));
    EXPECT_EQ(r.errors, 0);
    qso["ReportOut"] = "";
    r = record(qso);
    // An empty report is written with length 0 and flagged ***.
    EXPECT_TRUE(r.text.contains(QStringLiteral("<RST_SENT:0> ***\t")));
    EXPECT_EQ(r.errors, 0);   // marked, not counted
    qso["STime"] = "2460";
    qso["Mode"] = "NOSUCHMODE";
    qso["Band"] = QVariant();
    r = record(qso);
    EXPECT_TRUE(r.text.contains(QStringLiteral("<TIME_ON:4>2460 ***\t"))) << r.text.toStdString();
    EXPECT_TRUE(r.text.contains(QStringLiteral("<MODE:10>NOSUCHMODE ***\t")));
    // A null band gives both FREQ and BAND empty and flagged.
    EXPECT_TRUE(r.text.contains(QStringLiteral("<FREQ:0> ***\t<BAND:0> ***\t")));
    // Four fields in error, and the QSO is not whole by the log's rule, in its words.
    EXPECT_EQ(r.errors, 5);
    EXPECT_EQ(r.ruleWords, QStringLiteral("start time \"2460\" is not a time (HHMM or HHMMSS)"));
    EXPECT_EQ(qslAdifFileName(QStringLiteral("G4XYZ/P")), QStringLiteral("G4XYZ-P_QSL_ADIF.ADI"));
    // Dots become underscores and / becomes -, so the name holds no path parts.
    EXPECT_EQ(qslAdifFileName(QStringLiteral("../x")), QStringLiteral("__-x_QSL_ADIF.ADI"));
    // FREQ is the stored single-precision value whole, as the log reads it back.
    const struct {
        double stored;
        const char* written;
    } freqs[] = {
        {14.195, "14.195"},          {double(float(144.37175)), "144.37175"}, {double(float(7.01025)), "7.01025"},
        {14.0, "14.000"},            {double(float(0.1375)), ".1375"},        {double(float(0.475)), ".475"},
        {double(float(10368.1)), "10368.100"},
    };
    // Values pass through float as the log stores them. At least three decimals are written, more
    // when the value needs them, and the zero before the point is dropped below 1.
    for (const auto& f : freqs)
        EXPECT_EQ(adifFrequency(f.stored), QLatin1String(f.written)) << f.written;
}

TEST_F(LabelQueueTest, TheExportSetsRecordsWithErrorsAsideAndWritesTheRest)
{
    ModeTable::instance().clear();
    ModeTable::instance().load(QStringLiteral(QV_SEED_DIR "/Data/modes.txt"));
    // A seventh queued QSO with a mode not in the table.
    addQso(*db, QStringLiteral("ZZ9ZZ"), QStringLiteral("2026-12-20"), 14.0, QStringLiteral("NOSUCHMODE"), "B");
    const LabelQueue q = readLabelQueue(*db, QStringLiteral("LOG"), {});
    QslExportHeader h;
    h.stationCallsign = QStringLiteral("G4ABC/P");
    h.shortVersion = QStringLiteral("1.0");
    h.fullVersion = QStringLiteral("1.0.3");
    h.logTable = QStringLiteral("LOG");
    h.today = QDate(2026, 12, 14);
    const QslExportOutcome out = writeQslAdif(q, h);
    ASSERT_TRUE(out.written) << out.error.toStdString();
    // The station callsign, with / turned to -, names the file in the Output folder.
    EXPECT_TRUE(out.file.endsWith(QStringLiteral("/Output/G4ABC-P_QSL_ADIF.ADI")));
    // Six records go to the main file and the one with errors goes to the error file.
    EXPECT_EQ(out.records, 6);
    EXPECT_EQ(out.errors, 1);
    QFile f(out.file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The header opens with CRLF and carries the short version.
    EXPECT_TRUE(text.startsWith("\r\n<PROGRAMID:8>QUORVANE\r\n<PROGRAMVERSION:3>1.0\r\n"));
    EXPECT_EQ(text.count("<EOR>"), 6);
    QFile e(out.errorFile);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    EXPECT_TRUE(e.readAll().contains("<MODE:10>NOSUCHMODE ***"));
}

TEST_F(LabelQueueTest, AnOutputFolderThatCannotBeWrittenIsToldAndNothingIsHalfWritten)
{
    // A file where the Output folder should be: nothing can be written there,
    // whoever runs the program.
    QFile::remove(home.file(QStringLiteral("Output")));
    // Clears whatever is at the Output path, file or folder, before putting a file there.
    QDir(home.file(QStringLiteral("Output"))).removeRecursively();
    {
        // A plain file in place of the folder, so nothing can be made or written inside it.
        QFile blocker(home.file(QStringLiteral("Output")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const LabelQueue q = readLabelQueue(*db, QStringLiteral("LOG"), {});
    QslExportHeader h;
    h.stationCallsign = QStringLiteral("G4ABC");
    const QslExportOutcome out = writeQslAdif(q, h);
    EXPECT_FALSE(out.written);
    EXPECT_FALSE(out.error.isEmpty());
    // With nothing exported, no QSO is left to be marked sent.
    EXPECT_TRUE(out.exported.empty());   // nothing to mark
    // A portrait A4 job, size in millimetres.
    PrintTarget job(QStringLiteral("QSL Labels"), {QSizeF(210, 297), QPageLayout::Portrait, true});
    // Only when the job writes to a PDF file does it check that starting the job also fails and
    // reports why.
    if (job.toPdf()) {
        EXPECT_FALSE(job.begin(nullptr, false));
        EXPECT_FALSE(job.error().isEmpty());
    }
}

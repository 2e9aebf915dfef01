// The Cabrillo and the custom ADIF export as an operator uses them: the real
// frame, a log filled by the ADIF import, the Export, LOG entries, contests and
// boxes picked with keys and mouse, and the files in Output against golden copies.
#include "ExchangeProgram.h"
#include "support/program/Hands.h"

#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "exchange/AdifExportForm.h"
#include "exchange/cabrillo/CabrilloExportForm.h"
#include "mainwindow/SearchForm.h"
#include "mainwindow/SearchPage.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>

using namespace qv;

namespace {

class ExportsEndToEnd : public test::ExchangeProgram {
protected:
    // The contest QSOs go into the log through File, Import.
    void importContestLog() { importFixture(QStringLiteral("contest.adi"), 6); }

    // The search page filled by an SQL text typed into the query builder.
    void search(const QString& sql)
    {
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch0"));
        auto* builder = frame->findChild<SearchForm*>(QStringLiteral("SearchForm"));
        ASSERT_NE(builder, nullptr);
        ASSERT_NO_FATAL_FAILURE(test::retype(builder->findChild<QPlainTextEdit*>(QStringLiteral("SQLText")), sql));
        QTest::mouseClick(builder->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    }
    // A row of the search page made current by a click.
    void clickSearchRow(int row)
    {
        QTableView* grid = frame->searchPage()->SearchGrid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
        ASSERT_EQ(grid->currentIndex().row(), row);
    }
    QWidget* openFromMenu(const char* entry, const char* caption, const char* window)
    {
        QAction* a = frame->menuEntry(QLatin1String(entry));
        EXPECT_TRUE(a && a->isEnabled()) << entry;
        if (!a)
            return nullptr;
        EXPECT_EQ(a->text(), QLatin1String(caption));
        chooseMenu(entry);
        return frame->findChild<QWidget*>(QLatin1String(window));
    }

    CabrilloExportForm* openCabrillo()
    {
        QAction* entry = frame->menuEntry(QStringLiteral("mnuCabrilloexport"));
        EXPECT_TRUE(entry && entry->isEnabled());
        EXPECT_EQ(entry->text(), QStringLiteral("&Cabrillo"));
        chooseMenu("mnuCabrilloexport");
        return frame->findChild<CabrilloExportForm*>(QStringLiteral("frmCabrilloExport"));
    }

    // A toolbar button as the operator clicks it.
    static void press(CabrilloExportForm* form, int button)
    {
        auto* bar = form->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QAction* a = form->findChild<QAction*>(QStringLiteral("Toolbar1_Button%1").arg(button));
        ASSERT_TRUE(bar && a);
        ASSERT_TRUE(a->isEnabled()) << button;
        QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
    }
    // What the window says it found or the last export did (its line under
    // the toolbar), empty while it says nothing; the title stays the same.
    static QString outcome(CabrilloExportForm* form)
    {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("CABRILLO EXPORT"));
        auto* done = form->findChild<QLabel*>(QStringLiteral("lblDone"));
        return done && done->isVisibleTo(form) ? done->text() : QString();
    }
    static bool enabled(CabrilloExportForm* form, int button)
    {
        return form->findChild<QAction*>(QStringLiteral("Toolbar1_Button%1").arg(button))->isEnabled();
    }
    // Picks a contest in the list with the mouse.
    static void pick(CabrilloExportForm* form, const QString& contest)
    {
        auto* combo = form->findChild<QComboBox*>(QStringLiteral("Combo1"));
        ASSERT_NO_FATAL_FAILURE(test::pickFromList(combo, contest));
        ASSERT_EQ(combo->currentText(), contest);
    }
    static void type(CabrilloExportForm* form, const char* box, const QString& text)
    {
        ASSERT_NO_FATAL_FAILURE(test::retype(form->findChild<QLineEdit*>(QLatin1String(box)), text));
    }

};

using test::expectGolden;

// A Cabrillo file against its golden copy in data/cabrillo.
void expectCabrillo(const QByteArray& written, const QString& golden)
{
    expectGolden(written, QStringLiteral("cabrillo/") + golden, {"CREATED-BY: QUORVANE v"});
}

TEST_F(ExportsEndToEnd, EveryLayoutWritesItsFile)
{
    importContestLog();
    CabrilloExportForm* form = openCabrillo();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(outcome(form), QString());
    auto* combo = form->findChild<QComboBox*>(QStringLiteral("Combo1"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Select Contest"));
    EXPECT_EQ(combo->count(), 37);
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("txtCallsign"))->text(), QStringLiteral("G4ABC"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblContestName"))->text(), QString());
    EXPECT_TRUE(enabled(form, 4));
    EXPECT_FALSE(enabled(form, 3));

    // Straight away: the standard header and standard lines, named "-Cabrillo".
    press(form, 4);
    const QString done = QStringLiteral("DONE - File:  ") + folder.file(QStringLiteral("Output/"));
    EXPECT_EQ(outcome(form), done + QStringLiteral("G4ABC-Cabrillo.cbr"));
    expectCabrillo(folder.read(QStringLiteral("Output/G4ABC-Cabrillo.cbr")), QStringLiteral("G4ABC-Cabrillo.cbr"));

    // One contest of each layout; the station details as the contest asks.
    press(form, 5);
    const struct {
        const char* contest;
        const char* base;
        const char* fixed;
        const char* file;
    } contests[] = {
        {"OCEANIA-DX-CW", "", "", "G4ABC-OCEANIA-DX-CW.cbr"},
        {"IARU", "27", "", "G4ABC-IARU.cbr"},
        {"ARRL-10", "", "", "G4ABC-ARRL-10.cbr"},
        {"ARRL/CQ", "", "", "G4ABC-ARRL-CQ.cbr"},
        {"CQ-WW-CW", "", "14", "G4ABC-CQ-WW-CW.cbr"},
        {"CQ-WPX-RTTY", "", "", "G4ABC-CQ-WPX-RTTY.cbr"},
        {"NRRL_FYLKESTEST", "", "", "G4ABC-NRRL_FYLKESTEST.cbr"},
        {"CQ-VHF", "IO91VL", "", "G4ABC-CQ-VHF.cbr"},
        {"TMC-RTTY", "IO91VL", "", "G4ABC-TMC-RTTY.cbr"},
        {"NEQP", "MIDMA", "", "G4ABC-NEQP.cbr"},
        {"MI-QSO-PARTY", "DX", "", "G4ABC-MI-QSO-PARTY.cbr"},
        {"BARTG-RTTY", "", "", "G4ABC-BARTG-RTTY.cbr"},
        {"WW-DIGI-DX", "io91vl", "", "G4ABC-WW-DIGI-DX.cbr"},
        {"RSGB-AFS-CW", "", "", "G4ABC-RSGB-AFS-CW.cbr"},
        {"RSGB-IOTA", "IOTA EU-005", "", "G4ABC-RSGB-IOTA.cbr"},
        {"RSGB-21/28-SSB", "GW", "", "G4ABC-RSGB-21-28-SSB.cbr"},
        {"RSGB-LOW-POWER", "10W", "", "G4ABC-RSGB-LOW-POWER.cbr"},
        {"RSGB-CLUB-CALLS", "", "", "G4ABC-RSGB-CLUB-CALLS.cbr"},
        {"NOT SPECIFIC", "", "", "G4ABC-NOT_SPECIFIC.cbr"},
    };
    for (const auto& c : contests) {
        pick(form, QLatin1String(c.contest));
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblContestName"))->text(), QLatin1String(c.contest));
        EXPECT_FALSE(enabled(form, 3)) << c.contest;
        type(form, "txtBaseInfo", QLatin1String(c.base));
        type(form, "txtExchangeFixed", QLatin1String(c.fixed));
        press(form, 4);
        EXPECT_EQ(outcome(form), done + QLatin1String(c.file)) << c.contest;
        expectCabrillo(folder.read(QStringLiteral("Output/") + QLatin1String(c.file)), QLatin1String(c.file));
    }
    // Exporting the same contest again writes the same file.
    const QByteArray first = folder.read(QStringLiteral("Output/G4ABC-NOT_SPECIFIC.cbr"));
    press(form, 4);
    EXPECT_EQ(folder.read(QStringLiteral("Output/G4ABC-NOT_SPECIFIC.cbr")), first);

    // The VHF DX report: no header lines, no end line, and the lines on the clipboard.
    pick(form, QStringLiteral("VHF_DX_REPORT"));
    type(form, "txtBaseInfo", QString());
    press(form, 4);
    const QByteArray report = folder.read(QStringLiteral("Output/G4ABC-VHF_DX_REPORT.cbr"));
    expectCabrillo(report, QStringLiteral("G4ABC-VHF_DX_REPORT.cbr"));
    EXPECT_EQ(QApplication::clipboard()->text().toLatin1(), report.mid(2));
    EXPECT_TRUE(form->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->isVisible());

    // Back to no contest: only the button without the header, and its file has no header.
    pick(form, QStringLiteral("Select Contest"));
    EXPECT_TRUE(enabled(form, 3));
    EXPECT_FALSE(enabled(form, 4));
    press(form, 3);
    const QByteArray bare = folder.read(QStringLiteral("Output/G4ABC-Cabrillo.cbr"));
    EXPECT_TRUE(bare.startsWith("QSO: ")) << bare.left(40).toStdString();
    EXPECT_TRUE(bare.endsWith("END-OF-LOG:\r\n"));

    // A portable contest callsign names the file with "-" for "/" and fills the header.
    pick(form, QStringLiteral("IARU"));
    type(form, "txtCallsign", QStringLiteral("G3ABC/P"));
    press(form, 4);
    const QByteArray portable = folder.read(QStringLiteral("Output/G3ABC-P-IARU.cbr"));
    EXPECT_TRUE(portable.contains("\r\nCALLSIGN: G3ABC/P\r\n"));
    EXPECT_TRUE(portable.contains("QSO:  7025 CW 2024-03-09 0932 G3ABC/P       599    DL1AB         599 JO"));
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("Output/G3ABC"))).exists());

    // Clearing the callsign box refills it from the station callsign at once.
    type(form, "txtCallsign", QString());
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("txtCallsign"))->text(), QStringLiteral("G4ABC"));
    EXPECT_TRUE(form->findChild<QPlainTextEdit*>(QStringLiteral("txtCabrilloHeader"))
                    ->toPlainText()
                    .contains(QStringLiteral("CALLSIGN: G4ABC\n")));
}

TEST_F(ExportsEndToEnd, BadInputGetsAClearMessage)
{
    // An empty log: the caption says so, and an export claims nothing.
    CabrilloExportForm* form = openCabrillo();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(outcome(form), QStringLiteral("ERROR - NO RECORDS"));
    press(form, 4);
    EXPECT_EQ(outcome(form), QStringLiteral("NOTHING TO DO"));
    const QByteArray headerOnly = folder.read(QStringLiteral("Output/G4ABC-Cabrillo.cbr"));
    EXPECT_TRUE(headerOnly.startsWith("START-OF-LOG: 2.0\r\nCONTEST: Standard\r\nCALLSIGN: G4ABC\r\n"));
    EXPECT_FALSE(headerOnly.contains("QSO:"));
    EXPECT_FALSE(headerOnly.contains("END-OF-LOG:"));
    form->parentWidget()->close();
    QApplication::processEvents();

    // No Output folder: the error names its number and the file.
    importContestLog();
    form = openCabrillo();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(outcome(form), QString());
    ASSERT_TRUE(QDir(folder.file(QStringLiteral("Output"))).removeRecursively());
    press(form, 4);
    EXPECT_TRUE(outcome(form).startsWith(QStringLiteral("NOTHING TO DO - ERROR 76 ") +
                                         folder.file(QStringLiteral("Output/G4ABC-Cabrillo.cbr")) +
                                         QStringLiteral(" - NOT WRITTEN: ")))
        << outcome(form).toStdString();
    EXPECT_TRUE(enabled(form, 2));
    EXPECT_TRUE(enabled(form, 4));
    form->parentWidget()->close();
    QApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("Output"))));

    // No contest database: the message, an empty list, and standard lines still.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Data/Contest.MDB"))));
    form = openCabrillo();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_TRUE(prompter->shown()[0].text.startsWith(QStringLiteral("Error: 3024 ")));
    EXPECT_TRUE(prompter->shown()[0].text.endsWith(QStringLiteral("\r\nContest.MDB in data folder missing or corrupt")));
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("Combo1"))->count(), 1);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblContestName"))->text(), QStringLiteral("Standard"));
    press(form, 4);
    const QByteArray plain = folder.read(QStringLiteral("Output/G4ABC-Standard.cbr"));
    EXPECT_TRUE(plain.startsWith("\r\nQSO:  7025 CW 2024-03-09 0932 G4ABC ")) << plain.left(60).toStdString();
}

// The QSO lines of the written file, one band and mode each: kHz on the HF
// bands, whole MHz from 6 m to 70 cm (four wide, also in a seven-wide
// column), nothing above; CW and phone by name, every other mode "RY".
TEST_F(ExportsEndToEnd, BandsAndModesInTheQsoLines)
{
    importFixture(QStringLiteral("cabrillo_bands.adi"), 11);
    CabrilloExportForm* form = openCabrillo();
    ASSERT_NE(form, nullptr);
    const auto qsoLines = [&](const QString& file) {
        QStringList lines;
        for (const QString& line : QString::fromLatin1(folder.read(QStringLiteral("Output/") + file)).split(QStringLiteral("\r\n")))
            if (line.startsWith(QStringLiteral("QSO:")))
                lines << line;
        return lines;
    };
    const struct {
        const char* call;
        const char* standard; // the standard line up to the own callsign
        const char* vhf;      // the CQ-VHF line up to the own callsign
    } cases[] = {
        {"DL1AB", "QSO:  7045 CW ", "QSO:  7045  CW "},   // 7.045 MHz, CW
        {"G3XYZ", "QSO: 14250 PH ", "QSO: 14250  PH "},   // 14.250, SSB
        {"K1ABC", "QSO:  3585 RY ", "QSO:  3585  RY "},   // 3.585, RTTY
        {"JA1XX", "QSO: 14074 RY ", "QSO: 14074  RY "},   // 14.074, FT8
        {"OK1AA", "QSO: 14070 RY ", "QSO: 14070  RY "},   // 14.070, PSK31
        {"EA3AB", "QSO:  50 RY ", "QSO:  50 RY "},        // 50.313, FT8
        {"SM5AB", "QSO: 144 PH ", "QSO: 144 PH "},        // 144.3177, SSB
        {"G4FMX", "QSO: 146 PH ", "QSO: 146 PH "},        // 145.5014, FM: the nearest whole MHz
        {"PA3AB", "QSO: 432 CW ", "QSO: 432 CW "},        // 432.2, CW
        {"F6ABC", "QSO:       CW ", "QSO:        CW "},   // 1296.2: no frequency
        {"ON4AB", "QSO:       PH ", "QSO:        PH "},   // 10368.1: no frequency
    };

    press(form, 4);
    const QStringList standard = qsoLines(QStringLiteral("G4ABC-Cabrillo.cbr"));
    pick(form, QStringLiteral("CQ-VHF"));
    press(form, 4);
    const QStringList vhf = qsoLines(QStringLiteral("G4ABC-CQ-VHF.cbr"));
    ASSERT_EQ(standard.size(), std::size(cases)) << standard.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(vhf.size(), std::size(cases)) << vhf.join(QLatin1Char('\n')).toStdString();
    for (const auto& c : cases) {
        const auto lineOf = [&](const QStringList& lines) {
            for (const QString& line : lines)
                if (line.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(QLatin1String(c.call)))
                    return line;
            return QString();
        };
        const QString s = lineOf(standard);
        const QString v = lineOf(vhf);
        EXPECT_EQ(s.left(s.indexOf(QStringLiteral("2024-12-07"))), QLatin1String(c.standard)) << c.call;
        EXPECT_EQ(v.left(v.indexOf(QStringLiteral("2024-12-07"))), QLatin1String(c.vhf)) << c.call;
        EXPECT_TRUE(s.mid(s.indexOf(QStringLiteral("2024-12-07"))).startsWith(QStringLiteral("2024-12-07 08")))
            << s.toStdString();
    }
}

TEST_F(ExportsEndToEnd, CustomAdifFromItsMenuEntry)
{
    importContestLog();
    QAction* entry = frame->menuEntry(QStringLiteral("mnuExportADIFCustom"));
    ASSERT_TRUE(entry && entry->isEnabled());
    EXPECT_EQ(entry->text(), QStringLiteral("ADIF - Custom"));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuExportADIFCustom"));
    auto* form = frame->findChild<QWidget*>(QStringLiteral("frmExportCustomADIF"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Export LOG AS Custom ADIF"));
    auto label = [&form](const char* name) { return form->findChild<QLabel*>(QLatin1String(name))->text(); };
    EXPECT_EQ(label("Label3"), QStringLiteral("Records in this Log:  6"));
    auto box = [&form](const QString& name) { return form->findChild<QWidget*>(name); };
    EXPECT_EQ(label("lblExport"), QStringLiteral("EXPORT 6"));
    auto* header = form->findChild<QPlainTextEdit*>(QStringLiteral("txtheader_0"));
    EXPECT_TRUE(header->toPlainText().contains(QStringLiteral("QSO RECORDS: 6\nCALL \tG4ABC")));

    // The operator composes the file.
    // A box is ticked by a click on its square.
    auto tick = [&box](const QString& name) {
        QWidget* w = box(name);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
    };
    for (int i : {4, 15, 9, 8, 11, 10, 12, 2, 1, 7, 3})
        tick(QStringLiteral("chkInclude_%1").arg(i));
    auto typeInto = [&box](const QString& name, const QString& text) { test::retype(box(name), text); };
    typeInto(QStringLiteral("cmbADIFTag_0"), QStringLiteral("CONTEST_ID"));
    typeInto(QStringLiteral("txtFixedData_0"), QStringLiteral("RSGB-IOTA"));
    typeInto(QStringLiteral("cmbADIFTag_1"), QStringLiteral("MY_SIG")); // no data: not written
    typeInto(QStringLiteral("cmbADIFDynamicTag_0"), QStringLiteral("NOTES"));
    typeInto(QStringLiteral("txtPos_0"), QStringLiteral("0"));

    // "Header" brings the header frame over the fixed tags.
    tick(QStringLiteral("chkInclude_0"));
    EXPECT_TRUE(box(QStringLiteral("fraHeader"))->isVisible());
    EXPECT_FALSE(box(QStringLiteral("fraFixed"))->isVisible());
    QTest::mouseClick(box(QStringLiteral("cmdADD")), Qt::LeftButton);
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].text, QStringLiteral("ADIF Tag Not Selected"));
    typeInto(QStringLiteral("cmbCustomHeader_0"), QStringLiteral("OPERATOR"));
    prompter->answerInput(QStringLiteral("G4ABC"));
    QTest::mouseClick(box(QStringLiteral("cmdADD")), Qt::LeftButton);
    EXPECT_EQ(form->findChild<QPlainTextEdit*>(QStringLiteral("txtheader_1"))->toPlainText(),
              QStringLiteral("\n<OPERATOR:5>G4ABC"));

    QTest::mouseClick(box(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(label("DoneLabel"), QStringLiteral("DONE !"));
    EXPECT_EQ(label("lblExport"), QStringLiteral("Exported:  6  and skipped 0 Records"));
    expectGolden(folder.read(QStringLiteral("Output/CustomADIF.ADI")), QStringLiteral("custom.adi"),
                 {"Exported custom ADIF on ", "<PROGRAMVERSION:", "Quorvane "});

    // Closing keeps the composition for the next time.
    QTest::mouseClick(box(QStringLiteral("Command1")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(GetINIValue(QStringLiteral("Include_4"), QStringLiteral("CUSTOM_EXPORT")), QStringLiteral("1"));
    EXPECT_EQ(GetINIValue(QStringLiteral("Fixed_Tag_0"), QStringLiteral("CUSTOM_EXPORT")), QStringLiteral("CONTEST_ID"));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuExportADIFCustom"));
    form = frame->findChild<QWidget*>(QStringLiteral("frmExportCustomADIF"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->findChild<QCheckBox*>(QStringLiteral("chkInclude_4"))->isChecked());
    EXPECT_FALSE(form->findChild<QCheckBox*>(QStringLiteral("chkInclude_5"))->isChecked());
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("cmbADIFDynamicTag_0"))->currentText(), QStringLiteral("NOTES"));
}

// The Export, Search entries write the search page's result, in its order,
// through the same windows as the log's entries.
TEST_F(ExportsEndToEnd, TheSearchResultGoesOutThroughTheSearchEntries)
{
    importContestLog();
    search(QStringLiteral("SELECT * FROM [LOG] WHERE Band >= 7 ORDER BY Callsign"));
    SearchPage* page = frame->searchPage();
    ASSERT_EQ(page->windowTitle(), QStringLiteral("SEARCH [  ] FOUND  5"));

    // Full ADIF: the range narrowed by double-clicks while search rows are current.
    auto* adif = qobject_cast<AdifExportForm*>(openFromMenu("mnuExportADIFSearch", "&ADIF Full", "frmADIFExport"));
    ASSERT_NE(adif, nullptr);
    EXPECT_EQ(adif->windowTitle(), QStringLiteral("Export FULL OR PART SEARCH AS ADIF"));
    EXPECT_EQ(label(adif, "Label10"),
              QStringLiteral("Double-click QSO(s) in Search Result to select first and last record for partial export"));
    EXPECT_EQ(label(adif, "lblExport"), QStringLiteral("EXPORT 5"));
    auto shown = [&adif](const QString& box) { return adif->findChild<QLineEdit*>(box)->text(); };
    EXPECT_EQ(shown(QStringLiteral("txtFirstQSO_0")), QStringLiteral("DL1AB"));
    EXPECT_EQ(shown(QStringLiteral("txtLastQSO_0")), QStringLiteral("VK2AA"));
    clickSearchRow(1);
    QTest::mouseDClick(adif->findChild<QLineEdit*>(QStringLiteral("LowNumber")), Qt::LeftButton);
    clickSearchRow(3);
    QTest::mouseDClick(adif->findChild<QLineEdit*>(QStringLiteral("HighNumber")), Qt::LeftButton);
    EXPECT_EQ(label(adif, "lblExport"), QStringLiteral("EXPORT 3"));
    EXPECT_EQ(shown(QStringLiteral("txtFirstQSO_0")), QStringLiteral("G3ABC/P"));
    EXPECT_EQ(shown(QStringLiteral("txtLastQSO_0")), QStringLiteral("OH2XYZ"));
    QTest::mouseClick(adif->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(label(adif, "DoneLabel"), QStringLiteral("DONE !"));
    const QByteArray full = folder.read(QStringLiteral("Output/ADIFLOG.ADI"));
    EXPECT_TRUE(full.startsWith("EXPORTED LOG SEARCH ADIF FORMAT on ")) << full.left(40).toStdString();
    expectGolden(full, QStringLiteral("search/ADIFLOG.ADI"),
                 {"EXPORTED LOG SEARCH ADIF FORMAT on ", "<PROGRAMVERSION:", "Quorvane ", "File: "});

    // Re-sorting the result (a header click) gives the open window the whole result again.
    QTableView* grid = page->SearchGrid();
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(label(adif, "lblExport"), QStringLiteral("EXPORT 5"));
    EXPECT_EQ(shown(QStringLiteral("txtFirstQSO_0")), grid->model()->index(0, 0).data().toString());

    // The log's entry opens the window on the log instead.
    ASSERT_NE(openFromMenu("mnuexportLOGADIF", "&ADIF - Full", "frmADIFExport"), nullptr);
    QApplication::processEvents();
    adif = frame->findChild<AdifExportForm*>(QStringLiteral("frmADIFExport"));
    EXPECT_EQ(adif->windowTitle(), QStringLiteral("Export FULL OR PART LOG AS ADIF"));
    EXPECT_EQ(label(adif, "lblExport"), QStringLiteral("EXPORT 6"));

    // Custom ADIF of the search result, as the log's composition left it.
    QWidget* custom = openFromMenu("mnuExportSearchCustom", "ADIF - Custom", "frmExportCustomADIF");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->windowTitle(), QStringLiteral("Export SEARCH AS Custom ADIF"));
    EXPECT_EQ(label(custom, "Label5"), QStringLiteral("Export Search Page as ADIF"));
    EXPECT_EQ(label(custom, "Label3"), QStringLiteral("Records in this Search:  5"));
    QTest::mouseClick(custom->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(label(custom, "lblExport"), QStringLiteral("Exported:  5  and skipped 0 Records"));
    expectGolden(folder.read(QStringLiteral("Output/CustomADIF.ADI")), QStringLiteral("search/CustomADIF.ADI"),
                 {"Exported custom ADIF on ", "<PROGRAMVERSION:", "Quorvane "});

    // Cabrillo of the search result.
    auto* cabrillo =
        qobject_cast<CabrilloExportForm*>(openFromMenu("menuExportSearchCabrillo", "&Cabrillo", "frmCabrilloExport"));
    ASSERT_NE(cabrillo, nullptr);
    EXPECT_EQ(logContext().CabrilloFromSearch, 1);
    press(cabrillo, 4);
    expectGolden(folder.read(QStringLiteral("Output/G4ABC-Cabrillo.cbr")), QStringLiteral("search/G4ABC-Cabrillo.cbr"),
                 {"CREATED-BY: QUORVANE v"});
}

// A search that picks its own columns, in its own order, still exports each
// QSO by field name; RESET ALL takes the new result.
TEST_F(ExportsEndToEnd, ASearchOfSomeColumnsExportsByFieldName)
{
    importContestLog();
    search(QStringLiteral("SELECT Band, Mode, Callsign, STime, Date, ReportIn, ReportOut, QSONo FROM [LOG] ORDER BY Band"));
    ASSERT_EQ(frame->searchPage()->windowTitle(), QStringLiteral("SEARCH [  ] FOUND  6"));
    QWidget* adif = openFromMenu("mnuExportADIFSearch", "&ADIF Full", "frmADIFExport");
    ASSERT_NE(adif, nullptr);
    EXPECT_EQ(adif->findChild<QLineEdit*>(QStringLiteral("txtFirstQSO_0"))->text(), QStringLiteral("JA1XX"));
    search(QStringLiteral("SELECT Callsign, Date, STime, Band, Mode, ReportOut, ReportIn FROM [LOG] WHERE Callsign LIKE \"K1*\""));
    EXPECT_EQ(label(adif, "lblExport"), QStringLiteral("EXPORT 6")); // the copy stays until RESET ALL
    QTest::mouseClick(adif->findChild<QPushButton*>(QStringLiteral("cmdRESET")), Qt::LeftButton);
    EXPECT_EQ(label(adif, "lblExport"), QStringLiteral("EXPORT 1"));
    QTest::mouseClick(adif->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(label(adif, "DoneLabel"), QStringLiteral("DONE !"));
    const QByteArray file = folder.read(QStringLiteral("Output/ADIFLOG.ADI"));
    EXPECT_TRUE(file.contains("<CALL:4>K1AB\t<PFX:2>K1\t<QSO_DATE:8>20240309\t<TIME_ON:4>1500\t<FREQ:6>28.085\t"))
        << file.toStdString();
    EXPECT_TRUE(file.contains("<RST_SENT:3>599\t")) << file.toStdString();
    // The columns the search left out are not made up.
    EXPECT_FALSE(file.contains("<APP_QVNE_REMARKS:")) << file.toStdString();
    EXPECT_FALSE(file.contains("<DXCC:")) << file.toStdString();
    EXPECT_EQ(file.count("<EOR>"), 1);
}

} // namespace

// The log keeps each frequency whole; the full and the custom ADIF exports
// write it whole (144.37175, not 144.3717), with at least three decimals.
TEST_F(ExportsEndToEnd, AdifExportsWriteTheStoredFrequencyWhole)
{
    importFixture(QStringLiteral("vhf_freq.adi"), 3);
    EXPECT_NEAR(log()->scalar(QStringLiteral("SELECT Band FROM LOG WHERE Callsign = 'G4XYZ'")).toDouble(), 144.37175, 1e-4);

    QWidget* adif = openFromMenu("mnuexportLOGADIF", "&ADIF - Full", "frmADIFExport");
    ASSERT_NE(adif, nullptr);
    QTest::mouseClick(adif->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    ASSERT_EQ(label(adif, "DoneLabel"), QStringLiteral("DONE !"));
    QWidget* custom = openFromMenu("mnuExportADIFCustom", "ADIF - Custom", "frmExportCustomADIF");
    ASSERT_NE(custom, nullptr);
    // "Frequency" ticked by a click on its square.
    auto* frequency = custom->findChild<QCheckBox*>(QStringLiteral("chkInclude_4"));
    ASSERT_TRUE(frequency && !frequency->isChecked());
    QTest::mouseClick(frequency, Qt::LeftButton, {}, QPoint(8, frequency->height() / 2));
    ASSERT_TRUE(frequency->isChecked());
    QTest::mouseClick(custom->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);

    const struct {
        const char* file;
    } files[] = {{"Output/ADIFLOG.ADI"}, {"Output/CustomADIF.ADI"}};
    const struct {
        const char* call;
        const char* freq;
    } cases[] = {{"G4XYZ", "<FREQ:9>144.37175"}, {"DL1AB", "<FREQ:7>7.01025"}, {"OK1AA", "<FREQ:6>14.000"}};
    for (const auto& f : files) {
        const QByteArray text = folder.read(QString::fromLatin1(f.file));
        ASSERT_FALSE(text.isEmpty()) << f.file;
        for (const auto& c : cases) {
            const qsizetype at = text.indexOf(QByteArray("<CALL:5>").append(c.call));
            ASSERT_GE(at, 0) << f.file << " " << c.call;
            const qsizetype end = text.indexOf("<EOR>", at);
            EXPECT_TRUE(text.mid(at, end - at).contains(c.freq)) << f.file << " " << c.call << "\n"
                                                                 << text.mid(at, end - at).toStdString();
        }
    }
}

// A log written by another program, or before the import asked the log's
// rule, may hold rows that are not whole QSOs: the import brings in seven
// whole ones, then the log file is changed so that each but the first breaks
// one part of the rule. Every QSO is tagged for eQSL.
const char* const kBrokenCalls[] = {"F5BND", "F5MOD", "F5TIM", "F5NOT", "F5DAT", "f5low", "F5LOW"};
const QStringList kNotWhole = {
    QStringLiteral("F5BND\t\t 20 MHz is in no band"),
    QStringLiteral("F5MOD\t\t ZZ is not in the mode table"),
    QStringLiteral("F5TIM\t\t start time \"2460\" is not a time (HHMM or HHMMSS)"),
    QStringLiteral("F5NOT\t\t no start time"),
    QStringLiteral("F5DAT\t\t no date"),
    QStringLiteral("f5low\t\t \"f5low\" is not in upper case"),
};

class ExportRuleProgram : public ExportsEndToEnd {
protected:
    void SetUp() override
    {
        ExportsEndToEnd::SetUp();
        ASSERT_NO_FATAL_FAILURE(importFixture(QStringLiteral("rule_rows.adi"), 7));
        const DatabasePtr db = Database::open(folder.file(QStringLiteral("Logs/G4ABC.LOG")));
        for (const char* sql : {"UPDATE LOG SET Band = 20 WHERE Callsign = 'F5BND'",
                                "UPDATE LOG SET Mode = 'ZZ' WHERE Callsign = 'F5MOD'",
                                "UPDATE LOG SET STime = '2460' WHERE Callsign = 'F5TIM'",
                                "UPDATE LOG SET STime = '' WHERE Callsign = 'F5NOT'",
                                "UPDATE LOG SET Date = NULL WHERE Callsign = 'F5DAT'",
                                "UPDATE LOG SET Callsign = 'f5low' WHERE Callsign = 'F5LOW'",
                                "UPDATE LOG SET QSLOut = 'E'"})
            db->exec(QLatin1String(sql));
        prompter->clear();
    }
    QStringList qslOut()
    {
        QStringList out;
        const DatabasePtr db = log();
        QSqlQuery q = db->exec(QStringLiteral("SELECT Callsign, QSLOut FROM LOG ORDER BY QSONo"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        return out;
    }
};

// File > Export > LOG > "ADIF - Full": the QSOs that are not whole are left
// out and listed in the rule's words, in a list the operator can read and
// click to find the QSO in the log.
TEST_F(ExportRuleProgram, TheFullAdifExportListsWhatIsNotWholeWhereItCanBeReadAndClicked)
{
    QWidget* adif = openFromMenu("mnuexportLOGADIF", "&ADIF - Full", "frmADIFExport");
    ASSERT_NE(adif, nullptr);
    QTest::mouseClick(adif->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(label(adif, "lblExport"), QStringLiteral("Exported:  1 from 7, skipped 6 QSO"));
    const QByteArray file = folder.read(QStringLiteral("Output/ADIFLOG.ADI"));
    EXPECT_EQ(file.count("<EOR>"), 1);
    EXPECT_TRUE(file.contains("<CALL:5>F5ABC"));
    EXPECT_FALSE(file.contains("<BAND:0>")) << file.toStdString();
    EXPECT_FALSE(file.contains("<TIME_ON:0>")) << file.toStdString();
    ASSERT_FALSE(prompter->shown().empty());
    EXPECT_TRUE(prompter->shown().back().text.contains(QStringLiteral("The error QSO(s) are shown in the list")));

    auto* list = adif->findChild<QListWidget*>(QStringLiteral("lstSkipped"));
    ASSERT_NE(list, nullptr);
    QStringList listed;
    for (int i = 0; i < list->count(); ++i)
        listed << list->item(i)->text();
    EXPECT_EQ(listed, kNotWhole);
    // The list shows several lines at once, not a sliver of one.
    ASSERT_TRUE(list->isVisible());
    const int line = list->visualItemRect(list->item(0)).height();
    ASSERT_GT(line, 0);
    EXPECT_GE(list->viewport()->height(), 4 * line) << list->viewport()->height() << " px for lines of " << line;
    // A click on a listed QSO makes it the log's current one.
    QListWidgetItem* item = list->item(2);
    list->scrollToItem(item);
    const QRect at = list->visualItemRect(item);
    ASSERT_TRUE(list->viewport()->rect().contains(at.center()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(test::entryForm(*frame)->box(QsoField::Callsign)->text(), QStringLiteral("F5TIM"));
}

// Every export of the log asks the rule of each row: only the whole QSO goes
// into the file, the others are listed or told in the rule's words, and the
// tagged eQSL export marks only what it wrote.
TEST_F(ExportRuleProgram, EveryExportWritesOnlyTheWholeQsoAndTellsTheOthersInTheRulesWords)
{
    const struct {
        const char* entry;
        const char* caption;
        const char* window;
        const char* button;
        const char* list; // nullptr: told in a message
        const char* file;
    } exports[] = {
        {"mnuexportLOGADIF", "&ADIF - Full", "frmADIFExport", "Command2", "lstSkipped", "Output/ADIFLOG.ADI"},
        {"mnuExportADIFCustom", "ADIF - Custom", "frmExportCustomADIF", "Command2", "lstSkipped", "Output/CustomADIF.ADI"},
        {"mnuexportLogEQSL", "ADIF - &eQSL", "EXP_ADIF", "Command2", "lstBadQSO", "Output/eQSL.ADI"},
        {"mnuExportADIFClubLog", "ADIF - C&lub Log", "EXP_ADIF", "Command2", "lstBadQSO", "Output/CL_G4ABC.ADI"},
        {"mnuexportLogEQSLtagged", "ADIF - eQSL - Tagged", "EXP_ADIF", "Command2", "lstBadQSO", "Output/eQSL.ADI"},
        {"mnuExportLOGtext", "&Text", "ExportForm", "cmdExport", nullptr, "Output/LOGFILE.TXT"},
        {"htmlonline", "&HTML Online Log ", "ExportForm", "cmdExport", nullptr, "Output/logfile.html"},
        {"mnuCabrilloexport", "&Cabrillo", "frmCabrilloExport", nullptr, nullptr, "Output/G4ABC-Cabrillo.cbr"},
    };
    for (const auto& e : exports) {
        folder.write(QLatin1String(e.file), QByteArray());
        prompter->clear();
        QWidget* w = openFromMenu(e.entry, e.caption, e.window);
        ASSERT_NE(w, nullptr) << e.entry;
        if (e.button)
            QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(e.button)), Qt::LeftButton);
        else
            press(static_cast<CabrilloExportForm*>(w), 4);
        const QByteArray file = folder.read(QLatin1String(e.file));
        EXPECT_TRUE(file.contains("F5ABC")) << e.entry << "\n" << file.toStdString();
        for (const char* broken : kBrokenCalls)
            EXPECT_FALSE(file.contains(broken)) << e.entry << " wrote " << broken;
        if (e.list) {
            auto* list = w->findChild<QListWidget*>(QLatin1String(e.list));
            ASSERT_NE(list, nullptr) << e.entry;
            QStringList listed;
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            EXPECT_EQ(listed, kNotWhole) << e.entry;
        } else {
            QString told;
            for (const auto& shown : prompter->shown())
                told += shown.text;
            for (QString line : kNotWhole)
                EXPECT_TRUE(told.contains(line.replace(QStringLiteral("\t\t "), QStringLiteral(": ")))) << e.entry << " "
                                                                                                 << told.toStdString();
        }
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (sub)
            ASSERT_NO_FATAL_FAILURE(clickTitleClose(sub));
        else
            w->close();
        QApplication::processEvents();
    }
    // The tagged export was answered Yes: only the QSO it wrote is marked as sent.
    const QString mark = QStringLiteral("E ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    EXPECT_EQ(qslOut(), (QStringList{QStringLiteral("F5ABC=") + mark, QStringLiteral("F5BND=E"), QStringLiteral("F5MOD=E"),
                                     QStringLiteral("F5TIM=E"), QStringLiteral("F5NOT=E"), QStringLiteral("F5DAT=E"),
                                     QStringLiteral("f5low=E")}));
}

// File > Export > LOG: each entry has a letter of its own, so the keys reach
// every one; C opens the Cabrillo window at once.
TEST_F(ExportsEndToEnd, EveryEntryOfTheLogExportMenuHasItsOwnLetter)
{
    QMenu* logMenu = frame->menu(QStringLiteral("mnuExportLog"));
    ASSERT_NE(logMenu, nullptr);
    QMap<QString, QString> letters;
    for (QAction* a : logMenu->actions()) {
        const QString key = QKeySequence::mnemonic(a->text()).toString();
        if (key.isEmpty())
            continue;
        EXPECT_FALSE(letters.contains(key)) << key.toStdString() << " is the letter of both "
                                            << letters.value(key).toStdString() << " and " << a->text().toStdString();
        letters.insert(key, a->text());
    }
    EXPECT_EQ(frame->menuEntry(QStringLiteral("mnuExportADIFClubLog"))->text(), QStringLiteral("ADIF - C&lub Log"));
}

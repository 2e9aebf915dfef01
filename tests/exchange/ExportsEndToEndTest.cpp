// The Cabrillo and the custom ADIF export as an operator uses them: the real
// frame, a log filled by the ADIF import, the Export, LOG entries, contests and
// boxes picked with keys and mouse, and the files in Output against golden copies.
#include "app/StartupServices.h"
#include "callsign/PrefixUpdater.h"
#include "entry/EntryContext.h"
#include "exchange/ImportForm.h"
#include "exchange/cabrillo/CabrilloExportForm.h"
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace qv;

namespace {

class ExportsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.seed());
        prompter = std::make_shared<ScriptedPrompter>();
        Prompter::install(prompter);
        settingsStore().reset();
        resetUserConfig();
        resetLogContext();
        prompter->answer(QMessageBox::Yes); // first-run wizard
        prompter->answerInput(QStringLiteral("G4ABC"));
        ASSERT_TRUE(loadOrCreateSettings().ok);
        PrefixStartupIntake();
        frame = std::make_unique<LogMdi>(frameServices());
        ASSERT_TRUE(frame->MDIForm_Load());
        prompter->clear();
    }
    void TearDown() override
    {
        if (frame) {
            frame->setQuitWithoutAsking(true);
            frame->close();
        }
        Prompter::install(nullptr);
    }

    // The contest QSOs go into the log through File, Import.
    void importContestLog()
    {
        QFile f(QStringLiteral(QV_TEST_DATA_DIR "/contest.adi"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        folder.write(QStringLiteral("Output/contest.adi"), f.readAll());
        frame->menuEntry(QStringLiteral("Import"))->trigger();
        auto* form = frame->findChild<ImportForm*>(QStringLiteral("frmImport"));
        ASSERT_NE(form, nullptr);
        auto* list = form->findChild<QListWidget*>(QStringLiteral("File1"));
        const auto items = list->findItems(QStringLiteral("contest.adi"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        ASSERT_TRUE(form->findChild<QLabel*>(QStringLiteral("infoLabel"))->text().startsWith(QStringLiteral("Imported 6 QSO")));
        form->parentWidget()->close();
        QApplication::processEvents();
    }

    CabrilloExportForm* openCabrillo()
    {
        QAction* entry = frame->menuEntry(QStringLiteral("mnuCabrilloexport"));
        EXPECT_TRUE(entry && entry->isEnabled());
        EXPECT_EQ(entry->text(), QStringLiteral("&Cabrillo"));
        entry->trigger();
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
    static bool enabled(CabrilloExportForm* form, int button)
    {
        return form->findChild<QAction*>(QStringLiteral("Toolbar1_Button%1").arg(button))->isEnabled();
    }
    // Picks a contest in the list with the keyboard (Home, then Down).
    static void pick(CabrilloExportForm* form, const QString& contest)
    {
        auto* combo = form->findChild<QComboBox*>(QStringLiteral("Combo1"));
        const int index = combo->findText(contest);
        ASSERT_GE(index, 0) << contest.toStdString();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), contest);
    }
    static void type(CabrilloExportForm* form, const char* box, const QString& text)
    {
        auto* edit = form->findChild<QLineEdit*>(QLatin1String(box));
        // Typing over the selection replaces it; an empty box is made by Delete.
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    test::TempProgramFolder folder;
    std::shared_ptr<ScriptedPrompter> prompter;
    std::unique_ptr<LogMdi> frame;
};

// A written file against its golden copy; lines beginning with one of the
// prefixes (dates, the program version) compare by the prefix alone.
void expectGolden(const QByteArray& written, const QString& golden, const std::vector<const char*>& varying)
{
    auto lines = [&varying](const QByteArray& bytes) {
        QList<QByteArray> out;
        for (const QByteArray& l : bytes.split('\n')) {
            QByteArray kept = l;
            for (const char* prefix : varying) {
                if (l.startsWith(prefix))
                    kept = prefix;
            }
            out << kept;
        }
        return out;
    };
    if (qEnvironmentVariableIsSet("QUORVANE_WRITE_GOLDEN")) {
        QFile out(QStringLiteral(QV_TEST_DATA_DIR "/") + golden);
        if (out.open(QIODevice::WriteOnly))
            out.write(written);
    }
    QFile f(QStringLiteral(QV_TEST_DATA_DIR "/") + golden);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << golden.toStdString();
    EXPECT_EQ(lines(written), lines(f.readAll())) << golden.toStdString();
    EXPECT_EQ(written.count("\r\n"), written.count("\n")) << "every line ends in CR LF";
}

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
    EXPECT_EQ(form->windowTitle(), QStringLiteral("CABRILLO EXPORT"));
    auto* combo = form->findChild<QComboBox*>(QStringLiteral("Combo1"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Select Contest"));
    EXPECT_EQ(combo->count(), 37);
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("txtCallsign"))->text(), QStringLiteral("G4ABC"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblContestName"))->text(), QString());
    EXPECT_TRUE(enabled(form, 4));
    EXPECT_FALSE(enabled(form, 3));

    // Straight away: the standard header and standard lines, named "-Cabrillo".
    press(form, 4);
    const QString done = QStringLiteral("CABRILLO EXPORT - DONE - File:  ") + folder.file(QStringLiteral("Output/"));
    EXPECT_EQ(form->windowTitle(), done + QStringLiteral("G4ABC-Cabrillo.cbr"));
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
        EXPECT_EQ(form->windowTitle(), done + QLatin1String(c.file)) << c.contest;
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
    EXPECT_EQ(form->windowTitle(), QStringLiteral("CABRILLO EXPORT - ERROR - NO RECORDS"));
    press(form, 4);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("CABRILLO EXPORT - NOTHING TO DO"));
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
    EXPECT_EQ(form->windowTitle(), QStringLiteral("CABRILLO EXPORT"));
    ASSERT_TRUE(QDir(folder.file(QStringLiteral("Output"))).removeRecursively());
    press(form, 4);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("CABRILLO EXPORT - NOTHING TO DO - ERROR 76 ") +
                                       folder.file(QStringLiteral("Output/G4ABC-Cabrillo.cbr")));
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

TEST_F(ExportsEndToEnd, CustomAdifFromItsMenuEntry)
{
    importContestLog();
    QAction* entry = frame->menuEntry(QStringLiteral("mnuExportADIFCustom"));
    ASSERT_TRUE(entry && entry->isEnabled());
    EXPECT_EQ(entry->text(), QStringLiteral("ADIF - Custom"));
    entry->trigger();
    auto* form = frame->findChild<QWidget*>(QStringLiteral("frmExportCustomADIF"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Export Custom ADIF"));
    auto label = [&form](const char* name) { return form->findChild<QLabel*>(QLatin1String(name))->text(); };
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
    auto typeInto = [&box](const QString& name, const QString& text) {
        QWidget* w = box(name);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            w = combo->lineEdit();
        w->setFocus();
        QTest::keyClicks(w, text);
    };
    typeInto(QStringLiteral("cmbADIFTag_0"), QStringLiteral("CONTEST_ID"));
    typeInto(QStringLiteral("txtFixedData_0"), QStringLiteral("RSGB-IOTA"));
    typeInto(QStringLiteral("cmbADIFTag_1"), QStringLiteral("MY_SIG")); // no data: not written
    typeInto(QStringLiteral("cmbADIFDynamicTag_0"), QStringLiteral("NOTES"));
    auto* pos = form->findChild<QLineEdit*>(QStringLiteral("txtPos_0"));
    pos->selectAll();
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
    entry->trigger();
    form = frame->findChild<QWidget*>(QStringLiteral("frmExportCustomADIF"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->findChild<QCheckBox*>(QStringLiteral("chkInclude_4"))->isChecked());
    EXPECT_FALSE(form->findChild<QCheckBox*>(QStringLiteral("chkInclude_5"))->isChecked());
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("cmbADIFDynamicTag_0"))->currentText(), QStringLiteral("NOTES"));
}

} // namespace

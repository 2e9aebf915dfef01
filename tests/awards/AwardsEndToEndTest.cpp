// The award checks and windows on the real frame: first run, the three award
// marks ticked from the menus, QSOs typed with real keys, Enter in Remarks,
// then the registers on disk, the worked-before pop-up and the two windows.
#include "app/StartupServices.h"
#include "awards/AwardWindow.h"
#include "awards/PopDXCC.h"
#include "callsign/PrefixUpdater.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/SearchPage.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "support/program/PopUpPick.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/Hands.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qv;
using test::closeFrame;
using test::entryForm;
using test::freshRun;
using test::startProgram;

namespace {

void setBox(LogForm* form, int field, const QString& text)
{
    ASSERT_NO_FATAL_FAILURE(test::retype(form->box(field), text));
}

// One QSO typed box by box and saved with END; then, as an operator checks a
// stored QSO, it is chosen on the log page (the entry window shows it with its
// country) and Enter in Remarks runs the award checks.
void typeQso(LogMdi& frame, const QString& call, const QString& band, const QString& mode, const QString& remarks)
{
    LogForm* form = entryForm(frame);
    setBox(form, QsoField::Callsign, call);
    setBox(form, QsoField::Date, QStringLiteral("14/12/2026"));
    setBox(form, QsoField::STime, QStringLiteral("0930"));
    setBox(form, QsoField::Band, band);
    setBox(form, QsoField::Mode, mode);
    setBox(form, QsoField::ReportOut, QStringLiteral("599"));
    setBox(form, QsoField::ReportIn, QStringLiteral("579"));
    setBox(form, QsoField::Remarks, remarks);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);

    QTableView* grid = frame.pageForm()->PageGrid();
    QAbstractItemModel* m = grid->model();
    int modeCol = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == QLatin1String("Mode"))
            modeCol = c;
    ASSERT_GE(modeCol, 0);
    int row = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == call && m->index(r, modeCol).data().toString() == mode)
            row = r;
    ASSERT_GE(row, 0) << call.toStdString();
    grid->scrollTo(m->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(row, 0)).center());
    ASSERT_EQ(form->box(QsoField::Callsign)->text(), call);
    ASSERT_NO_FATAL_FAILURE(test::clickInto(form->box(QsoField::Remarks)));
    QTest::keyClick(form->box(QsoField::Remarks), Qt::Key_Return);
    // END stores it again and opens a blank record for the next QSO.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
}

QString column(const QString& db, const QString& sql)
{
    auto d = Database::open(db, Database::Mode::ReadOnly);
    QSqlQuery q = d->exec(sql);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out.join(QLatin1Char('|'));
}

AwardWindow* awardWindow(LogMdi& frame, const QString& name)
{
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (auto* w = qobject_cast<AwardWindow*>(sub->widget()); w && w->objectName() == name)
            return w;
    return nullptr;
}

void clickButton(AwardWindow* w, int n)
{
    QWidget* b = w->buttonWidget(n);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The right button on a cell of an award grid, then the menu item with that
// caption clicked with the mouse. False when no such item came up.
bool pickFromPopUp(QTableView* grid, int row, int column, const QString& caption)
{
    const bool picked = test::pickFromPopUp(grid, grid->model()->index(row, column), caption);
    QTest::qWait(150);
    return picked;
}

int rowWhere(const QAbstractItemModel* m, const QStringList& cells)
{
    for (int r = 0; r < m->rowCount(); ++r) {
        bool all = true;
        for (int c = 0; c < cells.size() && all; ++c)
            all = cells.at(c).isNull() || m->index(r, c).data().toString() == cells.at(c);
        if (all)
            return r;
    }
    return -1;
}

} // namespace

TEST(AwardsEndToEnd, ChecksBeforeSavingFillTheRegistersAndTheWindowsShowThem)
{
    // First run: the wizard makes the log and its award folder.
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto& folder = run.folder;
    auto& prompter = run.prompter;
    {
        auto first = startProgram();
        ASSERT_EQ(logContext().LogTableName, QStringLiteral("LOG"));
        closeFrame(*first);
    }
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("Logs/G4ABC/DXCC.MDB"))));
    // The operator wants the worked-before summary after every QSO.
    QByteArray ini = folder.read(QStringLiteral("Quorvane.ini"));
    ASSERT_TRUE(ini.contains("CheckallDXCC=0"));
    ini.replace("CheckallDXCC=0", "CheckallDXCC=-1");
    // Their mode list names CW and SSB so, as a list typed in by hand does:
    // the QSOs below are stored in the spellings typed (USB and LSB stand in
    // no list by another name).
    ASSERT_TRUE(ini.contains("[MODES]"));
    QString text = QString::fromUtf8(ini);
    text.replace(QRegularExpression(QStringLiteral("\\[MODES\\][^\\[]*")),
                 QStringLiteral("[MODES]\r\nMode0=CW\r\nMode1=SSB\r\nMode2=FT8\r\nLastmode=0\r\n\r\n"));
    folder.write(QStringLiteral("Quorvane.ini"), text.toUtf8());

    freshRun();
    auto frame = startProgram();
    // The country look-up of typed calls, and the three award checks.
    for (const char* mark : {"mnuPrefixAuto", "mnuDXCCAuto", "mnuWAZAuto", "mnuWAEAuto"}) {
        QAction* a = frame->menuEntry(QString::fromLatin1(mark));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled()) << mark;
        if (!a->isChecked()) {
            ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, mark));
        }
        EXPECT_TRUE(a->isChecked()) << mark;
    }
    prompter->clear();
    typeQso(*frame, QStringLiteral("DL1ABC"), QStringLiteral("14.025"), QStringLiteral("CW"), QString());
    typeQso(*frame, QStringLiteral("DL1ABC"), QStringLiteral("7.074"), QStringLiteral("FT8"), QString());
    typeQso(*frame, QStringLiteral("IT9XYZ"), QStringLiteral("14.200"), QStringLiteral("USB"), QStringLiteral("WAE Sicily"));
    typeQso(*frame, QStringLiteral("DL1ABC"), QStringLiteral("14.200"), QStringLiteral("USB"), QString());
    typeQso(*frame, QStringLiteral("DL2XYZ"), QStringLiteral("14.250"), QStringLiteral("LSB"), QString());

    QStringList shown;
    for (const auto& s : prompter->shown())
        shown << s.title + QStringLiteral(": ") + s.text;
    const QStringList expected = {
        "DXCC DATABASE: Fed. Rep. of Germany IS ALL TIME NEW ONE\r\nADD TO THE DXCC DATABASE?",
        "WAZ DATABASE: ZONE 14  IS ALL TIME NEW ONE\rADD TO THE WAZ DATABASE?",
        "WAE DATABASE: Fed. Rep. of Germany  IS ALL TIME NEW ONE\rADD TO THE WAE DATABASE?",
        "DXCC DATABASE: Fed. Rep. of Germany IS NEW BAND/MODE: 7 MHz/FT8\rADD TO THE DXCC DATABASE?",
        "WAZ DATABASE: ZONE 14  IS NEW BAND/MODE: 7MHz/FT8\rADD TO THE WAZ DATABASE?",
        "WAE DATABASE: Fed. Rep. of Germany  IS NEW BAND/MODE:7 MHz/FT8\rADD TO THE WAE DATABASE?",
        "DXCC DATABASE: Italy IS ALL TIME NEW ONE\r\nADD TO THE DXCC DATABASE?",
        "WAZ DATABASE: ZONE 15  IS ALL TIME NEW ONE\rADD TO THE WAZ DATABASE?",
        "WAE DATABASE: Sicily  IS ALL TIME NEW ONE\rADD TO THE WAE DATABASE?",
        "DXCC DATABASE: Fed. Rep. of Germany IS NEW BAND/MODE: 14 MHz/USB\rADD TO THE DXCC DATABASE?",
        "WAZ DATABASE: ZONE 14  IS NEW BAND/MODE: 14MHz/USB\rADD TO THE WAZ DATABASE?",
        "WAE DATABASE: Fed. Rep. of Germany  IS NEW BAND/MODE:14 MHz/USB\rADD TO THE WAE DATABASE?",
        "WAZ DATABASE: ZONE 14  IS NEW BAND/MODE: 14MHz/LSB\rADD TO THE WAZ DATABASE?",
    };
    EXPECT_EQ(shown, expected);

    const QString logs = folder.file(QStringLiteral("Logs/G4ABC/"));
    EXPECT_EQ(column(folder.file(QStringLiteral("Logs/G4ABC.LOG")), QStringLiteral("SELECT COUNT(*) FROM LOG")),
              QStringLiteral("5"));
    EXPECT_EQ(column(folder.file(QStringLiteral("Logs/G4ABC.LOG")), QStringLiteral("SELECT Code FROM LOG ORDER BY QSONo")),
              QStringLiteral("230|230|248|230|230"));
    EXPECT_EQ(column(logs + QStringLiteral("DXCC.MDB"), QStringLiteral("SELECT Code || ':' || printf('%g', Band) || ':[' || Mode || ']'"
                                                                       " FROM Worked ORDER BY rowid")),
              QStringLiteral("230:14:[CW]|230:7:[FT8 ]|248:14:[SSB]|230:14:[SSB]"));
    EXPECT_EQ(column(logs + QStringLiteral("WAE.MDB"), QStringLiteral("SELECT Code || ' ' || Country FROM Worked WHERE Code > 1000")),
              QStringLiteral("1248 Sicily"));
    EXPECT_EQ(column(logs + QStringLiteral("WAZ.MDB"), QStringLiteral("SELECT Mode FROM WAZWorked WHERE Zone = 14 AND Band = 14"
                                                                      " AND Mode IN ('USB', 'LSB') ORDER BY rowid")),
              QStringLiteral("USB|LSB"));

    // The worked-before pop-up after the last QSO lists Germany's slots.
    PopDxccWindow* pop = PopDxccWindow::shared();
    EXPECT_EQ(pop->windowTitle(), QStringLiteral("WORKED Fed. Rep. of Germany"));
    EXPECT_EQ(pop->column(0).count(QStringLiteral("MHz")), 3);
    // Band by band, with the stored mode (FT8 with its blank) and no marks yet.
    const QStringList popLines = pop->column(0).split(QRegularExpression(QStringLiteral("\r?\n")));
    for (const char* line : {"      7  MHz    - \tFT8 \t", "     14  MHz    - \tCW\t", "     14  MHz    - \tSSB\t"})
        EXPECT_TRUE(popLines.contains(QString::fromLatin1(line))) << line;
    EXPECT_LT(pop->column(0).indexOf(QStringLiteral("  7  MHz")), pop->column(0).indexOf(QStringLiteral(" 14  MHz")));
    pop->close();

    // The DXCC window by its menu entry; the views clicked with the mouse.
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuDXCCEdit"));
    AwardWindow* dxcc = awardWindow(*frame, QStringLiteral("frmDXCC"));
    ASSERT_NE(dxcc, nullptr);
    const QString dxccFile = logs + QStringLiteral("DXCC.MDB");
    clickButton(dxcc, 9);
    EXPECT_EQ(dxcc->lblinfo()->text(),
              QStringLiteral("DXCC   Worked: ")
                  + column(dxccFile, QStringLiteral("SELECT COUNT(*) FROM DXCC WHERE Status = 'DXCC' AND Code IN (SELECT Code FROM Worked)")));
    EXPECT_EQ(dxcc->lblinfo2()->text(),
              QStringLiteral(" List: ") + column(dxccFile, QStringLiteral("SELECT COUNT(*) FROM Worked"))
                  + QStringLiteral("  Filter:  Worked:   Band: >0 MHz  Mode: * Sort: Country, Band"));
    clickButton(dxcc, 16);
    EXPECT_TRUE(dxcc->lblinfo()->text().endsWith(
        column(dxccFile, QStringLiteral("SELECT COUNT(*) FROM DXCC WHERE Status = 'DXCC' AND Code NOT IN (SELECT Code FROM Worked)"))));

    // The look-ups of the shared pop-up menu, from both grids, into the search page.
    clickButton(dxcc, 9);
    const QString logFile = folder.file(QStringLiteral("Logs/G4ABC.LOG"));
    const QString germany = QStringLiteral("Fed. Rep. of Germany");
    QTableView* search = frame->searchPage()->SearchGrid();
    int listRow = -1;
    for (int r = 0; r < dxcc->listModel()->recordCount() && listRow < 0; ++r)
        if (dxcc->listModel()->value(r, QStringLiteral("Code")).toInt() == 230)
            listRow = r;
    ASSERT_GE(listRow, 0);
    const QString listed = dxcc->listModel()->value(listRow, QStringLiteral("Country")).toString();
    ASSERT_TRUE(pickFromPopUp(dxcc->DBGrid1(), listRow, 0, QStringLiteral("Lookup All ") + listed + QStringLiteral(" in Log")));
    EXPECT_EQ(QString::number(search->model()->rowCount()),
              column(logFile, QStringLiteral("SELECT COUNT(*) FROM LOG WHERE Code = 230")));
    const int slotRow = rowWhere(dxcc->workedModel(), {germany, QStringLiteral("DL1ABC"), QString(), QStringLiteral("14"),
                                                       QStringLiteral("CW")});
    ASSERT_GE(slotRow, 0);
    ASSERT_TRUE(pickFromPopUp(dxcc->DBGrid2(), slotRow, 3, QStringLiteral("Lookup All ") + germany + QStringLiteral(" on 14")));
    EXPECT_EQ(QString::number(search->model()->rowCount()),
              column(logFile, QStringLiteral("SELECT COUNT(*) FROM LOG WHERE Code = 230 AND Band >= 14 AND Band < 15")));
    ASSERT_TRUE(pickFromPopUp(dxcc->DBGrid2(), slotRow, 1, QStringLiteral("Look Up DL1ABC in Log")));
    EXPECT_EQ(QString::number(search->model()->rowCount()),
              column(logFile, QStringLiteral("SELECT COUNT(*) FROM LOG WHERE Callsign = 'DL1ABC'")));

    // Button 20 writes the file for the online application from the worked view.
    clickButton(dxcc, 9);
    prompter->answer(QMessageBox::Yes);
    clickButton(dxcc, 20);
    const QByteArray ola = folder.read(QStringLiteral("Output/DXCC_OLA.ADI"));
    const QByteArray golden = [] {
        QFile f(QStringLiteral(QV_TEST_DATA_DIR "/DXCC_OLA_records.ADI"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(ola.mid(ola.indexOf("RECORDS:")), golden);

    // The WAE window opens on a corrected register.
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuWAEEdit"));
    AwardWindow* wae = awardWindow(*frame, QStringLiteral("frmWAE"));
    ASSERT_NE(wae, nullptr);
    EXPECT_EQ(column(logs + QStringLiteral("WAE.MDB"), QStringLiteral("SELECT COUNT(*) FROM WAE WHERE Code IN (167, 283)")),
              QStringLiteral("1"));
    EXPECT_EQ(wae->lblinfo2()->text().left(9), QStringLiteral(" List: 4 "));

    // Closing an award window gives the log-entry window back the focus, also
    // when the operator came to it from the log page.
    QMdiSubWindow* logPage = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (sub->widget() == frame->pageForm())
            logPage = sub;
    ASSERT_NE(logPage, nullptr);
    for (AwardWindow* w : {wae, dxcc}) {
        frame->mdiArea()->setActiveSubWindow(logPage);
        frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(w->parentWidget())->close());
        QApplication::processEvents();
        ASSERT_NE(frame->mdiArea()->currentSubWindow(), nullptr);
        EXPECT_EQ(frame->mdiArea()->currentSubWindow()->widget(), entryForm(*frame));
    }

    closeFrame(*frame);
    frame.reset();
    // The marks are kept in the settings for the next start.
    const QByteArray saved = folder.read(QStringLiteral("Quorvane.ini"));
    for (const char* key : {"DXCCOn=-1", "WAZOn=-1", "WAEOn=-1"})
        EXPECT_TRUE(saved.contains(key)) << key;

    // Restarted from the same folder: the log's award check gives the marks back
    // and the registers' menus are there.
    freshRun();
    prompter->clear();
    frame = startProgram();
    for (const char* mark : {"mnuDXCCAuto", "mnuWAZAuto", "mnuWAEAuto"})
        EXPECT_TRUE(frame->menuEntry(QString::fromLatin1(mark))->isChecked()) << mark;
    for (const char* entry : {"mnuDXCC", "mnuWAZ", "mnuWAE"})
        EXPECT_TRUE(frame->menu(QString::fromLatin1(entry))->menuAction()->isEnabled()) << entry;
    for (const char* entry : {"mnuDXCCEdit", "mnuWAEEdit"})
        EXPECT_TRUE(frame->menuEntry(QString::fromLatin1(entry))->isEnabled()) << entry;
    // The registers still answer after the restart: a QSO that is already there asks nothing.
    typeQso(*frame, QStringLiteral("DL1ABC"), QStringLiteral("14.025"), QStringLiteral("CW"), QString());
    EXPECT_TRUE(prompter->shown().empty());
    EXPECT_EQ(column(logs + QStringLiteral("DXCC.MDB"), QStringLiteral("SELECT COUNT(*) FROM Worked")), QStringLiteral("4"));
    closeFrame(*frame);
    frame.reset();

    // The same log without its award folder: the award menus are disabled.
    ASSERT_TRUE(QDir().rename(folder.file(QStringLiteral("Logs/G4ABC")), folder.file(QStringLiteral("G4ABC-awards"))));
    freshRun();
    frame = startProgram();
    for (const char* entry : {"mnuDXCC", "mnuWAZ", "mnuWAE"})
        EXPECT_FALSE(frame->menu(QString::fromLatin1(entry))->menuAction()->isEnabled()) << entry;
    for (const char* mark : {"mnuWAZAuto", "mnuWAEAuto"})
        EXPECT_FALSE(frame->menuEntry(QString::fromLatin1(mark))->isChecked()) << mark;
    closeFrame(*frame);
    frame.reset();

    // The file for the online application, read by an independent ADIF parser
    // (npm adif-parser-ts, installed by scripts/setup.sh), holds the register's slots.
    const QString npmRoot = [] {
        QProcess npm;
        npm.start(QStringLiteral("npm"), {QStringLiteral("root"), QStringLiteral("-g")});
        return npm.waitForFinished(60000) && npm.exitCode() == 0
            ? QString::fromLocal8Bit(npm.readAllStandardOutput()).trimmed()
            : QString();
    }();
    if (npmRoot.isEmpty() || !QFileInfo::exists(npmRoot + QStringLiteral("/adif-parser-ts/package.json")))
        GTEST_SKIP() << "node/npm or the npm package adif-parser-ts is not installed (scripts/setup.sh installs "
                        "them; it cannot be fetched offline)";
    QProcess node;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NODE_PATH"), npmRoot);
    node.setProcessEnvironment(env);
    node.start(QStringLiteral("node"), {QStringLiteral(QV_TEST_DATA_DIR "/adif_slots.js"), folder.file(QStringLiteral("Output/DXCC_OLA.ADI"))});
    ASSERT_TRUE(node.waitForFinished(60000));
    ASSERT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    const QString parsed = QString::fromUtf8(node.readAllStandardOutput()).trimmed();
    const QString slots = column(folder.file(QStringLiteral("G4ABC-awards/DXCC.MDB")),
                                 QStringLiteral("SELECT Callsign || ' ' || replace(substr(Date, 1, 10), '-', '') || ' '"
                                                " || CASE printf('%g', Band) WHEN '14' THEN '20m' WHEN '7' THEN '40m' END"
                                                " || ' ' || trim(Mode) || ' ' || Code FROM Worked ORDER BY Country, Band, rowid"));
    EXPECT_EQ(parsed, slots);
}

// A damaged WAZ register met QSO after QSO: the operator is told once in the
// run, and the WAZ window gives the error's number once, under its list.
TEST(AwardsEndToEnd, ADamagedWazRegisterIsToldOnceInTheRunAndOnceInItsWindow)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    {
        auto first = startProgram();
        closeFrame(*first);
    }
    const QString waz = run.folder.file(QStringLiteral("Logs/G4ABC/WAZ.MDB"));
    ASSERT_TRUE(QFile::exists(waz));
    const QByteArray damaged(4096, '\x7f');
    run.folder.write(QStringLiteral("Logs/G4ABC/WAZ.MDB"), damaged);

    freshRun();
    auto frame = startProgram();
    for (const char* mark : {"mnuPrefixAuto", "mnuWAZAuto"}) {
        QAction* a = frame->menuEntry(QString::fromLatin1(mark));
        ASSERT_NE(a, nullptr);
        if (!a->isChecked()) {
            ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, mark));
        }
        ASSERT_TRUE(a->isChecked()) << mark;
    }
    run.prompter->clear();
    // CW as a G station's mode list spells it.
    typeQso(*frame, QStringLiteral("DL1ABC"), QStringLiteral("14.025"), QStringLiteral("A1A"), QString());
    typeQso(*frame, QStringLiteral("DL2XYZ"), QStringLiteral("7.010"), QStringLiteral("A1A"), QString());
    typeQso(*frame, QStringLiteral("JA1XYZ"), QStringLiteral("21.020"), QStringLiteral("A1A"), QString());
    QStringList told;
    for (const auto& s : run.prompter->shown())
        if (s.text.contains(QLatin1String("MAY BE CORRUPT")))
            told << s.text;
    EXPECT_EQ(told, QStringList{QStringLiteral("WAZ DATABASE MAY BE CORRUPT - REPAIR\r\n"
                                               "Menu/File/Maintenance/File Maintenance - REPAIR")});
    EXPECT_EQ(column(run.folder.file(QStringLiteral("Logs/G4ABC.LOG")), QStringLiteral("SELECT COUNT(*) FROM LOG")),
              QStringLiteral("3"))
        << "the QSOs are in the log all the same";

    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuWAZEdit"));
    AwardWindow* w = awardWindow(*frame, QStringLiteral("frmWAZ"));
    ASSERT_NE(w, nullptr);
    // The number, and in words which file is damaged.
    EXPECT_EQ(w->lblinfo()->text(),
              QStringLiteral("Error: 3343 - the file ")
                  + QDir::toNativeSeparators(run.folder.file(QStringLiteral("Logs/G4ABC/WAZ.MDB")))
                  + QStringLiteral(" is damaged: it cannot be read as a database. Repair it with File > Maintenance > "
                                   "File Maintenance - REPAIR, or restore it from a back-up."));
    EXPECT_EQ(w->lblinfo2()->text(), QString());
    EXPECT_EQ(run.folder.read(QStringLiteral("Logs/G4ABC/WAZ.MDB")), damaged);
    closeFrame(*frame);
}

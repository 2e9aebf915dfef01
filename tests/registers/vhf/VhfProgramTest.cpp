// The grid-square window in the running program, reached by mouse from the
// Database menu: the count line against the file, the field and square maps,
// cell edits, a deletion, the query frame, the most-wanted file, Find QSO and
// the summary's export, print and picture.
#include "../ReportProgram.h"

#include "awards/AwardGridModel.h"
#include "registers/map/MapPage.h"
#include "registers/map/MapWindow.h"
#include "registers/vhf/GridSquareMap.h"
#include "registers/vhf/VhfSummaryWindow.h"
#include "registers/vhf/VhfWindow.h"

#include "convert/SystemInfo.h"
#include "support/SmallDisk.h"
#include "support/Unwritable.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace qv::test {
namespace {

// The log the program starts with. SetUp writes DL1ABC's square into its Remarks so Find QSO can
// match the register row. G4AAA, which is in the register, has no QSO here, and the NOT FOUND case
// depends on that.
const ReportQso kGridLog[] = {
    {"DL1ABC", "2024-05-01", 144.3, "FT8", 230, "", ""},
    {"F4AAA", "2024-05-02", 432.2, "CW", 227, "", ""},
};

// Every test starts the program on this log and then fills the VHF register beside it, so each
// test opens the window on the same seven register rows.
class VhfProgram : public ReportProgramTest {
protected:
    void SetUp() override
    {
        ReportProgramTest::SetUp();
        // This user setting gives the station locator IO91VL, which the distance text and the
        // summary's title expect.
        ASSERT_NO_FATAL_FAILURE(startWithLog(kGridLog, {{QStringLiteral("USER"), QStringLiteral("UserLoc"), QStringLiteral("IO91VL")}}));
        // The register as the award update leaves it.
        auto db = Database::open(registerPath());
        // Seven rows: five on 144 (four distinct squares, with JO01 twice) and two on 432. That
        // makes six distinct squares with Band > 30, three of them in field JO. G4EDIT is the
        // fifth row inserted, which is why later checks read rowid 5. G4DEL is the row the
        // deletion removes, leaving six.
        db->exec(QStringLiteral(
            "INSERT INTO Worked (Locator, Callsign, \"Date\", Band, Mode, Prop, Confirmed, Field, eConfirmed) VALUES "
            "('JO01', 'G4AAA', '2024-05-01', 144, 'SSB', 'TR', -1, 'JO', 0),"
            "('JO01', 'G4AAB', '2024-05-02', 144, 'CW', 'TR', 0, 'JO', 0),"
            "('JO02', 'G4AAC', '2024-05-03', 144, 'FM', 'TR', -1, 'JO', 0),"
            "('JO62', 'DL1ABC', '2024-05-01', 144, 'FT8 ', 'ES', 0, 'JO', -1),"
            "('IO91', 'G4EDIT', '2024-05-04', 144, 'SSB', 'TR', 0, 'IO', 0),"
            "('IO92', 'G4DEL', '2024-05-05', 432, 'SSB', 'TR', 0, 'IO', 0),"
            "('JN18', 'F4AAA', '2024-05-02', 432, 'CW', 'TR', 0, 'JN', -1)"));
        // The QSO of DL1ABC carries its square in Remarks.
        Database::open(logPath())->exec(QStringLiteral("UPDATE LOG SET Remarks = 'JO62 loud' WHERE Callsign = 'DL1ABC'"));
    }

    // The register file sits in the callsign's log folder, and onFile reads it there.
    QString registerPath() const { return folder_.file(QStringLiteral("Logs/G4ABC/VHF.MDB")); }

    // Reads the register through the sqlite3 command-line tool in its own process, so a check sees
    // what reached the file rather than what the window's model holds. The output is trimmed so a
    // single value compares directly; several rows would come back one per line.
    QString onFile(const QString& sql) const
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {registerPath(), sql});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // ASSERT_* can only return from a void function, so the menu choice sits in a lambda. A fatal
    // failure there leaves only the lambda and the window lookup still runs; the caller's
    // ASSERT_NE on the returned pointer is what stops the test.
    VhfWindow* openWindow()
    {
        [&] { ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuLocatorEdit")); }();
        auto* w = reportWindow<VhfWindow>("frmVHF");
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Scans the window's current rows, so the index depends on the band and field filter being
    // shown. Returns -1 when no row has the call.
    static int rowOf(VhfWindow* w, const char* call)
    {
        for (int r = 0; r < w->rows()->recordCount(); ++r)
            if (w->rows()->value(r, QStringLiteral("Callsign")).toString() == QLatin1String(call))
                return r;
        return -1;
    }

    // The cell is scrolled into view first, because the centre of an off-screen cell's rectangle
    // falls outside the viewport and the click would land elsewhere.
    static void clickCell(QTableView* view, int row, int column, bool twice = false)
    {
        const QModelIndex at = view->model()->index(row, column);
        view->scrollTo(at);
        const QPoint p = view->visualRect(at).center();
        // A double-click is a click and then the second press.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
        if (twice)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, p);
    }

    // F2 on the cell, its text taken away by keys, the new text, Enter.
    void typeIntoCell(QTableView* view, int row, int column, const QString& text)
    {
        clickCell(view, row, column);
        QTest::keyClick(view, Qt::Key_F2);
        // After F2 the focus must have moved to an editor. If it is still the view, no editor
        // opened and the keys below would go to the table itself.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, view);
        // End and then Shift+Home select the whole old text whatever its length, so Delete empties
        // the cell before the new text is typed.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Pending events are handled here so the edit's commit has run before the caller reads the
        // file.
        QApplication::processEvents();
    }
};

// One window session runs these steps in order, and each step leaves the filter or rows the next
// one assumes. For example, the edited G4EDIT row still holds JO01 when the query counts JO rows.
TEST_F(VhfProgram, CountLineMapsEditsDeletionAndReadOnlyQueries)
{
    VhfWindow* w = openWindow();
    ASSERT_NE(w, nullptr);
    // On VHF with every field: the count line is the file's own distinct count.
    ASSERT_NO_FATAL_FAILURE(pickFromList(w->findChild<QComboBox*>(QStringLiteral("ComboBand")), QStringLiteral("ALL VHF")));
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button6"));
    // The file's count is checked on its own (JO01, JO02, JO62, IO91, IO92, JN18), and the label
    // must then carry that same number.
    const QString squares = onFile(QStringLiteral("SELECT COUNT(DISTINCT Locator) FROM Worked WHERE Band > 30"));
    EXPECT_EQ(squares, QStringLiteral("6"));
    EXPECT_TRUE(w->infoLabel()->text().startsWith(QStringLiteral("ALL:  ") + squares + QStringLiteral(" Locator from Field: ALL")))
        << w->infoLabel()->text().toStdString();
    // 324 matches the ALLFields row count that the upgrade test checks.
    EXPECT_EQ(w->Label8()->text(), QStringLiteral("Fields = 324"));

    // The field map, then a double-click on JO shows its squares and colours.
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button4"));
    ASSERT_TRUE(w->VHFGRID()->isVisible());
    // The test relies on JO sitting at row 3, column 9 of the field map. After the double-click it
    // relies on JO01 sitting at row 8, column 0 of the square map.
    ASSERT_EQ(w->map()->cellText(3, 9), QStringLiteral("JO"));
    clickCell(w->VHFGRID(), 3, 9, true);
    ASSERT_FALSE(w->map()->fieldsShown());
    EXPECT_EQ(w->map()->cellText(8, 0), QStringLiteral("JO01"));
    // JO01: card-confirmed on SSB, then unconfirmed on CW in the sort order: light red.
    EXPECT_EQ(w->map()->cellColour(8, 0), GridSquareMap::LightRed);
    // JO02's only row is card-confirmed, which gives Red.
    EXPECT_EQ(w->map()->cellColour(w->map()->cellOf(QStringLiteral("JO02")).first, 0), GridSquareMap::Red);
    // Cell 0,0 is expected to carry no colour code at all.
    EXPECT_EQ(w->map()->cellColour(0, 0), 0);
    // The model paints the LightRed code as the background 0xFF,0xC0,0xC0, so the colour reaches
    // the view and not just the map's table.
    EXPECT_EQ(w->VHFGRID()->model()->data(w->VHFGRID()->model()->index(8, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(0xFF, 0xC0, 0xC0));
    // Counts distinct squares: JO01, JO02 and JO62, with JO01's two rows counted once.
    EXPECT_TRUE(w->infoLabel()->text().startsWith(QStringLiteral("Worked:  3 Locator from Field: JO")))
        << w->infoLabel()->text().toStdString();
    // A click on a square tells its distance from the station.
    clickCell(w->VHFGRID(), 8, 0);
    // Only the prefix is pinned; the distance figure itself is not checked.
    EXPECT_TRUE(w->infoLabel()->text().startsWith(QStringLiteral("Distance from IO91VL to JO01 :  ")))
        << w->infoLabel()->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button4"));

    // Every field again; "jo01ab" typed over IO91 stores JO01 in its field.
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button6"));
    int r = rowOf(w, "G4EDIT");
    ASSERT_GE(r, 0);
    // Column 0 is the locator. The check reads Locator and Field joined by a comma, so both
    // columns are seen to change from IO91,IO.
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(w->DBGrid2(), r, 0, QStringLiteral("jo01ab")));
    EXPECT_EQ(onFile(QStringLiteral("SELECT Locator || ',' || Field FROM Worked WHERE Callsign = 'G4EDIT'")), QStringLiteral("JO01,JO"));
    // A text that is no locator is told and changes nothing.
    prompter_->clear();
    // The message list was cleared first, so it holds only what this edit showed. The locator
    // stays JO01 from the edit before.
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(w->DBGrid2(), r, 0, QStringLiteral("XX99")));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("LOCATOR INPUT ERROR\rRESTORING OLD VALUE")));
    EXPECT_EQ(onFile(QStringLiteral("SELECT Locator FROM Worked WHERE Callsign = 'G4EDIT'")), QStringLiteral("JO01"));
    // A 20-character call keeps its first 15; band "abc" keeps the band.
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(w->DBGrid2(), r, 1, QStringLiteral("g4editabcdefghijklmn")));
    // The row is found by rowid because its callsign changes here. Twenty characters go in;
    // "G4EDIT" plus nine letters come out, upper-cased.
    EXPECT_EQ(onFile(QStringLiteral("SELECT Callsign FROM Worked WHERE rowid = 5")), QStringLiteral("G4EDITABCDEFGHI"));
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(w->DBGrid2(), r, 3, QStringLiteral("abc")));
    // Band is column 3. After "abc" the row still reads back as 144.0 in the file.
    EXPECT_EQ(onFile(QStringLiteral("SELECT Band FROM Worked WHERE rowid = 5")), QStringLiteral("144.0"));

    // Delete removes the register row only; the log keeps every QSO.
    const QString logBefore = sqlite(QStringLiteral("SELECT COUNT(*) FROM LOG"));
    r = rowOf(w, "G4DEL");
    ASSERT_GE(r, 0);
    // The click selects the G4DEL row so Delete acts on it, and the scripted Yes then answers the
    // confirmation.
    clickCell(w->DBGrid2(), r, 1);
    prompter_->clear();
    prompter_->answer(QMessageBox::Yes);
    QTest::keyClick(w->DBGrid2(), Qt::Key_Delete);
    ASSERT_FALSE(shownTexts().isEmpty());
    EXPECT_EQ(shownTexts().last(), QStringLiteral("Delete this entry from Grid Locator database\rThis entry will NOT be deleted from LOG"));
    EXPECT_EQ(onFile(QStringLiteral("SELECT COUNT(*) FROM Worked WHERE Callsign = 'G4DEL'")), QStringLiteral("0"));
    // Seven rows less G4DEL leaves six.
    EXPECT_EQ(onFile(QStringLiteral("SELECT COUNT(*) FROM Worked")), QStringLiteral("6"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM LOG")), logBefore);

    // The query frame: a statement that would write is refused, the file unchanged.
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button15"));
    auto* sql = w->findChild<QPlainTextEdit*>(QStringLiteral("sqlText"));
    auto* execute = w->findChild<QPushButton*>(QStringLiteral("ExecuteButton"));
    ASSERT_TRUE(sql->isVisible());
    // All callsigns in rowid order as one string, so any delete or update by a refused statement
    // would change it.
    const QString rowsBefore = onFile(QStringLiteral("SELECT group_concat(Callsign) FROM Worked"));
    // The four cases are a plain delete, a second statement after a harmless SELECT, an ATTACH
    // that would create a file, and an update. Each must leave "error" in the label.
    for (const char* bad : {"DELETE FROM Worked", "SELECT * FROM Worked; DELETE FROM Worked",
                            "ATTACH 'x.db' AS x", "UPDATE Worked SET Callsign = 'X'"}) {
        SCOPED_TRACE(bad);
        ASSERT_NO_FATAL_FAILURE(retype(sql, QString::fromLatin1(bad)));
        QTest::mouseClick(execute, Qt::LeftButton);
        EXPECT_EQ(w->infoLabel()->text(), QStringLiteral("error"));
        EXPECT_EQ(onFile(QStringLiteral("SELECT group_concat(Callsign) FROM Worked")), rowsBefore);
    }
    // ATTACH would have created x.db beside the register, so its absence shows the statement did
    // not run.
    EXPECT_FALSE(QFileInfo::exists(folder_.file(QStringLiteral("Logs/G4ABC/x.db"))));
    // The builder's text runs, its rows shown read-only.
    ASSERT_NO_FATAL_FAILURE(retype(w->findChild<QLineEdit*>(QStringLiteral("strSearch1")), QStringLiteral("JO*")));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("SearchButton")), Qt::LeftButton);
    // The Search button only builds the statement into the text box; Execute then runs it.
    EXPECT_EQ(sql->toPlainText(), QStringLiteral("Select * FROM Worked WHERE Locator LIKE 'JO*' ORDER BY Locator"));
    QTest::mouseClick(execute, Qt::LeftButton);
    EXPECT_EQ(w->infoLabel()->text(), QStringLiteral("User Search / Query"));
    QAbstractItemModel* shown = w->DBGrid2()->model();
    // The query's rows come in a model of their own, not the window's register rows.
    ASSERT_NE(shown, w->rows());
    // Five rows start with JO by now: the three JO01 rows (one of them the edited G4EDIT row),
    // JO02 and JO62.
    EXPECT_EQ(shown->rowCount(), 5);
    // The query model gives no editable flag, so a cell edit cannot reach the file.
    EXPECT_FALSE(shown->flags(shown->index(0, 0)).testFlag(Qt::ItemIsEditable));
}

// The MWD file is built from squares clicked on one band's square map. The Find QSO half then
// reuses the same window.
TEST_F(VhfProgram, MostWantedFileAndFindQso)
{
    VhfWindow* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Not on every band at once.
    ASSERT_NO_FATAL_FAILURE(pickFromList(w->findChild<QComboBox*>(QStringLiteral("ComboBand")), QStringLiteral("ALL VHF")));
    prompter_->clear();
    // Button17 opens the most-wanted frame. On ALL VHF it refuses with a single message and the
    // frame stays hidden.
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button17"));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Select required 'Band' before attempting export")});
    auto* frame = w->findChild<QGroupBox*>(QStringLiteral("MWDframe"));
    EXPECT_FALSE(frame->isVisible());

    // 144 MHz, the field map, and field JO by a double-click.
    ASSERT_NO_FATAL_FAILURE(pickFromList(w->findChild<QComboBox*>(QStringLiteral("ComboBand")), QStringLiteral("144")));
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button6"));
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button4"));
    // As in the first test, a double-click on JO's field cell opens the square map of field JO.
    clickCell(w->VHFGRID(), 3, 9, true);
    ASSERT_EQ(w->map()->cellText(8, 0), QStringLiteral("JO01"));
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button17"));
    ASSERT_TRUE(frame->isVisible());
    // The proposed file name is built from the band and the callsign, in the Output folder.
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtMWDFilename"))->text(),
              folder_.file(QStringLiteral("Output/144M_G4ABC.mwd")));
    // A worked square asks first, an unworked one does not.
    prompter_->clear();
    prompter_->answer(QMessageBox::Yes);
    // JO01 was worked on 144 in SetUp, so a question comes first and the scripted Yes adds it.
    clickCell(w->VHFGRID(), 8, 0);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Locator Grid JO01 has been worked before\r\nDo you still want to add to MWD List?")});
    const QPair<int, int> jo12 = w->map()->cellOf(QStringLiteral("JO12"));
    clickCell(w->VHFGRID(), jo12.first, jo12.second);
    clickCell(w->VHFGRID(), jo12.first, jo12.second);   // once only
    // Two clicks on JO12 add it once, so the list holds JO01 and JO12 in click order and the count
    // label reads 2.
    EXPECT_EQ(w->mwdSquares(), (QStringList{QStringLiteral("JO01"), QStringLiteral("JO12")}));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblNumberAdded"))->text(), QStringLiteral("2"));
    // A radius that is no number is told; nothing is added.
    ASSERT_NO_FATAL_FAILURE(retype(w->findChild<QLineEdit*>(QStringLiteral("txtRadiusLand")), QStringLiteral("abc")));
    prompter_->clear();
    const QPair<int, int> jo13 = w->map()->cellOf(QStringLiteral("JO13"));
    // JO13 is unworked, so the only message is the radius complaint.
    clickCell(w->VHFGRID(), jo13.first, jo13.second);
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts().first().startsWith(QStringLiteral("DX Radius Land must be a distance in km")));
    ASSERT_NO_FATAL_FAILURE(retype(w->findChild<QLineEdit*>(QStringLiteral("txtRadiusLand")), QStringLiteral("2000")));
    ASSERT_NO_FATAL_FAILURE(retype(w->findChild<QLineEdit*>(QStringLiteral("txtEmail")), QStringLiteral("g4abc@example.org")));
    prompter_->clear();
    // Command2 writes the file with the radius and e-mail entered above.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Done")});
    QFile g(QStringLiteral(QV_TEST_DATA_DIR "/144M_G4ABC.mwd"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // The golden file carries placeholders for today's date and the program version, so the
    // comparison holds on any day and any build.
    const QString golden = QString::fromLatin1(g.readAll())
                 .replace(QStringLiteral("@DATE@"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))
                 .replace(QStringLiteral("@VERSION@"), GetProgramVersion(false));
    EXPECT_EQ(QString::fromLatin1(folder_.read(QStringLiteral("Output/144M_G4ABC.mwd"))), golden);

    // Find QSO: DL1ABC's FT8 row is found by its call, date and the square in Remarks.
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button4"));
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button6"));
    // DL1ABC's register row is on JO62, which SetUp put in that QSO's Remarks; the toolbar clicks
    // above left the map and showed every field so the row is listed.
    const int r = rowOf(w, "DL1ABC");
    ASSERT_GE(r, 0);
    clickCell(w->DBGrid2(), r, 1);
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button2"));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
    // The log form's first box shows the call that was found.
    EXPECT_EQ(form()->box(0)->text(), QStringLiteral("DL1ABC"));
    // G4AAA's QSO is not in the log.
    clickCell(w->DBGrid2(), rowOf(w, "G4AAA"), 1);
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button2"));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("NOT FOUND IN LOG")});
}

// Export and print run over all seven rows of ALL VHF with every field shown.
TEST_F(VhfProgram, RowsExportAndPrint)
{
    VhfWindow* w = openWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pickFromList(w->findChild<QComboBox*>(QStringLiteral("ComboBand")), QStringLiteral("ALL VHF")));
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button6"));
    ASSERT_EQ(w->rows()->recordCount(), 7);
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button16"));
    // Only the first message (the question) and the last (the done message) are pinned; anything
    // in between is not checked.
    ASSERT_GE(shownTexts().size(), 3);
    EXPECT_EQ(shownTexts().first(), QStringLiteral("DO YOU WANT TO EXPORT DATA?"));
    EXPECT_EQ(shownTexts().last(), QStringLiteral("DONE!  Exported: 7"));
    const QString exported = QString::fromLatin1(folder_.read(QStringLiteral("Output/LOCATOR.TXT")));
    // Seven CRLF line ends, one per exported row.
    EXPECT_EQ(exported.count(QStringLiteral("\r\n")), 7);
    // Each field is quoted and comma-separated, with the locator before the callsign.
    EXPECT_TRUE(exported.contains(QStringLiteral("\"JN18\",\"F4AAA\""))) << exported.toStdString();

    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button19"));
    ASSERT_FALSE(shownTexts().isEmpty());
    EXPECT_TRUE(shownTexts().first().startsWith(QStringLiteral("PRINT Grid Locator "))) << shownTexts().first().toStdString();
    // The PDF's name is not pinned, but exactly one must appear in Output.
    const QStringList pdfs = QDir(folder_.file(QStringLiteral("Output"))).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    // simplified() collapses the line breaks and spacing left by text extraction, so phrases match
    // across them.
    const QString text = pdfText(folder_.file(QStringLiteral("Output/") + pdfs.first())).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Quorvane Grid Locator Database of G4ABC"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("F4AAA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1"))) << text.toStdString();
}

TEST_F(VhfProgram, SummaryExportsPrintsAndSavesItsPicture)
{
    VhfWindow* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Button20 opens the summary window over the register; the steps below use its VHF-only,
    // confirmed view.
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button20"));
    auto* s = reportWindow<VhfSummaryWindow>("frmVHFGridMap");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("GRID LOCATOR SUMMARY G4ABC"));
    ASSERT_NO_FATAL_FAILURE(clickToolButton(s, "Toolbar1_Button5"));   // VHF ONLY
    ASSERT_NO_FATAL_FAILURE(clickToolButton(s, "Toolbar1_Button1"));   // Show Confirmed
    QStandardItemModel* m = s->gridModel();
    ASSERT_GE(m->rowCount(), 2);
    // Finds the 144 row by its label, or -1 if the summary has none, which the assert below stops.
    const int at144 = [&] {
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->item(i, 0)->text() == QLatin1String("144"))
                return i;
        return -1;
    }();
    ASSERT_GE(at144, 0);
    EXPECT_EQ(m->item(at144, 1)->text(), QStringLiteral("W"));
    EXPECT_EQ(m->item(at144, 2)->text(), QStringLiteral("4"));       // JO01 JO02 JO62 IO91
    // The row after the worked row counts confirmed squares. JO01 and JO02 count by card and JO62
    // only through eConfirmed, while IO91's row has neither.
    EXPECT_EQ(m->item(at144 + 1, 2)->text(), QStringLiteral("3"));   // JO01 JO02 JO62
    EXPECT_TRUE(s->txtTitle()->text().startsWith(QStringLiteral("Grid Locator Summary for G4ABC  -  IO91VL")));

    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickToolButton(s, "Toolbar1_Button3"));
    ASSERT_NO_FATAL_FAILURE(expectGolden(QStringLiteral("Output/BandMap of G4ABC.TXT"), "BandMap of G4ABC.TXT"));
    ASSERT_GE(shownTexts().size(), 2);
    EXPECT_TRUE(shownTexts().first().contains(QStringLiteral("BandMap of G4ABC.TXT"))) << shownTexts().first().toStdString();
    // The reported export count is one above the model's row count.
    EXPECT_EQ(shownTexts().last(), QStringLiteral("DONE!  Exported: ") + QString::number(m->rowCount() + 1));

    ASSERT_NO_FATAL_FAILURE(clickToolButton(s, "Toolbar1_Button4"));
    const QString text = pdfText(folder_.file(QStringLiteral("Output/GridLocatorSummary.pdf"))).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Quorvane DXCC Band Map"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("GRID LOCATOR SUMMARY G4ABC"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1"))) << text.toStdString();

    // "Save bitmap": cancelled writes nothing; a chosen file gets the picture.
    prompter_->cancelSaveFile();
    ASSERT_NO_FATAL_FAILURE(clickToolButton(s, "Toolbar1_Button2"));
    // Both spellings of the extension are looked for, so no picture under either name slipped
    // through.
    EXPECT_TRUE(QDir(folder_.file(QStringLiteral("Output"))).entryList({QStringLiteral("*.BMP"), QStringLiteral("*.bmp")}).isEmpty());
    prompter_->answerSaveFile(folder_.file(QStringLiteral("Output/VHFLocatorImage.BMP")));
    ASSERT_NO_FATAL_FAILURE(clickToolButton(s, "Toolbar1_Button2"));
    const QByteArray bmp = folder_.read(QStringLiteral("Output/VHFLocatorImage.BMP"));
    // A picture file of more than 1000 bytes starting with the BMP signature "BM".
    ASSERT_GT(bmp.size(), 1000);
    EXPECT_TRUE(bmp.startsWith("BM"));
    // The save dialog's title is the last thing shown.
    EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("Save Grid Locator Summary As Bitmap (.BMP) file"));
}

// The summary's Export where the disk lets it down: a full disk and a file
// made read-only each keep the earlier export byte for byte, leave no
// half-written file beside it, and say why instead of "DONE!".
TEST_F(VhfProgram, SummaryExportOnAFullOrReadOnlyDiskKeepsTheEarlierFile)
{
    // SmallDisk gives a separate small file system that can be filled. Without it the test is
    // skipped, not failed.
    test::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small disk: " << disk.error().toStdString();
    VhfWindow* w = openWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button20"));
    auto* s = reportWindow<VhfSummaryWindow>("frmVHFGridMap");
    ASSERT_NE(s, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickToolButton(s, "Toolbar1_Button5"));   // VHF ONLY
    ASSERT_NO_FATAL_FAILURE(clickToolButton(s, "Toolbar1_Button1"));   // Show Confirmed

    // Output is moved onto the small disk so the export runs into its limits.
    ASSERT_TRUE(outputOn(disk.path()));
    const QString name = QStringLiteral("Output/BandMap of G4ABC.TXT");
    // The earlier export is written before the disk is filled, so it is the content the failing
    // exports must leave alone.
    const QByteArray earlier("\"an earlier export\",\r\n");
    {
        QFile f(folder_.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    ASSERT_TRUE(disk.fill());

    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickToolButton(s, "Toolbar1_Button3"));
    ASSERT_GE(shownTexts().size(), 2);
    EXPECT_TRUE(shownTexts().last().startsWith(QStringLiteral("EXPORT FAILED: Disk full"))) << shownTexts().last().toStdString();
    EXPECT_TRUE(shownTexts().last().contains(QStringLiteral("the old file is kept"))) << shownTexts().last().toStdString();
    for (const QString& t : shownTexts())
        EXPECT_FALSE(t.startsWith(QStringLiteral("DONE!"))) << t.toStdString();
    EXPECT_EQ(folder_.read(name), earlier);
    // entryList with QDir::Files and no QDir::Hidden leaves out dot-named files such as .filler,
    // so the list shows only what the export could have left. A single name means no half-written
    // file sits beside it.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{QStringLiteral("BandMap of G4ABC.TXT")});

    // Room again, but the file itself read-only: said so, the file unchanged.
    QFile::remove(disk.path() + QStringLiteral("/.filler"));
    {
        // The lock lasts for this block only, because the last export below needs the file
        // writable again.
        test::Unwritable locked(folder_.file(name));
        prompter_->clear();
        ASSERT_NO_FATAL_FAILURE(clickToolButton(s, "Toolbar1_Button3"));
        ASSERT_FALSE(shownTexts().isEmpty());
        EXPECT_TRUE(shownTexts().last().startsWith(QStringLiteral("EXPORT FAILED: Read-only file"))) << shownTexts().last().toStdString();
        EXPECT_EQ(folder_.read(name), earlier);
    }
    // Again, no other file sits beside the export.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{QStringLiteral("BandMap of G4ABC.TXT")});

    // With room and rights the export goes through whole.
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickToolButton(s, "Toolbar1_Button3"));
    // The same count rule as the normal export: one above the model's rows.
    EXPECT_EQ(shownTexts().last(), QStringLiteral("DONE!  Exported: ") + QString::number(s->gridModel()->rowCount() + 1));
    ASSERT_NO_FATAL_FAILURE(expectGolden(name, "BandMap of G4ABC.TXT"));
}

// The squares of the window's filter on the dynamic map: "Mapping" waits for
// the map's page, each export replaces the last one's squares, counted in the
// page itself, and a map closed under the window greys the button again.
TEST_F(VhfProgram, MappingHighlightsTheFilteredSquaresOnTheDynamicMap)
{
    // An older register also holds a square that is no locator.
    Database::open(registerPath())
        ->exec(QStringLiteral("INSERT INTO Worked (Locator, Callsign, \"Date\", Band, Mode, Prop, Confirmed, Field, eConfirmed) "
                              "VALUES ('XX99', 'G4BAD', '2024-05-06', 144, 'SSB', 'TR', 0, 'XX', 0)"));
    // The XX99 row is added before the window opens, so the window's rows include it.
    VhfWindow* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Button 18 is Mapping. It starts shown but greyed while no dynamic map is open, with a
    // tooltip about enabling it.
    QAction* mapping = w->button(18);
    ASSERT_NE(mapping, nullptr);
    EXPECT_TRUE(mapping->isVisible());
    EXPECT_FALSE(mapping->isEnabled());
    EXPECT_TRUE(mapping->toolTip().contains(QStringLiteral("Enable"))) << mapping->toolTip().toStdString();

    // The map enabled through the menu: the open window's button follows.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuMapDynamicEnable"));
    // The map is looked up by name as a direct child of the main frame on every call, so once it
    // closes the lookup gives null.
    auto map = [&] {
        return static_cast<MapWindow*>(frame_->findChild<QWidget*>(QStringLiteral("frmMapDynamic"), Qt::FindDirectChildrenOnly));
    };
    ASSERT_NE(map(), nullptr) << shownTexts().join('|').toStdString();
    // The page loads asynchronously, so up to 60 seconds are allowed before the button state is
    // checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return map()->MapPageLoaded(); }, 60000)) << map()->windowTitle().toStdString();
    EXPECT_TRUE(mapping->isEnabled());
    // evaluate answers through a callback, so the lambda waits up to 20 seconds for it.
    // QTRY_COMPARE calls it again until the count matches.
    auto squaresOnPage = [&] {
        QVariant out;
        bool done = false;
        map()->page()->evaluate(QStringLiteral("document.querySelectorAll('.qv-square').length"), [&](const QVariant& v) {
            out = v;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
        return out.toInt();
    };

    // 144 MHz, every field: the four squares of the file.
    ASSERT_NO_FATAL_FAILURE(pickFromList(w->findChild<QComboBox*>(QStringLiteral("ComboBand")), QStringLiteral("144")));
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button6"));
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button18"));
    // XX99 is on 144 too, so it is left out of the file count to match what the map can show.
    const QString on144 = onFile(QStringLiteral("SELECT COUNT(DISTINCT Locator) FROM Worked WHERE Band = 144 AND Locator <> 'XX99'"));
    ASSERT_EQ(on144, QStringLiteral("4"));
    // The four squares are JO01, JO02, JO62 and IO91; XX99 is not drawn.
    QTRY_COMPARE_WITH_TIMEOUT(squaresOnPage(), 4, 20000);
    EXPECT_TRUE(map()->windowTitle().startsWith(QStringLiteral("Quorvane Mapping Grid Locators ")))
        << map()->windowTitle().toStdString();
    EXPECT_TRUE(map()->windowTitle().contains(QStringLiteral(" on 144 MHz "))) << map()->windowTitle().toStdString();
    // The title reports the one row left out, G4BAD's XX99.
    EXPECT_TRUE(map()->windowTitle().endsWith(QStringLiteral("(1 not a locator, left out)"))) << map()->windowTitle().toStdString();
    EXPECT_TRUE(mapping->isEnabled());

    // Every VHF band: the squares replace those of 144 MHz.
    ASSERT_NO_FATAL_FAILURE(pickFromList(w->findChild<QComboBox*>(QStringLiteral("ComboBand")), QStringLiteral("ALL VHF")));
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button18"));
    // Six, not ten: IO92 and JN18 join the four 144 squares, and the earlier squares are replaced
    // rather than added to.
    QTRY_COMPARE_WITH_TIMEOUT(squaresOnPage(), 6, 20000);
    EXPECT_TRUE(map()->windowTitle().contains(QStringLiteral(" on ALL VHF "))) << map()->windowTitle().toStdString();

    // The map closed under the open window: "Mapping" greys, and nothing is told.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuMapDynamicEnable"));
    // The same menu item closes the map. Closing is not immediate, hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(map() == nullptr, 10000);
    EXPECT_FALSE(mapping->isEnabled());
    prompter_->clear();
    // A click on the greyed button shows no message and does not enable it.
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button18"));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();
    EXPECT_FALSE(mapping->isEnabled());
}

} // namespace
} // namespace qv::test

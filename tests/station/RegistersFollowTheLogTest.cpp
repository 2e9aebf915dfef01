// The award registers follow what the log stores, on the real frame: the award
// questions answered while a QSO is typed, then the QSO corrected, stored or
// deleted with the operator's keys, buttons and toolbar; the registers and the
// log read from their files with SQL.
#include "StationFixture.h"

#include "mainwindow/PageForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

using namespace qv;
using namespace qv::test;

namespace {

class RegistersFollowTheLog : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(clickWindow(frame.get()));
        for (const char* mark : {"mnuPrefixAuto", "mnuDXCCAuto", "mnuWAEAuto", "mnuLocatorAuto"})
            if (!checked(mark))
                ASSERT_NO_FATAL_FAILURE(menu(mark));
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    void key(int k) { QTest::keyClick(focused(), Qt::Key(k)); }
    // The call typed and Enter (its look-up), then the boxes typed one by one
    // and Enter in Remarks, the last of them: the award questions, each
    // answered Yes (the prompter's answer when none is queued).
    void typeAndCheck(const QString& call, const char* band, const char* mode, const char* remarks)
    {
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), call));
        key(Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(typeQso({{QsoField::STime, "1200"},
                                         {QsoField::Band, band},
                                         {QsoField::Mode, mode},
                                         {QsoField::ReportIn, "59"},
                                         {QsoField::Remarks, remarks}}));
        prompter->clear();
        key(Qt::Key_Return);
        ASSERT_TRUE(told("ADD TO THE DXCC DATABASE?")) << shown().toStdString();
    }
    void end()
    {
        const int before = rows();
        QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return rows() == before + 1; })) << "the QSO was not stored";
    }
    bool told(const char* part) const { return shown().contains(QLatin1String(part)); }
    QString shown() const
    {
        QStringList out;
        for (const auto& s : prompter->shown())
            out << s.text;
        return out.join(QLatin1Char('|'));
    }
    // A register's slots as "call band mode" (and the entity where it has one).
    QString slotsOf(const char* file) const
    {
        auto db = Database::open(folder.file(QStringLiteral("Logs/G4ABC/") + QLatin1String(file)), Database::Mode::ReadOnly);
        const bool code = QString::fromLatin1(file) != QLatin1String("VHF.MDB");
        QSqlQuery q = db->exec(QStringLiteral("SELECT upper(Callsign), printf('%g', Band), trim(Mode)%1 FROM Worked ORDER BY rowid")
                                   .arg(code ? QStringLiteral(", CAST(Code AS INTEGER)") : QStringLiteral(", Locator")));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                     q.value(3).toString());
        return out.join(QLatin1Char('|'));
    }
    // The same, in the order of their text: where a slot moved to is no matter.
    QString sortedSlotsOf(const char* file) const
    {
        QStringList held = slotsOf(file).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        held.sort();
        return held.join(QLatin1Char('|'));
    }
    // The QSO's row on the log page, clicked: the entry window shows it.
    void chooseStored(const QString& call)
    {
        QTableView* grid = frame->pageForm()->PageGrid();
        QAbstractItemModel* m = grid->model();
        ASSERT_TRUE(waitFor([&] { return m->rowCount() == rows(); })) << m->rowCount() << " rows on the log page";
        int row = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == call)
                row = r;
        ASSERT_GE(row, 0) << call.toStdString();
        grid->scrollTo(m->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(row, 0)).center());
        ASSERT_TRUE(waitFor([&] { return box(QsoField::Callsign) == call; }))
            << row << " of " << m->rowCount() << " shows [" << box(QsoField::Callsign).toStdString() << "] for [" << call.toStdString() << "] visible "
            << grid->isVisible();
    }
};

// A move the rule refuses (the shown QSO's band emptied, another row clicked
// on the log page): the entry window keeps the QSO, and the log page's
// highlight stays on its row, not on the row clicked.
TEST_F(RegistersFollowTheLog, ARefusedMoveLeavesTheLogPageOnTheShownQso)
{
    ASSERT_NO_FATAL_FAILURE(typeAndCheck(QStringLiteral("OH0ABC"), "14.2", "CW", "x"));
    ASSERT_NO_FATAL_FAILURE(end());
    ASSERT_NO_FATAL_FAILURE(typeAndCheck(QStringLiteral("DL1ABC"), "14.025", "CW", "y"));
    ASSERT_NO_FATAL_FAILURE(end());
    ASSERT_NO_FATAL_FAILURE(chooseStored(QStringLiteral("OH0ABC")));
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Band), QString()));

    QTableView* grid = frame->pageForm()->PageGrid();
    QAbstractItemModel* m = grid->model();
    int shownRow = -1, clickedRow = -1;
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() == QLatin1String("OH0ABC"))
            shownRow = r;
        if (m->index(r, 0).data().toString() == QLatin1String("DL1ABC"))
            clickedRow = r;
    }
    ASSERT_GE(shownRow, 0);
    ASSERT_GE(clickedRow, 0);
    prompter->clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(clickedRow, 0)).center());
    ASSERT_TRUE(told("QSO NOT CHANGED")) << shown().toStdString();
    EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("OH0ABC"));
    const auto highlighted = [&] {
        QList<int> out;
        for (const QModelIndex& i : grid->selectionModel()->selectedRows())
            out << i.row();
        return out;
    };
    EXPECT_TRUE(waitFor([&] { return highlighted() == QList<int>{shownRow}; }))
        << "highlighted rows: " << QStringList([&] {
               QStringList t;
               for (int r : highlighted())
                   t << QString::number(r);
               return t;
           }()).join(QLatin1Char(',')).toStdString()
        << ", shown row " << shownRow;
    EXPECT_EQ(grid->currentIndex().row(), shownRow);
    // The log keeps the QSO as it was.
    EXPECT_EQ(value(QStringLiteral("SELECT printf('%g', Band) FROM LOG WHERE Callsign = 'OH0ABC'")).toString(),
              QStringLiteral("14.2"));
}

// The questions were about 50 MHz FM; the operator then made it 14.2 MHz: the
// registers hold the stored 14 MHz QSO, no 50 MHz slot, and no square (a grid
// square counts above 30 MHz only).
TEST_F(RegistersFollowTheLog, ABandChangedAfterTheQuestionsIsTheOneCounted)
{
    ASSERT_NO_FATAL_FAILURE(typeAndCheck(QStringLiteral("OH0ABD"), "50.1", "FM", "KP05AB"));
    ASSERT_TRUE(told("KP05 IS ALL TIME NEW ONE"));
    // Nothing is written before the save.
    EXPECT_EQ(slotsOf("DXCC.MDB"), QString());
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Band), QStringLiteral("14.2")));
    const int asked = int(prompter->shown().size());
    ASSERT_NO_FATAL_FAILURE(end());
    EXPECT_EQ(value(QStringLiteral("SELECT printf('%g', Band) FROM LOG")).toString(), QStringLiteral("14.2"));
    EXPECT_EQ(slotsOf("DXCC.MDB"), QStringLiteral("OH0ABD 14 FM 5"));
    EXPECT_EQ(slotsOf("WAE.MDB"), QStringLiteral("OH0ABD 14 FM 5"));
    EXPECT_EQ(slotsOf("VHF.MDB"), QString());
    // The slot for the stored band is written without a question.
    EXPECT_EQ(int(prompter->shown().size()), asked) << shown().toStdString();
}

// The call corrected after the questions: the stored call is the one counted,
// in the entity the stored QSO has, and the first call in none. A correction to
// another country counts in that country's slot, whether the corrected call had
// its own look-up or not; the QSO is stored with the button or with Alt+E.
TEST_F(RegistersFollowTheLog, ACallCorrectedAfterTheQuestionsIsTheOneCounted)
{
    struct Case {
        const char* typed;
        const char* band;
        const char* mode;
        const char* remarks;
        const char* corrected;
        bool lookUp;   // Enter on the corrected call: its own look-up
        bool altE;     // stored with Alt+E from the callsign box, not the button
        const char* code;   // the entity the log stores
        const char* dxcc;
        const char* wae;
        const char* vhf;
    } const cases[] = {
        {"OH0ABC", "50.1", "FM", "KP05AB", "oh0abd", false, false, "5", "OH0ABD 50 FM 5", "OH0ABD 50 FM 5",
         "OH0ABD 50 FM KP05"},
        {"DL1ABC", "50.1", "FM", "KP05AB", "f5abc", true, false, "227", "F5ABC 50 FM 227", "F5ABC 50 FM 227",
         "F5ABC 50 FM KP05"},
        {"DL3ABC", "14", "cw", "x", "sp3abc", false, true, "269", "SP3ABC 14 A1A 269", "SP3ABC 14 A1A 269", ""},
        {"DL3ABC", "14", "cw", "x", "sp3abc", true, true, "269", "SP3ABC 14 A1A 269", "SP3ABC 14 A1A 269", ""},
        {"DL3ABC", "14", "cw", "x", "sp3abc", false, false, "269", "SP3ABC 14 A1A 269", "SP3ABC 14 A1A 269", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " to " + c.corrected + (c.lookUp ? " with Enter" : "")
                     + (c.altE ? " and Alt+E" : ""));
        ASSERT_NO_FATAL_FAILURE(typeAndCheck(QString::fromLatin1(c.typed), c.band, c.mode, c.remarks));
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), QString::fromLatin1(c.corrected)));
        if (c.lookUp)
            key(Qt::Key_Return);
        if (c.altE) {
            const int before = rows();
            QTest::keyClick(focused(), Qt::Key_E, Qt::AltModifier);
            ASSERT_TRUE(waitFor([&] { return rows() == before + 1; })) << "the QSO was not stored";
        } else {
            ASSERT_NO_FATAL_FAILURE(end());
        }
        EXPECT_EQ(value(QStringLiteral("SELECT upper(Callsign) || ' ' || CAST(Code AS INTEGER) FROM LOG "
                                       "ORDER BY rowid DESC LIMIT 1"))
                      .toString(),
                  QString::fromLatin1(c.corrected).toUpper() + QLatin1Char(' ') + QLatin1String(c.code));
        EXPECT_EQ(slotsOf("DXCC.MDB"), QString::fromLatin1(c.dxcc));
        EXPECT_EQ(slotsOf("WAE.MDB"), QString::fromLatin1(c.wae));
        EXPECT_EQ(slotsOf("VHF.MDB"), QString::fromLatin1(c.vhf));
        // The next case starts from empty registers.
        for (const char* file : {"DXCC.MDB", "WAE.MDB", "VHF.MDB"})
            Database::open(folder.file(QStringLiteral("Logs/G4ABC/") + QLatin1String(file)))
                ->exec(QStringLiteral("DELETE FROM Worked"));
    }
}

// A stored QSO with its DXCC and grid-square slots, deleted with the toolbar
// (OK to the question): the log and both registers are without it. A slot
// another stored QSO backs stays.
TEST_F(RegistersFollowTheLog, ADeletedQsoTakesItsSlotsWithIt)
{
    ASSERT_NO_FATAL_FAILURE(typeAndCheck(QStringLiteral("OH0ABC"), "50.1", "FM", "KP05AB"));
    ASSERT_NO_FATAL_FAILURE(end());
    ASSERT_NO_FATAL_FAILURE(typeAndCheck(QStringLiteral("DL1ABC"), "14.025", "CW", "JO62"));
    ASSERT_NO_FATAL_FAILURE(end());
    // Germany again on 50 MHz FM: its own slots, none needed for the square.
    ASSERT_NO_FATAL_FAILURE(typeAndCheck(QStringLiteral("DL2XYZ"), "50.2", "FM", "KP05"));
    ASSERT_NO_FATAL_FAILURE(end());
    ASSERT_EQ(slotsOf("DXCC.MDB"), QStringLiteral("OH0ABC 50 FM 5|DL1ABC 14 A1A 230|DL2XYZ 50 FM 230"));
    ASSERT_EQ(slotsOf("VHF.MDB"), QStringLiteral("OH0ABC 50 FM KP05"));

    struct Step {
        const char* call;
        const char* dxcc;
        const char* vhf;
    } const steps[] = {
        // KP05 on 50 MHz FM is still backed by DL2XYZ's QSO, which it now names.
        {"OH0ABC", "DL1ABC 14 A1A 230|DL2XYZ 50 FM 230", "DL2XYZ 50 FM KP05"},
        {"DL2XYZ", "DL1ABC 14 A1A 230", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.call);
        ASSERT_NO_FATAL_FAILURE(chooseStored(QString::fromLatin1(s.call)));
        prompter->clear();
        ASSERT_NO_FATAL_FAILURE(clickToolbarButton(6));
        ASSERT_TRUE(told("YOU are about to delete QSO --")) << shown().toStdString();
        EXPECT_EQ(rows(QStringLiteral("Callsign = ?"), {QString::fromLatin1(s.call)}), 0);
        // The deleted QSO is not left on screen as one being typed.
        EXPECT_NE(box(QsoField::Callsign), QString::fromLatin1(s.call));
        EXPECT_EQ(slotsOf("DXCC.MDB"), QString::fromLatin1(s.dxcc));
        EXPECT_EQ(slotsOf("VHF.MDB"), QString::fromLatin1(s.vhf));
    }
}

// A stored QSO's call corrected on its row (typed over, END): the QSO as it was
// has left the log, and the slots only it backed go with it; a slot another
// stored QSO backs stays. The corrected QSO is counted where it belongs now.
TEST_F(RegistersFollowTheLog, AStoredQsoCorrectedTakesBackTheSlotsOfItsOldCall)
{
    ASSERT_NO_FATAL_FAILURE(typeAndCheck(QStringLiteral("DL1ABC"), "14.025", "CW", "x"));
    ASSERT_NO_FATAL_FAILURE(end());
    ASSERT_NO_FATAL_FAILURE(typeAndCheck(QStringLiteral("OH0ABC"), "50.1", "FM", "KP05AB"));
    ASSERT_NO_FATAL_FAILURE(end());
    ASSERT_EQ(slotsOf("DXCC.MDB"), QStringLiteral("DL1ABC 14 A1A 230|OH0ABC 50 FM 5"));
    ASSERT_NO_FATAL_FAILURE(chooseStored(QStringLiteral("DL1ABC")));
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), QStringLiteral("sp3abc")));
    QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'SP3ABC'")) == 1; }))
        << "the correction was not stored";
    EXPECT_EQ(value(QStringLiteral("SELECT CAST(Code AS INTEGER) FROM LOG WHERE Callsign = 'SP3ABC'")).toInt(), 269);
    EXPECT_EQ(slotsOf("DXCC.MDB"), QStringLiteral("OH0ABC 50 FM 5|SP3ABC 14 A1A 269"));
    EXPECT_EQ(slotsOf("WAE.MDB"), QStringLiteral("OH0ABC 50 FM 5|SP3ABC 14 A1A 269"));
}

// Every register the store writes follows deletes and edits of stored QSOs:
// two QSOs back one slot (the portable call first, then the home call, as a
// fresh fill names the first); the first deleted with the toolbar leaves the
// slot to the second, which the slot then names; the second's band edited
// with END moves its slot to the new band (a reference list's row stays and
// shows the new band); the second deleted takes the slot with it. Each step
// is read from the register file.
TEST_F(RegistersFollowTheLog, EveryRegisterTakesBackWhatADeletedOrEditedQsoBacked)
{
    for (const char* mark : {"mnuWAZAuto", "mnuIOTAAuto", "mnuWASAuto", "mnuUSCHAuto", "mnuWABAuto", "mnuIOSAAuto"})
        if (!checked(mark))
            ASSERT_NO_FATAL_FAILURE(menu(mark));
    // The user award register as its manager puts it in place (the template
    // copied), with the operator's award set up to be checked.
    ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("Data/User.TPL")), folder.file(QStringLiteral("Logs/G4ABC/USER.MDB"))));
    Database::open(folder.file(QStringLiteral("Logs/G4ABC/USER.MDB")))
        ->exec(QStringLiteral("UPDATE Configure SET Compare_Field = 'REF', Allow_Checking = 1 WHERE Table_Name = 'WAJA'"));
    struct Case {
        const char* file;
        const char* slot;      // the slot's rows: FROM ... WHERE ...
        const char* call;      // the home call; the first QSO is its portable call
        const char* band;      // as typed, then the band the edit types
        const char* edited;
        const char* bandShown; // the slots' band starts
        const char* editedShown;
        const char* mode;      // as typed, as the slot holds it
        const char* modeShown;
        const char* remarks;
    } const cases[] = {
        {"DXCC.MDB", "Worked WHERE Code = 230", "DL1ABC", "14.025", "7.025", "14", "7", "CW", "A1A", "x"},
        {"VHF.MDB", "Worked WHERE Locator = 'KP05'", "OH0ABC", "50.1", "144.3", "50", "144", "FM", "FM", "KP05AB"},
        {"WAZ.MDB", "WAZWorked WHERE Zone = 14", "DL1ABC", "14.025", "7.025", "14", "7", "CW", "A1A", "x"},
        {"IOTA.MDB", "Worked WHERE REF = 'EU005'", "G4XYZ", "14.025", "7.025", "14", "7", "CW", "A1A", "IOTA EU-005"},
        {"USA.MDB", "Worked WHERE State = 'NY'", "W1AW", "14.025", "7.025", "14", "7", "CW", "A1A", "STATE NY"},
        {"USA.MDB", "Counties WHERE County = 'Kings' AND Stab = 'NY'", "W1AW", "14.025", "7.025", "14", "7", "CW",
         "A1A", "STATE NY,Kings"},
        {"WAB.MDB", "WAB WHERE Area = 'SU12'", "G4XYZ", "14.025", "7.025", "14", "7", "CW", "", "WAB SU12"},
        {"ISLANDS.MDB", "IOSA WHERE REF = 'CL01'", "CE3ABC", "14.025", "7.025", "14", "7", "CW", "A1A", "IOSA CL-01"},
        {"USER.MDB", "WAJA WHERE REF = '13'", "JA1ABC", "14.025", "7.025", "14", "7", "CW", "A1A", "WAJA 13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.slot);
        const QString home = QString::fromLatin1(c.call);
        const QString portable = home + QStringLiteral("/P");
        const auto slot = [&] {
            auto db = Database::open(folder.file(QStringLiteral("Logs/G4ABC/") + QLatin1String(c.file)),
                                     Database::Mode::ReadOnly);
            const bool mode = db->columnNames(QString::fromLatin1(c.slot).section(QLatin1Char(' '), 0, 0))
                                  .contains(QStringLiteral("Mode"), Qt::CaseInsensitive);
            QSqlQuery q = db->exec(QStringLiteral("SELECT upper(Callsign), printf('%g', Band), %1 FROM %2"
                                                  " AND Callsign <> '' ORDER BY rowid")
                                       .arg(mode ? QStringLiteral("trim(Mode)") : QStringLiteral("''"),
                                            QString::fromLatin1(c.slot)));
            QStringList out;
            while (q.next())
                out << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                           .trimmed();
            return out.join(QLatin1Char('|'));
        };
        const auto named = [&](const QString& call, const char* band) {
            return QString(call + QLatin1Char(' ') + QLatin1String(band) + QLatin1Char(' ') + QLatin1String(c.modeShown))
                .trimmed();
        };
        for (const QString& call : {portable, home}) {
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), call));
            key(Qt::Key_Return);
            ASSERT_NO_FATAL_FAILURE(typeQso({{QsoField::STime, "1200"},
                                             {QsoField::Band, c.band},
                                             {QsoField::Mode, c.mode},
                                             {QsoField::ReportIn, "59"},
                                             {QsoField::Remarks, c.remarks}}));
            key(Qt::Key_Return);
            ASSERT_NO_FATAL_FAILURE(end());
        }
        ASSERT_EQ(slot(), named(portable, c.bandShown));
        const auto remove = [&](const QString& call) {
            ASSERT_NO_FATAL_FAILURE(chooseStored(call));
            prompter->clear();
            ASSERT_NO_FATAL_FAILURE(clickToolbarButton(6));
            ASSERT_TRUE(told("YOU are about to delete QSO --")) << shown().toStdString();
            ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = ?"), {call}) == 0; }));
        };
        // One of two backers deleted: the slot stays and names the other.
        ASSERT_NO_FATAL_FAILURE(remove(portable));
        EXPECT_EQ(slot(), named(home, c.bandShown));
        // The other's band edited: the slot of the old band goes, the new band's is counted.
        ASSERT_NO_FATAL_FAILURE(chooseStored(home));
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Band), QString::fromLatin1(c.edited)));
        QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] {
            return rows(QStringLiteral("Callsign = ? AND Band = ?"), {home, QString::fromLatin1(c.edited).toDouble()}) == 1;
        })) << "the edit was not stored";
        EXPECT_EQ(slot(), named(home, c.editedShown));
        // The last backer deleted: the slot goes.
        ASSERT_NO_FATAL_FAILURE(remove(home));
        EXPECT_EQ(slot(), QString());
    }
}

// Search & Replace (File menu) over stored QSOs that alone back their slots:
// the band replaced moves the DXCC, WAE and grid-square slots to the new band,
// and a call replaced takes back the old call's slot and counts the new call
// in the entity the log holds. Each step is driven by clicks and keys in the
// window and read from the register files.
TEST_F(RegistersFollowTheLog, SearchAndReplaceMovesTheSlotsOfTheQsosItChanges)
{
    ASSERT_NO_FATAL_FAILURE(typeAndCheck(QStringLiteral("OH0ABD"), "50.1", "FM", "KP05AB"));
    ASSERT_NO_FATAL_FAILURE(end());
    ASSERT_NO_FATAL_FAILURE(typeAndCheck(QStringLiteral("DL1ABC"), "14.025", "CW", "x"));
    ASSERT_NO_FATAL_FAILURE(end());
    ASSERT_EQ(slotsOf("DXCC.MDB"), QStringLiteral("OH0ABD 50 FM 5|DL1ABC 14 A1A 230"));
    ASSERT_EQ(slotsOf("VHF.MDB"), QStringLiteral("OH0ABD 50 FM KP05"));
    ASSERT_NO_FATAL_FAILURE(menu("mnuFileSearchnReplace"));
    ASSERT_NE(child<QWidget>("frmSearchandReplace"), nullptr);

    struct Step {
        const char* field;
        const char* search;
        const char* replacement;
        const char* stored;   // the log row that shows the run is written
        const char* dxcc;
        const char* wae;
        const char* vhf;
    } const steps[] = {
        {"Band", "50.1", "144.3", "Callsign = 'OH0ABD' AND Band > 144", "DL1ABC 14 A1A 230|OH0ABD 144 FM 5",
         "DL1ABC 14 A1A 230|OH0ABD 144 FM 5", "OH0ABD 144 FM KP05"},
        {"Callsign", "DL1ABC", "dl9zz", "Callsign = 'DL9ZZ'", "DL9ZZ 14 A1A 230|OH0ABD 144 FM 5",
         "DL9ZZ 14 A1A 230|OH0ABD 144 FM 5", "OH0ABD 144 FM KP05"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.field) + " " + s.search + " to " + s.replacement);
        ASSERT_NO_FATAL_FAILURE(pickFromList(child<QComboBox>("frmSearchandReplace/Combo1"), QString::fromLatin1(s.field)));
        ASSERT_NO_FATAL_FAILURE(retype(child<QLineEdit>("frmSearchandReplace/txtSearchFor"), QString::fromLatin1(s.search)));
        ASSERT_NO_FATAL_FAILURE(
            retype(child<QLineEdit>("frmSearchandReplace/txtReplaceWith"), QString::fromLatin1(s.replacement)));
        // Every question answered with its first button: Yes, replace all.
        prompter->clear();
        ASSERT_NO_FATAL_FAILURE(click("frmSearchandReplace/Command1"));
        ASSERT_TRUE(waitFor([&] { return rows(QString::fromLatin1(s.stored)) == 1; })) << shown().toStdString();
        EXPECT_EQ(rows(), 2);
        EXPECT_EQ(sortedSlotsOf("DXCC.MDB"), QString::fromLatin1(s.dxcc));
        EXPECT_EQ(sortedSlotsOf("WAE.MDB"), QString::fromLatin1(s.wae));
        EXPECT_EQ(sortedSlotsOf("VHF.MDB"), QString::fromLatin1(s.vhf));
    }
}

// A card marked received (B typed in the QSL-received box) is recorded in the
// QSL register when the QSO is stored, one record for each QSO. Each QSO
// deleted takes one record of its call, day, band and mode with it.
TEST_F(RegistersFollowTheLog, EachDeletedQsoTakesOneCardRecordWithIt)
{
    if (!checked("mnuQSLAutoUpdate"))
        ASSERT_NO_FATAL_FAILURE(menu("mnuQSLAutoUpdate"));
    const auto cards = [&] {
        auto db = Database::open(folder.file(QStringLiteral("Logs/G4ABC/QSL.MDB")), Database::Mode::ReadOnly);
        return db->scalar(QStringLiteral("SELECT group_concat(upper(Callsign) || ' ' || printf('%g', Band), '|')"
                                         " FROM QSLCards"))
            .toString();
    };
    for (const char* time : {"1200", "1300"}) {
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), QStringLiteral("DL1ABC")));
        key(Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(typeQso({{QsoField::STime, time},
                                         {QsoField::Band, "14.025"},
                                         {QsoField::Mode, "CW"},
                                         {QsoField::ReportIn, "59"}}));
        prompter->clear();
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::QSLIn), QStringLiteral("b")));
        ASSERT_TRUE(box(QsoField::QSLIn).startsWith(QLatin1Char('B'))) << box(QsoField::QSLIn).toStdString();
        ASSERT_NO_FATAL_FAILURE(end());
    }
    // The second QSO finds the first's record (the same call, day, band and
    // stored mode A1A) and is asked whether to add another: Yes.
    ASSERT_TRUE(told("DL1ABC IS ALREADY ENTERED into the QSL Card Datatbase")) << shown().toStdString();
    ASSERT_EQ(cards(), QStringLiteral("DL1ABC 14|DL1ABC 14"));
    for (const int left : {1, 0}) {
        SCOPED_TRACE(left);
        ASSERT_NO_FATAL_FAILURE(chooseStored(QStringLiteral("DL1ABC")));
        prompter->clear();
        ASSERT_NO_FATAL_FAILURE(clickToolbarButton(6));
        ASSERT_TRUE(told("YOU are about to delete QSO --")) << shown().toStdString();
        ASSERT_TRUE(waitFor([&] { return rows() == left; }));
        EXPECT_EQ(cards(), left ? QStringLiteral("DL1ABC 14") : QString());
    }
}

} // namespace

// A QSO cleared after its questions (Ctrl+W) writes nothing, and its answers go
// with it: the same QSO typed again is asked again, and a QSO stored after it
// without checks is counted in no register.
TEST_F(RegistersFollowTheLog, AClearedQsoWritesNothingAndItsAnswersGoWithIt)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(typeAndCheck(QStringLiteral("OH0ABC"), "50.1", "FM", "KP05AB"));
        QTest::keyClick(focused(), Qt::Key_W, Qt::ControlModifier);
        ASSERT_TRUE(box(QsoField::Callsign).isEmpty());
    }
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), QStringLiteral("G3AAA")));
    key(Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(typeQso({{QsoField::STime, "1300"}, {QsoField::Band, "14.025"}, {QsoField::Mode, "CW"}}));
    ASSERT_NO_FATAL_FAILURE(end());
    for (const char* file : {"DXCC.MDB", "WAE.MDB", "VHF.MDB"})
        EXPECT_EQ(slotsOf(file), QString()) << file;
}

// A mode typed as the operator says it ("cw") where the mode list spells it
// A1A: the question names A1A, the mode the log stores, and its answer is the
// one the stored QSO follows: Yes writes the A1A slot, No writes none.
TEST_F(RegistersFollowTheLog, TheQuestionsNameTheModeTheLogStores)
{
    ASSERT_NO_FATAL_FAILURE(typeAndCheck(QStringLiteral("ZS1BBB"), "7.025", "cw", "x"));
    ASSERT_NO_FATAL_FAILURE(end());
    ASSERT_EQ(slotsOf("DXCC.MDB"), QStringLiteral("ZS1BBB 7 A1A 462"));
    struct Case {
        const char* band;
        QMessageBox::StandardButton answer;
        const char* question;
        const char* slots;   // the DXCC register after the save
    } const cases[] = {
        {"21.025", QMessageBox::No, "IS NEW BAND/MODE: 21 MHz/A1A", "ZS1BBB 7 A1A 462"},
        {"14.025", QMessageBox::Yes, "IS NEW BAND/MODE: 14 MHz/A1A", "ZS1BBB 7 A1A 462|ZS1BBB 14 A1A 462"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), QStringLiteral("zs1bbb")));
        key(Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(typeQso({{QsoField::STime, "1200"},
                                         {QsoField::Band, c.band},
                                         {QsoField::Mode, "cw"},
                                         {QsoField::ReportIn, "59"},
                                         {QsoField::Remarks, "x"}}));
        prompter->clear();
        prompter->answer(c.answer);
        key(Qt::Key_Return);
        ASSERT_FALSE(prompter->shown().empty());
        EXPECT_TRUE(prompter->shown().front().text.contains(QLatin1String(c.question))) << shown().toStdString();
        EXPECT_FALSE(told("MHz/CW")) << shown().toStdString();
        const int asked = int(prompter->shown().size());
        ASSERT_NO_FATAL_FAILURE(end());
        EXPECT_EQ(value(QStringLiteral("SELECT Mode FROM LOG ORDER BY rowid DESC LIMIT 1")).toString(),
                  QStringLiteral("A1A"));
        EXPECT_EQ(slotsOf("DXCC.MDB"), QString::fromLatin1(c.slots));
        // The save asks nothing more: the question asked was the one written.
        EXPECT_EQ(int(prompter->shown().size()), asked) << shown().toStdString();
    }
}

// WAZ counts a zone on a band in the mode as entered: a stored QSO edited twice
// within the same zone (another call, then another again, the second written
// by the previous-record button) leaves one slot for the zone, band and mode,
// the mode as its update writes it.
TEST_F(RegistersFollowTheLog, AnEditedQsoKeepsOneWazSlotForItsZoneBandAndMode)
{
    if (!checked("mnuWAZAuto")) {
        ASSERT_NO_FATAL_FAILURE(menu("mnuWAZAuto"));
    }
    const auto waz = [&] {
        auto db = Database::open(folder.file(QStringLiteral("Logs/G4ABC/WAZ.MDB")), Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(QStringLiteral("SELECT CAST(Zone AS INTEGER), printf('%g', Band), '[' || Mode || ']',"
                                              " upper(Callsign) FROM WAZWorked ORDER BY rowid"));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                     q.value(3).toString());
        return out.join(QLatin1Char('|'));
    };
    ASSERT_NO_FATAL_FAILURE(typeAndCheck(QStringLiteral("K1ZZ"), "3.5", "J3E", "x"));
    ASSERT_NO_FATAL_FAILURE(end());
    ASSERT_EQ(waz(), QStringLiteral("5 3.5 [J3E] K1ZZ"));

    ASSERT_NO_FATAL_FAILURE(chooseStored(QStringLiteral("K1ZZ")));
    ASSERT_NO_FATAL_FAILURE(typeQso({{QsoField::Callsign, "G3XYZ"}, {QsoField::Band, "14"}, {QsoField::Mode, "FT8"}}));
    QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'G3XYZ' AND Band = 14")) == 1; }))
        << "the edit was not stored";
    EXPECT_EQ(waz(), QStringLiteral("14 14 [FT8] G3XYZ"));

    ASSERT_NO_FATAL_FAILURE(chooseStored(QStringLiteral("G3XYZ")));
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), QStringLiteral("HB9ZZ")));
    auto* previous = form()->findChild<QPushButton*>(QStringLiteral("Data1_Previous"));
    ASSERT_NE(previous, nullptr);
    QTest::mouseClick(previous, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = 'HB9ZZ'")) == 1; })) << "the edit was not stored";
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(waz(), QStringLiteral("14 14 [FT8] HB9ZZ"));
}

// Log Maintenance driven by the operator on a real log file: each field's check
// by its toolbar button, the bulk repairs by their buttons, DELETE on a row.
#include "SeededLog.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTimer>

using namespace qv;

namespace {

// Band as the entry window stores it: the float32 value; modes as a G
// operator's list spells them.
const test::SeedQso kMaintLog[] = {
    {"DL1ABC", "2024-01-01", "1200", double(float(1.8)), "A1A", ""},
    {"OH0X", "2024-01-01", "1201", double(float(7.3)), "J3E", ""},
    {"K1AA", "2024-01-01", "1202", double(float(50.1)), "FT8", ""},
    {"G3ABC", "2024-01-01", "1203", double(float(0.3)), "A1A", "lf"},
    {"G4XYZ", "2024-01-01", "1204", 0, "A1A", "no band"},
    {"F5AB", "2024-01-01", "1205", double(float(26.5)), "FM", "cb"},
};

class LogMaintenance : public test::SeededLogTest {
protected:
    QWidget* window() const
    {
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmLogMaintenance"))
                return sub->widget();
        return nullptr;
    }
    template <typename T>
    T* control(const char* name) const
    {
        T* w = window()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void checkField(const char* caption)
    {
        auto* bar = control<QToolBar>("Toolbar1");
        for (QAction* a : bar->actions())
            if (a->text() == QLatin1String(caption)) {
                QWidget* b = bar->widgetForAction(a);
                ASSERT_NE(b, nullptr) << caption;
                if (!b->isVisible()) {
                    // Past the window's width: the toolbar's extension button
                    // opens a menu of the rest, where the operator picks it.
                    auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
                    ASSERT_NE(more, nullptr) << caption;
                    ASSERT_TRUE(more->isVisible()) << caption;
                    bool picked = false;
                    QTimer poll;
                    poll.setInterval(20);
                    QObject::connect(&poll, &QTimer::timeout, [&] {
                        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                        if (!menu || !menu->isVisible() || menu->actionGeometry(a).isEmpty())
                            return;
                        poll.stop();
                        picked = true;
                        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                    });
                    poll.start();
                    // The press opens the menu and returns once it closes.
                    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
                    poll.stop();
                    ASSERT_TRUE(picked) << caption;
                    return;
                }
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                return;
            }
        FAIL() << "no button " << caption;
    }
    // A column of the QSOs the grid lists: its values, or its texts as the
    // grid paints them.
    QStringList listed(const char* column) const { return columnOf(column, false); }
    QStringList shown(const char* column) const { return columnOf(column, true); }
    QStringList columnOf(const char* column, bool painted) const
    {
        auto* grid = control<QTableView>("DBGrid1");
        QAbstractItemModel* m = grid->model();
        int c = -1;
        for (int i = 0; i < m->columnCount(); ++i)
            if (m->headerData(i, Qt::Horizontal).toString() == QLatin1String(column))
                c = i;
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, c);
            if (!painted) {
                out << i.data().toString();
                continue;
            }
            auto* d = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForIndex(i));
            out << (d ? d->displayText(i.data(), grid->locale()) : QString());
        }
        return out;
    }
    void click(const char* name)
    {
        auto* b = control<QPushButton>(name);
        ASSERT_TRUE(b->isVisible()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void typeInto(const char* name, const QString& text)
    {
        auto* box = control<QLineEdit>(name);
        ASSERT_NO_FATAL_FAILURE(clickInto(box));
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // QSOs another program adds while the window is open.
    void addQsos(const QString& sql, int count)
    {
        auto db = Database::open(logPath());
        for (int i = 0; i < count; ++i)
            db->exec(sql);
    }
};

} // namespace

TEST_F(LogMaintenance, TheChecksFindTheirFaultsAndTheRepairsLand)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kMaintLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuLogMaintenance"));
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(control<QLineEdit>("txtTotal")->text(), QStringLiteral("6"));
    EXPECT_EQ(control<QLabel>("lblInfo")->text(), QStringLiteral("No Errors in Callsign field"));

    // Band: 0.3, 0 and 26.5 lie in no band of the log's rule; 1.8, 7.3 and 50.1 do.
    ASSERT_NO_FATAL_FAILURE(checkField("Band"));
    EXPECT_EQ(listed("Callsign"), (QStringList{"G3ABC", "G4XYZ", "F5AB"}));
    EXPECT_EQ(control<QLineEdit>("txtErrorsdetected")->text(), QStringLiteral("3"));

    // Eleven QSOs without a mode: the bulk update is offered and fills them.
    addQsos(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr) "
                           "VALUES ('W1AW', '2024-01-02', '2359', '', 14, '', '100')"),
            11);
    ASSERT_NO_FATAL_FAILURE(checkField("Mode"));
    EXPECT_EQ(listed("Callsign").size(), 11);
    // The value box is named and stands above its button.
    EXPECT_TRUE(control<QLabel>("lblMode")->isVisible());
    EXPECT_EQ(control<QLabel>("lblMode")->text(), QStringLiteral("Mode:"));
    EXPECT_LT(control<QLineEdit>("txtMode")->geometry().bottom(), control<QPushButton>("Command3")->geometry().top());
    EXPECT_FALSE(control<QLabel>("lblPWR")->isVisible());
    // A mode the mode table does not know would leave no QSO whole: none is
    // changed, and the operator is told which and why.
    ASSERT_NO_FATAL_FAILURE(typeInto("txtMode", QStringLiteral("ZZ")));
    prompter_->answer(QMessageBox::Yes);
    prompter_->answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(click("Command3"));
    EXPECT_TRUE(prompter_->shown().back().text.startsWith(
        QStringLiteral("0 changed, 11 not changed: the QSO would not be whole\r\nQSO 7 W1AW: ZZ is not in the mode table\r\n")))
        << prompter_->shown().back().text.toStdString();
    EXPECT_EQ(logRows(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE Mode = ''")), (QList<QStringList>{{"11"}}));
    // A mode typed as the keyboard would take it goes in as the entry window
    // stores it: "cw" in the G operator's list's spelling.
    ASSERT_NO_FATAL_FAILURE(typeInto("txtMode", QStringLiteral("cw")));
    prompter_->answer(QMessageBox::Yes);
    prompter_->answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(click("Command3"));
    EXPECT_EQ(logRows(QStringLiteral("SELECT Mode, COUNT(*) FROM LOG WHERE Callsign = 'W1AW' GROUP BY Mode")),
              (QList<QStringList>{{"A1A", "11"}}));
    EXPECT_EQ(control<QLabel>("lblInfo")->text(), QStringLiteral("No Errors in Mode field"));
    // The fill says what it did.
    EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("11 QSOs changed in Mode field"));
    // A mode stored in another spelling is listed, to be put right.
    addQsos(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr) "
                           "VALUES ('W1AX', '2024-01-02', '2358', '2359', 14, 'CW', '100')"),
            1);
    ASSERT_NO_FATAL_FAILURE(checkField("Mode"));
    EXPECT_EQ(listed("Callsign"), (QStringList{"W1AX"}));
    addQsos(QStringLiteral("DELETE FROM LOG WHERE Callsign = 'W1AX'"), 1);

    // ETime: out-of-range minutes are refused; one minute after 2359 is 0000.
    ASSERT_NO_FATAL_FAILURE(checkField("ETime"));
    EXPECT_EQ(listed("Callsign").size(), 11);
    for (const char* bad : {"abc", "61"}) {
        ASSERT_NO_FATAL_FAILURE(typeInto("txtMin", QString::fromLatin1(bad)));
        ASSERT_NO_FATAL_FAILURE(click("Command1"));
        EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("Only values between 0 and 60")) << bad;
        EXPECT_EQ(control<QLineEdit>("txtMin")->text(), QStringLiteral("1"));
    }
    // Another program adds a QSO in no band: it is not whole, so its ETime
    // is left as it was, and the operator is told.
    addQsos(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr) "
                           "VALUES ('ZL1AB', '2024-01-02', '0800', '', 20, 'CW', '5')"),
            1);
    prompter_->answer(QMessageBox::Yes);
    prompter_->answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(click("Command1"));
    EXPECT_EQ(logRows(QStringLiteral("SELECT DISTINCT ETime FROM LOG WHERE Callsign = 'W1AW'")), (QList<QStringList>{{"0000"}}));
    EXPECT_EQ(prompter_->shown().back().text,
              QStringLiteral("11 changed, 1 not changed: the QSO would not be whole\r\nQSO 19 ZL1AB: 20 MHz is in no band\r\n"));
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG WHERE ETime IS NULL OR ETime = '' ORDER BY QSONo")),
              (QList<QStringList>{{"ZL1AB"}}));
    addQsos(QStringLiteral("DELETE FROM LOG WHERE Callsign = 'ZL1AB'"), 1);

    // QSL repair: the long date is shortened.
    addQsos(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, QSLIn) "
                           "VALUES ('VK9X', '2024-01-03', '0100', '0105', 14, 'CW', '5', 'B 12/03/2005')"),
            1);
    ASSERT_NO_FATAL_FAILURE(checkField("QSLIn"));
    EXPECT_EQ(listed("Callsign"), (QStringList{"VK9X"}));
    ASSERT_NO_FATAL_FAILURE(click("Command5"));
    EXPECT_EQ(logRows(QStringLiteral("SELECT QSLIn FROM LOG WHERE Callsign = 'VK9X'")), (QList<QStringList>{{"B 12/03/05"}}));
    EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("1 QSO changed in QSLIn field"));

    // DELETE the QSO whose callsign is none: a blank in it, a zero first.
    addQsos(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr) "
                           "VALUES ('0E1 ABC', '2024-01-04', '0100', '0105', 14, 'A1A', '5')"),
            1);
    ASSERT_NO_FATAL_FAILURE(checkField("Callsign"));
    EXPECT_EQ(listed("Callsign"), (QStringList{"0E1 ABC"}));
    EXPECT_EQ(control<QLabel>("lblError")->text(), QStringLiteral("This Callsign's first character is '0'(Zero)"));
    auto* grid = control<QTableView>("DBGrid1");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_EQ(control<QPushButton>("Command2")->text(), QStringLiteral("DELETE"));
    ASSERT_NO_FATAL_FAILURE(click("Command2"));
    EXPECT_TRUE(logRows(QStringLiteral("SELECT * FROM LOG WHERE Callsign = '0E1 ABC'")).isEmpty());
    EXPECT_EQ(control<QLabel>("lblInfo")->text(), QStringLiteral("No Errors in Callsign field"));
    // A call stored in small letters is listed in the rule's words.
    addQsos(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr) "
                           "VALUES ('g4low', '2024-01-04', '0200', '0205', 14, 'A1A', '5')"),
            1);
    ASSERT_NO_FATAL_FAILURE(checkField("Callsign"));
    EXPECT_EQ(listed("Callsign"), (QStringList{"g4low"}));
    EXPECT_EQ(control<QLabel>("lblError")->text(), QStringLiteral("\"g4low\" is not in upper case"));
    addQsos(QStringLiteral("DELETE FROM LOG WHERE Callsign = 'g4low'"), 1);

    // No check for Remarks: the operator is told, the grid is empty.
    ASSERT_NO_FATAL_FAILURE(checkField("Remarks"));
    EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("No maintenance available for Remarks field"));
    EXPECT_EQ(control<QTableView>("DBGrid1")->model()->rowCount(), 0);
    EXPECT_EQ(control<QLineEdit>("txtErrorsdetected")->text(), QStringLiteral("0"));
}

// The grid reads its rows as it shows them: on a check that finds hundreds of
// QSOs, the last row reached by the keyboard is the last QSO found, and
// DELETE there deletes that QSO and no other.
TEST_F(LogMaintenance, TheLastOfManyRowsFoundIsTheQsoDeleted)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kMaintLog));
    addQsos(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr) "
                           "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 250) "
                           "SELECT '0K' || x || ' AA', '2024-02-01', printf('%04d', x), '0001', 14, 'A1A', '5' FROM n"),
            1);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuLogMaintenance"));
    ASSERT_NE(window(), nullptr);
    const QStringList calls = listed("Callsign");
    ASSERT_EQ(calls.size(), 250);
    EXPECT_EQ(calls.first(), QStringLiteral("0K1 AA"));
    EXPECT_EQ(calls.at(149), QStringLiteral("0K150 AA"));
    EXPECT_EQ(calls.last(), QStringLiteral("0K250 AA"));
    EXPECT_EQ(control<QLineEdit>("txtErrorsdetected")->text(), QStringLiteral("250"));

    auto* grid = control<QTableView>("DBGrid1");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_EQ(control<QLineEdit>("rText")->text(), QStringLiteral("0K1 AA"));
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->currentIndex().row(), 249);
    EXPECT_EQ(control<QLineEdit>("rText")->text(), QStringLiteral("0K250 AA"));
    ASSERT_NO_FATAL_FAILURE(click("Command2"));
    EXPECT_TRUE(logRows(QStringLiteral("SELECT * FROM LOG WHERE Callsign = '0K250 AA'")).isEmpty());
    EXPECT_EQ(logRows(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE Callsign LIKE '0K%'")), (QList<QStringList>{{"249"}}));
    EXPECT_EQ(listed("Callsign").size(), 249);
    EXPECT_EQ(listed("Callsign").last(), QStringLiteral("0K249 AA"));
}

// A fill the log file refuses (another program holds it locked) changes no
// QSO, and the operator is told it failed, not that it was done.
TEST_F(LogMaintenance, AFillTheLogRefusesChangesNothingAndIsTold)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kMaintLog));
    addQsos(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr) "
                           "VALUES ('W1AW', '2024-01-02', '2359', '', 14, '', '100')"),
            11);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuLogMaintenance"));
    ASSERT_NE(window(), nullptr);
    ASSERT_NO_FATAL_FAILURE(checkField("Mode"));
    ASSERT_EQ(listed("Callsign").size(), 11);
    ASSERT_NO_FATAL_FAILURE(typeInto("txtMode", QStringLiteral("cw")));
    auto other = Database::open(logPath());
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    prompter_->answer(QMessageBox::Yes);
    prompter_->answer(QMessageBox::Ok);
    const size_t before = prompter_->shown().size();
    ASSERT_NO_FATAL_FAILURE(click("Command3"));
    other->exec(QStringLiteral("ROLLBACK"));
    // The two questions, then the failure, and nothing after it.
    ASSERT_EQ(prompter_->shown().size(), before + 3);
    const QString told = prompter_->shown().back().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("LOG MAINTENANCE ERROR "))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("No QSO was changed."))) << told.toStdString();
    EXPECT_EQ(logRows(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE Mode = ''")), (QList<QStringList>{{"11"}}));
    EXPECT_EQ(listed("Callsign").size(), 11);

    // With the lock gone the same fill lands and says so.
    prompter_->answer(QMessageBox::Yes);
    prompter_->answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(click("Command3"));
    EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("11 QSOs changed in Mode field"));
    EXPECT_EQ(logRows(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE Mode = 'A1A'")), (QList<QStringList>{{"14"}}));
}

// The Code check's button fills the entity codes the log lacks from each QSO's
// callsign and date: only QSOs whose Code is 0, each asked the log's rule.
// Its grid shows a frequency whole. A fill the file refuses changes nothing
// and is told.
TEST_F(LogMaintenance, TheEntityCodesButtonFillsTheZeroCodes)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kMaintLog));
    {
        auto db = Database::open(logPath());
        const QString insert = QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, Code) "
                                              "VALUES (?, '2024-01-03', ?, '', ?, 'A1A', '5', ?)");
        db->exec(insert, {QStringLiteral("OH2BH"), QStringLiteral("0100"), double(float(144.3177)), 0});
        db->exec(insert, {QStringLiteral("JA1ABC"), QStringLiteral("0200"), double(float(145.5014)), 0});
        // No start time: not a whole QSO, so not changed.
        db->exec(insert, {QStringLiteral("W1AW"), QString(), 14.0, 0});
        // No code at all: left alone.
        db->exec(insert, {QStringLiteral("VK2ABC"), QStringLiteral("0400"), 14.0, QVariant()});
    }
    const QString codes = QStringLiteral("SELECT Callsign, COALESCE(CAST(Code AS INTEGER), 'none') FROM LOG "
                                         "WHERE Date LIKE '2024-01-03%' ORDER BY QSONo");
    const QList<QStringList> zero = {{"OH2BH", "0"}, {"JA1ABC", "0"}, {"W1AW", "0"}, {"VK2ABC", "none"}};
    ASSERT_EQ(logRows(codes), zero);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuLogMaintenance"));
    ASSERT_NE(window(), nullptr);
    ASSERT_NO_FATAL_FAILURE(checkField("Code"));
    EXPECT_EQ(listed("Callsign"), (QStringList{"W1AW", "OH2BH", "JA1ABC", "VK2ABC"}));
    EXPECT_EQ(shown("Band"), (QStringList{"14", "144.3177", "145.5014", "14"}));

    // Locked by another program: nothing lands, the operator is told.
    auto other = Database::open(logPath());
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    const size_t before = prompter_->shown().size();
    ASSERT_NO_FATAL_FAILURE(click("Command7"));
    other->exec(QStringLiteral("ROLLBACK"));
    ASSERT_EQ(prompter_->shown().size(), before + 1);
    const QString told = prompter_->shown().back().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("LOG MAINTENANCE ERROR "))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("No QSO was changed."))) << told.toStdString();
    EXPECT_EQ(logRows(codes), zero);

    ASSERT_NO_FATAL_FAILURE(checkField("Code"));
    ASSERT_NO_FATAL_FAILURE(click("Command7"));
    const QString done = prompter_->shown().back().text;
    EXPECT_TRUE(done.startsWith(QStringLiteral("Finished Entity code updates\r\n2 changed, 1 not changed")))
        << done.toStdString();
    EXPECT_TRUE(done.contains(QStringLiteral("W1AW"))) << done.toStdString();
    EXPECT_EQ(logRows(codes), (QList<QStringList>{{"OH2BH", "224"}, {"JA1ABC", "339"}, {"W1AW", "0"}, {"VK2ABC", "none"}}));
    EXPECT_EQ(listed("Callsign"), (QStringList{"W1AW", "VK2ABC"}));
    // The seeded QSOs kept the code they had.
    EXPECT_EQ(logRows(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE Code = 230")), (QList<QStringList>{{"6"}}));
}

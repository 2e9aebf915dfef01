// The duplicate finder's deletes on the real frame: QSOs typed and stored with
// the DXCC automatic check, then Find Duplicates opened from the menu and its
// buttons clicked; the log and the DXCC register read from their files.
#include "ProgramLogFixture.h"

#include <QLabel>
#include <QTableView>

using namespace qv;
using namespace qv::test;

namespace {

class DuplicateRemovalSlots : public ProgramLogFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startWithMarks({"mnuPrefixAuto", "mnuDXCCAuto"}));
        // Two pairs of duplicates (call, date, time and mode alike): DL1ABC on
        // 14 MHz, then again on 7 MHz, the second alone backing its slot;
        // ZS1AAA without a card, then again with a bureau card that confirms
        // the slot both back.
        for (const Typed& q : {Typed{QStringLiteral("DL1ABC"), "1200", "14.025", "CW", "x", ""},
                               Typed{QStringLiteral("ZS1AAA"), "1300", "1.83", "CW", "x", ""},
                               Typed{QStringLiteral("DL1ABC"), "1200", "7.025", "CW", "x", ""},
                               Typed{QStringLiteral("ZS1AAA"), "1300", "1.83", "CW", "x", "b"}})
            ASSERT_NO_FATAL_FAILURE(store(q));
        ASSERT_EQ(dxccSlots(), QStringLiteral("DL1ABC 14 A1A 0|ZS1AAA 1.8 A1A 1|DL1ABC 7 A1A 0"));
    }
    QString dxccSlots() const
    {
        return registerRows("DXCC.MDB", QStringLiteral("SELECT upper(Callsign), printf('%g', Band), trim(Mode),"
                                                       " Confirmed <> 0 FROM Worked ORDER BY rowid"));
    }
    QString logQsos() const
    {
        auto db = Database::open(logPath(), Database::Mode::ReadOnly);
        return db->scalar(QStringLiteral("SELECT group_concat(Callsign || ' ' || printf('%g', Band), '|')"
                                         " FROM (SELECT * FROM LOG ORDER BY QSONo)"))
            .toString();
    }
    QWidget* finder() const { return child<QWidget>("frmFindDuplicates"); }
    QPushButton* button(const char* name) const
    {
        const QByteArray path = QByteArray("frmFindDuplicates/") + QByteArray(name);
        return child<QPushButton>(path.constData());
    }
    QString status() const
    {
        auto* label = child<QLabel>("frmFindDuplicates/lblRecordCount");
        return label ? label->text() : QString();
    }
    void clickButton(const char* name)
    {
        QPushButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // File maintenance's Find Duplicates: the notice read away, the log
    // checked, and every duplicated QSO listed.
    void openAndList()
    {
        ASSERT_NO_FATAL_FAILURE(menu("mnuFindDuplicates"));
        ASSERT_NE(finder(), nullptr);
        ASSERT_NO_FATAL_FAILURE(clickButton("Command6"));
        ASSERT_NO_FATAL_FAILURE(clickButton("Command5"));
        ASSERT_EQ(status(), QStringLiteral("ALL DUPLICATED QSO's IN LOG: 2"));
        prompter->answer(QMessageBox::Ok);
        ASSERT_NO_FATAL_FAILURE(clickButton("Command1"));
        ASSERT_EQ(status(), QStringLiteral("ALL DUPLICATED QSO's IN LOG: 4"));
    }
};

// Remove Selected on the grid's second row (the 7 MHz DL1ABC): its slot, which
// it alone backed, goes; then Remove All keeps the first of each pair, and the
// carded ZS1AAA gone leaves its slot to the QSO without a card, unconfirmed.
TEST_F(DuplicateRemovalSlots, RemoveSelectedAndRemoveAllTakeBackWhatOnlyTheDeletedQsosBacked)
{
    ASSERT_NO_FATAL_FAILURE(openAndList());
    auto* grid = child<QTableView>("frmFindDuplicates/DBGrid1");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 4);
    const QRect cell = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_NO_FATAL_FAILURE(clickButton("Command2"));
    ASSERT_TRUE(waitFor([&] { return rows() == 3; })) << status().toStdString();
    EXPECT_EQ(logQsos(), QStringLiteral("DL1ABC 14.025|ZS1AAA 1.83|ZS1AAA 1.83"));
    EXPECT_EQ(dxccSlots(), QStringLiteral("DL1ABC 14 A1A 0|ZS1AAA 1.8 A1A 1"));

    ASSERT_NO_FATAL_FAILURE(clickButton("Command5"));
    prompter->answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(clickButton("Command1"));
    prompter->answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(clickButton("Command3"));
    ASSERT_TRUE(waitFor([&] { return rows() == 2; })) << status().toStdString();
    EXPECT_EQ(status(), QStringLiteral("ALL DUPLICATES DELETED, RE-LOAD LOG TO EFFECT CHANGES"));
    EXPECT_EQ(logQsos(), QStringLiteral("DL1ABC 14.025|ZS1AAA 1.83"));
    EXPECT_EQ(dxccSlots(), QStringLiteral("DL1ABC 14 A1A 0|ZS1AAA 1.8 A1A 0"));
}

// Remove All while another program holds the log locked: nothing is deleted,
// the operator is told, and every slot stays as it was.
TEST_F(DuplicateRemovalSlots, ARemoveAllThatFailsLeavesTheLogAndTheSlots)
{
    ASSERT_NO_FATAL_FAILURE(openAndList());
    auto other = Database::open(logPath());
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    prompter->clear();
    prompter->answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(clickButton("Command3"));
    other->exec(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(told("REMOVE ALL FAILED, NO QSO WAS DELETED")) << shown().toStdString();
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(dxccSlots(), QStringLiteral("DL1ABC 14 A1A 0|ZS1AAA 1.8 A1A 1|DL1ABC 7 A1A 0"));
}

} // namespace

// A slot's confirmation follows the stored QSOs that back it, on the real
// frame: QSOs typed with their QSL marks and stored with END, the award
// questions answered Yes, the carded one deleted with the toolbar; the
// registers read from their files, the band map read where the operator reads it.
#include "ProgramLogFixture.h"

#include "registers/band/BandMapWindow.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include <vector>

using namespace qv;
using namespace qv::test;

namespace {

class ConfirmationsFollowTheLog : public ProgramLogFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startWithMarks({"mnuPrefixAuto", "mnuDXCCAuto"}));
    }
    QString dxccSlots() const
    {
        return registerRows("DXCC.MDB", QStringLiteral("SELECT upper(Callsign), printf('%g', Band), trim(Mode),"
                                                       " Confirmed <> 0, eConfirmed <> 0 FROM Worked ORDER BY rowid"));
    }
    // The band map's caption, the report opened from the Reports menu (and
    // closed again, so the next opening reads the register afresh).
    QString bandMapCaption()
    {
        prompter->clear();
        menu("mnuBandMap");
        auto* map = child<BandMapWindow>("frmBandMap");
        if (!map)
            return QStringLiteral("no band map");
        const QString caption = map->windowTitle();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(map->parentWidget()))
            sub->close();
        else
            map->close();
        waitFor([&] { return !child<BandMapWindow>("frmBandMap"); });
        return caption;
    }
};

// With the DXCC automatic check: ZS1AAA on 1.8 MHz CW with no card, then
// ZS1BBB on the same band and mode with a bureau card, which confirms the
// slot and names it. The delete of ZS1BBB answered Cancel keeps both; with
// OK the slot names ZS1AAA and is no longer confirmed, and the band map counts
// no confirmed entity.
TEST_F(ConfirmationsFollowTheLog, TheCardedQsoDeletedTakesTheConfirmationWithIt)
{
    ASSERT_NO_FATAL_FAILURE(store({QStringLiteral("ZS1AAA"), "1200", "1.83", "CW", "x", ""}));
    ASSERT_EQ(dxccSlots(), QStringLiteral("ZS1AAA 1.8 A1A 0 0"));
    ASSERT_NO_FATAL_FAILURE(store({QStringLiteral("ZS1BBB"), "1300", "1.83", "CW", "x", "b"}));
    ASSERT_EQ(dxccSlots(), QStringLiteral("ZS1BBB 1.8 A1A 1 0"));
    ASSERT_TRUE(bandMapCaption().endsWith(QStringLiteral("WKD: 1   CFMD: 1")));

    // Cancel: nothing is deleted, the slot is as it was.
    ASSERT_NO_FATAL_FAILURE(removeStored(QStringLiteral("ZS1BBB"), QMessageBox::Cancel));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(dxccSlots(), QStringLiteral("ZS1BBB 1.8 A1A 1 0"));

    ASSERT_NO_FATAL_FAILURE(removeStored(QStringLiteral("ZS1BBB")));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(dxccSlots(), QStringLiteral("ZS1AAA 1.8 A1A 0 0"));
    const QString caption = bandMapCaption();
    EXPECT_TRUE(caption.endsWith(QStringLiteral("WKD: 1   CFMD: 0"))) << caption.toStdString();
}

// Search & Replace (File menu) over the cards received: the carded QSO's
// bureau mark made an eQSL one takes the confirmation back at once (the slot
// names the first QSO in time again), and made a card again is counted at
// once, unasked, as the edited QSO stands: the slot confirmed and named by
// it. Each is read from the register right after the run. A run the operator
// cancels changes neither the log nor the slot.
TEST_F(ConfirmationsFollowTheLog, ACardMarkReplacedInTheLogIsFollowedAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(store({QStringLiteral("ZS1AAA"), "1200", "1.83", "CW", "x", ""}));
    ASSERT_NO_FATAL_FAILURE(store({QStringLiteral("ZS1BBB"), "1300", "1.83", "CW", "x", "b"}));
    ASSERT_EQ(dxccSlots(), QStringLiteral("ZS1BBB 1.8 A1A 1 0"));
    ASSERT_NO_FATAL_FAILURE(menu("mnuFileSearchnReplace"));
    ASSERT_NE(child<QWidget>("frmSearchandReplace"), nullptr);
    const auto replace = [&](const char* search, const char* replacement, QMessageBox::StandardButton first) {
        ASSERT_NO_FATAL_FAILURE(pickFromList(child<QComboBox>("frmSearchandReplace/Combo1"), QStringLiteral("QSLIn")));
        ASSERT_NO_FATAL_FAILURE(retype(child<QLineEdit>("frmSearchandReplace/txtSearchFor"), QString::fromLatin1(search)));
        ASSERT_NO_FATAL_FAILURE(
            retype(child<QLineEdit>("frmSearchandReplace/txtReplaceWith"), QString::fromLatin1(replacement)));
        prompter->clear();
        prompter->answer(first);
        ASSERT_NO_FATAL_FAILURE(click("frmSearchandReplace/Command1"));
        ASSERT_FALSE(prompter->shown().empty());
    };
    const auto marks = [&] {
        return value(QStringLiteral("SELECT group_concat(Callsign || ' ' || substr(COALESCE(QSLIn, ''), 1, 1), '|')"
                                    " FROM (SELECT * FROM LOG ORDER BY QSONo)"))
            .toString();
    };

    // Cancelled: nothing is written.
    ASSERT_NO_FATAL_FAILURE(replace("B", "E", QMessageBox::Cancel));
    EXPECT_EQ(marks(), QStringLiteral("ZS1AAA |ZS1BBB B"));
    EXPECT_EQ(dxccSlots(), QStringLiteral("ZS1BBB 1.8 A1A 1 0"));

    // The card made an eQSL mark: no QSO backing the slot carries a card; the
    // slot names the first QSO in time again.
    ASSERT_NO_FATAL_FAILURE(replace("B", "E", QMessageBox::Yes));
    ASSERT_TRUE(waitFor([&] { return marks() == QStringLiteral("ZS1AAA |ZS1BBB E"); })) << marks().toStdString();
    EXPECT_EQ(dxccSlots(), QStringLiteral("ZS1AAA 1.8 A1A 0 0"));

    ASSERT_NO_FATAL_FAILURE(replace("E", "B", QMessageBox::Yes));
    ASSERT_TRUE(waitFor([&] { return marks() == QStringLiteral("ZS1AAA |ZS1BBB B"); })) << marks().toStdString();
    EXPECT_EQ(dxccSlots(), QStringLiteral("ZS1BBB 1.8 A1A 1 0"));
}

// Every register that keeps a confirmation: a QSO with only a LoTW mark, then
// the same slot's QSO with a bureau card (the question answered Yes); the
// carded QSO deleted leaves the slot confirmed only as the LoTW QSO's mark
// counts in that register: an e-confirmation where the register has one, a
// confirmation in the user awards, nothing in the island and county lists.
TEST_F(ConfirmationsFollowTheLog, EachRegisterKeepsOnlyWhatTheQsoLeftCarries)
{
    for (const char* mark : {"mnuWAEAuto", "mnuLocatorAuto", "mnuWAZAuto", "mnuIOTAAuto", "mnuWASAuto", "mnuUSCHAuto",
                             "mnuIOSAAuto"})
        if (!checked(mark))
            ASSERT_NO_FATAL_FAILURE(menu(mark));
    // The user award register as its manager puts it in place, its award checked.
    ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("Data/User.TPL")), folder.file(QStringLiteral("Logs/G4ABC/USER.MDB"))));
    Database::open(folder.file(QStringLiteral("Logs/G4ABC/USER.MDB")))
        ->exec(QStringLiteral("UPDATE Configure SET Compare_Field = 'REF', Allow_Checking = 1 WHERE Table_Name = 'WAJA'"));
    // What one register holds of the slot the two QSOs share.
    struct Slot {
        const char* file;
        const char* slot;        // FROM ... WHERE ...
        bool eConfirmed;         // the slot has an e-confirmation
        const char* carded;      // with both QSOs stored: call, Confirmed (, eConfirmed)
        const char* left;        // after the carded QSO's delete
    };
    struct Case {
        const char* call;        // the LoTW QSO's call; the carded one is its portable call
        const char* band;
        const char* mode;
        const char* remarks;
        std::vector<Slot> slots;
    } const cases[] = {
        {"DL1ABC", "14.025", "CW", "x",
         {{"DXCC.MDB", "Worked WHERE Code = 230", true, "DL1ABC/P 1 1", "DL1ABC 0 1"},
          {"WAE.MDB", "Worked WHERE Code = 230", true, "DL1ABC/P 1 1", "DL1ABC 0 1"},
          {"WAZ.MDB", "WAZWorked WHERE Zone = 14", true, "DL1ABC/P 1 1", "DL1ABC 0 1"}}},
        {"OH0ABC", "50.1", "FM", "KP05AB", {{"VHF.MDB", "Worked WHERE Locator = 'KP05'", true, "OH0ABC/P 1 1", "OH0ABC 0 1"}}},
        {"G4XYZ", "14.025", "CW", "IOTA EU-005",
         {{"IOTA.MDB", "Worked WHERE REF = 'EU005'", true, "G4XYZ/P 1 1", "G4XYZ 0 1"}}},
        {"W1AW", "14.025", "CW", "STATE NY,Kings",
         {{"USA.MDB", "Worked WHERE State = 'NY'", true, "W1AW/P 1 1", "W1AW 0 1"},
          {"USA.MDB", "Counties WHERE County = 'Kings' AND Stab = 'NY'", false, "W1AW/P 1", "W1AW 0"}}},
        {"CE3ABC", "14.025", "CW", "IOSA CL-01", {{"ISLANDS.MDB", "IOSA WHERE REF = 'CL01'", false, "CE3ABC/P 1", "CE3ABC 0"}}},
        // The LoTW QSO confirmed the award row already: the card asks nothing more.
        {"JA1ABC", "14.025", "CW", "WAJA 13", {{"USER.MDB", "WAJA WHERE REF = '13'", false, "JA1ABC 1", "JA1ABC 1"}}},
    };
    const auto sqlOf = [](const Slot& s) {
        return QStringLiteral("SELECT upper(Callsign), Confirmed <> 0%1 FROM %2 AND Callsign <> ''")
            .arg(s.eConfirmed ? QStringLiteral(", eConfirmed <> 0") : QString(), QString::fromLatin1(s.slot));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.remarks);
        const QString lotw = QString::fromLatin1(c.call);
        const QString carded = lotw + QStringLiteral("/P");
        ASSERT_NO_FATAL_FAILURE(store({lotw, "1200", c.band, c.mode, c.remarks, "v"}));
        ASSERT_NO_FATAL_FAILURE(store({carded, "1300", c.band, c.mode, c.remarks, "b"}));
        for (const Slot& s : c.slots)
            ASSERT_EQ(registerRows(s.file, sqlOf(s)), QString::fromLatin1(s.carded)) << s.slot;
        ASSERT_NO_FATAL_FAILURE(removeStored(carded));
        for (const Slot& s : c.slots)
            EXPECT_EQ(registerRows(s.file, sqlOf(s)), QString::fromLatin1(s.left)) << s.slot;
        // The next case starts from a log without this one's QSOs.
        ASSERT_NO_FATAL_FAILURE(removeStored(lotw));
        for (const Slot& s : c.slots)
            EXPECT_EQ(registerRows(s.file, sqlOf(s)), QString()) << s.slot;
    }
}

} // namespace

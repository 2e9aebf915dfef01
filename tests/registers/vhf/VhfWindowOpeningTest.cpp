// The grid-square window's opening: the band it starts on from the log
// window's boxes and "Include HF", the bands it offers, and a missing register.
#include "VhfRegisterFixture.h"

#include "awards/GridAwardUpdate.h"
#include "platform/Prompter.h"
#include "registers/vhf/VhfWindow.h"
#include "settings/UserConfig.h"
#include "callsign/LocatorStation.h"
#include "awards/AwardGridModel.h"

#include <QComboBox>

namespace qv::test {
namespace {

// Builds the window with Links standing for the log window, against a register holding JO01 on 50
// and JO02 on 14. The band list is set to two HF and two VHF bands.
class VhfOpening : public VhfRegisterTest {
protected:
    void SetUp() override
    {
        VhfRegisterTest::SetUp();
        // The band list and station position are global settings. SetUp saves them and TearDown
        // restores them so other tests see them unchanged.
        savedBands_ = userConfig().lists.BandList.items;
        savedStation_ = stationPosition();
        prompter_ = std::make_shared<ScriptedPrompter>();
        Prompter::install(prompter_);
        userConfig().lists.BandList.items = {"7", "14", "50", "144"};
        // JO01AB gives the window its starting field, JO.
        VHFLastLocator() = QStringLiteral("JO01AB");
        add({{"JO01", "G4AAA", "2024-05-01", 50, "SSB", "", 0, 0}, {"JO02", "G4AAB", "2024-05-01", 14, "SSB", "", 0, 0}});
    }
    void TearDown() override
    {
        Prompter::install(nullptr);
        // VHFLastLocator is cleared rather than restored.
        VHFLastLocator().clear();
        userConfig().lists.BandList.items = savedBands_;
        stationPosition() = savedStation_;
    }
    // Each link is a lambda, so the window reads the band text and the HF choice when it asks for
    // them. registerFolder is set only by the missing-register test.
    VhfWindow::Links links(const QString& freq, bool hf)
    {
        VhfWindow::Links l;
        l.registerPath = [this] { return path_; };
        l.bandText = [freq] { return freq; };
        l.includeHF = [hf] { return hf; };
        return l;
    }
    static QStringList bands(VhfWindow& w)
    {
        auto* c = w.findChild<QComboBox*>(QStringLiteral("ComboBand"));
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    std::shared_ptr<ScriptedPrompter> prompter_;
    QStringList savedBands_;
    StationPosition savedStation_;
};

TEST_F(VhfOpening, AnHfBandWithoutIncludeHfOpensOnFifty)
{
    // 14.200 is on an HF band, so without Include HF the window opens on 50.
    VhfWindow w(links(QStringLiteral("14.200"), false));
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.filter().band.kind, GridBandClause::Kind::Equal);
    EXPECT_EQ(w.filter().bandText, QStringLiteral("50"));
    // The HF bands 7 and 14 are not offered.
    EXPECT_EQ(bands(w), (QStringList{"ALL VHF", "50", "144"}));
    EXPECT_EQ(w.filter().SelectedField, QStringLiteral("JO"));
    // Only G4AAA's row, on 50 in field JO, is shown.
    EXPECT_EQ(w.rows()->recordCount(), 1);
}

TEST_F(VhfOpening, IncludeHfOffersHfBandsAndOpensOnTheLogWindowsBand)
{
    VhfWindow w(links(QStringLiteral("14.200"), true));
    ASSERT_TRUE(w.open());
    // The HF band is selected by a Between clause rather than an Equal one.
    EXPECT_EQ(w.filter().band.kind, GridBandClause::Kind::Between);
    EXPECT_EQ(w.filter().bandText, QStringLiteral("14"));
    // ALL HF comes after ALL VHF, followed by every band in the list.
    EXPECT_EQ(bands(w), (QStringList{"ALL VHF", "ALL HF", "7", "14", "50", "144"}));
    EXPECT_EQ(w.rows()->recordCount(), 1);
    // The single row on 14 is G4AAB's.
    EXPECT_EQ(w.rows()->value(0, QStringLiteral("Callsign")).toString(), QStringLiteral("G4AAB"));
}

TEST_F(VhfOpening, AnEmptyLastLocatorTakesTheStationsAndKeepsIt)
{
    VHFLastLocator().clear();
    // With no last locator kept, the station's locator is taken instead.
    stationPosition().StationLocator = QStringLiteral("JO02XX");
    VhfWindow w(links(QStringLiteral("50.1"), false));
    ASSERT_TRUE(w.open());
    // The station's locator is stored as the last locator, and its field is chosen.
    EXPECT_EQ(VHFLastLocator(), QStringLiteral("JO02XX"));
    EXPECT_EQ(w.filter().SelectedField, QStringLiteral("JO"));
}

TEST_F(VhfOpening, AMissingRegisterIsToldAndNothingOpens)
{
    // An empty register path means there is no register; registerFolder supplies the folder named
    // in the message.
    VhfWindow::Links l = links(QString(), false);
    l.registerPath = [] { return QString(); };
    l.registerFolder = [] { return QStringLiteral("/p/Logs/G4ABC"); };
    VhfWindow w(l);
    EXPECT_FALSE(w.open());
    // Exactly one message is shown, and open() returns false.
    ASSERT_EQ(prompter_->shown().size(), 1u);
    EXPECT_EQ(prompter_->shown().front().text, QStringLiteral("VHF.MDB database file not available in path /p/Logs/G4ABC"));
}

} // namespace
} // namespace qv::test

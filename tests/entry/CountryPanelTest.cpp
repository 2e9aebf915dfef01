// The country and distance panels, and the record events that fill them.
#include "EntryFixture.h"

namespace qv::test {
namespace {

TEST(CountryPanel, PathRowsFollowDistanceAndBand)
{
    // The degree sign follows the bearings in the distance rows.
    const QString deg(QChar(176));
    // Row 3 and its caption depend on distance and band. Beyond 12000 km the row shows the
    // long-path bearing with its distance in brackets, under "L/P QTF"; exactly 12000 shows
    // nothing. On 50, a distance of 2000 shows the elevation under "'E' EL deg.", but 1200 and
    // 2700 do not, and 28 never does.
    struct Case {
        int km;
        double band;
        QString row3;
        QString caption;
        bool captionShown;
    } cases[] = {
        {12000, 14, QString(), QString(), false},
        {12001, 14, QStringLiteral("95") + deg + QStringLiteral(" (27030)"), QStringLiteral("L/P QTF"), true},
        {2000, 50, QStringLiteral("7") + deg, QStringLiteral("'E' EL deg."), true},
        {2000, 28, QString(), QString(), false},
        {1200, 50, QString(), QString(), false},
        {2700, 50, QString(), QString(), false},
    };
    for (const Case& k : cases) {
        CountryPanel panel;
        // The band comes from a callback read while the path is shown, so each case supplies its
        // own band.
        panel.setBandSource([&] { return k.band; });
        PathInfo p;
        p.Km = k.km;
        p.Miles = k.km * 5 / 8;
        p.Bearing = 275;
        p.LongPathBearing = 95;
        p.LongPathKm = 27030;
        p.EsElevation = 7;
        panel.ShowPathInfo(p, true);
        EXPECT_EQ(panel.vhfLabel(0), QString::number(k.km));
        EXPECT_EQ(panel.vhfLabel(2), QStringLiteral("275") + deg);
        EXPECT_EQ(panel.vhfLabel(3), k.row3) << k.km << " " << k.band;
        EXPECT_EQ(panel.vLabel3Visible(), k.captionShown) << k.km << " " << k.band;
        if (k.captionShown) {
            EXPECT_EQ(panel.vLabel3Caption(), k.caption);
        }
    }
    CountryPanel empty;
    // A default-constructed PathInfo leaves the distance row empty.
    empty.ShowPathInfo(PathInfo(), true);
    EXPECT_TRUE(empty.vhfLabel(0).isEmpty());
}

TEST(CountryPanel, CountryInfoFillsTheLabelsAndAlerts)
{
    CountryInfo info;
    info.Country = QStringLiteral("Germany");
    info.Continent = QStringLiteral("EU");
    info.Status = QStringLiteral("DXCC");
    info.CQZone = QStringLiteral("14");
    info.ITUZone = QStringLiteral("28");
    info.Capital = QStringLiteral("Berlin");
    info.Remarks = QStringLiteral("remark");
    info.StationRemark = QStringLiteral("Portable Station");
    info.Code = 230;
    info.CodeDiffers = true;
    CountryPanel panel;
    // With the second argument true, labels 0 to 7 get country, continent, status, CQ zone, ITU
    // zone, the station remark (not Remarks), capital and code. CodeDiffers raises the alert
    // unless the third argument is true. With the second argument false, the labels are emptied
    // and the alert is cleared.
    panel.ShowCountryInfo(info, true, false);
    const QStringList want{"Germany", "EU", "DXCC", "14", "28", "Portable Station", "Berlin", "230"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(panel.countryLabel(i), want.at(i)) << i;
    EXPECT_TRUE(panel.countryAlert());
    panel.ShowCountryInfo(info, true, true);
    EXPECT_FALSE(panel.countryAlert());
    panel.ShowCountryInfo(info, false, false);
    EXPECT_TRUE(panel.countryLabel(0).isEmpty());
    EXPECT_FALSE(panel.countryAlert());
}

// Answers from a small table; records the calls.
class TableCountries : public CountryLookup {
public:
    struct Call {
        QString callsign;
        int code;
        bool byCode;
    };
    std::vector<Call> calls;
    // By code, the code passed in is returned. Otherwise a DL callsign gives 230 and any other
    // callsign gives 227. The name follows from the code, so 999 gives "Other".
    CountryInfo resolve(const QString& callsign, const QDateTime&, int code, bool byCode, const QString&) override
    {
        calls.push_back({callsign, code, byCode});
        CountryInfo i;
        i.Found = true;
        i.Code = byCode ? code : (callsign.startsWith(QLatin1String("DL")) ? 230 : 227);
        i.Country = i.Code == 230 ? QStringLiteral("Germany") : (i.Code == 227 ? QStringLiteral("France")
                                                                                : QStringLiteral("Other"));
        return i;
    }
};

class RecordEventsTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        logPath = makeLog();
        // This date format matches the "14/12/2026" that type() enters.
        userConfig().options.LogDateFormat = QStringLiteral("dd/mm/yyyy");
        frame.setMenuChecked(QStringLiteral("mnuPrefixAuto"), true);
        core = std::make_unique<EntryCore>(nullptr, &frame, &countries);
        core->GetTable();
        core->LOAD();
        logContext().LogFormLoaded = true;
    }
    void TearDown() override
    {
        core.reset();   // leaving the window may still ask the operator
        EntryFixture::TearDown();
    }
    // The callsign is set and its typed event runs before the date, time, band and mode are filled
    // in.
    void type(const QString& call)
    {
        BoundRecord& r = core->Data1();
        r.setText(QsoField::Callsign, call);
        core->callsignTyped();
        r.setText(QsoField::Date, QStringLiteral("14/12/2026"));
        r.setText(QsoField::STime, QStringLiteral("1200"));
        r.setText(QsoField::Band, QStringLiteral("14"));
        r.setText(QsoField::Mode, QStringLiteral("A1A"));
    }
    EntryFrame frame;
    TableCountries countries;
    std::unique_ptr<EntryCore> core;
    QString logPath;
};

TEST_F(RecordEventsTest, AQsoTypedWithoutEnterGetsItsEntityCode)
{
    type(QStringLiteral("DL1ABC"));
    // With the labels cleared, the save has to find the entity itself. 230 is what TableCountries
    // gives a DL callsign.
    core->panel().ClearCountryLabels();
    QString loc;
    core->saveQSO(QStringLiteral("PC"), loc);
    EXPECT_EQ(readRows(logPath, QStringLiteral("SELECT Code FROM LOG"))[0][0].toDouble(), 230.0);
}

TEST_F(RecordEventsTest, BrowsingShowsTheStoredEntityAndSavingLeavesThePanel)
{
    type(QStringLiteral("F5XYZ"));
    // Label 7 already holds the code, so the save has no reason to look it up.
    core->panel().setCountryLabel(7, QStringLiteral("227"));   // as after Enter in the callsign box
    countries.calls.clear();
    QString loc;
    core->saveQSO(QStringLiteral("PC"), loc);
    // The move after the save does not look the country up.
    EXPECT_TRUE(countries.calls.empty());
    // A corrected entity code is shown, not the one the callsign resolves to.
    core->Data1().moveFirst();
    // The stored code is changed to 999 before moving away and back. The lookup that follows is by
    // code with 999, and label 7 shows 999 rather than the 227 that F5XYZ would give.
    core->Data1().setText(QsoField::Code, QStringLiteral("999"));
    core->Data1().moveLast();
    ASSERT_FALSE(countries.calls.empty());
    EXPECT_TRUE(countries.calls.back().byCode);
    EXPECT_EQ(countries.calls.back().code, 999);
    EXPECT_EQ(core->panel().countryLabel(7), QStringLiteral("999"));
}

} // namespace
} // namespace qv::test

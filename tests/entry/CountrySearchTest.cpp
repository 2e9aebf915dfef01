// The country-name search, the labels-only distance, the entity list, the
// prefix look-up of the search panel and the choice of resolver.
#include "EntryFixture.h"

#include "callsign/ClubLogCountryFile.h"
#include "callsign/PathCalc.h"
#include "callsign/PrefixDatabaseFile.h"
#include "callsign/PrefixInformation.h"
#include "callsign/PrefixPanelSearch.h"
#include "callsign/PrefixDatabaseOpen.h"
#include "callsign/PrefixState.h"
#include "entry/CountryPanelLookups.h"
#include "entry/LogForm.h"
#include "entry/StandardCountryLookup.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace qv::test {
namespace {

// The Club Log fixture of the resolver tests (this folder has no data/ of its own in git).
const char* const kClubLogFile = QV_TESTS_DIR "/callsign/resolve/data/cty.xml";

// The generated prefix database in memory, and everything the look-ups leave
// behind put back afterwards.
class CountrySearchTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // Read once: each test gets a fresh table over the same records.
        static const std::vector<PrefixRecord> records =
            readPrefixDatabase(QStringLiteral(QV_SEED_DIR "/Data/Prefix.MDB")).records;
        prefixState().PrefixRecordset = std::make_shared<PrefixTable>(records);
        prefixState().PrefixFieldCount = 30;
        prefixState().display.DXTimeOffset = 0;
        prefixState().display.localtimeVisible = false;
    }
    void TearDown() override
    {
        prefixState().PrefixRecordset.reset();
        prefixState().PrefixDatabaseReady = false;
        releaseCountryFile();
        prefixInformation().chkUsePrefixXML = false;
        prefixState().display.Label5Caption = QStringLiteral("ITU Zone");
        EntryFixture::TearDown();
    }
    static void useClubLog()
    {
        QString error;
        ASSERT_TRUE(loadCountryFile(QString::fromLatin1(kClubLogFile), &error)) << error.toStdString();
        prefixInformation().chkUsePrefixXML = true;
    }
};

TEST_F(CountrySearchTest, GetCountryShowsTheFirstRecordWhoseCountryBeginsWithTheText)
{
    const PrefixTable& table = *prefixState().PrefixRecordset;
    StationPosition& st = stationPosition();
    st.StationLatitude = 51.5;
    st.StationLongitude = -0.1;
    const struct {
        QString typed;
        QString country;   // of the first record, in the database's order, that begins so
    } cases[] = {
        {QStringLiteral("germ"), QStringLiteral("German Democratic Republic")},
        {QStringLiteral("GERMANY"), QStringLiteral("Germany")},
        {QStringLiteral("fed. rep"), QStringLiteral("Fed. Rep. of Germany")},
    };
    for (const auto& k : cases) {
        int expected = -1;
        for (int i = 0; i < table.recordCount() && expected < 0; ++i)
            if (table.at(i).Country.toLower().startsWith(k.typed.toLower()))
                expected = i;
        ASSERT_GE(expected, 0) << k.typed.toStdString();
        const PrefixRecord& want = table.at(expected);
        CountryPanel panel;
        panel.GetCountry(k.typed);
        EXPECT_EQ(prefixState().PrefixRecordset->currentIndex(), expected) << k.typed.toStdString();
        EXPECT_EQ(panel.countryLabel(0), k.country);
        EXPECT_EQ(panel.countryLabel(7), QString::number(want.Code));
        // The distance is from the station, not from 0 N 0 E.
        const PathInfo p = GetPathFromLocator(want.Position, st.StationLatitude, st.StationLongitude);
        EXPECT_EQ(panel.vhfLabel(0), p.Km > 0 ? QString::number(p.Km) : QString());
    }

    // Nothing found, and wild cards typed are letters: the panel stays as it was.
    for (const QString& typed : {QStringLiteral("zzzz"), QStringLiteral("*"), QStringLiteral("G?rmany")}) {
        CountryPanel panel;
        panel.ClearCountryLabels();
        panel.GetCountry(typed);
        EXPECT_TRUE(panel.countryLabel(0).isEmpty()) << typed.toStdString();
    }
}

TEST_F(CountrySearchTest, QRALatLongFillsTheDistanceLabelsFromTheStation)
{
    struct Case {
        QString locator;
        double lat, lon;
        double band, bandList;
        QStringList labels;   // VHFLabel 0..3
        QString caption;      // VLabel(3) when shown, empty when hidden
    } cases[] = {
        // Long path beyond 12000 km.
        {"JO01", -33.87, 151.21, 14, 0, {"16922", "10576", "62", "242  ( 23152 )"}, "L/P QTF"},
        // Sporadic-E elevation above 27 MHz, from the band box or the band list.
        {"JO01", 40.0, 15.0, 50, 0, {"1672", "1045", "135", "4"}, "'E' EL deg."},
        {"JO01", 40.0, 15.0, 14, 50, {"1672", "1045", "135", "4"}, "'E' EL deg."},
        {"JO01", 40.0, 15.0, 14, 7, {"1672", "1045", "135", ""}, ""},
        // An empty station locator works from JO00.
        {"", 41.9, 12.5, 0, 0, {"1299", "812", "133", ""}, ""},
    };
    for (const Case& k : cases) {
        stationPosition() = StationPosition();
        stationPosition().StationLocator = k.locator;
        CountryPanel panel;
        panel.setBandSource([&] { return k.band; });
        panel.setBandListSource([&] { return k.bandList; });
        panel.QRALatLong(k.lat, k.lon);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(panel.vhfLabel(i), k.labels.at(i)) << k.lat << " row " << i;
        EXPECT_EQ(panel.vLabel3Visible(), !k.caption.isEmpty()) << k.lat;
        if (!k.caption.isEmpty()) {
            EXPECT_EQ(panel.vLabel3Caption(), k.caption);
        }
    }
    EXPECT_EQ(stationPosition().StationLocator, QStringLiteral("JO00"));

    // A station locator that is no locator gives way to the station's position
    // (here the centre of JO01MM), never to 0 N 0 E.
    stationPosition() = StationPosition();
    stationPosition().StationLocator = QStringLiteral("HOME");
    stationPosition().StationLatitude = 51.520833333;
    stationPosition().StationLongitude = 1.041666667;
    CountryPanel panel;
    panel.QRALatLong(-33.87, 151.21);
    EXPECT_EQ(panel.vhfLabel(0), QStringLiteral("16922"));
    EXPECT_EQ(panel.vhfLabel(2), QStringLiteral("62"));
}

TEST_F(CountrySearchTest, FillCountryComboListsTheEntitiesByName)
{
    makeLog();
    logContext().LogFolderName = QStringLiteral("G4TST");
    const QString dxcc = folder.file(QStringLiteral("Logs/G4TST/DXCC.MDB"));
    if (!QFile::exists(dxcc)) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_SEED_DIR "/TPL/DXCC.TPL"), dxcc));
    }
    // The template ships the entity list; this case starts from an empty one.
    Database::open(dxcc)->exec(QStringLiteral("DELETE FROM DXCC"));

    // An award database without entities: the first item, then the error.
    {
        QComboBox combo;
        try {
            FillCountryCombo(&combo);
            ADD_FAILURE() << "an empty DXCC table must raise";
        } catch (const QvError& e) {
            EXPECT_EQ(int(e.number()), JetError::NoCurrentRecord);
        }
        ASSERT_EQ(combo.count(), 1);
        EXPECT_EQ(combo.itemText(0), QStringLiteral("Unspecified/Invalid"));
    }

    {
        auto db = Database::open(dxcc);
        for (const auto& [name, code] : std::vector<std::pair<QVariant, int>>{
                 {QStringLiteral("Spain"), 281}, {QStringLiteral("austria"), 206},
                 {QStringLiteral("Fed. Rep. of Germany"), 230}, {QString(""), 999}, {QVariant(), 998},
                 {QStringLiteral("Bahamas"), 60}})
            db->exec(QStringLiteral("INSERT INTO DXCC (Country, Code) VALUES (?, ?)"), {name, code});
    }
    QComboBox combo;
    combo.addItem(QStringLiteral("kept"), -1);   // the list is not emptied first
    FillCountryCombo(&combo);
    const QStringList names{"kept", "Unspecified/Invalid", "austria", "Bahamas", "Fed. Rep. of Germany", "Spain"};
    const QList<int> codes{-1, 0, 206, 60, 230, 281};
    ASSERT_EQ(combo.count(), names.size());
    for (int i = 0; i < combo.count(); ++i) {
        EXPECT_EQ(combo.itemText(i), names.at(i)) << i;
        EXPECT_EQ(combo.itemData(i).toInt(), codes.at(i)) << i;
    }

    // No award database: the error reaches the caller before anything is added.
    logContext().LogFolderName = QStringLiteral("NOSUCH");
    QComboBox none;
    EXPECT_THROW(FillCountryCombo(&none), QvError);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(CountrySearchTest, FuncCountryFollowsTheResolverSwitch)
{
    const CountryAndCode db = Func_Country(QStringLiteral("DL1ABC"));
    EXPECT_EQ(db.Code, 230);
    EXPECT_EQ(db.Country, QStringLiteral("Fed. Rep. of Germany"));
    EXPECT_TRUE(prefixState().display.localtimeVisible);

    useClubLog();
    const CountryAndCode xml = Func_Country(QStringLiteral("EA8XYZ"));
    EXPECT_EQ(xml.Code, 29);
    EXPECT_EQ(xml.Country.toUpper(), QStringLiteral("CANARY ISLANDS"));
}

TEST_F(CountrySearchTest, TheEntryLookupUsesTheClubLogFileWhenSwitchedOn)
{
    CountryLookup lookup;
    const QDateTime when(QDate(2020, 6, 1), QTime(12, 0));
    EXPECT_FALSE(lookup.usesClubLog());
    CountryInfo info = lookup.resolve(QStringLiteral("DL1ABC"), when, 0, false, QString());
    EXPECT_EQ(info.Country, QStringLiteral("Fed. Rep. of Germany"));

    useClubLog();
    EXPECT_TRUE(lookup.usesClubLog());
    info = lookup.resolve(QStringLiteral("DL1ABC"), when, 0, false, QString());
    EXPECT_EQ(info.Code, 230);
    EXPECT_EQ(info.Country.toUpper(), QStringLiteral("FEDERAL REPUBLIC OF GERMANY"));
    EXPECT_DOUBLE_EQ(info.Latitude, 51.0);
    // By code: the stored entity, whatever the callsign says.
    info = lookup.resolve(QStringLiteral("DL1ABC"), when, 281, true, QString());
    EXPECT_EQ(info.Code, 281);

    // Switched on but the file is gone: back to the prefix database.
    releaseCountryFile();
    EXPECT_FALSE(lookup.usesClubLog());
}

TEST_F(CountrySearchTest, TheStandardLookupReadsTheStoredSwitchAtStart)
{
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(kClubLogFile), folder.file(QStringLiteral("Data/cty.xml"))));
    SetINIValue(QStringLiteral("1"), QStringLiteral("UsePrefixXML"), QStringLiteral("LOGOPTIONS"));
    prefixState().PrefixRecordset.reset();
    prefixState().PrefixDatabaseReady = true;   // the start-up intake has run
    StandardCountryLookup lookup;
    lookup.initiate();
    finishPrefixOpening();
    ASSERT_TRUE(prefixState().PrefixRecordset);
    EXPECT_GT(prefixState().PrefixRecordset->recordCount(), 0);
    EXPECT_TRUE(lookup.usesClubLog());

    // And with the switch stored off, the prefix database answers.
    SetINIValue(QStringLiteral("0"), QStringLiteral("UsePrefixXML"), QStringLiteral("LOGOPTIONS"));
    StandardCountryLookup off;
    off.initiate();
    EXPECT_FALSE(off.usesClubLog());
}

// The entry window offscreen: the resolvers' side effects reach its labels.
class CountryFormTest : public CountrySearchTest {
protected:
    void SetUp() override
    {
        CountrySearchTest::SetUp();
        core = std::make_unique<EntryCore>(nullptr, &frame);
        form = std::make_unique<LogForm>(core.get());
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        core.reset();
        CountrySearchTest::TearDown();
    }
    QString text(const QString& name) const
    {
        auto* l = form->findChild<QLabel*>(name);
        EXPECT_NE(l, nullptr) << name.toStdString();
        return l ? l->text() : QString();
    }
    EntryFrame frame;
    std::unique_ptr<EntryCore> core;
    std::unique_ptr<LogForm> form;
};

TEST_F(CountryFormTest, APrefixSearchFillsTheWindowsPanels)
{
    StationPosition& st = stationPosition();
    st.StationLatitude = 52.2;
    st.StationLongitude = 0.1;
    Stripprefix(QStringLiteral("DL1ABC"));
    SearchPrefix(QDate(2026, 12, 14));
    EXPECT_EQ(text(QStringLiteral("Countrylabel_0")), QStringLiteral("Fed. Rep. of Germany"));
    EXPECT_EQ(text(QStringLiteral("Countrylabel_1")), QStringLiteral("EU"));
    EXPECT_EQ(text(QStringLiteral("Countrylabel_7")), QStringLiteral("230"));
    const PrefixRecord* r = prefixState().PrefixRecordset->current();
    ASSERT_NE(r, nullptr);
    const PathInfo p = GetPathFromLocator(r->Position, st.StationLatitude, st.StationLongitude);
    ASSERT_GT(p.Km, 0);
    EXPECT_EQ(text(QStringLiteral("VHFLabel_0")), QString::number(p.Km));
    EXPECT_EQ(text(QStringLiteral("VHFLabel_2")), QString::number(p.Bearing) + QChar(176));

    // A search that finds nothing leaves both panels and the prefix list empty.
    Stripprefix(QStringLiteral("TEST"));
    SearchPrefix(QDate(2026, 12, 14));
    auto* list = form->findChild<QWidget*>(QStringLiteral("PrefixList"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isVisible());
}

TEST_F(CountryFormTest, TheClubLogChoiceReachesTheWindow)
{
    const QDateTime when(QDate(2020, 6, 1), QTime(12, 0));
    CountryInfo info = core->countries().resolve(QStringLiteral("DL1ABC"), when, 0, false, QString());
    core->panel().ShowCountryInfo(info, true, false);
    EXPECT_EQ(text(QStringLiteral("Countrylabel_0")), QStringLiteral("Fed. Rep. of Germany"));
    EXPECT_EQ(text(QStringLiteral("Label5")), QStringLiteral("ITU Zone"));

    useClubLog();
    info = core->countries().resolve(QStringLiteral("DL1ABC"), when, 0, false, QString());
    core->panel().ShowCountryInfo(info, true, false);
    EXPECT_EQ(text(QStringLiteral("Countrylabel_0")).toUpper(), QStringLiteral("FEDERAL REPUBLIC OF GERMANY"));
    EXPECT_EQ(text(QStringLiteral("Countrylabel_7")), QStringLiteral("230"));
    EXPECT_EQ(text(QStringLiteral("Label5")), QStringLiteral("Clublog Data"));
}

TEST_F(CountryFormTest, TheLocatorFrameOpensEmptyAndFocused)
{
    auto* frameWidget = form->findChild<QWidget*>(QStringLiteral("VHFFrame"));
    auto* box = form->findChild<QLineEdit*>(QStringLiteral("VHFTEXT"));
    ASSERT_NE(frameWidget, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(frameWidget->isVisible());
    box->setText(QStringLiteral("JO01AB"));
    form->activateWindow();
    form->ShowVHFFrame(true);
    EXPECT_TRUE(frameWidget->isVisible());
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(frameWidget->pos(), QPoint(163, 272));   // 2445, 4090 twips
    if (form->isActiveWindow()) {
        EXPECT_TRUE(box->hasFocus());
    }
    box->setText(QStringLiteral("JO01"));
    form->ShowVHFFrame(false);
    EXPECT_FALSE(frameWidget->isVisible());
    EXPECT_TRUE(box->text().isEmpty());
}

} // namespace
} // namespace qv::test

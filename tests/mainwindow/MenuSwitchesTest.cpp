#include "MapSettings.h"
#include "mainwindow/MenuSwitches.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
const QString kMenu = QStringLiteral("MENUOPTIONS");
}

TEST(MenuSwitches, FreshSettingsClearEveryMarkButPrefix)
{
    test::MapSettings s;
    MenuSwitches m;
    m.read(s.access());
    for (const MenuSwitchEntry& e : menuSwitchTable()) {
        const QString name = QString::fromLatin1(e.name);
        EXPECT_EQ(m.isChecked(name), name == QLatin1String("mnuPrefixAuto")) << e.name;
    }
    for (int i = 0; i < AutoCheckFlags::Count; ++i)
        EXPECT_EQ(m.autoCheckFlags().on[i], i == AutoCheckFlags::PX) << i;
    // The band display's default layout is the one in use, and ticked.
    for (int i = 0; i < MenuSwitches::BandDisplayLayouts; ++i)
        EXPECT_EQ(m.isChecked(MenuSwitches::bandDisplayOptionName(i)), i == 0) << i;
    EXPECT_EQ(m.bandDisplayMode(), 0);
}

struct ReadCase {
    const char* section;
    const char* key;
    const char* value;
    const char* entry;
    bool checked;
};

class MenuSwitchRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MenuSwitchRead, ReadsTheKey)
{
    const ReadCase c = GetParam();
    test::MapSettings s;
    s.put(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QString::fromLatin1(c.value));
    MenuSwitches m;
    m.read(s.access());
    EXPECT_EQ(m.isChecked(QString::fromLatin1(c.entry)), c.checked);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuSwitchRead, ::testing::Values(
    ReadCase{"MENUOPTIONS", "SpeedLog", "-1", "SpeedLog", true},
    ReadCase{"MENUOPTIONS", "speedlog", "1", "SpeedLog", true},
    ReadCase{"menuoptions", "SoundsON", "TRUE", "SoundON", true},
    ReadCase{"MENUOPTIONS", "SoundsON", "yes", "SoundON", false},
    ReadCase{"MENUOPTIONS", "Autoreports", "-1", "AutoReports", true},
    ReadCase{"MENUOPTIONS", "PXOn", "0", "mnuPrefixAuto", false},
    ReadCase{"MENUOPTIONS", "PXOn", "", "mnuPrefixAuto", true},
    ReadCase{"MAP", "MapDynamicOn", "-1", "mnuMapDynamicEnable", true},
    ReadCase{"MixWOPTIONS", "N1MM_chkUDPADIF", "-1", "mnuRemoteADIFenable", true},
    ReadCase{"MENUOPTIONS", "DXClusterAuto-2", "-1", "mnuDXCluster2Auto", true},
    ReadCase{"LOGOPTIONS", "BandDisplayOption", "8", "mnuBandDisplayOption8", true}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
        return test::caseName(info.index, {info.param.key, info.param.value[0] ? info.param.value : "Empty",
                                           info.param.checked ? "Checked" : "Clear"});
    });

TEST(MenuSwitches, BandViewStartWinsOverClusterOne)
{
    test::MapSettings s;
    s.put(kMenu, QStringLiteral("DXClusterAuto"), QStringLiteral("-1"));
    s.put(kMenu, QStringLiteral("DXClusterBandViewAuto"), QStringLiteral("-1"));
    MenuSwitches m;
    m.read(s.access());
    EXPECT_FALSE(m.isChecked(QStringLiteral("mnuDXClusterAuto")));
    EXPECT_TRUE(m.isChecked(QStringLiteral("mnuDXClusterBandViewAuto")));
    test::MapSettings out;
    m.write(out.access());
    EXPECT_EQ(out.at(kMenu, QStringLiteral("DXClusterAuto")), QStringLiteral("0"));
    EXPECT_EQ(out.at(kMenu, QStringLiteral("DXClusterBandViewAuto")), QStringLiteral("-1"));
}

TEST(MenuSwitches, ClicksKeepTheExclusivePairs)
{
    MenuSwitches m;
    m.click(QStringLiteral("mnuDXClusterAuto"));
    m.click(QStringLiteral("mnuDXClusterBandViewAuto"));
    EXPECT_FALSE(m.isChecked(QStringLiteral("mnuDXClusterAuto")));
    m.click(QStringLiteral("mnuDXClusterBandViewAuto"));   // unchecking does not check the other
    EXPECT_FALSE(m.isChecked(QStringLiteral("mnuDXClusterAuto")));

    m.click(QStringLiteral("mnuQSLAuto"));
    m.click(QStringLiteral("mnuQSLAutoUpdate"));
    EXPECT_FALSE(m.isChecked(QStringLiteral("mnuQSLAuto")));
    EXPECT_FALSE(m.autoCheckFlags()[AutoCheckFlags::QSLManual]);
    EXPECT_TRUE(m.autoCheckFlags()[AutoCheckFlags::QSLAuto]);

    m.click(QStringLiteral("mnuDXCCAuto"));
    EXPECT_TRUE(m.autoCheckFlags()[AutoCheckFlags::DXCC]);

    m.chooseBandDisplayLayout(0);
    m.click(MenuSwitches::bandDisplayOptionName(8));
    int checked = 0;
    for (int i = 0; i < MenuSwitches::BandDisplayLayouts; ++i)
        checked += m.isChecked(MenuSwitches::bandDisplayOptionName(i));
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(m.bandDisplayMode(), 8);
    EXPECT_TRUE(m.isChecked(QStringLiteral("mnuBandDisplayAuto")));
}

TEST(MenuSwitches, WriterStoresMinusOneAndTheRecord)
{
    test::MapSettings in;
    in.put(kMenu, QStringLiteral("SpeedLog"), QStringLiteral("TRUE"));
    in.put(kMenu, QStringLiteral("WAZOn"), QStringLiteral("1"));
    in.put(kMenu, QStringLiteral("NPON"), QStringLiteral("-1"));
    MenuSwitches m;
    m.read(in.access());
    m.click(QStringLiteral("mnuQSLDeskRealTimeUpload"));
    test::MapSettings out;
    m.write(out.access());
    EXPECT_EQ(out.at(kMenu, QStringLiteral("SpeedLog")), QStringLiteral("-1"));
    // The award mark is not shown until the log's databases are known; the record keeps it.
    EXPECT_FALSE(m.isChecked(QStringLiteral("mnuWAZAuto")));
    EXPECT_EQ(out.at(kMenu, QStringLiteral("WAZOn")), QStringLiteral("-1"));
    // NotePad is written from its mark.
    EXPECT_EQ(out.at(kMenu, QStringLiteral("NPON")), QStringLiteral("0"));
    EXPECT_EQ(out.at(kMenu, QStringLiteral("QSLDeskUpload")), QStringLiteral("-1"));
    EXPECT_EQ(out.at(kMenu, QStringLiteral("QSLDeskLogUpload")), QStringLiteral("-1"));
    EXPECT_EQ(out.at(QStringLiteral("MAP"), QStringLiteral("MapDynamicOn")), QStringLiteral("0"));
    EXPECT_TRUE(out.values.keys().filter(QStringLiteral("DXATLAS")).isEmpty());   // not stored
}

TEST(MenuSwitches, MissingAwardDatabaseClearsAndDisablesItsMark)
{
    test::MapSettings in;
    in.put(kMenu, QStringLiteral("DXCCOn"), QStringLiteral("-1"));
    in.put(kMenu, QStringLiteral("IOTAOn"), QStringLiteral("-1"));
    MenuSwitches m;
    m.read(in.access());
    m.applyDatabaseAvailability([](AutoCheckFlags::Member member) { return member == AutoCheckFlags::DXCC; });
    EXPECT_TRUE(m.isChecked(QStringLiteral("mnuDXCCAuto")));
    EXPECT_TRUE(m.isEnabled(QStringLiteral("mnuDXCCAuto")));
    EXPECT_FALSE(m.isChecked(QStringLiteral("mnuIOTAAuto")));
    EXPECT_FALSE(m.isEnabled(QStringLiteral("mnuIOTAAuto")));
    test::MapSettings out;
    m.write(out.access());
    EXPECT_EQ(out.at(kMenu, QStringLiteral("IOTAOn")), QStringLiteral("-1"));   // the key keeps its value
}

TEST(MenuSwitches, F11EntriesFollowTheStoredServiceAndChooseOne)
{
    const QString qrz = QStringLiteral("mnuInternetLookupOptionsQRZ");
    const QString hamCall = QStringLiteral("mnuInternetLookupOptionsHamCall");
    const QString qrzCq = QStringLiteral("mnuInternetLookupOptionsQRZCQ");
    const struct {
        const char* stored;
        QString checked;
        const char* service;
    } cases[] = {
        {"", qrz, "QRZ"},
        {"hamcall", hamCall, "hamcall"},   // the text is kept as stored
        {"QRZCQ", qrzCq, "QRZCQ"},
        {"Callook", qrz, "Callook"},       // any other service: the QRZ mark
    };
    for (const auto& c : cases) {
        test::MapSettings s;
        s.put(QStringLiteral("LOGOPTIONS"), QStringLiteral("DefaultF11Lookup"), QString::fromLatin1(c.stored));
        MenuSwitches m;
        m.read(s.access());
        for (const QString& n : {qrz, hamCall, qrzCq})
            EXPECT_EQ(m.isChecked(n), n == c.checked) << c.stored << " " << n.toStdString();
        EXPECT_EQ(m.f11LookupService(), QString::fromLatin1(c.service));
    }
    test::MapSettings s;
    MenuSwitches m;
    m.read(s.access());
    m.click(qrzCq);
    m.click(qrzCq);   // a second click keeps the choice
    EXPECT_TRUE(m.isChecked(qrzCq));
    EXPECT_FALSE(m.isChecked(qrz));
    m.write(s.access());
    EXPECT_EQ(s.at(QStringLiteral("LOGOPTIONS"), QStringLiteral("DefaultF11Lookup")), QStringLiteral("QRZCQ"));
}

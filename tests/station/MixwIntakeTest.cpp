// The QSO MixW and HamScope publish as linked items, logged on their command
// through the entry window's logic over a real log file: a fake of the partner
// program on the DDE seam raises the item changes as the partner would.
#include "IntakeLogFixture.h"

#include "entry/QsoFields.h"
#include "mainwindow/MenuSwitches.h"
#include "station/IntakeSettings.h"
#include "station/LoggingInterfaces.h"

#include "support/WaitFor.h"

#include <QUdpSocket>

namespace qv::test {
namespace {

// MixW or HamScope: answers the links, publishes item changes, hears pokes.
class PublishingPartner : public DdeClientLinks {
public:
    QStringList linked, poked;
    bool linkItems(const QString& topic, const QStringList&) override
    {
        linked << topic;
        return true;
    }
    void unlinkItems(const QString& topic) override { linked.removeAll(topic); }
    QString lastError() const override { return {}; }
    bool poke(const QString& topic, const QString& item, const QString& text) override
    {
        poked << topic + QLatin1Char(' ') + item + QLatin1Char('=') + text;
        return true;
    }
    void publish(const char* topic, const char* item, const QString& value)
    {
        ASSERT_TRUE(linked.contains(QString::fromLatin1(topic))) << topic << " is not linked";
        itemChanged(QString::fromLatin1(topic), QString::fromLatin1(item), value);
    }
};

class MixwLogging : public IntakeLog {
protected:
    void SetUp() override
    {
        MenuSwitches::shared().reset();
        intakeSettings() = IntakeSettings();
        IntakeLog::SetUp();
        if (HasFatalFailure())
            return;
        links = std::make_unique<LoggingInterfaces>([this] { return entry.get(); }, nullptr, &partner);
        links->computerName = [] { return QStringLiteral("SHACK"); };
    }
    void TearDown() override
    {
        links.reset();
        MenuSwitches::shared().reset();
        IntakeLog::TearDown();
    }
    // The log's QSOs once those handed over have taken the intakes' road.
    int settled()
    {
        EXPECT_TRUE(waitFor([this] { return links->queue().waiting() == 0; }));
        return count();
    }
    void switchOn(const char* name)
    {
        MenuSwitches::shared().click(QString::fromLatin1(name));
        links->menuClicked(QString::fromLatin1(name));
    }

    PublishingPartner partner;
    std::unique_ptr<LoggingInterfaces> links;
};

} // namespace

TEST_F(MixwLogging, MixWSaveLogsTheHeldQsoOnceInKilohertz)
{
    switchOn("mnuMixWEnable");
    ASSERT_EQ(partner.linked, (QStringList{QStringLiteral("MixW|QSO"), QStringLiteral("MixW|Info")}));
    const struct {
        const char* item;
        const char* value;
    } qso[] = {{"Call", "dl1abc"}, {"Date", "05-Mar-2024"}, {"Time", "12:34"}, {"khz", "14074.5"}, {"Mode", "PSK31"},
               {"RstRcv", "599"},  {"RstSnt", "579"},       {"Name", "Hans"},  {"QTH", "Bonn"},     {"Loc", "JO30"},
               {"Changed", "YES"}};
    for (const auto& i : qso)
        partner.publish("MixW|QSO", i.item, QString::fromLatin1(i.value));
    EXPECT_EQ(settled(), 0) << "nothing is logged before the command";
    partner.publish("MixW|QSO", "Command", QStringLiteral("Save"));
    ASSERT_EQ(settled(), 1);
    const auto row = lastRow();
    EXPECT_EQ(row.value("Callsign"), QStringLiteral("DL1ABC"));
    EXPECT_EQ(row.value("Date"), QStringLiteral("2024-03-05"));
    EXPECT_EQ(row.value("STime"), QStringLiteral("1234"));
    EXPECT_EQ(row.value("Band").toDouble(), 14.0745);
    EXPECT_EQ(row.value("Mode"), QStringLiteral("PSK31"));
    EXPECT_EQ(row.value("ReportIn"), QStringLiteral("599"));
    EXPECT_EQ(row.value("ReportOut"), QStringLiteral("579"));
    EXPECT_EQ(row.value("Remarks"), QStringLiteral("JO30"));
    // The command is done: emptied, the saved mark too; MixW is not poked.
    EXPECT_TRUE(links->mixw().held(MixwIntake::Holder::Command).isEmpty());
    EXPECT_TRUE(links->mixw().held(MixwIntake::Holder::Saved).isEmpty());
    EXPECT_TRUE(partner.poked.isEmpty());
    // The same command again is a new change: a second QSO only if MixW says so.
    partner.publish("MixW|QSO", "Command", QStringLiteral("Save"));
    EXPECT_EQ(settled(), 2);
}

TEST_F(MixwLogging, HamScopeOnLogsMegahertzAndItsCommandIsPokedBackEmpty)
{
    switchOn("mnuHamscopeEnable");
    partner.publish("HamScope|LogData", "call_c", QStringLiteral("K1ABC"));
    partner.publish("HamScope|LogData", "radio", QStringLiteral("14.0745"));
    partner.publish("HamScope|LogData", "mode", QStringLiteral("BPSK31"));
    partner.publish("HamScope|LogData", "log_it", QStringLiteral("ON"));
    ASSERT_EQ(settled(), 1);
    const auto row = lastRow();
    EXPECT_EQ(row.value("Callsign"), QStringLiteral("K1ABC"));
    EXPECT_EQ(row.value("Band").toDouble(), 14.0745);
    // No time item: the start time is the clock's.
    EXPECT_EQ(row.value("STime").size(), 4);
    EXPECT_EQ(partner.poked, (QStringList{QStringLiteral("HamScope|LogData log_it=")}));
}

TEST_F(MixwLogging, CommandsThatLogNothing)
{
    switchOn("mnuMixWEnable");
    // The date box as the window keeps it between QSOs.
    entry->setText(QsoField::Date, QStringLiteral("15/01/2024"));
    // "Changed" NO blocks logging; the command stays until a new call empties it.
    partner.publish("MixW|QSO", "Call", QStringLiteral("DL1ABC"));
    partner.publish("MixW|QSO", "Changed", QStringLiteral("no"));
    partner.publish("MixW|QSO", "Command", QStringLiteral("Save"));
    EXPECT_EQ(settled(), 0);
    EXPECT_EQ(links->mixw().held(MixwIntake::Holder::Command), QStringLiteral("Save"));
    partner.publish("MixW|QSO", "Call", QStringLiteral("DL2XYZ"));
    EXPECT_TRUE(links->mixw().held(MixwIntake::Holder::Command).isEmpty());
    // An empty call logs nothing either.
    partner.publish("MixW|QSO", "Changed", QString());
    partner.publish("MixW|QSO", "Call", QString());
    partner.publish("MixW|QSO", "Command", QStringLiteral("WRITE"));
    EXPECT_EQ(settled(), 0);
    // A word that is no logging command is dropped without a QSO.
    partner.publish("MixW|QSO", "Call", QStringLiteral("DL1ABC"));
    partner.publish("MixW|QSO", "Command", QStringLiteral("CLEAR"));
    EXPECT_EQ(settled(), 0);
    EXPECT_TRUE(links->mixw().held(MixwIntake::Holder::Command).isEmpty());
    // A date with an unknown month is no date: the QSO is refused in the one
    // rule's words, not logged on the date the window last showed.
    userConfig().lists.BandList.text = QStringLiteral("14");
    partner.publish("MixW|QSO", "Date", QStringLiteral("05-Foo-2024"));
    partner.publish("MixW|QSO", "khz", QStringLiteral("abc"));
    partner.publish("MixW|QSO", "Mode", QStringLiteral("CW"));
    partner.publish("MixW|QSO", "Command", QStringLiteral("save"));
    EXPECT_EQ(settled(), 0);
    EXPECT_EQ(entry->info(), QStringLiteral("MixW QSO refused: DL1ABC (\"05-Foo-2024\" is not a date)"));
    EXPECT_TRUE(entry->text(QsoField::Callsign).isEmpty());
    // A date the window reads and a frequency that is no number: the band
    // comes from the band list (the operator left 14 in it), and the QSO is logged.
    partner.publish("MixW|QSO", "Date", QStringLiteral("15/01/2024"));
    partner.publish("MixW|QSO", "Command", QStringLiteral("save"));
    ASSERT_EQ(settled(), 1) << "date box " << entry->text(QsoField::Date).toStdString() << " band " << entry->text(QsoField::Band).toStdString()
                          << " info " << entry->info().toStdString() << " told " << shownTexts().join(QLatin1Char('|')).toStdString();
    const auto row = lastRow();
    EXPECT_EQ(row.value("Date"), QStringLiteral("2024-01-15"));
    EXPECT_EQ(row.value("Band").toDouble(), 14.0);
    EXPECT_EQ(row.value("Mode"), QStringLiteral("CW"));
    // Items of another topic or unknown items are no holders.
    EXPECT_FALSE(links->mixw().itemChanged(QStringLiteral("Other|QSO"), QStringLiteral("Call"), QStringLiteral("X")));
    EXPECT_FALSE(links->mixw().itemChanged(QStringLiteral("MixW|QSO"), QStringLiteral("Power"), QStringLiteral("X")));
}

TEST_F(MixwLogging, AOneLineAdifRecordIsLoggedWhileTheUdpIntakeIsOn)
{
    const QString record = QStringLiteral("ADD <CALL:5>K1ABC<FREQ:7>14.0745<MODE:3>FT8<RST_SENT:3>-10<RST_RCVD:3>-12"
                                          "<GRIDSQUARE:4>FN42<COMMENT:4>tnx!<EOR>\r\n");
    links->mixw().ADIFSingleLine(record);
    EXPECT_EQ(settled(), 0) << "the UDP intake is off";
    // Interface > UDP > Enable, on a port nobody holds.
    {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
        intakeSettings().udpPort[0] = QString::number(probe.localPort());
    }
    switchOn("mnuInterfaceUDPEnable");
    ASSERT_TRUE(MenuSwitches::shared().isChecked(QStringLiteral("mnuInterfaceUDPEnable"))) << "the intake did not open";
    links->mixw().ADIFSingleLine(QStringLiteral("ADD <CALL:5>K1ABC<FREQ:7>14.0745<MODE:3>FT8"));
    EXPECT_EQ(settled(), 0) << "no <EOR>";
    links->mixw().ADIFSingleLine(record);
    ASSERT_EQ(settled(), 1);
    const auto row = lastRow();
    EXPECT_EQ(row.value("Callsign"), QStringLiteral("K1ABC"));
    EXPECT_EQ(row.value("Band").toDouble(), 14.0745);
    EXPECT_EQ(row.value("Mode"), QStringLiteral("FT8"));
    EXPECT_EQ(row.value("ReportOut"), QStringLiteral("-10"));
    EXPECT_EQ(row.value("ReportIn"), QStringLiteral("-12"));
    EXPECT_EQ(row.value("Remarks"), QStringLiteral("FN42"));
}

// MixW and HamScope against the one rule of a whole QSO: each QSO that breaks
// it is refused in the rule's words and not stored; the whole one is stored
// with the mode the operator's list spells (A1A for CW).
TEST_F(MixwLogging, QsosThatBreakTheRuleAreRefusedInItsWords)
{
    userConfig().lists.ModeList.items = {QStringLiteral("A1A"), QStringLiteral("J3E"), QStringLiteral("FT8")};
    struct Item {
        const char* item;
        const char* value;
    };
    const struct {
        const char* partner;
        const char* menu;
        const char* topic;
        const char* callItem;
        std::vector<Item> items;
        const char* command;
        const char* call;
        const char* words;   // empty: stored
    } cases[] = {
        {"MixW", "mnuMixWEnable", "MixW|QSO", "Call",
         {{"Date", "15-Jan-2024"}, {"Time", "12:34"}, {"khz", "14025"}, {"Mode", "CW"}}, "Command", "K1-BAD",
         "\"K1-BAD\" is not a callsign"},
        {"MixW", "mnuMixWEnable", "MixW|QSO", "Call",
         {{"Date", "31-Foo-2024"}, {"Time", "12:34"}, {"khz", "14025"}, {"Mode", "CW"}}, "Command", "K2BAD",
         "\"31-Foo-2024\" is not a date"},
        {"MixW", "mnuMixWEnable", "MixW|QSO", "Call",
         {{"Date", "15-Jan-2024"}, {"Time", "24:60"}, {"khz", "14025"}, {"Mode", "CW"}}, "Command", "K3BAD",
         "start time \"2460\" is not a time (HHMM or HHMMSS)"},
        {"MixW", "mnuMixWEnable", "MixW|QSO", "Call",
         {{"Date", "15-Jan-2024"}, {"Time", "12:34"}, {"khz", "20000"}, {"Mode", "CW"}}, "Command", "K4BAD",
         "20 MHz is in no band"},
        {"MixW", "mnuMixWEnable", "MixW|QSO", "Call",
         {{"Date", "15-Jan-2024"}, {"Time", "12:34"}, {"khz", "14025"}, {"Mode", "WIBBLE"}}, "Command", "K5BAD",
         "WIBBLE is not in the mode table"},
        {"MixW", "mnuMixWEnable", "MixW|QSO", "Call",
         {{"Date", "15-Jan-2024"}, {"Time", "12:34"}, {"khz", "14025"}, {"Mode", "CW"}}, "Command", "K6OK", ""},
        {"HamScope", "mnuHamscopeEnable", "HamScope|LogData", "call_c", {{"radio", "14.025"}, {"mode", "CW"}},
         "log_it", "K7-BAD", "\"K7-BAD\" is not a callsign"},
        {"HamScope", "mnuHamscopeEnable", "HamScope|LogData", "call_c", {{"radio", "20.0"}, {"mode", "CW"}},
         "log_it", "K8BAD", "20 MHz is in no band"},
        {"HamScope", "mnuHamscopeEnable", "HamScope|LogData", "call_c", {{"radio", "14.025"}, {"mode", "WIBBLE"}},
         "log_it", "K9BAD", "WIBBLE is not in the mode table"},
        {"HamScope", "mnuHamscopeEnable", "HamScope|LogData", "call_c", {{"radio", "14.025"}, {"mode", "CW"}},
         "log_it", "K0OK", ""},
    };
    QString on;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.partner) + " " + c.call);
        if (on != QLatin1String(c.menu)) {
            switchOn(c.menu);
            on = QString::fromLatin1(c.menu);
        }
        const int before = settled();
        partner.publish(c.topic, c.callItem, QString::fromLatin1(c.call));
        for (const Item& i : c.items)
            partner.publish(c.topic, i.item, QString::fromLatin1(i.value));
        partner.publish(c.topic, c.command, QStringLiteral("Save"));
        const int after = settled();
        EXPECT_TRUE(entry->text(QsoField::Callsign).isEmpty());
        if (*c.words == 0) {
            ASSERT_EQ(after, before + 1);
            const auto row = lastRow();
            EXPECT_EQ(row.value("Callsign"), QString::fromLatin1(c.call));
            EXPECT_EQ(row.value("Mode"), QStringLiteral("A1A"));
            EXPECT_EQ(row.value("Band").toDouble(), 14.025);
            continue;
        }
        EXPECT_EQ(after, before);
        const QString line = QString::fromLatin1(c.partner) + QStringLiteral(" QSO refused: ") +
                             QString::fromLatin1(c.call) + QStringLiteral(" (") + QString::fromUtf8(c.words) +
                             QLatin1Char(')');
        EXPECT_TRUE(entry->info().startsWith(line)) << entry->info().toStdString();
    }
}

// The entry window holds a QSO its save refuses (a date that is no date): the
// QSO MixW asks to log waits, untouched, and is logged once the window's QSO
// is saved; before, MixW's QSO was dropped with a refusal.
TEST_F(MixwLogging, AQsoWaitsWhileTheWindowHoldsARefusedSave)
{
    switchOn("mnuMixWEnable");
    core->Data1().setText(QsoField::Callsign, QStringLiteral("G3XYZ"));
    core->Data1().setText(QsoField::Date, QStringLiteral("31/02/2026"));
    core->Data1().setText(QsoField::STime, QStringLiteral("0930"));
    core->Data1().setText(QsoField::Band, QStringLiteral("7.01"));
    core->Data1().setText(QsoField::Mode, QStringLiteral("A1A"));
    for (const auto& [item, value] : {std::pair{"Call", "DL1ABC"}, {"Date", "05-Mar-2024"}, {"Time", "12:34"},
                                      {"khz", "14074"}, {"Mode", "FT8"}})
        partner.publish("MixW|QSO", item, QString::fromLatin1(value));
    partner.publish("MixW|QSO", "Command", QStringLiteral("Save"));
    ASSERT_TRUE(waitFor([&] { return entry->info().startsWith(QStringLiteral("1 QSO waiting (last: DL1ABC from MixW)")); }))
        << entry->info().toStdString();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(links->queue().waiting(), 1);
    EXPECT_EQ(core->Data1().text(QsoField::Callsign), QStringLiteral("G3XYZ"));
    // The date mended and the window's QSO saved: MixW's follows.
    core->Data1().setText(QsoField::Date, QStringLiteral("14/12/2026"));
    entry->saveQSO(QStringLiteral("SHACK"));
    ASSERT_TRUE(waitFor([&] { return count() == 2; })) << entry->info().toStdString();
    EXPECT_EQ(lastRow().value("Callsign"), QStringLiteral("DL1ABC"));
    EXPECT_EQ(links->queue().waiting(), 0);
}

} // namespace qv::test

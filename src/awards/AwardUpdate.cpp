#include "awards/AwardUpdate.h"

#include "awards/AwardRegister.h"
#include "convert/BandPlans.h"
#include "convert/ModeConversions.h"
#include "convert/QslMarks.h"
#include "platform/Prompter.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"
#include "settings/TextLogs.h"
#include "settings/UserConfig.h"

namespace qv {

namespace {

// How the members of the family differ. Everything not here is shared.
struct Member {
    const char* label;              // error-log label
    const RegisterLayout& (*layout)();
    const char* keyField;           // "Code" or "Zone"
    const char* listTable;          // a table that must list the key first, or nullptr
    QString title;                  // prompt title
    QString newOne;                 // the whole "new one" message
    QString newSlotHead, newSlotMhz; // "... BAND/MODE: " + band + " MHz/" + mode
    QString confirmedHead, lotwHead;
    QString addTail, updateTail;    // after CR
    QMessageBox::StandardButtons buttons;
    bool alwaysAsk;                 // a prompt even when the caller says not to ask
    enum { AutoWithAny, AutoPage1OrPage2OrLoTW, AutoPage1OrPage2 } automatic;
    QColor lamp;
    bool keepDetails;               // NoOverwriteCardConfirmed applies
    bool robotLogAll;               // "Log All" lines in the robot log
    bool qslNeedsFlag;              // the outgoing-QSL mark needs flag and a card kind
    bool modeGroup;                 // award mode group + "*" / stored award mode; else exact mode
    enum { QsoDate, EntryDate, EntryDateElseQsoDate } date;
    bool oldLayoutMessage;          // 3061 gets the "needs updating" answer
};

const QString CR = QStringLiteral("\r");

const Member& dxcc()
{
    static const Member m{"Sub_QuickDXCCUpdate", dxccLayout, "Code", nullptr, QStringLiteral("DXCC DATABASE"),
        QStringLiteral(" IS ALL TIME NEW ONE\r\nADD TO THE DXCC DATABASE?"), QStringLiteral(" IS NEW BAND/MODE: "),
        QStringLiteral(" MHz/"), QStringLiteral(" Confirmed BAND/MODE: "), QStringLiteral(" Confirmed BAND/MODE: "),
        QStringLiteral("ADD TO THE DXCC DATABASE?"), QStringLiteral("UPDATE THE DXCC DATABASE?"),
        QMessageBox::Yes | QMessageBox::No, false, Member::AutoWithAny, Qt::red, true, true, true, true,
        Member::QsoDate, true};
    return m;
}

const Member& wae()
{
    static const Member m{"Sub_QuickWAEUpdate", waeLayout, "Code", "WAE", QStringLiteral("WAE DATABASE"),
        QStringLiteral("  IS ALL TIME NEW ONE\rADD TO THE WAE DATABASE?"), QStringLiteral("  IS NEW BAND/MODE:"),
        QStringLiteral(" MHz/"), QStringLiteral("  Confirmed BAND/MODE: "),
        QStringLiteral("  Confirmed LoTW BAND/MODE: "), QStringLiteral("ADD TO THE WAE DATABASE?"),
        QStringLiteral("UPDATE THE WAE DATABASE?"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, true,
        Member::AutoPage1OrPage2OrLoTW, Qt::red, true, false, false, true, Member::EntryDate, false};
    return m;
}

const Member& waz()
{
    static const Member m{"Sub_QuickWAZUpdate", wazLayout, "Zone", nullptr, QStringLiteral("WAZ DATABASE"),
        QStringLiteral("  IS ALL TIME NEW ONE\rADD TO THE WAZ DATABASE?"), QStringLiteral("  IS NEW BAND/MODE: "),
        QStringLiteral("MHz/"), QStringLiteral("  Confirmed BAND/MODE: "),
        QStringLiteral("  eConfirmed LoTW BAND/MODE: "), QStringLiteral("ADD TO THE WAZ DATABASE?"),
        QStringLiteral("UPDATE THE WAZ DATABASE?"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, false,
        Member::AutoPage1OrPage2, Qt::cyan, false, false, false, false, Member::EntryDateElseQsoDate, false};
    return m;
}

// One QSO as the family sees it.
struct Slot {
    int key = 0;          // entity code (raised for WAE-only) or zone
    QString name;         // written to Country (DXCC, WAE)
    QString lead;         // put in front of the prompt
    QString callsign;
    QDate qsoDate;
    double band = 0;
    QString mode;
    QString qslIn;
    bool ask = true;
    bool flag = true;
};

bool automatic(const Member& m, const RobotState& r)
{
    switch (m.automatic) {
    case Member::AutoWithAny: return r.autoRobot && (r.page1Visible || r.page2Visible || r.lotwAutoUpdateAwards);
    case Member::AutoPage1OrPage2OrLoTW: return (r.autoRobot && r.page1Visible) || r.page2Visible || r.lotwAutoUpdateAwards;
    case Member::AutoPage1OrPage2: return (r.autoRobot && r.page1Visible) || r.page2Visible;
    }
    return false;
}

void update(const Member& m, const QString& path, const Slot& s, const AwardEntryBoxes& entry, RobotState& robot)
{
    const RegisterLayout& layout = m.layout();
    auto db = openAwardRegister(path, layout);
    if (m.listTable) {
        const QString list = db->tableName(QString::fromLatin1(m.listTable));
        if (!db->scalar(QStringLiteral("SELECT 1 FROM %1 WHERE Code = ? LIMIT 1").arg(Database::quoteIdentifier(list)),
                        {s.key})
                 .isValid())
            return;
    }
    const QString key = QString::fromLatin1(m.keyField);
    auto rs = Recordset::openWhere(db, QString::fromLatin1(layout.table), key + QStringLiteral(" = ?"), {s.key});
    const BandRange range = GetBandRange(s.band);
    const int k = GetConfirmFlags(s.qslIn);
    const QString band = bandPromptText(s.band);
    QString message;
    bool keep = false;
    if (rs->recordCount() == 0) {
        message = m.newOne;
    } else {
        const QString pattern = m.modeGroup ? likeLiteral(GetAwardMode(s.mode)) + QStringLiteral("*") : likeLiteral(s.mode);
        if (!rs->findFirst(QStringLiteral("Band BETWEEN ? AND ? AND jet_like(Mode, ?)"), {range.Low, range.High, pattern})) {
            message = m.newSlotHead + band + m.newSlotMhz + s.mode + CR + m.addTail;
        } else {
            const bool card = rs->value(QStringLiteral("Confirmed")).toInt() != 0;
            const bool lotw = rs->value(QStringLiteral("eConfirmed")).toInt() != 0;
            const bool due = (k == 1 && !card) || (k == 2 && !lotw) || (k == 3 && (!card || !lotw));
            if (due)
                message = (k == 2 ? m.lotwHead : m.confirmedHead) + band + QStringLiteral(" MHz/") + s.mode + CR
                    + m.updateTail;
            if (k == 2 && m.keepDetails && card
                && TextToBoolean(GetINIValue(QStringLiteral("NoOverwriteQSLConfirmed"), QStringLiteral("LOGOPTIONS"))))
                keep = true;
        }
    }
    if (message.isEmpty())
        return;

    if (automatic(m, robot)) {
        FlashRobotLamp(robot, m.lamp);
    } else {
        QMessageBox::StandardButton answer = QMessageBox::Yes;
        if (s.ask || m.alwaysAsk)
            answer = Prompter::instance().message(s.lead + message, m.title, m.buttons, QMessageBox::Question);
        const bool stops = m.buttons.testFlag(QMessageBox::Cancel) ? answer == QMessageBox::Cancel : answer != QMessageBox::Yes;
        if (stops)
            StopRobot(robot);
        if (answer != QMessageBox::Yes)
            return;
    }

    const QStringList fields = rs->fieldNames();
    if (message.contains(QStringLiteral("CONFIRMED"), Qt::CaseInsensitive))
        rs->edit();
    else
        rs->addNew();
    if (!keep) {
        if (key == QStringLiteral("Code"))
            rs->setValue(key, s.key);
        if (m.keyField == QStringLiteral("Zone"))
            rs->setValue(fields.at(0), s.key);
        else
            rs->setValue(fields.at(0), s.name);
        rs->setValue(fields.at(1), s.callsign);
        rs->setValue(fields.at(3), s.band);
        rs->setValue(fields.at(4), m.modeGroup ? GetAwardModeField(s.mode) : s.mode);
        if (m.date == Member::QsoDate || m.date == Member::EntryDateElseQsoDate)
            rs->setValue(fields.at(2), s.qsoDate);
        const bool markQsl = robot.flagQslForAnyNew && (!m.qslNeedsFlag || (s.flag && k != 2));
        if (markQsl && entry.qslOutText && entry.qslOutText->isEmpty())
            *entry.qslOutText = QStringLiteral("B");
        if (m.date != Member::QsoDate && entry.dateText.isValid())
            rs->setValue(fields.at(2), entry.dateText);
    }
    if (k & 1)
        rs->setValue(QStringLiteral("Confirmed"), true);
    if (k & 2)
        rs->setValue(QStringLiteral("eConfirmed"), true);
    if (k == 0 && rs->editMode() == Recordset::EditMode::AddNew) {
        rs->setValue(QStringLiteral("Confirmed"), false);
        rs->setValue(QStringLiteral("eConfirmed"), false);
    }
    rs->update();
    if (automatic(m, robot) && m.robotLogAll && robot.logAll)
        LCRLog(QStringLiteral("DXCC"), s.callsign, message, QString());
}

void run(const Member& m, const Slot& s, const AwardEntryBoxes& entry, RobotState& robot)
{
    const QString path = awardRegisterPath(QString::fromLatin1(m.layout().fileName));
    if (path.isEmpty())
        return;
    ErrorTrap trap(QString::fromLatin1(m.label));
    if (trap.run([&] { update(m, path, s, entry, robot); }) || !m.oldLayoutMessage
        || int(trap.errorNumber()) != JetError::TooFewParameters)
        return;
    Prompter::instance().message(QStringLiteral("YOUR DXCC DATABASE NEEDS UPDATING TO NEW FORMAT\r\n"
                                                "Menu/File/Maintenance/ Update DXCC DATABASE"));
    StopRobot(robot);
}

} // namespace

QString& WAZLastZone()
{
    static QString zone;
    return zone;
}

QString likeLiteral(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QString bandPromptText(double band)
{
    QString t = QString::number(band, 'g', 10);
    if (userConfig().DecimalComma)
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

void QuickDXCCUpdate(const QString& country, const QString& callsign, const QDate& qsoDate, double band,
                     const QString& mode, const QString& qslIn, bool ask, bool flag, double& code,
                     const AwardEntryBoxes& entry, RobotState& robot)
{
    if (awardRegisterPath(QStringLiteral("DXCC.MDB")).isEmpty())
        return;
    if (callsign.isEmpty() || mode.isEmpty() || band <= 0)
        return;
    if (code < 1) {
        if (ask && !robot.autoRobot)
            Prompter::instance().message(QStringLiteral("Can not Update DXCC Database - no entity code"));
        return;
    }
    Slot s;
    s.key = int(code);
    s.name = country;
    s.lead = country;
    s.callsign = callsign;
    s.qsoDate = qsoDate;
    s.band = band;
    s.mode = mode;
    s.qslIn = qslIn;
    s.ask = ask;
    s.flag = flag;
    run(dxcc(), s, entry, robot);
}

void QuickWAEUpdate(const QString& country, const QString& waeName, const QString& callsign, double band,
                    const QString& mode, const QString& qslIn, double& code, const AwardEntryBoxes& entry,
                    RobotState& robot)
{
    if (awardRegisterPath(QStringLiteral("WAE.MDB")).isEmpty())
        return;
    if (callsign.isEmpty() || mode.isEmpty() || band <= 0 || code < 1)
        return;
    if (int(code) == 390 && waeName.compare(QStringLiteral("European Turkey"), Qt::CaseInsensitive) != 0)
        return;
    QString name = country;
    static const QStringList regions = {"Bear Island", "Shetland Islands", "Kosovo", "Sicily", "United Nations Vienna"};
    for (const QString& r : regions)
        if (waeName.compare(r, Qt::CaseInsensitive) == 0) {
            code += 1000;
            name = waeName;
        }
    Slot s;
    s.key = int(code);
    s.name = name;
    s.lead = name;
    s.callsign = callsign;
    s.band = band;
    s.mode = mode;
    s.qslIn = qslIn;
    run(wae(), s, entry, robot);
}

void QuickWAZUpdate(int zone, const QString& callsign, const QDate& qsoDate, double band, const QString& mode,
                    const QString& qslIn, bool ask, const AwardEntryBoxes& entry, RobotState& robot)
{
    if (awardRegisterPath(QStringLiteral("WAZ.MDB")).isEmpty())
        return;
    if (callsign.isEmpty() || mode.isEmpty() || band <= 0 || zone == 0)
        return;
    WAZLastZone() = QString::number(zone);
    Slot s;
    s.key = zone;
    s.lead = QStringLiteral("ZONE ") + QString::number(zone);
    s.callsign = callsign;
    s.qsoDate = qsoDate;
    s.band = band;
    s.mode = mode;
    s.qslIn = qslIn;
    s.ask = ask;
    run(waz(), s, entry, robot);
}

} // namespace qv

#include "awards/AwardUpdate.h"

#include "awards/AwardPlan.h"
#include "awards/AwardRegister.h"
#include "awards/RegisterSlots.h"
#include "awards/updates/CardCount.h"
#include "convert/BandPlans.h"
#include "convert/ModeConversions.h"
#include "platform/LineEnds.h"
#include "platform/Prompter.h"
#include "platform/db/JetErrors.h"
#include "platform/db/SqliteStatement.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"
#include "settings/TextLogs.h"
#include "settings/UserConfig.h"

#include <optional>

namespace qv {

namespace {

// How the members of the family differ. Everything not here is shared.
struct QuickAward {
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
    enum { QsoDate, EntryDate, EntryDateElseQsoDate } date;
    bool oldLayoutMessage;          // 3061 gets the "needs updating" answer
};


const QuickAward& dxcc()
{
    static const QuickAward m{"Sub_QuickDXCCUpdate", dxccLayout, "Code", nullptr, QStringLiteral("DXCC DATABASE"),
        QStringLiteral(" IS ALL TIME NEW ONE\r\nADD TO THE DXCC DATABASE?"), QStringLiteral(" IS NEW BAND/MODE: "),
        QStringLiteral(" MHz/"), QStringLiteral(" Confirmed BAND/MODE: "), QStringLiteral(" Confirmed BAND/MODE: "),
        QStringLiteral("ADD TO THE DXCC DATABASE?"), QStringLiteral("UPDATE THE DXCC DATABASE?"),
        QMessageBox::Yes | QMessageBox::No, false, QuickAward::AutoWithAny, Qt::red, true, true, true,
        QuickAward::QsoDate, true};
    return m;
}

const QuickAward& wae()
{
    static const QuickAward m{"Sub_QuickWAEUpdate", waeLayout, "Code", "WAE", QStringLiteral("WAE DATABASE"),
        QStringLiteral("  IS ALL TIME NEW ONE\rADD TO THE WAE DATABASE?"), QStringLiteral("  IS NEW BAND/MODE:"),
        QStringLiteral(" MHz/"), QStringLiteral("  Confirmed BAND/MODE: "),
        QStringLiteral("  Confirmed LoTW BAND/MODE: "), QStringLiteral("ADD TO THE WAE DATABASE?"),
        QStringLiteral("UPDATE THE WAE DATABASE?"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, true,
        QuickAward::AutoPage1OrPage2OrLoTW, Qt::red, true, false, false, QuickAward::EntryDate, false};
    return m;
}

const QuickAward& waz()
{
    static const QuickAward m{"Sub_QuickWAZUpdate", wazLayout, "Zone", nullptr, QStringLiteral("WAZ DATABASE"),
        QStringLiteral("  IS ALL TIME NEW ONE\rADD TO THE WAZ DATABASE?"), QStringLiteral("  IS NEW BAND/MODE: "),
        QStringLiteral("MHz/"), QStringLiteral("  Confirmed BAND/MODE: "),
        QStringLiteral("  eConfirmed LoTW BAND/MODE: "), QStringLiteral("ADD TO THE WAZ DATABASE?"),
        QStringLiteral("UPDATE THE WAZ DATABASE?"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, false,
        QuickAward::AutoPage1OrPage2, Qt::cyan, false, false, false, QuickAward::EntryDateElseQsoDate, false};
    return m;
}

// Whether the update matches and writes the award mode group (the group and
// "*", the group's stored form) rather than the mode as entered: the
// register's own entry in registerSlots(), which the take-back reads too, so
// the two never disagree on which slot a mode is.
bool groupsModes(const QuickAward& m)
{
    for (const RegisterSlots& r : registerSlots())
        if (qstrcmp(r.file, m.layout().fileName) == 0)
            return r.mode == SlotMode::Group;
    return false;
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

bool automatic(const QuickAward& m, const RobotState& r)
{
    switch (m.automatic) {
    case QuickAward::AutoWithAny: return r.autoRobot && (r.page1Visible || r.page2Visible || r.lotwAutoUpdateAwards);
    case QuickAward::AutoPage1OrPage2OrLoTW: return (r.autoRobot && r.page1Visible) || r.page2Visible || r.lotwAutoUpdateAwards;
    case QuickAward::AutoPage1OrPage2: return (r.autoRobot && r.page1Visible) || r.page2Visible;
    }
    return false;
}

// The slot table as the update writes it: its stored name and columns.
struct SlotTable {
    QString table;
    QList<Database::Column> columns;
};

SlotTable slotTable(Database& db, const RegisterLayout& layout)
{
    SlotTable t;
    t.table = db.tableName(QString::fromLatin1(layout.table));
    t.columns = db.columns(t.table);
    return t;
}

// One slot found for the QSO's band and mode.
struct FoundSlot {
    qint64 rowid = 0;
    bool card = false;
    bool lotw = false;
};

// agreed: set once the operator answered Yes to the prompt, so a write that
// fails after it is told.
void updateQuickAward(const QuickAward& m, const QString& path, const Slot& s, const AwardEntryBoxes& entry, RobotState& robot,
            bool& agreed)
{
    const RegisterLayout& layout = m.layout();
    // The kept connection: opened once while the operator logs.
    auto db = keptAwardRegister(path, layout);
    if (m.listTable) {
        const QString list = db->tableName(QString::fromLatin1(m.listTable));
        SqliteStatement listed(db->handle(), QStringLiteral("SELECT 1 FROM %1 WHERE Code = ? LIMIT 1").arg(Database::quoteIdentifier(list)));
        listed.bind(1, s.key);
        if (!listed.step())
            return;
    }
    const SlotTable t = slotTable(*db, layout);
    const QString table = Database::quoteIdentifier(t.table);
    const QString key = Database::quoteIdentifier(QString::fromLatin1(m.keyField));
    const BandRange range = GetBandRange(s.band);
    const int k = countedConfirmFlags(CardCount::CardAndLotw, s.qslIn);
    const QString band = bandPromptText(s.band);
    QString message;
    bool keep = false;
    std::optional<FoundSlot> found;
    bool any = false;
    {
        SqliteStatement st(db->handle(), QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table, key));
        st.bind(1, s.key);
        any = st.step();
    }
    if (!any) {
        message = m.newOne;
    } else {
        const QString pattern = groupsModes(m) ? likeLiteral(GetAwardMode(s.mode)) + QStringLiteral("*") : likeLiteral(s.mode);
        // The first slot in the table's order, as a find over the entity's slots gives it.
        SqliteStatement st(db->handle(), QStringLiteral("SELECT rowid, Confirmed, eConfirmed FROM %1 WHERE %2 = ?"
                                                        " AND Band BETWEEN ? AND ? AND jet_like(Mode, ?) ORDER BY rowid LIMIT 1")
                                             .arg(table, key));
        st.bind({s.key, range.Low, range.High, pattern});
        if (st.step())
            found = FoundSlot{st.int64(0), st.value(1).toInt() != 0, st.value(2).toInt() != 0};
        if (!found) {
            message = m.newSlotHead + band + m.newSlotMhz + s.mode + kCr + m.addTail;
        } else {
            const bool due = (k == 1 && !found->card) || (k == 2 && !found->lotw) || (k == 3 && (!found->card || !found->lotw));
            if (due)
                message = (k == 2 ? m.lotwHead : m.confirmedHead) + band + QStringLiteral(" MHz/") + s.mode + kCr
                    + m.updateTail;
            if (k == 2 && m.keepDetails && found->card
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
            answer = AwardPlan::ask(s.lead + message, m.title, m.buttons);
        const bool stops = m.buttons.testFlag(QMessageBox::Cancel) ? answer == QMessageBox::Cancel : answer != QMessageBox::Yes;
        if (stops)
            StopRobot(robot);
        if (answer != QMessageBox::Yes)
            return;
        agreed = s.ask || m.alwaysAsk;
    }

    // The values to write, by column; checked against the columns' types and
    // widths before anything is written.
    QVector<QVariant> values(t.columns.size());
    QVector<bool> set(t.columns.size(), false);
    const auto put = [&](int column, const QVariant& v) {
        if (column < 0 || column >= t.columns.size())
            return;
        values[column] = Database::storageValue(t.columns.at(column), v);
        set[column] = true;
    };
    const auto columnOf = [&](const QString& name) {
        for (int i = 0; i < t.columns.size(); ++i)
            if (t.columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const bool edit = message.contains(QStringLiteral("CONFIRMED"), Qt::CaseInsensitive) && found;
    if (!keep) {
        if (m.keyField == QLatin1String("Code"))
            put(columnOf(QStringLiteral("Code")), s.key);
        put(0, m.keyField == QLatin1String("Zone") ? QVariant(s.key) : QVariant(s.name));
        put(1, s.callsign);
        put(3, s.band);
        put(4, groupsModes(m) ? GetAwardModeField(s.mode) : s.mode);
        if (m.date == QuickAward::QsoDate || m.date == QuickAward::EntryDateElseQsoDate)
            put(2, s.qsoDate);
        const bool markQsl = robot.flagQslForAnyNew && (!m.qslNeedsFlag || (s.flag && k != 2));
        if (markQsl && entry.qslOutText && entry.qslOutText->isEmpty())
            *entry.qslOutText = QStringLiteral("B");
        if (m.date != QuickAward::QsoDate && entry.dateText.isValid())
            put(2, entry.dateText);
    }
    const SlotConfirmation carried = slotConfirmationOf(CardCount::CardAndLotw, k);
    if (carried.confirmed)
        put(columnOf(QStringLiteral("Confirmed")), true);
    if (carried.eConfirmed)
        put(columnOf(QStringLiteral("eConfirmed")), true);
    if (k == 0 && !edit) {
        put(columnOf(QStringLiteral("Confirmed")), false);
        put(columnOf(QStringLiteral("eConfirmed")), false);
    }
    QStringList cols;
    QVariantList binds;
    for (int i = 0; i < t.columns.size(); ++i)
        if (set.at(i)) {
            cols << Database::quoteIdentifier(t.columns.at(i).name);
            binds << values.at(i);
        }
    if (edit) {
        if (!cols.isEmpty()) {
            SqliteStatement st(db->handle(), QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                                 .arg(table, cols.join(QStringLiteral(" = ?, "))));
            st.bind(binds);
            st.bindInt64(int(binds.size()) + 1, found->rowid);
            st.step();
        }
    } else if (cols.isEmpty()) {
        SqliteStatement st(db->handle(), QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
        st.step();
    } else {
        SqliteStatement st(db->handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                                             .arg(table, cols.join(QStringLiteral(", ")),
                                                  QStringLiteral(", ?").repeated(int(cols.size()) - 1)));
        st.bind(binds);
        st.step();
    }
    if (automatic(m, robot) && m.robotLogAll && robot.logAll)
        LCRLog(QStringLiteral("DXCC"), s.callsign, message, QString());
}

void runQuickAward(const QuickAward& m, const QString& path, const Slot& s, const AwardEntryBoxes& entry, RobotState& robot)
{
    ErrorTrap trap(QString::fromLatin1(m.label));
    bool agreed = false;
    // A rehearsal writes nothing that stays: what fails is told when the
    // QSO is stored and the slot written for real.
    if (trap.run([&] { updateQuickAward(m, path, s, entry, robot, agreed); }) || AwardPlan::rehearsing())
        return;
    if (agreed) {
        // The operator said Yes: a slot that could not be written is never silent.
        Prompter::instance().notice(m.title + QStringLiteral(" NOT UPDATED: ") + s.lead + QStringLiteral(" ")
                                        + bandPromptText(s.band) + QStringLiteral(" MHz/") + s.mode
                                        + QStringLiteral("\r\n") + trap.errorDescription(),
                                    m.title, QMessageBox::Warning);
        return;
    }
    if (int(trap.errorNumber()) == JetError::UnrecognizedFormat) {
        // A damaged file: the QSO is in the log, its register is not, and the
        // operator is told where the repair is. The QSO is stored already and
        // the next one may be on its way: the notice takes no key of it.
        const QString name = QString::fromLatin1(m.layout().fileName).section(QLatin1Char('.'), 0, 0);
        if (firstTellingOfDamage(path))
            Prompter::instance().notice(registerCorruptText(name), m.title, QMessageBox::Warning);
        return;
    }
    if (!m.oldLayoutMessage || int(trap.errorNumber()) != JetError::TooFewParameters)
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
    const QString path = awardRegisterPath(QStringLiteral("DXCC.MDB"));
    if (path.isEmpty())
        return;
    if (callsign.isEmpty() || mode.isEmpty() || band <= 0)
        return;
    if (code < 1) {
        if (ask && !robot.autoRobot)
            AwardPlan::tell(QStringLiteral("Can not Update DXCC Database - no entity code"));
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
    runQuickAward(dxcc(), path, s, entry, robot);
}

void QuickWAEUpdate(const QString& country, const QString& waeName, const QString& callsign, double band,
                    const QString& mode, const QString& qslIn, double& code, const AwardEntryBoxes& entry,
                    RobotState& robot)
{
    const QString path = awardRegisterPath(QStringLiteral("WAE.MDB"));
    if (path.isEmpty())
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
    runQuickAward(wae(), path, s, entry, robot);
}

void QuickWAZUpdate(int zone, const QString& callsign, const QDate& qsoDate, double band, const QString& mode,
                    const QString& qslIn, bool ask, const AwardEntryBoxes& entry, RobotState& robot)
{
    const QString path = awardRegisterPath(QStringLiteral("WAZ.MDB"));
    if (path.isEmpty())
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
    runQuickAward(waz(), path, s, entry, robot);
}

} // namespace qv

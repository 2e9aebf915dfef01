/*
 * Adds or updates band-and-mode slots in the Worked table of IOTA.MDB (IOTA) and USA.MDB (WAS).
 * Each award is one static SlotAward. QuickIOTAUpdate and QuickWASUpdate check their input, build
 * a Qso and call runSlotAward, which hands updateSlotAward to runUpdate. updateSlotAward picks the
 * question (all-time new, new band/mode, or a confirmation the slot lacks), asks unless writing
 * automatically, and then adds or edits the row. IOTACheck and IOTADatabaseVersion only read
 * IOTA.MDB through a read-only connection of their own.
 */
#include "awards/updates/SlotUpdates.h"

#include "awards/AwardRegister.h"
#include "awards/RegisterConnections.h"
#include "awards/updates/CardCount.h"
#include "awards/updates/UpdatePrompt.h"
#include "convert/ModeConversions.h"
#include "platform/LineEnds.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "settings/ErrorTrap.h"
#include "settings/TextLogs.h"

#include <QSqlQuery>

namespace qv {

namespace {


// How the two band-and-mode members of this file differ.
struct SlotAward {
    const char* label;
    const char* file;
    const char* keyField;
    bool modeGroup;        // award mode group + "*", stored award mode; else the mode as entered
    QColor lamp;
    QString title;
    QString newOne, newSlot, slotMhz, confirmed, lotw, addTail, updateTail;
    bool lotwAutomatic;    // LoTW's automatic intake writes without asking
    bool qslNeedsFlag;     // the outgoing-QSL mark needs flag and a card kind
    bool editOnConfirmedText; // edit when the message says CONFIRMED, else on a found slot
    const char* robotStatus; // "Log All" line, or nullptr
};

// IOTA uses the REF key and award mode groups. LoTW's automatic intake writes without asking, the
// outgoing mark needs flag and more than a LoTW-only confirmation, and automatic writes are logged
// under "IOTA".
const SlotAward& iota()
{
    static const SlotAward m{"Sub_QuickIOTAUpdate", "IOTA.MDB", "REF", true, Qt::magenta, QStringLiteral("IOTA Database"),
        QStringLiteral(" IS ALL TIME NEW ONE"), QStringLiteral(" IS NEW BAND/MODE:"), QStringLiteral(" MHz/"),
        QStringLiteral(" Confirmed BAND/MODE: "), QStringLiteral(" Confirmed LoTW BAND/MODE: "),
        QStringLiteral("ADD TO THE IOTA DATABASE?"), QStringLiteral("UPDATE THE IOTA DATABASE?"), true, true, true,
        "IOTA"};
    return m;
}

// WAS uses the State key and the mode as entered. It edits any found slot and logs no robot line.
const SlotAward& was()
{
    static const SlotAward m{"Sub_QuickWASUpdate", "USA.MDB", "State", false, Qt::blue, QStringLiteral("WAS DATABASE"),
        QStringLiteral("  IS ALL TIME NEW ONE"), QStringLiteral("  IS NEW BAND/MODE: "), QStringLiteral("MHz/"),
        QStringLiteral("  Confirmed BAND/MODE: "), QStringLiteral("  eConfirmed LoTW BAND/MODE: "),
        QStringLiteral("ADD TO THE WAS DATABASE?"), QStringLiteral("UPDATE THE WAS DATABASE?"), false, false, false,
        nullptr};
    return m;
}

struct Qso {
    QString key;      // REF without dash, or the state code
    QString lead;     // in front of the question
    QString callsign;
    QDate date;       // written when valid
    double band = 0;
    QString mode;
    QString qslIn;
    bool flag = true;
    bool noPrompt = false;
};

void updateSlotAward(const SlotAward& m, const QString& path, const Qso& q, const AwardEntryBoxes& entry, RobotState& robot,
            bool& asked)
{
    auto db = RegisterConnections::forUpdate(path);
    const QString key = QString::fromLatin1(m.keyField);
    const QString keyWhere = QStringLiteral("jet_like(%1, ?)").arg(key);
    const QString modePattern = m.modeGroup ? likeLiteral(GetAwardMode(q.mode)) + QLatin1Char('*') : likeLiteral(q.mode);
    // This checks whether the key has a slot on any band and mode, which tells an all-time new one
    // from a new band/mode.
    const bool any = db->exec(QStringLiteral("SELECT 1 FROM Worked WHERE ") + keyWhere + QStringLiteral(" LIMIT 1"),
                              {likeLiteral(q.key)})
                         .next();
    // The band must match exactly, while the mode uses the pattern above.
    auto rs = Recordset::openWhere(db, QStringLiteral("Worked"),
                                   keyWhere + QStringLiteral(" AND Band = ? AND jet_like(Mode, ?)"),
                                   {likeLiteral(q.key), q.band, modePattern});
    // The flags are 1 for a card, 2 for LoTW and 3 for both.
    const int k = countedConfirmFlags(CardCount::CardAndLotw, q.qslIn);
    const QString band = bandPromptText(q.band);
    QString message;
    bool found = false;
    if (!any) {
        message = m.newOne + kCr + m.addTail;
    } else if (rs->recordCount() == 0) {
        message = m.newSlot + band + m.slotMhz + q.mode + kCr + m.addTail;
    } else {
        found = true;
        const bool card = rs->value(QStringLiteral("Confirmed")).toInt() != 0;
        const bool lotw = rs->value(QStringLiteral("eConfirmed")).toInt() != 0;
        // A found slot gets a question only when the QSLIn brings a confirmation it lacks. For
        // example, k 3 on a slot with a card but no eConfirmed uses the confirmed text, because
        // only k 2 picks the LoTW text.
        if ((k == 1 && !card) || (k == 2 && !lotw) || (k == 3 && (!card || !lotw)))
            message = (k == 2 ? m.lotw : m.confirmed) + band + QStringLiteral(" MHz/") + q.mode + kCr + m.updateTail;
    }
    if (message.isEmpty())
        return;
    // The same condition is passed to runUpdate, so the two agree on whether to ask.
    const bool automatic = robotWritesAlone(robot) || (m.lotwAutomatic && robot.lotwAutoUpdateAwards) || q.noPrompt;
    if (!agreeToWrite(robot, automatic, m.lamp, {q.lead + message, m.title}, &asked))
        return;

    // A slot that was not found is added. For IOTA, a found slot is edited only when the message
    // says CONFIRMED, in any case.
    const bool edit = found && (!m.editOnConfirmedText || message.contains(QStringLiteral("CONFIRMED"), Qt::CaseInsensitive));
    if (edit)
        rs->edit();
    else
        rs->addNew();
    rs->setValue(key, q.key);
    rs->setValue(QStringLiteral("Callsign"), q.callsign);
    rs->setValue(QStringLiteral("Band"), q.band);
    rs->setValue(QStringLiteral("Mode"), m.modeGroup ? GetAwardModeField(q.mode) : q.mode);
    if (q.date.isValid())
        rs->setValue(QStringLiteral("Date"), q.date);
    // The outgoing-QSL box is filled only when it exists and is empty. For IOTA, flag must also be
    // set and the mark must not be LoTW only.
    if (robot.flagQslForAnyNew && (!m.qslNeedsFlag || (q.flag && k != 2)) && entry.qslOutText
        && entry.qslOutText->isEmpty())
        *entry.qslOutText = QStringLiteral("B");
    const SlotConfirmation carried = slotConfirmationOf(CardCount::CardAndLotw, k);
    if (carried.confirmed)
        rs->setValue(QStringLiteral("Confirmed"), true);
    if (carried.eConfirmed)
        rs->setValue(QStringLiteral("eConfirmed"), true);
    // A new slot with no confirmation gets explicit false flags. An edited slot keeps its stored
    // flags, which are only ever raised.
    if (k == 0 && !edit) {
        rs->setValue(QStringLiteral("Confirmed"), false);
        rs->setValue(QStringLiteral("eConfirmed"), false);
    }
    rs->update();
    // Only IOTA has a status line, written when the robot logs all and the write was automatic.
    if (automatic && m.robotStatus && robot.logAll) {
        QString extra = q.key;
        LCRLog(QString::fromLatin1(m.robotStatus), q.callsign, message, extra);
    }
}

void runSlotAward(const SlotAward& m, const Qso& q, const AwardEntryBoxes& entry, RobotState& robot)
{
    // A missing register ends the update silently; no error is logged.
    const QString path = awardRegisterPath(QString::fromLatin1(m.file));
    if (path.isEmpty())
        return;
    runUpdate(QString::fromLatin1(m.label), m.title,
              q.key + QLatin1Char(' ') + bandPromptText(q.band) + QStringLiteral(" MHz/") + q.mode,
              robotWritesAlone(robot) || (m.lotwAutomatic && robot.lotwAutoUpdateAwards) || q.noPrompt,
              [&](bool& asked) { updateSlotAward(m, path, q, entry, robot, asked); });
}

QString dashedReference(const QString& ref)
{
    // "EU005" gives "EU-005". References shorter than five characters come back unchanged.
    return ref.size() >= 5 ? ref.left(2) + QLatin1Char('-') + ref.mid(2) : ref;
}

} // namespace

QString& LastIOTAReference()
{
    static QString ref;
    return ref;
}

void QuickIOTAUpdate(const QString& iotaRef, const QString& callsign, const QDate& qsoDate, double band,
                     const QString& mode, const QString& qslIn, bool flag, const AwardEntryBoxes& entry,
                     RobotState& robot)
{
    const QString ref = QString(iotaRef).remove(QLatin1Char('-')).toUpper();
    // These two references are never written.
    if (ref == QLatin1String("EU154") || ref == QLatin1String("EU155"))
        return;
    // A missing callsign, mode or reference, or a band of 0 or less, ends the update.
    if (callsign.isEmpty() || mode.isEmpty() || ref.isEmpty() || band <= 0)
        return;
    Qso q;
    q.key = ref;
    q.lead = ref;
    q.callsign = callsign;
    q.date = qsoDate;
    q.band = band;
    q.mode = mode;
    q.qslIn = qslIn;
    q.flag = flag;
    runSlotAward(iota(), q, entry, robot);
}

void QuickWASUpdate(const QString& state, const QString& callsign, double band, const QString& mode,
                    const QString& qslIn, bool noPrompt, const AwardEntryBoxes& entry, RobotState& robot)
{
    // The state is used as given, with no check against the state list.
    if (callsign.isEmpty() || mode.isEmpty() || band <= 0 || state.isEmpty())
        return;
    Qso q;
    q.key = state;
    q.lead = QStringLiteral("US STATE ") + state;
    q.callsign = callsign;
    q.date = entry.dateText;
    q.band = band;
    q.mode = mode;
    q.qslIn = qslIn;
    q.noPrompt = noPrompt;
    runSlotAward(was(), q, entry, robot);
}

IOTAInfo IOTACheck(const QString& reference)
{
    // With no IOTA.MDB, or a failure inside the trap, the fields not yet set keep their defaults.
    IOTAInfo info;
    const QString path = awardRegisterPath(QStringLiteral("IOTA.MDB"));
    if (path.isEmpty())
        return info;
    ErrorTrap trap(QStringLiteral("Fnc_IOTACheck_"));
    trap.run([&] {
        info.withoutDash = QString(reference).remove(QLatin1Char('-')).toUpper();
        info.withDash = dashedReference(info.withoutDash);
        auto db = Database::open(path, Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(QStringLiteral("SELECT REF, Island, Lat, Lng, Zoom, PFX, Deleted FROM IOTA"
                                              " WHERE jet_like(REF, ?) LIMIT 1"),
                               {likeLiteral(info.withoutDash)});
        if (q.next()) {
            info.found = true;
            info.island = q.value(1).toString();
            info.latitude = q.value(2).toDouble();
            info.longitude = q.value(3).toDouble();
            info.mapZoom = q.value(4).toInt();
            info.prefix = q.value(5).toString();
            info.deleted = q.value(6).toInt() != 0;
        } else {
            // An unknown reference keeps withoutDash and clears withDash.
            info.withDash.clear();
        }
        // This is checked whether or not the list has the reference, so an unlisted reference can
        // still show as worked.
        info.worked = db->exec(QStringLiteral("SELECT 1 FROM Worked WHERE jet_like(REF, ?) LIMIT 1"),
                               {likeLiteral(info.withoutDash)})
                          .next();
    });
    return info;
}

// Returns the first LastUpdated value of VERSION as text, or empty when the open or the query
// fails.
QString IOTADatabaseVersion(const QString& path)
{
    QString version;
    ErrorTrap trap(QStringLiteral("Func_IOTADatabaseVersion"));
    trap.run([&] {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        version = db->scalar(QStringLiteral("SELECT LastUpdated FROM VERSION")).toString();
    });
    return version;
}

} // namespace qv

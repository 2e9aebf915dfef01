/*
 * Adds or confirms a four-character grid square in the VHF.MDB register for one QSO.
 * QuickVHFUpdate drops calls with no register path or callsign, bands below 30 MHz unless
 * includeHF is set, and locators shorter than four characters. It then runs updateGridAward inside
 * its own error trap. updateGridAward looks up the square, band range and award mode in the Worked
 * table, uses the QSO's confirmation count to decide whether to offer an add or a confirm, asks
 * the operator or flashes the robot lamp, and writes the row. vhfLayout and VHFLastLocator return
 * function-local statics that other code shares.
 */
#include "awards/GridAwardUpdate.h"

#include "awards/AwardPlan.h"
#include "awards/AwardRegister.h"
#include "awards/RegisterConnections.h"
#include "awards/VhfRegister.h"
#include "awards/updates/CardCount.h"
#include "convert/BandPlans.h"
#include "convert/ModeConversions.h"
#include "platform/Prompter.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"
#include "settings/TextLogs.h"

namespace qv {

const RegisterLayout& vhfLayout()
{
    // Built once, on the first call: register file, template, table, then the Worked columns that
    // make up a slot row.
    static const RegisterLayout l{"VHF.MDB", "TPL/VHF.TPL", "Worked",
                                  {"Locator", "Callsign", "Date", "Band", "Mode", "Prop", "Confirmed", "Field",
                                   "eConfirmed"}};
    return l;
}

QString& VHFLastLocator()
{
    static QString value;
    return value;
}

namespace {

void updateGridAward(const QString& path, const QString& square, const QString& callsign, const QDate& qsoDate,
            const QString& qslIn, double band, const QString& mode, const QString& prop, bool ask, bool flag,
            const AwardEntryBoxes& entry, RobotState& robot, bool& agreed)
{
    // The callback upgrades the register and widens Worked's Mode column on the connection this
    // update writes through.
    auto db = RegisterConnections::forUpdate(path, [](Database& db) {
        upgradeVhfRegister(db);
        widenModeColumn(db, QStringLiteral("Worked"));
    });
    const BandRange range = GetBandRange(band);
    // The award mode is escaped for the LIKE match and given a trailing '*', so any stored mode
    // that begins with it matches; an award mode X becomes the pattern "X*".
    const QString modePattern = likeLiteral(GetAwardMode(mode)) + QLatin1Char('*');
    auto rs = Recordset::openWhere(db, QStringLiteral("Worked"),
                                   QStringLiteral("jet_like(Locator, ?) AND Band BETWEEN ? AND ? AND jet_like(Mode, ?)"),
                                   QVariantList{likeLiteral(square), range.Low, range.High, modePattern});
    // The branches below treat k as 1 for a card, 2 for LoTW and 3 for both, judged against the
    // row's Confirmed and eConfirmed.
    const int k = countedConfirmFlags(CardCount::CardAndLotw, qslIn);
    const QString CR = QStringLiteral("\r");
    QString message;
    bool keep = false;
    if (rs->recordCount() == 0) {
        message = QStringLiteral(" IS ALL TIME NEW ONE ON ") + mode + CR + QStringLiteral("ADD TO THE VHF DATABASE?");
    } else {
        const bool card = rs->value(QStringLiteral("Confirmed")).toInt() != 0;
        const bool lotw = rs->value(QStringLiteral("eConfirmed")).toInt() != 0;
        const QString head = QStringLiteral(" Confirmed BAND/MODE: ") + bandPromptText(band) + QStringLiteral(" MHz/")
            + mode + CR;
        // An existing row is offered only a confirmation it lacks; for example, k == 1 on a row
        // whose Confirmed is already set leaves the message empty, so nothing is written.
        if (k == 1 && !card)
            message = head + QStringLiteral("UPDATE THE GRID LOCATOR DATABASE?");
        else if (k == 2 && !lotw)
            message = head + QStringLiteral("UPDATE THE GRID LOCATOR DATABASE?");
        else if (k == 3 && (!card || !lotw))
            message = head + QStringLiteral("UPDATE THE GRID LOCATOR  DATABASE?");
        // With NoOverwriteQSLConfirmed on, a LoTW confirmation of a card-confirmed row keeps that
        // row's call, date, band, mode and prop; only Field and the flags are written.
        if (k == 2 && card
            && TextToBoolean(GetINIValue(QStringLiteral("NoOverwriteQSLConfirmed"), QStringLiteral("LOGOPTIONS"))))
            keep = true;
    }
    if (message.isEmpty())
        return;

    // Robot runs and LoTW award updates never ask; a green lamp flash marks the update instead.
    const bool automatic = (robot.autoRobot && robot.page1Visible) || robot.page2Visible || robot.lotwAutoUpdateAwards;
    if (automatic) {
        FlashRobotLamp(robot, Qt::green);
    } else {
        // When ask is false the update goes ahead unasked, and agreed stays false, so a later
        // failure raises no "not updated" notice.
        const QMessageBox::StandardButton answer = ask
            ? AwardPlan::ask(square + message, QStringLiteral("VHF DATABASE"), QMessageBox::Yes | QMessageBox::No)
            : QMessageBox::Yes;
        if (answer != QMessageBox::Yes) {
            StopRobot(robot);
            return;
        }
        agreed = ask;
    }

    // Only the confirm messages contain "Confirmed", so they edit the found row, while the
    // all-time-new message adds a row.
    if (message.contains(QStringLiteral("CONFIRMED"), Qt::CaseInsensitive))
        rs->edit();
    else
        rs->addNew();
    if (!keep) {
        rs->setValue(QStringLiteral("Locator"), square);
        rs->setValue(QStringLiteral("Callsign"), callsign);
        rs->setValue(QStringLiteral("Date"), qsoDate);
        // A zero band, empty mode or empty prop leaves that column untouched.
        if (band != 0)
            rs->setValue(QStringLiteral("Band"), GetBandFromFreq(band));
        if (!mode.isEmpty())
            rs->setValue(QStringLiteral("Mode"), GetAwardModeField(mode));
        if (!prop.isEmpty())
            rs->setValue(QStringLiteral("Prop"), prop.left(6));
        if (robot.flagQslForAnyNew && flag && k != 2 && entry.qslOutText && entry.qslOutText->isEmpty())
            *entry.qslOutText = QStringLiteral("B");
    }
    // Field is the square's first two letters: "JN45" gives "JN".
    rs->setValue(QStringLiteral("Field"), square.left(2));
    // The flags are only ever set here, never cleared, so an edit keeps confirmations the row
    // already has.
    const SlotConfirmation carried = slotConfirmationOf(CardCount::CardAndLotw, k);
    if (carried.confirmed)
        rs->setValue(QStringLiteral("Confirmed"), true);
    if (carried.eConfirmed)
        rs->setValue(QStringLiteral("eConfirmed"), true);
    // A new unconfirmed slot gets explicit false flags.
    if (k == 0 && rs->editMode() == Recordset::EditMode::AddNew) {
        rs->setValue(QStringLiteral("Confirmed"), false);
        rs->setValue(QStringLiteral("eConfirmed"), false);
    }
    rs->update();
    if (automatic && robot.logAll)
        LCRLog(QStringLiteral("VHFG"), callsign, message, square);
}

} // namespace

void QuickVHFUpdate(const QString& locator, const QString& callsign, const QDate& qsoDate, const QString& qslIn,
                    const QString& qslOut, double band, const QString& mode, const QString& prop, bool ask, bool flag,
                    bool includeHF, const AwardEntryBoxes& entry, RobotState& robot)
{
    Q_UNUSED(qslOut);
    const QString path = awardRegisterPath(QStringLiteral("VHF.MDB"));
    if (path.isEmpty() || callsign.isEmpty())
        return;
    // A 14.2 MHz QSO, for example, is skipped unless includeHF is set.
    if (!includeHF && band < 30)
        return;
    // "jn45ab" becomes "JN45"; a shorter locator ends the update.
    const QString square = locator.left(4).toUpper();
    if (square.size() < 4)
        return;
    // Errors go to the caller's trap, as the other checks before a save do;
    // here the trap is the update's own so a damaged register never stops a save.
    ErrorTrap trap(QStringLiteral("Sub_QuickVHFUpdate"));
    bool agreed = false;
    // If run returns true, or a rehearsal is under way, the update ends here with no notice.
    if (trap.run([&] { updateGridAward(path, square, callsign, qsoDate, qslIn, band, mode, prop, ask, flag, entry, robot, agreed); })
        || AwardPlan::rehearsing())
        return;
    // Whether the damaged-register warning appears is left to firstTellingOfDamage for this path.
    if (int(trap.errorNumber()) == JetError::UnrecognizedFormat) {
        if (firstTellingOfDamage(path))
            Prompter::instance().notice(registerCorruptText(QStringLiteral("VHF")), QStringLiteral("VHF DATABASE"),
                                        QMessageBox::Warning);
    } else if (agreed)
        // The operator said Yes: a square that could not be written is never silent.
        Prompter::instance().notice(QStringLiteral("VHF DATABASE NOT UPDATED: ") + square + QStringLiteral(" ")
                                        + bandPromptText(band) + QStringLiteral(" MHz/") + mode + QStringLiteral("\r\n")
                                        + trap.errorDescription(),
                                    QStringLiteral("VHF DATABASE"), QMessageBox::Warning);
}

} // namespace qv

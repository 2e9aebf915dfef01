/*
 * Checks which award and reference databases the program folder and a log's folder hold, and
 * collects the menu follow-ups the caller should apply. CheckValidDatabase runs a fixed series of
 * steps. Most of them store a presence flag in AwardSetCheck and append the present or absent list
 * that rule(step) returns. Some steps also add an eConfirmed field to tables, upgrade an
 * old-layout IOTA database from a template while moving its QSOs across, or add a LINKS table to
 * the notepad database. A failing step does not stop the later ones, and only the last error is
 * reported once all steps are done.
 */
#include "logdb/AwardCheck.h"

#include "logdb/LogDatabase.h"
#include "logdb/LogLayout.h"
#include "convert/SystemFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Say.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "settings/ErrorTrap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace qv {

namespace {

using A = MenuFollowUp;

// The follow-ups of one step, for the file present and absent.
struct StepRule {
    // Follow-ups appended when the step's file is found.
    std::vector<MenuFollowUp> present;
    // Follow-ups appended when the step's file is not found.
    std::vector<MenuFollowUp> absent;
};

// Indexed by step number. Entries 0 and 5 are empty. at() throws std::out_of_range for a number
// above 16, and the caller's attempt wrapper records that as a plain exception.
const StepRule& rule(int step)
{
    // Built once, on the first call. A is the alias for MenuFollowUp declared above.
    static const std::vector<StepRule> rules = {
        /* 0 unused */ {},
        /* 1 Prefix.MDB */
        {{{"mnuPrefixAuto", -1, A::Enable}, {"mnuPrefixAuto", -1, A::MarkFromSwitch}},
         {{"mnuPrefix", -1, A::Disable}, {"mnuPrefixAuto", -1, A::RemoveMark}, {"chkDXCC", -1, A::ClearCheckBox},
          {"chkWAE", -1, A::ClearCheckBox}}},
        /* 2 Beacon.MDB */
        {{{"mnuBeacons", -1, A::Enable}}, {{"mnuBeacons", -1, A::Disable}}},
        /* 3 USA.MDB */
        {{{"mnuUSCH", -1, A::Enable}, {"mnuWAS", -1, A::Enable}, {"mnuUSCHAuto", -1, A::MarkFromSwitch},
          {"mnuWASAuto", -1, A::MarkFromSwitch}, {"chkUSCH", -1, A::EnableCheckBox}, {"chkWAS", -1, A::EnableCheckBox}},
         {{"mnuUSCH", -1, A::Disable}, {"mnuWAS", -1, A::Disable}, {"mnuUSCHAuto", -1, A::RemoveMark},
          {"mnuWASAuto", -1, A::RemoveMark}, {"chkUSCH", -1, A::ClearCheckBox}, {"chkWAS", -1, A::ClearCheckBox}}},
        /* 4 DXCC.MDB */
        {{{"mnuDXCC", -1, A::Enable}, {"mnuDXCCDisplay", 0, A::Enable}, {"mnuDXCCBandDisplay", -1, A::Enable},
          {"chkDXCC", -1, A::EnableCheckBox}, {"mnuDXCCAuto", -1, A::MarkFromSwitch}},
         {{"mnuDXCC", -1, A::Disable}, {"mnuDXCCAuto", -1, A::Disable}, {"mnuDXCCDisplay", 0, A::Disable},
          {"mnuDXCCBandDisplay", -1, A::Disable}, {"mnuDXCCAuto", -1, A::MarkFromSwitch},
          {"chkDXCC", -1, A::ClearCheckBox}}},
        /* 5 IOTA upgrade: no menu work */ {},
        /* 6 IOTA.MDB */
        {{{"mnuIOTA", -1, A::Enable}, {"mnuIOTAAuto", -1, A::MarkFromSwitch}, {"chkIOTA", -1, A::EnableCheckBox}},
         {{"mnuIOTA", -1, A::Disable}, {"mnuIOTAAuto", -1, A::RemoveMark}, {"chkIOTA", -1, A::ClearCheckBox}}},
        /* 7 WAZ.MDB */
        {{{"mnuWAZ", -1, A::Enable}, {"mnuWAZAuto", -1, A::MarkFromSwitch}, {"chkWAZ", -1, A::EnableCheckBox}},
         {{"mnuWAZ", -1, A::Disable}, {"mnuWAZAuto", -1, A::RemoveMark}, {"chkWAZ", -1, A::ClearCheckBox}}},
        /* 8 QSL.MDB */
        {{{"mnuQSL", -1, A::Enable}, {"mnuQSLManIntegral", -1, A::Enable}, {"mnuQSLAuto", -1, A::MarkFromSwitch},
          {"mnuQSLAutoUpdate", -1, A::MarkFromSwitch}, {"chkManagers", -1, A::EnableCheckBox}},
         {{"mnuQSLManIntegral", -1, A::Disable}, {"mnuQSL", -1, A::Disable}, {"mnuManagerAuto", -1, A::RemoveMark},
          {"mnuQSLAuto", -1, A::RemoveMark}, {"mnuQSLAutoUpdate", -1, A::RemoveMark},
          {"chkManagers", -1, A::ClearCheckBox}}},
        /* 9 VHF.MDB */
        {{{"mnuLocator", -1, A::Enable}, {"mnuLocatorAuto", -1, A::MarkFromSwitch}, {"chkVHF", -1, A::EnableCheckBox}},
         {{"mnuLocator", -1, A::Disable}, {"mnuLocatorAuto", -1, A::RemoveMark}, {"chkVHF", -1, A::ClearCheckBox}}},
        /* 10 WAB.MDB */
        {{{"mnuWAB", -1, A::Enable}, {"mnuWABAuto", -1, A::MarkFromSwitch}, {"chkWAB", -1, A::EnableCheckBox}},
         {{"mnuWAB", -1, A::Disable}, {"mnuWABAuto", -1, A::RemoveMark}, {"chkWAB", -1, A::ClearCheckBox}}},
        /* 11 WAE.MDB */
        {{{"mnuWAE", -1, A::Enable}, {"mnuWAEAuto", -1, A::MarkFromSwitch}, {"chkWAE", -1, A::EnableCheckBox}},
         {{"mnuWAE", -1, A::Disable}, {"mnuWAEAuto", -1, A::RemoveMark}, {"chkWAE", -1, A::ClearCheckBox}}},
        /* 12 ISLANDS.MDB */
        {{{"mnuIslands", -1, A::Enable}, {"mnuIIAAuto", -1, A::MarkFromSwitch}, {"mnuUSIauto", -1, A::MarkFromSwitch},
          {"mnuIOSAAuto", -1, A::MarkFromSwitch}, {"mnuIOCAAuto", -1, A::MarkFromSwitch},
          {"chkIOSA", -1, A::EnableCheckBox}, {"chkIIA", -1, A::EnableCheckBox}, {"chkUSI", -1, A::EnableCheckBox},
          {"chkIOCA", -1, A::EnableCheckBox}},
         {{"mnuIslands", -1, A::Disable}, {"chkIOSA", -1, A::ClearCheckBox}, {"chkIOCA", -1, A::ClearCheckBox},
          {"chkIIA", -1, A::ClearCheckBox}, {"chkUSI", -1, A::ClearCheckBox}, {"mnuIIAAuto", -1, A::RemoveMark},
          {"mnuUSIauto", -1, A::RemoveMark}, {"mnuIOSAAuto", -1, A::RemoveMark}, {"mnuIOCAAuto", -1, A::RemoveMark}}},
        /* 13 user.MDB */
        {{{"mnuUser", -1, A::Enable}}, {{"mnuUser", -1, A::Disable}}},
        /* 14 GoWin */
        {{{"mnuQSLManagerGowin", -1, A::Enable}}, {{"mnuQSLManagerGowin", -1, A::Disable}}},
        /* 15 FISTS.LST */
        {{{"mnuFists", -1, A::Show}}, {{"mnuFists", -1, A::Hide}}},
        /* 16 NOTEPAD.MDB */
        {{{"mnuNotePad", -1, A::Enable}, {"mnuNotePadAuto", -1, A::MarkFromSwitch}},
         {{"mnuNotePadAuto", -1, A::RemoveMark}, {"mnuNotePad", -1, A::Disable}}},
    };
    return rules.at(size_t(step));
}

// The layout of a log's IOTA database: the current one has a VERSION table.
// A file that cannot be opened or read now (busy, locked, damaged) is neither:
// it is left as it is.
enum class IotaLayout { Current, Old, Unreadable };

// Opens the file read-only. A VERSION table means Current, and its absence means Old. Any QvError
// from opening or checking gives Unreadable.
IotaLayout iotaLayout(const QString& path)
{
    try {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        return db->tableExists(QStringLiteral("VERSION")) ? IotaLayout::Current : IotaLayout::Old;
    } catch (const QvError&) {
        return IotaLayout::Unreadable;
    }
}

// Only an Old layout is upgraded. Unreadable throws so the step is reported, and Current returns
// with nothing changed.
void upgradeIota(const QString& folder, AwardSetCheck& result)
{
    // The existing file may be named in any case, for example iota.mdb, but the new one is always
    // created as IOTA.MDB.
    const QString oldName = ProgramFolder::findCaseInsensitive(folder, QStringLiteral("IOTA.MDB"));
    const IotaLayout layout = iotaLayout(oldName);
    if (layout == IotaLayout::Unreadable)
        throwJetError(JetError::CouldNotOpen, oldName);
    if (layout != IotaLayout::Old)
        return;
    say(QStringLiteral("YOUR IOTA DATABASE REQUIRES UPDATING TO THE NEW MULTI-BAND VERSION") + QStringLiteral("\r\n")
        + QStringLiteral("QUORVANE WILL ATTEMPT TO COPY QSO DATA TO NEW DATABASE"));
    const QString tpl = ProgramFolder::path(QStringLiteral("TPL/IOTA.TPL"));
    const QString newPath = folder + QStringLiteral("/IOTA.MDB");
    const QString oldPath = folder + QStringLiteral("/IOTA.OLD");
    // The template is checked before anything is renamed or copied. When it is absent, the step
    // returns after a message without throwing, so no error is logged for it.
    if (!QFileInfo(tpl).isFile()) {
        say(ProgramFolder::path(QStringLiteral("TPL")) + QStringLiteral("/IOTA.TPL file is missing - re-install  Quorvane"),
            QMessageBox::Critical);
        return;
    }
    // Removes any IOTA.TPL copy from the log folder before the new database is created.
    QFile::remove(folder + QStringLiteral("/IOTA.TPL"));
    if (QFileInfo::exists(oldName)) {
        // One rename sets the old file aside; an earlier IOTA.OLD is replaced only
        // when it works. Without the old file set aside nothing may be copied over it.
        if (std::rename(QFile::encodeName(oldName).constData(), QFile::encodeName(oldPath).constData()) != 0)
            throwJetError(JetError::VbPermissionDenied);
    }
    // The old file's log and index must not be replayed into the new one.
    if (!QFileInfo::exists(newPath))
        Database::removeSideFiles(newPath);
    // A failed copy throws; the old file has already been set aside as IOTA.OLD.
    if (!QFile::copy(tpl, newPath))
        throwJetError(JetError::VbPermissionDenied);
    // Adds owner read and write so that the copied template can be opened for writing by
    // CopyOldIOTAQSOs.
    QFile::setPermissions(newPath, QFile::permissions(newPath) | QFile::ReadOwner | QFile::WriteOwner);
    // Set before the QSO copy, so the flag stays true even when copying the QSOs fails.
    result.iotaUpgraded = true;
    CopyOldIOTAQSOs(newPath, oldPath);
}

} // namespace

// A process-wide fallback used when the peers supply no goSetPath. It starts empty, which leaves
// goWin false until someone assigns it through this reference.
std::function<bool(const QString& dataFolder)>& managerListCheck()
{
    static std::function<bool(const QString&)> check;
    return check;
}

AwardSetCheck CheckValidDatabase(const QString& logFolderName, const AwardCheckPeers& peers)
{
    AwardSetCheck result;
    // Only the last failure survives: each caught error overwrites the number and text of the one
    // before.
    int lastNumber = 0;
    QString lastDescription;
    // Each step runs even when an earlier one failed; only the last failure is logged.
    auto attempt = [&](const std::function<void()>& body) {
        try {
            body();
        } catch (const QvError& e) {
            lastNumber = int(e.number());
            lastDescription = e.description();
        } catch (const std::exception& e) {
            lastNumber = 0;
            lastDescription = QString::fromLocal8Bit(e.what());
        }
    };
    // Appends the present or absent list of the step's rule, depending on the flag.
    auto apply = [&](int step, bool present) {
        const StepRule& r = rule(step);
        const auto& list = present ? r.present : r.absent;
        result.followUps.insert(result.followUps.end(), list.begin(), list.end());
    };
    // With no log name the folder is empty, inFolder is false, and every log-folder step takes its
    // absent rules.
    const QString folder = logFolderName.isEmpty() ? QString() : LogFolderPath(logFolderName);
    // Uses only the last component of the log folder. A folder ending in Logs/MyLog is checked as
    // Logs/MyLog/USA.MDB.
    auto inFolder = [&](const char* file) {
        return !logFolderName.isEmpty()
            && FileExists(QStringLiteral("Logs/") + QFileInfo(folder).fileName() + QLatin1Char('/')
                          + QString::fromLatin1(file));
    };
    // Finds the file in the log folder whatever the case of its name.
    auto filePath = [&](const char* file) {
        return ProgramFolder::findCaseInsensitive(folder, QString::fromLatin1(file));
    };
    // Adds a Boolean eConfirmed field to the given table of a log-folder file.
    auto eConfirmed = [&](const char* file, const char* table) {
        AddFieldToTable(filePath(file), QString::fromLatin1(table), QStringLiteral("eConfirmed"), DaoType::Boolean, 0);
    };

    // The assignment inside the call both stores the flag and chooses the rule list.
    attempt([&] { apply(1, result.prefixDatabase = FileExists(QStringLiteral("Data/Prefix.MDB"))); });
    attempt([&] { apply(2, result.beaconDatabase = FileExists(QStringLiteral("Data/Beacon.MDB"))); });
    attempt([&] {
        apply(3, result.usa = inFolder("USA.MDB"));
        if (result.usa) {
            eConfirmed("USA.MDB", "Worked");
            eConfirmed("USA.MDB", "STATES");
        }
    });
    attempt([&] {
        apply(4, result.dxcc = inFolder("DXCC.MDB"));
        if (result.dxcc)
            eConfirmed("DXCC.MDB", "Worked");
    });
    // The upgrade runs before step 6 so that the IOTA flag and menus describe the file as it is
    // afterwards. If the upgrade throws, step 6 still runs.
    attempt([&] {
        if (inFolder("IOTA.MDB"))
            upgradeIota(folder, result);
    });
    attempt([&] { apply(6, result.iota = inFolder("IOTA.MDB")); });
    attempt([&] {
        apply(7, result.waz = inFolder("WAZ.MDB"));
        if (result.waz)
            eConfirmed("WAZ.MDB", "WAZWorked");
    });
    attempt([&] { apply(8, result.qsl = inFolder("QSL.MDB")); });
    attempt([&] {
        apply(9, result.vhf = inFolder("VHF.MDB"));
        if (result.vhf)
            eConfirmed("VHF.MDB", "Worked");
    });
    attempt([&] { apply(10, result.wab = inFolder("WAB.MDB")); });
    attempt([&] { apply(11, result.wae = inFolder("WAE.MDB")); });
    attempt([&] { apply(12, result.islands = inFolder("ISLANDS.MDB")); });
    // The USER menu holds the manager that makes a missing user.MDB: it stays
    // open while the log has its award folder, so the register can be made.
    attempt([&] {
        result.user = inFolder("user.MDB");
        // The absent list applies only when there is neither a user.MDB nor an existing log
        // folder.
        apply(13, result.user || (!folder.isEmpty() && QFileInfo(folder).isDir()));
    });
    attempt([&] {
        // The peers' own check takes precedence over managerListCheck(). If neither is set, goWin
        // is false.
        const auto& goSetPath = peers.goSetPath ? peers.goSetPath : managerListCheck();
        // The Data path is passed with a trailing '/'.
        result.goWin = goSetPath && goSetPath(ProgramFolder::path(QStringLiteral("Data")) + QLatin1Char('/'));
        apply(14, result.goWin);
    });
    attempt([&] { apply(15, result.fists = FileExists(QStringLiteral("Data/FISTS.LST"))); });
    attempt([&] {
        // The notepad table is updated only when the notepad file is present.
        apply(16, result.notepad = FileExists(QStringLiteral("Logs/NOTEPAD.MDB")));
        if (result.notepad)
            UpdateNotepad();
    });
    attempt([&] {
        if (peers.setMembersFileName)
            peers.setMembersFileName();
    });
    attempt([&] {
        // Creates the plug-in folder under the program root when it is absent.
        if (!QFileInfo(ProgramFolder::path(QStringLiteral("PlugIns"))).isDir())
            QDir().mkpath(ProgramFolder::root() + QStringLiteral("/Plugins"));
    });

    // Reported once, after every step, through an ErrorTrap named for this routine.
    if (!lastDescription.isEmpty() || lastNumber != 0) {
        ErrorTrap trap(QStringLiteral("Sub_CheckValidDatabase"));
        trap.fail(lastNumber, lastDescription);
    }
    return result;
}

// Creates the LINKS table only when no Links table exists. Errors are handled by the ErrorTrap's
// run.
void UpdateNotepad()
{
    ErrorTrap trap(QStringLiteral("Sub_UpdateNotepad"));
    trap.run([] {
        auto db = Database::open(ProgramFolder::path(QStringLiteral("Logs/Notepad.mdb")));
        if (db->tableExists(QStringLiteral("Links")))
            return;
        db->exec(QStringLiteral("CREATE TABLE LINKS (Callsign VARCHAR(15), Notes VARCHAR(255), File VARCHAR(200))"));
    });
}

// Needs the old file at oldPath. It attaches that file as "old" and copies its IOTA rows into
// Worked, leaving out rows with an empty Callsign. It returns false with a message when the old
// file is absent or a database error occurs, and true after a successful copy.
bool CopyOldIOTAQSOs(const QString& newPath, const QString& oldPath)
{
    if (!QFileInfo(oldPath).isFile()) {
        say(QStringLiteral("No old QSO data available to copy to new IOTA database"));
        return false;
    }
    try {
        auto db = Database::open(newPath);
        db->attach(oldPath, QStringLiteral("old"));
        db->exec(QStringLiteral("INSERT INTO Worked (Ref, Callsign, Date, Band, Mode, Confirmed) "
                                "SELECT Ref, Callsign, Date, Band, Mode, Confirmed FROM old.IOTA "
                                "WHERE Callsign <> ''"));
        db->detach(QStringLiteral("old"));
    } catch (const QvError& e) {
        say(QStringLiteral("Updating New IOTA: ") + e.description(), QMessageBox::Critical);
        return false;
    }
    say(QStringLiteral("IOTA DATABASE VERSION UPDATE SUCCESSFUL"));
    return true;
}

} // namespace qv

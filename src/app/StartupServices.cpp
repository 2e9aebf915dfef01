#include "app/StartupServices.h"

#include "app/ProgramFollowUps.h"
#include "app/SubsystemWiring.h"
#include "convert/SystemSound.h"
#include "entry/EntryContext.h"
#include "entry/StandardCountryLookup.h"
#include "logdb/LogBackup.h"
#include "mainwindow/MenuSwitches.h"

namespace qv {

namespace {
void wireAll(SubsystemWiring& w)
{
    for (auto wire : {wireLogViews, wireAwards, wireRegisters, wireExchange, wireCluster, wireRig, wireStation,
                      wireQsl, wireOnline, wireLookups, wireEntry, wireMaintenance})
        wire(w);
}
} // namespace

StartForm::Services startupServices()
{
    StartForm::Services s;
    // The rig database comes with the rig windows; until they are wired there
    // is nothing to take in.
    s.RigUpdater = [] { return false; };
    SubsystemWiring w;
    w.startup = &s;
    wireAll(w);
    return s;
}

LogMdi::Services frameServices()
{
    // Sounds play while the frame's "Sounds ON" carries its mark: ticking it acts
    // at once, not only once the shut-down has stored it.
    setSoundOnSource([] { return MenuSwitches::shared().isChecked(QStringLiteral("SoundON")); });
    LogMdi::Services s;
    // The running program resolves through the prefix database (or the Club Log
    // country file when switched on); the entry window opens it at its load.
    static StandardCountryLookup countries;
    s.countries = &countries;
    static ProgramFollowUps followUps;
    s.followUps = &followUps;
    s.backupLogFiles = [](bool silent, const QString& destination) {
        BackupLogFiles(silent, destination, logContext().LogTableName);
    };
    SubsystemWiring w;
    w.frame = &s;
    w.followUps = &followUps;
    wireAll(w);
    return s;
}

} // namespace qv

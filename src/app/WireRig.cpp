#include "app/SubsystemWiring.h"

#include "rig/frame/RigContext.h"
#include "rig/frame/RigDatabase.h"
#include "rig/frame/SpotTuner.h"
#include "settings/ErrorLog.h"

namespace qv {

void wireRig(SubsystemWiring& w)
{
    if (w.startup) {
        // A shipped RIGdata.tpl replaces the model list at start.
        w.startup->RigUpdater = [] { return rig::RigUpdater(); };
    }
    if (w.frame) {
        // The one tuner the cluster windows, band view and beacon list call.
        static rig::SpotTuner tuner(rig::RigContext::instance());
        tuner.setErrorLog([](const QString& label, const QString& text) {
            if (ErrorLoggingOn())
                ErrorLog(label, 13, text);
        });
        installedSpotTuning() = &tuner;
    }
}

} // namespace qv

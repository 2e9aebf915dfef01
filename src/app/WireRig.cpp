#include "app/SubsystemWiring.h"

#include "app/ProgramFollowUps.h"
#include "rig/frame/RigContext.h"
#include "rig/frame/RigDatabase.h"
#include "rig/frame/SpotTuner.h"
#include "rig/links/RigWindows.h"
#include "settings/ErrorLog.h"

#include <QObject>

namespace qv {

namespace {

// What a saved QSO takes from the rig windows: their program-wide values.
class RigQsoData : public QsoFollowUps {
public:
    QString rigAddDataText() const override { return rig::RigContext::instance().RigAddDataText; }
    bool rigAddDataToUser() const override { return rig::RigContext::instance().RigAddDataToUser; }
    double rigLogFreq() const override { return rig::RigContext::instance().RigLogFreq; }
    void dropRigLogFreq() override { rig::RigContext::instance().RigLogFreq = 0; }
};

} // namespace

void wireRig(SubsystemWiring& w)
{
    if (w.startup) {
        // A shipped RIGdata.tpl replaces the model list at start.
        w.startup->RigUpdater = [] { return rig::RigUpdater(); };
    }
    if (w.followUps) {
        static RigQsoData qsoData;
        w.followUps->rig = &qsoData;
    }
    if (w.frame) {
        // The one tuner the cluster windows, band view and beacon list call.
        static rig::SpotTuner tuner(rig::RigContext::instance());
        tuner.setErrorLog([](const QString& label, const QString& text) {
            if (ErrorLoggingOn())
                ErrorLog(label, 13, text);
        });
        installedSpotTuning() = &tuner;

        w.frame->installCommands.push_back([](LogMdi& frame) {
            // One set of rig windows per frame, gone with it.
            auto* windows = new rig::RigWindows(rig::RigContext::instance(), frame);
            QObject::connect(&frame, &QObject::destroyed, [windows] { delete windows; });
            frame.setProperty("qvRigWindows", QVariant::fromValue(static_cast<void*>(windows)));
            for (int i = 0; i < rig::kRigWindowCount; ++i)
                if (rig::rigWindow(i).built)
                    frame.setCommand(QString::fromLatin1(rig::rigWindow(i).menuName), [windows, i] { windows->open(i); });
        });
        w.frame->startDeviceWindows.push_back([](LogMdi& frame) {
            if (auto* windows = static_cast<rig::RigWindows*>(frame.property("qvRigWindows").value<void*>()))
                windows->startDeviceWindows();
        });
    }
}

} // namespace qv

#include "app/ProgramFollowUps.h"
#include "app/SubsystemWiring.h"
#include "logdb/QsoRemoval.h"
#include "online/lotw/ui/LoTWCommands.h"
#include "online/ui/OnlineProgram.h"

namespace qv {

void wireOnline(SubsystemWiring& w)
{
    if (!w.frame || !w.followUps)
        return;
    // Saves reach the uploads of whichever frame runs; each frame makes its own
    // (outbox, sender, message line, callbook look-ups) when its menus exist.
    static OnlineFollowUps uploads;
    w.followUps->uploads = &uploads;
    // Every door that deletes or edits stored QSOs tells it: their waiting
    // uploads are withdrawn or follow the edit (the running frame's outbox).
    static const bool following = [] {
        addQsoRemovalListener([](Database& log, const QList<RemovedQso>& removed) {
            if (OnlineProgram* p = OnlineProgram::current())
                p->uploader().qsosRemoved(log, removed);
        });
        return true;
    }();
    Q_UNUSED(following);
    w.frame->installCommands.push_back([](LogMdi& frame) { new OnlineProgram(frame); });
    w.frame->installCommands.push_back([](LogMdi& frame) { installLoTWCommands(frame); });
}

} // namespace qv

#include "app/SubsystemWiring.h"

#include "logdb/AwardCheck.h"
#include "online/ui/OnlineProgram.h"
#include "online/ui/QRZForm.h"
#include "qsl/databases/GoWinList.h"
#include "qsl/ui/QslProgram.h"

#include <QLineEdit>

namespace qv {

void wireQsl(SubsystemWiring& w)
{
    // The GoWin menu is enabled at each log load when the manager list reads.
    managerListCheck() = [](const QString& dataFolder) { return GoSetPath(dataFolder) == 1; };
    if (!w.frame)
        return;
    w.frame->installCommands.push_back([](LogMdi& frame) {
        auto* qsl = new QslProgram(frame);
        // "&Lookup" of the manager look-up: the callbook window's own search.
        qsl->callbookSearch = [](const QString& call) {
            if (OnlineProgram* p = OnlineProgram::current()) {
                QRZForm* w = p->callbookWindow();
                w->show();
                w->raise();
                w->Text1->setText(call);
                w->Command1_Click();
            }
        };
    });
}

} // namespace qv

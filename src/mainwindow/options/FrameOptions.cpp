#include "mainwindow/LogMdi.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/location/StationLocationForm.h"
#include "mainwindow/options/OptionsForm.h"

namespace qv {

void LogMdi::installOptionsCommand()
{
    setCommand(QStringLiteral("OptionsPref"), [this] {
        // Modal; each opening builds it afresh from the running configuration.
        OptionsForm form(this);
        connect(&form, &OptionsForm::committed, this, &LogMdi::optionsCommitted);
        form.exec();
        // The focus goes back to the log-entry window.
        if (LogEntryLink* link = logEntry())
            link->focusCallsign();
    });
    // File > "Station Location": modeless, owned by the frame, one at a time.
    setCommand(QStringLiteral("mnuStationLocation"), [this] {
        auto* window = findChild<StationLocationForm*>();
        if (!window) {
            window = new StationLocationForm(this);
            registerLoaded(window);
        }
        window->show();
        window->raise();
        window->activateWindow();
    });
}

} // namespace qv

#include "app/SubsystemWiring.h"

#include "app/LogPagePopUp.h"

#include "awards/AwardLookups.h"
#include "awards/PopDXCC.h"
#include "awards/RobotState.h"
#include "entry/LogForm.h"
#include "entry/LookupServices.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"

#include <QAction>
#include <QTimer>

namespace qv {

namespace {
EntryCore* entryCoreOf(LogMdi& frame)
{
    auto* form = frame.logEntry() ? qobject_cast<LogForm*>(frame.logEntry()->window()) : nullptr;
    return form ? &form->core() : nullptr;
}
} // namespace

// The look-ups of the entry window (its search panels and the shared pop-up
// menu) reach the frame, the entry window's record and the award registers here.
void wireLookups(SubsystemWiring& w)
{
    if (!w.frame)
        return;
    w.frame->installCommands.push_back([](LogMdi& frame) {
        LookupServices& s = lookupServices();
        s.owner = [&frame] { return static_cast<QWidget*>(&frame); };
        s.countries = [&frame]() -> CountryLookup* {
            EntryCore* core = entryCoreOf(frame);
            return core ? &core->countries() : nullptr;
        };
        s.menuChecked = [&frame](const QString& name) {
            QAction* a = frame.entryAction(name);
            return a && a->isChecked();
        };
        s.codeText = [&frame] {
            EntryCore* core = entryCoreOf(frame);
            return core ? core->Data1().text(QsoField::Code) : QString();
        };
        s.setCodeText = [&frame](const QString& code) {
            if (EntryCore* core = entryCoreOf(frame))
                core->Data1().setText(QsoField::Code, code);
        };
        s.dxccWorked = [&frame](int code, const QString& country, const QString& caller) {
            DXCCheckall2(code, country, caller, &frame);
            frame.registerLoaded(PopDxccWindow::shared(&frame));
        };
        s.iotaCheckAll = [](const QString& ref) { IOTACheckAll(ref); };
        s.findMultiLocator = [](const QString& text) { FindMultiLocator(text); };
        s.locatorCheckAll = [](const QString& locator) { return LocatorCheckAll(locator, false); };
        s.robotFrameShown = [] { return robotState().page1Visible || robotState().page2Visible; };
        // The log page is made by the frame's load, which runs after the commands are given.
        QTimer::singleShot(0, &frame, [&frame] { installLogPagePopUp(frame.pageForm()); });
    });
}

} // namespace qv

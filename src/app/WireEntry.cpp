#include "app/SubsystemWiring.h"

#include "awards/AwardUpdate.h"
#include "entry/EntryCore.h"
#include "entry/EntryKeys.h"
#include "entry/LogForm.h"
#include "entry/robot/LogCheckRobot.h"
#include "entry/robot/RobotPanel.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/SearchPage.h"
#include "mainwindow/SearchSet.h"

#include <QAction>

namespace qv {

namespace {
EntryCore* entryCore(LogMdi& frame)
{
    auto* form = frame.logEntry() ? qobject_cast<LogForm*>(frame.logEntry()->window()) : nullptr;
    return form ? &form->core() : nullptr;
}

// The auto-date button pressed as its own click would press it.
void pressAutoDate(LogMdi& frame)
{
    QAction* b = frame.toolbarButton(2);
    if (b && !b->isChecked()) {
        b->setChecked(true);
        frame.Toolbar1_ButtonClick(2);
    }
}
} // namespace

void wireEntry(SubsystemWiring& w)
{
    if (!w.frame)
        return;
    w.frame->entryCreated.push_back([](LogMdi& frame, EntryCore& core) {
        // The contest modes are not kept between runs.
        MenuSwitches::shared().setChecked(QStringLiteral("mnuContestslick"), false);
        MenuSwitches::shared().setChecked(QStringLiteral("mnuContestPlus"), false);
        // Every change of the country panel remembers its CQ zone for the WAZ award.
        QObject::connect(&core.panel(), &CountryPanel::changed, &frame,
                         [&core] { WAZLastZone() = core.panel().countryLabel(3); });
        // Keys for windows of other subsystems (the keyer) go on to their handler.
        core.hotKeyHandler = [&frame, other = core.hotKeyHandler](int action, int memory) {
            switch (HotKey(action)) {
            case HotKey::DeleteOrNew:
                if (QAction* b = frame.toolbarButton(6); b && b->isEnabled())
                    frame.Toolbar1_ButtonClick(6);
                break;
            case HotKey::RestoreFrame:
                frame.showNormal();
                frame.move(0, 0);
                frame.showMaximized();
                break;
            default:
                if (other)
                    other(action, memory);
                break;
            }
        };
    });
    w.frame->installCommands.push_back([](LogMdi& frame) {
        for (const char* name : {"mnuContestslick", "mnuContestPlus"}) {
            const bool slick = QLatin1String(name) == QLatin1String("mnuContestslick");
            if (QAction* a = frame.menuEntry(QString::fromLatin1(name)))
                a->setCheckable(true);
            frame.setCommand(QString::fromLatin1(name), [&frame, slick] {
                if (EntryCore* core = entryCore(frame))
                    core->contestMenu(slick);
            });
        }
        // Net operation: the button's pressed state opens or closes the net.
        frame.setCommand(QStringLiteral("Toolbar1_Button4"), [&frame] {
            if (EntryCore* core = entryCore(frame))
                core->Netop();
        });
        // The Log Check Robot: its panel on the entry window, its search-page walk
        // over the search page's set.
        frame.setCommand(QStringLiteral("mnuLCR"), [&frame] {
            if (RobotPanel* panel = RobotPanel::of(frame.logEntry() ? frame.logEntry()->window() : nullptr))
                panel->open();
        });
        robotServices().searchPageQsoNumbers = [&frame] {
            QList<double> numbers;
            const SearchSet* set = frame.searchPage() ? frame.searchPage()->searchSet() : nullptr;
            const int column = set ? set->fieldIndex(QStringLiteral("QSONo")) : -1;
            for (int row = 0; column >= 0 && row < set->recordCount(); ++row)
                numbers << set->value(row, column).toDouble();
            return numbers;
        };
        frame.setCommand(QStringLiteral("mnuContestOptions"), [&frame] {
            if (EntryCore* core = entryCore(frame))
                core->contestOptions();
        });
        // Every speed mode switched on presses the auto-date button.
        for (const char* name : {"SpeedLog", "SuperSpeed", "AutoReports"})
            if (QAction* a = frame.menuEntry(QString::fromLatin1(name)))
                QObject::connect(a, &QAction::triggered, &frame, [&frame, a] {
                    if (a->isChecked())
                        pressAutoDate(frame);
                });
    });
}

} // namespace qv

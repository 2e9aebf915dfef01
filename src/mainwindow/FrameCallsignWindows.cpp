// The frame's side of the country resolvers. PREFIX "Options/Info" shows the
// prefix information window, which is made (hidden) with the frame: its load
// reads the resolver switch and loads the Club Log country file, so the chosen
// resolver is in use before the operator ever opens it. Its "CALL TESTER"
// opens the call tester beside the log page, fed from the log-entry window.
// The resolvers' effects on the frame (the DX local-time label and the PREFIX
// "&Auto Check" entry) arrive here too.
#include "callsign/PrefixInformation.h"
#include "callsign/PrefixState.h"
#include "callsign/ui/PrefixInformationWindow.h"
#include "callsign/ui/PrefixSearchWindow.h"
#include "convert/SystemHelp.h"
#include "convert/SystemLaunch.h"
#include "entry/BoundRecord.h"
#include "entry/EntryCore.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/PageForm.h"
#include "platform/Twips.h"

#include <QPointer>
#include <QTimer>

namespace qv {

namespace {

const char* const kCallTesterHelp = "hlp_prefix_calltester.aspx";

// The DX local-time label follows what the resolvers last asked for.
void showLocalTime(LogMdi& frame)
{
    const CountryDisplay& d = prefixState().display;
    if (d.localtimeVisible)
        frame.showDXLocalTime(int(d.DXTimeOffset));
    else
        frame.localtime()->setVisible(false);
}

} // namespace

void LogMdi::installCallsignWindows()
{
    CountryDisplay& display = prefixState().display;
    display.setPrefixAutoEnabled = [](bool on) {
        MenuSwitches::shared().setEnabled(QStringLiteral("mnuPrefixAuto"), on);
    };
    display.changed = [frame = QPointer<LogMdi>(this)] {
        if (!frame)
            return;
        showLocalTime(*frame);
        // The entry window writes the offset just after the look-up that
        // showed the label: read it again once that has happened.
        QTimer::singleShot(0, frame, [frame] {
            if (frame)
                showLocalTime(*frame);
        });
    };

    auto* info = new PrefixInformationWindow(this);
    info->hide();
    registerLoaded(info);
    info->openHelp = [] { getHelp(PrefixInformationWindow::helpPage()); };
    info->callTesterOpened = [this](PrefixSearchWindow& tester) {
        tester.openHelp = [] { getHelp(QString::fromLatin1(kCallTesterHelp)); };
        tester.entryFields = [this] {
            PrefixSearchWindow::EntryFields f;
            if (entryCore_) {
                const BoundRecord& data1 = entryCore_->Data1();
                f.callsign = data1.text(QsoField::Callsign).trimmed();
                f.date = entryCore_->qsoDateFromBoxes(false).date();
                f.startTime = data1.text(QsoField::STime).trimmed();
            } else if (entry_) {
                f.callsign = entry_->callsignText().trimmed();
                f.date = QDate::currentDate();
            }
            return f;
        };
        // 1500 twips right of the log page's left edge.
        if (page_) {
            QWidget* pageWindow = pageSub_ ? static_cast<QWidget*>(pageSub_.data()) : page_;
            const int left = pageWindow->mapToGlobal(QPoint(0, 0)).x() + Twips::toPixels(1500);
            tester.move(left, tester.y());
        }
        registerLoaded(&tester);
    };

    PrefixInformation& model = prefixInformation();
    model.showWindow = [w = QPointer<PrefixInformationWindow>(info)] {
        if (!w)
            return;
        w->show();
        w->raise();
        w->activateWindow();
    };
    model.unloadCallTester = [w = QPointer<PrefixInformationWindow>(info)] {
        if (w && w->callTester())
            w->callTester()->close();
    };
    // The country-file download goes to the operator's web browser.
    model.openBrowser = [frame = QPointer<LogMdi>(this)](const QUrl& url, const QString&) {
        ShellOpen(frame, url.toString());
    };
    setCommand(QStringLiteral("PrefixUpdate"), [] {
        setHelpPage(PrefixInformationWindow::helpPage());
        prefixInformation().showFromOutside();
    });
    info->load();
}

} // namespace qv

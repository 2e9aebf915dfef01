#include "app/SubsystemWiring.h"

#include "callsign/PathCosine.h"
#include "entry/EntryCore.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "exchange/AdifExportForm.h"
#include "exchange/ImportForm.h"
#include "exchange/TextExportForm.h"
#include "exchange/cabrillo/CabrilloExportForm.h"
#include "exchange/custom/CustomAdifExportForm.h"
#include "mainwindow/LogEntryLink.h"
#include "platform/db/Recordset.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace qv {

namespace {

// The entry window's logic, where the import and the exports find the open log.
EntryCore* entryCore(LogMdi& frame)
{
    LogEntryLink* link = frame.logEntry();
    auto* form = link ? qobject_cast<LogForm*>(link->window()) : nullptr;
    return form ? &form->core() : nullptr;
}

ImportFormServices importServices(LogMdi& frame)
{
    ImportFormServices s;
    QPointer<LogMdi> f(&frame);
    auto core = [f]() -> EntryCore* { return f ? entryCore(*f) : nullptr; };
    s.logDatabasePath = [core] {
        EntryCore* c = core();
        return c && c->Data1().database() ? c->Data1().database()->path() : QString();
    };
    s.logTableName = [] { return logContext().LogTableName; };
    s.logRecordCount = [core] {
        EntryCore* c = core();
        return c && c->Data1().recordset() ? c->Data1().recordset()->recordCount() : 0;
    };
    s.reloadLog = [core] {
        if (EntryCore* c = core())
            c->LOAD();
    };
    s.entityCode = [core](const QString& call, const QDate& date, const QString& time) {
        EntryCore* c = core();
        if (!c)
            return 0;
        const QTime t = QTime::fromString(time.left(4), QStringLiteral("HHmm"));
        return int(c->countries().resolve(call, QDateTime(date, t.isValid() ? t : QTime(0, 0)), 0, false, {}).Code);
    };
    s.distance = [](const QString& locator) {
        const PathInfo p = QRAData(locator);
        return ImportMapping::Distance{p.Valid, int(p.Km), int(p.Miles)};
    };
    return s;
}

ExportServices exportServices(LogMdi& frame)
{
    ExportServices s;
    QPointer<LogMdi> f(&frame);
    auto core = [f]() -> EntryCore* { return f ? entryCore(*f) : nullptr; };
    s.source = [core]() -> const Recordset* {
        EntryCore* c = core();
        return c ? c->Data1().recordset() : nullptr;
    };
    s.databasePath = [core] {
        EntryCore* c = core();
        return c && c->Data1().database() ? c->Data1().database()->path() : QString();
    };
    s.currentPosition = [core] {
        EntryCore* c = core();
        return c ? c->Data1().absolutePosition() : -1;
    };
    s.showQso = [core](const QVariant& qsoNo) {
        if (EntryCore* c = core())
            c->Data1().moveToBookmark(qsoNo);
    };
    return s;
}

CabrilloServices cabrilloServices(LogMdi& frame)
{
    CabrilloServices s;
    QPointer<LogMdi> f(&frame);
    auto core = [f]() -> EntryCore* { return f ? entryCore(*f) : nullptr; };
    s.source = [core]() -> const Recordset* {
        EntryCore* c = core();
        return c ? c->Data1().recordset() : nullptr;
    };
    s.databasePath = [core] {
        EntryCore* c = core();
        return c && c->Data1().database() ? c->Data1().database()->path() : QString();
    };
    s.logTableName = [] { return logContext().LogTableName; };
    s.lockExchange = [core] {
        EntryCore* c = core();
        return c && c->chkLockContestData;
    };
    return s;
}

// One window of a kind at a time: a second menu click shows the open one.
template <typename Make>
void showSingle(LogMdi& frame, const QString& objectName, Make make)
{
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == objectName) {
            frame.mdiArea()->setActiveSubWindow(sub);
            sub->showNormal();
            return;
        }
    }
    QWidget* w = make();
    QMdiSubWindow* sub = frame.addChild(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    frame.mdiArea()->setActiveSubWindow(sub);
}

// The text and the web-page export share one window: the entry that opens it
// decides its mode, so an open one of the other mode makes way.
void showTextExport(LogMdi& frame, bool html)
{
    logContext().HTMLExportMode = html;
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("ExportForm") &&
            sub->widget()->property("htmlMode").toBool() != html)
            sub->close();
    }
    showSingle(frame, QStringLiteral("ExportForm"), [&frame, html] {
        auto* w = new TextExportForm(exportServices(frame), logContext().LogTableName, html);
        w->setProperty("htmlMode", html);
        return w;
    });
}

} // namespace

void wireExchange(SubsystemWiring& w)
{
    if (!w.frame)
        return;
    w.frame->installCommands.push_back([](LogMdi& frame) {
        frame.setCommand(QStringLiteral("Import"), [&frame] {
            showSingle(frame, QStringLiteral("frmImport"), [&frame] { return new ImportForm(importServices(frame)); });
        });
        // The search page's result is not a source yet: its export entries stay off.
        frame.setCommand(QStringLiteral("mnuexportLOGADIF"), [&frame] {
            logContext().ADIFExportSource = QStringLiteral("Log");
            showSingle(frame, QStringLiteral("frmADIFExport"),
                       [&frame] { return new AdifExportForm(exportServices(frame), false); });
        });
        frame.setCommand(QStringLiteral("mnuExportADIFCustom"), [&frame] {
            logContext().CustomExportSource = QStringLiteral("Log");
            showSingle(frame, QStringLiteral("frmExportCustomADIF"),
                       [&frame] { return new CustomAdifExportForm(exportServices(frame), false); });
        });
        frame.setCommand(QStringLiteral("mnuCabrilloexport"), [&frame] {
            logContext().CabrilloFromSearch = 0;
            showSingle(frame, QStringLiteral("frmCabrilloExport"),
                       [&frame] { return new CabrilloExportForm(cabrilloServices(frame)); });
        });
        frame.setCommand(QStringLiteral("mnuExportLOGtext"), [&frame] { showTextExport(frame, false); });
        frame.setCommand(QStringLiteral("htmlonline"), [&frame] { showTextExport(frame, true); });
    });
}

} // namespace qv

/*
 * Puts the VHF grid-square window behind the frame's "mnuLocatorEdit" command. Through its Links
 * it gives that window callbacks to the VHF award register, the log's folder, the entry window's
 * band boxes, the locator menu switch, a QSO search in the loaded log, the grid summary window and
 * the map. Every callback that captures the frame holds it by reference, so the frame must outlive
 * both the command and any window the command opens.
 */
#include "app/GridSquareWiring.h"

#include "app/FrameWindows.h"
#include "awards/AwardRegister.h"
#include "entry/EntryContext.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/OpenWindow.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"
#include "registers/map/MapLink.h"
#include "registers/vhf/GridQsoFinder.h"
#include "registers/vhf/VhfSummaryWindow.h"
#include "registers/vhf/VhfWindow.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace qv {

namespace {

// Reads the entry window's box of that object name. It takes a QLineEdit's text first, then a
// QComboBox's current text. It gives an empty string when there is no entry window, no form, or no
// such widget.
QString entryText(LogMdi& frame, const char* name)
{
    LogEntryLink* entry = frame.logEntry();
    QWidget* form = entry ? entry->window() : nullptr;
    if (!form)
        return QString();
    if (auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(name)))
        return box->text();
    if (auto* list = form->findChild<QComboBox*>(QString::fromLatin1(name)))
        return list->currentText();
    return QString();
}

QString vhfRegister() { return awardRegisterPath(QStringLiteral("VHF.MDB")); }

void openSummary(LogMdi& frame)
{
    // Only one summary window exists; when activateOpenWindow reports one as open, no new window
    // is made.
    if (activateOpenWindow(frame, QStringLiteral("frmVHFGridMap")))
        return;
    VhfSummaryWindow::Links links;
    links.registerPath = vhfRegister;
    auto* w = new VhfSummaryWindow(std::move(links));
    focusEntryWhenClosed(frame, w);
    QMdiSubWindow* sub = frame.addChild(w);
    // The sub-window deletes itself, and the summary window with it, when it closes.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->adjustSize();
    sub->show();
}

bool findQso(LogMdi& frame, const GridQsoKey& key)
{
    LogEntryLink* entry = frame.logEntry();
    // Without an entry window or an open log database there is nothing to search.
    if (!entry || !entry->logDatabase())
        return false;
    const qlonglong no = findGridQso(*entry->logDatabase(), entry->logTableName(), key);
    // A negative number from findGridQso means no QSO matched. Otherwise the result is whether the
    // entry window could show that QSO number.
    return no >= 0 && entry->showQsoNo(no);
}

void openGridSquares(LogMdi& frame)
{
    // Near the area's top left, inside the area and clear of the windows
    // that stand over the frame (a band report, a rig window) as far as the
    // area lets it.
    ChildOpening how;
    // The window opens 2250 twips in from the area's left edge, at its top.
    how.at = QPoint(Twips::toPixels(2250), 0);
    openChild<VhfWindow>(
        frame, QStringLiteral("frmVHF"),
        [&frame]() -> VhfWindow* {
            VhfWindow::Links links;
            links.registerPath = vhfRegister;
            links.registerFolder = [] {
                return QDir::toNativeSeparators(ProgramFolder::path(QStringLiteral("Logs/") + logContext().LogFolderName));
            };
            links.bandText = [&frame] { return entryText(frame, "BandText"); };
            links.bandListText = [&frame] { return entryText(frame, "BandList"); };
            links.includeHF = [] { return MenuSwitches::shared().isChecked(QStringLiteral("mnuLocatorIncludeHF")); };
            links.findQso = [&frame](const GridQsoKey& key) { return findQso(frame, key); };
            links.openSummary = [&frame] { openSummary(frame); };
            links.mapLoaded = [] { return mapPageLoaded(); };
            links.exportToMap = [](const QStringList& squares, const QString& caption) {
                mapHighlightSquares(squares, caption);
            };
            auto* w = new VhfWindow(std::move(links));
            // A window that fails to open is deleted here, and nullptr goes back to openChild.
            if (!w->open()) {
                delete w;
                return nullptr;
            }
            focusEntryWhenClosed(frame, w);
            // Its opening size: what it needs, 10000 by 8000 twips at least
            // with its frame (which the opening adds to the window's size).
            w->resize(w->size().expandedTo(QSize(Twips::toPixels(10000) - 8, Twips::toPixels(8000) - 30)));
            return w;
        },
        how);
}

} // namespace

void installGridSquareCommands(LogMdi& frame)
{
    // The command captures the frame by reference, so it must not outlive the frame.
    frame.setCommand(QStringLiteral("mnuLocatorEdit"), [&frame] { openGridSquares(frame); });
}

} // namespace qv

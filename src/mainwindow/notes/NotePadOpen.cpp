/*
 * Opens the note pad as a child window of the log frame. loadNotePad brings an existing note pad
 * to the front. Otherwise it checks that the database file exists and picks the opening day
 * through notePadDay, which reads the log-entry window's current row. It then builds the window
 * inside an error trap and places it in the frame's MDI area.
 */
#include "mainwindow/notes/NotePadOpen.h"

#include "convert/SystemHelp.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/notes/NotePadStore.h"
#include "mainwindow/notes/NotePadWindow.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/ErrorTrap.h"

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace qv {

QDate notePadDay(LogEntryLink* entry, const QDate& today)
{
    // With no log table, a new QSO being added or no current row, there is no logged day to read,
    // so today is used.
    if (!entry || entry->logTableName().isEmpty() || entry->addNewPending() || entry->currentRow() < 0)
        return today;
    QAbstractItemModel* model = entry->logModel();
    if (!model)
        return today;
    // The date column is found by its header text, ignoring case. The first such column decides,
    // and a model without one gives today.
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString().compare(QLatin1String("Date"), Qt::CaseInsensitive) != 0)
            continue;
        const QVariant v = model->index(entry->currentRow(), c).data(Qt::EditRole);
        // A text value is cut to its first ten characters, so a date followed by a time still
        // parses as yyyy-MM-dd.
        const QDate day = v.typeId() == QMetaType::QDate ? v.toDate()
                                                          : QDate::fromString(v.toString().left(10), Qt::ISODate);
        return day.isValid() ? day : today;
    }
    return today;
}

void loadNotePad(LogMdi& frame)
{
    // Sub-windows are matched by the object name the note pad window gives itself, so this path
    // never opens a second note pad.
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("NotePad")) {
            frame.mdiArea()->setActiveSubWindow(sub);
            return;
        }
    if (!QFileInfo::exists(NotePadStore::filePath())) {
        Prompter::instance().message(NotePadWindow::missingFileText());
        return;
    }
    setHelpPage(NotePadWindow::helpPage());
    NotePadWindow* window = nullptr;
    ErrorTrap trap(QStringLiteral("NotePad-Ld"));
    trap.alwaysLog().run([&] {
        const QDate day = notePadDay(frame.logEntry(), Clock::nowLocal().date());
        window = new NotePadWindow(NotePadStore::open(), day);
    });
    // A failure caught by the trap ends here: its error number and text are shown and no window is
    // added.
    if (trap.failed() || !window) {
        Prompter::instance().message(QStringLiteral("NOTE PAD ERROR") + QString::number(trap.errorNumber())
                                     + QStringLiteral(" : ") + trap.errorDescription());
        return;
    }
    QMdiSubWindow* sub = frame.addChild(window);
    // Closing the sub-window then deletes it, together with the note pad window and the store that
    // window owns.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    const QRect area = frame.mdiArea()->viewport()->rect();
    // The default place is given in twips. Its size grows to the sub-window's size hint and is
    // capped at the viewport. The rectangle is then moved left or up so it stays inside the area.
    QRect place(Twips::toPixels(4480), Twips::toPixels(1030), Twips::toPixels(6600), Twips::toPixels(5100));
    place.setSize(place.size().expandedTo(sub->sizeHint()).boundedTo(area.size()));
    if (place.right() > area.right())
        place.moveRight(area.right());
    if (place.bottom() > area.bottom())
        place.moveBottom(area.bottom());
    sub->setGeometry(place);
    sub->show();
    sub->raise();
    frame.mdiArea()->setActiveSubWindow(sub);
}

} // namespace qv

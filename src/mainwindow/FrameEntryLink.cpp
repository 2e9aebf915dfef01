#include "mainwindow/FrameEntryLink.h"

#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/LogTableModel.h"
#include "entry/QsoFields.h"
#include "mainwindow/GridLayout.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/StartForm.h"
#include "platform/Twips.h"
#include "settings/SettingsStore.h"

#include <QLineEdit>
#include <QMenu>

namespace qv {

void FrameForEntry::setStatusPanel(int panel, const QString& text)
{
    if (frame_)
        frame_->setStatusPanel(panel, text);
}

QString FrameForEntry::statusPanel(int panel) const
{
    return frame_ ? frame_->statusPanel(panel) : QString();
}

void FrameForEntry::setTitle(const QString& title)
{
    if (frame_)
        frame_->setWindowTitle(title);
}

QString FrameForEntry::title() const
{
    return frame_ ? frame_->windowTitle() : QString();
}

bool FrameForEntry::isMenuChecked(const QString& name) const
{
    return MenuSwitches::shared().isChecked(name);
}

void FrameForEntry::setMenuChecked(const QString& name, bool on)
{
    MenuSwitches::shared().setChecked(name, on);
}

void FrameForEntry::setMenuEnabled(const QString& name, bool on)
{
    MenuSwitches::shared().setEnabled(name, on);
    if (!frame_)
        return;
    if (QAction* a = frame_->menuEntry(name))
        a->setEnabled(on);
    else if (QMenu* m = frame_->menu(name))
        m->menuAction()->setEnabled(on);
}

bool FrameForEntry::isMenuEnabled(const QString& name) const
{
    if (frame_)
        if (QAction* a = frame_->menuEntry(name))
            return a->isEnabled();
    return MenuSwitches::shared().isEnabled(name);
}

void FrameForEntry::setMenuVisible(const QString& name, bool on)
{
    if (!frame_)
        return;
    if (QAction* a = frame_->menuEntry(name))
        a->setVisible(on);
    else if (QMenu* m = frame_->menu(name))
        m->menuAction()->setVisible(on);
}

bool FrameForEntry::isToolbarButtonDown(int button) const
{
    QAction* a = frame_ ? frame_->toolbarButton(button) : nullptr;
    return a && a->isCheckable() && a->isChecked();
}

void FrameForEntry::setToolbarButtonDown(int button, bool down)
{
    if (QAction* a = frame_ ? frame_->toolbarButton(button) : nullptr; a && a->isCheckable())
        a->setChecked(down);
}

QString FrameForEntry::utcTimeCaption() const
{
    if (frame_ && !frame_->UTCTime()->text().isEmpty())
        return frame_->UTCTime()->text();
    return EntryFrame::utcTimeCaption();
}

void FrameForEntry::setSplashInfo(const QString& text)
{
    if (StartForm* splash = StartForm::current())
        splash->setInfo(text);
}

void FrameForEntry::keepGridColumns()
{
    // The shared layout is the truth; nothing to take from the grid before a rebind.
}

void FrameForEntry::logBound(int gridFontSize)
{
    if (!frame_ || !frame_->pageForm())
        return;
    PageForm* page = frame_->pageForm();
    page->bindLog();
    if (gridFontSize >= 6) {
        QFont f = page->PageGrid()->font();
        f.setPointSize(gridFontSize);
        page->PageGrid()->setFont(f);
    }
}

void FrameForEntry::startDeviceWindows()
{
    if (frame_)
        frame_->startDeviceWindows();
}

void FrameForEntry::setUpGridColumns()
{
    GridLayout& layout = GridLayout::shared();
    layout.SetColumns(SettingsAccess::store());
    if (layout.callsignColumnLost())
        layout.RestoreDefaults();
    if (frame_ && frame_->pageForm())
        frame_->pageForm()->AlignPageGrid();
}

LogFormLink::LogFormLink(LogForm* form, QObject* parent)
    : LogEntryLink(parent), form_(form)
{
    if (LogTableModel* model = form_ ? form_->logModel() : nullptr) {
        connect(model, &LogTableModel::currentRowChanged, this, &LogEntryLink::currentRowChanged);
        connect(model, &QAbstractItemModel::modelReset, this, &LogEntryLink::logLoaded);
    }
}

QWidget* LogFormLink::window()
{
    return form_;
}

QAbstractItemModel* LogFormLink::logModel()
{
    return form_ ? form_->logModel() : nullptr;
}

int LogFormLink::currentRow() const
{
    return form_ && form_->logModel() ? form_->logModel()->currentRow() : -1;
}

void LogFormLink::setCurrentRow(int row)
{
    if (form_ && form_->logModel())
        form_->logModel()->setCurrentRow(row);
}

void LogFormLink::attachView(QAbstractItemView* view)
{
    if (form_ && form_->logModel())
        form_->logModel()->attachView(view);
}

bool LogFormLink::addNewPending() const
{
    return form_ && form_->core().Data1().isNewRecord();
}

void LogFormLink::cancelAddNew()
{
    // Leaving an untouched new record drops it; the move that follows does that.
}

QString LogFormLink::callsignText() const
{
    return form_ ? form_->box(QsoField::Callsign)->text() : QString();
}

bool LogFormLink::callsignEnabled() const
{
    return form_ && form_->box(QsoField::Callsign)->isEnabled();
}

void LogFormLink::focusCallsign()
{
    if (!form_)
        return;
    QLineEdit* box = form_->box(QsoField::Callsign);
    box->setFocus();
    box->setCursorPosition(box->text().size());
}

QString LogFormLink::logTableName() const
{
    return logContext().LogTableName;
}

} // namespace qv

/*
 * Adapts the frame and the log-entry window to the interfaces each uses of the other.
 * FrameForEntry passes the entry window's status, caption, menu, toolbar, clock, splash and
 * log-page requests on to the frame it holds. Once that frame is gone, it does nothing or falls
 * back to EntryFrame's own answers. Menu marks and enablement are recorded in the shared
 * MenuSwitches whether or not a frame exists. LogFormLink forwards the log form's table-model
 * signals as LogEntryLink signals. It also answers the frame's questions about the current record,
 * the callsign and remarks boxes and the log database, giving an empty or negative answer when the
 * form has been destroyed.
 */
#include "mainwindow/FrameEntryLink.h"

#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/LogTableModel.h"
#include "entry/QsoFields.h"
#include "mainwindow/GridLayout.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/StartForm.h"
#include "platform/ProgramFolder.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "settings/UserConfig.h"
#include "settings/SettingsStore.h"

#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>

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

void FrameForEntry::showStatusMessage(const QString& text)
{
    // EntryFrame's own handling runs whether or not a frame is present; the status-bar message is
    // added on top of it.
    EntryFrame::showStatusMessage(text);
    // Long enough to read; the next word replaces it sooner.
    if (frame_)
        frame_->statusBar()->showMessage(text, 15000);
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
    // The switch is recorded in MenuSwitches even when the frame or its entry is missing, so
    // isMenuEnabled can still answer from it.
    MenuSwitches::shared().setEnabled(name, on);
    if (!frame_)
        return;
    QAction* a = frame_->entryAction(name);
    if (!a)
        return;
    // A command whose window is not part of the program yet stays disabled, so an
    // operator never meets an entry that does nothing.
    const bool command = !a->menu() && !a->isCheckable();
    // For example, enabling a plain command entry whose name has no registered command leaves it
    // disabled, while a submenu or a check entry follows `on` alone.
    a->setEnabled(on && (!command || frame_->hasCommand(name)));
}

bool FrameForEntry::isMenuEnabled(const QString& name) const
{
    // The action's own state is preferred over the switch, because setMenuEnabled may have kept a
    // command entry disabled while recording it as enabled.
    if (frame_)
        if (QAction* a = frame_->entryAction(name))
            return a->isEnabled();
    return MenuSwitches::shared().isEnabled(name);
}

void FrameForEntry::setMenuVisible(const QString& name, bool on)
{
    if (!frame_)
        return;
    if (QAction* a = frame_->entryAction(name))
        a->setVisible(on);
}

void FrameForEntry::setMenuCaption(const QString& name, const QString& caption)
{
    if (!frame_)
        return;
    if (QAction* a = frame_->entryAction(name))
        a->setText(caption);
}

void FrameForEntry::markFromAutoCheckSwitch(const QString& name)
{
    MenuSwitches& marks = MenuSwitches::shared();
    // Walks the AutoCheckFlags members until one whose menu entry has this name and sets the mark
    // from that flag; a name matching no member changes nothing.
    for (int m = 0; m < AutoCheckFlags::Count; ++m) {
        const auto member = static_cast<AutoCheckFlags::Member>(m);
        if (MenuSwitches::autoCheckEntry(member) == name) {
            marks.setChecked(name, marks.autoCheckFlags()[member]);
            return;
        }
    }
}

bool FrameForEntry::isToolbarButtonDown(int button) const
{
    QAction* a = frame_ ? frame_->toolbarButton(button) : nullptr;
    return a && a->isCheckable() && a->isChecked();
}

void FrameForEntry::setToolbarButtonDown(int button, bool down)
{
    // The button's own command follows a change, as after a click.
    if (QAction* a = frame_ ? frame_->toolbarButton(button) : nullptr; a && a->isCheckable() && a->isChecked() != down) {
        // A button that is not checkable, or is already in the asked state, is left alone and its
        // command does not run again; otherwise the check is set before the click handler is
        // called.
        a->setChecked(down);
        frame_->Toolbar1_ButtonClick(button);
    }
}

QDate FrameForEntry::utcDate() const
{
    // The clock's own date (the label shows it in the system's short form).
    if (frame_)
        return frame_->clock().utcNow().date();
    // Without a frame the date comes from EntryFrame's own answer.
    return EntryFrame::utcDate();
}

QString FrameForEntry::utcTimeCaption() const
{
    // The clock is read now, not as the last tick left the label.
    if (frame_) {
        // Runs the frame's timer handler so the label is refreshed first; a label still empty
        // after that falls back to EntryFrame's caption.
        frame_->Timer1_Timer();
        if (!frame_->UTCTime()->text().isEmpty())
            return frame_->UTCTime()->text();
    }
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
    // Does nothing, not even the rebind, when there is no frame or no log page.
    if (!frame_ || !frame_->pageForm())
        return;
    PageForm* page = frame_->pageForm();
    page->bindLog();
    // Sizes below 6, zero and negative included, leave the grid's font unchanged.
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

void FrameForEntry::onceFrameIsUp(std::function<void()> open)
{
    // With no frame to wait for, the opener runs at once instead of being dropped.
    if (frame_)
        frame_->onceUp(std::move(open));
    else
        open();
}

void FrameForEntry::unloadLoTWManager()
{
    // The window is the online subsystem's; it is found by name and told the
    // program closes it, so it asks nothing and only says what it left undone.
    if (!frame_)
        return;
    if (QWidget* w = frame_->findChild<QWidget*>(QStringLiteral("frmLoTWManager"))) {
        w->setProperty("programUnload", true);
        w->close();
    }
}

void FrameForEntry::setUpGridColumns()
{
    GridLayout& layout = GridLayout::shared();
    layout.SetColumns(SettingsAccess::store());
    // A stored layout that has lost the callsign column is replaced by the defaults; the page grid
    // is then realigned to whatever layout results.
    if (layout.callsignColumnLost())
        layout.RestoreDefaults();
    if (frame_ && frame_->pageForm())
        frame_->pageForm()->AlignPageGrid();
}

LogFormLink::LogFormLink(LogForm* form, QObject* parent)
    : LogEntryLink(parent), form_(form)
{
    // The model's signals become the link's own; they are connected only here, so with no form or
    // no model the link never emits them.
    if (LogTableModel* model = form_ ? form_->logModel() : nullptr) {
        connect(model, &LogTableModel::currentRowChanged, this, &LogEntryLink::currentRowChanged);
        connect(model, &QAbstractItemModel::modelReset, this, &LogEntryLink::logLoaded);
        connect(model, &LogTableModel::qsoAdded, this, &LogEntryLink::qsoAdded);
        connect(model, &LogTableModel::qsoChanged, this, &LogEntryLink::qsoChanged);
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
    // With no form or model the answer is -1, meaning no row.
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
    // True only while the form's bound record is a new, unsaved one.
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
    // The cursor is put at the end so that typing continues the callsign rather than starting
    // before it.
    box->setCursorPosition(box->text().size());
}

void LogFormLink::deleteCurrentQso()
{
    if (!form_)
        return;
    BoundRecord& rec = form_->core().Data1();
    // Comparing the record count before and after decides the signal, so a delete that removed
    // nothing emits no qsoDeleted.
    const int before = rec.recordCount();
    rec.deleteCurrent();
    if (rec.recordCount() < before)
        Q_EMIT qsoDeleted();
}

void LogFormLink::showPathToLocator(const QString& locator)
{
    if (!form_)
        return;
    const StationPosition& st = stationPosition();
    CountryPanel& panel = form_->core().panel();
    // Earlier path labels are cleared before the path from the station's latitude and longitude to
    // the locator is shown.
    panel.ClearPathLabels();
    panel.ShowPathInfo(GetPathFromLocator(locator, st.StationLatitude, st.StationLongitude), true);
}

void LogFormLink::setAutoDateLamp(bool on)
{
    if (form_)
        form_->setAutoDateLamp(on);
}

bool LogFormLink::settleTypedQso(bool ask)
{
    // With no form there is nothing to settle and the answer is true.
    return !form_ || form_->core().settleTypedQsoAtQuit(ask, logContext().LocalComputerName);
}

void LogFormLink::startNewQso()
{
    if (!form_)
        return;
    BoundRecord& rec = form_->core().Data1();
    // Any pending new record is dropped first, then a fresh one is added.
    rec.dropNew();
    rec.addNew();
}

QString LogFormLink::logTableName() const
{
    return logContext().LogTableName;
}

QString LogFormLink::logDatabasePath() const
{
    const QString name = userConfig().LogDatabaseName;
    // For example, a LogDatabaseName of "Main.db" gives the program folder's "Logs/Main.db"; an
    // empty name gives an empty path rather than the Logs folder.
    return name.isEmpty() ? QString() : ProgramFolder::path(QStringLiteral("Logs/") + name);
}

std::shared_ptr<Database> LogFormLink::logDatabase() const
{
    return form_ ? form_->core().Data1().database() : nullptr;
}

bool LogFormLink::showQsoNo(qlonglong qsoNo)
{
    if (!form_)
        return false;
    BoundRecord& rec = form_->core().Data1();
    Recordset* rs = rec.recordset();
    if (!rs)
        return false;
    // A clone finds it, so the shown record is left through the data control's
    // own move (validate and write of a changed record first).
    std::unique_ptr<Recordset> finder = rs->clone();
    // QSONo is passed as a bound parameter; no match gives false, otherwise the answer is whether
    // the move to the found bookmark succeeded.
    if (!finder->findFirst(QStringLiteral("QSONo = ?"), {qsoNo}))
        return false;
    return rec.moveToBookmark(finder->bookmark());
}

std::optional<QVariantList> LogFormLink::logColumnValues(int column) const
{
    LogTableModel* model = form_ ? form_->logModel() : nullptr;
    // A column outside 0..columnCount-1, or a missing model, gives no values.
    if (!model || column < 0 || column >= model->columnCount())
        return std::nullopt;
    try {
        QVariantList values = model->columnValues(column);
        // A list whose length differs from the row count is refused, so each value lines up with a
        // row.
        if (values.size() != model->rowCount())
            return std::nullopt;
        return values;
    } catch (const QvError&) {
        // A QvError while reading the column is turned into no values instead of propagating.
        return std::nullopt;
    }
}

void LogFormLink::logRowsChanged()
{
    if (!form_)
        return;
    BoundRecord& rec = form_->core().Data1();
    // The shown QSO is read again unless the operator is typing into it.
    if (rec.hasCurrentRecord() && !rec.isNewRecord() && !rec.anyChanged())
        if (Recordset* rs = rec.recordset())
            rec.moveToBookmark(rs->bookmark());
    // dataChanged covers every cell so attached views repaint them all; an empty model emits
    // nothing, since its last index would be invalid.
    if (LogTableModel* model = form_->logModel(); model && model->rowCount() > 0)
        Q_EMIT model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, model->columnCount() - 1));
}

QString LogFormLink::remarksText() const
{
    return form_ ? form_->box(QsoField::Remarks)->text() : QString();
}

void LogFormLink::setRemarksText(const QString& text)
{
    if (!form_)
        return;
    QLineEdit* box = form_->box(QsoField::Remarks);
    box->setText(text);
    // As typed: the record takes the text too.
    form_->core().Data1().setText(QsoField::Remarks, text);
}

bool LogFormLink::udpLabelVisible() const
{
    if (!form_)
        return false;
    const QWidget* label = form_->findChild<QWidget*>(QStringLiteral("shUDP"));
    // The label is found by object name; a missing label counts as hidden.
    return label && label->isVisible();
}

void LogFormLink::ShowVHFFrame(bool show)
{
    if (form_)
        form_->ShowVHFFrame(show);
}

void LogFormLink::setProgramClosing(bool on)
{
    if (form_)
        form_->setProgramClosing(on);
}

} // namespace qv

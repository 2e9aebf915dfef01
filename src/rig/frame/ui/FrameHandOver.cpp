/*
 * Links a rig frame to the band and mode lists of its log entry window, which are found by object
 * name. entryList gives null whenever the frame, its log entry or that entry's window is absent.
 * pick then treats an absent list as success, so the setters report true when no entry window
 * exists.
 */
#include "rig/frame/ui/FrameHandOver.h"

#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"

#include <QAction>
#include <QComboBox>

namespace qv::rig {

namespace {

QComboBox* entryList(LogMdi* frame, const char* name)
{
    if (!frame || !frame->logEntry() || !frame->logEntry()->window())
        return nullptr;
    return frame->logEntry()->window()->findChild<QComboBox*>(QString::fromLatin1(name));
}

bool pick(QComboBox* list, const QString& text)
{
    if (!list)
        return true;
    // An editable list takes any text, whether or not it holds it already.
    if (list->isEditable()) {
        list->setCurrentText(text);
        return true;
    }
    // The list holds the log's vocabulary; a value it does not know stays out,
    // and the caller tells the operator.
    const int i = list->findText(text, Qt::MatchFixedString);
    if (i < 0)
        return false;
    list->setCurrentIndex(i);
    return true;
}

} // namespace

bool FrameHandOver::autoDateDown() const
{
    // The auto-date state is read from whether toolbar button 2 is checked; no frame or no button
    // counts as not pressed.
    QAction* b = frame_ ? frame_->toolbarButton(2) : nullptr;
    return b && b->isChecked();
}

QString FrameHandOver::bandListText() const
{
    QComboBox* l = entryList(frame_, "BandList");
    return l ? l->currentText() : QString();
}

// An unknown band is silently not set.
void FrameHandOver::setBandListText(const QString& band) { pick(entryList(frame_, "BandList"), band); }

bool FrameHandOver::setModeListText(const QString& mode) { return pick(entryList(frame_, "ModeList"), mode); }

bool FrameHandOver::addModeListText(const QString& mode)
{
    QComboBox* l = entryList(frame_, "ModeList");
    // A blank mode is refused before any lookup.
    if (!l || mode.trimmed().isEmpty())
        return false;
    if (pick(l, mode))
        return true;
    // The trimmed mode is appended and selected, which widens the list's vocabulary.
    l->addItem(mode.trimmed());
    l->setCurrentIndex(l->count() - 1);
    return true;
}

QStringList FrameHandOver::modeListItems() const
{
    QStringList items;
    if (QComboBox* l = entryList(frame_, "ModeList"))
        for (int i = 0; i < l->count(); ++i)
            items << l->itemText(i);
    return items;
}

} // namespace qv::rig

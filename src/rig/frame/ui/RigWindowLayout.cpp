// The rig window's three sizes, the double-click that cycles them, and where
// the window opens.
#include "rig/frame/ui/RigWindowFrame.h"

#include "platform/PlaceBeside.h"
#include "platform/Twips.h"
#include "rig/frame/MemoryTraits.h"
#include "rig/frame/WindowPlacement.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>

namespace qv::rig {

namespace {

enum class Size { Full, Small, Medium };

Size sizeOf(int windowtype)
{
    if (windowtype == 0)
        return Size::Full;
    if (windowtype == 1)
        return Size::Small;
    return Size::Medium;
}

void setPointSize(QWidget* w, int points)
{
    QFont f = w->font();
    f.setPointSize(points);
    w->setFont(f);
}

} // namespace

void RigWindowFrame::resizewindow()
{
    // "Debug On" keeps the enlarged window as it is.
    if (chkDebug_->isChecked()) {
        Windowtype = 0;
        return;
    }
    const Size size = sizeOf(Windowtype);
    const bool full = size == Size::Full;
    mnuRigList_->setVisible(full);
    mnuRigSettings_->setVisible(full);
    mnuAntControl_->setVisible(full);
    // Only the full window has room for the settings and the model choice.
    if (!full) {
        SettingsTab_->hide();
        multiRigSettings_->hide();
    }
    // Medium is the frequency panel alone; small sets the memory buttons
    // beside a small display.
    memories_->setVisible(size != Size::Medium);
    panels_->setDirection(size == Size::Small ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom);
    for (auto* b : modeButtons_)
        b->setVisible(size != Size::Small);
    Command1_->setVisible(size != Size::Small);
    Command2_->setVisible(size != Size::Small);
    OtherVFO_->setVisible(size != Size::Small);
    intTextBAND_->setVisible(size != Size::Small);
    if (txtVFOAB_)
        txtVFOAB_->setVisible(size != Size::Small);
    setPointSize(VFO_, size == Size::Small ? 10 : 18);
    setPointSize(txtMode_, size == Size::Small ? 8 : size == Size::Medium ? 10 : 12);
    VFO_->setCursorPosition(0);
    VFO_->deselect();

    struct Twip { int w, h; };
    const Twip t = full ? Twip{6440, 3250} : size == Size::Small ? Twip{3650, 1170} : Twip{3630, 1640};
    // The designed size, or more where this font needs it; never less.
    if (layout())
        layout()->activate();
    const QSize need = sizeHint();
    resize(std::max(Twips::toPixels(t.w), need.width()), std::max(Twips::toPixels(t.h), need.height()));
    keepInSight();
}

void RigWindowFrame::keepInSight()
{
    // A window not yet on the screen is placed where it will first show.
    QScreen* s = screen();
    if (!s || (!isVisible() && testAttribute(Qt::WA_WState_Created)) || isMinimized() || isMaximized())
        return;
    QRect area = s->availableGeometry();
    // The frame's status bar stays in view below the window.
    if (QWidget* owner = parentWidget())
        if (auto* bar = owner->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly); bar && bar->isVisible()) {
            const int top = bar->mapToGlobal(QPoint(0, 0)).y();
            if (top > area.top() + area.height() / 2)
                area.setBottom(std::min(area.bottom(), top - 1));
        }
    const QRect f = outerRect(this);
    QPoint at = f.topLeft();
    if (f.bottom() > area.bottom())
        at.setY(std::max(area.top(), area.bottom() + 1 - f.height()));
    if (f.right() > area.right())
        at.setX(std::max(area.left(), area.right() + 1 - f.width()));
    if (at != f.topLeft())
        moveFrameTo(this, at);
}

void RigWindowFrame::cycleWindowSize()
{
    if (Windowtype == 0)
        Windowtype = 2;
    else if (Windowtype == 2)
        Windowtype = 1;
    else if (Windowtype == 1)
        Windowtype = 0;
    resizewindow();
}

bool RigWindowFrame::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        return w && w->window() == this && Form_KeyDown(static_cast<QKeyEvent*>(e));
    }
    if (memoryEvent(watched, e))
        return true;
    if (e->type() == QEvent::MouseButtonDblClick
        && (watched == VFO_ || watched == txtMode_ || watched == OtherVFO_)) {
        cycleWindowSize();
        return true;
    }
    // The frame around the display and its "Main" label cycle the size only
    // in the windows that handle them; "Main" never hands the click to its frame.
    if (e->type() == QEvent::MouseButtonDblClick && watched && (watched == VFOWindow_ || watched == txtVFOAB_)) {
        const RigMemoryTraits& m = memoryTraits();
        const bool cycles = watched == VFOWindow_ ? m.vfoFrameDoubleClickCycles : m.mainLabelDoubleClickCycles;
        if (cycles)
            cycleWindowSize();
        return cycles || watched == txtVFOAB_;
    }
    return QWidget::eventFilter(watched, e);
}

void RigWindowFrame::placeBesideEntry()
{
    if (!services_.entryArea)
        return;
    const QRect entry = services_.entryArea();
    QScreen* s = screen();
    if (entry.isEmpty() || !s)
        return;
    const QRect frame = outerRect(this);
    const QPoint at = placeBeside(frame, entry, s->availableGeometry());
    if (at != frame.topLeft())
        moveFrameTo(this, at);
    keepInSight();
}

void RigWindowFrame::addToModeRow(QWidget* w)
{
    if (auto* panel = qobject_cast<QBoxLayout*>(frameRig1_->layout()))
        if (panel->count() > 1)
            if (auto* row = qobject_cast<QBoxLayout*>(panel->itemAt(1)->layout()))
                row->addWidget(w);
}

} // namespace qv::rig

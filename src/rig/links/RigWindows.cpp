#include "rig/links/RigWindows.h"

#include "mainwindow/FloatingWindows.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "rig/frame/RigContext.h"
#include "rig/frame/ui/FrameHandOver.h"
#include "rig/links/flrig/FlrigWindow.h"
#include "rig/links/icom/IcomWindow.h"
#include "rig/links/kenwood/KenwoodWindow.h"
#include "rig/links/omnirig/OmniRigWindow.h"
#include "rig/links/tentec/TenTecWindow.h"
#include "rig/links/yaesu/YaesuVWindow.h"
#include "rig/links/yaesuold/YaesuOldWindow.h"
#include "platform/PlaceBeside.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QScreen>

#include <memory>
#include <optional>

namespace qv::rig {

namespace {

// The window of a family whose link is built; nullptr for the others.
RigWindowFrame* makeWindow(int index, RigContext& context, RigWindowFrame::Services s, QWidget* parent)
{
    switch (rigWindow(index).family) {
    case Family::Icom: return new IcomWindow(index, context, std::move(s), parent);
    case Family::Kenwood: return new KenwoodWindow(index, context, std::move(s), parent);
    case Family::YaesuNew: return new YaesuVWindow(index, context, std::move(s), parent);
    case Family::YaesuOld: return new YaesuOldWindow(index, context, std::move(s), parent);
    case Family::TenTec: return new TenTecWindow(index, context, std::move(s), parent);
    case Family::OmniRig: return new OmniRigWindow(index, context, std::move(s), parent);
    case Family::FLRig: return new FlrigWindow(index, context, std::move(s), parent);
    default: return nullptr;
    }
}

// The model as the rig menu shows it behind "#1: ".
QString menuModel(const RigWindowTraits& t, const QString& model)
{
    return t.family == Family::Icom ? IcomWindow::captionModel(model) : model.trimmed();
}

} // namespace

RigWindows::RigWindows(RigContext& context, LogMdi& frame)
    : context_(context), frame_(&frame), handOver_(std::make_unique<FrameHandOver>(&frame))
{
    context_.setOpener([this](int index) -> RigWindow* { return open(index, false); });
}

RigWindows::~RigWindows()
{
    context_.setOpener(nullptr);
}

RigWindowFrame* RigWindows::window(int index) const { return windows_.at(std::size_t(index)).data(); }

RigWindowFrame* RigWindows::open(int index, bool show, bool takeKeys)
{
    if (index < 0 || index >= kRigWindowCount || !frame_)
        return nullptr;
    RigWindowFrame* w = windows_[std::size_t(index)];
    if (!w) {
        if (!rigWindow(index).built)
            return nullptr;
        RigWindowFrame::Services s;
        s.entry = handOver_.get();
        s.setMenuCaption = [frame = frame_](int i, const QString& caption) {
            if (frame)
                if (QAction* a = frame->menuEntry(QString::fromLatin1(rigWindow(i).menuName)))
                    a->setText(caption);
        };
        s.entryArea = [frame = frame_]() -> QRect {
            QWidget* entry = frame && frame->logEntry() ? frame->logEntry()->window() : nullptr;
            if (!entry || !entry->isVisible())
                return {};
            return QRect(entry->mapToGlobal(QPoint(0, 0)), entry->size());
        };
        w = makeWindow(index, context_, s, frame_);
        if (!w)
            return nullptr;
        windows_[std::size_t(index)] = w;
        frame_->registerLoaded(w);
        w->Form_Load();
    }
    if (show) {
        if (!w->isVisible()) {
            // Shown for the first time, it is placed before it exists on the
            // screen: the window manager frames it there at once, with no
            // move after it to catch up with. Shown again, it is placed as it
            // shows, where it is known framed.
            const bool placeFirst = !w->testAttribute(Qt::WA_WState_Created);
            const auto place = [this, w] {
                w->placeBesideEntry();
                // Beside the entry window of a small frame, at its stored
                // height, it may stand over the frame's menu bar: it goes
                // just below it there, where the frame would otherwise put
                // it inside its own area (over the entry window, which the
                // next start moves it off again).
                if (overFrameBars(frame_, outerRect(w)))
                    moveFrameTo(w, QPoint(framePlace(w).x(), clientArea(frame_).top()));
                placeClearOfOtherRigs(w);
            };
            const QPoint storedAt = framePlace(w);
            if (placeFirst)
                place();
            const QPoint placedAt = framePlace(w);
            w->show();
            if (!placeFirst)
                place();
            // Left at its stored place, it stands there once framed: a window
            // manager that frames it late on a loaded machine may have put
            // its inside, not its frame, at that corner. Framed, it may also
            // stand over another once more.
            // Each framing counts, until a placement moves it elsewhere.
            auto stored = std::make_shared<std::optional<QPoint>>();
            if (placedAt == storedAt && framePlace(w) == storedAt)
                *stored = w->storedPlace();
            // A stored place over the frame's menu and toolbars is the frame's
            // to change (it moves such windows below them).
            placeWhenFramed(w, [this, w, stored](QWidget*) {
                if (*stored && isFramed(w) && framePlace(w) != **stored && !overFrameBars(frame_, QRect(**stored, w->frameGeometry().size())))
                    moveFrameTo(w, **stored);
                const QRect before = w->geometry();
                placeClearOfOtherRigs(w);
                if (w->geometry() != before)
                    stored->reset();
            });
        }
        w->raise();
        if (takeKeys)
            w->activateWindow();
    }
    return w;
}

void RigWindows::placeClearOfOtherRigs(RigWindowFrame* w) const
{
    // Beside the entry window stands the rig window opened first: one opened
    // after it goes beside both, not over it.
    const QRect entry = frame_ && frame_->logEntry() && frame_->logEntry()->window()
        ? screenRect(frame_->logEntry()->window())
        : QRect();
    QRect taken = entry;
    bool over = false;
    for (const QPointer<RigWindowFrame>& other : windows_) {
        if (!other || other == w || !other->isVisible() || other->isMinimized())
            continue;
        const QRect outer = outerRect(other);
        over = over || covers(w, outer);
        taken = taken.isValid() ? taken.united(outer) : outer;
    }
    if (over)
        placeBeside(w, taken);
    // No room beside them all (a wide rig window beside another and the
    // keyer on a small screen): it goes where it hides least of the other
    // windows over the frame, never their title bars where it can help it.
    QList<FramedWindow> others = windowsOver(frame_, w);
    if (coversTitleBar(w, others)) {
        // The entry window counts among what it should hide least: else the
        // place found covers it, and the next start (placing the window
        // beside it first) finds another.
        if (entry.isValid())
            others << FramedWindow{entry, 0};
        const QMargins m = windowFrameMargins(w);
        const QSize outer = w->size().grownBy(m);
        // Inside the frame's client area, or on the whole screen where the
        // window stands outside it (put beside the entry window of a small
        // frame): a place it was given there is not taken away again.
        QRect area = clientArea(frame_);
        if (area.width() < outer.width() || area.height() < outer.height() || !area.contains(outerRect(w)))
            area = w->screen() ? w->screen()->availableGeometry() : area;
        placeCoveringLeast(w, others, area);
    }
}

void RigWindows::startDeviceWindows()
{
    for (int index : startupOrder()) {
        const RigWindowTraits& t = rigWindow(index);
        if (!t.built)
            continue;
        const QString section = QString::fromLatin1(t.section);
        const QString model = GetINIValue(windowKey(t, QStringLiteral("RigType")), section);
        if (!model.isEmpty() && frame_)
            if (QAction* a = frame_->menuEntry(QString::fromLatin1(t.menuName)))
                a->setText(QString::fromLatin1(t.numberText) + menuModel(t, model));
        // Opened by the start, not by the operator: the keyboard stays in
        // the entry window.
        if (TextToBoolean(GetINIValue(windowKey(t, QStringLiteral("StartRig")), section)))
            open(index, true, false);
    }
}

} // namespace qv::rig

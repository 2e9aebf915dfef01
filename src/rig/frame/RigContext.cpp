/*
 * Keeps one program-wide record of which rig windows are loaded, open and active, plus the
 * frequency and rig text handed over for logging. Windows register through windowLoaded, while
 * activate and windowClosed keep the flags consistent across all fourteen slots.
 */
#include "rig/frame/RigContext.h"

#include "rig/frame/RigWindow.h"

namespace qv::rig {

RigContext& RigContext::instance()
{
    // A function-local static, built on the first call and shared by every caller.
    static RigContext context;
    return context;
}

bool RigContext::anyOpen() const
{
    for (bool o : open_)
        if (o)
            return true;
    return false;
}

void RigContext::windowLoaded(RigWindow* window)
{
    const auto i = std::size_t(window->windowIndex());
    windows_.at(i) = window;
    open_.at(i) = true;
}

void RigContext::activate(int index)
{
    const auto me = std::size_t(index);
    RigWindow* w = windows_.at(me);
    if (!w)
        return;
    // The chosen window is painted active and hands over its frequency before the others are
    // repainted inactive.
    active_[me] = true;
    w->paintDisplays(true);
    w->handOverFrequency();
    if (rigWindow(index).hasRigDataBox)
        RigAddDataText = w->rigDataText();
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        if (i == me)
            continue;
        // A window that is not loaded is never touched.
        if (open_[i] && windows_[i])
            windows_[i]->paintDisplays(false);
        active_[i] = false;
    }
}

void RigContext::windowClosed(int index)
{
    const auto me = std::size_t(index);
    RigLogFreq = 0;
    // RigLogFreq is always cleared, but handedOverBy is cleared only when this window made the
    // last hand-over.
    if (handedOverBy == index)
        handedOverBy = -1;
    open_.at(me) = false;
    active_[me] = false;
    windows_[me] = nullptr;
    for (std::size_t i = 0; i < open_.size(); ++i)
        if (open_[i])
            active_[i] = true;
}

RigWindow* RigContext::windowForTune(int index)
{
    if (index < 0 || index >= kRigWindowCount)
        return nullptr;
    if (RigWindow* w = windows_[std::size_t(index)])
        return w;
    // The opener is used only for a slot with no window; without an opener the result is nullptr.
    return opener_ ? opener_(index) : nullptr;
}

void RigContext::reset()
{
    open_.fill(false);
    active_.fill(false);
    windows_.fill(nullptr);
    RigFreq = 0;
    RigLogFreq = 0;
    RigAddDataText.clear();
    RigAddDataToUser = false;
    handedOverBy = -1;
}

} // namespace qv::rig

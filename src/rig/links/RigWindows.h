#pragma once

#include <QPointer>
#include <QString>

#include <array>
#include <memory>

namespace qv {
class LogMdi;
}

namespace qv::rig {

class RigContext;
class RigWindowFrame;
class FrameHandOver;

// The program's rig windows: opened from the frame's rig menu (or by a tune,
// hidden), started at program start by their start key, owned by LOGMDI.
class RigWindows {
public:
    RigWindows(RigContext& context, LogMdi& frame);
    ~RigWindows();

    // The menu pick: opens the window or brings it forward (and gives it the
    // keyboard, when takeKeys). nullptr when the window's link is not part of
    // the program.
    RigWindowFrame* open(int index, bool show = true, bool takeKeys = true);
    RigWindowFrame* window(int index) const;
    // At program start: every window whose start key is set, in start order;
    // the menu entries of all windows with a stored model get its name.
    void startDeviceWindows();

private:
    // A window just shown over another open rig window goes beside them all.
    void placeClearOfOtherRigs(RigWindowFrame* w) const;

    RigContext& context_;
    QPointer<LogMdi> frame_;
    std::unique_ptr<FrameHandOver> handOver_;
    std::array<QPointer<RigWindowFrame>, 14> windows_;
};

} // namespace qv::rig

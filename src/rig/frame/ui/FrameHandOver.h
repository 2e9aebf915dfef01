#pragma once

#include "rig/frame/HandOver.h"

#include <QPointer>

namespace qv {
class LogMdi;
}

namespace qv::rig {

// The hand-over into the running program: LOGFORM's BandList and ModeList,
// read and set as an operator's pick would, and the frame's auto-date button.
class FrameHandOver : public EntryHandOver {
public:
    explicit FrameHandOver(LogMdi* frame) : frame_(frame) {}
    bool autoDateDown() const override;
    QString bandListText() const override;
    void setBandListText(const QString& band) override;
    bool setModeListText(const QString& mode) override;
    bool addModeListText(const QString& mode) override;
    QStringList modeListItems() const override;

private:
    QPointer<LogMdi> frame_;
};

} // namespace qv::rig

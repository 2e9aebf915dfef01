// The tuning arrows of a rig window and its keys: Ctrl+Up/Down tune by the
// step, Ctrl+Left/Right scale it, F1 opens the window's help page. The keys
// reach the window before whichever of its controls has the focus.
#include "rig/frame/ui/RigWindowFrame.h"

#include "convert/SystemHelp.h"
#include "rig/frame/HandOver.h"
#include "rig/frame/MemoryTraits.h"
#include "rig/frame/Tuning.h"
#include "rig/frame/ui/UpDown.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace qv::rig {

QWidget* RigWindowFrame::buildArrows()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("TuningArrows"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    // From the largest step at the left to the smallest at the right.
    for (int updown : {4, 3, 2, 1, 5}) {
        UpDown_[updown] = new UpDown(QStringLiteral("UpDown%1").arg(updown), box);
        row->addWidget(UpDown_[updown]);
        connect(UpDown_[updown], &UpDown::upClicked, this, [this, updown] { arrowClicked(updown, true); });
        connect(UpDown_[updown], &UpDown::downClicked, this, [this, updown] { arrowClicked(updown, false); });
    }
    box->setToolTip(tr("1 MHz, 100 kHz, 10 kHz, 1 kHz, 100 Hz"));
    // The arrows keep their size whatever the info line beside them says.
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

void RigWindowFrame::arrowClicked(int updown, bool up)
{
    const RigMemoryTraits& m = memoryTraits();
    const unsigned bit = Arrow::bit(updown);
    if (m.arrowsClearInfo)
        lblInfo_->clear();
    if (!up && updown == 4 && (m.lower1MHzHidesProperties & bit))
        hideProperties();
    // Off the transverter's IF band the 100 Hz upper arrow does nothing at all.
    if (up && updown == 5 && m.ifGuard && !ifGuardPasses(m, freq_, transverterOffset_))
        return;
    if (!up && (m.stepFirstLower & bit))
        TuneStep = arrowTuneStep(updown);
    if (!up && freq_ <= 0)
        return;
    const bool pausesPolling = up && updown == 5 && m.pollAround100HzUp;
    if (pausesPolling)
        setPolling(false);
    TuneStep = arrowTuneStep(updown);
    freq_ = incrementFreq(freq_, TuneStep, up);
    setVfoText(vfoDisplayText(freq_ + transverterOffset_));
    sendTuningStep(*this, traits_, m, updown, up, txtMode_->text(), transverterOffset_);
    if (pausesPolling)
        setPolling(true);
}

void RigWindowFrame::keyStep(bool up)
{
    if (freq_ < 0)
        freq_ = 0;
    freq_ = incrementFreq(freq_, TuneStep, up);
    setVfoText(vfoDisplayText(freq_ + transverterOffset_));
    sendTuningStep(*this, traits_, memoryTraits(), 0, up, txtMode_->text(), transverterOffset_);
}

bool RigWindowFrame::Form_KeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        getHelp(QString::fromLatin1(traits_.helpTopic));
        return true;
    }
    if (!(e->modifiers() & Qt::ControlModifier) || !memoryTraits().keysTune)
        return false;
    switch (e->key()) {
    case Qt::Key_Up: keyStep(true); return true;
    case Qt::Key_Down: keyStep(false); return true;
    case Qt::Key_Left: TuneStep = widerStep(TuneStep); return true;
    case Qt::Key_Right: TuneStep = finerStep(TuneStep); return true;
    default: return false;
    }
}

void RigWindowFrame::keyPressEvent(QKeyEvent* e)
{
    if (!Form_KeyDown(e))
        QWidget::keyPressEvent(e);
}

void RigWindowFrame::watchKeys()
{
    // Key preview: every control of the window shows its keys to the window first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

} // namespace qv::rig

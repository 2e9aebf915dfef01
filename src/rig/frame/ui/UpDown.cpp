/*
 * Builds a vertical pair of auto-repeating arrow buttons, named after the widget with "_Up" and
 * "_Down", and forwards their clicks as the widget's own upClicked and downClicked signals.
 */
#include "rig/frame/ui/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace qv::rig {

UpDown::UpDown(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setObjectName(name + QStringLiteral("_Up"));
    up_->setArrowType(Qt::UpArrow);
    up_->setAutoRepeat(true);
    down_ = new QToolButton(this);
    down_->setObjectName(name + QStringLiteral("_Down"));
    down_->setArrowType(Qt::DownArrow);
    down_->setAutoRepeat(true);
    for (QToolButton* b : {up_, down_}) {
        // Neither arrow takes the keyboard focus, so a click leaves it in the control that had it;
        // a held arrow keeps emitting clicks through auto-repeat.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(18, 14);
        box->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, &UpDown::upClicked);
    connect(down_, &QToolButton::clicked, this, &UpDown::downClicked);
}

} // namespace qv::rig

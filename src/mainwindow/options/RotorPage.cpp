/*
 * Builds the Rotor tab around a RotatorBoxes state. Box clicks and clicks on the "Rotator Control"
 * label change that state. show copies the state onto the widgets and, when asked, into the
 * running RotatorChoice, toolbar button 12 and the entry window's rotator label. fill rebuilds the
 * state from the stored choice and applies it at once. apply stores only the autostart tick, the
 * program path and the internal box.
 */
#include "mainwindow/options/RotorPage.h"

#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "settings/RotatorChoice.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace qv {

RotorPage::RotorPage(LogMdi* frame, QWidget* parent)
    : OptionsPage(QStringLiteral("Rotor"), frame, parent)
{
    controlLabel_ = new QLabel(QStringLiteral("Rotator Control"), this);
    controlLabel_->setObjectName(QStringLiteral("Label40"));
    // The label is watched so that a mouse release on it reaches eventFilter.
    controlLabel_->installEventFilter(this);
    body_->addWidget(controlLabel_);
    QFormLayout* outside = groupForm(QStringLiteral("External Control Programs"));
    const char* names[5] = {"chkEnableInternalRotor", "chkRotator", "chkLPRotor", "chkPstRotator", "chkPstRotatorAZ"};
    const char* captions[5] = {"Enable Internal Control", "Enable 'ARSWIN'", "Enable LP-Rotor", "Enable PstRotator",
                               "Enable PstRotatorAZ"};
    // Boxes 1..4 go into the external group and box 0 into its own group below, with indices
    // matching RotatorBoxes.
    for (int i = 1; i < 5; ++i) {
        boxes_[i] = checkBox(names[i], QString::fromLatin1(captions[i]), outside->parentWidget());
        outside->addRow(boxes_[i]);
    }
    QFormLayout* internal = groupForm(QStringLiteral("Internal Controller"));
    boxes_[0] = checkBox(names[0], QString::fromLatin1(captions[0]), internal->parentWidget());
    internal->addRow(boxes_[0]);
    for (int i = 0; i < 5; ++i)
        connect(boxes_[i], &QCheckBox::clicked, this, [this, i](bool on) {
            state_.click(i, on);
            show(true);
        });
    auto* needs = new QLabel(QStringLiteral("Rotator function requires appropriate third party control software installed."), this);
    needs->setWordWrap(true);
    body_->addWidget(needs);
    QFormLayout* program = groupForm(QString());
    pathLabel_ = new QLabel(QStringLiteral("Control software path & file name"), this);
    pathLabel_->setObjectName(QStringLiteral("Label42"));
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("txtARSPath"));
    autostart_ = checkBox("chkARSAutostart", QStringLiteral("Autorun on startup"), this);
    program->addRow(pathLabel_);
    program->addRow(path_);
    program->addRow(autostart_);
    // show sets this box by code, which fires toggled; showing_ stops that from writing back into
    // the state.
    connect(autostart_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_)
            state_.autostart = on;
    });
    body_->addStretch();
}

void RotorPage::show(bool takeType)
{
    showing_ = true;
    for (int i = 0; i < 5; ++i)
        boxes_[i]->setChecked(state_.ticked[size_t(i)]);
    autostart_->setEnabled(state_.autostartEnabled);
    autostart_->setChecked(state_.autostart);
    pathLabel_->setEnabled(state_.pathLabelEnabled);
    path_->setEnabled(state_.pathBoxEnabled);
    showing_ = false;
    // A label click passes false, so the stored choice and the entry window's label stay as they
    // were.
    if (!takeType)
        return;
    RotatorChoice& c = rotatorChoice();
    c.RotatorType = state_.rotatorType;
    c.InternalRotatorSetting = state_.internalSetting;
    c.RotatorOn = state_.buttonShown;
    if (!frame_)
        return;
    if (QAction* button = frame_->toolbarButton(12)) {
        button->setVisible(state_.buttonShown);
        button->setProperty("Tag", state_.buttonShown ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (frame_->logEntry() && frame_->logEntry()->window())
        if (auto* label = frame_->logEntry()->window()->findChild<QWidget*>(QStringLiteral("txtRotator")))
            label->setVisible(state_.buttonShown);
}

void RotorPage::fill()
{
    const RotatorChoice& c = rotatorChoice();
    path_->setText(c.RotatorProgramPathSetting);
    // The state is reset first so ticks left from an earlier fill do not carry over.
    state_ = RotatorBoxes();
    state_.fill(c.RotatorType, c.InternalRotatorSetting, c.ArsAutoStart);
    // Filling ticks the boxes as a click would, so the choice takes effect.
    show(true);
}

bool RotorPage::apply(QStringList*)
{
    RotatorChoice& c = rotatorChoice();
    c.ArsAutoStart = autostart_->isChecked();
    c.RotatorProgramPathSetting = path_->text().trimmed();
    // The internal setting is read back from box 0 and overwrites what show stored.
    c.InternalRotatorSetting = boxes_[0]->isChecked();
    return true;
}

bool RotorPage::eventFilter(QObject* watched, QEvent* event)
{
    // A release on the label shows the new state without changing the stored choice, but still
    // shows or hides button 12; the event is consumed.
    if (watched == controlLabel_ && event->type() == QEvent::MouseButtonRelease) {
        state_.labelClick();
        show(false);
        if (frame_)
            if (QAction* button = frame_->toolbarButton(12))
                button->setVisible(state_.buttonShown);
        return true;
    }
    return OptionsPage::eventFilter(watched, event);
}

} // namespace qv

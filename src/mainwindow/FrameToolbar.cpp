// The frame's toolbar with its clock panel, and the status bar.
#include "callsign/PrefixState.h"
#include "mainwindow/FloatingWindows.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/StatusPanel.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QHBoxLayout>
#include <QStatusBar>
#include <QStyle>

namespace qv {

namespace {
struct ButtonSpec {
    const char* tooltip;   // nullptr: a gap
    bool twoState;
    QStyle::StandardPixmap picture;
};
const ButtonSpec kButtons[12] = {
    {nullptr, false, QStyle::SP_CustomBase},
    {"Auto Date/Time", true, QStyle::SP_BrowserReload},
    {nullptr, false, QStyle::SP_CustomBase},
    {"Net On/Off", true, QStyle::SP_DriveNetIcon},
    {nullptr, false, QStyle::SP_CustomBase},
    {"Delete QSO", false, QStyle::SP_TrashIcon},
    {"Print", false, QStyle::SP_FileDialogDetailedView},
    {"Print QSL Card for current QSO", false, QStyle::SP_FileDialogInfoView},
    {"Back Up log", false, QStyle::SP_DialogSaveButton},
    {"Spot to Cluster", false, QStyle::SP_ArrowUp},
    {"Map Button", false, QStyle::SP_DirHomeIcon},
    {"Move Rotator", false, QStyle::SP_BrowserReload},
};

const char* const kPanelTips[4] = {"Log File & Path", "Total and Current Record", "DXCluster Frequency", "DXCluster Spot"};
} // namespace

void LogMdi::buildToolbar()
{
    Toolbar1_ = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1_->setMovable(false);
    for (int i = 0; i < 12; ++i) {
        const ButtonSpec& spec = kButtons[i];
        QAction* a = nullptr;
        if (!spec.tooltip) {
            a = Toolbar1_->addSeparator();
        } else {
            a = Toolbar1_->addAction(style()->standardIcon(spec.picture), QString::fromLatin1(spec.tooltip));
            a->setToolTip(QString::fromLatin1(spec.tooltip));
            a->setCheckable(spec.twoState);
            const int index = i + 1;
            // A button opens a window for the keyboard; pressed again, it
            // does its work and leaves the keyboard where it is.
            connect(a, &QAction::triggered, this,
                    [this, index] { runChosen([this, index] { Toolbar1_ButtonClick(index); }, mdiArea(), false); });
        }
        a->setObjectName(QStringLiteral("Toolbar1_Button") + QString::number(i + 1));
        buttons_.push_back(a);
    }
    // Shown by the cluster, map and rotator windows while they are in use.
    for (int i : {10, 11, 12})
        buttons_[i - 1]->setVisible(false);
    // A button works once it has a command (setCommand); until then it waits, disabled.
    for (QAction* b : buttons_)
        if (!b->isSeparator())
            b->setEnabled(false);
    setCommand(QStringLiteral("Toolbar1_Button2"), [this] {
        // The pressed state is the auto-date switch; the entry window's lamp shows it.
        userConfig().options.AutoDate = buttons_[1]->isChecked();
        if (entry_) {
            entry_->setAutoDateLamp(buttons_[1]->isChecked());
            entry_->focusCallsign();
        }
    });
    setCommand(QStringLiteral("Toolbar1_Button6"), [this] { deleteOrNewQso(); });
    // The pressed state is the net operation, read where it matters.
    setCommand(QStringLiteral("Toolbar1_Button4"), [] {});
    if (services_.backupLogFiles)
        setCommand(QStringLiteral("Toolbar1_Button9"), [this] { services_.backupLogFiles(false, QString()); });

    // The clock panel.
    auto* picture = new QWidget(Toolbar1_);
    picture->setObjectName(QStringLiteral("Picture1"));
    auto* row = new QHBoxLayout(picture);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(10);
    auto make = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, picture);
        l->setObjectName(QString::fromLatin1(name));
        row->addWidget(l);
        return l;
    };
    dateLabel_ = make("DateLabel", QString());
    localTime_ = make("localtime", QString());
    localTime_->setVisible(false);
    label1_ = make("Label1", QStringLiteral("UTC"));
    utcTime_ = make("UTCTime", QString());
    utcDate_ = make("UTCDate", QString());
    QFont bold = utcTime_->font();
    bold.setBold(true);
    utcTime_->setFont(bold);
    Toolbar1_->addWidget(picture);
}

QAction* LogMdi::toolbarButton(int index) const
{
    return index >= 1 && index <= int(buttons_.size()) ? buttons_[index - 1] : nullptr;
}

void LogMdi::Toolbar1_ButtonClick(int index)
{
    const auto it = commands_.constFind(QStringLiteral("Toolbar1_Button") + QString::number(index));
    if (it != commands_.constEnd() && *it)
        (*it)();
}

void LogMdi::deleteOrNewQso()
{
    if (!entry_)
        return;
    ErrorTrap trap(QStringLiteral("LOGMDI_toolbarXclick_"));
    trap.run([&] {
        // A stored QSO chosen on the log page goes, after the question; a QSO
        // being typed is dropped without one.
        if (entry_->currentRow() >= 0 && !entry_->addNewPending()) {
            const auto answer = Prompter::instance().message(
                QStringLiteral("YOU are about to delete QSO --") + entry_->callsignText() + QStringLiteral("--"),
                QString(), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question);
            if (answer != QMessageBox::Ok)
                return;
            entry_->deleteCurrentQso();
        } else {
            entry_->startNewQso();
        }
        entry_->focusCallsign();
    });
}

void LogMdi::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    // The panels fill the bar; a message written to the status line takes
    // their place while it is shown (the panels are the bar's normal widgets,
    // which a message covers), so it is always read whole.
    for (int i = 0; i < 4; ++i) {
        auto* panel = new StatusPanel(QString::fromLatin1(kPanelTips[i]), bar);
        panel->setObjectName(QStringLiteral("StatusBarPanel") + QString::number(i + 1));
        panel->setMinimumWidth(Twips::toPixels(i < 2 ? 2500 : 1500));
        bar->addWidget(panel, i == 0 ? 2 : 1);
        panels_.push_back(panel);
    }
}

void LogMdi::setStatusPanel(int panel, const QString& text)
{
    if (panel >= 1 && panel <= int(panels_.size()))
        static_cast<StatusPanel*>(panels_[panel - 1])->setPanelText(text);
}

QString LogMdi::statusPanel(int panel) const
{
    return panel >= 1 && panel <= int(panels_.size()) ? panels_[panel - 1]->text() : QString();
}

void LogMdi::Timer1_Timer()
{
    // UTCOffsetMinutes is the configuration's; the clock works on it and hands it back.
    OperatorIdentity& id = userConfig().identity;
    clock_.setUserUTCOffsetSetting(id.UserUTCOffsetSetting);
    clock_.setUTCOffsetMinutes(qRound(id.UTCOffsetMinutes));
    // The look-ups say whether the other station's local time is known, and its offset.
    const CountryDisplay& dx = prefixState().display;
    localTime_->setVisible(dx.localtimeVisible);
    clock_.setDXTimeOffset(qRound(dx.DXTimeOffset));
    clock_.setLocalTimeVisible(localTime_->isVisible());
    const UtcClock::Labels labels = clock_.tick();
    dateLabel_->setText(labels.DateLabel);
    utcDate_->setText(labels.UTCDate);
    if (utcTime_->text() != labels.UTCTime) {
        utcTime_->setText(labels.UTCTime);
        clock_.utcTimeChanged(labels.UTCTime);
    }
    if (localTime_->isVisible())
        localTime_->setText(labels.localtime);
    id.UTCOffsetMinutes = clock_.UTCOffsetMinutes();
}

void LogMdi::showDXLocalTime(int dxTimeOffsetMinutes)
{
    CountryDisplay& dx = prefixState().display;
    dx.DXTimeOffset = dxTimeOffsetMinutes;
    dx.setLocaltimeVisible(true);
    Timer1_Timer();
}

} // namespace qv

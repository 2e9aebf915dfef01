/*
 * Builds two option panels that edit the intake settings held by a LoggingInterfaces object and
 * show its state back. Each panel fills its widgets in refresh(). That runs once at construction
 * and again on every changed signal from the links object. Widget values go back in store(), which
 * the widgets' edit and click signals call. syncing_ makes store() return without writing while
 * refresh() is filling the widgets. InterfaceFrame shows the socket rows, the folder row or
 * neither, by the use given to showFor(), and can reveal three more ports. N1mmOptionsFrame edits
 * one port and a mode, and applies the mode again when the port changes.
 */
#include "station/ui/LoggingFrames.h"

#include "mainwindow/FloatingWindows.h"
#include "mainwindow/MenuSwitches.h"
#include "platform/Named.h"
#include "station/LoggingInterfaces.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {
// The "X" that closes a frame: its window in the frame's workspace, or the
// frame itself when it stands alone.
QPushButton* closeButton(QWidget* frame, const QString& name)
{
    auto* close = named(new QPushButton(QStringLiteral("X")), name);
    // The frame is the connection's context, so the handler goes away with the frame. Hiding a
    // frame that sits in a subwindow would leave the empty subwindow on screen, so that window is
    // closed instead.
    QObject::connect(close, &QPushButton::clicked, frame, [frame] {
        if (frame->parentWidget() && frame->parentWidget()->inherits("QMdiSubWindow"))
            frame->parentWidget()->close();
        else
            frame->hide();
    });
    return close;
}
} // namespace

InterfaceFrame::InterfaceFrame(LoggingInterfaces& links, QWidget* parent) : QWidget(parent), links_(links)
{
    setObjectName(QStringLiteral("MixWFrame"));
    auto* top = new QVBoxLayout(this);
    udpRows_ = new QWidget(this);
    auto* udp = new QVBoxLayout(udpRows_);
    udp->setContentsMargins(0, 0, 0, 0);
    udp->addWidget(named(new QLabel(QStringLiteral("WSJT-X, JTDX, MSHV")), QStringLiteral("lblWSJTX")));
    auto* row0 = new QHBoxLayout;
    row0->addWidget(new QLabel(QStringLiteral("Address:")));
    address_ = named(new QLineEdit, QStringLiteral("txtUDPAddress"));
    row0->addWidget(address_);
    udp->addLayout(row0);
    moreRows_ = new QWidget(udpRows_);
    auto* more = new QVBoxLayout(moreRows_);
    more->setContentsMargins(0, 0, 0, 0);
    // Row 0 goes under the address and rows 1 to 3 go into moreRows_, which starts hidden. The
    // labels therefore read "UDP Port:", then "Port 1:" to "Port 3:".
    for (int i = 0; i < 4; ++i) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(i == 0 ? QStringLiteral("UDP Port:") : QStringLiteral("Port %1:").arg(i)));
        ports_[size_t(i)] = named(new QLineEdit, QStringLiteral("txtUDPPort_%1").arg(i));
        row->addWidget(ports_[size_t(i)]);
        enable_[size_t(i)] = named(new QCheckBox(QStringLiteral("Enable")), QStringLiteral("chkMultiUDPEnable_%1").arg(i));
        row->addWidget(enable_[size_t(i)]);
        (i == 0 ? udp : more)->addLayout(row);
        connect(ports_[size_t(i)], &QLineEdit::editingFinished, this, &InterfaceFrame::store);
        // store() runs first, so the links object acts on the port text as now typed. The enable
        // state is handed on here because store() never writes multiUdpEnable.
        connect(enable_[size_t(i)], &QCheckBox::clicked, this, [this, i](bool on) {
            store();
            links_.chkMultiUDPEnableClick(i, on);
        });
    }
    udp->addWidget(moreRows_);
    moreRows_->hide();
    status_ = named(new QLabel, QStringLiteral("UDPStatus"));
    status_->setWordWrap(true);
    udp->addWidget(status_);
    multi_ = named(new QPushButton(QStringLiteral("Multiple UDP")), QStringLiteral("cmdMultiUDP"));
    udp->addWidget(multi_);
    connect(multi_, &QPushButton::clicked, this, &InterfaceFrame::toggleMorePorts);
    top->addWidget(udpRows_);

    // The folder the file watch follows: FLDigi's or JTAlert's, by the watch chosen.
    watchRow_ = new QWidget(this);
    auto* watch = new QHBoxLayout(watchRow_);
    watch->setContentsMargins(0, 0, 0, 0);
    watch->addWidget(new QLabel(QStringLiteral("Folder:")));
    watchFolder_ = named(new QLineEdit, QStringLiteral("txtWatchFolder"));
    watchFolder_->setPlaceholderText(QStringLiteral("the program's usual folder"));
    watch->addWidget(watchFolder_);
    top->addWidget(watchRow_);
    watchRow_->hide();
    connect(watchFolder_, &QLineEdit::editingFinished, this, &InterfaceFrame::store);

    fullFrequency_ = named(new QCheckBox(QStringLiteral("Add Band Only")), QStringLiteral("chkFullFrequency"));
    addRemarks_ = named(new QCheckBox(QStringLiteral("Add Info to 'Remarks'")), QStringLiteral("chkAddRemarks"));
    addUser_ = named(new QCheckBox(QStringLiteral("Add Info to 'User'")), QStringLiteral("chkAddUser"));
    // These are connected before the exclusivity handlers below. Qt calls slots in connection
    // order, so the clicked box is stored before the other box is unticked.
    for (QCheckBox* c : {fullFrequency_, addRemarks_, addUser_}) {
        top->addWidget(c);
        connect(c, &QCheckBox::clicked, this, &InterfaceFrame::store);
    }
    // At most one of the two "Add Info" boxes is ticked.
    connect(addRemarks_, &QCheckBox::clicked, this, [this](bool on) { if (on) addUser_->setChecked(false), store(); });
    connect(addUser_, &QCheckBox::clicked, this, [this](bool on) { if (on) addRemarks_->setChecked(false), store(); });
    shUDP_ = named(new QLabel(QStringLiteral("Logging interface on")), QStringLiteral("shUDP"));
    top->addWidget(shUDP_);
    top->addWidget(closeButton(this, QStringLiteral("Command19")));
    // The links object's changes keep the widgets current, and the call below fills them from the
    // stored settings at once.
    connect(&links_, &LoggingInterfaces::changed, this, &InterfaceFrame::refresh);
    refresh();
}

void InterfaceFrame::showFor(Use use)
{
    // The array is indexed by Use in declaration order. The null entry for FileWatch picks one of
    // two captions by the jtAlertFileWatch switch.
    static const char* const captions[] = {"UDP Interface", "MixW DDE Interface", "Hamscope DDE Interface", nullptr};
    const QString caption = captions[int(use)] ? QString::fromLatin1(captions[int(use)])
                            : MenuSwitches::shared().jtAlertFileWatch() ? QStringLiteral("JT-Alert Interface")
                                                                        : QStringLiteral("FLDigi Interface");
    // Only Udp shows the socket rows and only FileWatch shows the folder row. The other two uses
    // show neither row, only the option boxes.
    udpRows_->setVisible(use == Use::Udp);
    watchRow_->setVisible(use == Use::FileWatch);
    // The caption is the intakes' own: later switches and datagrams change it.
    links_.setMixwFrameCaption(caption);
    // Takes up the caption just stored as the window title, and the folder that matches the
    // current switch.
    refresh();
}

void InterfaceFrame::toggleMorePorts()
{
    // sub is null when the frame stands alone. The sizing steps are then skipped, and only the
    // rows are shown or hidden.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (moreRows_->isHidden()) {
        moreRows_->show();
        // A child of the frame's area keeps its size when its contents grow:
        // it grows to show the further ports, inside the area.
        const QSize before = sub ? sub->size() : QSize();
        growChildInsideArea(this);
        // Both sizes are kept only when the window really grew, for example from 300×200 to
        // 300×320. Otherwise sizeWithMore_ stays invalid and hiding the rows will not resize.
        if (sub && sub->size() != before) {
            sizeBeforeMore_ = before;
            sizeWithMore_ = sub->size();
        }
        return;
    }
    moreRows_->hide();
    // Back to the size it had before they showed, unless the operator has
    // sized it since.
    if (sub && sizeWithMore_.isValid() && sub->size() == sizeWithMore_ && !sub->isMaximized())
        sub->resize(sizeBeforeMore_);
    // Both sizes are cleared either way, so the next show records a fresh pair.
    sizeBeforeMore_ = sizeWithMore_ = QSize();
}

void InterfaceFrame::refresh()
{
    syncing_ = true;
    const IntakeSettings& s = links_.settings();
    setWindowTitle(links_.mixwFrameCaption());
    address_->setText(links_.udpAddressShown());
    for (int i = 0; i < 4; ++i) {
        // A box with the keyboard focus keeps what is being typed. Every other box takes the
        // stored value.
        if (!ports_[size_t(i)]->hasFocus())
            ports_[size_t(i)]->setText(s.udpPort[size_t(i)]);
        enable_[size_t(i)]->setChecked(s.multiUdpEnable[size_t(i)]);
    }
    status_->setText(links_.UDPStatus());
    shUDP_->setVisible(links_.shUDP());
    fullFrequency_->setChecked(s.options.addBandOnly);
    addRemarks_->setChecked(s.options.addInfoToRemarks);
    addUser_->setChecked(s.options.addInfoToUser);
    if (!watchFolder_->hasFocus())
        watchFolder_->setText(MenuSwitches::shared().jtAlertFileWatch() ? s.jtalertFolder : s.fldigiFolder);
    syncing_ = false;
}

void InterfaceFrame::store()
{
    if (syncing_)
        return;
    IntakeSettings& s = links_.settings();
    for (int i = 0; i < 4; ++i)
        s.udpPort[size_t(i)] = ports_[size_t(i)]->text().trimmed();
    s.options.addBandOnly = fullFrequency_->isChecked();
    s.options.addInfoToRemarks = addRemarks_->isChecked();
    s.options.addInfoToUser = addUser_->isChecked();
    // Only the file-watch use shows this row, so the other uses never overwrite either folder. The
    // text goes to whichever folder the switch selects at this moment.
    if (!watchRow_->isHidden())
        (MenuSwitches::shared().jtAlertFileWatch() ? s.jtalertFolder : s.fldigiFolder) = watchFolder_->text().trimmed();
}

N1mmOptionsFrame::N1mmOptionsFrame(LoggingInterfaces& links, QWidget* parent) : QWidget(parent), links_(links)
{
    setObjectName(QStringLiteral("frmUDPN1MMOptions"));
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    port_ = named(new QLineEdit, QStringLiteral("txtUDPN1MMPort"));
    address_ = named(new QLineEdit, QStringLiteral("txtUDPN1MMAddress"));
    // The address is only shown, taken from n1mmAddressShown() in refresh(). store() never writes
    // it.
    address_->setReadOnly(true);
    form->addRow(QStringLiteral("Port:"), port_);
    form->addRow(QStringLiteral("Address:"), address_);
    top->addLayout(form);
    mode_[0] = named(new QRadioButton(QStringLiteral("N1MM")), QStringLiteral("optUDPN1MM_0"));
    mode_[1] = named(new QRadioButton(QStringLiteral("ADIF UDP")), QStringLiteral("optUDPN1MM_1"));
    // Both buttons share this widget as parent, so Qt keeps them mutually exclusive. A click
    // stores the boxes, then hands the mode (true for the first button) to chooseN1mmMode. store()
    // never writes n1mmMode itself.
    for (int i = 0; i < 2; ++i) {
        top->addWidget(mode_[size_t(i)]);
        connect(mode_[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            store();
            links_.chooseN1mmMode(i == 0);
        });
    }
    fullFrequency_ = named(new QCheckBox(QStringLiteral("Add Band Only")), QStringLiteral("chkFullFrequencyN1MM"));
    addRemarks_ = named(new QCheckBox(QStringLiteral("Comment to 'Remarks'")), QStringLiteral("chkAddRemarksN1MM"));
    addContest_ = named(new QCheckBox(QStringLiteral("Contest Name to' User'")), QStringLiteral("chkAddContestN1MM"));
    addExchange_ = named(new QCheckBox(QStringLiteral("Include serial nr exch.")), QStringLiteral("chkAddContestExchangeN1MM"));
    for (QCheckBox* c : {fullFrequency_, addRemarks_, addContest_, addExchange_}) {
        top->addWidget(c);
        connect(c, &QCheckBox::clicked, this, &N1mmOptionsFrame::store);
    }
    // A new port takes effect as the box is left, in the mode chosen here:
    // the operator need not switch the socket through the menu, whose
    // "Enable" is the N1MM mode itself.
    connect(port_, &QLineEdit::editingFinished, this, [this] {
        // Leaving the box fires editingFinished. While refresh() is filling the widgets, this
        // returns before anything is written or reapplied.
        if (syncing_)
            return;
        const QString before = links_.settings().n1mmPort;
        store();
        // Only a real change applies the current mode again, for example 2333 becoming 2334.
        // Leaving the box with the same port leaves the socket alone.
        if (links_.settings().n1mmPort != before)
            links_.chooseN1mmMode(links_.settings().n1mmMode);
    });
    label18_ = named(new QLabel, QStringLiteral("Label18"));
    // A failed bind names its port and reason here, in lines, not in the title.
    label18_->setWordWrap(true);
    top->addWidget(label18_);
    top->addWidget(closeButton(this, QStringLiteral("Command26")));
    connect(&links_, &LoggingInterfaces::changed, this, &N1mmOptionsFrame::refresh);
    refresh();
}

void N1mmOptionsFrame::refresh()
{
    syncing_ = true;
    const IntakeSettings& s = links_.settings();
    setWindowTitle(links_.n1mmFrameCaption());
    if (!port_->hasFocus())
        port_->setText(s.n1mmPort);
    address_->setText(links_.n1mmAddressShown());
    // A true n1mmMode ticks the first button. Both buttons are set explicitly, so one always shows
    // the stored mode.
    mode_[0]->setChecked(s.n1mmMode);
    mode_[1]->setChecked(!s.n1mmMode);
    fullFrequency_->setChecked(s.options.n1mmBandOnly);
    addRemarks_->setChecked(s.options.n1mmCommentToRemarks);
    addContest_->setChecked(s.options.n1mmContestToUser);
    addExchange_->setChecked(s.options.n1mmAddExchange);
    label18_->setText(links_.label18());
    syncing_ = false;
}

void N1mmOptionsFrame::store()
{
    if (syncing_)
        return;
    IntakeSettings& s = links_.settings();
    s.n1mmPort = port_->text().trimmed();
    s.options.n1mmBandOnly = fullFrequency_->isChecked();
    s.options.n1mmCommentToRemarks = addRemarks_->isChecked();
    s.options.n1mmContestToUser = addContest_->isChecked();
    s.options.n1mmAddExchange = addExchange_->isChecked();
}

} // namespace qv

/*
 * Builds the robot's two frames on the entry form, sends every box and button click to the
 * LogCheckRobot it owns, and copies the robot's state back into the widgets on each changed()
 * signal. The robot gets no award calls of its own, and its search-page service reads the
 * program's robotServices() at each call. The saved boxes are read at construction and through a
 * user-settings hook, which the destructor removes. place() puts both frames at one spot below the
 * country labels, clear of other visible children, and grows the window when no spot is free. An
 * event filter places them again after a resize leaves the panel outside the form.
 */
#include "entry/robot/RobotPanel.h"

#include "entry/EntryCore.h"
#include "entry/robot/LogCheckRobot.h"
#include "platform/Twips.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace qv {

namespace {

// The settings section that holds the saved boxes' keys.
const QString kSection = QStringLiteral("LCROPTIONS");

struct BoxDesign {
    const char* name;
    const char* caption;
    const char* tip;
};

// First-frame boxes in grid order: box i goes to row i/3, column i%3, so chkWAE (index 6) lands at
// row 2, column 0.
const BoxDesign kPage1[] = {
    {"chkDXCC", "CheckDXCC", nullptr},
    {"chkVHF", "Check Grid Locators", nullptr},
    {"chkIOTA", "Check IOTA", nullptr},
    {"chkWAZ", "Check WAZ", nullptr},
    {"chkWAS", "Check WAS", nullptr},
    {"chkWAB", "Check WAB", nullptr},
    {"chkWAE", "Check WAE", nullptr},
    {"chkSkip", "Skip", "enable if no warning required for log errors"},
    {"chkAutoRobot", "Auto", "Update databases without prompt"},
    {"chkPrefixError", "Log Errors", "Enable for LCR error logging"},
    {"chkLCRLogAll", "Log All", "Logs all DXCC, IOTA and grid locator updates"},
};

const BoxDesign kPage2[] = {
    {"chkUSCH", "Check USCH", nullptr},
    {"chkManagers", "Check QSL Managers", nullptr},
    {"chkAutoAddOutgoingQSL", "Flag QSL for any NEW",
     "Only use this option if you require an outgoing QSL flag automatically added for new entities"},
    {"chkUser", "Check User", nullptr},
    {"chkIOCA", "Check IOCA", nullptr},
    {"chkAutoAddQSL", "Check QSL Card", nullptr},
    {"chkAutoaddDXCC", "Add DXCC to User", nullptr},
    {"chkUSI", "Check USI", nullptr},
    {"chkIOSA", "Check IOSA", nullptr},
    {"chkIIA", "Check IIA", nullptr},
};

// Tooltip for a box the robot reports disabled while its state entry reads enabled. A missing
// entry reads enabled too.
const QString kNotBuilt = QStringLiteral("Not available: this register's update is not part of the program yet");

QLabel* title(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

RobotPanel::RobotPanel(QWidget* form, EntryCore& core) : QObject(form), form_(form), core_(core)
{
    // of() finds the panel among the form's direct children by this name.
    setObjectName(QStringLiteral("LogCheckRobotPanel"));
    LogCheckRobot::Services services;
    // Reads robotServices() at each call, so services filled after this panel exists are still
    // used. It gives an empty list while they are unset.
    services.searchPageQsoNumbers = [] {
        const LogCheckRobot::Services& program = robotServices();
        return program.searchPageQsoNumbers ? program.searchPageQsoNumbers() : QList<double>();
    };
    // With no calls given, the robot uses robotAwardCalls() at each check.
    robot_ = std::make_unique<LogCheckRobot>(core_, nullptr, std::move(services));
    build();
    // Set after build() so that led_ exists. lamp() ignores colours while the LED is hidden.
    robot_->state().lamp = [this](const QColor& c) { lamp(c); };
    connect(robot_.get(), &LogCheckRobot::changed, this, &RobotPanel::refresh);
    readSettings();
    // The hook's callbacks capture this, so the destructor removes the hook by hookId_ before the
    // panel goes away.
    hookId_ = addUserSettingsHook({[this] { readSettings(); }, {}, [this] { writeSettings(); }});
    form_->installEventFilter(this);
    // The first sync of the widgets from the state just read.
    refresh();
}

RobotPanel::~RobotPanel()
{
    removeUserSettingsHook(hookId_);
}

RobotPanel* RobotPanel::of(QWidget* form)
{
    return form ? form->findChild<RobotPanel*>(QStringLiteral("LogCheckRobotPanel"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

// Without focus or auto-default, the buttons leave the entry form's focus and default button
// alone. refresh() looks each button up in buttons_ by objectName, so these names must match the
// ones it uses.
QPushButton* RobotPanel::button(QWidget* parent, const char* name, const QString& caption,
                                void (LogCheckRobot::*click)())
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, click] { (robot_.get()->*click)(); });
    buttons_.insert(b->objectName(), b);
    return b;
}

void RobotPanel::build()
{
    const auto makeBoxes = [this](QWidget* frame, QGridLayout* grid, const BoxDesign* begin, const BoxDesign* end) {
        int i = 0;
        for (const BoxDesign* d = begin; d != end; ++d, ++i) {
            auto* box = new QCheckBox(QString::fromLatin1(d->caption), frame);
            const QString name = QString::fromLatin1(d->name);
            box->setObjectName(name);
            box->setFocusPolicy(Qt::NoFocus);
            if (d->tip)
                box->setToolTip(QString::fromLatin1(d->tip));
            // clicked fires only on user clicks; the robot ignores a click on a disabled box, and
            // the next refresh puts the widget back in line with the state.
            connect(box, &QCheckBox::clicked, this, [this, name](bool on) { robot_->setChecked(name, on); });
            boxes_.insert(name, box);
            // Three to a row: the panel stays low enough to open below the
            // search panels of a laptop-sized entry window.
            grid->addWidget(box, i / 3, i % 3, Qt::AlignLeft);
        }
    };

    frame1_ = new QFrame(form_);
    frame1_->setObjectName(QStringLiteral("LCRFrame"));
    frame1_->setFrameShape(QFrame::Box);
    frame1_->setAutoFillBackground(true);
    auto* v1 = new QVBoxLayout(frame1_);
    v1->setContentsMargins(6, 4, 6, 4);
    v1->setSpacing(3);
    auto* head1 = new QHBoxLayout;
    head1->addWidget(title(QStringLiteral("Label1"), QStringLiteral("LOG CHECK ROBOT"), frame1_));
    head1->addStretch(1);
    led_ = new QLabel(frame1_);
    led_->setObjectName(QStringLiteral("AutoLED"));
    led_->setFixedSize(14, 14);
    // Keeps its room while hidden too: the rows below never move with it.
    QSizePolicy ledPolicy = led_->sizePolicy();
    ledPolicy.setRetainSizeWhenHidden(true);
    led_->setSizePolicy(ledPolicy);
    led_->hide();
    head1->addWidget(led_);
    v1->addLayout(head1);
    auto* grid1 = new QGridLayout;
    grid1->setVerticalSpacing(1);
    makeBoxes(frame1_, grid1, std::begin(kPage1), std::end(kPage1));
    v1->addLayout(grid1);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(button(frame1_, "Command5", QStringLiteral("START"), &LogCheckRobot::startClicked));
    QPushButton* direction = button(frame1_, "cmdDirection", QStringLiteral(">"), &LogCheckRobot::toggleDirection);
    direction->setToolTip(QStringLiteral("Reverse action"));
    row1->addWidget(direction);
    row1->addWidget(button(frame1_, "Command10", QStringLiteral("MORE"), &LogCheckRobot::more));
    row1->addWidget(button(frame1_, "Command6", QStringLiteral("CLOSE"), &LogCheckRobot::close));
    QPushButton* log = button(frame1_, "Command29", QStringLiteral("Log"), &LogCheckRobot::logClicked);
    QPushButton* errors = button(frame1_, "txtErrors", QStringLiteral("Errors"), &LogCheckRobot::errorsClicked);
    for (QPushButton* b : {log, errors}) {
        b->setToolTip(QStringLiteral("Error log"));
        // They keep their room while hidden, so the buttons beside them stay
        // under the pointer when they appear.
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        b->setSizePolicy(policy);
        b->hide();
        row1->addWidget(b);
    }
    v1->addLayout(row1);
    frame1_->hide();

    frame2_ = new QFrame(form_);
    frame2_->setObjectName(QStringLiteral("LCRFrame2"));
    frame2_->setFrameShape(QFrame::Box);
    frame2_->setAutoFillBackground(true);
    auto* v2 = new QVBoxLayout(frame2_);
    v2->setContentsMargins(6, 4, 6, 4);
    v2->setSpacing(3);
    v2->addWidget(title(QStringLiteral("Label9"), QStringLiteral("LOG CHECK MORE"), frame2_));
    auto* grid2 = new QGridLayout;
    grid2->setVerticalSpacing(1);
    makeBoxes(frame2_, grid2, std::begin(kPage2), std::end(kPage2));
    v2->addLayout(grid2);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(button(frame2_, "Command28", LogCheckRobot::kSearchPageCaption, &LogCheckRobot::searchPageClicked));
    row2->addWidget(button(frame2_, "Command11", QStringLiteral("BACK"), &LogCheckRobot::back));
    v2->addLayout(row2);
    frame2_->hide();

    // Single-shot: each flash lasts 300 ms. After the first flash the LED rests white rather than
    // the initial light gray.
    blink_ = new QTimer(this);
    blink_->setObjectName(QStringLiteral("BlinkTimer"));
    blink_->setInterval(300);
    blink_->setSingleShot(true);
    connect(blink_, &QTimer::timeout, this, [this] { led_->setStyleSheet(QStringLiteral("background: white; border: 1px solid gray; border-radius: 7px;")); });
    led_->setStyleSheet(QStringLiteral("background: lightgray; border: 1px solid gray; border-radius: 7px;"));
}

void RobotPanel::lamp(const QColor& colour)
{
    // No flash while the LED is hidden.
    if (!led_->isVisible())
        return;
    led_->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray; border-radius: 7px;").arg(colour.name()));
    // Paints at once instead of queueing a paint, so the flash shows even while a walk keeps the
    // event loop busy.
    led_->repaint();
    blink_->start();
}

void RobotPanel::open()
{
    robot_->open();
    place();
    frame1_->raise();
}

void RobotPanel::refresh()
{
    // A refresh started while one runs returns at once.
    if (refreshing_)
        return;
    refreshing_ = true;
    LogCheckRobot& r = *robot_;
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) {
        QCheckBox* box = it.value();
        // The sync's setChecked must not reach the robot as a box change.
        const QSignalBlocker block(box);
        box->setChecked(r.isChecked(it.key()));
        const bool enabled = r.isEnabled(it.key());
        box->setEnabled(enabled);
        // Boxes that have a tip of their own keep it.
        if (!enabled && r.state().checkBoxes.value(it.key()).enabled && box->toolTip().isEmpty())
            box->setToolTip(kNotBuilt);
        else if (enabled && box->toolTip() == kNotBuilt)
            box->setToolTip(QString());
    }
    const auto b = [this](const char* name) { return buttons_.value(QString::fromLatin1(name)); };
    b("Command5")->setText(r.command5Caption());
    b("Command5")->setEnabled(r.startEnabled());
    b("Command28")->setText(r.command28Caption());
    b("Command28")->setEnabled(r.searchPageEnabled());
    b("cmdDirection")->setText(r.directionCaption());
    b("Command6")->setEnabled(r.closeEnabled());
    b("Command10")->setEnabled(r.moreEnabled());
    b("Command29")->setVisible(r.logVisible());
    b("txtErrors")->setVisible(r.errorsVisible());
    led_->setVisible(r.ledVisible());
    // END stays disabled unless the robot allows it and the entry form accepts input.
    if (QWidget* end = form_->findChild<QWidget*>(QStringLiteral("ENDButton")))
        end->setEnabled(r.endEnabled() && core_.inputEnabled());
    const bool show1 = r.state().page1Visible;
    const bool show2 = r.state().page2Visible;
    // The frames are placed only when the panel appears from hidden, so an open panel is not moved
    // on every refresh.
    const bool wasHidden = frame1_->isHidden() && frame2_->isHidden();
    frame1_->setVisible(show1);
    frame2_->setVisible(show2);
    if ((show1 || show2) && wasHidden)
        place();
    if (show2)
        frame2_->raise();
    refreshing_ = false;
}

void RobotPanel::place()
{
    // Activates the layout so the sibling geometries measured below are current.
    if (form_->layout())
        form_->layout()->activate();
    frame1_->adjustSize();
    frame2_->adjustSize();
    // Both frames take the larger width and the larger height, so switching pages shows the same
    // box at the same spot.
    const QSize size(qMax(frame1_->width(), frame2_->width()), qMax(frame1_->height(), frame2_->height()));
    frame1_->resize(size);
    frame2_->resize(size);
    // Below the country and distance labels, clear of every other control of
    // the window and of the panels open there.
    int below = 0;
    // Every visible child that is not a window blocks its rectangle. The panel's top starts 4 px
    // below the lowest country, VHF or V label.
    QList<QRect> taken;
    for (QObject* o : form_->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == frame1_ || w == frame2_ || w->isWindow() || !w->isVisible())
            continue;
        taken << w->geometry();
        const QString n = w->objectName();
        if (n.startsWith(QLatin1String("Countrylabel_")) || n.startsWith(QLatin1String("VHFLabel_"))
            || n.startsWith(QLatin1String("VLabel_")))
            below = qMax(below, w->geometry().bottom() + 4);
    }
    const auto fits = [&](const QRect& r) {
        return form_->rect().contains(r)
            && std::none_of(taken.cbegin(), taken.cend(), [&](const QRect& t) { return t.intersects(r); });
    };
    // Candidate left edges: 2460 twips converted to pixels, 4 px, and 5 px right of each blocked
    // rectangle, tried in that order.
    QList<int> columns{Twips::toPixels(2460), 4};
    for (const QRect& t : std::as_const(taken))
        columns << t.right() + 5;
    std::optional<QPoint> spot;
    // Rows are scanned from below in 4 px steps, and each row takes the first candidate that fits.
    // For example, with below 200, a panel 120 high and a form 600 high, rows 200, 204 and so on
    // up to 480 are tried.
    for (int y = below; !spot && y + size.height() <= form_->height(); y += 4)
        for (int x : std::as_const(columns))
            if (fits(QRect(QPoint(x, y), size))) {
                spot = QPoint(x, y);
                break;
            }
    // When no spot fits, the panel goes 4 px under the lowest blocked rectangle. For example, with
    // a bottom of 500, a panel height of 120 and a form height of 560, the deficit is
    // 500+120+4-560 = 64, so the form and its parent grow by 64.
    if (!spot) {
        // No free room: the window grows downwards to make some.
        int bottom = below;
        for (const QRect& t : std::as_const(taken))
            bottom = qMax(bottom, t.bottom() + 4);
        const int deficit = bottom + size.height() + 4 - form_->height();
        if (deficit > 0) {
            if (QWidget* sub = form_->parentWidget())
                sub->resize(sub->width(), sub->height() + deficit);
            form_->resize(form_->width(), form_->height() + deficit);
        }
        spot = QPoint(4, bottom);
    }
    frame1_->move(*spot);
    frame2_->move(*spot);
}

bool RobotPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Reacts only while a frame shows and frame1 is no longer inside the form. place() is deferred
    // to the event queue so it runs after the resize is done. The event is never consumed.
    if (watched == form_ && event->type() == QEvent::Resize && (frame1_->isVisible() || frame2_->isVisible())
        && !form_->rect().contains(frame1_->geometry()))
        QTimer::singleShot(0, this, [this] { place(); });
    return QObject::eventFilter(watched, event);
}

void RobotPanel::readSettings()
{
    RobotState& s = robot_->state();
    for (const LogCheckRobot::SavedBox& b : LogCheckRobot::savedBoxes())
        s.checkBoxes[QString::fromLatin1(b.box)].checked = TextToBoolean(GetINIValue(QString::fromLatin1(b.key), kSection));
    // Log All can be clicked only while Auto is ticked.
    robot_->setEnabled(QStringLiteral("chkLCRLogAll"), robot_->isChecked(QStringLiteral("chkAutoRobot")));
}

void RobotPanel::writeSettings()
{
    // Each saved box is written as "1" when ticked and "0" when not.
    for (const LogCheckRobot::SavedBox& b : LogCheckRobot::savedBoxes())
        SetINIValue(robot_->isChecked(QString::fromLatin1(b.box)) ? QStringLiteral("1") : QStringLiteral("0"),
                    QString::fromLatin1(b.key), kSection);
}

} // namespace qv

/*
 * HamCap's display options window, and the program-wide glue that loads it and routes look-ups to
 * it. HamCapProgram creates at most one window at a time, and only after install() has given it a
 * frame. The window reads the stored options and enables the link when it loads, and it writes the
 * options back on close or when the program object is destroyed. Each outcome from the link goes
 * through tell(), which can untick "Enabled" in both the shared switches and the frame's menu and
 * show a message. The look-up hook installed into lookupServices() is the entry point for call
 * look-ups.
 */
#include "station/ui/HamCapWindow.h"

#include "callsign/LocatorStation.h"
#include "entry/LookupServices.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuSwitches.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qv {

namespace {
QCheckBox* hamCapBox(const char* name, const char* text)
{
    auto* b = new QCheckBox(QString::fromLatin1(text));
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
// The one switch name shared by MenuSwitches and the frame's menu action for "Enabled".
const QString kEnabled = QStringLiteral("mnuHamCapEnabled");
} // namespace

HamCapWindow::HamCapWindow(hamcap::HamCapFactory factory, QWidget* parent)
    : QWidget(parent, Qt::Window), link_(std::move(factory))
{
    setObjectName(QStringLiteral("frmHamCap"));
    setWindowTitle(QStringLiteral("HamCap Interface - Options"));
    auto* g = new QGridLayout(this);
    map_ = hamCapBox("chkHamCapShowMap", "Show as Map");
    path_ = hamCapBox("chkHamCapShowPath", "Show Path");
    sun_ = hamCapBox("chkHamCapShowSun", "Show Sun");
    muf_ = hamCapBox("chkHamCapShowMUF", "Show MUF");
    kp_ = hamCapBox("chkHamCapUseKP", "Use KP");
    g->addWidget(map_, 0, 0);
    g->addWidget(path_, 1, 0);
    g->addWidget(sun_, 2, 0);
    g->addWidget(muf_, 0, 1);
    g->addWidget(kp_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Map Display resolution")), 3, 0);
    cmbMapRes_ = new QComboBox;
    cmbMapRes_->setObjectName(QStringLiteral("cmbMapRes"));
    cmbMapRes_->setEditable(true);
    cmbMapRes_->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    g->addWidget(cmbMapRes_, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("0=High 2=Low")), 4, 1);
    auto* x = new QPushButton(QStringLiteral("X"));
    x->setObjectName(QStringLiteral("cmdHide"));
    g->addWidget(x, 0, 2);
    // X only hides the window, so closeEvent does not run and the options are not written at that
    // point.
    connect(x, &QPushButton::clicked, this, &QWidget::hide);
    // The text is editable, so a non-numeric entry reaches the link as 0 through toInt().
    connect(cmbMapRes_, &QComboBox::activated, this, [this] { link_.setMapResolution(cmbMapRes_->currentText().toInt()); });
}

HamCapWindow::~HamCapWindow() = default;

// The state of the boxes at the moment of the call. The resolution is kept as the combo's text,
// unconverted.
hamcap::HamCapOptions HamCapWindow::options() const
{
    hamcap::HamCapOptions o;
    o.showMap = map_->isChecked();
    o.showPath = path_->isChecked();
    o.showSun = sun_->isChecked();
    o.showMuf = muf_->isChecked();
    o.useKp = kp_->isChecked();
    o.mapRes = cmbMapRes_->currentText();
    return o;
}

hamcap::HamCapLink::Outcome HamCapWindow::Form_Load()
{
    const hamcap::HamCapOptions o = hamcap::HamCapOptions::read();
    map_->setChecked(o.showMap);
    path_->setChecked(o.showPath);
    sun_->setChecked(o.showSun);
    muf_->setChecked(o.showMuf);
    kp_->setChecked(o.useKp);
    cmbMapRes_->setCurrentText(o.mapRes);
    const StationPosition& st = stationPosition();
    // The position counts as valid only when the station locator is not blank after trimming.
    const bool valid = !st.StationLocator.trimmed().isEmpty();
    return link_.enableHamCap(o, valid, st.StationLatitude, st.StationLongitude);
}

hamcap::HamCapLink::Outcome HamCapWindow::LookupHamcap(const QString& text) { return link_.LookupHamcap(text, options()); }

void HamCapWindow::closeEvent(QCloseEvent* event)
{
    options().write();
    event->accept();
}

HamCapProgram::HamCapProgram(hamcap::HamCapFactory factory) : factory_(std::move(factory)) {}

HamCapProgram::~HamCapProgram()
{
    // The hook captures this object, so it is cleared before the object goes away.
    lookupServices().hamCap = nullptr;
    // The QPointer is null if the window has already been destroyed, so options are written only
    // for a window that still exists.
    if (window_)
        window_->options().write();
}

void HamCapProgram::tell(const hamcap::HamCapLink::Outcome& o)
{
    if (o.untick)
        MenuSwitches::shared().setChecked(kEnabled, false);
    // The menu action is unticked only when the outcome asks for it, just as the shared switch is.
    if (frame_)
        if (QAction* a = frame_->menuEntry(kEnabled); a && o.untick)
            a->setChecked(false);
    if (!o.message.isEmpty())
        Prompter::instance().message(o.message);
}

HamCapWindow* HamCapProgram::load()
{
    // Before install() this returns null. Once loaded, the same window is returned until it is
    // destroyed.
    if (!window_ && frame_) {
        window_ = new HamCapWindow(factory_, frame_);
        frame_->registerLoaded(window_);
        tell(window_->Form_Load());
    }
    return window_;
}

void HamCapProgram::startWithLog()
{
    if (MenuSwitches::shared().isChecked(kEnabled))
        load();
}

void HamCapProgram::install(LogMdi& frame)
{
    frame_ = &frame;
    frame.setCommand(QStringLiteral("mnuHamCapOptions"), [this] {
        HamCapWindow* w = load();
        if (!w)
            return;
        w->move(Twips::toPixels(1000), Twips::toPixels(1000));
        w->show();
        w->raise();
    });
    if (QAction* enabled = frame.menuEntry(kEnabled))
        connect(enabled, &QAction::triggered, this, [this] {
            if (MenuSwitches::shared().isChecked(kEnabled))
                load();
        });
    lookupServices().hamCap = [this](const QString& call) {
        if (!MenuSwitches::shared().isChecked(kEnabled)) {
            // While the link is held, a look-up with "Enabled" off is dropped silently, without a
            // message or a change to auto-display.
            if (window_ && window_->held())
                return;
            // No HamCap to ask: said once, and the automatic look-up goes off.
            MenuSwitches::shared().setChecked(QStringLiteral("mnuHamCapAutoDisplay"), false);
            if (frame_)
                if (QAction* a = frame_->menuEntry(QStringLiteral("mnuHamCapAutoDisplay")))
                    a->setChecked(false);
            Prompter::instance().message(QStringLiteral(" HamCap is not installed"));
            return;
        }
        // With "Enabled" on, the first look-up loads the window hidden if it is not loaded yet,
        // and the outcome is reported.
        if (HamCapWindow* w = load())
            tell(w->LookupHamcap(call));
    };
}

} // namespace qv

/*
 * The rotator control window is a square compass picture with the needle and the target line.
 * Degree boxes and the arrow, stop and options buttons lie over it, along with a right-click menu
 * of presets and an options frame with set-up, options and skins tabs. All turning goes through
 * link_: turnTo sets the target box and the line and sends the position. The link's changed,
 * needleMoved and stopped signals drive refresh, the needle and the arrow texts. Form_Load must
 * follow construction: it fills the lists, applies saved settings, opens the port and lays out.
 * closeEvent saves, may park, closes the port and emits closing.
 */
#include "station/ui/RotatorWindow.h"

#include "entry/popups/PopMenu.h"
#include "platform/Named.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "station/rotator/Compass.h"
#include "station/rotator/RotatorControllers.h"
#include "station/rotator/RotatorState.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace qv {

using rotator::RotatorLink;

// Image1: the compass picture stretched over the widget, with the needle and
// the target line from its centre. The boxes and buttons lie over it.
class CompassPicture : public QWidget {
public:
    // Mouse tracking lets moved fire while no button is held, so the bearing under the pointer is
    // shown as it hovers.
    explicit CompassPicture(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Image1"));
        setMouseTracking(true);
    }
    void setPicture(const QPixmap& p)
    {
        picture_ = p;
        update();
    }
    // getRadians: which 0 the needle, else the target line.
    void getRadians(double degrees, int which)
    {
        (which == 0 ? needle_ : target_) = degrees;
        update();
    }
    void setTargetShown(bool on)
    {
        targetShown_ = on;
        update();
    }
    bool targetShown() const { return targetShown_; }
    double needle() const { return needle_; }
    double targetLine() const { return target_; }
    // The centre of the widget in whole pixels, because width()/2 is integer division.
    QPointF origin() const { return QPointF(width() / 2, height() / 2); }
    // A quarter of the width times the square root of two. For width 400 the lines are about 141.4
    // px long.
    double length() const { return width() / 4.0 * std::sqrt(2.0); }
    std::function<void(const QPoint&)> moved;
    std::function<void(const QPoint&, Qt::MouseButton)> pressed;

protected:
    // The target line is drawn before the needle, so the needle stays on top where the two cross.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!picture_.isNull())
            p.drawPixmap(rect(), picture_);
        else
            p.fillRect(rect(), QColor(32, 32, 40));
        const QPointF o = origin();
        if (targetShown_) {
            p.setPen(QPen(QColor(230, 40, 40), 2));
            p.drawLine(o, rotator::lineEnd(o.x(), o.y(), length(), target_));
        }
        p.setPen(QPen(QColor(40, 220, 60), 3));
        p.drawLine(o, rotator::lineEnd(o.x(), o.y(), length(), needle_));
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (moved)
            moved(e->position().toPoint());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (pressed)
            pressed(e->position().toPoint(), e->button());
    }

private:
    QPixmap picture_;
    double needle_ = 0;
    double target_ = 0;
    bool targetShown_ = false;
};

namespace {

// A QLabel paints its Window colour only with auto fill on, so both are set together.
void fillBackground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A value missing from the list becomes edit text. QComboBox ignores setEditText on non-editable
// boxes, so only the type and port boxes can show such a value.
void setComboText(QComboBox* box, const QString& text)
{
    const int i = box->findText(text);
    if (i >= 0)
        box->setCurrentIndex(i);
    else
        box->setEditText(text);
}

QString picSnd() { return ProgramFolder::path(QStringLiteral("PicSnd")); }
// Used when a saved picture's file is missing or no picture was saved.
const QString kDefaultPicture = QStringLiteral("rot450N.jpg");

} // namespace

RotatorWindow::RotatorWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRotator"));
    // The object is deleted after closing, so each new showing builds a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Rotator Control"));
    build();
    wire();
}

RotatorWindow::~RotatorWindow() = default;

// The boxes, buttons and popup list are children of Image1_, so they lie over the picture. They
// have no layout: layOut places each one by hand.
void RotatorWindow::build()
{
    Image1_ = new CompassPicture(this);
    // Black background with coloured digits: green for the position box, red for the target box.
    auto digits = [this](const char* name, const QColor& colour, const QString& text) {
        auto* e = named(new QLineEdit(text, Image1_), name);
        e->setAlignment(Qt::AlignCenter);
        QPalette p = e->palette();
        p.setColor(QPalette::Text, colour);
        p.setColor(QPalette::Base, Qt::black);
        e->setPalette(p);
        return e;
    };
    txtDegIn_ = digits("txtDegIn", QColor(40, 230, 60), QString());
    txtDegIn_->setReadOnly(true);
    txtDegIn_->setFocusPolicy(Qt::NoFocus);
    TextDegreesOut_ = digits("TextDegreesOut", QColor(240, 50, 50), QStringLiteral("000"));
    // Three characters hold any bearing from 000 to 450.
    TextDegreesOut_->setMaxLength(3);
    txtDegOut_ = named(new QLabel(QStringLiteral("30"), Image1_), "txtDegOut");
    txtDegOut_->setAlignment(Qt::AlignCenter);
    // Mouse events pass through to Image1_, so hovering or clicking over the label still reaches
    // compassMoved and compassPressed.
    txtDegOut_->setAttribute(Qt::WA_TransparentForMouseEvents);
    {
        QPalette p = txtDegOut_->palette();
        p.setColor(QPalette::WindowText, Qt::yellow);
        txtDegOut_->setPalette(p);
    }
    cmdStop_ = named(new QPushButton(QStringLiteral("STOP"), Image1_), "cmdStop");
    cmdStop_->setToolTip(QStringLiteral("Stop rotation"));
    btnReverse_ = named(new QPushButton(QStringLiteral("<"), Image1_), "btnReverse");
    btnReverse_->setToolTip(QStringLiteral("Rotate CCW"));
    btnForward_ = named(new QPushButton(QStringLiteral(">"), Image1_), "btnForward");
    btnForward_->setToolTip(QStringLiteral("Rotate CW"));
    cmdOptions_ = named(new QPushButton(QStringLiteral("Opt"), Image1_), "cmdOptions");
    cmdOptions_->setToolTip(QStringLiteral("Options"));
    // With no focus, a button click does not take focus from the target box, so it does not end an
    // edit there.
    for (QPushButton* b : {cmdStop_, btnReverse_, btnForward_, cmdOptions_})
        b->setFocusPolicy(Qt::NoFocus);
    // The filter shows each arrow's end bearing in txtDegOut_ when the pointer enters it.
    btnReverse_->installEventFilter(this);
    btnForward_->installEventFilter(this);
    rotating_ = named(new QLabel(QString(), Image1_), "rotating");
    rotating_->setFixedSize(14, 14);
    // Ringed, so black (no port) still shows on a dark compass.
    rotating_->setFrameShape(QFrame::Box);
    rotating_->setStyleSheet(QStringLiteral("QLabel#rotating { border: 1px solid #c0c0c0; }"));
    fillBackground(rotating_, QColor(211, 211, 211));
    portError_ = named(new QLabel(Image1_), "lblPortError");
    portError_->setWordWrap(true);
    portError_->setAlignment(Qt::AlignCenter);
    portError_->setAutoFillBackground(true);
    {
        QPalette p = portError_->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 192));
        p.setColor(QPalette::WindowText, QColor(160, 0, 0));
        portError_->setPalette(p);
    }
    portError_->hide();
    lstButton2_ = named(new QListWidget(Image1_), "lstButton2");
    lstButton2_->hide();
    // The filter hides the popup list as soon as it loses focus.
    lstButton2_->installEventFilter(this);
    buildOptions();
}

void RotatorWindow::buildOptions()
{
    // A child of the window, not of the picture. layOut and showOptions size it to cover the whole
    // window when it is shown.
    frOptions_ = named(new QFrame(this), "frOptions");
    frOptions_->setFrameShape(QFrame::Box);
    frOptions_->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(frOptions_);
    v->setContentsMargins(6, 4, 6, 6);
    auto* head = new QHBoxLayout;
    auto* caption = named(new QLabel(QStringLiteral(" Rotator Options")), "frOptionsCaption");
    head->addWidget(caption, 1);
    auto* exit = named(new QPushButton(QStringLiteral("EXIT")), "cmdExit");
    // EXIT closes the frame without taking a picture or any other choice.
    connect(exit, &QPushButton::clicked, this, [this] {
        frOptions_->hide();
        optionsOpen_ = false;
    });
    head->addWidget(exit);
    v->addLayout(head);
    tabs_ = named(new QTabWidget, "SSTab1");
    v->addWidget(tabs_, 1);

    auto* setup = new QWidget;
    auto* g = new QGridLayout(setup);
    cmbRotorType_ = named(new QComboBox, "cmbRotorType");
    cmbRotorType_->setEditable(true);
    cmbComport_ = named(new QComboBox, "cmbComport");
    cmbComport_->setEditable(true);
    cmbBaud_ = named(new QComboBox, "cmbBaud");
    cmbPollingPeriod_ = named(new QComboBox, "cmbPollingPeriod");
    cmdReset_ = named(new QPushButton(QStringLiteral("Reset")), "cmdReset");
    led_ = named(new QLabel, "led");
    led_->setFixedSize(14, 14);
    fillBackground(led_, Qt::white);
    g->addWidget(new QLabel(QStringLiteral("Type")), 0, 0);
    g->addWidget(cmbRotorType_, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Com Port")), 1, 0);
    g->addWidget(cmbComport_, 1, 1);
    g->addWidget(led_, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Baud")), 2, 0);
    g->addWidget(cmbBaud_, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Polling (ms)")), 3, 0);
    g->addWidget(cmbPollingPeriod_, 3, 1);
    g->addWidget(cmdReset_, 4, 1);
    g->setRowStretch(5, 1);
    g->setColumnStretch(1, 1);
    tabs_->addTab(setup, QStringLiteral("Set-Up"));

    auto* options = new QWidget;
    auto* o = new QGridLayout(options);
    cmbTotalRotationDegrees_ = named(new QComboBox, "cmbTotalRotationDegrees");
    cmbEndStop_ = named(new QComboBox, "cmbEndStop");
    txtPark_ = named(new QLineEdit, "txtPark");
    chkAutopark_ = named(new QCheckBox(QStringLiteral("Auto Park")), "chkAutopark");
    txtPreset1_ = named(new QLineEdit, "txtPreset1");
    txtPreset2_ = named(new QLineEdit, "txtPreset2");
    o->addWidget(new QLabel(QStringLiteral("Total Rotation")), 0, 0);
    o->addWidget(cmbTotalRotationDegrees_, 0, 1);
    o->addWidget(new QLabel(QStringLiteral("End Stop")), 1, 0);
    o->addWidget(cmbEndStop_, 1, 1);
    o->addWidget(new QLabel(QStringLiteral("Park")), 2, 0);
    o->addWidget(txtPark_, 2, 1);
    o->addWidget(chkAutopark_, 3, 1);
    o->addWidget(new QLabel(QStringLiteral("Pre-set 1")), 4, 0);
    o->addWidget(txtPreset1_, 4, 1);
    o->addWidget(new QLabel(QStringLiteral("Pre-set 2")), 5, 0);
    o->addWidget(txtPreset2_, 5, 1);
    o->setRowStretch(6, 1);
    tabs_->addTab(options, QStringLiteral("Options"));

    auto* skins = new QWidget;
    auto* s = new QGridLayout(skins);
    File1_ = named(new QListWidget, "File1");
    Image2_ = named(new QLabel, "Image2");
    Image2_->setMinimumSize(90, 90);
    Image2_->setScaledContents(true);
    pictureLabel_ = named(new QLabel, "lblPicture");
    auto* select = named(new QPushButton(QStringLiteral("Select")), "cmdSelect");
    s->addWidget(File1_, 0, 0, 2, 1);
    s->addWidget(Image2_, 0, 1);
    s->addWidget(pictureLabel_, 2, 0, 1, 2);
    s->addWidget(select, 1, 1, Qt::AlignBottom);
    tabs_->addTab(skins, QStringLiteral("Skins"));
    // Changes are ignored while the frame is closed. This skips the ones fired when showOptions
    // fills and selects the list, before it sets optionsOpen_; showOptions sets the preview
    // itself.
    connect(File1_, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (!optionsOpen_ || name.isEmpty())
            return;
        Image2_->setPixmap(QPixmap(QDir(picSnd()).filePath(name)));
        pictureLabel_->setText(name);
    });
    // The picture changes only when a file is selected, but the frame closes either way.
    connect(select, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem* item = File1_->currentItem())
            SelectPicture(item->text());
        frOptions_->hide();
        optionsOpen_ = false;
    });
    frOptions_->hide();
}

void RotatorWindow::wire()
{
    Image1_->moved = [this](const QPoint& at) { compassMoved(at); };
    Image1_->pressed = [this](const QPoint& at, Qt::MouseButton b) { compassPressed(at, b); };
    connect(&link_, &RotatorLink::changed, this, &RotatorWindow::refresh);
    connect(&link_, &RotatorLink::needleMoved, this, [this](double degrees) { Image1_->getRadians(degrees, 0); });
    connect(&link_, &RotatorLink::stopped, this, [this] {
        Image1_->setTargetShown(false);
        btnReverse_->setText(QStringLiteral("<"));
        btnForward_->setText(QStringLiteral(">"));
    });
    // A typed bearing turns once it is complete: on Enter or when the box is left.
    connect(TextDegreesOut_, &QLineEdit::editingFinished, this, &RotatorWindow::typedTarget);
    connect(cmdStop_, &QPushButton::clicked, this, [this] { link_.sendstop(); });
    connect(btnForward_, &QPushButton::clicked, this, [this] { arrowClicked(true); });
    connect(btnReverse_, &QPushButton::clicked, this, [this] { arrowClicked(false); });
    connect(cmdOptions_, &QPushButton::clicked, this, &RotatorWindow::showOptions);
    connect(cmdReset_, &QPushButton::clicked, this, &RotatorWindow::reopen);
    // activated fires only on a user's choice, not on setComboText. Form_Load's settings therefore
    // reopen the port just once, in its own call to reopen.
    for (QComboBox* box : {cmbRotorType_, cmbComport_, cmbBaud_})
        connect(box, &QComboBox::activated, this, &RotatorWindow::reopen);
    // currentTextChanged also fires on changes made in code, so the link learns the type while
    // Form_Load applies settings too.
    connect(cmbRotorType_, &QComboBox::currentTextChanged, this, [this](const QString& t) { link_.setType(t); });
    connect(cmbPollingPeriod_, &QComboBox::activated, this,
            [this] { link_.setPollingPeriod(cmbPollingPeriod_->currentText().toInt()); });
    connect(lstButton2_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { chooseRow(lstButton2_->row(item)); });
}

// The trimmed text as a number, else 0. For example, " 3 " gives 3 and "COM3" gives 0.
int RotatorWindow::comboNumber(QComboBox* box) const
{
    bool ok = false;
    const int n = box->currentText().trimmed().toInt(&ok);
    return ok ? n : 0;
}

void RotatorWindow::Form_Load()
{
    loading_ = true;
    // 300 to 1500 in steps of 100 gives 13 periods, plus 2000, for 14 in all. Ports are 1 to 10.
    for (int ms = 300; ms <= 1500; ms += 100)
        cmbPollingPeriod_->addItem(QString::number(ms));
    cmbPollingPeriod_->addItem(QStringLiteral("2000"));
    for (int i = 1; i <= 10; ++i)
        cmbComport_->addItem(QString::number(i));
    cmbRotorType_->addItems(rotator::rotatorTypeNames());
    cmbTotalRotationDegrees_->addItems({QStringLiteral("360"), QStringLiteral("450")});
    cmbEndStop_->addItems({QStringLiteral("0"), QStringLiteral("180")});
    cmbBaud_->addItems({QStringLiteral("1200"), QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                        QStringLiteral("38400")});

    settings_ = rotator::RotatorSettings::read();
    setComboText(cmbRotorType_, settings_.type);
    setComboText(cmbComport_, settings_.comport);
    setComboText(cmbBaud_, settings_.baud);
    setComboText(cmbPollingPeriod_, settings_.pollingPeriod);
    setComboText(cmbTotalRotationDegrees_, settings_.totalDegrees);
    setComboText(cmbEndStop_, settings_.endStop);
    txtPark_->setText(settings_.park);
    chkAutopark_->setChecked(settings_.autopark);
    txtPreset1_->setText(settings_.preset1);
    txtPreset2_->setText(settings_.preset2);
    // The saved polling period runs from the start.
    link_.setPollingPeriod(cmbPollingPeriod_->currentText().toInt());
    link_.setType(cmbRotorType_->currentText());

    // The window is square, with at least 3400 twips per side, even when a smaller width was
    // saved.
    const int width = qMax(Twips::toPixels(settings_.width), Twips::toPixels(3400));
    resize(width, width);
    move(Twips::toPixels(settings_.left), Twips::toPixels(settings_.top));
    SelectPicture(settings_.picture);
    loading_ = false;
    // The port opens once, with every saved choice already in the boxes. refresh then shows its
    // state before the first layout.
    reopen();
    refresh();
    layOut();
}

// Runs on Reset and on each user choice of type, port or baud.
void RotatorWindow::reopen()
{
    link_.setType(cmbRotorType_->currentText());
    link_.setBaud(cmbBaud_->currentText());
    link_.SetComport(comboNumber(cmbComport_));
}

// The title follows the link's caption. When the port failed, the caption without a leading "Rotor
// - " fills the error box: "Rotor - X" shows "X".
void RotatorWindow::refresh()
{
    setWindowTitle(link_.caption());
    if (link_.portFailed()) {
        QString why = link_.caption();
        why.remove(QRegularExpression(QStringLiteral("^Rotor - ")));
        portError_->setText(why);
        portError_->setToolTip(why);
        portError_->show();
        portError_->raise();
        layOut();
    } else {
        portError_->hide();
    }
    txtDegIn_->setText(link_.position());
    // Grey is kept for Unknown. The colour also goes into the "state" property as the indicator's
    // number.
    QColor indicator(211, 211, 211);
    switch (link_.indicator()) {
    case RotatorLink::Indicator::Still:
        indicator = QColor(0, 200, 0);
        break;
    case RotatorLink::Indicator::Turning:
        indicator = Qt::red;
        break;
    case RotatorLink::Indicator::NoPort:
        indicator = Qt::black;
        break;
    case RotatorLink::Indicator::Unknown:
        break;
    }
    fillBackground(rotating_, indicator);
    rotating_->setProperty("state", int(link_.indicator()));
    const QColor lamp = link_.lamp() == RotatorLink::Lamp::Red         ? QColor(Qt::red)
                        : link_.lamp() == RotatorLink::Lamp::DarkGreen ? QColor(0, 192, 0)
                                                                       : QColor(Qt::white);
    fillBackground(led_, lamp);
    btnReverse_->setEnabled(link_.arrowsEnabled());
    btnForward_->setEnabled(link_.arrowsEnabled());
}

// Width decides the side: dragging to 500x300 resizes to 500x500. layingOut_ stops the inner
// resize from running this again, and minimized or maximized states are left as they are.
void RotatorWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (layingOut_ || isMinimized() || isMaximized())
        return;
    // The window stays square, and no smaller than the compass can be read.
    const int least = Twips::toPixels(3400);
    const int side = qMax(width(), least);
    if (width() != side || height() != side) {
        layingOut_ = true;
        resize(side, side);
        layingOut_ = false;
    }
    layOut();
}

void RotatorWindow::layOut()
{
    const int w = width();
    // At 3000 twips or more the degree boxes use 14 pt, else 10 pt, both bold.
    const bool big = Twips::fromPixels(w) >= 3000;
    Image1_->setGeometry(0, 0, w, w);
    QFont f = TextDegreesOut_->font();
    f.setPointSize(big ? 14 : 10);
    f.setBold(true);
    for (QLineEdit* e : {txtDegIn_, TextDegreesOut_}) {
        e->setFont(f);
        // Each box fits four digits plus 12 px, one digit more than the three it holds.
        const int bw = e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12;
        e->resize(bw, e->fontMetrics().height() + 10);
    }
    const int m = 6;
    txtDegIn_->move(m, w - txtDegIn_->height() - m);
    TextDegreesOut_->move(w - TextDegreesOut_->width() - m, w - TextDegreesOut_->height() - m);
    // The indicator sits right of the position box, centred on its height.
    rotating_->move(txtDegIn_->geometry().right() + m, w - m - (txtDegIn_->height() + rotating_->height()) / 2);
    const int bh = cmdStop_->sizeHint().height();
    // A turning arrow reads "||" but is measured as "<", so the button keeps its width while the
    // rotor turns.
    auto fit = [](QPushButton* b) { return b->fontMetrics().horizontalAdvance(b->text() == QLatin1String("||") ? QStringLiteral("<") : b->text()) + 24; };
    btnReverse_->setGeometry(m, m, fit(btnReverse_), bh);
    btnForward_->setGeometry(w - fit(btnForward_) - m, m, fit(btnForward_), bh);
    const int stopWidth = cmdStop_->fontMetrics().horizontalAdvance(QStringLiteral("STOP")) + 24;
    // STOP sits at the top, just left of the forward arrow.
    cmdStop_->setGeometry(btnForward_->x() - stopWidth - m, m, stopWidth, bh);
    const int optWidth = cmdOptions_->fontMetrics().horizontalAdvance(QStringLiteral("Opt")) + 24;
    cmdOptions_->setGeometry((w - optWidth) / 2, w - bh - m, optWidth, bh);
    const QPointF o = Image1_->origin();
    const int degWidth = txtDegOut_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8;
    // The hover bearing sits 20 px above and left of the compass centre.
    txtDegOut_->setGeometry(int(o.x()) - 20 - degWidth / 2, int(o.y()) - 20 - txtDegOut_->fontMetrics().height(), degWidth,
                            txtDegOut_->fontMetrics().height() + 4);
    // The port's failure in the lower half, clear of the needle's centre,
    // the degree boxes and the options button.
    const int errorTop = int(o.y()) + m;
    const int errorBottom = qMin(cmdOptions_->y(), txtDegIn_->y()) - m;
    // If the window is too small for a gap, the height is clamped to 0 rather than going negative.
    portError_->setGeometry(m, errorTop, w - 2 * m, qMax(0, errorBottom - errorTop));
    frOptions_->setGeometry(0, 0, w, w);
    // The options frame is raised last, so it covers everything else when it is shown.
    frOptions_->raise();
}

// A named file that is missing falls back to the default picture. With no name, the default is
// used only if it exists. If no file exists or the pixmap fails to load, the current picture and
// pictureName_ stay as they are.
void RotatorWindow::SelectPicture(const QString& name)
{
    const QDir dir(picSnd());
    QString chosen;
    if (!name.isEmpty())
        chosen = QFileInfo::exists(dir.filePath(name)) ? name : kDefaultPicture;
    else if (QFileInfo::exists(dir.filePath(kDefaultPicture)))
        chosen = kDefaultPicture;
    if (chosen.isEmpty() || !QFileInfo::exists(dir.filePath(chosen)))
        return;
    const QPixmap p(dir.filePath(chosen));
    if (p.isNull())
        return;
    Image1_->setPicture(p);
    pictureName_ = chosen;
}

QString RotatorWindow::target() const { return TextDegreesOut_->text(); }
QString RotatorWindow::position() const { return txtDegIn_->text(); }

void RotatorWindow::turnTo(const QString& boxText)
{
    // The box's change: the last target, the line, the controller.
    TextDegreesOut_->setText(boxText);
    sentTarget_ = boxText;
    // A text of "045" gives 45, which compassMoved shows once the pointer leaves the compass.
    // sentTarget_ lets typedTarget skip a repeat.
    lastTarget_ = int(std::lround(boxText.toDouble()));
    Image1_->getRadians(boxText.toDouble(), 1);
    link_.sendposition(boxText);
}

void RotatorWindow::setTarget(const QString& text)
{
    Image1_->setTargetShown(true);
    // Called from outside the window with a bearing text, which bearingDigits turns into the box's
    // form before the turn.
    turnTo(rotator::bearingDigits(text));
}

void RotatorWindow::typedTarget()
{
    const QString text = TextDegreesOut_->text().trimmed();
    // editingFinished fires on Enter and again when the box loses focus. The unchanged text is
    // skipped, so one typed bearing is sent only once.
    if (text == sentTarget_)
        return;
    const std::optional<int> bearing = rotator::typedBearing(text);
    if (!bearing) {
        // No turn to a bearing the rotor cannot have: the box shows the last
        // target again and says why.
        TextDegreesOut_->setText(sentTarget_);
        QToolTip::showText(TextDegreesOut_->mapToGlobal(QPoint(0, -TextDegreesOut_->height())),
                           QStringLiteral("Type a bearing from 0 to 450"), TextDegreesOut_);
        return;
    }
    Image1_->setTargetShown(true);
    turnTo(text);
}

void RotatorWindow::compassMoved(const QPoint& at)
{
    const int w = Image1_->width();
    // Only the inner 70% square counts: for width 400, that is 60 to 340 on each axis. Outside it,
    // the last target shows and the popup closes.
    const int low = int(std::lround(w * 0.15));
    const int high = int(std::lround(w * 0.85));
    if (at.x() < low || at.x() > high || at.y() < low || at.y() > high) {
        txtDegOut_->setText(QString::number(lastTarget_));
        lstButton2_->hide();
        return;
    }
    // The bearing comes from the pointer's offset to the centre, measured towards the centre.
    txtDegOut_->setText(QString::number(rotator::bearingFromXY(w / 2 - at.x(), w / 2 - at.y())));
}

void RotatorWindow::compassPressed(const QPoint& at, Qt::MouseButton button)
{
    // Any click on the compass puts both arrows back to their idle texts.
    btnReverse_->setText(QStringLiteral("<"));
    btnForward_->setText(QStringLiteral(">"));
    const int w = Image1_->width();
    if (button != Qt::RightButton) {
        lstButton2_->hide();
        // Before a left or other non-right click turns the rotor, the position is kept as the
        // bearing that Go Back returns to.
        RotatorTargetBearing() = txtDegIn_->text().toInt();
        Image1_->setTargetShown(true);
        const int b = rotator::bearingFromXY(w / 2 - at.x(), w / 2 - at.y());
        txtDegOut_->setText(QString::number(b));
        turnTo(rotator::threeDigits(b));
        return;
    }
    // A right click uses the last hover bearing from txtDegOut_ for the add-preset rows.
    pointerBearing_ = txtDegOut_->text().toInt();
    lstButton2_->clear();
    lstButton2_->addItems(rotator::popupRows(RotatorTargetBearing(), txtPark_->text(), txtPreset1_->text(),
                                             txtPreset2_->text(), pointerBearing_));
    const int rowHeight = lstButton2_->sizeHintForRow(0) > 0 ? lstButton2_->sizeHintForRow(0) : fontMetrics().height() + 2;
    const int listWidth = lstButton2_->sizeHintForColumn(0) + 2 * lstButton2_->frameWidth() + 8;
    const int listHeight = rowHeight * lstButton2_->count() + 2 * lstButton2_->frameWidth();
    lstButton2_->resize(listWidth, listHeight);
    // The list flips left if it would pass the right edge, and rises above the pointer in the
    // lower half. qMax keeps it from going past the top or left.
    int x = at.x();
    if (x + listWidth > w)
        x -= listWidth;
    int y = at.y();
    if (y > w / 2)
        y -= listHeight;
    lstButton2_->move(qMax(0, x), qMax(0, y));
    lstButton2_->show();
    lstButton2_->raise();
    // With focus given here, the list closes on FocusOut as soon as the user clicks elsewhere.
    lstButton2_->setFocus(Qt::MouseFocusReason);
}

void RotatorWindow::chooseRow(int row)
{
    const rotator::PopupChoice c =
        rotator::popupChoice(row, txtPark_->text(), txtPreset1_->text(), txtPreset2_->text());
    lstButton2_->hide();
    switch (c.kind) {
    // Go Back turns to the kept bearing, then keeps the position at this moment. A second Go Back
    // therefore returns to where the needle stood.
    case rotator::PopupChoice::Kind::GoBack: {
        Image1_->setTargetShown(true);
        txtDegOut_->setText(QString::number(RotatorTargetBearing()));
        turnTo(rotator::threeDigits(RotatorTargetBearing()));
        RotatorTargetBearing() = txtDegIn_->text().toInt();
        break;
    }
    case rotator::PopupChoice::Kind::GoTo:
        Image1_->setTargetShown(true);
        txtDegOut_->setText(c.text);
        turnTo(rotator::threeDigits(*rotator::presetBearing(c.text)));
        break;
    // Adding a preset stores the pointer bearing as three digits. It is not saved until the window
    // closes.
    case rotator::PopupChoice::Kind::AddPreset1:
        txtPreset1_->setText(rotator::threeDigits(pointerBearing_));
        break;
    case rotator::PopupChoice::Kind::AddPreset2:
        txtPreset2_->setText(rotator::threeDigits(pointerBearing_));
        break;
    case rotator::PopupChoice::Kind::Nothing:
        break;
    }
}

// While either arrow shows "||", clicking either one stops the rotor and restores both texts.
void RotatorWindow::arrowClicked(bool forward)
{
    QPushButton* self = forward ? btnForward_ : btnReverse_;
    QPushButton* other = forward ? btnReverse_ : btnForward_;
    if (self->text() == QLatin1String("||") || other->text() == QLatin1String("||")) {
        btnReverse_->setText(QStringLiteral("<"));
        btnForward_->setText(QStringLiteral(">"));
        link_.sendstop();
        return;
    }
    self->setText(QStringLiteral("||"));
    // Forward heads for 358 and reverse for 0. Only the line moves: the target box, sentTarget_
    // and lastTarget_ keep their values.
    const int b = forward ? 358 : 0;
    Image1_->setTargetShown(true);
    Image1_->getRadians(b, 1);
    link_.sendposition(rotator::threeDigits(b));
}

void RotatorWindow::showOptions()
{
    if (frOptions_->isVisible()) {
        frOptions_->hide();
        optionsOpen_ = false;
        return;
    }
    // Opening grows the window to 5000 twips square, so the tabs fit. The resize runs layOut
    // again.
    const int frameWidth = Twips::toPixels(5000);
    if (width() != frameWidth)
        resize(frameWidth, frameWidth);
    File1_->clear();
    // Pictures are the rot*.jpg files in the picture folder, sorted by name. The one in use is
    // selected.
    const QStringList files = QDir(picSnd()).entryList({QStringLiteral("rot*.jpg")}, QDir::Files, QDir::Name);
    File1_->addItems(files);
    for (int i = 0; i < File1_->count(); ++i)
        if (File1_->item(i)->text() == pictureName_)
            File1_->setCurrentRow(i);
    pictureLabel_->setText(pictureName_);
    Image2_->setPixmap(QPixmap(QDir(picSnd()).filePath(pictureName_)));
    frOptions_->setGeometry(0, 0, width(), width());
    frOptions_->show();
    frOptions_->raise();
    // Set last, so the list changes made while filling it are ignored above.
    optionsOpen_ = true;
}

bool RotatorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The event is still passed on to the base filter, so the list and buttons handle it as usual.
    if (watched == lstButton2_ && event->type() == QEvent::FocusOut)
        lstButton2_->hide();
    if ((watched == btnForward_ || watched == btnReverse_) && event->type() == QEvent::Enter &&
        static_cast<QWidget*>(watched)->isEnabled())
        txtDegOut_->setText(watched == btnForward_ ? QStringLiteral("0") : QStringLiteral("359"));
    return QWidget::eventFilter(watched, event);
}

void RotatorWindow::closeEvent(QCloseEvent* event)
{
    // The automatic park sends the park text as typed.
    if (chkAutopark_->isChecked() && rotator::presetBearing(txtPark_->text()))
        link_.sendposition(txtPark_->text().trimmed());
    settings_.baud = cmbBaud_->currentText();
    settings_.comport = cmbComport_->currentText();
    settings_.pollingPeriod = cmbPollingPeriod_->currentText();
    settings_.totalDegrees = cmbTotalRotationDegrees_->currentText();
    settings_.endStop = cmbEndStop_->currentText();
    settings_.type = cmbRotorType_->currentText();
    settings_.park = txtPark_->text();
    settings_.picture = pictureName_;
    settings_.autopark = chkAutopark_->isChecked();
    settings_.preset1 = txtPreset1_->text();
    settings_.preset2 = txtPreset2_->text();
    // Options are written on every close. The position and width are written only in the normal
    // state, so a minimized or maximized geometry is never saved.
    settings_.writeOptions();
    if (!isMinimized() && !isMaximized()) {
        settings_.left = qRound(Twips::fromPixels(x()));
        settings_.top = qRound(Twips::fromPixels(y()));
        settings_.width = qRound(Twips::fromPixels(width()));
        settings_.writePlace();
    }
    // Every close frees the port, whatever the window's state.
    link_.close();
    // The shared state goes back to still and stops window polling. closing lets the owner drop
    // its pointer before the delete.
    rotator::rotatorState().setPicture(rotator::kPictureStill);
    rotator::rotatorState().RotatorWindowPolling = false;
    Q_EMIT closing();
    event->accept();
}

} // namespace qv

/*
 * Builds the program's small pop-up windows: the country information window, the beacon text
 * dialog, the warning window and the duplicate question. The first two are frameless tool windows
 * marked delete-on-close. Through lostActivation they close only after they have been active and
 * then lose it. Sizes are written in twips and turned into pixels by px. The duplicate answer
 * lives in a static flag reached through DuplicateAllowed: the dialog's constructor clears it, its
 * buttons set it, and askDuplicateAllowed reads it after the modal run.
 */
#include "entry/popups/PopWindows.h"

#include "convert/WindowForms.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

int px(double twips) { return Twips::toPixels(twips); }

// The object name is what PopUpWindow::label finds the label by through findChild.
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// A window that lost the activation it had (not one that never had it).
bool lostActivation(QWidget* w, QEvent* event, bool& wasActive)
{
    // wasActive is only set on an activation while active, so a deactivation arriving before the
    // window was ever active does not close it. An already hidden window is never reported.
    if (event->type() != QEvent::ActivationChange)
        return false;
    if (w->isActiveWindow()) {
        wasActive = true;
        return false;
    }
    return wasActive && w->isVisible();
}

} // namespace

// ---- frmPopUp --------------------------------------------------------------------

PopUpWindow::PopUpWindow(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    // The object name is also the style sheet's selector below. WA_StyledBackground makes a plain
    // QWidget paint that border.
    setObjectName(QStringLiteral("frmPopUp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    // Without a title bar, a border tells the window from what lies under it.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#frmPopUp { border: 2px solid palette(dark); }"));
    auto* frame = new QVBoxLayout(this);
    frame->addWidget(namedLabel(QStringLiteral("lblInfo"), QString(), this));
    auto* grid = new QGridLayout;
    // Each row: caption label name, caption text, data label name. Data labels start at "-" and
    // wrap in column 1; captions stay top-aligned so they line up with wrapped data.
    static const char* const rows[][3] = {
        {"lblCountry", "Country:", "dataCountry"},     {"lblCont", "Continent:", "dataContinent"},
        {"lblCapital", "Capital:", "dataCapital"},     {"lblStatus", "Status:", "dataStatus"},
        {"lblCQZ", "CQ Zone:", "dataCQZ"},             {"lblITUZ", "ITU Zone:", "dataITUZ"},
        {"lblExtrainfo", "Info:", "dataInfo"},         {"lblDistKm", "Distance Km:", "dataKM"},
        {"lblDistMls", "Distance Miles:", "dataMiles"}, {"lblQTF", "QTF:", "dataQTF"},
    };
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(namedLabel(QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), this), row, 0,
                        Qt::AlignTop);
        QLabel* data = namedLabel(QString::fromLatin1(r[2]), QStringLiteral("-"), this);
        data->setWordWrap(true);
        grid->addWidget(data, row, 1);
        ++row;
    }
    frame->addLayout(grid);
    frame->addWidget(namedLabel(QStringLiteral("lblClublog"), QStringLiteral("Club Log Data"), this));
    setMinimumWidth(px(4200));
}

// adjustSize runs before CenterForm so the centring uses the window's laid-out size.
PopUpWindow* PopUpWindow::create(QWidget* owner)
{
    auto* w = new PopUpWindow(owner);
    w->adjustSize();
    CenterForm(w);
    return w;
}

QLabel* PopUpWindow::label(const QString& name) const
{
    return findChild<QLabel*>(name);
}

void PopUpWindow::setText(const QString& name, const QString& text)
{
    if (QLabel* l = label(name))
        l->setText(text);
}

// Sized and centred again, because the opener has changed the label texts since create.
void PopUpWindow::popUp()
{
    adjustSize();
    CenterForm(this);
    show();
    raise();
    activateWindow();
}

// A press anywhere on the window closes it, and with WA_DeleteOnClose that deletes it.
void PopUpWindow::mousePressEvent(QMouseEvent*)
{
    close();
}

void PopUpWindow::changeEvent(QEvent* event)
{
    // The base handler runs first; closing may delete the window, so nothing follows it.
    QWidget::changeEvent(event);
    if (lostActivation(this, event, wasActive_))
        close();
}

// ---- frmPopBeacons -------------------------------------------------------------

namespace {
// The label's design width; its height follows the wrapped text.
constexpr double kBeaconLabelWidth = 4500;
} // namespace

PopBeaconsWindow::PopBeaconsWindow(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmPopBeacons"));
    setAttribute(Qt::WA_DeleteOnClose);
    label_ = namedLabel(QStringLiteral("txtBeaconData"), QString(), this);
    label_->setWordWrap(true);
    // The label sits at a fixed offset, and setBeaconText(QString()) gives the empty window its
    // first size.
    label_->move(px(240), px(240));
    label_->setFixedWidth(px(kBeaconLabelWidth));
    setBeaconText(QString());
}

void PopBeaconsWindow::setBeaconText(const QString& text)
{
    label_->setText(text);
    // The height follows the wrapped text at the fixed width, but is at least one line tall, so an
    // empty caption still gets a line.
    label_->setFixedHeight(qMax(label_->heightForWidth(label_->width()), label_->fontMetrics().height()));
    resize(label_->width() + px(900), label_->height() + px(750));
}

// Any resize from elsewhere is pulled back to label width + 900 twips; the height is left as it
// is.
void PopBeaconsWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = label_->width() + px(900);
    if (width() != w)
        resize(w, height());
}

void PopBeaconsWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // reject closes the dialog and ends a modal exec with a rejected result.
    if (lostActivation(this, event, wasActive_))
        reject();
}

// ---- frmWarning -----------------------------------------------------------------

WarningWindow::WarningWindow(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("frmWarning"));
    setWindowTitle(QStringLiteral("Warning"));
    setAttribute(Qt::WA_DeleteOnClose);
    label_ = namedLabel(QStringLiteral("lblWarning"), QStringLiteral("Label1"), this);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // This fixed layout matches a 100-character text: 500 twips of label, a 2000-twip window, the
    // OK button at 1000.
    label_->setGeometry(px(240), 0, px(5400), px(500));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("Command1"));
    ok_->setGeometry(px(2400), px(1000), px(1200), px(375));
    resize(px(6000), px(2000));
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);
}

void WarningWindow::setWarning(const QString& text)
{
    label_->setText(text);
    // Example: 40 characters give a 200-twip label, a 1700-twip window and the button's top at
    // 700.
    const double labelHeight = 5.0 * double(text.size());
    label_->setFixedHeight(px(labelHeight));
    resize(width(), px(labelHeight + 1500));
    ok_->move(ok_->x(), px(labelHeight + 500));
}

// ---- frmDuplicatePop ------------------------------------------------------------

bool& DuplicateAllowed()
{
    static bool allowed = false;
    return allowed;
}

DuplicatePopWindow::DuplicatePopWindow(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmDuplicatePop"));
    setWindowTitle(QStringLiteral("DUPLICATE - ALLOW?"));
    // Cleared on construction, so closing by the title bar's close box, which runs neither lambda,
    // leaves the answer false.
    DuplicateAllowed() = false;
    auto* yes = new QPushButton(QStringLiteral("YES"), this);
    yes->setObjectName(QStringLiteral("Command1"));
    auto* no = new QPushButton(QStringLiteral("NO"), this);
    no->setObjectName(QStringLiteral("Command2"));
    auto* row = new QHBoxLayout(this);
    row->addWidget(yes);
    row->addWidget(no);
    // No default button: Enter typed on from the callsign box must not answer.
    yes->setAutoDefault(false);
    no->setAutoDefault(false);
    // Wide enough for the title bar to show the whole question beside its
    // buttons, in a title font somewhat larger than the window's.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 5 / 4 + 120);
    connect(yes, &QPushButton::clicked, this, [this] {
        DuplicateAllowed() = true;
        accept();
    });
    connect(no, &QPushButton::clicked, this, [this] {
        DuplicateAllowed() = false;
        reject();
    });
}

// The dialog lives on the stack and exec blocks until it is answered or closed; the flag then
// holds the answer.
bool askDuplicateAllowed(QWidget* owner)
{
    DuplicatePopWindow window(owner);
    window.exec();
    return DuplicateAllowed();
}

} // namespace qv

/*
 * A small serial test window for a rotator controller that shows the reported azimuth, turns left
 * or right, stops, and traces what comes back. Received bytes are fed one character at a time into
 * the console object, and every change is copied to the boxes by refresh(). The line reports its
 * open result and any loss through signals, and portOpen_ follows them, so the buttons and the
 * poll send nothing until the line has opened. The one-second timer runs only between a turn and a
 * stop.
 */
#include "station/ui/Gs232Window.h"

#include "platform/Named.h"
#include "platform/Twips.h"
#include "rig/links/serial/ComPortMap.h"
#include "rig/links/serial/SerialLine.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qv {

namespace {
// The poll command, sent on each timer tick and once as soon as the line opens.
const QByteArray kAsk("C\r");
} // namespace

Gs232Window::Gs232Window(QWidget* parent) : QWidget(parent, Qt::Window), line_(new rig::SerialLine(this))
{
    setObjectName(QStringLiteral("frmGS232Rotator"));
    // The window deletes itself once closed, so nothing may keep a plain pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("GS232 Rotator Control"));
    auto* g = new QGridLayout(this);
    g->addWidget(named(new QLabel(QStringLiteral("AZ")), "Label1"), 0, 0);
    txtAzimuth_ = named(new QLineEdit(QStringLiteral("045")), "txtAzimuth");
    txtAzimuth_->setReadOnly(true);
    txtAzimuth_->setAlignment(Qt::AlignCenter);
    g->addWidget(txtAzimuth_, 0, 1);
    g->addWidget(named(new QLabel(QStringLiteral("DEG.")), "Label2"), 0, 2);
    dataLED_ = named(new QLabel, "dataLED");
    dataLED_->setFixedSize(14, 14);
    dataLED_->setAutoFillBackground(true);
    g->addWidget(dataLED_, 0, 3);
    auto* left = named(new QPushButton(QStringLiteral("<-")), "cmdLeft");
    auto* right = named(new QPushButton(QStringLiteral("->")), "cmdRight");
    auto* stop = named(new QPushButton(QStringLiteral("STOP")), "cmdStop");
    auto* test = named(new QPushButton(QStringLiteral("Test")), "Command4");
    g->addWidget(left, 1, 0);
    g->addWidget(stop, 1, 1, 1, 2);
    g->addWidget(right, 1, 3);
    Text1_ = named(new QPlainTextEdit, "Text1");
    Text1_->setReadOnly(true);
    g->addWidget(Text1_, 2, 0, 1, 4);
    g->addWidget(test, 3, 3);
    g->setRowStretch(2, 1);
    resize(Twips::toPixels(2460 + 2000), Twips::toPixels(3000));

    Timer1_.setInterval(1000);
    connect(&Timer1_, &QTimer::timeout, this, [this] {
        // The lamp is turned off on each tick, so it is lit only if the console has relit it since
        // the last tick.
        console_.setDataLamp(false);
        refresh();
        if (portOpen_)
            send(kAsk);
    });
    connect(left, &QPushButton::clicked, this, [this] {
        if (!portOpen_)
            return;
        send("L\r");
        startpolling(true);
    });
    connect(right, &QPushButton::clicked, this, [this] {
        if (!portOpen_)
            return;
        send("R\r");
        startpolling(true);
    });
    connect(stop, &QPushButton::clicked, this, [this] {
        if (!portOpen_)
            return;
        send("A\r");
        // Stop also ends polling, so the azimuth is no longer refreshed until the next turn.
        startpolling(false);
    });
    connect(test, &QPushButton::clicked, this, [this] {
        // Each character goes in as its decimal code in text, so '+' arrives as "43" and '\n' as
        // "10".
        for (QChar c : QStringLiteral("+0006\n"))
            console_.GetPacket(QString::number(c.unicode()));
        refresh();
    });
    connect(line_, &rig::SerialLine::opened, this, [this](bool ok, const QString&) {
        // Until this signal arrives portOpen_ stays false, even after open() has been called.
        portOpen_ = ok;
        if (!ok) {
            setWindowTitle(QStringLiteral("GS232 error on Com Port: ") + QString::number(port_));
            return;
        }
        setWindowTitle(QStringLiteral("GS232 Control active"));
        send(kAsk);
    });
    connect(line_, &rig::SerialLine::received, this, &Gs232Window::take);
    connect(line_, &rig::SerialLine::lost, this, [this](const QString&) {
        // A lost line also stops the poll timer.
        portOpen_ = false;
        Timer1_.stop();
        setWindowTitle(QStringLiteral("GS232 error on Com Port: ") + QString::number(port_));
    });
    refresh();
}

Gs232Window::~Gs232Window() = default;

void Gs232Window::setCommport(int port)
{
    // Any open line is closed before the new port is tried, and the window counts as closed from
    // here on whatever happens next.
    if (portOpen_)
        line_->close();
    portOpen_ = false;
    // The port is stored before the lookup so the error titles name it.
    port_ = port;
    const QString device = rig::comPortDevice(QString::number(port));
    // With no device for this number, nothing is opened and the window stays closed.
    if (device.isEmpty()) {
        setWindowTitle(QStringLiteral("GS232 error on Com Port: ") + QString::number(port));
        return;
    }
    rig::SerialSettings s;
    s.device = device;
    s.baud = 4800;
    s.settleMs = 0;
    line_->open(s);
}

void Gs232Window::startpolling(bool start)
{
    if (start)
        Timer1_.start();
    else
        Timer1_.stop();
}

// Each command goes out as a single step of the line's queue.
void Gs232Window::send(const QByteArray& bytes) { line_->send({rig::LineStep{bytes, 0}}); }

void Gs232Window::take(const QByteArray& bytes)
{
    for (char c : bytes)
        console_.receive(c);
    refresh();
}

void Gs232Window::refresh()
{
    txtAzimuth_->setText(console_.azimuth());
    // The trace is replaced only when it has changed, so an idle refresh neither rewrites the text
    // nor moves the view. Moving the cursor to the end keeps the newest characters in sight.
    if (Text1_->toPlainText() != console_.trace()) {
        Text1_->setPlainText(console_.trace());
        Text1_->moveCursor(QTextCursor::End);
    }
    QPalette p = dataLED_->palette();
    p.setColor(QPalette::Window, console_.dataLamp() ? QColor(Qt::red) : QColor(Qt::black));
    dataLED_->setPalette(p);
}

void Gs232Window::closeEvent(QCloseEvent* event)
{
    // The timer is stopped before the line closes, so no poll is sent to a closed line while the
    // window is deleted.
    Timer1_.stop();
    line_->close();
    portOpen_ = false;
    event->accept();
}

} // namespace qv

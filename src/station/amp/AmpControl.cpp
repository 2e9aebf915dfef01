/*
 * Drives an amplifier's CAT input over a serial line and holds what its window shows. setCommport
 * closes the old port and starts an open, and opened() then starts the 1.5 s poll. Each tick
 * resends the frequency frame while the link is running and the band is allowed, blinking a green
 * lamp; otherwise it shows a red stopped look. VFOChange sets the digits and band that Getfreq
 * sends. Received bytes go through the reply reader, which can end running.
 */
#include "station/amp/AmpControl.h"

#include "convert/BandPlans.h"
#include "rig/links/serial/ComPortMap.h"
#include "rig/links/serial/SerialLine.h"

namespace qv::amp {

namespace {
// Alternates with black on each tick, so the lamp is green for 1.5 s and dark for the next 1.5 s.
const QColor kLampGreen(0, 255, 0);
} // namespace

AmpControl::AmpControl(QObject* parent) : QObject(parent), line_(new rig::SerialLine(this))
{
    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, &AmpControl::tick);
    connect(line_, &rig::SerialLine::opened, this, &AmpControl::opened);
    // The reply reader decides byte by byte, so a chunk holding several frame ends logs each one.
    connect(line_, &rig::SerialLine::received, this, [this](const QByteArray& bytes) {
        for (char c : bytes)
            GetPacket(quint8(c));
    });
    connect(line_, &rig::SerialLine::lost, this, [this](const QString&) {
        // The next tick finds the port closed and stops.
        portOpen_ = false;
    });
}

AmpControl::~AmpControl() = default;

void AmpControl::setLook(Look look, const QColor& lamp)
{
    look_ = look;
    lamp_ = lamp;
}

void AmpControl::setCommport(int port, const AmpPortOptions& options)
{
    // The timer stops so that no tick writes to the old port while the new one is opening.
    if (portOpen_ || opening_)
        line_->close();
    portOpen_ = false;
    timer_.stop();
    port_ = port;
    QString why;
    // An empty device means the number has no mapping; `why` then goes into the error caption.
    const QString device = rig::comPortDevice(QString::number(port), &why);
    if (device.isEmpty()) {
        portError(why);
        return;
    }
    rig::SerialSettings s;
    s.device = device;
    bool ok = false;
    // "19200" gives 19200, while "", "abc" or "0" give 9600; only the text "2" gives two stop
    // bits.
    s.baud = options.baud.trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        s.baud = 9600;
    s.stopBits = options.stopBits.trimmed() == QLatin1String("2") ? 2 : 1;
    s.rts = options.rts;
    s.dtr = options.dtr;
    // The line waits half a second after opening before it reports.
    s.settleMs = 500;
    // Stays set until opened() answers, so a setCommport in the meantime still closes the pending
    // line.
    opening_ = true;
    line_->open(s);
}

void AmpControl::opened(bool ok, const QString& error)
{
    opening_ = false;
    if (!ok) {
        portError(error);
        return;
    }
    portOpen_ = true;
    // A blank model becomes, for example, "Unknown Device on Com 3".
    if (model_.isEmpty())
        model_ = QStringLiteral("Unknown Device") + QStringLiteral(" on Com ") + portText();
    caption_ = model_ + QLatin1Char(' ') + linkWord_ + QStringLiteral(" on Com ") + portText();
    running_ = true;
    timer_.start();
    Q_EMIT changed();
}

void AmpControl::portError(const QString& error)
{
    timer_.stop();
    running_ = false;
    portOpen_ = false;
    button_ = QStringLiteral("START");
    setLook(Look::Red, kAmpRed);
    caption_ = QStringLiteral("Error ") + error + QStringLiteral(" on Com ") + portText();
    Q_EMIT changed();
}

void AmpControl::VFOChange(const QString& frequency)
{
    // "14.074" gives the digits "0014074000". Text that is no number empties both digits and band,
    // and an empty band is never allowed.
    const std::optional<double> mhz = vfoMHz(frequency);
    digits_ = mhz ? tenDigitHz(*mhz) : QString();
    band_ = mhz ? GetADIFBand(*mhz) : QString();
    bandAllowed_ = ampBandAllowed(band_, model_);
    if (bandAllowed_ && running_)
        Getfreq(digits_);
    Q_EMIT changed();
}

void AmpControl::Getfreq(const QString& tenDigits)
{
    if (!bandAllowed_)
        return;
    const std::optional<QByteArray> frame = ampFrequencyFrame(tenDigits, address_);
    // No frame can be built from an address that is no hexadecimal byte: send
    // nothing rather than a frame for another device, and let the window say so.
    addressProblem_ = !frame && !tenDigits.isEmpty();
    // The frame is built even with the port closed, so addressProblem_ still tracks the address
    // box.
    if (frame && portOpen_)
        write(*frame);
}

void AmpControl::tick()
{
    if (!portOpen_)
        running_ = false;
    // The timer is not stopped here, so ticks keep refreshing this look; running_ turns true again
    // only in opened().
    if (!running_ || !bandAllowed_) {
        button_ = QStringLiteral("START");
        caption_ = model_ + QLatin1Char(' ') + linkWord_ + QStringLiteral(" Stopped on Com ") + portText();
        setLook(Look::Red, kAmpRed);
        Q_EMIT changed();
        return;
    }
    linkWord_ = QStringLiteral("CAT");
    button_ = QStringLiteral("STOP");
    caption_ = model_ + QLatin1Char(' ') + linkWord_ + QStringLiteral(" Active on Com ") + portText();
    lampOn_ = !lampOn_;
    setLook(Look::Green, lampOn_ ? kLampGreen : QColor(Qt::black));
    if (debugOn_)
        appendDebug(QStringLiteral("CAT ") + digits_ + QLatin1Char('\n'));
    Getfreq(digits_);
    Q_EMIT changed();
}

void AmpControl::startStop()
{
    // STOP clears running_, and the next tick shows the stopped look; START only emits
    // reopenRequested.
    if (button_ == QLatin1String("STOP")) {
        running_ = false;
        button_ = QStringLiteral("START");
        Q_EMIT changed();
        return;
    }
    Q_EMIT reopenRequested();
}

void AmpControl::standby()
{
    if (portOpen_)
        write(ampStandbyCommand());
}

void AmpControl::enable()
{
    if (portOpen_)
        write(ampEnableCommand());
}

void AmpControl::GetPacket(quint8 byte)
{
    // None returns before changed(), so bytes inside a frame cause no redraw.
    switch (reader_.take(byte)) {
    case AmpReplyReader::Event::Stop:
        running_ = false;
        appendDebug(QStringLiteral("\n"));
        break;
    case AmpReplyReader::Event::FrameEnd:
        appendDebug(QStringLiteral("\n"));
        if (debugOn_)
            appendDebug(linkWord_ + QStringLiteral("  ") + digits_ + QLatin1Char(' ') + reader_.lastFrame() +
                        QLatin1Char('\n'));
        break;
    case AmpReplyReader::Event::None:
        return;
    }
    Q_EMIT changed();
}

void AmpControl::appendDebug(const QString& text)
{
    // A 2501st character empties the whole box rather than trimming it.
    debug_ += text;
    // The box empties itself once it holds more than it should.
    if (debug_.size() > kDebugLimit)
        debug_.clear();
}

void AmpControl::clearDebug()
{
    debug_.clear();
    Q_EMIT changed();
}

void AmpControl::write(const QByteArray& bytes) { line_->send({rig::LineStep{bytes, 0}}); }

} // namespace qv::amp

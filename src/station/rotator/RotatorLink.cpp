/*
 * Runs one rotator over a serial line. SetComport closes any current line, maps the port number to
 * a device and opens it. opened() then either records the failure in the caption, lamp and
 * indicator, or marks the port up, initialises the controller and sends any turn held during the
 * open. Poll ticks write the row's poll bytes and toggle the lamp, and received bytes go one at a
 * time to the reader for the current type. failed_ blocks turns, stops and reply handling until a
 * later open succeeds, and toolbar state is shared through the rotatorState singleton.
 */
#include "station/rotator/RotatorLink.h"

#include "rig/links/serial/ComPortMap.h"
#include "rig/links/serial/SerialLine.h"
#include "station/rotator/RotatorState.h"

namespace qv::rotator {

// Function-local static: every caller shares one state, created on first use.
RotatorState& rotatorState()
{
    static RotatorState state;
    return state;
}

RotatorLink::RotatorLink(QObject* parent) : QObject(parent)
{
    // Sets the interval only. The timer is started in initialiseRotor, and only for polled rows.
    timer_.setInterval(kStartPollMs);
    connect(&timer_, &QTimer::timeout, this, &RotatorLink::tick);
    attachLine();
}

void RotatorLink::attachLine()
{
    // The new line is a child of this link. close() may detach the current line and call this
    // again, so every connection to a line is made here.
    line_ = new rig::SerialLine(this);
    connect(line_, &rig::SerialLine::opened, this, &RotatorLink::opened);
    connect(line_, &rig::SerialLine::received, this, &RotatorLink::take);
    // A lost line marks the port closed and fails the link with kErrLine.
    connect(line_, &rig::SerialLine::lost, this, [this](const QString&) {
        portOpen_ = false;
        failLine(kErrLine);
    });
}

RotatorLink::~RotatorLink() = default;

void RotatorLink::setPollingPeriod(int ms)
{
    // A period of zero or less is ignored and the current interval stays.
    if (ms > 0)
        timer_.setInterval(ms);
}

void RotatorLink::SetComport(int port)
{
    // The old line is closed first so a reopen never leaves two lines open. Any turn held for the
    // old open is dropped.
    if (portOpen_ || opening_)
        line_->close();
    portOpen_ = false;
    opening_ = false;
    heldTurn_.clear();
    port_ = port;
    QString why;
    // A port of 0 or less skips the lookup, and opened() reports "Invalid port number". Otherwise
    // an empty device carries the lookup's reason in why.
    const QString device = port > 0 ? rig::comPortDevice(QString::number(port), &why) : QString();
    if (device.isEmpty()) {
        opened(false, port > 0 ? why : QStringLiteral("Invalid port number"));
        return;
    }
    rig::SerialSettings s;
    s.device = device;
    bool ok = false;
    // Baud text that is not a positive integer, such as "" or "abc", falls back to 9600.
    s.baud = baud_.trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        s.baud = 9600;
    // A port that opens reports open at once.
    s.settleMs = 0;
    // While opening_ is set, sendposition keeps the last bearing instead of writing it.
    opening_ = true;
    line_->open(s);
}

void RotatorLink::opened(bool ok, const QString& error)
{
    opening_ = false;
    if (!ok) {
        heldTurn_.clear();
        // Port 3 failing with the error "busy" gives the caption "Rotor - Error 8002 on Com Port:
        // 3 (busy)".
        caption_ = QStringLiteral("Rotor - Error ") + QString::number(kErrPort) + QStringLiteral(" on Com Port: ") +
                   QString::number(port_) + QStringLiteral(" (") + error + QLatin1Char(')');
        timer_.stop();
        failed_ = true;
        rotatorState().setPicture(kPictureStill);
        indicator_ = Indicator::NoPort;
        lamp_ = Lamp::White;
        Q_EMIT changed();
        return;
    }
    portOpen_ = true;
    failed_ = false;
    caption_ = QStringLiteral("Rotor on Com ") + QString::number(port_);
    // Order matters: initialising writes the row's afterOpen bytes before the held turn goes out.
    initialiseRotor();
    sendHeldTurn();
}

void RotatorLink::sendHeldTurn()
{
    if (heldTurn_.isEmpty())
        return;
    // The turn is copied and cleared first, so it leaves exactly once.
    const QString bearing = heldTurn_;
    heldTurn_.clear();
    sendposition(bearing);
}

void RotatorLink::initialiseRotor()
{
    const RotatorController& c = rotatorController(type_);
    // The arrows are disabled each time the controller is initialised, whether it is polled or
    // not.
    arrowsEnabled_ = false;
    // Polled rows get a white lamp and a running timer. Unpolled rows get a dark green lamp, no
    // timer, and their afterOpen bytes once if the port is up.
    if (c.polled) {
        lamp_ = Lamp::White;
        timer_.start();
    } else {
        lamp_ = Lamp::DarkGreen;
        timer_.stop();
        if (portOpen_ && !c.afterOpen.isEmpty())
            write({c.afterOpen});
    }
    Q_EMIT changed();
}

void RotatorLink::tick()
{
    if (!portOpen_)
        return;
    // The lamp alternates between white and red on each tick the port is open.
    lamp_ = lamp_ == Lamp::White ? Lamp::Red : Lamp::White;
    const RotatorController& c = rotatorController(type_);
    if (!c.poll.isEmpty())
        write({c.poll});
    // Set on every tick while the port is open; nothing here clears it.
    rotatorState().RotatorWindowPolling = true;
    Q_EMIT changed();
}

void RotatorLink::sendposition(const QString& bearing)
{
    if (opening_) {
        heldTurn_ = bearing;
        return;
    }
    // After a failure, or with no port, the turn is dropped rather than held.
    if (failed_ || !portOpen_)
        return;
    write(turnCommand(rotatorController(type_), bearing));
}

void RotatorLink::sendstop()
{
    // A stop also cancels a turn that is still waiting for the port to open.
    heldTurn_.clear();
    if (failed_ || !portOpen_)
        return;
    write(stopCommand(rotatorController(type_)));
    // stopped is emitted only when the line is open and not failed.
    Q_EMIT stopped();
}

void RotatorLink::write(const QList<QByteArray>& writes)
{
    if (writes.isEmpty())
        return;
    // Each write becomes its own step with a zero second field, and all steps go out as one
    // sequence.
    rig::LineSequence steps;
    for (const QByteArray& w : writes)
        steps.push_back(rig::LineStep{w, 0});
    line_->send(steps);
}

ReplyReader* RotatorLink::readerFor(const QString& type)
{
    // Each type has its own reader, so one type's partial reply and turn history never feed
    // another. M2 and unknown types get no reader, and take discards their bytes.
    if (type == QLatin1String("GS-232B"))
        return &gs232b_;
    if (type == QLatin1String("GS-232A"))
        return &gs232a_;
    if (type == QLatin1String("Hygain DCU-1"))
        return &dcu_;
    if (type == QLatin1String("Idiom Rotor-EZ"))
        return &rotorEz_;
    if (type == QLatin1String("ProSisTel"))
        return &prosistel_;
    return nullptr;
}

void RotatorLink::setTurning(bool turning)
{
    indicator_ = turning ? Indicator::Turning : Indicator::Still;
    rotatorState().setPicture(turning ? kPictureTurning : kPictureStill);
}

void RotatorLink::take(const QByteArray& bytes)
{
    bool moved = false;
    // Bytes are fed one at a time because a single read may hold several replies or only part of
    // one.
    for (char c : bytes) {
        // Once a reply has failed the link, the rest of the bytes are not read.
        if (failed_)
            return;
        ReplyReader* reader = readerFor(type_);
        if (!reader)
            continue;
        const ReplyOutcome r = reader->take(c);
        if (r.kind == ReplyOutcome::Kind::Nothing)
            continue;
        if (!r.position.isEmpty()) {
            position_ = r.position;
            needle_ = r.value;
            moved = true;
        }
        // A failed reply may still carry a position: the needle moves first, then the link fails.
        if (r.kind == ReplyOutcome::Kind::Failed) {
            if (moved)
                Q_EMIT needleMoved(needle_);
            failLine(r.error);
            return;
        }
        setTurning(r.turning);
    }
    // needleMoved and changed fire once per read, with the last position that read contained.
    if (moved) {
        Q_EMIT needleMoved(needle_);
        Q_EMIT changed();
    }
}

void RotatorLink::failLine(int error)
{
    failed_ = true;
    timer_.stop();
    caption_ = QStringLiteral("Port connection error ") + QString::number(error);
    lamp_ = Lamp::White;
    Q_EMIT changed();
}

void RotatorLink::close()
{
    timer_.stop();
    // If writes are still queued on an open line, the old line is detached and left running so its
    // last writes still go out.
    if (portOpen_ && line_->waitingSequences() > 0) {
        // What was sent last (the park) still leaves: the old line closes once
        // its queue is on the wire, on its own, and this link takes a new one.
        rig::SerialLine* old = line_;
        old->disconnect(this);
        old->setParent(nullptr);
        // The timer is the old line's child, so it dies with the line. It checks every 10 ms for
        // an empty queue.
        auto* wait = new QTimer(old);
        connect(wait, &QTimer::timeout, old, [old] {
            if (old->waitingSequences() == 0)
                old->deleteLater();
        });
        wait->start(10);
        // The link gets a fresh, unopened line for the next SetComport.
        attachLine();
    } else if (portOpen_ || opening_) {
        line_->close();
    }
    portOpen_ = false;
    opening_ = false;
    heldTurn_.clear();
}

} // namespace qv::rotator

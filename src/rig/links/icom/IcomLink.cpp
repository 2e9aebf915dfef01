#include "rig/links/icom/IcomLink.h"

#include "rig/links/icom/CivCodec.h"

#include <algorithm>
#include <optional>
#include <cmath>

namespace qv::rig {

IcomLink::IcomLink(QObject* parent) : SerialLink(parent)
{
    // The line reached the read-back of a tune: what it received before is
    // gone, and what follows speaks of that tune.
    connect(&line_, &SerialLine::discarded, this, [this](int mark) {
        markDone_ = std::max(markDone_, mark);
        assembler_.reset();
    });
}

bool IcomLink::frameOut(std::uint8_t command, const QByteArray& data)
{
    if (!canSend())
        return false;
    const auto address = civ::addressByte(rigAddress_);
    if (!address) {
        Q_EMIT addressInvalid(rigAddress_);
        return false;
    }
    const bool asks = command == civ::ReadFreq || command == civ::ReadMode;
    queue({civ::frame(*address, command, data), 0, asks}, kindOf(command));
    return true;
}

void IcomLink::pauseOut(int ms) { pause(ms); }

void IcomLink::Getfreq(const QString& tenDigitHz)
{
    const auto bcd = civ::frequencyBcd(tenDigitHz, civ::usesFourByteFrequency(modelId_));
    if (!bcd || !canSend())
        return;
    beginSequence();
    if (frameOut(civ::SetFreq, *bcd)) {
        delay();
        // Answers to enquiries sent before this tune are thrown away when the
        // line reaches its read-back; until then only a report of this very
        // frequency (the bus's echo of the tune) is taken: any other would put
        // the display back on an older frequency while newer tunes are still
        // on their way (a held tuning key).
        markIssued_ = std::max(markIssued_, markDone_) + 1;
        tuneHz_ = tenDigitHz.toLongLong();
        queue({QByteArray(), 0, false, markIssued_}, 0);
        EnquireFreq();
    }
    endSequence();
}

void IcomLink::SendMode(const QString& mode)
{
    if (!canSend())
        return;
    beginSequence();
    if (frameOut(civ::SetMode, QByteArray(1, char(civ::modeByte(mode))))) {
        delay();
        EnquireMode();
    }
    endSequence();
}

void IcomLink::EnquireFreq() { frameOut(civ::ReadFreq); }

void IcomLink::EnquireMode() { frameOut(civ::ReadMode); }

void IcomLink::delay() { pauseOut(delayMs(delayCycles_)); }

void IcomLink::delay(double cycles) { pauseOut(delayMs(cycles)); }

void IcomLink::vfoAB()
{
    if (!canSend())
        return;
    beginSequence();
    if (civ::usesVfoSelect(modelId_)) {
        frameOut(civ::SelectVfo, QByteArray(1, vfoBSelected_ ? char(0x00) : char(0x01)));
        vfoBSelected_ = !vfoBSelected_;
    } else {
        frameOut(civ::SelectVfo, QByteArray(1, char(0xB0)));
    }
    delay();
    EnquireFreq();
    delay();
    EnquireMode();
    endSequence();
}

void IcomLink::receive(const QByteArray& bytes)
{
    // One chunk gives the window at most one frequency and one mode: the
    // radio's latest, however many frames a burst held.
    std::optional<double> freq;
    QString mode;
    bool heardRig = false;
    QString debug;
    const bool trace = trafficWanted();
    const auto own = civ::addressByte(rigAddress_);
    for (char c : bytes) {
        const auto b = std::uint8_t(c);
        if (trace)
            debug += QStringLiteral(" %1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        auto frame = assembler_.feed(b);
        if (!frame)
            continue;
        if (trace)
            debug += QLatin1Char('\n');
        // A frame from the radio (not the bus's echo of ours) is its answer.
        if (own && frame->text.size() >= 10 && frame->text.mid(6, 2).toUInt(nullptr, 16) == *own)
            heardRig = true;
        const civ::Report r = civ::decode(*frame, rigAddress_, modelId_);
        if (r.freqMHz)
            freq = r.freqMHz;
        if (!r.mode.isEmpty())
            mode = r.mode;
    }
    if (heardRig)
        heard();
    if (freq && tuneOnItsWay() && std::llround(*freq * 1e6) != tuneHz_)
        freq.reset();
    if (freq)
        Q_EMIT frequencyReport(*freq);
    if (!mode.isEmpty())
        Q_EMIT modeReport(mode);
    if (!debug.isEmpty())
        Q_EMIT traffic(debug);
}

unsigned IcomLink::kindOf(std::uint8_t command)
{
    switch (command) {
    case civ::SetFreq: return LineKind::SetFreq;
    case civ::SetMode: return LineKind::SetMode;
    case civ::ReadFreq: return LineKind::ReadFreq;
    case civ::ReadMode: return LineKind::ReadMode;
    default: return LineKind::Other;
    }
}

} // namespace qv::rig

#include "rig/links/icom/IcomLink.h"

#include "rig/links/icom/CivCodec.h"

#include <algorithm>
#include <cmath>

namespace qv::rig {

int delayMs(double cycles)
{
    if (!(cycles > 0))
        return 0;
    return int(std::min(2000.0, std::round(cycles / 100000.0)));
}

IcomLink::IcomLink(QObject* parent) : QObject(parent)
{
    connect(&line_, &SerialLine::opened, this, [this](bool ok, const QString& error) {
        opening_ = false;
        open_ = ok;
        Q_EMIT opened(ok, error);
    });
    connect(&line_, &SerialLine::lost, this, [this](const QString& error) {
        open_ = false;
        opening_ = false;
        Q_EMIT lost(error);
    });
    connect(&line_, &SerialLine::received, this, &IcomLink::receive);
}

void IcomLink::setCommport(const SerialSettings& settings)
{
    open_ = false;
    opening_ = true;
    pending_.clear();
    assembler_.reset();
    line_.open(settings);
}

void IcomLink::closePort()
{
    open_ = false;
    opening_ = false;
    pending_.clear();
    line_.close();
}

void IcomLink::beginSequence() { ++sequenceDepth_; }

void IcomLink::endSequence()
{
    if (sequenceDepth_ > 0 && --sequenceDepth_ == 0)
        flush();
}

void IcomLink::flush()
{
    if (sequenceDepth_ > 0 || pending_.empty())
        return;
    line_.send(pending_);
    pending_.clear();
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
    pending_.push_back({civ::frame(*address, command, data), 0});
    flush();
    return true;
}

void IcomLink::pauseOut(int ms)
{
    if (!canSend() || ms <= 0)
        return;
    pending_.push_back({QByteArray(), ms});
    flush();
}

void IcomLink::Getfreq(const QString& tenDigitHz)
{
    const auto bcd = civ::frequencyBcd(tenDigitHz, civ::usesFourByteFrequency(modelId_));
    if (!bcd || !canSend())
        return;
    beginSequence();
    if (frameOut(civ::SetFreq, *bcd)) {
        delay();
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
    QString debug;
    for (char c : bytes) {
        const auto b = std::uint8_t(c);
        debug += QStringLiteral(" %1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        auto frame = assembler_.feed(b);
        if (!frame)
            continue;
        debug += QLatin1Char('\n');
        const civ::Report r = civ::decode(*frame, rigAddress_, modelId_);
        if (r.freqMHz)
            Q_EMIT frequencyReport(*r.freqMHz);
        if (!r.mode.isEmpty())
            Q_EMIT modeReport(r.mode);
    }
    if (!debug.isEmpty())
        Q_EMIT traffic(debug);
}

} // namespace qv::rig

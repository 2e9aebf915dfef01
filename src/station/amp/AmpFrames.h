#pragma once

#include "rig/links/icom/CivCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv::amp {

// The Acom S-series models the window offers, in list order.
QStringList ampModels();
// The model every load starts with, whatever was stored.
inline QString defaultAmpModel() { return QStringLiteral("Acom 700S"); }

// A frequency in MHz as the window's VFO box shows it: "#.000" (14.074 gives
// "14.074", 0.5 gives ".500"). Empty for a value that is no number.
QString vfoText(double mhz);
// The VFO box's text read as MHz ("," taken as "."); nullopt when it is no number.
std::optional<double> vfoMHz(const QString& text);
// Ten decimal digits of Hz ("0014074000"), as the radios' CI-V frames count
// them; empty when the value does not fit.
using civ::tenDigitHz;

// Whether the amplifier takes a band (ADIF name, "20m"): 160 m to 6 m with
// the WARC bands, and 4 m on the Acom 500S only.
bool ampBandAllowed(const QString& band, const QString& model);

// The CI-V style transceive frame FE FE 00 aa 00 f0..f4 FD the amplifier's CAT
// input reads: aa is the address box read as hexadecimal, f0..f4 the ten
// digits as packed BCD pairs, least significant pair first. nullopt when the
// address is not one hexadecimal byte or the digits are not ten digits, since
// no frame can be built then.
std::optional<QByteArray> ampFrequencyFrame(const QString& tenDigits, const QString& addressHex);

// The "STBY" and "Enable" commands, as the amplifier's protocol gives them.
QByteArray ampStandbyCommand();
QByteArray ampEnableCommand();

// What came back from the amplifier, byte by byte (GetPacket). Replies are not
// decoded: two zero bytes since the last frame end stop the sending, and an FD
// ends a frame.
class AmpReplyReader {
public:
    enum class Event { None, Stop, FrameEnd };
    Event take(quint8 byte);
    // The received bytes as hexadecimal text since the last frame end; after
    // FrameEnd, the frame just ended.
    const QString& text() const { return text_; }
    const QString& lastFrame() const { return lastFrame_; }

private:
    QString text_;
    QString lastFrame_;
};

} // namespace qv::amp

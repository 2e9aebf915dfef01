#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace qv::civ {

// One frame as it came off the bus, in the text forms the decoders read:
// `text` is every kept byte as two upper-case hex digits, FE preamble to FD;
// `number` is the body (addresses, command, data) in reverse order, so that the
// BCD frequency bytes, least significant first on the wire, read as the
// frequency's digits most significant first at its front.
struct ReceivedFrame {
    QString text;
    QString number;
};

// Collects bytes into frames. Only bytes that follow exactly two FE are kept,
// so noise before a preamble and the body of a frame that began with three FE
// are dropped; state resets at every FD. A frame whose FD is lost is decoded at
// the next FD (the next frame's body then is dropped). A flood of bytes without
// FD is cut off after kMaxBodyBytes: the frame is thrown away and nothing more is
// kept until the next preamble; a run of FE is held as three at most. What the
// assembler holds before an FD is therefore bounded, whatever the line sends.
class FrameAssembler {
public:
    static constexpr int kMaxBodyBytes = 32;

    std::optional<ReceivedFrame> feed(std::uint8_t byte);
    void reset();
    // Characters held for the frame being collected.
    int held() const { return int(text_.size() + number_.size()); }

private:
    QString text_;
    QString number_;
    int preambles_ = 0;
    int bodyBytes_ = 0;
};

// What a frame tells the window: a new frequency (MHz, without transverter
// offset) and/or a mode text to show.
struct Report {
    std::optional<double> freqMHz;
    QString mode;
    bool empty() const { return !freqMHz && mode.isEmpty(); }
};

// The decoder of every Icom but the two old four-byte radios: frequency from
// 00 (transceive), 03 (reply) and 05 (a set-frequency frame, our own echo
// included); mode from 01 and 04 unless the rig's frame carries an FB FD.
Report decodeStandard(const ReceivedFrame& f, const QString& rigAddress);
// IC-735/IC-731: frequency only from 00 with four bytes; mode as above.
Report decodeFourByte(const ReceivedFrame& f);
Report decode(const ReceivedFrame& f, const QString& rigAddress, const QString& rigModelId);

} // namespace qv::civ

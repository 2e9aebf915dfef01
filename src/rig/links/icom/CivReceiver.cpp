#include "rig/links/icom/CivReceiver.h"

#include "rig/links/icom/CivCodec.h"

namespace qv::civ {

namespace {

QString hexPair(std::uint8_t b)
{
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

// The frequency read from the front of the reversed body. The radio's BCD
// digits must all be decimal: a frame with A-F nibbles is noise, not a
// frequency, and is ignored rather than read as a wrong number.
std::optional<double> bcdMHz(const QString& number, int digits)
{
    if (number.size() < digits)
        return std::nullopt;
    qlonglong hz = 0;
    for (int i = 0; i < digits; ++i) {
        const QChar c = number.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        hz = hz * 10 + c.digitValue();
    }
    return double(hz) / 1000000.0;
}

QString command(const ReceivedFrame& f) { return f.text.mid(8, 2); }

int dataBytes(const ReceivedFrame& f) { return f.number.size() / 2 - 3; }

QString modeOf(const ReceivedFrame& f)
{
    bool ok = false;
    const uint b = f.text.mid(10, 2).toUInt(&ok, 16);
    return ok ? modeText(std::uint8_t(b)) : QString();
}

} // namespace

std::optional<ReceivedFrame> FrameAssembler::feed(std::uint8_t byte)
{
    if (byte == kPreamble) {
        // Past two preambles the frame is dropped anyway: a run of FE is
        // counted as a third, never kept, so it cannot grow the buffer.
        if (preambles_ < 3) {
            text_ += QStringLiteral("FE");
            ++preambles_;
        }
        return std::nullopt;
    }
    if (byte == kTerminator) {
        std::optional<ReceivedFrame> done;
        if (preambles_ > 0 || !text_.isEmpty()) {
            text_ += QStringLiteral("FD");
            done = ReceivedFrame{text_, number_};
        }
        reset();
        return done;
    }
    if (preambles_ != 2)
        return std::nullopt;
    if (++bodyBytes_ > kMaxBodyBytes) {
        reset();
        return std::nullopt;
    }
    const QString pair = hexPair(byte);
    text_ += pair;
    number_.prepend(pair);
    return std::nullopt;
}

void FrameAssembler::reset()
{
    text_.clear();
    number_.clear();
    preambles_ = 0;
    bodyBytes_ = 0;
}

Report decodeStandard(const ReceivedFrame& f, const QString& rigAddress)
{
    Report r;
    if (f.text.size() < 12)
        return r;
    // Acknowledged frames from our own radio are not mode reports.
    const bool fromRig = f.text.mid(6, 2).compare(rigAddress.trimmed(), Qt::CaseInsensitive) == 0;
    const bool acknowledged = fromRig && f.text.contains(QLatin1String("FBFD"));
    if (f.text.mid(10, 2) == QLatin1String("FD"))
        return r;
    const QString cmd = command(f);
    if (cmd == QLatin1String("00") || cmd == QLatin1String("03") || cmd == QLatin1String("05")) {
        // Any station's frequency frame counts, the echo of our own 05 too.
        if (dataBytes(f) >= 5)
            r.freqMHz = bcdMHz(f.number, 10);
    } else if ((cmd == QLatin1String("01") || cmd == QLatin1String("04")) && !acknowledged) {
        r.mode = modeOf(f);
    }
    return r;
}

Report decodeFourByte(const ReceivedFrame& f)
{
    Report r;
    if (f.text.size() < 12)
        return r;
    const QString cmd = command(f);
    if (cmd == QLatin1String("00")) {
        if (f.text.size() >= 15 && dataBytes(f) >= 4)
            r.freqMHz = bcdMHz(f.number, 8);
    } else if ((cmd == QLatin1String("01") || cmd == QLatin1String("04"))
               && !f.text.contains(QLatin1String("FBFD"))) {
        r.mode = modeOf(f);
    }
    return r;
}

Report decode(const ReceivedFrame& f, const QString& rigAddress, const QString& rigModelId)
{
    return usesFourByteFrequency(rigModelId) ? decodeFourByte(f) : decodeStandard(f, rigAddress);
}

} // namespace qv::civ

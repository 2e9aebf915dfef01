#include "station/amp/AmpFrames.h"

#include <cmath>

namespace qv::amp {

QStringList ampModels()
{
    return {QStringLiteral("Acom 400S"), QStringLiteral("Acom 500S"), QStringLiteral("Acom 600S"),
            QStringLiteral("Acom 700S"), QStringLiteral("Acom 1020S"), QStringLiteral("Unknown")};
}

QString vfoText(double mhz)
{
    if (!std::isfinite(mhz))
        return {};
    QString t = QString::number(mhz, 'f', 3);
    // "#.000": no digit before the point when the whole part is zero.
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}

std::optional<double> vfoMHz(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool ampBandAllowed(const QString& band, const QString& model)
{
    static const char* const bands[] = {"160m", "80m", "60m", "40m", "30m", "20m",
                                        "17m",  "15m", "12m", "10m", "6m"};
    if (band == QLatin1String("4m"))
        return model == QLatin1String("Acom 500S");
    for (const char* b : bands)
        if (band == QLatin1String(b))
            return true;
    return false;
}

std::optional<QByteArray> ampFrequencyFrame(const QString& tenDigits, const QString& addressHex)
{
    bool ok = false;
    const QString a = addressHex.trimmed();
    const uint address = a.toUInt(&ok, 16);
    if (!ok || a.isEmpty() || address > 0xFF)
        return std::nullopt;
    // The pairs from the right: Hz and tens of Hz first.
    const std::optional<QByteArray> bcd = civ::frequencyBcd(tenDigits, false);
    if (!bcd)
        return std::nullopt;
    QByteArray f;
    f.append(char(civ::kPreamble)).append(char(civ::kPreamble)).append(char(0x00)).append(char(address));
    f.append(char(civ::TransceiveFreq)).append(*bcd).append(char(civ::kTerminator));
    return f;
}

QByteArray ampStandbyCommand()
{
    // The last byte brings the sum of the eight to 0 modulo 256.
    return QByteArray::fromHex("558108020005001B");
}

// Kept as the amplifier's documents give it, though it does not meet the
// zero-sum rule the standby command meets.
QByteArray ampEnableCommand() { return QByteArray::fromHex("5500192004001500"); }

AmpReplyReader::Event AmpReplyReader::take(quint8 byte)
{
    text_ += QStringLiteral("%1").arg(uint(byte), 2, 16, QLatin1Char('0')).toUpper();
    if (text_ == QLatin1String("0000")) {
        text_.clear();
        return Event::Stop;
    }
    if (text_.endsWith(QLatin1String("FD"))) {
        lastFrame_ = text_;
        text_.clear();
        return Event::FrameEnd;
    }
    return Event::None;
}

} // namespace qv::amp

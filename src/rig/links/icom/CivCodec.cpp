/*
 * Stateless helpers that turn window-level values into CI-V bytes and back. The model checks
 * choose the frequency width and the VFO command, while addressByte and frame assemble an outgoing
 * frame. tenDigitHz and frequencyBcd take a frequency in MHz to a packed-BCD body, and modeByte
 * and modeText map mode texts to bytes in each direction. The empty text tenDigitHz returns for a
 * value out of range fails frequencyBcd's ten-digit check, so nothing is framed from it.
 */
#include "rig/links/icom/CivCodec.h"

#include <cmath>

namespace qv::civ {

bool usesFourByteFrequency(const QString& rigModelId)
{
    return rigModelId == QLatin1String("IC735") || rigModelId == QLatin1String("IC731");
}

bool usesVfoSelect(const QString& rigModelId)
{
    return rigModelId == QLatin1String("IC735");
}

std::optional<std::uint8_t> addressByte(const QString& rigAddress)
{
    const QString t = rigAddress.trimmed();
    // More than two characters are refused before parsing, so "058" fails even though its value
    // would fit in one byte.
    if (t.isEmpty() || t.size() > 2)
        return std::nullopt;
    bool ok = false;
    const uint v = t.toUInt(&ok, 16);
    if (!ok || v > 0xFF)
        return std::nullopt;
    return static_cast<std::uint8_t>(v);
}

QByteArray frame(std::uint8_t rigAddress, std::uint8_t command, const QByteArray& data)
{
    QByteArray f;
    // Six bytes of overhead: two preambles, the to address, the from address, the command and the
    // terminator.
    f.reserve(6 + data.size());
    f.append(char(kPreamble)).append(char(kPreamble));
    f.append(char(rigAddress)).append(char(kControllerAddress)).append(char(command));
    f.append(data);
    f.append(char(kTerminator));
    return f;
}

std::optional<QByteArray> frequencyBcd(const QString& hz, bool fourBytes)
{
    if (hz.size() != 10)
        return std::nullopt;
    for (QChar c : hz)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    QByteArray out;
    // Pairs 9-10, 7-8, 5-6, 3-4 and, for five bytes, 1-2: units of Hz first.
    const int pairs = fourBytes ? 4 : 5;
    for (int i = 0; i < pairs; ++i) {
        // For example, "0007030000" gives 00 00 03 07 00, and each byte packs two digits as high
        // and low nibble (digits 1 and 4 give 0x14). The four-byte form stops before the pair at
        // indexes 0 and 1.
        const int at = 8 - 2 * i;
        const int hi = hz.at(at).digitValue();
        const int lo = hz.at(at + 1).digitValue();
        out.append(char((hi << 4) | lo));
    }
    return out;
}

QString tenDigitHz(double mhz)
{
    // Rounding absorbs floating error: 14.074 × 1e6 is not exact, but it rounds to 14074000,
    // giving "0014074000". The !(hz >= 0) test also catches NaN.
    const double hz = std::round(mhz * 1000000.0);
    if (!(hz >= 0) || hz > 9999999999.0)
        return {};
    return QStringLiteral("%1").arg(static_cast<qlonglong>(hz), 10, 10, QLatin1Char('0'));
}

std::uint8_t modeByte(const QString& modeText)
{
    const QString m = modeText.trimmed().toUpper();
    if (m == QLatin1String("USB")) return 0x01;
    if (m == QLatin1String("AM")) return 0x02;
    if (m == QLatin1String("CW") || m == QLatin1String("A1A")) return 0x03;
    if (m == QLatin1String("RTTY") || m == QLatin1String("FSK")) return 0x04;
    if (m == QLatin1String("FM")) return 0x05;
    return 0x00;   // "LSB" and every text the radio has no byte for
}

QString modeText(std::uint8_t b)
{
    // Byte 0x07 reads back as "CW-R", but modeByte has no entry for that text, so sending it back
    // gives 0x00. Byte 0x06 and bytes above 0x07 give an empty text.
    switch (b) {
    case 0x00: return QStringLiteral("LSB");
    case 0x01: return QStringLiteral("USB");
    case 0x02: return QStringLiteral("AM");
    case 0x03: return QStringLiteral("CW");
    case 0x04: return QStringLiteral("RTTY");
    case 0x05: return QStringLiteral("FM");
    case 0x07: return QStringLiteral("CW-R");
    default: return {};
    }
}

} // namespace qv::civ

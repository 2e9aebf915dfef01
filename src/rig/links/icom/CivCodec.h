#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace qv::civ {

// Icom's CI-V bus: every frame is FE FE <to> <from> <command> <data...> FD.
// Our own controller address is 00 (hamlib uses E0; radios answer either).
inline constexpr std::uint8_t kPreamble = 0xFE;
inline constexpr std::uint8_t kTerminator = 0xFD;
inline constexpr std::uint8_t kControllerAddress = 0x00;

enum Command : std::uint8_t {
    TransceiveFreq = 0x00,
    TransceiveMode = 0x01,
    ReadFreq = 0x03,
    ReadMode = 0x04,
    SetFreq = 0x05,
    SetMode = 0x06,
    SelectVfo = 0x07,
};

// The ids of the two old radios that count frequencies in four BCD bytes.
bool usesFourByteFrequency(const QString& rigModelId);
bool usesVfoSelect(const QString& rigModelId);   // IC735: 07 00 / 07 01 in place of 07 B0

// `RigAddress` is hexadecimal text without "h" ("58", "5e"). A text that is not
// one byte of hex cannot address a radio: nullopt, and nothing is sent.
std::optional<std::uint8_t> addressByte(const QString& rigAddress);

QByteArray frame(std::uint8_t rigAddress, std::uint8_t command, const QByteArray& data = {});

// Ten decimal digits of Hz ("0014074000") as packed BCD, least significant pair
// first: 00 40 07 14 00; the four-byte form leaves off the GHz/100 MHz pair.
// Anything but ten digits gives nullopt.
std::optional<QByteArray> frequencyBcd(const QString& tenDigitHz, bool fourBytes);
// The Hz text callers pass to Getfreq: MHz x 1,000,000 as ten digits.
QString tenDigitHz(double mhz);

// Mode byte sent for a mode text (any case); unknown texts send LSB (00).
std::uint8_t modeByte(const QString& modeText);
// Mode text shown for a mode byte read back; bytes we do not know give "".
QString modeText(std::uint8_t modeByte);

} // namespace qv::civ

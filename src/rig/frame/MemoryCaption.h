#pragma once

#include <QString>

#include <optional>

namespace qv::rig {

// The caption of a memory button: MHz with five decimals in the system's
// number format and no digit before the separator below 1 MHz (".47500",
// "14,07400" under a decimal comma); empty for 0 or less.
QString memoryCaption(double mhz);

// A caption, a typed answer or a pasted text read as MHz, with either
// separator ("14.074", "14,074", ".475"); a sign is allowed. nullopt for
// anything else ("abc", "1e3", "14.074 MHz", "1.2.3", "").
std::optional<double> readFrequency(const QString& text);

// What a button's caption stores in Freq1: the caption read as a number, 0
// for an empty caption (or one that is no number).
double captionFreq1(const QString& caption);

// The separator the system writes decimals with ("." or ",").
QString decimalSeparator();

// A caption in the system's separator ("1.800" -> "1,800" under a decimal
// comma, and back).
QString inSystemSeparator(const QString& caption);

} // namespace qv::rig

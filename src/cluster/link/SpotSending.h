#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// The spot window's texts, apart from its widgets.

// A log frequency in MHz as the kHz a spot carries: "#000.0" with a point
// whatever the locale (14.025 -> "14025.0", 0.05 -> "050.0").
QString spotFrequencyText(double mhz);

// The VHF remark: own locator, "<" propagation ">", the DX locator, and the
// distance ("800km") from 500 km on 144 MHz and up. Nothing when the remarks
// are not exactly a locator or the remark stays as it is (below 500 km under
// 50 MHz).
std::optional<QString> vhfRemark(const QString& stationLocator, const QString& propagation, const QString& remarks,
                                 double mhz);

// The spot line: command word (as typed), kHz, callsign and remarks, each
// trimmed and kept on one line (line ends and control characters become blanks),
// with no blank at its end.
QString spotCommand(const QString& word, const QString& kHz, const QString& call, const QString& remarks);

// The host types of the cluster link, by the name kept in the settings.
enum class ClusterHost { QvNet, Agw, Winpack, DxTelnet, None };
ClusterHost clusterHostOf(const QString& name);

// The DDE topic DX-Telnet shows between "[" and "]" in the title of its main
// window: the first title naming "DX-Telnet" decides; empty when there is
// none or its brackets are missing or out of order.
QString GetDXTelnetTopic(const QStringList& windowTitles);

} // namespace qv

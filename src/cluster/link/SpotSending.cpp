/*
 * Formats the parts of a spot sent to a cluster: the frequency in kHz with one decimal, an
 * optional locator remark for higher bands, and the command line itself. It also maps a host name
 * to ClusterHost and picks a DDE topic out of window titles.
 */
#include "cluster/link/SpotSending.h"

#include "callsign/Locator.h"
#include "callsign/PathCosine.h"
#include "convert/OneLineText.h"

#include <cmath>

namespace qv {

QString spotFrequencyText(double mhz)
{
    // Rounds to 0.1 kHz and pads to at least three digits before the point: 7.0255 MHz gives
    // 7025.5, 0.1357 gives 135.7, and 0.05 gives 050.0.
    const double kHz = std::round(mhz * 10000.0) / 10.0;
    QString t = QString::number(kHz, 'f', 1);
    const qsizetype point = t.indexOf(u'.');
    if (point < 3)
        t.prepend(QString(3 - point, u'0'));
    return t;
}

std::optional<QString> vhfRemark(const QString& stationLocator, const QString& propagation, const QString& remarks,
                                 double mhz)
{
    if (stationLocator.isEmpty())
        return std::nullopt;
    const QString trimmed = remarks.trimmed();
    // Only remarks that are a 4- or 6-character locator after trimming can become a remark here.
    if (trimmed.size() != 4 && trimmed.size() != 6)
        return std::nullopt;
    const PathInfo path = QRAData(trimmed, stationLocator);
    if (!path.Valid || trimmed.isEmpty())
        return std::nullopt;
    const QString dx = trimmed.toUpper();
    const int d = path.Km;
    const QString head = stationLocator + QLatin1Char('<') + propagation + QLatin1Char('>') + dx;
    // Under 500 km the bare head is returned, and only at 50 MHz and up. From 500 km the distance
    // is appended at 144 MHz and up, and the head alone is returned below that.
    if (d < 500)
        return mhz >= 50 ? std::optional<QString>(head) : std::nullopt;
    if (mhz >= 144)
        return head + QLatin1Char(' ') + QString::number(d) + QStringLiteral("km");
    return head;
}

// Each part passes through oneLineText, and the blanks that empty parts leave at the end are
// stripped.
QString spotCommand(const QString& word, const QString& kHz, const QString& call, const QString& remarks)
{
    QString line = oneLineText(word) + QLatin1Char(' ') + oneLineText(kHz.trimmed()) + QLatin1Char(' ')
        + oneLineText(call.trimmed()) + QLatin1Char(' ') + oneLineText(remarks.trimmed());
    // Empty remarks leave no blank at the end of the line.
    while (line.endsWith(u' '))
        line.chop(1);
    return line;
}

ClusterHost clusterHostOf(const QString& name)
{
    const QString n = name.trimmed();
    if (n.compare(QLatin1String("QVNET"), Qt::CaseInsensitive) == 0)
        return ClusterHost::QvNet;
    if (n.compare(QLatin1String("AGWPE"), Qt::CaseInsensitive) == 0)
        return ClusterHost::Agw;
    if (n.compare(QLatin1String("Winpack"), Qt::CaseInsensitive) == 0)
        return ClusterHost::Winpack;
    if (n.compare(QLatin1String("DXTelnet"), Qt::CaseInsensitive) == 0)
        return ClusterHost::DxTelnet;
    return ClusterHost::None;
}

// Only the first title containing DX-Telnet counts: its text between the first '[' and the first
// ']' is the topic, so "DX-Telnet [Spot]" gives "Spot". A malformed match returns empty without
// trying later titles.
QString GetDXTelnetTopic(const QStringList& windowTitles)
{
    for (const QString& title : windowTitles) {
        if (title.isEmpty() || !title.contains(QLatin1String("DX-Telnet"), Qt::CaseInsensitive))
            continue;
        const int open = title.indexOf(QLatin1Char('['));
        const int close = title.indexOf(QLatin1Char(']'));
        if (open < 0 || close < 0 || close < open)
            return {};
        return title.mid(open + 1, close - open - 1);
    }
    return {};
}

} // namespace qv

/*
 * Turns what a rig window reads into what the log entry and the band view take: the band as the
 * band list writes it, the VFO display text, and the mode as logged. VFOChange first checks that
 * the display text is a number, then sets RigFreq and RigLogFreq on the shared RigContext, puts
 * the band into the entry's band list while the auto-date button is down, and calls the band view
 * callback when one is set. The mode helpers let only short printable ASCII from the rig reach the
 * display or the log.
 */
#include "rig/frame/HandOver.h"

#include "convert/BandPlans.h"
#include "convert/ModeConversions.h"
#include "convert/ModeTable.h"
#include "rig/frame/RigContext.h"
#include "rig/frame/Transverter.h"

#include <cmath>

namespace qv::rig {

QString bandText(double band)
{
    // With ten significant digits and 'g', trailing zeros are dropped: 14 gives "14", 1.8 gives
    // "1.8", 10.1 gives "10.1".
    return QString::number(band, 'g', 10);
}

QString vfoDisplayText(double mhz)
{
    // Rounding to whole 10 Hz steps first keeps the two digit groups consistent: 14.07412 gives
    // 1407412, whole 14, frac 7412, padded to "07412", shown as "14.074 12".
    const qlonglong tenHz = qlonglong(std::llround(mhz * 100000.0));
    const qlonglong whole = tenHz / 100000;
    const qlonglong frac = std::llabs(tenHz % 100000);
    const QString f = QStringLiteral("%1").arg(frac, 5, 10, QLatin1Char('0'));
    // The sign comes from tenHz, because whole is 0 for -0.5 MHz (tenHz -50000), which gives
    // "-0.500 00".
    QString sign = (tenHz < 0) ? QStringLiteral("-") : QString();
    return sign + QString::number(std::llabs(whole)) + QLatin1Char('.') + f.left(3) + QLatin1Char(' ') + f.mid(3);
}

HandOverResult VFOChange(const QString& vfoText, double freq, double offset, bool addFrequency, RigContext& ctx,
                         EntryHandOver& entry)
{
    HandOverResult r;
    // The frequency may be moved into the transverter's IF band before anything below uses it.
    freq = ifCheckedFreq(freq, offset);
    QString t = vfoText;
    // The display's blank is removed so that "14.074 12" parses; only the success of the parse is
    // used, not its value.
    t.remove(QLatin1Char(' '));
    bool ok = false;
    t.toDouble(&ok);
    // On a non-number, RigFreq keeps its old value, while RigLogFreq and the result's freq become
    // 0.
    if (!ok) {
        r.freq = 0;
        ctx.RigLogFreq = 0;
        return r;
    }
    r.number = true;
    r.freq = freq;
    ctx.RigFreq = freq;
    // The band is looked up from the on-air frequency, freq plus the offset.
    const double band = GetBandFromFreq(freq + offset);
    r.bandText = bandText(band);
    // The band as the log writes it; "70" stays "70" (there is no 69 MHz band).
    if (entry.autoDateDown() && band > 0 && r.bandText != entry.bandListText())
        entry.setBandListText(r.bandText);
    ctx.RigLogFreq = addFrequency ? freq + offset : 0;
    if (ctx.bandViewFollow)
        ctx.bandViewFollow(freq * 1000.0, offset);
    return r;
}

bool isRigModeText(const QString& mode)
{
    if (mode.size() > 16)
        return false;
    for (QChar c : mode)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

QString shownRigText(const QString& text)
{
    QString out;
    // Only the first 40 characters are shown; a control character 0x07 becomes "<07>".
    for (QChar c : text.left(40)) {
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
            out += c;
        else
            out += QStringLiteral("<%1>").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    }
    return text.size() > 40 ? out + QStringLiteral("...") : out;
}

bool rigModeMayJoinTheList(const QString& mode)
{
    return isRigModeText(mode) && ModeTable::instance().knows(mode);
}

QString ChangeMode(const QString& mode, bool changeMode, bool changeRttyFsk, const QString& rttyMode)
{
    if (mode.compare(QLatin1String("mode"), Qt::CaseInsensitive) == 0)
        return {};
    QString out = mode;
    const QString m = mode.toUpper();
    if (m == QLatin1String("USB") || m == QLatin1String("LSB"))
        out = QStringLiteral("SSB");
    else if (changeRttyFsk
             && (m == QLatin1String("RTTY") || m == QLatin1String("FSK") || m == QLatin1String("PSK")
                 || m == QLatin1String("PKT")))
        out = rttyMode;
    // This runs after the SSB and RTTY mappings and overrides them, and it converts the original
    // mode rather than out.
    if (changeMode)
        out = ModeToEmission(mode);
    return out;
}

} // namespace qv::rig

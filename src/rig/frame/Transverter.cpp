/*
 * Works out, without touching the window, what a rig window should show and send after an offset
 * is chosen from the list or the transverter menu is clicked. chooseOffset and toggleTransverter
 * read the offset text, refuse any offset for which GetTransverterIF finds no band, and build the
 * resulting TransverterStep through off or onWith. onWith also pulls the frequency onto the IF
 * band through ifCheckedFreq.
 */
#include "rig/frame/Transverter.h"

#include "convert/BandPlans.h"

#include <cmath>

namespace qv::rig {

double ifCheckedFreq(double freq, double offset)
{
    if (!(offset > 0))
        return freq;
    const double ifBand = GetTransverterIF(offset);
    // A frequency whose band differs from the IF band becomes the IF band's value. For example,
    // with offset 116 (IF 28), 14.2 MHz lies in band 14, not 28, so 28 is returned.
    if (ifBand > 0 && GetBandFromFreq(freq) != ifBand)
        return ifBand;
    return freq;
}

QString transverterCaption(double offset)
{
    return QStringLiteral("Transvert %1 + %2").arg(GetTransverterIF(offset)).arg(offset);
}

namespace {

TransverterStep off(double freq, bool menuVisible)
{
    TransverterStep s;
    s.caption = QStringLiteral("Transvert OFF");
    s.menuVisible = menuVisible;
    s.freq = freq;
    return s;
}

TransverterStep onWith(double offset, double freq)
{
    TransverterStep s;
    s.on = true;
    s.offset = offset;
    s.caption = transverterCaption(offset);
    s.menuVisible = true;
    s.freq = ifCheckedFreq(freq, offset);
    return s;
}

} // namespace

TransverterStep chooseOffset(const QString& offsetText, double freq)
{
    bool ok = false;
    // The offset is taken as typed here, not rounded as toggleTransverter does.
    const double o = offsetText.trimmed().toDouble(&ok);
    if (!ok || !(o > 0))
        return off(freq, false);
    if (GetTransverterIF(o) <= 0) {
        TransverterStep s = off(freq, false);
        // The step stays off, and `refused` tells the caller why the chosen offset was dropped.
        s.refused = QStringLiteral("No IF band for a %1 MHz offset").arg(offsetText.trimmed());
        return s;
    }
    return onWith(o, freq);
}

TransverterStep toggleTransverter(bool on, const QString& offsetText, double freq)
{
    if (on)
        return off(freq, true);
    bool ok = false;
    // The menu path rounds to whole MHz, so "116.4" is checked as 116.
    const double o = std::round(offsetText.trimmed().toDouble(&ok));
    if (!ok || !(o > 0) || GetTransverterIF(o) <= 0) {
        // The menu stays visible when the text is a positive number lacking an IF band, and is
        // hidden when it is no positive number at all.
        TransverterStep s = off(freq, ok && o > 0);
        s.refused = QStringLiteral("No IF band for a %1 MHz offset").arg(offsetText.trimmed());
        return s;
    }
    return onWith(o, freq);
}

} // namespace qv::rig

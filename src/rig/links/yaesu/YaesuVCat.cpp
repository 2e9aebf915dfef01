/*
 * Decodes replies of newer Yaesu radios and shapes their frequency and mode texts with the shared
 * CAT helpers. The mode table maps reply characters to mode names in both directions, decode sorts
 * a reply by its two-letter name into a Report, and frequencyText pads the Hz text for models
 * whose FA takes nine digits.
 */
#include "rig/links/yaesu/YaesuVCat.h"

#include "rig/links/cat/CatModeTable.h"

#include <QStringList>

namespace qv::rig::yaesuv {

namespace {

// Eight to eleven Hz digits after the command name, and nothing more.
std::optional<double> hzAfterName(const QString& r) { return cat::hzDigitsMhz(r.mid(2), 8, 11); }

// clang-format off
const cat::ModeRow kYaesuVModes[] = {
    {"1",   "LSB",  "LSB"},
    {"2",   "USB",  "USB"},
    {"37",  "CW",   "CW|A1A"},
    {"4AB", "FM",   "FM"},
    {"5D",  "AM",   "AM"},
    {"69",  "RTTY", "RTTY|FSK"},
    {"C",   "PKT",  ""},
};
// clang-format on

} // namespace

Report decode(const QString& reply)
{
    const auto [r, name] = cat::replyFields(reply);
    Report out;
    if (name == QLatin1String("FA") || name == QLatin1String("FB")) {
        const auto mhz = hzAfterName(r);
        // A malformed FA or FB returns with known false, so the window does not count it as heard.
        if (!mhz)
            return out;
        out.known = true;
        (name == QLatin1String("FA") ? out.vfoA : out.vfoB) = mhz;
    } else if (name == QLatin1String("MD")) {
        // MD0 (main receiver) or MD1 (sub): both set the one mode label.
        const QString rest = r.mid(2);
        // The reply must be exactly two characters, receiver 0 or 1 and then a mode character. An
        // unknown mode character still sets known but leaves mode empty.
        if (rest.size() != 2 || (rest.at(0) != QLatin1Char('0') && rest.at(0) != QLatin1Char('1')))
            return out;
        out.known = true;
        const QString m = modeText(rest.at(1).toUpper());
        if (!m.isEmpty())
            out.mode = m;
    } else if (name == QLatin1String("IF") || name == QLatin1String("VS") || name == QLatin1String("AI")) {
        out.known = true;
    }
    return out;
}

QChar modeDigit(const QString& mode) { return cat::modeDigit(kYaesuVModes, mode); }

QString modeText(QChar digit) { return cat::modeText(kYaesuVModes, digit); }

bool takesNineDigits(const QString& modelId)
{
    static const QStringList ids{"FTDX101D", "FTDX101", "FTDX101MP", "FT891", "FT991",
                                 "FTDX10", "FT710", "FTX-1"};
    // The id is trimmed and uppercased first, so "ft991 " matches.
    return ids.contains(modelId.trimmed().toUpper());
}

QString eightDigitHz(double mhz)
{
    return cat::zeroPaddedHz(mhz, 8);
}

QString frequencyText(const QString& modelId, const QString& hz)
{
    // The eight-digit "07074000" becomes "007074000". At most one zero is added, so text shorter
    // than eight stays short of nine.
    if (takesNineDigits(modelId) && hz.size() < 9)
        return QLatin1Char('0') + hz;
    return hz;
}

} // namespace qv::rig::yaesuv

/*
 * Reads and builds the lines of the ";"-terminated Kenwood and Elecraft link. decode turns one
 * reply into a Report, and the mode table maps mode texts to and from the radio's digits. The
 * remaining helpers build the FA/FB commands, the eleven-digit Hz field and the auto-information
 * command a model needs.
 */
#include "rig/links/kenwood/KenwoodCat.h"

#include "rig/links/cat/CatModeTable.h"

#include <QStringList>

namespace qv::rig::kenwood {

namespace {

// The eleven Hz digits after the command name.
std::optional<double> hzField(const QString& r) { return cat::hzDigitsMhz(r.mid(2, 11), 11, 11); }

// clang-format off
const cat::ModeRow kKenwoodModes[] = {
    {"1",  "LSB", "LSB"},
    {"2",  "USB", "USB"},
    {"37", "CW",  "CW|A1A"},
    {"4",  "FM",  "FM"},
    {"5",  "AM",  "AM"},
    {"69", "FSK", "RTTY|FSK"},
};
// clang-format on

} // namespace

Report decode(const QString& reply)
{
    // r keeps the command name at its front, so the Hz digits start at index 2 and IF's mode and
    // VFO digits sit at indices 29 and 30.
    const auto [r, name] = cat::replyFields(reply);
    Report out;
    if (name == QLatin1String("FA") || name == QLatin1String("FB")) {
        const auto mhz = hzField(r);
        if (!mhz)
            return out;
        out.known = true;
        out.mhz = mhz;
        out.vfoB = name == QLatin1String("FB");
    } else if (name == QLatin1String("IF")) {
        const auto mhz = hzField(r);
        // Without a VFO digit the whole IF reply is dropped, its frequency too; 31 characters is
        // the least length that reaches index 30.
        if (!mhz || r.size() < 31 || !r.at(30).isDigit())
            return out;
        out.known = true;
        out.mhz = mhz;
        out.mode = modeText(r.at(29));
        out.vfoB = r.at(30) != QLatin1Char('0');
    } else if (name == QLatin1String("MD")) {
        out.known = true;
        // MD reads a mode only when exactly one character follows the name; an MD with none or
        // more is still known but sets no mode, and an unknown digit leaves it unset too.
        const QString m = r.mid(2).size() == 1 ? modeText(r.at(2)) : QString();
        if (!m.isEmpty())
            out.mode = m;
    }
    return out;
}

QChar modeDigit(const QString& mode) { return cat::modeDigit(kKenwoodModes, mode); }

QString modeText(QChar digit) { return cat::modeText(kKenwoodModes, digit); }

QString setFrequency(bool vfoB, const QString& hz11) { return (vfoB ? QStringLiteral("FB") : QStringLiteral("FA")) + hz11; }

QString readFrequency(bool vfoB) { return vfoB ? QStringLiteral("FB") : QStringLiteral("FA"); }

QString elevenDigitHz(double mhz)
{
    // right(11) keeps the low eleven digits if the padded text runs longer; 7.1 MHz gives
    // "00007100000".
    return cat::zeroPaddedHz(mhz, 11).right(11);
}

bool isElecraftId(const QString& modelId)
{
    static const QStringList ids{"TS/ELECRAFTK2", "TS/ELECRAFTK3", "TS/ELECRAFTKX3"};
    // Compared after trimming and upper-casing, so " ts/elecraftk3" matches; anything else must be
    // equal in full.
    return ids.contains(modelId.trimmed().toUpper());
}

bool isElecraftName(const QString& text) { return text.contains(QLatin1String("Elecraft"), Qt::CaseInsensitive); }

QString autoInformation(const QString& modelId)
{
    static const QStringList older{"TS690", "TS440", "TS450", "TS950", "TS940", "TS850"};
    // The id is normalised here as well, so the older models match in any case and with
    // surrounding spaces.
    const QString id = modelId.trimmed().toUpper();
    if (isElecraftId(id) || older.contains(id))
        return QStringLiteral("AI1");
    return QStringLiteral("AI2");
}

} // namespace qv::rig::kenwood

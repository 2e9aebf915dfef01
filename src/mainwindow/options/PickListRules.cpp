/*
 * Rules for adding an operator-typed entry to one of the pick lists: bands, modes, powers and
 * propagation. Each add function changes the list in place when the entry is accepted. It returns
 * whether it added, plus the text the entry box should keep, which is cleared once the entry has
 * been dealt with. Warnings and questions go through the caller's PickListTalk, and a declined
 * question leaves the list unchanged. Bands and powers keep ascending order by going in before the
 * first larger value; modes and propagation are appended.
 */
#include "mainwindow/options/PickListRules.h"

#include "convert/BandPlans.h"
#include "convert/ModeConversions.h"
#include "platform/LineEnds.h"

#include <QRegularExpression>

namespace qv {

namespace {

// A band text as a number, "." or "," as the decimal sign; false when it is none.
bool bandNumber(const QString& text, double* value)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Accepts "14", ".136", "3.5" and "5.", but not "", "14m" or "1.2.3".
    static const QRegularExpression number(QStringLiteral("^[0-9]*\\.?[0-9]+$|^[0-9]+\\.$"));
    if (!number.match(t).hasMatch())
        return false;
    bool ok = false;
    *value = t.toDouble(&ok);
    return ok;
}

// The number a text begins with (0 when none).
double leadingValue(const QString& text)
{
    // Example: "100W" gives 100, " 2,5 W" gives 2.5 and "QRP" gives 0.
    static const QRegularExpression lead(QStringLiteral("^\\s*([0-9]*[.,]?[0-9]+)"));
    const auto m = lead.match(text);
    if (!m.hasMatch())
        return 0;
    QString t = m.captured(1);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

// As the chooser writes bands: ".136", not "0.136".
QString bandText(double v)
{
    QString t = QString::number(v, 'g', 10);
    // 'g' with ten digits keeps 1296 as "1296". Only a value below one loses its leading zero, so
    // 0.136 becomes ".136".
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    return t;
}

} // namespace

// Twenty-eight bands in ascending order, written in the same style as bandText.
QStringList bandChoices()
{
    return {QStringLiteral(".136"), QStringLiteral(".475"), QStringLiteral("1.8"), QStringLiteral("3.5"), QStringLiteral("5"),
            QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("14"), QStringLiteral("18"), QStringLiteral("21"),
            QStringLiteral("24"), QStringLiteral("28"), QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("60"),
            QStringLiteral("70"), QStringLiteral("144"), QStringLiteral("220"), QStringLiteral("432"), QStringLiteral("902"),
            QStringLiteral("1296"), QStringLiteral("2300"), QStringLiteral("5600"), QStringLiteral("10368"),
            QStringLiteral("24000"), QStringLiteral("47000"), QStringLiteral("120000"), QStringLiteral("241000")};
}

QString bandInNotation(QString text, bool decimalComma)
{
    // Every separator is converted, so the text is in one notation before it is parsed or stored.
    if (decimalComma)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

PickListAdd addBand(QStringList& items, const QString& typed, bool decimalComma, const PickListTalk& talk)
{
    PickListAdd r;
    r.entryText = typed;
    // A blank entry keeps its text and adds nothing.
    if (typed.trimmed().isEmpty())
        return r;
    const QString text = bandInNotation(typed.trimmed(), decimalComma);
    r.entryText = text;
    double value = 0;
    // A non-number is refused, but the entry keeps the converted text so the operator can correct
    // it.
    if (!bandNumber(text, &value)) {
        talk.tell(QStringLiteral("Enter only valid 'numeric' frequency Band e.g. 14 21 28 etc"));
        return r;
    }
    // These two only warn; the band is still added.
    if (value == 40)
        talk.tell(QStringLiteral("*WARNING* This is the 8m 40-45 MHz frequency Band -NOT the 7 Mhz Band"));
    else if (value == 60)
        talk.tell(QStringLiteral("*WARNING* This is the 5m or 55-69 MHz frequency Band"));
    // A value outside the known ham ranges must be confirmed. Declining leaves both the list and
    // the entry as they were.
    if (CheckInBand(value) == 0
        && !talk.ask(QStringLiteral("This frequency is NOT within the normal Ham Frequency Band") + kCrLf
                     + QStringLiteral("Some functionality may be lost") + kCrLf
                     + QStringLiteral("Do you still wish to use this Frequency Band?")))
        return r;
    const double start = GetBandFromFreq(value);
    // A band that GetBandFromFreq recognises is stored as its start, in the chosen notation;
    // otherwise the typed text is stored.
    const QString entry = start > 0 ? bandInNotation(bandText(start), decimalComma) : text;
    for (int i = 0; i < items.size(); ++i) {
        double listed = 0;
        if (!bandNumber(items.at(i), &listed))
            continue;
        const double listedStart = GetBandFromFreq(listed);
        // Duplicates are judged by band start when one is known, and otherwise by exact value.
        // Either is refused with a message and a cleared entry.
        if (start > 0 && listedStart == start) {
            talk.tell(bandInNotation(bandText(start), decimalComma) + QStringLiteral(" MHz Band has already been added"));
            r.entryText.clear();
            return r;
        }
        if (start <= 0 && listed == value) {
            talk.tell(text + QStringLiteral(" MHz Band has already been added"));
            r.entryText.clear();
            return r;
        }
        // Placement compares the typed value, not its band start: with "1.8" and "7" listed, 3.5
        // goes in at index 1.
        if (listed > value) {
            items.insert(i, entry);
            r.added = true;
            r.entryText.clear();
            return r;
        }
    }
    items.append(entry);
    r.added = true;
    r.entryText.clear();
    return r;
}

PickListAdd addMode(QStringList& items, const QString& typed, const PickListTalk& talk)
{
    PickListAdd r;
    r.entryText = typed;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return r;
    // An exact case-insensitive match is dropped without a message, and the entry is cleared.
    for (const QString& item : items)
        if (item.compare(text, Qt::CaseInsensitive) == 0) {
            r.entryText.clear();
            return r;
        }
    const ADIFModeInfo m = GetADIFMode(text, true);
    const bool truncated = m.Note.contains(QLatin1String("Truncated"), Qt::CaseInsensitive);
    QString toAdd;
    bool asked = false;
    // A recognised sub-mode adds the text as typed. A recognised mode with no note adds the mode's
    // ADIF name instead, which may differ in case from what was typed.
    if (!m.AdifSubMode.isEmpty() && m.Note.isEmpty()) {
        asked = true;
        if (talk.ask(QStringLiteral("Add new SUB-MODE '") + m.AdifSubMode + QStringLiteral("' to List?") + kCrLf
                     + QStringLiteral("N.B. This is a sub-mode of '") + m.AdifMode + QStringLiteral("' Mode")))
            toAdd = text;
    } else if (!m.AdifMode.isEmpty() && m.Note.isEmpty()) {
        asked = true;
        if (talk.ask(QStringLiteral("Add New mode '") + m.AdifMode + QStringLiteral("' to List")))
            toAdd = m.AdifMode;
    } else if ((!m.AdifMode.isEmpty() || !m.AdifSubMode.isEmpty()) && truncated) {
        // The short form is checked against the list before asking. If it is already there, the
        // entry is cleared and nothing is asked.
        const QString shortForm = m.AdifSubMode.isEmpty() ? m.AdifMode : m.AdifSubMode;
        for (const QString& item : items)
            if (item.compare(shortForm, Qt::CaseInsensitive) == 0) {
                r.entryText.clear();
                return r;
            }
        asked = true;
        if (talk.ask(m.Note + QStringLiteral(" Mode ") + kCrLf + QStringLiteral("This Mode MUST be added to the list truncated or abbreviated as ")
                     + m.AdifSubMode))
            toAdd = shortForm;
    } else if (!m.AdifMode.isEmpty() && m.Note == QLatin1String("IARU")) {
        asked = true;
        if (talk.ask(QStringLiteral("IARU MODE  ") + text + QStringLiteral("  Not a Valid ADIF MODE ") + kCrLf
                     + QStringLiteral("Do You still wish to add ") + text + QStringLiteral(" to the mode list?") + kCrLf
                     + QStringLiteral("THIS IS NOT RECOMMENDED")))
            toAdd = text;
    } else if (m.AdifMode.isEmpty() && m.Note.isEmpty()) {
        asked = true;
        if (talk.ask(QStringLiteral("INVALID MODE ") + text + kCrLf + QStringLiteral("Do You still wish to add ") + text
                     + QStringLiteral(" to the mode list?") + kCrLf + QStringLiteral("THIS IS NOT RECOMMENDED")))
            toAdd = text;
    }
    if (!asked)
        return r;   // such as USB: nothing, the entry keeps its text
    // Once a question has been asked, the entry is cleared whether the answer was yes or no.
    r.entryText.clear();
    if (!toAdd.isEmpty()) {
        items.append(toAdd);
        r.added = true;
    }
    return r;
}

PickListAdd addPower(QStringList& items, const QString& typed, const PickListTalk& talk)
{
    PickListAdd r;
    r.entryText = typed;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return r;
    const double value = leadingValue(text);
    // A text without a power would sort as 0 watts before every entry.
    if (value <= 0) {
        talk.tell(QStringLiteral("Enter the power in Watts, e.g. 100"));
        return r;
    }
    r.entryText.clear();
    for (int i = 0; i < items.size(); ++i) {
        const double listed = leadingValue(items.at(i));
        // The same leading wattage counts as a duplicate even with other text, e.g. "100W" against
        // "100". The entry is cleared and nothing is added.
        if (listed == value)
            return r;
        if (listed > value) {
            // The trimmed text goes in as typed: with "5" and "100" listed, "50W" is inserted at
            // index 1.
            items.insert(i, text);
            r.added = true;
            return r;
        }
    }
    items.append(text);
    r.added = true;
    return r;
}

PickListAdd addProp(QStringList& items, const QString& typed)
{
    PickListAdd r;
    r.entryText = typed;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return r;
    r.entryText.clear();
    for (const QString& item : items)
        if (item.compare(text, Qt::CaseInsensitive) == 0)
            return r;
    // Stored in upper case at the end of the list, after a case-insensitive duplicate check.
    items.append(text.toUpper());
    r.added = true;
    return r;
}

} // namespace qv

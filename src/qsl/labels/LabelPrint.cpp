/*
 * Turns queued QSOs into placed label texts and paints them. currentLabelStation gathers the
 * station's identity and formats from the log context and user settings. composeLabel picks the
 * design, fills the placeholders in its lines, and takes the data fields' text from
 * labelFieldText. It returns twip-positioned texts tagged with a font group. LabelPainter is built
 * once per device with a font, colour and ascent for each group, and draw converts twips to device
 * units.
 */
#include "qsl/labels/LabelPrint.h"

#include "callsign/LocatorStation.h"
#include "convert/BandPlans.h"
#include "convert/ContestText.h"
#include "convert/ModeConversions.h"
#include "convert/QslMarks.h"
#include "convert/VbDateFormat.h"
#include "entry/EntryContext.h"
#include "mainwindow/GridLayout.h"
#include "platform/WindowsColour.h"
#include "platform/db/JetFunctions.h"
#include "qsl/LatinZero.h"
#include "settings/UserConfig.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

namespace qv {

namespace {


QString replaceWord(QString text, const char* word, const QString& by)
{
    return text.replace(QString::fromLatin1(word), by, Qt::CaseInsensitive);
}

bool holds(const QString& text, const char* word)
{
    return text.contains(QString::fromLatin1(word), Qt::CaseInsensitive);
}

QString latinZero(QString call, bool on)
{
    // With the setting on, every '0' in the call is swapped for kLatinZero.
    return on ? call.replace(QLatin1Char('0'), kLatinZero) : call;
}

QString plainNumber(double v)
{
    // Up to ten significant digits with no trailing zeros, so 144.0 prints as "144" and 7.05 as
    // "7.05".
    return QString::number(v, 'g', 10);
}

} // namespace

LabelStation currentLabelStation()
{
    LabelStation st;
    st.locator = stationPosition().StationLocator;
    st.iota = logContext().StationLocationIOTA;
    st.name = logContext().StationLocationName;
    st.callsign = logContext().StationCallsign;
    st.operatorName = userConfig().identity.OperatorName;
    st.operatorCallsign = userConfig().identity.OperatorCallsign;
    st.logDateFormat = userConfig().options.LogDateFormat;
    st.frequencyFormat = userConfig().options.FrequencyFormat;
    return st;
}

QString labelFieldText(const LabelQueue& queue, size_t row, int index, const LabelSettings& s, const LabelStation& st)
{
    switch (index) {
    case 0:
        return latinZero(queue.text(row, "Callsign"), s.latinZero);
    case 1: {
        const QVariant v = queue.value(row, "Date");
        if (v.isNull())
            return {};
        const auto d = jet::parseDate(v, false);
        // A date that does not parse is shown as stored.
        if (!d)
            return v.toString();
        // The log's format is used only when both the setting is on and a format exists; it is
        // converted from the VB style and applied in the C locale, otherwise 1 Jan 1999 shows as
        // "01/01/1999".
        if (s.logDateFormat && !st.logDateFormat.isEmpty())
            return QLocale::c().toString(d->date(), VbDateFormatToQt(st.logDateFormat));
        return d->date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    case 2:
        return queue.text(row, "STime");
    case 3: {
        const QVariant v = queue.value(row, "Band");
        if (v.isNull())
            return {};
        const double mhz = v.toDouble();
        // Without kHz the label shows only the band that GetBandFromFreq gives for the frequency,
        // through plainNumber.
        if (!s.includeKHz)
            return plainNumber(GetBandFromFreq(mhz));
        if (s.logFrequencyFormat && !st.frequencyFormat.isEmpty())
            return formatGridCell(v, QStringLiteral("Band"), st.frequencyFormat);
        return formatGridCell(v, QStringLiteral("Band"), QString());
    }
    case 4:
        // With IARU modes the stored mode goes through EmissionToMode; otherwise it prints as
        // typed.
        return s.iaruModes ? EmissionToMode(queue.text(row, "Mode")) : queue.text(row, "Mode");
    case 5:
        return queue.text(row, "ReportOut");
    default:
        return {};
    }
}

QString pseTnxQsl(const QString& qslIn, const QString& qslOut, const LabelSettings& s)
{
    const QString in = qslIn.trimmed().toUpper();
    // The test is on the trimmed, upper-cased first letter, so " b" counts as B; any other QSLIn,
    // empty included, takes the please text.
    QString t = in.startsWith(QLatin1Char('B')) || in.startsWith(QLatin1Char('D')) || in.startsWith(QLatin1Char('Y'))
        ? s.thanksText
        : s.pleaseText;
    // Only a QSLOut starting with B or D adds a route; QSLIn "Y" with QSLOut "d" gives thanksText
    // + " via Direct".
    if (s.buroDirect) {
        const QString out = qslOut.trimmed().toUpper();
        if (out.startsWith(QLatin1Char('B')))
            t += QStringLiteral(" via Buro");
        else if (out.startsWith(QLatin1Char('D')))
            t += QStringLiteral(" via Direct");
    }
    return t;
}

std::vector<LabelText> composeLabel(const LabelPlacement& p, const LabelQueue& queue, const LabelSettings& s,
                                    const LabelStation& st)
{
    std::vector<LabelText> out;
    // A label with no records is empty except for the listener design, which still prints its
    // lines and listener call.
    if (p.records.empty() && p.design != 7)
        return out;
    // Out-of-range design numbers are clamped, so 0 uses design 1 and 9 uses design 8.
    const LabelDesign& d = s.designs[size_t(std::clamp(p.design, 1, 8) - 1)];
    const size_t first = p.records.empty() ? 0 : p.records.front();
    const auto& lines = d.lines;
    auto put = [&](const QString& text, double left, double top, LabelFontGroup g) {
        // Empty texts are dropped, so blank lines or fields leave nothing to paint.
        if (!text.isEmpty())
            out.push_back({text, left, top, g});
    };
    // The station's location name and callsign fall back to the operator's when blank.
    const QString name = st.name.isEmpty() ? st.operatorName : st.name;
    const QString call = st.callsign.isEmpty() ? st.operatorCallsign : st.callsign;
    auto signOff = [&](QString t) {
        // Placeholders are matched without regard to case; signOff fills all four, while gridIota
        // fills only grid and IOTA for the station line.
        if (holds(t, "MYNAME") || holds(t, "MYCALL") || holds(t, "MYGRID") || holds(t, "MYIOTA")) {
            t = replaceWord(t, "MYNAME", name);
            t = replaceWord(t, "MYCALL", call);
            t = replaceWord(t, "MYGRID", st.locator);
            t = replaceWord(t, "MYIOTA", st.iota);
        }
        return t;
    };
    auto gridIota = [&](QString t) {
        if (holds(t, "MYGRID") || holds(t, "MYIOTA")) {
            t = replaceWord(t, "MYGRID", st.locator);
            t = replaceWord(t, "MYIOTA", st.iota);
        }
        return t;
    };

    if (d.isListener()) {
        for (int i = 0; i <= 6; ++i)
            put(lines[size_t(i)].text, lines[size_t(i)].left, lines[size_t(i)].top, LabelFontGroup::Text);
        put(lines[8].text, lines[8].left, lines[8].top, LabelFontGroup::Text);
        put(gridIota(lines[7].text), lines[7].left, lines[7].top, LabelFontGroup::Text);
        put(signOff(lines[9].text), lines[9].left, lines[9].top, LabelFontGroup::Text);
        put(latinZero(p.listener, s.latinZero), d.fields[6].left, d.fields[6].top, LabelFontGroup::Callsign);
        if (!p.records.empty())
            for (int i = 0; i <= 5; ++i)
                put(labelFieldText(queue, first, i, s, st), d.fields[size_t(i)].left, d.fields[size_t(i)].top,
                    LabelFontGroup::Data);
        return out;
    }

    // The QSL-via header (a manager in the remarks) or the rover header take the
    // addressee line's place and move the rest down by its height.
    double shift = 0;
    const double lineHeight = 285;
    QString manager;
    // The multi design prefers the station's manager and reads the first record's remarks only
    // when they say "QSL VIA"; single designs always pass the remarks to GetQSLVia.
    if (d.isMulti()) {
        manager = st.managerFromRemarks;
        if (manager.isEmpty() && holds(queue.text(first, "Remarks"), "QSL VIA"))
            manager = GetQSLVia(queue.text(first, "Remarks"));
    } else {
        manager = GetQSLVia(queue.text(first, "Remarks"));
    }
    manager = latinZero(manager, s.latinZero);
    const QString user = queue.text(first, "User");
    // A manager wins over the rover header; the rover line needs both roverAdd and a non-empty
    // User.
    if (!manager.isEmpty()) {
        put(s.qslViaLabel + QStringLiteral("  ") + manager, lines[0].left, lines[0].top, LabelFontGroup::QslVia);
        shift = lineHeight;
    } else if (s.roverAdd && !user.isEmpty()) {
        put(s.roverText + QStringLiteral("  ") + user, lines[0].left, lines[0].top, LabelFontGroup::Data);
        shift = lineHeight;
    }
    for (int i = 0; i <= 6; ++i)
        put(lines[size_t(i)].text, lines[size_t(i)].left, lines[size_t(i)].top + shift, LabelFontGroup::Text);
    // When a header took the top line, the station line is left out altogether.
    if (shift == 0) {
        QString station = lines[7].text;
        const QString pwr = queue.text(first, "Pwr");
        // @PWR is filled only on single designs with a stored power: "100W" loses its w to give
        // "100", and a numeric value is taken as dBW and converted when convertDbw is on.
        if (!d.isMulti() && holds(station, "@PWR") && !pwr.isEmpty()) {
            QString power = QString(pwr).remove(QLatin1Char('w'), Qt::CaseInsensitive).trimmed();
            bool numeric = false;
            const double n = power.toDouble(&numeric);
            if (s.convertDbw && numeric)
                power = QString::number(DBWToWatts(qint16(n)));
            station = replaceWord(station, "@PWR", power);
        }
        put(gridIota(station), lines[7].left, lines[7].top, LabelFontGroup::Text);
    }
    const QString greeting = s.pseTnx ? pseTnxQsl(queue.text(first, "QSLIn"), queue.text(first, "QSLOut"), s) : lines[8].text;
    put(greeting, lines[8].left, lines[8].top, LabelFontGroup::Text);
    put(signOff(lines[9].text), lines[9].left, lines[9].top, LabelFontGroup::Text);

    put(labelFieldText(queue, first, 0, s, st), d.fields[0].left, d.fields[0].top + shift, LabelFontGroup::Callsign);
    if (d.isMulti()) {
        // At most five records print; row r takes its own record, and its cells start at 5*r + 1,
        // so row 0's date is field 1.
        for (size_t r = 0; r < p.records.size() && r < 5; ++r)
            for (int c = 1; c <= 5; ++c) {
                const LabelElement& f = d.fields[5 * r + size_t(c)];
                put(labelFieldText(queue, p.records[r], c, s, st), f.left, f.top + shift, LabelFontGroup::Data);
            }
        return out;
    }
    for (int i = 1; i <= 5; ++i)
        put(labelFieldText(queue, first, i, s, st), d.fields[size_t(i)].left, d.fields[size_t(i)].top + shift,
            LabelFontGroup::Data);
    return out;
}

// Sizes that do not parse or are not positive fall back to 8 pt; bold and italic are cleared, and
// each font is bound to the device so its ascent matches what is drawn.
LabelPainter::LabelPainter(QPainter& painter, const LabelSettings& s, QPaintDevice* device) : painter_(painter)
{
    for (size_t g = 0; g < 4; ++g) {
        QFont f(s.fonts[g].name);
        bool ok = false;
        const double size = s.fonts[g].size.toDouble(&ok);
        f.setPointSizeF(ok && size > 0 ? size : 8);
        f.setBold(false);
        f.setItalic(false);
        fonts_[g] = QFont(f, device);
        ascent_[g] = QFontMetricsF(fonts_[g], device).ascent();
        colours_[g] = colourFromWindowsNumber(s.fonts[g].colour);
    }
    // Twips are 1/1440 inch, so at 96 dpi an element at left 105 lands 7 device units in.
    perTwip_ = device->logicalDpiX() / 1440.0;
}

void LabelPainter::draw(const std::vector<LabelText>& texts, const QPointF& origin)
{
    for (const LabelText& t : texts) {
        // The enum's values 1 to 4 index the per-group arrays 0 to 3.
        const size_t g = size_t(int(t.group) - 1);
        painter_.setFont(fonts_[g]);
        painter_.setPen(colours_[g]);
        // Positions are twips; the text's top stands at the element's top.
        painter_.drawText(QPointF((origin.x() + t.left) * perTwip_, (origin.y() + t.top) * perTwip_ + ascent_[g]), t.text);
    }
}

} // namespace qv

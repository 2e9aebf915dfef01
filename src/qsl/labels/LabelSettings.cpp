/*
 * Loads and stores the label window's settings in the INI section QSLLABELS and the design
 * sections QSLLABEL_1 to QSLLABEL_8, and holds the card formats shared with the card designer.
 * Reading starts from LabelSettings' defaults and replaces a value only when the stored text is
 * usable, so a blank key keeps its default. Writing stores every value as text: boxes as '1'/'0',
 * the shared format flags as '-1'/'0', coordinates through float. readLabelSettings copies the
 * shared QslFormats, so readQslFormats has to have run first for those fields to carry stored
 * values.
 */
#include "qsl/labels/LabelSettings.h"

#include "platform/QvError.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"

namespace qv {

namespace {

const QString kSection = QStringLiteral("QSLLABELS");

QString get(const QString& key)
{
    // Always QSLLABELS; design values are read with GetINIValue directly.
    return GetINIValue(key, kSection);
}

void put(const QString& key, const QString& value, const QString& section = kSection)
{
    SetINIValue(value, key, section, QString());
}

// An empty or missing value gives the default; a value numerically 0 unticks,
// anything else ticks.
bool triState(const QString& key, bool fallback)
{
    const QString v = get(key).trimmed();
    if (v.isEmpty())
        return fallback;
    bool ok = false;
    // Text that is not a number ticks: '0' or '0.0' unticks, while '-1', '1' and 'yes' tick.
    const double n = v.toDouble(&ok);
    return !(ok && n == 0);
}

// Ticked only when the value is numerically 1.
bool equalsOne(const QString& key)
{
    bool ok = false;
    // So '-1', blank or non-numeric text all read as unticked.
    const double n = get(key).trimmed().toDouble(&ok);
    return ok && n == 1;
}

// The '1'/'0' form that triState and equalsOne read back.
QString box(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
// Used for the flags readQslFormats reads with TextToBoolean.
QString boolean(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }

QString iniNumber(double v)
{
    // Rounded through float, the precision readNumber parses, and printed with up to nine
    // significant digits so the float survives a round trip; 0.1 becomes '0.100000001'.
    return QString::number(float(v), 'g', 9);
}

bool readNumber(const QString& text, double* out)
{
    // Blank text returns false and leaves *out as it was, so the caller's default stays.
    if (text.trimmed().isEmpty())
        return false;
    bool ok = false;
    // A comma counts as the decimal point: '12,5' gives 12.5.
    const float v = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toFloat(&ok);
    if (ok)
        *out = v;
    return ok;
}

QString designSection(int n) { return QStringLiteral("QSLLABEL_%1").arg(n); }

} // namespace

QString labelSortExpression(const QString& field)
{
    // Date, Code and Callsign (any case) gain a second key; any other field returns unchanged, and
    // orderOf later drops names that are not columns.
    if (field.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Date, Stime");
    if (field.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Code, Callsign");
    if (field.compare(QLatin1String("Callsign"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Callsign, Band");
    return field;
}

LabelSettings readLabelSettings(const std::function<bool(const QString&)>& fontInstalled)
{
    LabelSettings s;
    // The last QvError any step threw; number 0 means none.
    QvError last(0, QString());
    // Only the font groups run through it; one group failing leaves that group partly read and the
    // others still load.
    auto step = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const QvError& e) {
            last = e;
        }
    };
    for (int g = 1; g <= 4; ++g)
        step([&] {
            LabelFont& f = s.fonts[size_t(g - 1)];
            const QString size = get(QStringLiteral("QSL_FontSize%1").arg(g));
            // Empty size falls back to '8'; a stored size is kept as text unchecked.
            f.size = size.isEmpty() ? QStringLiteral("8") : size;
            const QString name = get(QStringLiteral("QSL_FontName%1").arg(g));
            // Without a callback, or when it rejects the stored name, the group uses MS Sans
            // Serif.
            f.name = fontInstalled && fontInstalled(name) ? name : QStringLiteral("MS Sans Serif");
            bool ok = false;
            const qint64 colour = get(QStringLiteral("QSL_FontColour%1").arg(g)).trimmed().toLongLong(&ok);
            // A colour that is not a whole number keeps the default window-text colour.
            if (ok)
                f.colour = colour;
        });
    auto text = [&](const char* key, QString& into, const char* fallback) {
        const QString v = get(QString::fromLatin1(key));
        // A null fallback keeps an empty value empty, as for Sheetsize; otherwise empty gives the
        // fallback.
        into = v.isEmpty() && fallback ? QString::fromLatin1(fallback) : v;
    };
    text("SheetHeight", s.sheetHeight, "297");
    text("SheetWidth", s.sheetWidth, "210");
    text("LabelsDown", s.labelsDown, "6");
    text("Sheetsize", s.sheetSize, nullptr);
    text("LabelsAcross", s.labelsAcross, "2");
    text("LabelWidth", s.labelWidth, "90");
    text("LabelHeight", s.labelHeight, "45");
    text("LabelLeft", s.labelLeft, "5");
    text("LabelTop", s.labelTop, "5");
    const LabelSettings defaults;
    for (int n = 1; n <= 6; ++n) {
        const QString lo = get(QStringLiteral("QSL%1_L_Band").arg(n));
        const QString hi = get(QStringLiteral("QSL%1_H_Band").arg(n));
        // An empty or literal '0' bound takes the default for that range, e.g. range 3 falls back
        // to 144 to 150.
        s.freqLow[size_t(n - 1)] = lo.isEmpty() || lo == QLatin1String("0") ? defaults.freqLow[size_t(n - 1)] : lo;
        s.freqHigh[size_t(n - 1)] = hi.isEmpty() || hi == QLatin1String("0") ? defaults.freqHigh[size_t(n - 1)] : hi;
    }
    for (int n = 1; n <= 8; ++n) {
        LabelDesign& d = s.designs[size_t(n - 1)];
        const QString section = designSection(n);
        for (int i = 0; i < 10; ++i) {
            LabelElement& e = d.lines[size_t(i)];
            // Missing or unparseable coordinates keep the default design's values.
            readNumber(GetINIValue(QStringLiteral("QSL%1_Left%2").arg(n).arg(i), section), &e.left);
            readNumber(GetINIValue(QStringLiteral("QSL%1_Top%2").arg(n).arg(i), section), &e.top);
            const QString t = GetINIValue(QStringLiteral("QSL%1_Text%2").arg(n).arg(i), section);
            // A stored empty text cannot blank a default line.
            if (!t.isEmpty())
                e.text = t;
        }
        // The field count comes from the design itself.
        for (int i = 0; i < int(d.fields.size()); ++i) {
            LabelElement& e = d.fields[size_t(i)];
            readNumber(GetINIValue(QStringLiteral("QSLData%1_Left%2").arg(n).arg(i), section), &e.left);
            readNumber(GetINIValue(QStringLiteral("QSLData%1_Top%2").arg(n).arg(i), section), &e.top);
        }
    }
    // Only a value of exactly 1 turns the greeting on; the greeting texts are read only then and
    // otherwise keep their defaults.
    if (equalsOne(QStringLiteral("PseTnxOption"))) {
        s.pseTnx = true;
        text("Psetext", s.pleaseText, "Please QSL");
        text("Tnxtext", s.thanksText, "Thanks QSL");
    }
    s.iaruModes = equalsOne(QStringLiteral("UseIARUModes"));
    text("QSLSort", s.sortField, "DATE");
    text("QSLSortASCDESC", s.sortDirection, "ASC");
    text("Rover_Text", s.roverText, "Position: (edit)");
    s.buro = triState(QStringLiteral("labelsBuro"), true);
    s.direct = triState(QStringLiteral("labelsDirect"), true);
    s.includeKHz = triState(QStringLiteral("IncludeKHz"), false);
    s.logDateFormat = triState(QStringLiteral("PrintLogDateFormat"), false);
    s.buroDirect = triState(QStringLiteral("labelsBuroDirect"), false);
    s.checkAllFreq = triState(QStringLiteral("CheckALLFreq"), true);
    s.roverAdd = triState(QStringLiteral("Rover_Add"), true);
    s.logFrequencyFormat = triState(QStringLiteral("PrintLogFrequencyFormat"), false);
    s.singleAndMulti = triState(QStringLiteral("SingleAndMulti"), false);
    s.convertDbw = equalsOne(QStringLiteral("Convertdbw"));
    s.fiveQsoPerLabel = triState(QStringLiteral("Multilabel5Line"), false);
    // These come from the shared formats, not from this section, and are not reread here.
    const QslFormats& f = qslFormats();
    s.latinZero = f.LabelLatinZero;
    s.addRstFormat = f.AddRSTFormatSetting;
    s.rstFormat = f.RSTFormatSetting;
    s.addQslDateFormat = f.AddQSLDateFormatSetting;
    s.qslDateFormat = f.QSLDateFormatSetting;
    // IncludeKHz flows the other way: the value just read is pushed into the shared formats.
    qslFormats().LabelIncludeKHz = s.includeKHz;
    if (const QString v = get(QStringLiteral("QSLV_Label")); !v.isEmpty())
        s.qslViaLabel = v;
    if (const QString v = get(QStringLiteral("QSLV_Text")); !v.isEmpty())
        s.qslViaText = v;
    // Only the last caught error is logged, once, after all reads.
    if (last.number() != 0 && ErrorLoggingOn())
        ErrorLog(QStringLiteral("frmPrintQSL_Sub_GetSettings"), last.number(), last.description());
    return s;
}

void writeLabelSettings(const LabelSettings& s)
{
    for (int n = 1; n <= 8; ++n) {
        const LabelDesign& d = s.designs[size_t(n - 1)];
        const QString section = designSection(n);
        for (int i = 0; i < 10; ++i) {
            const LabelElement& e = d.lines[size_t(i)];
            put(QStringLiteral("QSL%1_Left%2").arg(n).arg(i), iniNumber(e.left), section);
            put(QStringLiteral("QSL%1_Top%2").arg(n).arg(i), iniNumber(e.top), section);
            put(QStringLiteral("QSL%1_Text%2").arg(n).arg(i), e.text, section);
        }
        for (int i = 0; i < int(d.fields.size()); ++i) {
            put(QStringLiteral("QSLData%1_Left%2").arg(n).arg(i), iniNumber(d.fields[size_t(i)].left), section);
            put(QStringLiteral("QSLData%1_Top%2").arg(n).arg(i), iniNumber(d.fields[size_t(i)].top), section);
        }
    }
    put(QStringLiteral("QSLV_Text"), s.qslViaText);
    put(QStringLiteral("QSLV_Label"), s.qslViaLabel);
    // Empty sheet sizes are stored as '0' and empty label counts as 6 down and 2 across; the other
    // label dimensions are stored even when empty.
    put(QStringLiteral("SheetHeight"), s.sheetHeight.isEmpty() ? QStringLiteral("0") : s.sheetHeight);
    put(QStringLiteral("SheetWidth"), s.sheetWidth.isEmpty() ? QStringLiteral("0") : s.sheetWidth);
    put(QStringLiteral("SheetSize"), s.sheetSize);
    put(QStringLiteral("LabelsDown"), s.labelsDown.isEmpty() ? QStringLiteral("6") : s.labelsDown);
    put(QStringLiteral("LabelsAcross"), s.labelsAcross.isEmpty() ? QStringLiteral("2") : s.labelsAcross);
    put(QStringLiteral("LabelWidth"), s.labelWidth);
    put(QStringLiteral("LabelHeight"), s.labelHeight);
    put(QStringLiteral("LabelLeft"), s.labelLeft);
    put(QStringLiteral("LabelTop"), s.labelTop);
    for (int g = 1; g <= 4; ++g) {
        put(QStringLiteral("QSL_Fontname%1").arg(g), s.fonts[size_t(g - 1)].name);
        put(g == 1 ? QStringLiteral("QSL_Fontsize1") : QStringLiteral("QSL_FontSize%1").arg(g), s.fonts[size_t(g - 1)].size);
    }
    for (int g = 1; g <= 4; ++g)
        put(QStringLiteral("QSL_FontColour%1").arg(g), QString::number(s.fonts[size_t(g - 1)].colour));
    for (int n = 1; n <= 6; ++n) {
        put(QStringLiteral("QSL%1_L_Band").arg(n), s.freqLow[size_t(n - 1)]);
        put(QStringLiteral("QSL%1_H_Band").arg(n), s.freqHigh[size_t(n - 1)]);
    }
    put(QStringLiteral("PseTnxOption"), box(s.pseTnx));
    put(QStringLiteral("UseIARUModes"), box(s.iaruModes));
    put(QStringLiteral("PseText"), s.pleaseText);
    put(QStringLiteral("TnxText"), s.thanksText);
    put(QStringLiteral("QSLSort"), s.sortField);
    put(QStringLiteral("QSLSortASCDESC"), s.sortDirection);
    put(QStringLiteral("labelsBuro"), box(s.buro));
    put(QStringLiteral("labelsDirect"), box(s.direct));
    put(QStringLiteral("labelsBuroDirect"), box(s.buroDirect));
    put(QStringLiteral("CheckALLFREQ"), box(s.checkAllFreq));
    put(QStringLiteral("IncludeKHz"), box(s.includeKHz));
    put(QStringLiteral("PrintLogDateformat"), box(s.logDateFormat));
    put(QStringLiteral("Rover_Text"), s.roverText);
    put(QStringLiteral("Rover_add"), box(s.roverAdd));
    put(QStringLiteral("ConvertZero"), boolean(s.latinZero));
    put(QStringLiteral("PrintLogFrequencyFormat"), box(s.logFrequencyFormat));
    put(QStringLiteral("SingleAndMulti"), box(s.singleAndMulti));
    put(QStringLiteral("Convertdbw"), box(s.convertDbw));
    put(QStringLiteral("AddRSTFormat"), boolean(s.addRstFormat));
    put(QStringLiteral("RSTFormat"), s.rstFormat);
    put(QStringLiteral("AddQSLDateFormat"), boolean(s.addQslDateFormat));
    put(QStringLiteral("QSLDateFormat"), s.qslDateFormat);
    put(QStringLiteral("Multilabel5Line"), box(s.fiveQsoPerLabel));
}

QslFormats& qslFormats()
{
    // One instance for the program's lifetime, holding the defaults until readQslFormats fills it.
    static QslFormats f;
    return f;
}

void readQslFormats()
{
    QslFormats& f = qslFormats();
    auto flag = [](const char* key) {
        const QString v = get(QString::fromLatin1(key)).trimmed();
        return TextToBoolean(v);
    };
    f.LabelLatinZero = flag("ConvertZero");
    f.AddRSTFormatSetting = flag("AddRSTFormat");
    f.AddQSLDateFormatSetting = flag("AddQSLDateFormat");
    const QString rst = get(QStringLiteral("RSTFormat"));
    // An empty RSTFormat gives '###'; an empty QSLDateFormat stays empty.
    f.RSTFormatSetting = rst.isEmpty() ? QStringLiteral("###") : rst;
    f.QSLDateFormatSetting = get(QStringLiteral("QSLDateFormat"));
}

} // namespace qv

/*
 * Reads and writes the [MAP] section through the settings store, with helpers that convert stored
 * texts to and from check boxes, list choices and geometry. read starts from the struct's defaults
 * and replaces each one only where the stored text has the expected form. write stores every field
 * back, in a fixed order. Check boxes are stored as "1" or "0", while the two option pairs are
 * stored as "-1" or "0".
 */
#include "registers/map/MapSettings.h"

#include "settings/SettingsStore.h"

namespace qv {

namespace {
const QString kMap = QStringLiteral("MAP");

QString value(const char* key)
{
    // Values are trimmed, so spaces around a stored number do not make it fail the checks below.
    return GetINIValue(QString::fromLatin1(key), kMap).trimmed();
}

// A check box stored as its value: a number gives it; anything else the default.
bool box(const char* key, bool otherwise)
{
    bool ok = false;
    const int v = value(key).toInt(&ok);
    // Example: "0" gives false and "-1" gives true, while an empty or non-numeric text keeps the
    // given default.
    return ok ? v != 0 : otherwise;
}

bool truth(const char* key)
{
    return TextToBoolean(value(key));
}

void write(const char* key, const QString& v)
{
    SetINIValue(v, QString::fromLatin1(key), kMap);
}

QString boxText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

bool isMapZoomText(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    // The round trip back to text rejects forms that toInt accepts but the list does not hold,
    // such as "05" or "+5".
    return ok && v >= 2 && v <= 10 && QString::number(v) == text;
}

bool isDeleteLinesText(const QString& text)
{
    if (text == QLatin1String("NEVER") || text == QLatin1String("1"))
        return true;
    bool ok = false;
    const int v = text.toInt(&ok);
    // This accepts only multiples of 5 from 5 to 50; "NEVER" and "1" were already taken above.
    return ok && v >= 5 && v <= 50 && v % 5 == 0 && QString::number(v) == text;
}

bool isLastText(const QString& text)
{
    return text == QLatin1String("5") || text == QLatin1String("10") || text == QLatin1String("15") || text == QLatin1String("20");
}

MapSettings MapSettings::read()
{
    MapSettings s;
    s.IncludeGrids = box("IncludeGrids", true);
    s.HideMap = truth("HideMap");
    s.DrawLine = box("DrawLine", true);
    s.DrawDXCall = truth("DrawDXCall");
    s.DrawDXCountry = truth("DrawDXCountry");
    // Key names compare without case ("PanToDX" is found as "PantoDX").
    s.PanToDX = box("PantoDX", true);
    const QString lines = value("DeleteLines");
    s.DeleteLines = isDeleteLinesText(lines) ? lines : QStringLiteral("NEVER");
    s.HighlightGrids = truth("HighlightGrids");
    s.AutoShow = truth("AutoShow");
    s.ShowGreyLine = truth("ShowGreyLine");
    if (isMapZoomText(value("DefaultZoom")))
        s.DefaultZoom = value("DefaultZoom");
    if (isMapZoomText(value("ZoomToDX")))
        s.ZoomToDX = value("ZoomToDX");
    const auto geometry = [](const char* key) {
        bool ok = false;
        // A decimal comma is read as a point, so "1234,5" gives 1234.5. Zero, negative numbers and
        // non-numbers all give 0, which means no stored geometry.
        const double v = QString(value(key)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok && v > 0 ? v : 0.0;
    };
    s.DefaultLeft = geometry("DefaultLeft");
    s.DefaultWidth = geometry("Defaultwidth");
    s.DefaultHeight = geometry("Defaultheight");
    if (isLastText(value("Last")))
        s.Last = value("Last");
    // This is only set when true, so a false or missing value keeps the default.
    if (truth("LoadLast"))
        s.LoadLast = true;
    s.LoadOpt1 = truth("LoadOpt1");
    // A missing LoadOpt2 keeps "Last" chosen, while any stored text is judged by TextToBoolean.
    s.LoadOpt2 = value("LoadOpt2").isEmpty() ? true : truth("LoadOpt2");
    return s;
}

void MapSettings::write(bool normal) const
{
    qv::write("DefaultZoom", DefaultZoom);
    qv::write("ZoomToDX", ZoomToDX);
    qv::write("DeleteLines", DeleteLines);
    qv::write("IncludeGrids", boxText(IncludeGrids));
    qv::write("HideMap", boxText(HideMap));
    qv::write("DrawLine", boxText(DrawLine));
    qv::write("AutoShow", boxText(AutoShow));
    qv::write("ShowGreyLine", boxText(ShowGreyLine));
    qv::write("DrawDXCall", boxText(DrawDXCall));
    qv::write("DrawDXCountry", boxText(DrawDXCountry));
    qv::write("PanToDX", boxText(PanToDX));
    qv::write("HighlightGrids", boxText(HighlightGrids));
    // Geometry is skipped while the window is minimised or maximised, so the last normal size and
    // position stay stored.
    if (normal) {
        // Single precision, with a point.
        qv::write("DefaultLeft", QString::number(float(DefaultLeft), 'g', 7));
        qv::write("DefaultWidth", QString::number(float(DefaultWidth), 'g', 7));
        qv::write("DefaultHeight", QString::number(float(DefaultHeight), 'g', 7));
    }
    qv::write("Last", Last);
    qv::write("LoadLast", boxText(LoadLast));
    // The two option pairs are written as -1 for true, unlike the check boxes above.
    qv::write("LoadOpt1", LoadOpt1 ? QStringLiteral("-1") : QStringLiteral("0"));
    qv::write("LoadOpt2", LoadOpt2 ? QStringLiteral("-1") : QStringLiteral("0"));
}

} // namespace qv

#pragma once

#include <QString>

namespace qv {

// The dynamic map's options, section [MAP] of the settings.
struct MapSettings {
    bool IncludeGrids = true;
    bool HideMap = false;
    bool DrawLine = true;
    bool DrawDXCall = false;
    bool DrawDXCountry = false;
    bool PanToDX = true;
    QString DeleteLines = QStringLiteral("NEVER");
    bool HighlightGrids = false;
    bool AutoShow = false;
    bool ShowGreyLine = false;
    QString DefaultZoom = QStringLiteral("5");
    QString ZoomToDX = QStringLiteral("5");
    // Window geometry in twips; 0: none stored.
    double DefaultLeft = 0, DefaultWidth = 0, DefaultHeight = 0;
    QString Last = QStringLiteral("5");
    bool LoadLast = false;
    bool LoadOpt1 = false;  // true: "Grids"; false: "GC Lines"
    bool LoadOpt2 = true;   // true: "Last"; false: "Today"

    // Reads [MAP]; values of the wrong form keep the defaults above.
    static MapSettings read();
    // Writes [MAP] in its order; the geometry only when normal (the window
    // neither minimised nor maximised).
    void write(bool normal) const;
};

// The texts of the map's lists.
bool isMapZoomText(const QString& text);        // "2" to "10"
bool isDeleteLinesText(const QString& text);    // "NEVER", "1", "5" ... "50"
bool isLastText(const QString& text);           // "5", "10", "15", "20"

} // namespace qv

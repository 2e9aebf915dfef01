#pragma once

#include "registers/map/MapDrawing.h"

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

// The dynamic map as the other windows reach it, without the web page classes:
// the map window fills these while it is loaded, and clears them when it
// closes. A caller makes map calls only while pageLoaded() is true.
struct MapLink {
    // MapPageLoaded: the map window's page has reported itself loaded.
    std::function<bool()> pageLoaded;
    // Calls one page function, window[name](...args), with the arguments
    // JSON-encoded; errors are written to the map window's caption.
    std::function<void(const QString& name, const QJsonArray& args)> call;
    // Several page functions in order, sent to the page as one script.
    std::function<void(const MapCalls& calls)> calls;
    // Makes the map window visible.
    std::function<void()> show;
    // Writes a status text into the map window's caption.
    std::function<void(const QString& caption)> setCaption;
    // The map window's "Auto Show Map" box is ticked.
    std::function<bool()> autoShow;
};
MapLink& mapLink();

// Tells windows that offer map actions when the map's page has loaded or the
// map window has closed, so their map buttons follow without reopening.
class MapLinkEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void pageLoadedChanged(bool loaded);
};
MapLinkEvents& mapLinkEvents();

// True while the map's page is loaded.
bool mapPageLoaded();
// One call through the link; nothing while no page is loaded.
void mapCall(const QString& name, const QJsonArray& args = {});

// The calls of a squares export: every highlight cleared, then each square
// that names a 4- or 6-character locator filled red at 0.7. Texts that are no
// locator are left out (the page could not place them) and counted in skipped.
MapCalls squareHighlightCalls(const QStringList& squares, int* skipped = nullptr);

// The grid-square window's map export (ExportToMap): the highlights cleared,
// the caption written, then the squares highlighted in one script; the map
// shown when "Auto Show Map" is ticked. Nothing while no page is loaded
// (returns -1); otherwise the number of squares highlighted. Squares that are
// no locator are named in the caption after the caption given.
int mapHighlightSquares(const QStringList& squares, const QString& caption);

} // namespace qv

#pragma once

#include <QJsonArray>
#include <QString>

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
    // Makes the map window visible.
    std::function<void()> show;
};
MapLink& mapLink();

// True while the map's page is loaded.
bool mapPageLoaded();
// One call through the link; nothing while no page is loaded.
void mapCall(const QString& name, const QJsonArray& args = {});

} // namespace qv

#pragma once

#include "registers/map/MapDrawing.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace qv {

// The dynamic map's web page (mapping/map.html) as the program drives it.
//
// Every map action is a call of a function of the page's window object:
// call("drawline", {lat1, lon1, lat2, lon2, "blue", "G3ABC<br>England", true})
// runs window["drawline"](...) with the arguments JSON-encoded (never spliced
// into script text), inside try/catch. A call made before the top-level page
// has loaded, on a function the page lacks, or one that throws is not lost in
// silence: onFailed(name, error) reports it, and the map window writes it
// into its caption. The page functions and their arguments are listed in map.html.
class MapPage : public QObject {
public:
    using QObject::QObject;

    // The page reported itself loaded (the top-level document only).
    std::function<void()> onLoaded;
    // The page was not loaded, or a call failed; name is the function.
    std::function<void(const QString& name, const QString& error)> onFailed;

    // The view that shows the page, to place in a window.
    virtual QWidget* widget() = 0;
    // Navigates to a local page file; loaded() turns true only when the
    // top-level document has finished loading (onLoaded runs then).
    virtual void load(const QString& htmlPath) = 0;
    virtual bool loaded() const = 0;
    // One page function; calls() sends several in order as one script.
    void call(const QString& name, const QJsonArray& args = {});
    virtual void calls(const MapCalls& calls) = 0;
    // Runs a script of the program's own (checks of the drawn page) and hands
    // its value to done.
    virtual void evaluate(const QString& script, std::function<void(const QVariant&)> done) = 0;

protected:
    void reportFailure(const QString& name, const QString& error)
    {
        if (onFailed)
            onFailed(name, error);
    }
};

// The page in Qt WebEngine.
std::unique_ptr<MapPage> makeWebMapPage(QWidget* parent = nullptr);

// The script that runs calls in order, each in try/catch: it returns "" when
// all ran, else "<name>: <error>" of the first that failed (the rest are not
// run). Names and arguments are JSON text.
QString mapCallScript(const MapCalls& calls);

} // namespace qv

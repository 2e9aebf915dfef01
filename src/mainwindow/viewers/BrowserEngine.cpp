#include "mainwindow/viewers/BrowserEngine.h"

#include "quorvane_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QtGlobal>

#include <unistd.h>

namespace qv {

namespace {

struct BrowserPluginState {
    QString folder;                 // set: the only place looked in
    BrowserEngine* engine = nullptr;
};

BrowserPluginState& browserPluginState()
{
    static BrowserPluginState state;
    return state;
}

// Beside the executable (the program as built and run), then the build's own
// folder, fixed when the program was built (test and benchmark programs live
// elsewhere in the build tree). Never a place named by outside input.
QStringList browserPluginPlaces()
{
    const BrowserPluginState& s = browserPluginState();
    if (!s.folder.isEmpty())
        return {s.folder};
    QStringList places{QCoreApplication::applicationDirPath()};
    const QString built = QStringLiteral(QUORVANE_PLUGIN_BUILD_DIR);
    if (QDir::cleanPath(built) != QDir::cleanPath(places.first()))
        places << built;
    return places;
}

// Chromium refuses to start its sandboxed helpers as root: only then (an
// operator who runs the program as root, a container build) is the sandbox
// turned off, unless the environment already says what to do. Normal users
// keep the sandbox. Read when the engine starts, so set before it loads.
void prepareBrowserSandbox()
{
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace

BrowserEngine* browserEngine(QString* why)
{
    BrowserPluginState& s = browserPluginState();
    if (s.engine)
        return s.engine;
    prepareBrowserSandbox();
    const QString file = QString::fromLatin1(kBrowserPluginFile);
    QString failure;
    for (const QString& place : browserPluginPlaces()) {
        const QString path = QDir(place).filePath(file);
        if (!QFileInfo::exists(path))
            continue;
        // The loader is let go without unload(): the engine stays for the
        // rest of the run (Chromium cannot be started twice in one process).
        QPluginLoader loader(path);
        if (auto* engine = qobject_cast<BrowserEngine*>(loader.instance())) {
            s.engine = engine;
            return engine;
        }
        failure = loader.errorString();
    }
    if (why) {
        *why = failure.isEmpty()
            ? QStringLiteral("The browser part of Quorvane (%1) is not installed beside the program, so maps and web "
                             "pages cannot be shown. Build or install Quorvane again to have it.")
                  .arg(file)
            : QStringLiteral("The browser part of Quorvane (%1) could not be loaded, so maps and web pages cannot be "
                             "shown: %2")
                  .arg(file, failure);
    }
    return nullptr;
}

bool browserEngineLoaded() { return browserPluginState().engine != nullptr; }

void setBrowserPluginFolder(const QString& folder)
{
    BrowserPluginState& s = browserPluginState();
    s.folder = folder;
    s.engine = nullptr;
}

} // namespace qv

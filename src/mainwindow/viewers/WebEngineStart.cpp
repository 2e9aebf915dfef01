/*
 * Sets the web engine's sandbox-off variable only for a root effective user.
 */
#include "mainwindow/viewers/WebEngineStart.h"

#include <QtGlobal>

#include <unistd.h>

namespace qv {

void prepareWebEngine()
{
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace qv

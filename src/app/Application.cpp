#include "app/Application.h"

#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "quorvane_config.h"

namespace qv {

int runQuorvane(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));

    QString error;
    if (!ProgramFolder::prepare(&error)) {
        QMessageBox::critical(nullptr, QStringLiteral("Quorvane"), error);
        return 1;
    }
    // QUORVANE_QUIT_AFTER_MS lets scripts and tests start the program and let it quit by itself.
    bool ok = false;
    const int quitAfter = qEnvironmentVariableIntValue("QUORVANE_QUIT_AFTER_MS", &ok);
    if (ok)
        QTimer::singleShot(quitAfter, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace qv

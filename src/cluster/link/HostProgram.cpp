/*
 * Resolves a program file to a runnable path, either inside the given folder or through the
 * executable search path, and starts it as a child of owner. On each failure *why gets the reason
 * and null is returned, so the caller never gets a process that did not start.
 */
#include "cluster/link/HostProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace qv {

QProcess* startHostProgram(const QString& folder, const QString& file, const QString& arguments, QObject* owner,
                           QString* why)
{
    const QString name = file.trimmed();
    QString program;
    if (name.isEmpty()) {
        *why = QStringLiteral("No program file is set.");
        return nullptr;
    }
    // A blank folder means a search of the path; otherwise the name is joined to the folder, and
    // whether it exists is only checked by the QFileInfo test below.
    if (folder.trimmed().isEmpty())
        program = QStandardPaths::findExecutable(name);
    else
        program = QDir(folder.trimmed()).filePath(name);
    const QFileInfo info(program);
    if (program.isEmpty() || !info.isFile() || !info.isExecutable()) {
        *why = QStringLiteral("The program %1 is not found or cannot be run.")
                   .arg(folder.trimmed().isEmpty() ? name : QDir::toNativeSeparators(program));
        return nullptr;
    }
    auto* p = new QProcess(owner);
    p->setProgram(info.absoluteFilePath());
    // The arguments are split as a command line is, but no shell sees them.
    p->setArguments(QProcess::splitCommand(arguments));
    // The program runs in its own folder, so relative paths it opens resolve beside it.
    p->setWorkingDirectory(info.absolutePath());
    // Its error output goes to this process's stderr and its standard output is discarded, so no
    // pipe fills up unread.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->start();
    // Waits up to 10 s; a process that did not start is deleted here rather than left for owner to
    // free.
    if (!p->waitForStarted(10000)) {
        *why = QStringLiteral("The program %1 did not start: %2").arg(info.absoluteFilePath(), p->errorString());
        delete p;
        return nullptr;
    }
    return p;
}

} // namespace qv

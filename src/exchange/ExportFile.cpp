#include "exchange/ExportFile.h"

#include "platform/Prompter.h"
#include "settings/ErrorLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <unistd.h>

namespace qv {

int ExportFileErrorNumber(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.absoluteDir().exists())
        return 76; // path not found
    if (fi.exists() ? !fi.isWritable() : !QFileInfo(fi.absolutePath()).isWritable())
        return 70; // permission denied
    return 75;     // path/file access error
}

QString ExportFileErrorText(int number, const QString& path)
{
    return QStringLiteral("ERROR ") + QString::number(number) + QLatin1Char(' ') + path;
}

QString OpenExportFile(QSaveFile& file, const QString& where)
{
    if (file.open(QIODevice::WriteOnly))
        return {};
    const int number = ExportFileErrorNumber(file.fileName());
    if (ErrorLoggingOn())
        ErrorLog(where, number, file.errorString());
    return ExportFileErrorText(number, file.fileName()) + QStringLiteral(" - NOT WRITTEN: ") + file.errorString();
}

QString ExportWriteRefusal(QFileDevice& file)
{
    // A write the disk took only in part comes back from Qt without its cause
    // ("Unknown error"). The next write to the same file meets the refusal
    // itself: one byte more is offered to the temporary file, which is dropped
    // after, and the system's reason for refusing it is the one given.
    const int fd = file.handle();
    if (fd >= 0) {
        ssize_t n = 0;
        do {
            n = ::write(fd, "\n", 1);
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return qt_error_string(errno);
    }
    return file.errorString();
}

QString CommitExportFile(QSaveFile& file, const QString& where)
{
    // The last buffered bytes go out here; commit() alone would not report
    // their failure and would put a short file in place.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString error = ExportWriteRefusal(file);
        file.cancelWriting();
        file.commit(); // drops the temporary file
        return ExportWriteFailed(file.fileName(), where, error);
    }
    if (file.commit())
        return {};
    return ExportWriteFailed(file.fileName(), where, file.errorString());
}

QString ExportWriteFailed(const QString& path, const QString& where, const QString& error)
{
    const int number = 61; // the disk refused the rest
    if (ErrorLoggingOn())
        ErrorLog(where, number, error);
    const QString kept = QFileInfo::exists(path) ? QStringLiteral(" (the old file is kept)") : QString();
    return ExportFileErrorText(number, path) + QStringLiteral(" - NOT WRITTEN: ") + error + kept;
}

bool ConfirmForcedStop(const QString& title)
{
    return Prompter::instance().message(QStringLiteral("Still Exporting - do you wish to force quit this process?"),
                                        title, QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::Question) == QMessageBox::Yes;
}

void ExportPulse::operator()()
{
    if (tick_.elapsed() < 50)
        return;
    tick_.restart();
    QCoreApplication::processEvents();
}

} // namespace qv

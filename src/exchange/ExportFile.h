#pragma once

#include <QElapsedTimer>
#include <QString>

class QFileDevice;
class QSaveFile;

namespace qv {

// What every export window does with its output file: open it, report a
// failure with the program's error number, ask before a pass is cut short, and
// keep the window answering while it writes.

// The export file's folder error as the windows report it: "ERROR " + number + " " + path.
QString ExportFileErrorText(int number, const QString& path);
// The program's error number for a file that could not be written.
int ExportFileErrorNumber(const QString& path);

// Every export writes a temporary file beside the target and renames it over
// the target only when every write and the close went well, so a full disk, a
// refused write or a pass cut short never leaves a partial file under the
// target's name and an old file stays as it was.

// Opens the temporary file for writing. On failure the error is logged under
// where (when error logging is on) and the status text is returned; empty on success.
QString OpenExportFile(QSaveFile& file, const QString& where);
// Puts the written file in place. On failure (a write or the close failed) the
// temporary file is gone, the old file stays, the error is logged and the
// status text is returned; empty on success.
QString CommitExportFile(QSaveFile& file, const QString& where);
// Why the disk stopped taking an open export file's bytes, in the system's
// words ("No space left on device"). Call it before the file is dropped.
QString ExportWriteRefusal(QFileDevice& file);
// The status text of a file the disk stopped taking mid-pass, logged under where.
QString ExportWriteFailed(const QString& path, const QString& where, const QString& error);

// The question asked when an export window is closed during a pass; true when
// the operator lets it close (the pass then ends after the record in hand).
bool ConfirmForcedStop(const QString& title);

// Lets the event loop run at most every 50 ms during a pass, so progress shows
// and a close is seen without slowing the writing down.
class ExportPulse {
public:
    ExportPulse() { tick_.start(); }
    void operator()();

private:
    QElapsedTimer tick_;
};

} // namespace qv

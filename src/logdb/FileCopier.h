#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QProgressDialog;
class QWidget;

namespace qv {

// The program's one file copier (back-up and the transfers between
// installations): a file is copied under a staging name and then renamed over
// its target, so a target is only ever replaced by a whole copy; a database goes
// through Database::copyFile (commits still in its write-ahead log included).
// Unless silent, the operator is asked before a file is replaced. While a list
// of files is copied a progress dialog is shown; its Cancel is the operator's
// abort. Every failure is written to the error log under the copier's label;
// the caller tells the operator in its own words.
class FileCopier {
public:
    enum class Result {
        Copied,
        Declined, // the operator chose not to replace the file there
        Failed,   // error() says why; nothing was replaced
        Aborted,  // Cancel on the progress dialog
    };

    FileCopier(QString title, QString errorLabel, bool silent, QWidget* owner = nullptr);
    ~FileCopier();
    FileCopier(const FileCopier&) = delete;
    FileCopier& operator=(const FileCopier&) = delete;

    // Copies source to the target path.
    Result copyFile(const QString& source, const QString& target);
    // Copies source into folder under its own name.
    Result copyInto(const QString& source, const QString& folder);
    // Copies each source into folder; stops at an abort. The worst result:
    // Aborted, else Failed, else Declined, else Copied.
    Result copyAllInto(const QStringList& sources, const QString& folder);

    // Empty when the folder takes new files; else why not, naming the folder
    // in the system's words ("... cannot be written: Permission denied").
    static QString folderRefusal(const QString& folder);

    // Why the last copy failed (the system's words, with the file or the
    // folder that refused it).
    QString error() const { return error_; }
    // The system's error number of the last failure (errno), 0 when none.
    int systemError() const { return systemError_; }

private:
    bool aborted();
    // Keeps the failure, logs it under the copier's label.
    void fail(const QString& error, int number);
    static QString refusal(const QString& folder, int* number);

    QString title_;
    QString label_;
    bool silent_;
    QWidget* owner_;
    QString error_;
    int systemError_ = 0;
    std::unique_ptr<QProgressDialog> progress_;
};

} // namespace qv

#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace qv {

// What identifies one version of a file on disk: its device, inode, size and
// modification time to the nanosecond (a file replaced within one second still
// reads as another version).
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file; exists is false for anything else or nothing.
FileStamp stampOf(const QString& path);

// Tells whether an entry of one name (in any letter case) may have been
// created, written, replaced or removed in one folder since the last question.
// The kernel queues the folder's changes (inotify) as they happen, so the
// question reads that queue and looks nothing up on disk; a change made just
// before the question is in it.
class FolderWatch {
public:
    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool armed() const { return wd_ >= 0; }

    // Watches `folder` for `name`; when the folder is missing, its parent for
    // the folder's own name (a folder made later is then noticed). False when
    // neither can be watched: the caller then looks on disk each time.
    bool watch(const QString& folder, const QString& name);

    // True when something happened to the watched name or to the folder
    // itself since the last call (or the queue overflowed). Other entries of
    // the folder are read and passed over.
    bool changed();

private:
    void drop();

    int fd_;
    int wd_ = -1;
    QByteArray name_;
};

} // namespace qv

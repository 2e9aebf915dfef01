/*
 * Reads a regular file's stat into a stamp, and keeps one nonblocking inotify descriptor for the
 * watch's whole life with at most one watch on it. watch() first drops the previous watch and
 * drains what it still had queued, then adds the new one, or falls back to the parent folder.
 * changed() empties the queue and reports only events on the watched name or on the watched folder
 * itself.
 */
#include "platform/FolderWatch.h"

#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

FileStamp stampOf(const QString& path)
{
    FileStamp s;
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    // Seconds and nanoseconds are combined into one count: 5 s and 7 ns give 5000000007.
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

FolderWatch::FolderWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderWatch::~FolderWatch()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool FolderWatch::watch(const QString& folder, const QString& name)
{
    // Dropping first keeps the old folder's queued events from counting as changes of the new one.
    drop();
    if (fd_ < 0)
        return false;
    constexpr uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB
                              | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    wd_ = ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), mask);
    name_ = QFile::encodeName(name);
    if (wd_ < 0) {
        const QFileInfo missing(folder);
        wd_ = ::inotify_add_watch(fd_, QFile::encodeName(missing.absolutePath()).constData(), mask);
        name_ = QFile::encodeName(missing.fileName());
    }
    return wd_ >= 0;
}

bool FolderWatch::changed()
{
    bool hit = false;
    alignas(struct inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        // With IN_NONBLOCK an empty queue makes read return -1 instead of waiting, which ends the
        // drain.
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + at);
            // Each record is the fixed header followed by len bytes of name, so the next record
            // starts there.
            at += ssize_t(sizeof(struct inotify_event)) + e->len;
            if (e->mask & IN_Q_OVERFLOW) {
                hit = true;
                continue;
            }
            if (e->wd != wd_)
                continue; // a watch dropped earlier
            if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                hit = true;
                if (e->mask & IN_IGNORED)
                    wd_ = -1;
                continue;
            }
            if (e->len > 0 && qstricmp(e->name, name_.constData()) == 0)
                hit = true;
        }
    }
    return hit;
}

void FolderWatch::drop()
{
    if (wd_ >= 0 && fd_ >= 0)
        ::inotify_rm_watch(fd_, wd_);
    wd_ = -1;
    if (fd_ >= 0)
        changed(); // what the dropped watch still had queued
}

} // namespace qv

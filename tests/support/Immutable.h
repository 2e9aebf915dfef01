#pragma once

// A file or folder nobody may change while the object lives: the file system's
// immutable flag (chattr +i), which holds for root too, for whom permissions
// do not. Undone when the object goes. Setting the flag needs root (or
// CAP_LINUX_IMMUTABLE) and a file system that has it: held() says whether it
// took, and a test that needs it skips otherwise.
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qv::test {

class Immutable {
public:
    explicit Immutable(QString path) : path_(std::move(path)) { held_ = setFlag(true); }
    ~Immutable() { release(); }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;

    bool held() const { return held_; }
    void release()
    {
        if (held_)
            held_ = !setFlag(false);
    }

private:
    bool setFlag(bool on) const
    {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString path_;
    bool held_ = false;
};

} // namespace qv::test

#pragma once

// A file this process cannot open for writing while the object lives: its
// permissions, and for root (who writes any file whatever they say) the file
// system's immutable flag. Undone when the object goes.
#include "support/Immutable.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace qv::test {

class Unwritable {
public:
    explicit Unwritable(QString path) : path_(std::move(path))
    {
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup);
        if (::geteuid() == 0)
            immutable_ = std::make_unique<Immutable>(path_);
    }
    ~Unwritable()
    {
        immutable_.reset();
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    bool held() const
    {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR);
        if (fd >= 0)
            ::close(fd);
        return fd < 0;
    }

private:
    QString path_;
    std::unique_ptr<Immutable> immutable_;
};

} // namespace qv::test

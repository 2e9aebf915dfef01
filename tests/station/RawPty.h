#pragma once

// A pseudo-terminal held by hand: the program opens its device as a serial
// port, the far end writes with plain system calls (from any thread, nothing
// waits on an event loop) and can close its side at once, which hangs the
// program's line up as a pulled adapter does.
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace qv::test {

class RawPty {
public:
    RawPty()
    {
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
            master_ = slave_ = -1;
            return;
        }
        termios t{};
        ::tcgetattr(slave_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave_, TCSANOW, &t);
        device_ = QString::fromLocal8Bit(::ttyname(slave_));
    }
    ~RawPty() { hangUp(); }
    RawPty(const RawPty&) = delete;
    RawPty& operator=(const RawPty&) = delete;

    bool ok() const { return master_ >= 0 && !device_.isEmpty(); }
    // The device the program opens.
    QString device() const { return device_; }
    int fd() const { return master_; }

    bool write(const char* bytes, size_t n)
    {
        while (n > 0 && master_ >= 0) {
            const ssize_t w = ::write(master_, bytes, n);
            if (w < 0)
                return false;
            bytes += w;
            n -= size_t(w);
        }
        return n == 0;
    }
    // Up to `max` bytes the program wrote, waiting at most `ms` for the first.
    QByteArray read(int ms, int max = 256)
    {
        if (master_ < 0)
            return {};
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0 || !(p.revents & POLLIN))
            return {};
        QByteArray out(max, '\0');
        const ssize_t n = ::read(master_, out.data(), size_t(max));
        out.truncate(n > 0 ? int(n) : 0);
        return out;
    }
    // The line pulled: the program's device hangs up now.
    void hangUp()
    {
        if (slave_ >= 0)
            ::close(slave_);
        if (master_ >= 0)
            ::close(master_);
        slave_ = master_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString device_;
};

} // namespace qv::test

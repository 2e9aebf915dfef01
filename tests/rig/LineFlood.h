#pragma once

// Bytes poured into the radio's end of a pty as fast as the kernel takes them,
// from a thread of their own: a line faster than any baud rate.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <atomic>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

class LineFlood {
public:
    // Writes `pattern` over and over until `total` bytes went out, then `tail`.
    LineFlood(const QString& device, QByteArray pattern, qint64 total, QByteArray tail = {})
    {
        fd_ = ::open(QFile::encodeName(device).constData(), O_WRONLY | O_NOCTTY);
        if (fd_ < 0)
            return;
        thread_ = std::thread([this, pattern = std::move(pattern), total, tail = std::move(tail)] {
            QByteArray block;
            while (block.size() < 65536)
                block += pattern;
            qint64 sent = 0;
            while (!stop_ && sent < total) {
                const qint64 n = ::write(fd_, block.constData(), size_t(std::min<qint64>(block.size(), total - sent)));
                if (n <= 0)
                    break;
                sent += n;
            }
            if (!tail.isEmpty())
                (void)::write(fd_, tail.constData(), size_t(tail.size()));
            written_ = sent;
            done_ = true;
        });
    }
    ~LineFlood()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    bool done() const { return done_; }
    qint64 written() const { return written_; }

private:
    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<qint64> written_{0};
};

// Relative: the benchmarks include this header too, without the tests folder on their path.
#include "../support/Heartbeat.h"

using qv::test::Heartbeat;

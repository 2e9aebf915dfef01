/*
 * Keeps the LoTW call list as an uppercase set and reads it again only when the file's
 * modification time or size changes. present looks at the file at most once a second on a
 * monotonic clock and triggers reload. contains calls present first, so each look-up sees the list
 * as of that last look.
 */
#include "cluster/spots/LotwUserList.h"

#include "platform/ProgramFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {
qint64 monotonicMs()
{
    // One clock is started on first use and shared by every list. Times count milliseconds from
    // then, so a lastLook_ of -1 means no look yet.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}
} // namespace

QString LotwUserList::defaultPath()
{
    return ProgramFolder::path(QStringLiteral("Data/LoTW1.txt"));
}

LotwUserList::LotwUserList(QString path) : path_(std::move(path)) {}

bool LotwUserList::present(bool lookNow)
{
    const qint64 now = monotonicMs();
    // Within a second of the last look, the cached answer is returned without touching the file.
    if (!lookNow && lastLook_ >= 0 && now - lastLook_ < 1000)
        return present_;
    lastLook_ = now;
    const QFileInfo info(path_);
    present_ = info.isFile();
    if (!present_) {
        calls_.clear();
        // Resetting the size forces a reload when the file comes back, even with the same
        // modification time.
        size_ = -1;
        return false;
    }
    if (info.lastModified() != modified_ || info.size() != size_) {
        modified_ = info.lastModified();
        size_ = info.size();
        reload();
    }
    return true;
}

void LotwUserList::reload()
{
    calls_.clear();
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // A line ends at CR or LF; its first word is the call, with the colon
    // the list writes before it (or after it, in older lists).
    const QByteArray all = f.readAll();
    qsizetype start = 0;
    const qsizetype n = all.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && all[end] != '\n' && all[end] != '\r')
            ++end;
        qsizetype a = start;
        // Leading blanks and colons are skipped, and the call runs to the next blank or colon.
        // ":K1ABC rest" and "K1ABC: rest" both give K1ABC.
        while (a < end && (all[a] == ' ' || all[a] == ':'))
            ++a;
        qsizetype b = a;
        while (b < end && all[b] != ' ' && all[b] != ':')
            ++b;
        if (b > a)
            calls_.insert(QString::fromLatin1(all.constData() + a, b - a).toUpper());
        // end+1 steps over one CR or LF. A CRLF pair leaves an empty line between them, which adds
        // no call.
        start = end + 1;
    }
}

bool LotwUserList::contains(const QString& callsign)
{
    if (!present())
        return false;
    return calls_.contains(callsign.trimmed().toUpper());
}

} // namespace qv

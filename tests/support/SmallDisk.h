#pragma once

// A tmpfs of a few kilobytes mounted for one test and taken away after it: a
// disk that fills up on the real write path. Mounting needs root; a test that
// needs it skips when mounted() is false.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>

namespace qv::test {

class SmallDisk {
public:
    explicit SmallDisk(const QString& size = QStringLiteral("16k"))
    {
        QProcess p;
        p.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=") + size, QStringLiteral("tmpfs"), dir_.path()});
        p.waitForFinished(30000);
        mounted_ = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        error_ = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    }
    ~SmallDisk()
    {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dir_.path()});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString error() const { return error_; }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    // The files on the disk, hidden ones too, by name.
    QStringList files() const
    {
        QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }
    // mode: "ro" or "rw".
    bool remount(const char* mode) const
    {
        return QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,") +
                                                                                  QLatin1String(mode), dir_.path()}) == 0;
    }

    // Fills the disk with one file until it takes no more, then frees
    // keepFree bytes of it: the next write that needs more is refused.
    bool fill(qint64 keepFree = 0) const
    {
        QFile f(dir_.filePath(QStringLiteral(".filler")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return false;
        const QByteArray block(1024, 'f');
        while (f.write(block) == block.size()) {
        }
        const qint64 size = f.size();
        f.close();
        return QFile::resize(f.fileName(), std::max<qint64>(0, size - keepFree));
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString error_;
};

} // namespace qv::test

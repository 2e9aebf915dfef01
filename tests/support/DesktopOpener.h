#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace qv::test {

// A stand-in for the desktop's opener: an `xdg-open` first on PATH for as long as
// the object lives, which records the address it is handed.
class DesktopOpener {
public:
    DesktopOpener() : path_(qgetenv("PATH"))
    {
        QFile script(bin_.filePath(QStringLiteral("xdg-open")));
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + record().toLocal8Bit() + "'\n");
            script.close();
            script.setPermissions(script.permissions() | QFile::ExeOwner);
        }
        qputenv("PATH", bin_.path().toLocal8Bit() + ":" + path_);
    }
    ~DesktopOpener() { qputenv("PATH", path_); }
    DesktopOpener(const DesktopOpener&) = delete;
    DesktopOpener& operator=(const DesktopOpener&) = delete;

    // The address handed over, waiting up to twenty seconds for it (a loaded
    // machine starts the opener late); empty when none came.
    QByteArray opened() const
    {
        (void)QTest::qWaitFor([&] { return QFile::exists(record()); }, 20000);
        QFile f(record());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QString record() const { return bin_.filePath(QStringLiteral("opened.txt")); }

    QTemporaryDir bin_;
    QByteArray path_;
};

} // namespace qv::test

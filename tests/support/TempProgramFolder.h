#pragma once

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qv::test {

// A fresh program folder for one test: ProgramFolder points at an empty temporary
// folder until the object goes out of scope. seed() copies the shipped seed in.
class TempProgramFolder {
public:
    TempProgramFolder()
    {
        ProgramFolder::setRoot(dir_.path());
        ProgramFolder::setSeedDir(QStringLiteral(QV_SEED_DIR));
    }
    ~TempProgramFolder() { ProgramFolder::setRoot(QString()); }
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& rel) const { return dir_.path() + QLatin1Char('/') + rel; }
    bool seed() { return ProgramFolder::prepare(); }

    QByteArray read(const QString& rel) const
    {
        QFile f(file(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& rel, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(file(rel)).absolutePath());
        QFile f(file(rel));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }

private:
    QTemporaryDir dir_;
};

} // namespace qv::test

// Loads a settings file, changes one value and writes it back, as the program's
// shut-down does. Exit code 0: written; 1: the save failed; 2: it could not load.
// The tests run it as another user, for the permission cases the superuser
// would pass through.
#include "settings/SettingsStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QString error;
    if (!qv::LoadINIFile(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 2;
    }
    qv::SetINIValue(QStringLiteral("changed"), QStringLiteral("UserCall"), QStringLiteral("USER"));
    if (!qv::SaveINIFile(&error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

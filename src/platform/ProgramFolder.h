#pragma once

#include <QString>

namespace qv {

// The program folder: $QUORVANE_HOME when set, else ~/.local/share/Quorvane.
// Everything the program keeps (Quorvane.ini, Logs, Data, TPL, Output, ...) lives
// below it under the names of the program's own layout.
class ProgramFolder {
public:
    // The folder in use. Until setRoot() is called it is resolved from the environment.
    static QString root();
    static void setRoot(const QString& path);

    // A path below the program folder, such as path("Data/Prefix.MDB"). Each part
    // of rel is looked up without regard to letter case, so "OUTPUT/x.adi" finds
    // an existing "Output"; parts that do not exist keep the spelling given.
    static QString path(const QString& rel);

    // A file or folder below the program folder as the operator is told it:
    // the whole path, spelt as it is on disk ("/home/op/.local/share/Quorvane/Output").
    static QString shown(const QString& rel);

    // Looks a relative path up below base without regard to letter case.
    static QString findCaseInsensitive(const QString& base, const QString& rel);

    // The shipped seed (data files and database templates) next to the program.
    static QString seedDir();
    static void setSeedDir(const QString& path);

    // Creates the folder, copies missing seed files in (never over a file that is
    // there) and makes Output and Plugins. Returns false with a message in *error
    // when the folder cannot be made or written.
    static bool prepare(QString* error = nullptr);

    // A file name made from data (a callsign, a title): only the letters A-Z and
    // a-z, the digits, "-" and "_" survive; every other character ("/", ".",
    // blanks, ...) becomes "_", so a portable call never makes a sub-folder and
    // no name can leave its folder. The caller adds the extension.
    static QString safeFileName(const QString& name);
};

} // namespace qv

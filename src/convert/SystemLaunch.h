#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace qv {

// How the program hands documents, web addresses and programs to the desktop.
// The program uses QDesktopServices and QProcess (an argument list, never a
// shell); tests install a launcher that records and opens nothing.
class DesktopLauncher {
public:
    virtual ~DesktopLauncher() = default;
    // Opens a web address or a local file with its registered program.
    virtual bool openUrl(const QUrl& url) = 0;
    // Starts a program with its arguments and does not wait for it.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;

    static DesktopLauncher& instance();
    // Installs another launcher (tests); nullptr restores the desktop one.
    static void install(std::shared_ptr<DesktopLauncher> launcher);
};

class SystemDesktopLauncher : public DesktopLauncher {
public:
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
};

class RecordingDesktopLauncher : public DesktopLauncher {
public:
    struct Started {
        QString program;
        QStringList arguments;
    };
    bool openUrl(const QUrl& url) override { urls.push_back(url); return result; }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        programs.push_back({program, arguments});
        return result;
    }

    std::vector<QUrl> urls;
    std::vector<Started> programs;
    bool result = true; // what the desktop answers
};

// The address a target text stands for: web addresses (http, https) and
// file: addresses as given; any other scheme (javascript:, data:, a program's
// own protocol) is refused. Any other text is a file path ("\" or "/" between
// its parts); a relative one lies in the program folder.
std::optional<QUrl> desktopTarget(const QString& target);

// Opens a file or web address with its registered program. Addresses refused by
// desktopTarget are not opened; a web address no browser could be started for
// is told to the operator (as OpenWebPage).
void ShellOpen(QWidget* owner, const QString& target);

// Shows a web page in the desktop's browser. When no browser can be started the
// operator is told so, with the address less its query (which may carry an
// account's key), and false is returned.
bool OpenWebPage(const QUrl& url);

// Carries out the verb ("open", empty for the default, or "explore" for a
// folder) on the file: a program file is started with the parameters as its
// arguments (split like a command line, no shell), a document or folder opened
// with its registered program, a web address in the browser. On failure shows
// "ShellExecute failed with error code: " and the code (2 file not found, 3 path
// not found, 5 access denied, 31 no program for it) and returns false.
bool ShellExecuteFile(const QString& file, const QString& parameters, const QString& verb, int showState = 1);

// The failure code of ShellExecuteFile without the message box; 33 on success
// (above 32, as the shell answers).
int shellExecuteCode(const QString& file, const QString& parameters, const QString& verb);

} // namespace qv

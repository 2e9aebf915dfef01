#pragma once

#include "online/lotw/TqslStatus.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

namespace qv {

// What TQSL is asked to do with an export file.
struct TqslSignJob {
    QString adifFile;
    QString location;           // station location: "-l" when not empty
    QString password;           // the key's passphrase: "-p" when not empty, as typed
    bool suppressDateRange = true;   // "-d"
    bool upload = false;        // sign and upload in one run ("-x -u -a compliant")
};

// The argument list of a signing run. The file, location and password are
// single arguments: no shell ever sees them.
QStringList tqslSignArguments(const TqslSignJob& job);

// One run of TQSL: its standard error goes into the report file, whose
// "Final Status:" line (or else the exit code) gives the status. Nothing of
// the command line is logged: it may hold the key's passphrase.
class TqslRun : public QObject {
    Q_OBJECT
public:
    explicit TqslRun(QObject* parent = nullptr);
    ~TqslRun() override;

    // Starts the program; false (and finished() is not sent) when one is running.
    bool start(const QString& program, const QStringList& arguments, const QString& reportFile);
    bool running() const;
    // Ends a running TQSL (the window closes): finished() follows with a
    // killed end.
    void stop();

    const TqslEnd& end() const { return end_; }
    const QString& reportFile() const { return report_; }

Q_SIGNALS:
    // TQSL ended (or could not start): its status and how the process ended.
    void finished(int status);

private:
    void ended();

    QProcess* process_ = nullptr;
    QString report_;
    TqslEnd end_;
    bool stopped_ = false;
};

} // namespace qv
